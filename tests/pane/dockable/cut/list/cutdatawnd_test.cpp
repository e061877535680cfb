// The cut list window on fixture cuts under the offscreen platform: the row
// texts and the arrangements as tables, rows, order, selection and
// thumbnails of a real cut (timers on the test clock, boxes answered), the
// commands' enable rules and what they hand on, and a grab of the list.
#include "pane/dockable/cut/cutdatawnd.h"
#include "pane/dockable/cut/thumbnail.h"
#include "support/file_time.h"

#include "afx/app/winapp.h"
#include "afx/cmd/cmd_ui.h"
#include "common/cut/cell_data.h"
#include "common/file/file.h"
#include "common/fos/wpath.h"
#include "common/os/font.h"
#include "common/property/frame_settings.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "dialog/build/modal_steps.h"
#include "dialog/cut/cut_copy_cells_dlg.h"
#include "dialog/cut/cut_move_files_dlg.h"
#include "dialog/cut/cut_remove_files_dlg.h"
#include "dialog/cut/cut_rename_cells_dlg.h"
#include "frame_window/support/icon_bundles.h"
#include "resource_ids.h"
#include "support/answered_boxes.h"
#include "support/child_rects.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <QToolBar>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

using namespace Kestrova;
using Kestrova::Test::AnsweredBoxes;

namespace {

// A cut folder under a temporary folder; images are real PNG pictures.
class CutFolder {
public:
    // The cut lies one level below the temporary folder, so its own folder name stays "cut" in
    // each run while the temporary folder's name varies.
    CutFolder() { QDir().mkpath(root()); }
    QString root() const { return dir_.filePath(QStringLiteral("cut")); }
    fos::wpath_class path(const QString& relative) const { return fos::wpath_class(root() + u'/' + relative); }
    // Writes a white picture with a solid block of the colour in its middle. At the default 96 by
    // 54 the block is 48 by 27 and starts at (24, 13), which leaves a thumbnail enough pure colour
    // for a test to count.
    fos::wpath_class image(const QString& relative, QColor colour, int width = 96, int height = 54) const
    {
        const QString file = root() + u'/' + relative;
        // QImage::save does not create folders, so the parents have to exist before the picture is
        // written.
        QDir().mkpath(QFileInfo(file).path());
        QImage picture(width, height, QImage::Format_ARGB32);
        picture.fill(Qt::white);
        QPainter p(&picture);
        p.fillRect(QRect(width / 4, height / 4, width / 2, height / 2), colour);
        // The painter has to finish with the picture before it is saved.
        p.end();
        picture.save(file, "PNG");
        return fos::wpath_class(file);
    }
    // Makes a file that has an image's name but plain text inside, so the list shows a row for it
    // while decoding it has to fail.
    fos::wpath_class garbage(const QString& relative) const
    {
        const QString file = root() + u'/' + relative;
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write("not a picture");
        return fos::wpath_class(file);
    }

private:
    // Deletes the whole folder when it is destroyed. A test therefore declares its CutFolder
    // before the ListFixture that opens it, so that the cut is closed before its files go.
    QTemporaryDir dir_;
};

// Parent for the window under test. No test shows it, so a new size takes effect through an
// explicit resize and, where the placement matters, a call to UpdateLayout.
struct Host : CWnd {
    Host()
    {
        CreateEx(new QWidget, nullptr, 0);
        widget()->resize(420, 320);
    }
};

// Records what an update handler says about one command. A handler that says nothing leaves the
// command disabled and radio at -1, which tells a command without a radio mark from one whose mark
// is off (0).
struct Ui : CCmdUI {
    explicit Ui(UINT id) { m_nID = id; }
    void Enable(bool on) override { enabled = on; }
    void SetRadio(bool on) override { radio = on ? 1 : 0; }
    bool enabled = false;
    int radio = -1;
};

// The model and the window over a cut; the window fills the host.
struct ListFixture {
    // Opens the cut, fixes the settings, then creates the window and fills it. The settings are
    // written before the window exists, so its first rows are already built from sort order 0,
    // layout 0 and size 2.
    explicit ListFixture(const fos::wpath_class& open, QSize size = QSize(420, 320)) : data(nullptr, &cutPath, nullptr)
    {
        // A process-wide hook. Answering it here keeps the real keyboard out of the tests; a test
        // that needs Shift sets its own answer and puts this one back afterwards.
        CutData::shiftHeld = [] { return false; };
        EXPECT_TRUE(data.OpenCut(open));
        data.section->sortOrder.set(0);
        data.section->listLayout.set(0);
        data.section->thumbnailSize.set(2);
        host.widget()->resize(size);
        wnd = std::make_unique<CutDataWnd>(&data);
        EXPECT_TRUE(wnd->Create(&host));
        // The size is given again after Create, so that the window covers the host exactly
        // whatever size it was created with.
        wnd->widget()->resize(size);
        wnd->Refresh({});
    }
    // The window goes first because it holds a pointer to the model. The cut is closed only while
    // its path is still valid, since one test closes it by itself.
    ~ListFixture()
    {
        wnd->DestroyWindow();
        wnd.reset();
        if (cutPath.isValid())
            data.Close();
    }
    // Gives the names in display order. A row's item data is the position of its image in the
    // model, not the row number, so this lookup stays right after sorting.
    std::vector<QString> fileNames()
    {
        std::vector<QString> names;
        ListCtrl& l = wnd->list();
        for (int i = 0; i < l.GetItemCount(); ++i)
            names.push_back(data.GetImage(std::int32_t(l.GetItemData(i))).fileName.toQString());
        return names;
    }
    // Clears the selection and focus of every row first, so that exactly the given rows end up
    // selected, whatever was selected before. No row has the focus afterwards.
    void select(std::initializer_list<int> items)
    {
        ListCtrl& l = wnd->list();
        for (int i = 0; i < l.GetItemCount(); ++i)
            l.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
        for (int i : items)
            l.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
    }
    // Sends a fresh recorder through the window's update handler, so nothing is carried over from
    // an earlier query.
    Ui update(UINT id)
    {
        Ui ui(id);
        wnd->OnUpdateCommandId(&ui);
        return ui;
    }
    // Paints the list until the thumbnail worker has nothing left to do.
    QImage paintUntilIdle()
    {
        QElapsedTimer clock;
        clock.start();
        // Each pass paints the rows, which lets rows without a current thumbnail queue themselves,
        // and then delivers waiting events. It ends when no worker runs and no row is queued.
        // After 20 seconds it gives up, so that a stuck worker shows as a failed check in the test
        // and not as a hang.
        for (;;) {
            wnd->widget()->grab();
            QCoreApplication::processEvents();
            if ((!data.thumbnail.hasWorker() && wnd->pendingRedraws().empty()) || clock.elapsed() > 20000)
                break;
            QThread::msleep(20);
            // The timer handler is called by hand, so the queued rows are redrawn without the
            // timer's interval having to pass.
            wnd->OnTimer(CutDataWnd::redrawTimer);
        }
        // One more grab after the loop, because the last one inside it may have been painted
        // before the final thumbnails were in place.
        return wnd->widget()->grab().toImage();
    }

