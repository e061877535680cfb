// Dropped files: their kinds, and which pane takes them.
#include "frame_fixture.h"

#include "common/property/checker_panel.h"
#include "common/property/settings_store_ini.h"
#include "common/strings/string_table.h"
#include "pane/dockable/checker/CheckerPanel.h"
#include "pane/dockable/checker/CheckerTabWnd.h"
#include "pane/dockable/palette/colordata.h"
#include "pane/dockable/palette/palettepanel.h"
#include "pane/dockable/palette/palettetabview.h"
#include "pane/dockable/palette/palettetabwnd.h"

#include "afx/doc/doc_manager.h"
#include "afx/doc/doc_template.h"
#include "afx/doc/view.h"
#include "frame_window/childframe.h"

#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

namespace Kestrova::FrameTest {
namespace {

// A sheet document that records the files it is asked to open.
struct DroppedSheet : CDocument {
    // The runtime class lets a document template create the sheet by itself, so the test never
    // holds a pointer to the document it checks.
    DECLARE_DYNCREATE(DroppedSheet)
public:
    bool OnOpenDocument(const QString& path) override
    {
        // Nothing is read, and true reports a successful open, so an empty file is enough for a
        // test.
        opened().push_back(path);
        return true;
    }
    // The list is shared by all sheets and outlives them, since the documents are made and closed
    // by the framework. A test must clear it before its drop, or paths from an earlier one would
    // still be in it.
    static QStringList& opened()
    {
        static QStringList paths;
        return paths;
    }
};
IMPLEMENT_DYNCREATE(DroppedSheet, CDocument)

struct DroppedSheetView : CView {
    DECLARE_DYNCREATE(DroppedSheetView)
public:
    // A bare label is enough of a view for the child frame to have something to hold.
    QWidget* CreateViewWidget(QWidget* parent) override { return new QLabel(parent); }
};
IMPLEMENT_DYNCREATE(DroppedSheetView, CView)

TEST(DroppedFiles, KindsByContentThenExtension)
{
    // The lists are written in lower case while several paths below are not, so the cases also
    // check that case is ignored: "/d/p.ACL" matches the second palette entry.
    DropFileTypes types;
    types.timeSheet = {QStringLiteral("tolmi_ts")};
    types.checkerSet = {QStringLiteral("chk")};
    types.palette = {QStringLiteral("pal"), QStringLiteral("acl")};
    types.replaceTable = {QStringLiteral("rep"), QStringLiteral("rp2")};
    types.searchTable = {QStringLiteral("sch")};
    types.extractTable = {};
    struct Case {
        const char* path;
        int kind; // -1: ignored
    };
    const Case cases[] = {
        {"/d/a.png", int(DropKind::Image)},
        {"/d/sheet.TOLMI_TS", int(DropKind::TimeSheet)},
        {"/d/x.chk", int(DropKind::CheckerSet)},
        {"/d/p.ACL", int(DropKind::Palette)},
        {"/d/t.Rep", int(DropKind::ReplaceTable)},
        {"/d/t.rp2", -1}, // only the first extension counts
        {"/d/t.sch", int(DropKind::SearchTable)},
        {"/d/noext", -1},
        {"/d/.pal", -1},
        {"/d/t.ext", -1}, // an empty list never matches
    };
    for (const Case& c : cases) {
        const QString path = QString::fromLatin1(c.path);
        // The image check is passed in, so none of these paths has to exist. No list holds "png",
        // so "/d/a.png" can only be sorted by this check.
        const DroppedFiles files =
            SortDroppedFiles({path}, types, [](const fos::wpath_class& p) { return p.toQString().endsWith(".png"); });
        // The result is indexed by DropKind, so the index of the filled list is the kind. An
        // ignored file leaves every list empty and found stays at -1.
        int found = -1;
        for (std::size_t k = 0; k < files.size(); ++k)
            if (!files[k].empty())
                found = int(k);
        EXPECT_EQ(found, c.kind) << c.path;
    }
}

// Puts two recording panes into a started frame, each with a handler for images dropped on it. The
// tests drop files through OnDropFiles or through window events, then look at what the panes took
// and which boxes appeared.
class Drops : public FrameFixture {
protected:
    void SetUp() override
    {
        // The base makes the frame object but not its window. The panes have to be registered
        // between this call and start(), which creates the window and restores the bars.
        FrameFixture::SetUp();
        for (int i = 0; i < 2; ++i) {
            BarEntry entry = testPaneEntry(spoit[i], 3910 + UINT(i), 40110 + UINT(i));
            // The index is captured by value because the loop is long over when a drop calls the
            // handler. Returning true tells the frame that the file was taken.
            entry.drops.push_back({DropKind::Image, DropReach::UnderPoint, [this, i](const fos::wpath_class& p) {
                                       taken[i].push_back(p.toQString());
                                       return true;
                                   }});
            frame->d().registerBar(std::move(entry));
        }
        // A fatal failure here keeps the test body from running on a frame that never started.
        ASSERT_TRUE(start());
        for (RecordingPane& pane : spoit)
            pane.dockWidget()->show();
        // The size and the event pass settle the layout; before that, a pane's centre could map to
        // a point where the pane does not end up.
        frame->mainWindow()->resize(800, 600);
        QApplication::processEvents();
    }
    // The point is in screen coordinates, as OnDropFiles takes it. Tests that send window events
    // map it back into the window first.
    QPoint centreOf(RecordingPane& pane)
    {
        QWidget* dock = pane.dockWidget();
        return dock->mapToGlobal(dock->rect().center());
    }
    // Names count from image0.png in every call, so a second call in the same test writes over the
    // files of the first.
    QStringList images(int n)
    {
        QStringList paths;
        for (int i = 0; i < n; ++i) {
            const QString path = folder.filePath(QStringLiteral("image%1.png").arg(i));
            QImage(4, 4, QImage::Format_ARGB32).save(path);
            paths << path;
        }
        return paths;
    }
    QTemporaryDir folder;
    // The frame's registrations point at these panes and at the lists below. The base's TearDown
    // ends the frame before the fixture's members are destroyed, so those pointers hold for the
    // frame's whole life.
    RecordingPane spoit[2];
    QStringList taken[2];
};

TEST_F(Drops, ImagesDroppedOnAPaneAllGoThereFromTheLastToTheFirst)
{
    const QStringList paths = images(3);
    frame->OnDropFiles(paths, centreOf(spoit[1]));
    // The handler appends, so the order of the list is the order in which the files were offered.
    EXPECT_EQ(taken[1], (QStringList{paths[2], paths[1], paths[0]}));
    EXPECT_TRUE(taken[0].isEmpty());
}

TEST_F(Drops, ARealDragOntoTheWindowIsAcceptedAndItsFilesReachThePane)
{
    // Through the window's events, as a file manager's drag arrives: the
    // frame's drop filter must be installed on the window and take both.
    frame->DragAcceptFiles(true); // as start-up does
    const QStringList paths = images(1);
    QWidget* window = frame->widget();
    // Both events keep only a pointer to this data, so it has to outlive them.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(paths[0])});
    const QPointF at = window->mapFromGlobal(centreOf(spoit[1]));
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    // In a real drag the drop follows only if the enter was accepted. Events sent by hand have no
    // such link, so each is checked separately.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(taken[1], paths);
}

TEST_F(Drops, NamesThatAreNoUtf8KeepTheirBytesAndOtherHostsAreNoLocalFiles)
{
    frame->DragAcceptFiles(true);
    const QString image = images(1)[0];
    // The bytes FF and FE occur in no valid UTF-8 text. The space after them also ends the second
    // hex escape, which would otherwise run on into any hex digits that followed.
    const std::string odd = folder.path().toStdString() + "/bad\xff\xfe name.png";
    // A hard link gives a readable image its odd name through the raw system call, so no Qt string
    // has to carry the bytes here.
    ASSERT_EQ(::link(QFile::encodeName(image).constData(), odd.c_str()), 0);
    QWidget* window = frame->widget();
    QMimeData mime;
    // The list is written by hand so that the escaped bytes reach the frame exactly as given.
    // Slashes are left unescaped to keep the path's structure, and each entry ends in CR LF as the
    // format asks.
    mime.setData(QStringLiteral("text/uri-list"),
                 "file://" + QUrl::toPercentEncoding(QString::fromStdString(folder.path().toStdString()), "/") +
                     "/bad%FF%FE%20name.png\r\nfile://elsewhere.example/etc/passwd\r\n");
    const QPointF at = window->mapFromGlobal(centreOf(spoit[1]));
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    ::unlink(odd.c_str()); // a name the temporary folder's clean-up cannot spell
    // Fatal, because the next check reads the first element.
    ASSERT_EQ(taken[1].size(), 1);
    // Turning the recorded string back into a path must give the same bytes as the name on disk.
    EXPECT_EQ(fos::wpath_class(taken[1][0]).native(), odd);
}

TEST_F(Drops, APaletteWithNoPanelVisibleGoesToTheFirstPalettePane)
{
    PalettePanel& first = *frame->d().palettePanels.at(0);
    ASSERT_FALSE(first.IsVisible());
    const QString palette = folder.filePath(QStringLiteral("colours.KPL"));
    ColorData data;
    // One group with one colour makes a palette with real content to load.
    data.GetGroup(data.FindOrAddGroup(QStringLiteral("A"))).AddEntry(0x332211u, QStringLiteral("B"));
    ASSERT_TRUE(data.SaveTo(fos::wpath_class(palette)));
    // The point is far from the window, so position cannot decide which pane gets the file.
    frame->OnDropFiles({palette}, QPoint(-1000, -1000));
    ASSERT_EQ(first.tabWnd().GetTabsNum(), 1);
    EXPECT_EQ(first.tabWnd().activeView()->GetListPath(), fos::wpath_class(palette));
    EXPECT_TRUE(first.IsVisible()) << "a pane that took a file is shown";
    EXPECT_EQ(frame->d().palettePanels.at(1)->tabWnd().GetTabsNum(), 0);
    EXPECT_TRUE(taken[0].isEmpty() && taken[1].isEmpty());
    first.CloseAllTabs();
}

// A palette that cannot be read, dropped while another palette pane shows,
// is refused in one box, not once by each pane it is offered to.
TEST_F(Drops, APaletteThatCannotBeReadIsRefusedOnce)
{
    PalettePanel& second = *frame->d().palettePanels.at(1);
    frame->d().docking.ShowPane(&second, true, true, true);
    ASSERT_TRUE(second.IsVisible());
    const QString broken = folder.filePath(QStringLiteral("broken.kpl"));
    {
        // The inner block closes the file, so its text is on disk before the drop reads it.
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a palette at all");
    }
    // Boxes recorded since the frame was made are dropped, so the count below belongs to this drop
    // alone.
    boxes.clear();
    frame->OnDropFiles({broken}, QPoint(-1000, -1000));
    ASSERT_EQ(boxes.size(), 1u);
    // Each recorded box is its caption, a bar and its text, which is why the message is searched
    // for and not compared whole.
    EXPECT_TRUE(boxes[0].contains(broken + QStringLiteral("\n\n") + LoadStringToWstr(6135))) << boxes[0].toStdString();
    EXPECT_EQ(second.tabWnd().GetTabsNum(), 0);
    EXPECT_EQ(frame->d().palettePanels.at(0)->tabWnd().GetTabsNum(), 0);
    frame->d().docking.ShowPane(&second, false, false, false);
}

// Of a drop of many files, those of no kind the program opens (a FIFO, a
// link to a device, a folder, an image that does not read, a text) are
// named in one box; the others open as ever.
TEST_F(Drops, FilesOfNoKindTheProgramOpensAreNamedOnce)
{
    const QStringList good = images(36);
    QStringList bad;
    for (int i = 0; i < 3; ++i) {
        const QString fifo = folder.filePath(QStringLiteral("fifo%1.png").arg(i));
        // Opening a pipe for reading waits until someone writes to it, so a program that tried to
        // load this one would hang.
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString zero = folder.filePath(QStringLiteral("zero%1.png").arg(i));
        // Reads from this device never come to an end, so loading it as a file would not finish
        // either.
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
        const QString sub = folder.filePath(QStringLiteral("folder%1.png").arg(i));
        ASSERT_TRUE(QDir().mkpath(sub));
        const QString empty = folder.filePath(QStringLiteral("empty%1.png").arg(i));
        // The temporary object creates the file and closes it at once, leaving it with no bytes.
        ASSERT_TRUE(QFile(empty).open(QIODevice::WriteOnly));
        bad << fifo << zero << sub << empty;
    }
    for (int i = 0; i < 2; ++i) {
        const QString text = folder.filePath(QStringLiteral("notes%1.txt").arg(i));
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("notes");
        bad << text;
    }
    QStringList dropped;
    // Mixes the files in two runs of 25, each with 18 good and 7 bad, which uses up all 36 and 14.
    // For example, 30 gives good[23], 43 gives bad[7] and 49 gives bad[13], the last.
    for (int i = 0; i < 50; ++i)
        dropped << (i % 25 < 18 ? good[(i / 25) * 18 + i % 25] : bad[(i / 25) * 7 + i % 25 - 18]);
    boxes.clear();
    frame->OnDropFiles(dropped, centreOf(spoit[1]));
    EXPECT_EQ(taken[1].size(), 36);
    ASSERT_EQ(boxes.size(), 1u) << "one box for all";
    for (const QString& path : bad)
        EXPECT_TRUE(boxes[0].contains(path)) << path.toStdString() << " not named";
    // A good path counts as named if it ends a line or the whole text.
    for (const QString& path : good)
        EXPECT_FALSE(boxes[0].contains(path + u'\n') || boxes[0].endsWith(path)) << path.toStdString();
}

// A dropped time sheet sorts as one and opens as a document.
TEST_F(Drops, ATimeSheetOpensAsADocument)
{
    // The image check always says no, so only the frame's own extension lists can sort the path.
    const DroppedFiles sorted = SortDroppedFiles({QStringLiteral("/d/cut.TOLMI_TS")}, frame->d().dropFileTypes,
                                                 [](const auto&) { return false; });
    ASSERT_EQ(sorted[std::size_t(DropKind::TimeSheet)].size(), 1u) << "the frame knows the sheet's extension";

    auto* sheets = new MultiDocTemplate(276, RUNTIME_CLASS(DroppedSheet), RUNTIME_CLASS(CChildFrame),
                                        RUNTIME_CLASS(DroppedSheetView));
    // The fields are split by newlines: the fourth is the filter's text and the fifth the
    // extension by which a file finds this template.
    sheets->m_strDocStrings = QStringLiteral("\nSheet\nSheet\nTimeSheet (*.tolmi_ts)\n.tolmi_ts\n");
    theApp.AddDocTemplate(sheets);
    DroppedSheet::opened().clear();
    const QString sheet = folder.filePath(QStringLiteral("cut.tolmi_ts"));
    QFile(sheet).open(QIODevice::WriteOnly);
    frame->OnDropFiles({sheet}, QPoint(-1000, -1000));
    EXPECT_EQ(DroppedSheet::opened(), QStringList{sheet});
    // The documents are closed while the manager still exists. The application object outlives the
    // test, so its pointer is cleared after the delete.
    theApp.CloseAllDocuments(false);
    delete theApp.m_pDocManager;
    theApp.m_pDocManager = nullptr;
}

// A checker set opens in the checker pane wherever it is dropped (the pane
// starts hidden) and shows the pane; a set that names no image, and a
// folder or a pipe under a set's name, are refused with the message that
// names them.
TEST_F(Drops, ACheckerSetOpensInTheCheckerPaneOrTellsWhyNot)
{
    CheckerPanel& checker = *frame->d().checkerPanel;
    ASSERT_FALSE(checker.IsVisible());
    const QString set = folder.filePath(QStringLiteral("walk.tolmi_checker"));
    const QString empty = folder.filePath(QStringLiteral("empty.tolmi_checker"));
    {
        // The set is written through the program's own section and store, so the file has the form
        // that the pane reads.
        Property::CheckerImagesSection section(Property::CheckerImagesSection::setSectionName(), {});
        for (const QString& image : images(2))
            section.imagePaths.push_back(fos::wpath_class(image));
        Property::SettingsStoreINI store(fos::wpath_class(set), Property::SettingsStoreINI::Write, QString(),
                                         Kestrova::File::Bound::usersOwnFile());
        ASSERT_TRUE(section.save(store));
        store.close();
        QFile f(empty);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A section header with no entries: a set that names no image.
        f.write("[Celvane/1.5/Checker]\n");
    }
    boxes.clear();
    frame->OnDropFiles({set}, QPoint(-1000, -1000));
    EXPECT_EQ(checker.tabWnd().GetTabsNum(), 1);
    EXPECT_TRUE(checker.IsVisible()) << "the pane that took the set is shown";
    EXPECT_TRUE(boxes.empty());

    const QString folderSet = folder.filePath(QStringLiteral("folder.tolmi_checker"));
    const QString pipeSet = folder.filePath(QStringLiteral("pipe.tolmi_checker"));
    ASSERT_TRUE(QDir().mkdir(folderSet));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipeSet).constData(), 0600), 0);
    const QString refused = LoadStringToWstr(6135);
    // The tab count stays at 1 throughout, which is the tab of the good set opened above.
    for (const QString& bad : {empty, folderSet, pipeSet}) {
        SCOPED_TRACE(bad.toStdString());
        boxes.clear();
        frame->OnDropFiles({bad}, QPoint(-1000, -1000));
        EXPECT_EQ(checker.tabWnd().GetTabsNum(), 1);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].contains(bad)) << boxes[0].toStdString();
        EXPECT_TRUE(boxes[0].contains(refused)) << boxes[0].toStdString();
    }
    checker.tabWnd().CloseAllTabs();
}

