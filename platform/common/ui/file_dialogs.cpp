#include "common/ui/file_dialogs.h"

#include "afx/wnd/modal_activation.h"
#include "afx/wnd/wnd.h"
#include "common/error/error_ids.h"
#include "common/file/file.h"
#include "common/strings/string_table.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include <utility>

namespace Kestrova::Dialog {

namespace {

FileDialogHook& hook()
{
    static FileDialogHook h;
    return h;
}

std::optional<FileAnswer> ask(const FileRequest& request, CWnd* parent)
{
    if (hook())
        return hook()(request);
    // Without a display nobody can answer: a cancel.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ||
        QGuiApplication::platformName() == QStringLiteral("offscreen"))
        return std::nullopt;
    const std::unique_ptr<QFileDialog> dialog = makeFileDialog(request, parent);
    const ModalActivation activation;
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    return FileAnswer{dialog->selectedFiles(), int(request.filters.indexOf(dialog->selectedNameFilter()))};
}

// The line under the name field that tells why a name is too long.
void explainLongNames(QFileDialog& dialog)
{
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!edit || !grid)
        return;
    auto* why = new QLabel(LoadStringToWstr(ErrorText::fileNameTooLong), &dialog);
    why->setObjectName(QStringLiteral("fileNameTooLong"));
    why->setWordWrap(true);
    why->hide();
    grid->addWidget(why, grid->rowCount(), 0, 1, grid->columnCount());
    QObject::connect(edit, &QLineEdit::textChanged, why,
                     [why](const QString& text) { why->setVisible(File::hasNameTooLong(fos::wpath_class(text))); });
}

// Qt's completer takes a press outside its list only to close the list, so
// after a typed path the first click on the dialog's buttons did nothing:
// Qt's replay of the press reaches the dialog after the release the window
// system has queued by then. This filter, on the list before the
// completer's own, closes the list and hands the press to the dialog's
// window at once (Qt's own replay off), so the release that follows ends
// the click there.
class PressThroughCompletions : public QObject {
public:
    explicit PressThroughCompletions(QFileDialog& dialog) : QObject(&dialog), dialog_(dialog) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType())
            return false;
        auto* list = static_cast<QWidget*>(watched);
        const auto* press = static_cast<QMouseEvent*>(event);
        const QPointF global = press->globalPosition();
        QWindow* window = dialog_.windowHandle();
        if (list->rect().contains(list->mapFromGlobal(global).toPoint()) || !window ||
            !dialog_.rect().contains(dialog_.mapFromGlobal(global).toPoint()))
            return false;
        list->hide();
        const QPointF at = window->mapFromGlobal(global);
        QMouseEvent again(QEvent::MouseButtonPress, at, at, global, press->button(), press->buttons(),
                          press->modifiers(), press->pointingDevice());
        again.setTimestamp(press->timestamp());
        QCoreApplication::sendEvent(window, &again);
        return true;
    }

private:
    QFileDialog& dialog_;
};

void pressThroughCompletions(QFileDialog& dialog)
{
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (QCompleter* completer = edit ? edit->completer() : nullptr) {
        completer->popup()->setAttribute(Qt::WA_NoMouseReplay);
        completer->popup()->installEventFilter(new PressThroughCompletions(dialog));
    }
}

FileRequest requestOf(FileRequest::Kind kind, const Property::FileDialogSection& section, const QString& title)
{
    FileRequest r;
    r.kind = kind;
    r.title = title;
    r.folder = section.folder.get().empty() ? QString() : section.folder.get().toQString();
    r.filters = section.filters();
    r.filterIndex = section.filterIndex.get();
    if (!section.path.get().empty())
        r.suggestedName = QFileInfo(section.path.get().toQString()).fileName();
    return r;
}

void remember(Property::FileDialogSection& section, const QString& path, int filterIndex, bool isFolder)
{
    const QFileInfo info(path);
    section.folder.set(fos::wpath_class(isFolder ? info.absoluteFilePath() : info.absolutePath()));
    if (!isFolder)
        section.path.set(fos::wpath_class(info.absoluteFilePath()));
    if (filterIndex >= 0)
        section.filterIndex.set(filterIndex);
}

} // namespace

