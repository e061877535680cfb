// Files dropped on the main window: sorted by kind, offered to the panels
// that take them (the one under the drop point first), the rest opened as
// documents.
#include "frame_window/mainframe.h"

#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/strings/string_table.h"
#include "common/wic/wic.h"
#include "frame_window/mainframe_private.h"
#include "main/celvane_app.h"
#include "os/text/file_name.h"
#include "resource_ids.h"

#include <QDockWidget>
#include <QDropEvent>
#include <QMimeData>
#include <QSysInfo>
#include <QUrl>

#include <set>

namespace Kestrova {

namespace {

constexpr const char* subSource = "src\\frame_window\\mainframe_sub";

// ".EXT" of the path in upper case; empty without an extension.
QString upperExtension(const fos::wpath_class& path)
{
    const QString name = path.filename().toQString();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot <= 0 || dot == name.size() - 1 ? QString() : name.mid(dot).toUpper();
}

bool sameExtension(const QString& upperPathExtension, const QString& stored)
{
    return !upperPathExtension.isEmpty() && !stored.isEmpty() && upperPathExtension == u'.' + stored.toUpper();
}

// Takes the frame's drops and hands them to OnDropFiles.
QString dropWatchName() { return QStringLiteral("FrameDropWatch"); }

// The local files of a drop. The addresses are read from their bytes: a
// name that is no UTF-8 comes percent-encoded byte by byte, which Qt's
// addresses would turn into another name.
QStringList localPathsOf(const QMimeData& mime)
{
    QStringList paths;
    const QByteArray list = mime.data(QStringLiteral("text/uri-list"));
    for (QByteArray line : list.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#') || !line.startsWith("file:"))
            continue;
        QByteArray rest = line.mid(5);
        if (rest.startsWith("//")) {
            // An authority: empty, "localhost" or this machine's name; a
            // file of another host is no local file.
            const qsizetype slash = rest.indexOf('/', 2);
            if (slash < 0)
                continue;
            const QByteArray host = rest.mid(2, slash - 2);
            if (!host.isEmpty() && host != "localhost" && host != QSysInfo::machineHostName().toUtf8())
                continue;
            rest = rest.mid(slash);
        }
        if (rest.startsWith('/'))
            paths.push_back(OS::Text::decodeFileName(QByteArray::fromPercentEncoding(rest)));
    }
    if (list.isEmpty())
        for (const QUrl& url : mime.urls())
            if (url.isLocalFile())
                paths.push_back(url.toLocalFile());
    return paths;
}

class DropWatch : public QObject {
public:
    DropWatch(QObject* parent, HWND frame) : QObject(parent), frame_(frame) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto* drag = static_cast<QDropEvent*>(event);
            if (drag->mimeData()->hasUrls()) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList paths = localPathsOf(*drop->mimeData());
            auto* frame = dynamic_cast<MainFrame*>(CWnd::FromHandle(frame_));
            if (frame && !paths.isEmpty()) {
                const QPoint global = static_cast<QWidget*>(watched)->mapToGlobal(drop->position().toPoint());
                drop->acceptProposedAction();
                frame->OnDropFiles(paths, global);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    HWND frame_;
};

} // namespace

bool IsImageFile(const fos::wpath_class& path)
{
    WIC::Data data;
    QString ignored;
    return WIC::GetFileInfo(data, path, ignored);
}

bool HasFirstExtensionOf(const fos::wpath_class& path, const QStringList& extensions)
{
    return !extensions.isEmpty() && sameExtension(upperExtension(path), extensions.front());
}

bool HasAnyExtensionOf(const fos::wpath_class& path, const QStringList& extensions)
{
    const QString extension = upperExtension(path);
    for (const QString& stored : extensions)
        if (sameExtension(extension, stored))
            return true;
    return false;
}

DroppedFiles SortDroppedFiles(const QStringList& paths, const DropFileTypes& types,
                              const std::function<bool(const fos::wpath_class&)>& isImage, QStringList* unsorted)
{
    DroppedFiles files;
    auto add = [&](DropKind kind, const fos::wpath_class& path) { files[std::size_t(kind)].push_back(path); };
    for (const QString& text : paths) {
        const fos::wpath_class path(text);
        if (isImage(path))
            add(DropKind::Image, path);
        else if (HasFirstExtensionOf(path, types.timeSheet))
            add(DropKind::TimeSheet, path);
        else if (HasFirstExtensionOf(path, types.checkerSet))
            add(DropKind::CheckerSet, path);
        else if (HasAnyExtensionOf(path, types.palette))
            add(DropKind::Palette, path);
        else if (HasFirstExtensionOf(path, types.replaceTable))
            add(DropKind::ReplaceTable, path);
        else if (HasFirstExtensionOf(path, types.searchTable))
            add(DropKind::SearchTable, path);
        else if (HasFirstExtensionOf(path, types.extractTable))
            add(DropKind::ExtractTable, path);
        else if (unsorted)
            unsorted->push_back(text);
    }
    return files;
}

void MainFrame::DragAcceptFiles(bool accept)
{
    QWidget* window = widget();
    if (!window)
        return;
    window->setAcceptDrops(accept);
    // Found by its name: a typed lookup of a class without its own meta
    // object would match any child (the window's layout among them).
    if (accept && !window->findChild<QObject*>(dropWatchName(), Qt::FindDirectChildrenOnly)) {
        auto* watch = new DropWatch(window, GetSafeHwnd());
        watch->setObjectName(dropWatchName());
        window->installEventFilter(watch);
    }
}

void MainFrame::OnDropFiles(const QStringList& paths, QPoint screenPoint)
{
    MainFramePrivate& d = *d_;
    RunInErrorLadderBox({subSource, __LINE__, {}, {}}, [&] {
        widget()->activateWindow();
        // What is of no kind the program opens (a folder, a FIFO, a device,
        // an image that does not read, a text) is named once at the end;
        // the panes and the image loader tell their own refusals.
        QStringList unsorted;
        DroppedFiles files = SortDroppedFiles(paths, d.dropFileTypes, &IsImageFile, &unsorted);
        // A list goes to a pane from its last path to its first; a taken
        // path leaves the list and shows the pane. Each rule is asked once:
        // a pane that refused a file (and said why) is not asked again.
        std::set<const DropRule*> offered;
        auto offer = [&](BarEntry& entry, const DropRule& rule) {
            if (!offered.insert(&rule).second)
                return;
            std::vector<fos::wpath_class>& list = files[std::size_t(rule.kind)];
            for (std::size_t i = list.size(); i-- > 0;)
                if (rule.take(list[i])) {
                    if (CDockablePane* pane = entry.pane())
                        d.docking.ShowPane(pane, true, true, true);
                    list.erase(list.begin() + std::ptrdiff_t(i));
                } else if (rule.refusalTells) {
                    list.erase(list.begin() + std::ptrdiff_t(i));
                }
        };
        auto visible = [](const BarEntry& entry) {
            const CDockablePane* pane = entry.pane();
            return pane && pane->dockWidget()->isVisible();
        };
        auto under = [&](const BarEntry& entry) {
            const QDockWidget* dock = entry.pane() ? entry.pane()->dockWidget() : nullptr;
            return dock && dock->isVisible() &&
                   dock->frameGeometry().contains(dock->isWindow() ? screenPoint
                                                                   : dock->parentWidget()->mapFromGlobal(screenPoint));
        };
        for (BarEntry& entry : d.bars)
            if (under(entry))
                for (const DropRule& rule : entry.drops)
                    offer(entry, rule);
        for (BarEntry& entry : d.bars)
            if (visible(entry))
                for (const DropRule& rule : entry.drops)
                    if (rule.reach != DropReach::UnderPoint)
                        offer(entry, rule);
        for (BarEntry& entry : d.bars)
            for (const DropRule& rule : entry.drops)
                if (rule.reach == DropReach::Always)
                    offer(entry, rule);
        if (const auto& images = files[std::size_t(DropKind::Image)]; !images.empty())
            theApp.OpenImageFiles(images);
        if (const auto& sheets = files[std::size_t(DropKind::TimeSheet)]; !sheets.empty())
            theApp.OpenImageFiles(sheets);
        if (!unsorted.isEmpty())
            ShowMessageBox(LoadStringToWstr(IDS_DROP_NOT_OPENED) + QStringLiteral("\n\n") +
                               MessageBox::nameList(unsorted),
                           MB_OK, MB_ICONWARNING);
    });
}

} // namespace Kestrova
