// The program's file dialogs, on Qt's own QFileDialog: open one file or
// many, save, pick a folder, and name a file to link to (the name need not
// exist). Each takes the kind's Property::FileDialogSection (its folder,
// filters and chosen filter, default extension), a title and a parent, and
// remembers the chosen folder, path and filter in the section. A test (or a
// run without a display) answers through setFileDialogHook.
#pragma once

#include "common/fos/wpath.h"
#include "common/property/file_dialog.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CWnd;
class QFileDialog;

namespace Kestrova::Dialog {

struct FileRequest {
    enum class Kind { Open, OpenMany, Save, Folder, Link };
    Kind kind = Kind::Open;
    QString title;
    QString folder;
    QStringList filters;
    int filterIndex = 0;
    QString suggestedName;
};
// The chosen paths and filter index, or nothing for a cancel.
struct FileAnswer {
    QStringList paths;
    int filterIndex = 0;
};
using FileDialogHook = std::function<std::optional<FileAnswer>(const FileRequest&)>;
// Installs hook (none: Qt's dialog again) and answers the one before.
FileDialogHook setFileDialogHook(FileDialogHook hook);

bool openFile(fos::wpath_class& path, Property::FileDialogSection& section, const QString& title, CWnd* parent);
bool openFile(std::vector<fos::wpath_class>& paths, Property::FileDialogSection& section, const QString& title,
              CWnd* parent);
// A name without an extension gets the section's default one. The dialog
// starts at startFolder while the section remembers no folder.
bool saveFile(fos::wpath_class& path, Property::FileDialogSection& section, const QString& title, CWnd* parent,
              const fos::wpath_class& startFolder = {});
// Starts at folder when it is given, else at the section's folder.
bool openFolder(fos::wpath_class& folder, Property::FileDialogSection& section, const QString& title, CWnd* parent);
bool linkFile(fos::wpath_class& path, Property::FileDialogSection& section, const QString& title, CWnd* parent);

// The name with the default extension added when it has none (plain rule).
QString withDefaultExtension(const QString& path, const QString& extension);

// Qt's dialog for a request, as the calls above show it. In the kinds that
// take a new name (Save, Link), a line under the name says why a name past
// the file system's 255 bytes cannot be taken (Qt only greys its button).
// A press beside the name field's list of completions closes the list and
// reaches the control under it, so one click on the accept button takes a
// typed name.
std::unique_ptr<QFileDialog> makeFileDialog(const FileRequest& request, CWnd* parent);

} // namespace Kestrova::Dialog
