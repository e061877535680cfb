// The registry of the launcher's resources, loaded by number: menus,
// accelerators, toolbars, dialog templates, cursors, bitmaps and the string
// table. Their text form (resource_text.h) is checked by the build and
// compiled into the launcher with Qt's resource system under ":/celvane/";
// the registry reads every ":/celvane/ui/*.res" once, on first use, from
// any thread.
//
// Icon bundles: a Qt binary resource file of the program folder is
// registered as data only when the manifest the launcher checked lists it
// with its size and SHA-256 digest (AfxSetCheckedFiles hands that list to
// the layer at start); the file is read once into memory, checked, and
// registered from that memory.
#pragma once

#include "afx/res/resource_text.h"
#include "afx/wnd/menu.h"

#include <QByteArray>
#include <QCursor>
#include <QImage>

#include <cstddef>
#include <ctime>
#include <memory>
#include <vector>

const Resources::ResourceSet& AfxResources();

// The menu resource as a new menu (popups as submenus); nullptr when there
// is none.
std::unique_ptr<CMenu> AfxLoadMenu(unsigned id);
const std::vector<Resources::Accelerator>* AfxLoadAccelerators(unsigned id);
// A null image / the arrow cursor when the number names none.
QImage AfxLoadBitmap(unsigned id);
QCursor AfxLoadCursor(unsigned id);
// The text of string id, or an empty text.
QString AfxLoadString(unsigned id);

// Posts the command of the accelerator that matches a key message to
// target; true when one matched. A frame's pre-translation ends with it.
bool AfxTranslateAccelerator(CWnd* target, const std::vector<Resources::Accelerator>& table, const MSG* msg);

struct CheckedFile {
    QString name; // relative to the program folder, "/" separators
    qint64 size = 0;
    QByteArray sha256;
};
// The program folder, the files and the signing time (0: none) of the
// manifest the launcher checked.
void AfxSetCheckedFiles(const QString& programFolder, std::vector<CheckedFile> files, std::time_t signTime = 0);
// Whether a checked manifest was handed over (an empty folder: none), and
// what it said.
bool AfxHasCheckedFiles();
QString AfxCheckedProgramFolder();
std::time_t AfxCheckedSignTime();
// The SHA-256 the checks below use (the launcher hands its own, which uses
// the processor's SHA instructions); null: Qt's.
using CheckedFileDigest = void (*)(const unsigned char* data, std::size_t size, unsigned char* digest);
void AfxSetCheckedFileDigest(CheckedFileDigest digest);
// True when the manifest lists the file (relative to the program folder)
// and its size and SHA-256 digest match. With keep, the bytes checked are
// kept for AfxRegisterResourceBundle until AfxReleaseKeptCheckedFiles or
// the next AfxSetCheckedFiles.
bool AfxVerifyCheckedFile(const QString& name, bool keep = false);
void AfxReleaseKeptCheckedFiles();
// Loads the shared library name (relative to the program folder, beside
// the launcher) as the launcher loads the module build: opened once,
// checked through that descriptor (listed, a regular file owned by the user
// or root and writable by no one else, its size and digest as listed) and
// loaded from it, RTLD_NOW | RTLD_LOCAL. The handle, or null with why
// saying what failed (the file named).
void* AfxLoadCheckedLibrary(const QString& name, QString& why);
// Registers the bundle (a name relative to the program folder) under
// mapRoot: the bytes kept by its check when there are, else the file read
// and checked now; false when the manifest does not list it, its size or
// digest differ, or Qt refuses it.
bool AfxRegisterResourceBundle(const QString& name, const QString& mapRoot = QString());