// A hostile set names images that are no regular image files: none opens
// and the box names the set and each of them; beside images that open,
// the tab opens and the box names the rest, once.
TEST_F(Drops, ACheckerSetsImagesThatDoNotOpenAreNamedOnce)
{
    CheckerPanel& checker = *frame->d().checkerPanel;
    const QString fifo = folder.filePath(QStringLiteral("fifo.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = folder.filePath(QStringLiteral("zero.png"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString sub = folder.filePath(QStringLiteral("folder.png"));
    ASSERT_TRUE(QDir().mkpath(sub));
    const QString missing = folder.filePath(QStringLiteral("missing.png"));
    // The last path is never created, so the list also covers a file that does not exist.
    const QStringList hostile{fifo, zero, sub, missing};
    const QStringList good = images(2);
    struct Case {
        const char* name;
        QStringList images;
        int tabs;
    };
    // The first set has four images and none opens, so no tab is expected. The second has six, of
    // which two open, and one tab holds them.
    const Case cases[] = {{"hostile.tolmi_checker", hostile, 0}, {"mixed.tolmi_checker", hostile + good, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString set = folder.filePath(QString::fromLatin1(c.name));
        {
            Property::CheckerImagesSection section(Property::CheckerImagesSection::setSectionName(), {});
            for (const QString& image : c.images)
                section.imagePaths.push_back(fos::wpath_class(image));
            Property::SettingsStoreINI store(fos::wpath_class(set), Property::SettingsStoreINI::Write, QString(),
                                             Kestrova::File::Bound::usersOwnFile());
            ASSERT_TRUE(section.save(store));
            store.close();
        }
        boxes.clear();
        frame->OnDropFiles({set}, QPoint(-1000, -1000));
        EXPECT_EQ(checker.tabWnd().GetTabsNum(), c.tabs);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].contains(set)) << boxes[0].toStdString();
        for (const QString& image : hostile)
            EXPECT_TRUE(boxes[0].contains(image)) << image.toStdString() << " not named";
        for (const QString& image : good)
            EXPECT_FALSE(boxes[0].contains(image)) << image.toStdString();
        // The panel is emptied so that the next set's tabs are counted from zero.
        checker.tabWnd().CloseAllTabs();
    }
}

} // namespace
} // namespace Kestrova::FrameTest