    // The order of these members matters: the model is given the address of cutPath and the window
    // the address of the model, so each has to be built after, and destroyed before, what it
    // points to.
    Host host;
    CutPath cutPath;
    CutData data;
    std::unique_ptr<CutDataWnd> wnd;
};

// The words at the end of a layout 0 row whose drawing is checked and not open. Most tests read
// the checked state off the row through them.
const QString checkedWord = QStringLiteral("セル検済み");

// Holds the thumbnail worker after each render until opened (or until the
// worker is asked to stop), so a test sees the rows before any thumbnail
// is stored, however the threads are scheduled.
class HeldThumbnails {
public:
    // The hook keeps a pointer to this object and may be waiting in it, so the object must outlive
    // the render it holds. That is also why it cannot be copied.
    HeldThumbnails()
    {
        ThumbnailTestHooks::afterRender = [this](const fos::wpath_class&) {
            while (!open_.load()) {
                // Until watch has been called the owner is null and only open lets a render go on.
                // Once it is set, a request to stop ends the wait too; otherwise code that stops
                // the worker and waits for it would wait for ever.
                if (const Thumbnail* t = owner_.load(); t && t->stopping())
                    return;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        };
    }
    // Opens before removing the hook, so that a render still waiting in it can leave.
    ~HeldThumbnails()
    {
        open();
        ThumbnailTestHooks::afterRender = nullptr;
    }
    HeldThumbnails(const HeldThumbnails&) = delete;
    HeldThumbnails& operator=(const HeldThumbnails&) = delete;
    // A stop of this cache's worker lets the held file go.
    void watch(const Thumbnail& thumbnail) { owner_.store(&thumbnail); }
    // Stays open from then on: later renders pass through without waiting.
    void open() { open_.store(true); }

private:
    // Both fields are written by the test's thread and read in the hook while a render is held,
    // hence the atomics.
    std::atomic<bool> open_{false};
    std::atomic<const Thumbnail*> owner_{nullptr};
};

} // namespace

// The table fixes how the states combine. The star for a modified drawing follows the name
// directly. An open drawing reads as being edited, but as being viewed if it is a cel or is
// checked, and the checked mark appears only when the drawing is not open.
TEST(CutListRules, RowTexts)
{
    // Layout 0 uses the full "A a0001" and whole words, while layouts 1 and 2 use the short name
    // and a one-character mark. For example layout 1 with cel, open and modified gives "a0001* 覧",
    // and layout 2 puts the mark on a second line after a space.
    struct Case {
        int layout;
        bool cel, open, modified, checked;
        const char16_t* text;
    };
    const Case cases[] = {
        {0, false, false, false, false, u"A a0001"},
        {0, false, true, false, false, u"A a0001\r\n編集中"},
        {0, false, true, true, false, u"A a0001*\r\n編集中"},
        {0, false, true, false, true, u"A a0001\r\n閲覧中"},
        {0, true, true, false, false, u"A a0001\r\n閲覧中"},
        {0, false, false, false, true, u"A a0001\r\nセル検済み"},
        {1, false, true, false, false, u"a0001 編"},
        {1, true, true, true, false, u"a0001* 覧"},
        {1, false, true, false, true, u"a0001 覧"},
        {1, false, false, false, true, u"a0001 検"},
        {1, false, false, false, false, u"a0001"},
        {2, false, true, false, false, u"a0001\r\n 編"},
        {2, true, true, false, false, u"a0001\r\n 覧"},
        {2, false, false, false, true, u"a0001\r\n 検"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComposeCutRowText(c.layout, c.cel, QStringLiteral("A a0001"), QStringLiteral("a0001"), c.open,
                                    c.modified, c.checked),
                  QString::fromUtf16(c.text))
            << c.layout << c.cel << c.open << c.modified << c.checked;
}

// Each arrangement needs strictly more width than its parts add up to. The bars take 150 + 140 =
// 290, so with takes everything fits one row from 290 + 238 + 1 = 529, and at 528 only the take
// combo stays beside the bars. That in turn needs more than 290 + 80 = 370, and two bars side by
// side need more than 290.
TEST(CutListRules, ArrangementsAtTheirThresholds)
{
    // Combos 238 wide together, the take combo 80; toolbars 150 and 140.
    struct Case {
        // Without takes the take combo's 80 comes off the combined 238. The one remaining combo
        // needs 158, so all fits one row from 290 + 159 = 449 and no longer at 448.
        bool showTake;
        int width;
        CutBarsArrangement arrangement;
    };
    // The cases mostly stand in pairs on either side of a threshold, so that a comparison changed
    // from "greater" to "greater or equal" fails here.
    const Case cases[] = {
        {true, 150 + 140 + 239, AllWithTakeInOneRow},
        {true, 150 + 140 + 238, TakeBesideTheBars},
        {true, 150 + 140 + 81, TakeBesideTheBars},
        {true, 150 + 140 + 80, BarsRowAndCombosRow},
        {true, 150 + 141, BarsRowAndCombosRow},
        {true, 150 + 140, BarsApartCombosInOneRow},
        {true, 100, BarsApartCombosInOneRow},
        {false, 150 + 140 + 159, AllInOneRow},
        {false, 150 + 140 + 158, BarsInOneRow},
        {false, 150 + 141, BarsInOneRow},
        {false, 150 + 140, BarsApart},
        {false, 40, BarsApart},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CutListArrangement(c.showTake, 238, 80, c.width, 150, 140), c.arrangement)
            << c.showTake << " " << c.width;
}

// Covers the sort orders: 0 and 1 by name, up and down, 2 and 3 by time, oldest and newest first.
// An unknown order such as 4 and a missing row both compare as equal.
TEST(CutListRules, RowOrder)
{
    CutListRow a{{}, fos::wpath_class("a0002.png"), false, false, false, 10, {}};
    // The capital A is deliberate: compared by character code, "A0010" would come before "a0002",
    // the opposite of the expected result. The later time, 30 against 10, gives the two time
    // orders something to compare.
    CutListRow b{{}, fos::wpath_class("A0010.png"), false, false, false, 30, {}};
    EXPECT_LT(CompareCutRows(&a, &b, 0), 0) << "names ignoring case";
    EXPECT_GT(CompareCutRows(&a, &b, 1), 0);
    EXPECT_LT(CompareCutRows(&a, &b, 2), 0);
    EXPECT_GT(CompareCutRows(&a, &b, 3), 0) << "newest first";
    EXPECT_EQ(CompareCutRows(&a, &b, 4), 0);
    EXPECT_EQ(CompareCutRows(&a, nullptr, 0), 0);
    CutListRow same = a;
    // Differs from the first row in case alone, which has to count as the same name.
    same.name = fos::wpath_class("A0002.PNG");
    EXPECT_EQ(CompareCutRows(&a, &same, 0), 0);
}

TEST(CutDataWnd, RowsStatesOrderAndSelection)
{
    CutFolder cut;
    cut.image(QStringLiteral("_Line/A/a0002.png"), Qt::red);
    cut.image(QStringLiteral("_Line/A/a0001.png"), Qt::green);
    cut.image(QStringLiteral("_Line/A/a0003.png"), Qt::blue);
    // The time is read back from the file and the others are set relative to it, so the test does
    // not depend on the clock of the machine.
    const std::int64_t now = fos::last_write_time(cut.path(QStringLiteral("_Line/A/a0001.png")));
    // File times count in units of 100 nanoseconds, so ten million of them make a second. The
    // three files end up 10, 30 and 20 seconds old, which makes the newest-first order differ from
    // the name order and from its reverse.
    constexpr std::int64_t second = 10'000'000;
    ASSERT_TRUE(Kestrova::Test::setLastWriteTime(cut.path(QStringLiteral("_Line/A/a0002.png")), now - 10 * second));
    ASSERT_TRUE(Kestrova::Test::setLastWriteTime(cut.path(QStringLiteral("_Line/A/a0001.png")), now - 30 * second));
    ASSERT_TRUE(Kestrova::Test::setLastWriteTime(cut.path(QStringLiteral("_Line/A/a0003.png")), now - 20 * second));
    // The read-only attribute is what the list shows as checked. It is set before the cut is
    // opened, so that the first fill already has to find it.
    ASSERT_TRUE(File::setReadOnly(cut.path(QStringLiteral("_Line/A/a0003.png")), true, File::Bound::usersOwnFile()));
    ListFixture f(cut.path(QStringLiteral("_Line/A")));
    ListCtrl& l = f.wnd->list();
    ASSERT_EQ(l.GetItemCount(), 3);
    EXPECT_EQ(f.fileNames(), (std::vector<QString>{"a0001.png", "a0002.png", "a0003.png"}));
    for (int i = 0; i < 3; ++i) {
        const QString text = l.GetItemText(i, 0);
        // Only a0003, the last row by name, is read-only, so the other two must not carry the
        // mark.
        EXPECT_EQ(text.endsWith(checkedWord), i == 2) << text.toStdString();
    }
    EXPECT_EQ(f.wnd->rows().size(), 3u);
    EXPECT_GE(f.wnd->largestExtent().width(),
              QFontMetrics(f.wnd->list().view()->font()).horizontalAdvance(QStringLiteral("A a0001")));
    EXPECT_EQ(CutDataWnd::tileCorrection(), QSize(0, 0)) << "the rows fill their tiles";

    // Newest first, then a rebuild with exactly the selection it is given.
    f.data.section->sortOrder.set(3);
    f.wnd->SortList();
    // By age, a0002 is 10 seconds old, a0003 20 and a0001 30.
    EXPECT_EQ(f.fileNames(), (std::vector<QString>{"a0002.png", "a0003.png", "a0001.png"}));
    // The map goes from row to states, and the second argument is the mask of states it decides.
    // Row 1 is missing from the map and so comes out with neither state.
    f.wnd->RebuildList({{0, LVIS_SELECTED | LVIS_FOCUSED}, {2, LVIS_SELECTED}}, LVIS_SELECTED | LVIS_FOCUSED);
    const auto states = l.GetItemsByState(LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(states, (std::map<std::int32_t, UINT>{{0, LVIS_SELECTED | LVIS_FOCUSED}, {2, LVIS_SELECTED}}));
    f.wnd->RebuildList({}, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_TRUE(l.GetItemsByState(LVIS_SELECTED | LVIS_FOCUSED).empty()) << "an empty map clears every state";
    // A file chosen by name is the only selected row; an unknown name
    // changes nothing.
    f.select({0, 2});
    f.wnd->SelectFile(fos::wpath_class("a0001.png"));
    // The item data is compared with the position in the model, because after the sort a0001 is
    // the last row but not the last image.
    EXPECT_EQ(l.GetSelectedItemData(), (std::vector<std::int32_t>{f.data.PositionOf(fos::wpath_class("a0001.png"))}));
    f.wnd->SelectFile(fos::wpath_class("b0001.png"));
    // Still the one row chosen by the call before, as the unknown name must not clear it.
    EXPECT_EQ(l.GetSelectedCount(), 1);

    // The checked state follows the disk in place; a vanished entry's row
    // is removed and the others stay.
    ASSERT_TRUE(File::setReadOnly(cut.path(QStringLiteral("_Line/A/a0003.png")), false, File::Bound::usersOwnFile()));
    // Reads the attribute of each drawing again without rebuilding the rows, so the checked words
    // have to go from the third drawing's text.
    f.wnd->RefreshRowStates();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(l.GetItemText(i, 0).contains(checkedWord));
    // Shortens the model behind the window's back, which leaves one row without an image behind
    // it.
    f.data.images.pop_back();
    f.wnd->RefreshRowStates();
    EXPECT_EQ(l.GetItemCount(), 2);

    // Layout 2 writes the mark on a second line; no entries keep the sizes.
    f.data.section->listLayout.set(2);
    f.wnd->UpdateLayout();
    EXPECT_EQ(l.GetView(), UINT(LV_VIEW_LIST));
    const QSize tile = l.GetTileSize();
    f.data.ClearImages();
    // With no entries there is no text to measure, so the tile size noted above has to survive.
    // The mask 3 is LVIS_FOCUSED (1) and LVIS_SELECTED (2) together.
    f.wnd->RebuildList({}, 3);
    EXPECT_EQ(l.GetItemCount(), 0);
    EXPECT_EQ(l.GetTileSize(), tile);
}

TEST(CutDataWnd, ThumbnailsPollUntilCurrentAndFailuresNever)
{
    // Created before the window, so that it is in place when the redraw timer first starts.
    AfxTimerClock clock;
    CutFolder cut;
    cut.image(QStringLiteral("_Paint/A/a0001.png"), Qt::red);
    cut.image(QStringLiteral("_Paint/A/a0002.png"), Qt::blue);
    cut.garbage(QStringLiteral("_Paint/A/a0003.png"));
    // Declared before the fixture, so that a worker started while the cut opens is already held,
    // and so that the hook is removed only after the fixture has gone.
    HeldThumbnails held;
    ListFixture f(cut.path(QStringLiteral("_Paint/A")));
    // Possible only now, as the thumbnail cache is part of the fixture. It lets a test that ends
    // early stop its worker without opening the gate.
    held.watch(f.data.thumbnail);
    ASSERT_EQ(f.data.section->imageKind.get(), 1);
    // The worker may have rendered by now, but it is held before its result is stored. This paint
    // therefore finds no thumbnail, and the rows queue themselves and start the 500 millisecond
    // timer.
    f.wnd->widget()->grab();
    EXPECT_FALSE(f.wnd->pendingRedraws().empty()) << "rows without thumbnails queue themselves";
    EXPECT_EQ(clock.interval(*f.wnd, CutDataWnd::redrawTimer), 500u);
    held.open();
    const QImage done = f.paintUntilIdle();
    EXPECT_TRUE(f.wnd->pendingRedraws().empty()) << "every thumbnail current or failed";
    EXPECT_TRUE(f.data.thumbnail.HasFailed(cut.path(QStringLiteral("_Paint/A/a0003.png"))));
    // A failure is remembered, so painting the broken file again must not ask for it again. If it
    // did, the list would poll for ever; an interval of 0 shows that the timer has stopped.
    f.wnd->widget()->grab();
    EXPECT_TRUE(f.wnd->pendingRedraws().empty()) << "a failed file starts and queues nothing";
    EXPECT_EQ(clock.interval(*f.wnd, CutDataWnd::redrawTimer), 0u);
    done.save(QDir::temp().filePath(QStringLiteral("cutdatawnd_layout0.png")));

    // Red and blue thumbnails are on screen over the checker backdrop.
    int red = 0, blue = 0;
    for (int y = 0; y < done.height(); ++y)
        for (int x = 0; x < done.width(); ++x) {
            const QColor c = done.pixelColor(x, y);
            // Each comparison adds 0 or 1. The limits leave out the blended pixels at a block's
            // edge and the grey and white around it, so only nearly pure red or blue counts.
            red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
            blue += c.blue() > 200 && c.red() < 60 && c.green() < 60;
        }
    EXPECT_GT(red, 50);
    EXPECT_GT(blue, 50);
    EXPECT_FALSE(CutDataWnd::checkerPattern().isNull());

    // A new background colour makes both patterns again at the next draw.
    const QImage before = CutDataWnd::solidPattern();
    Property::theProp.toolOptions.bg.set(SIMD::Bgr24u::fromRgb(40, 80, 160));
    // The patterns are made while drawing, so a changed colour shows in them only after another
    // paint.
    f.wnd->widget()->grab();
    EXPECT_NE(CutDataWnd::solidPattern(), before);
    // The property is shared by the whole process, so it is put back for the tests that follow.
    Property::theProp.toolOptions.bg.set(SIMD::Bgr24u::none());
}

TEST(CutDataWnd, CommandsEnableAndHandOn)
{
    // Answers the message boxes and keeps their texts, so the questions asked by the model do not
    // stop the test.
    AnsweredBoxes boxes;
    CutFolder cut;
    for (const char* name : {"a0001.png", "a0002.png", "a0003.png"})
        cut.image(QStringLiteral("_Line/A/") + QString::fromLatin1(name), Qt::red);
    ListFixture f(cut.path(QStringLiteral("_Line/A")));
    ASSERT_EQ(f.wnd->list().GetItemCount(), 3);
    std::vector<fos::wpath_class> sent;
    // The cel count starts at -1 so that a build with an empty list (0) can be told from no build
    // at all.
    int builds = 0, buildCels = -1;
    bool builtUpdate = false;
    // Both hooks are static and capture locals by reference, so they have to be cleared before
    // this test returns.
    CutDataWnd::handOverToChecker = [&](const std::vector<fos::wpath_class>& paths) { sent = paths; };
    CutDataWnd::handOverBuild = [&](bool update, const CellData& cels) {
        ++builds;
        builtUpdate = update;
        buildCels = cels.size();
    };

    // With row 1 of three selected, each command is checked for its enabled state and its radio
    // mark. The radio marks follow the fixture's settings: for example 33094, which switches to
    // sort order 1, is off while the order is 0, and 33106 is on.
    struct Case {
        UINT id;
        bool enabled;
        int radio;
    };
    f.select({1});
    const Case cases[] = {
        {33057, true, -1},  {33058, false, -1}, {33062, true, -1},  {33072, true, -1}, {33074, true, -1},
        {33076, false, -1}, {33059, true, -1},  {33060, false, -1}, {33067, true, -1}, {33068, false, -1},
        {33069, true, -1},  {33070, false, -1}, {33061, true, -1},  {33065, true, -1}, {33095, true, -1},
        {33088, true, 1},   {33090, true, 0},   {33091, true, 1},   {33092, true, 0},  {33093, true, 1},
        {33094, true, 0},   {33106, true, 1},   {33104, true, 0},
    };
    for (const Case& c : cases) {
        const Ui ui = f.update(c.id);
        EXPECT_EQ(ui.enabled, c.enabled) << c.id;
        EXPECT_EQ(ui.radio, c.radio) << c.id;
    }

    // Single-view mode opens one file at a time.
    Property::frameSettings().sdiMode.set(true);
    EXPECT_TRUE(f.update(33057).enabled) << "one row, no active document";
    // Two selected rows would open two files, which single-view mode does not allow. The mode is a
    // shared setting and is switched off again below.
    f.select({0, 1});
    EXPECT_FALSE(f.update(33057).enabled);
    Property::frameSettings().sdiMode.set(false);
    EXPECT_TRUE(f.update(33057).enabled);
    f.select({1});

    // Sending one selected row selects every row first.
    f.wnd->OnCommandId(33062);
    // One row was selected, but all three paths arrive, and the selection stays on all three.
    EXPECT_EQ(sent.size(), 3u);
    EXPECT_EQ(f.wnd->list().GetSelectedCount(), 3);
    EXPECT_FALSE(f.update(33067).enabled) << "everything selected already";
    f.select({0, 2});
    f.wnd->OnCommandId(33073);
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(builtUpdate);
    // The two cels are the rows 0 and 2 selected just before; the update flag comes with them.
    EXPECT_EQ(buildCels, 2);
    f.wnd->OnCommandId(33074);
    EXPECT_EQ(buildCels, 0) << "an empty list builds the whole cut";

    // Checked through the selection, shown in place.
    f.wnd->OnCommandId(33059);
    // Rows 0 and 2 are still selected, so a0001 turns read-only and a0002 between them has to stay
    // writable.
    EXPECT_TRUE(File::isReadOnly(cut.path(QStringLiteral("_Line/A/a0001.png"))));
    EXPECT_TRUE(f.wnd->list().GetItemText(0, 0).endsWith(checkedWord));
    EXPECT_FALSE(File::isReadOnly(cut.path(QStringLiteral("_Line/A/a0002.png"))));
    // With the selection now checked, only the opposite command makes sense, so the two have
    // swapped their states from the table above.
    EXPECT_TRUE(f.update(33060).enabled);
    EXPECT_FALSE(f.update(33059).enabled);
    f.wnd->OnCommandId(33070);
    EXPECT_FALSE(File::isReadOnly(cut.path(QStringLiteral("_Line/A/a0001.png"))));
    EXPECT_FALSE(f.wnd->list().GetItemText(0, 0).endsWith(checkedWord));

    // Sort and size commands that change nothing leave the rows alone.
    f.wnd->list().SetItemText(0, 0, QStringLiteral("marker"));
    f.wnd->OnCommandId(33093);
    f.wnd->OnCommandId(33091);
    f.wnd->OnCommandId(33106);
    EXPECT_EQ(f.wnd->list().GetItemText(0, 0), QStringLiteral("marker"));
    f.wnd->OnCommandId(33094);
    EXPECT_EQ(f.data.section->sortOrder.get(), 1);
    // The names now run downwards, which makes a0003 row 0 for the deletion further on.
    EXPECT_EQ(f.fileNames(), (std::vector<QString>{"a0003.png", "a0002.png", "a0001.png"}));
    f.wnd->OnCommandId(33104);
    EXPECT_EQ(f.data.section->thumbnailSize.get(), 0);
    EXPECT_NE(f.wnd->list().GetItemText(0, 0), QStringLiteral("marker")) << "a new size rebuilds";

    // Deleting the selected image goes through the model and rebuilds.
    CutData::shiftHeld = [] { return true; };
    f.select({0});
    f.wnd->OnCommandId(33061);
    EXPECT_FALSE(QFileInfo::exists(cut.path(QStringLiteral("_Line/A/a0003.png")).toQString()));
    EXPECT_EQ(f.wnd->list().GetSelectedCount(), 0) << "the list is rebuilt without a selection";
    CutData::shiftHeld = [] { return false; };
    EXPECT_FALSE(boxes.texts.empty()) << "the model asked first";

    // The lambdas refer to locals of this test, so a later call through either hook would reach
    // dead variables.
    CutDataWnd::handOverToChecker = nullptr;
    CutDataWnd::handOverBuild = nullptr;
}

TEST(CutDataWnd, CelDialogCommandsRunTheirDialogsOverTheCut)
{
    AnsweredBoxes boxes;
    CutFolder cut;
    cut.image(QStringLiteral("_Paint/A/A0001.png"), Qt::red);
    cut.image(QStringLiteral("_Paint/A/A0002.png"), Qt::blue);
    ListFixture f(cut.path(QStringLiteral("_Paint/A")));
    // Tells whether both files are still there, so it can be asked again after each cancelled
    // dialog.
    const auto unchanged = [&] {
        return QFileInfo::exists(cut.path(QStringLiteral("_Paint/A/A0001.png")).toQString()) &&
               QFileInfo::exists(cut.path(QStringLiteral("_Paint/A/A0002.png")).toQString());
    };

    // Each command opens its own dialog; cancelled, the cut stays as it was.
    const auto cancel = [](CDialog& d) { d.EndDialog(IDCANCEL); };
    // Pairs a command with a step that waits for one dialog type. The step has to be armed before
    // the command, because the command returns only after its dialog has ended.
    struct Case {
        UINT id;
        std::function<void(bool&)> arm;
    };
    const Case cases[] = {
        {33063,
         [&](bool& seen) {
             BuildTest::whenShown<CutRenameCellsDlg>([&](auto& d) {
                 seen = true;
                 cancel(d);
             });
         }},
        {33064,
         [&](bool& seen) {
             BuildTest::whenShown<CutMoveFilesDlg>([&](auto& d) {
                 seen = true;
                 cancel(d);
             });
         }},
        {33065,
         [&](bool& seen) {
             BuildTest::whenShown<CutCopyCellsDlg>([&](auto& d) {
                 seen = true;
                 cancel(d);
             });
         }},
        {33066,
         [&](bool& seen) {
             BuildTest::whenShown<CutRemoveFilesDlg>([&](auto& d) {
                 seen = true;
                 cancel(d);
             });
         }},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(f.update(c.id).enabled) << c.id;
        // The armed step refers to this flag. It runs inside OnCommandId, so the flag is still
        // alive, and a command that opened another dialog type would leave it false.
        bool seen = false;
        c.arm(seen);
        f.wnd->OnCommandId(c.id);
        EXPECT_TRUE(seen) << c.id;
        EXPECT_TRUE(unchanged()) << c.id;
    }

    // OK hands the dialog's checked files to the model, which deletes them.
    CutData::shiftHeld = [] { return true; };
    // The first cel name is ticked and then the second of its two numbers unticked, so A0001 is
    // the only file handed on. This shows that the ticks decide what is deleted and not the whole
    // cel.
    BuildTest::whenShown<CutRemoveFilesDlg>([](CutRemoveFilesDlg& d) {
        d.celNameList->SetCheck(0, true);
        ASSERT_EQ(d.celNumberList->GetItemCount(), 2);
        d.celNumberList->SetCheck(1, false);
        d.OnOK();
    });
    f.wnd->OnCommandId(33066);
    CutData::shiftHeld = [] { return false; };
    EXPECT_FALSE(QFileInfo::exists(cut.path(QStringLiteral("_Paint/A/A0001.png")).toQString()));
    EXPECT_TRUE(QFileInfo::exists(cut.path(QStringLiteral("_Paint/A/A0002.png")).toQString()));
    EXPECT_FALSE(boxes.texts.empty()) << "the model asked first";

    // Without a cut the commands are off and do nothing.
    f.data.Close();
    for (const Case& c : cases)
        EXPECT_FALSE(f.update(c.id).enabled) << c.id;
}

// With the folder A.R1 beside it, A is no longer the newest take. Marking in it must be refused
// with a message, and the file has to stay as it was.
TEST(CutDataWnd, OlderTakesRefuseAndSingleImageSendsNothing)
{
    AnsweredBoxes boxes;
    CutFolder cut;
    cut.image(QStringLiteral("_Line/A/a0001.png"), Qt::red);
    cut.image(QStringLiteral("_Line/A.R1/a0001.png"), Qt::red);
    ListFixture f(cut.path(QStringLiteral("_Line/A")));
    // The refusal depends on the older folder being the current one, so the test stops here if
    // another was chosen.
    ASSERT_EQ(f.data.section->currentSubFolder.get(), fos::wpath_class("A"));
    f.select({0});
    const bool before = File::isReadOnly(cut.path(QStringLiteral("_Line/A/a0001.png")));
    // Picks the command that would change the present state. The other one would leave the file
    // alone even without a refusal.
    f.wnd->OnCommandId(before ? 33060 : 33059);
    EXPECT_TRUE(boxes.saw(5902));
    EXPECT_EQ(File::isReadOnly(cut.path(QStringLiteral("_Line/A/a0001.png"))), before);

    std::vector<fos::wpath_class> sent;
    CutDataWnd::handOverToChecker = [&](const std::vector<fos::wpath_class>& paths) { sent = paths; };
    // The list has a single row, so selecting every row first still gives just one image.
    f.wnd->OnCommandId(33062);
    EXPECT_TRUE(sent.empty()) << "one image is not sent";
    CutDataWnd::handOverToChecker = nullptr;
}

// Marking every drawing of a cut where one is a link: the others take the
// mark, the rows show the disk though not every drawing could be marked,
// and the one left is named; unmarking goes the same way.
TEST(CutDataWnd, MarkingEveryDrawingShowsTheDiskAndNamesTheDrawingLeft)
{
    AnsweredBoxes boxes;
    CutFolder cut;
    // The link's target lies outside the cut, so a mark that followed the link would show up on a
    // file that does not belong to it.
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    cut.image(QStringLiteral("_Line/A/a0002.png"), Qt::red);
    const QString theirs = outside.filePath(QStringLiteral("theirs.png"));
    ASSERT_TRUE(QFile::copy(cut.path(QStringLiteral("_Line/A/a0002.png")).toQString(), theirs));
    // The link takes the lower number, which makes it row 0, with the real drawing as row 1.
    const QString link = cut.path(QStringLiteral("_Line/A/a0001.png")).toQString();
    ASSERT_TRUE(QFile::link(theirs, link));
    ListFixture f(cut.path(QStringLiteral("_Line/A")));
    ListCtrl& l = f.wnd->list();
    ASSERT_EQ(f.fileNames(), (std::vector<QString>{"a0001.png", "a0002.png"}));
    // Marks first and then unmarks, so the second pass starts from the state the first one left.
    // The texts are cleared each time, as exactly one message is expected per command.
    for (const bool mark : {true, false}) {
        SCOPED_TRACE(mark ? "marked" : "unmarked");
        boxes.texts.clear();
        f.wnd->OnCommandId(mark ? ID_CUT_MARK_ALL_CHECKED : ID_CUT_UNMARK_ALL_CHECKED);
        EXPECT_EQ(File::isReadOnly(cut.path(QStringLiteral("_Line/A/a0002.png"))), mark);
        // The link's target is left alone in both passes, so its row must not show the checked
        // words even after the marking.
        EXPECT_FALSE(l.GetItemText(0, 0).endsWith(checkedWord)) << l.GetItemText(0, 0).toStdString();
        EXPECT_EQ(l.GetItemText(1, 0).endsWith(checkedWord), mark) << l.GetItemText(1, 0).toStdString();
        // Has to stop the test on failure, because the first text is read below.
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_TRUE(boxes.saw(IDS_CUT_MARK_LEFT));
        EXPECT_TRUE(boxes.texts[0].contains(link)) << boxes.texts[0].toStdString();
        EXPECT_FALSE(File::isReadOnly(fos::wpath_class(theirs))) << "the file outside was marked";
    }
}

TEST(CutDataWnd, ArrangementsTakeComboAndFolderCombo)
{
    CutFolder cut;
    // The number is padded with zeros to four digits, so 1 gives a0001.png and 12 gives a0012.png.
    for (int i = 1; i <= 12; ++i)
        cut.image(QStringLiteral("_Line/A/a%1.png").arg(i, 4, 10, QLatin1Char('0')), Qt::red);
    cut.image(QStringLiteral("_Line/B/b0001.png"), Qt::red);
    {
        // Lives in its own block, so that this fixture is destroyed and the cut closed before the
        // narrow one opens the same folder.
        ListFixture wide(cut.path(QStringLiteral("_Line/A")), QSize(1200, 300));
        EXPECT_EQ(wide.data.takeGroups.size(), 2u) << "one take: the all-folders group and one";
        EXPECT_FALSE(wide.wnd->takeCombo().widget()->isVisibleTo(wide.wnd->widget()));
        EXPECT_EQ(wide.wnd->lastArrangement(), AllInOneRow);
        QComboBox* combo = wide.wnd->combo().combo();
        ASSERT_EQ(combo->count(), 2);
        // An entry is the folder's name with its number of images, here the twelve made above.
        EXPECT_EQ(combo->itemText(0), QStringLiteral("A (12)"));
        EXPECT_EQ(combo->currentIndex(), 0);
        // Choosing the current sub-folder changes nothing; B shows its row.
        wide.wnd->list().SetItemText(0, 0, QStringLiteral("marker"));
        wide.wnd->OnFolderSelChange();
        EXPECT_EQ(wide.wnd->list().GetItemText(0, 0), QStringLiteral("marker"));
        wide.wnd->combo().SetCurSel(1);
        // The test changes the selection and then calls the handler itself, as the user's choice
        // would.
        wide.wnd->OnFolderSelChange();
        EXPECT_EQ(wide.data.section->currentSubFolder.get(), fos::wpath_class("B"));
        EXPECT_EQ(wide.wnd->list().GetItemCount(), 1);
        // A group the cut no longer has is cleared.
        wide.data.section->currentGroup.set(fos::wpath_class("*.R9"));
        wide.wnd->FillFolderCombo();
        EXPECT_TRUE(wide.data.section->currentGroup.get().empty());
        EXPECT_EQ(combo->count(), 2);
        const QImage grab = wide.wnd->widget()->grab().toImage();
        grab.save(QDir::temp().filePath(QStringLiteral("cutdatawnd_arrangement2.png")));
        // The combo keeps its own height in the toolbar row; the row's bar
        // background runs behind the toolbars and under the combo.
        const QToolBar* upper = wide.wnd->upperBar().toolBar();
        const QRect box = combo->geometry();
        EXPECT_EQ(box.top(), upper->geometry().top());
        EXPECT_EQ(box.height(), combo->sizeHint().height());
        // Without a strip of toolbar below the combo there would be no pixel to sample under it.
        ASSERT_GT(upper->height(), box.height() + 1);
        const QColor bar = upper->palette().color(QPalette::Window);
        const QColor base = wide.wnd->widget()->palette().color(QPalette::Base);
        // If the two colours were the same, the samples below would pass whatever was painted.
        ASSERT_NE(bar, base);
        // QRect::bottom is the last line inside the rectangle, so this still samples the toolbar's
        // row and not the list.
        const int under = upper->geometry().bottom();
        EXPECT_EQ(QColor(grab.pixel(box.center().x(), under)), bar) << "under the combo";
        const QToolBar* lower = wide.wnd->lowerBar().toolBar();
        EXPECT_EQ(QColor(grab.pixel(lower->geometry().right() - 1, under)), bar) << "past the lower bar's buttons";
        EXPECT_EQ(QColor(grab.pixel(box.center().x(), box.bottom() + 2)), bar);
        // A high-contrast scheme leaves the window's own colour there.
        Property::frameSettings().highContrastScheme.set(1);
        const QImage contrast = wide.wnd->widget()->grab().toImage();
        // Reset right after the grab, since the setting is shared by the other tests.
        Property::frameSettings().highContrastScheme.set(0);
        EXPECT_EQ(QColor(contrast.pixel(box.center().x(), under)), base);
    }
    ListFixture narrow(cut.path(QStringLiteral("_Line/A")), QSize(60, 300));
    // At 60 pixels the two bars cannot stand side by side, so they are split and the list lies
    // between them.
    EXPECT_EQ(narrow.wnd->lastArrangement(), BarsApart);
    const QWidget* lower = narrow.wnd->lowerBar().toolBar();
    const QWidget* listWidget = narrow.wnd->list().widget();
    EXPECT_GE(lower->geometry().top(), listWidget->geometry().bottom()) << "the lower toolbar at the bottom";
}

// A folder combo taller than the bars beside it (a large face with
// Japanese glyphs on the combo, the bars at the smallest icons) shows its
// text whole: the row is as high as the combo, the list below it.
TEST(CutDataWnd, AComboBesideTheBarsShowsItsTextWhole)
{
    CutFolder cut;
    cut.image(QStringLiteral("_Line/A/a0001.png"), Qt::red);
    ListFixture wide(cut.path(QStringLiteral("_Line/A")), QSize(1200, 300));
    QFont tall(OS::Font::faceWithJapanese(QString()));
    tall.setPointSize(20);
    wide.wnd->combo().widget()->setFont(tall);
    // The icon size has to be listed before the toolbars are loaded again at that size; both
    // together make the bars low.
    TestIcons::listBundles({IconDLL(0).iconSize});
    ASSERT_TRUE(wide.wnd->ReloadToolbars(IconDLL(0)));
    // Neither the new font nor the new bars are relied on to lay the window out again, so it is
    // asked to here.
    wide.wnd->UpdateLayout();
    ASSERT_EQ(wide.wnd->lastArrangement(), AllInOneRow);
    const QComboBox* combo = wide.wnd->combo().combo();
    // The case is worth testing only while the combo wants more height than the bar beside it.
    ASSERT_GT(combo->sizeHint().height(), wide.wnd->upperBar().toolBar()->sizeHint().height());
    EXPECT_GE(combo->height(), combo->sizeHint().height()) << "the combo's text is cut";
    EXPECT_GT(wide.wnd->list().widget()->geometry().top(), combo->geometry().bottom());
}

// Every window's place over a sweep of widths and heights that crosses
// each arrangement, without and with takes: pinned as one digest each.
TEST(CutDataWnd, PlacementsOverWidthsStayPinned)
{
    // Each digest covers every placement of one sweep, so a deliberate change of the layout needs
    // a new value here. The set of arrangements is checked apart from it, which shows whether the
    // widths still reach them all.
    const struct {
        bool takes;
        std::set<int> arrangements;
        std::uint32_t digest;
    } cases[] = {
        {false, {BarsApart, BarsInOneRow, AllInOneRow}, 2805933458u},
        {true, {BarsApartCombosInOneRow, BarsRowAndCombosRow, TakeBesideTheBars, AllWithTakeInOneRow}, 3950902822u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.takes);
        CutFolder cut;
        cut.image(QStringLiteral("_Line/A/a0001.png"), Qt::red);
        if (c.takes)
            cut.image(QStringLiteral("_Line/A.R1/a0001.png"), Qt::red);
        ListFixture f(cut.path(QStringLiteral("_Line/A")));
        // Bars of one known size, whatever icons an earlier test left.
        TestIcons::listBundles({IconDLL(0).iconSize});
        ASSERT_TRUE(f.wnd->ReloadToolbars(IconDLL(0)));
        TestSupport::PlacementDigest digest;
        std::string last;
        std::set<int> arrangements;
        for (const int height : {120, 320})
            for (int width = 30; width < 1300; width += 23) {
                f.wnd->widget()->resize(width, height);
                f.wnd->UpdateLayout();
                arrangements.insert(f.wnd->lastArrangement());
                // The arrangement's number and the rectangles of the child windows. The size goes
                // in front of it for the digest, so the same placement at another size counts as
                // different.
                last = std::to_string(f.wnd->lastArrangement()) + ": " + TestSupport::childRects(*f.wnd->widget());
                digest.add(std::to_string(width) + 'x' + std::to_string(height) + ' ' + last);
            }
        EXPECT_EQ(arrangements, c.arrangements) << "the sweep crosses every arrangement";
        // A digest cannot say what moved, so a failure prints the last placement, the one for 1295
        // by 320, as a starting point.
        EXPECT_EQ(digest.value(), c.digest) << "last placement: " << last;
    }
}

TEST(CutDataWnd, TakeGroupsShowTheTakeCombo)
{
    CutFolder cut;
    cut.image(QStringLiteral("_Line/A/a0001.png"), Qt::red);
    cut.image(QStringLiteral("_Line/A.R1/a0001.png"), Qt::red);
    ListFixture f(cut.path(QStringLiteral("_Line/A.R1")), QSize(1200, 300));
    // Two groups are what a cut with a single take has; more than two bring up the take combo.
    EXPECT_GT(f.data.takeGroups.size(), 2u);
    EXPECT_EQ(f.wnd->lastArrangement(), AllWithTakeInOneRow);
    EXPECT_TRUE(f.wnd->takeCombo().widget()->isVisibleTo(f.wnd->widget()));
    EXPECT_EQ(f.wnd->takeCombo().GetCount(), int(f.data.takeGroups.size()));
    // Too narrow for the two bars side by side, so they are split, while both combos still share
    // one row.
    f.wnd->widget()->resize(200, 300);
    f.wnd->UpdateLayout(); // a hidden window gets its size event when shown
    EXPECT_EQ(f.wnd->lastArrangement(), BarsApartCombosInOneRow);
}

TEST(CutDataWnd, ASelectedRowShowsInEveryLook)
{
    CutFolder cut;
    cut.image(QStringLiteral("_Line/A/a0001.png"), Qt::red);
    cut.image(QStringLiteral("_Line/A/a0002.png"), Qt::green);
    ListFixture f(cut.path(QStringLiteral("_Line/A")));
    auto& looks = Property::frameSettings();
    // The style is a shared setting, so it is saved here and restored after the loop.
    const int styleBefore = looks.windowStyle.get();
    for (const int style : {0, 2}) {
        SCOPED_TRACE(style);
        looks.windowStyle.set(style);
        f.select({1});
        // The rows' far right lies past their thumbnails: no need to wait
        // for them.
        const QImage grab = f.wnd->widget()->grab().toImage();
        QAbstractItemView* v = f.wnd->list().view();
        // The row's rectangle is relative to the view's viewport, while the grab shows the whole
        // window, so it is moved by the viewport's position in the window before a pixel is read.
        const QRect plain =
            v->visualRect(v->model()->index(0, 0)).translated(v->viewport()->mapTo(f.wnd->widget(), QPoint()));
        const QRect selected =
            v->visualRect(v->model()->index(1, 0)).translated(v->viewport()->mapTo(f.wnd->widget(), QPoint()));
        // The far right of each row, past its thumbnail and texts.
        const QPoint inPlain(plain.right() - 3, plain.center().y()),
            inSelected(selected.right() - 3, selected.center().y());
        grab.save(QDir::temp().filePath(QStringLiteral("cutdatawnd_selection_%1.png").arg(style)));
        // Both pixels lie at the same distance from their row's right edge, so the selection is
        // what should make them differ.
        EXPECT_NE(grab.pixel(inSelected), grab.pixel(inPlain)) << "the selected row differs from the plain one";
    }
    looks.windowStyle.set(styleBefore);
}