FileDialogHook setFileDialogHook(FileDialogHook h) { return std::exchange(hook(), std::move(h)); }

std::unique_ptr<QFileDialog> makeFileDialog(const FileRequest& request, CWnd* parent)
{
    auto dialog = std::make_unique<QFileDialog>(parent ? parent->widget() : nullptr, request.title, request.folder);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setNameFilters(request.filters);
    if (request.filterIndex >= 0 && request.filterIndex < request.filters.size())
        dialog->selectNameFilter(request.filters[request.filterIndex]);
    switch (request.kind) {
    case FileRequest::Kind::Open: dialog->setFileMode(QFileDialog::ExistingFile); break;
    case FileRequest::Kind::OpenMany: dialog->setFileMode(QFileDialog::ExistingFiles); break;
    case FileRequest::Kind::Save:
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        explainLongNames(*dialog);
        break;
    case FileRequest::Kind::Folder:
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        break;
    case FileRequest::Kind::Link:
        dialog->setFileMode(QFileDialog::AnyFile);
        explainLongNames(*dialog);
        break;
    }
    if (!request.suggestedName.isEmpty())
        dialog->selectFile(request.suggestedName);
    pressThroughCompletions(*dialog);
    return dialog;
}

QString withDefaultExtension(const QString& path, const QString& extension)
{
    if (extension.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + u'.' + (extension.startsWith(u'.') ? extension.mid(1) : extension);
}

bool openFile(fos::wpath_class& path, Property::FileDialogSection& section, const QString& title, CWnd* parent)
{
    const auto answer = ask(requestOf(FileRequest::Kind::Open, section, title), parent);
    if (!answer || answer->paths.isEmpty())
        return false;
    path = fos::wpath_class(answer->paths.front());
    remember(section, answer->paths.front(), answer->filterIndex, false);
    return true;
}

bool openFile(std::vector<fos::wpath_class>& paths, Property::FileDialogSection& section, const QString& title,
              CWnd* parent)
{
    const auto answer = ask(requestOf(FileRequest::Kind::OpenMany, section, title), parent);
    if (!answer || answer->paths.isEmpty())
        return false;
    paths.clear();
    for (const QString& p : answer->paths)
        paths.emplace_back(p);
    remember(section, answer->paths.front(), answer->filterIndex, false);
    return true;
}

bool saveFile(fos::wpath_class& path, Property::FileDialogSection& section, const QString& title, CWnd* parent,
              const fos::wpath_class& startFolder)
{
    FileRequest request = requestOf(FileRequest::Kind::Save, section, title);
    if (request.folder.isEmpty() && !startFolder.empty())
        request.folder = startFolder.toQString();
    const auto answer = ask(request, parent);
    if (!answer || answer->paths.isEmpty())
        return false;
    const QString chosen = withDefaultExtension(answer->paths.front(), section.defaultExtension());
    path = fos::wpath_class(chosen);
    remember(section, chosen, answer->filterIndex, false);
    return true;
}

bool openFolder(fos::wpath_class& folder, Property::FileDialogSection& section, const QString& title, CWnd* parent)
{
    FileRequest request = requestOf(FileRequest::Kind::Folder, section, title);
    if (!folder.empty())
        request.folder = folder.toQString();
    const auto answer = ask(request, parent);
    if (!answer || answer->paths.isEmpty())
        return false;
    folder = fos::wpath_class(answer->paths.front());
    remember(section, answer->paths.front(), -1, true);
    return true;
}

bool linkFile(fos::wpath_class& path, Property::FileDialogSection& section, const QString& title, CWnd* parent)
{
    const auto answer = ask(requestOf(FileRequest::Kind::Link, section, title), parent);
    if (!answer || answer->paths.isEmpty())
        return false;
    path = fos::wpath_class(answer->paths.front());
    remember(section, answer->paths.front(), answer->filterIndex, false);
    return true;
}

} // namespace Kestrova::Dialog
