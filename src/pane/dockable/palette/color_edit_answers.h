// ColorEditAnswers: the dialogs the palette's editing opens, one call a
// dialog, and the refresh it asks of the main window. The palette windows
// answer with their dialogs and the file dialogs; this base posts the
// refresh command and answers every dialog as cancelled, so the data side
// runs headless. Message boxes go through common's ShowMessageBox.
#pragma once

#include "common/fos/wpath.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class CWnd;

namespace Kestrova {

class ColorEditAnswers {
public:
    virtual ~ColorEditAnswers() = default;

    // Posts the refresh command (ID_PALETTE_REFRESH) to the main window.
    virtual void PostRefresh();

    // Each dialog: true on OK, with its results filled in.
    // Group rename: the group names, the group's name; newName out.
    virtual bool RenameGroup(const QStringList& groupNames, const QString& groupName, const QString& title,
                             QString& newName, CWnd* parent);
    // Adding the current colour: chosenGroup preset to the group's name.
    virtual bool AddColor(std::uint32_t color, const QStringList& groupNames, QString& chosenGroup, QString& colorName,
                          const QString& title, CWnd* parent);
    // The colour dialog refusing reserved colours: colour and name preset.
    virtual bool EditColor(std::uint32_t& color, QString& name, const QString& title, CWnd* parent);
    // Moving colours: the target group's name and the copy box.
    virtual bool MoveColors(const QStringList& groupNames, const QString& groupName, QString& targetGroup, bool& copy,
                            const QString& title, CWnd* parent);
    // Deleting one entry: OK for yes and yes to all; forAll in: offer yes
    // to all and abort; out: yes to all or abort was pressed.
    virtual bool DeleteColor(std::uint32_t color, const QString& groupName, const QString& name, bool& forAll,
                             const QString& title, CWnd* parent);
    // The file dialogs with the palette files' settings.
    virtual bool OpenPaletteFile(fos::wpath_class& path, const QString& dialogTitle, CWnd* parent);
    virtual bool SavePaletteFile(fos::wpath_class& path, const QString& dialogTitle, CWnd* parent);
};

} // namespace Kestrova
