// The checker's tabs: opening lists and sets, the picture slider, the
// image sets' save and close flows, labels, playback and its late ticks.
#include "checker_fixture.h"
#include "pane/toolbar/d2dspoitcolorwnd.h"

#include "pane/dockable/wnd/basedatawnd.h"

#include "common/cut/cut_path.h"
#include "common/error/progress_dlg.h"
#include "common/file/atomic_file.h"
#include "common/property/settings_store_ini.h"
#include "common/strings/string_table.h"
#include "d2d/d2dresource/d2dview.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "support/recording_cmd_ui.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <sys/stat.h>

namespace CheckerTest {
namespace {

// Drives the fixture's tab window through its calls, command ids and timer ticks, then reads the
// outcome from the active view, the tab labels and the recorded dialogs. Replies go into answers
// (message boxes) and fileAnswers (file dialogs) before the action that asks, while boxes and
// requests collect what was asked. A tab starts from a list of pictures or from a saved set, and
// its modified state then decides the star on the label and the question on closing. Time comes
// from the fixture's clock, so the label delay and the playback period are checked by advancing
// it.
class CheckerTabsTest : public CheckerFixture {};

TEST_F(CheckerTabsTest, TheSameListActivatesItsTabAnotherOrderOpensOne)
{
    const auto images = paints(3);
    ASSERT_TRUE(tabs->OpenImages({}, images, 0, {-1.0f, -1.0f}, 0.0f));
    // The same three files in reverse order count as a different list, so this makes a second tab.
    ASSERT_TRUE(tabs->OpenImages({}, {images[2], images[1], images[0]}, 0, {-1.0f, -1.0f}, 0.0f));
    EXPECT_EQ(tabs->GetTabsNum(), 2);
    // Equal to the first list, entry by entry: tab 0 is activated and the count stays at two.
    ASSERT_TRUE(tabs->OpenImages({}, images, 0, {-1.0f, -1.0f}, 0.0f));
    EXPECT_EQ(tabs->GetTabsNum(), 2);
    EXPECT_EQ(tabs->GetActiveTab(), 0);
    // Paths are exact: another letter case is another list (whose files do
    // not exist here, so no tab).
    std::vector<fos::wpath_class> upper;
    for (const auto& p : images)
        upper.emplace_back(p.toQString().toUpper());
    // Both refused calls, the upper-cased list and the empty one, must leave the two open tabs as
    // they are.
    EXPECT_FALSE(tabs->OpenImages({}, upper, 0, {-1.0f, -1.0f}, 0.0f));
    EXPECT_FALSE(tabs->OpenImages({}, {}, 0, {-1.0f, -1.0f}, 0.0f));
    EXPECT_EQ(tabs->GetTabsNum(), 2);
    // The bound view is the active tab's image window.
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound, tabs->activeView()->view());
}

TEST_F(CheckerTabsTest, MissingFilesAreSkippedAndTheIndexIsNormalised)
{
    // After the two insertions the list is picture 0, gone1, picture 1, picture 2, gone2. Entries
    // 1 and 4 do not exist, so three pictures survive.
    auto images = paints(3);
    images.insert(images.begin() + 1, cut.paint(QStringLiteral("gone1.png")));
    images.push_back(cut.paint(QStringLiteral("gone2.png")));
    const struct {
        // The index counts in the surviving list, not in the one passed in: 1 stays 1, -1 means
        // the last (2), and 3 and 99 lie past the end and fall back to 0. Entry 3 of the passed
        // list is picture 2, yet 0 is shown.
        int index;
        int shown;
    } cases[] = {{1, 1}, {-1, 2}, {3, 0}, {99, 0}};
    for (const auto& c : cases) {
        // From the second pass on this closes the unsaved tab of the pass before, and its save
        // question takes the IDNO queued there.
        tabs->CloseAllTabs();
        // The box naming the missing files, then No to saving the set.
        answers = {IDOK, IDNO};
        // Cleared after the closing, so that the save question is not counted with the box about
        // the missing files.
        boxes.clear();
        ASSERT_EQ(tabs->GetTabsNum(), 0);
        ASSERT_TRUE(tabs->OpenImages({}, images, c.index, {-1.0f, -1.0f}, 0.0f));
        ASSERT_EQ(boxes.size(), 1u) << "the files that did not open, named once";
        EXPECT_TRUE(boxes[0].contains(images[1].toQString()) && boxes[0].contains(images[4].toQString()));
        CheckerTabView* view = tabs->activeView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->imagePaths().size(), 3u);
        // The loop marks start at the two ends of the surviving pictures, 0 and 2, not at the five
        // entries passed in.
        EXPECT_EQ(view->loop().last, 2);
        EXPECT_EQ(view->loop().rewindMark, 0);
        EXPECT_EQ(view->loop().turnBackMark, 2);
        EXPECT_EQ(view->current(), c.shown) << c.index;
        // The position is held by the view, by its view data and by the slider; the three have to
        // agree after opening as after a step.
        EXPECT_EQ(int(view->viewData().currentIndex), c.shown) << c.index;
        EXPECT_EQ(view->slider().GetPos(), c.shown) << c.index;
        EXPECT_EQ(view->slider().GetRangeMax(), 2);
    }
    // None exists: no tab, and the box says why.
    boxes.clear();
    answers = {IDOK};
    EXPECT_FALSE(tabs->OpenImages({}, std::vector<fos::wpath_class>{cut.paint(QStringLiteral("gone1.png"))}, 0,
                                  {-1.0f, -1.0f}, 0.0f));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].contains(cut.paint(QStringLiteral("gone1.png")).toQString()));
}

TEST_F(CheckerTabsTest, SliderStepsAndMarksMoveTheShownPicture)
{
    ASSERT_TRUE(tabs->OpenImages({}, paints(5), 0, {-1.0f, -1.0f}, 0.0f));
    CheckerTabView* view = tabs->activeView();
    view->OnHScroll(0, 0); // SB_LINELEFT at 0: the last picture
    EXPECT_EQ(view->current(), 4);
    view->GoToPicture(1);
    // The marks are set at the shown picture, so the view has to be moved to 1 and to 3 before
    // each toggle. They appear as the slider's selection.
    view->ToggleRewindMark();
    view->GoToPicture(3);
    view->ToggleTurnBackMark();
    int start = 0, end = 0;
    view->slider().GetSelection(start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);
    // Next and Previous wrap inside the marks, here 3 to 1 and 1 to 3, while the line step above
    // wrapped over the whole list, 0 to 4.
    tabs->OnCmdMsg(33710, CN_COMMAND, nullptr, nullptr); // Next at the turn-back mark
    EXPECT_EQ(view->current(), 1);
    tabs->OnCmdMsg(33709, CN_COMMAND, nullptr, nullptr); // Previous at the rewind mark
    EXPECT_EQ(view->current(), 3);
    EXPECT_EQ(int(view->viewData().currentIndex), 3);
    // The slider moved by the user moves the picture.
    view->slider().SetPos(4);
    EXPECT_EQ(view->current(), 4);
    // Picture 4 lies behind the turn-back mark at 3, where the loop has no next picture, so the
    // command's state must come back disabled.
    Kestrova::Test::RecordingUI step(33710);
    tabs->OnCmdMsg(33710, CN_UPDATE_COMMAND_UI, &step, nullptr);
    EXPECT_FALSE(step.enabled); // outside the loop
    // Codes 7 and 6 are SB_RIGHT and SB_LEFT: they go to the ends of the list, 4 and 0, and pay no
    // heed to the marks at 1 and 3.
    view->OnHScroll(7, 0);
    EXPECT_EQ(view->current(), 4);
    view->OnHScroll(6, 0);
    EXPECT_EQ(view->current(), 0);
    // A picture of the tab with its loop range on the slider.
    view->GoToPicture(2);
    // Lets pending layout and paint events run before the widget is grabbed.
    QApplication::processEvents();
    const QString folder = QDir::tempPath() + QStringLiteral("/celvane-checker-grabs");
    QDir().mkpath(folder);
    EXPECT_TRUE(tabs->widget()->grab().save(folder + QStringLiteral("/checker-tab-loop.png")));
}

TEST_F(CheckerTabsTest, UnsavedTabsAreNamedByOneCounter)
{
    // The counter belongs to the class, so tabs opened earlier in the same process may have raised
    // it. The test reads its start value and expects numbers relative to it.
    const int before = CheckerTabView::newSetCounter();
    ASSERT_TRUE(tabs->OpenImages({}, paints(2), 0, {-1.0f, -1.0f}, 0.0f));
    const QString first = tabs->activeView()->name();
    answers = {IDNO};
    tabs->CloseActiveTab();
    // The first tab is closed by now, but its number is not given out again: the new tabs get
    // before + 2 and before + 3.
    ASSERT_TRUE(tabs->OpenImages({}, paints(2, 3), 0, {-1.0f, -1.0f}, 0.0f));
    ASSERT_TRUE(tabs->OpenImages({}, paints(2, 5), 0, {-1.0f, -1.0f}, 0.0f));
    EXPECT_EQ(first, QStringLiteral("新規") + QString::number(before + 1));
    EXPECT_EQ(tabs->GetTabView(0)->name(), QStringLiteral("新規") + QString::number(before + 2));
    EXPECT_EQ(tabs->GetTabView(1)->name(), QStringLiteral("新規") + QString::number(before + 3));
    // Unsaved: modified from the start.
    EXPECT_TRUE(label(1).endsWith(u'*'));
    // Setting the property alone does not redraw the labels, hence the refresh after it. In mode 2
    // the label drops the number and keeps the star.
    Property::checkerPanelSection().tabLabelMode.set(2);
    tabs->RefreshTabLabels();
    EXPECT_EQ(label(1), QStringLiteral("新規*"));
    tabs->OnTabLabelMode(-1);
    // The label is now the last digit of the number and the star: a tab numbered 12 would read 2*.
    EXPECT_EQ(label(1), QString::number(before + 3).right(1) + u'*');
}

TEST_F(CheckerTabsTest, SaveAsRoundTripsTheSet)
{
    const auto images = paints(4);
    ASSERT_TRUE(tabs->OpenImages({}, images, 2, {-1.0f, -1.0f}, 0.0f));
    // The dialog's reply has no extension. Saving adds .tolmi_checker to the path, while the tab's
    // name and label keep the bare walk.
    fileAnswers = {setPath("walk").toQString()};
    tabs->OnCmdMsg(33685, CN_COMMAND, nullptr, nullptr);
    CheckerTabView* view = tabs->activeView();
    EXPECT_EQ(view->name(), QStringLiteral("walk"));
    EXPECT_EQ(view->path(), setPath("walk.tolmi_checker"));
    EXPECT_EQ(label(0), QStringLiteral("walk"));
    EXPECT_EQ(recent[0], setPath("walk.tolmi_checker").toQString());
    bool newly = false;
    EXPECT_FALSE(view->IsModified(newly));
    // Changed and changed back: still modified until saved.
    view->GoToPicture(1);
    EXPECT_TRUE(view->IsModified(newly));
    // IsModified returns the state and also reports through its argument that the change was first
    // noticed by this call.
    EXPECT_TRUE(newly);
    view->GoToPicture(2);
    EXPECT_TRUE(view->IsModified(newly));
    view->GoToPicture(3);
    // The set has a path by now, so this save needs no reply from a file dialog.
    tabs->SaveActive();
    EXPECT_FALSE(view->modified());
    // Copied before the tab closes, because the view goes with its tab; the pointer is fetched
    // again after the set is reopened.
    const SIMD::PointF centre = view->center();
    const float scale = view->scale();
    answers = {IDNO};
    tabs->CloseAllTabs();
    ASSERT_EQ(tabs->GetTabsNum(), 0);
    ASSERT_TRUE(tabs->OpenImageSet(setPath("walk.tolmi_checker")));
    view = tabs->activeView();
    EXPECT_EQ(view->imagePaths(), images);
    EXPECT_EQ(view->current(), 3);
    // Compared without a tolerance: centre and scale must come back from the file as exactly the
    // same floats.
    EXPECT_EQ(view->center().x(), centre.x());
    EXPECT_EQ(view->center().y(), centre.y());
    EXPECT_EQ(view->scale(), scale);
    EXPECT_FALSE(view->IsModified(newly));
    EXPECT_EQ(label(0), QStringLiteral("walk"));
    // Opening it again activates the tab.
    ASSERT_TRUE(tabs->OpenImageSet(setPath("walk.tolmi_checker")));
    EXPECT_EQ(tabs->GetTabsNum(), 1);
    EXPECT_FALSE(tabs->OpenImageSet(setPath("nothing.tolmi_checker")));
}

// A set that is no file to read (a pipe, a device, a name that is gone) is
// refused in one box that says why after the path and 6135.
TEST_F(CheckerTabsTest, ASetThatIsNoFileSaysWhy)
{
    // Opening a pipe for reading blocks until a writer appears, and /dev/zero never ends. The kind
    // of file has to be checked before reading, or this test would hang.
    const fos::wpath_class fifo = setPath("pipe.tolmi_checker");
    ASSERT_EQ(::mkfifo(fifo.path().c_str(), 0600), 0);
    const struct {
        fos::wpath_class path;
        unsigned why;
    } cases[] = {
        {fifo, 4598},
        {fos::wpath_class(QStringLiteral("/dev/zero")), 4598},
        {setPath("gone.tolmi_checker"), 4597},
    };
    for (const auto& c : cases) {
        boxes.clear();
        EXPECT_FALSE(tabs->OpenImageSet(c.path));
        ASSERT_EQ(boxes.size(), 1u) << c.path.toQString().toStdString();
        // The whole text is compared: the path, an empty line, string 6135, then the reason on its
        // own line. The reason is 4598 for what is no regular file and 4597 for a missing one.
        EXPECT_EQ(boxes[0], c.path.toQString() + QStringLiteral("\n\n") + LoadStringToWstr(6135) + u'\n' +
                                LoadStringToWstr(c.why));
    }
    EXPECT_EQ(tabs->GetTabsNum(), 0);
}

// Called with the temporary file's path just before it would replace the target. Throwing here
// gives a save that fails while the old file is still in place.
void failBeforeRename(const std::filesystem::path& temp)
{
    throw File::WriteError(temp.string() + ": simulated failure before the rename");
}

TEST_F(CheckerTabsTest, AFailedSaveKeepsTheOldFileAndTheStar)
{
    ASSERT_TRUE(tabs->OpenImages({}, paints(3), 0, {-1.0f, -1.0f}, 0.0f));
    fileAnswers = {setPath("keep").toQString()};
    tabs->SaveActiveAs();
    const fos::wpath_class file = setPath("keep.tolmi_checker");
    const QByteArray before = Kestrova::Test::fileBytes(file);
    // An empty read would make the later comparisons pass without proving anything.
    ASSERT_FALSE(before.isEmpty());
    tabs->activeView()->GoToPicture(2);
    // The hook is global to the process, so it is set around one save and taken out right after;
    // left in place it would fail the second SaveActive and the tests that follow.
    Property::detail::setBeforeCommitHook(&failBeforeRename);
    boxes.clear();
    tabs->SaveActive();
    Property::detail::setBeforeCommitHook(nullptr);
    EXPECT_EQ(boxes.size(), 1u) << "the failure is reported";
    EXPECT_EQ(Kestrova::Test::fileBytes(file), before);
    EXPECT_TRUE(tabs->activeView()->modified());
    tabs->RefreshTabLabels();
    EXPECT_EQ(label(0), QStringLiteral("keep*"));
    tabs->SaveActive();
    EXPECT_FALSE(tabs->activeView()->modified());
    // The retried save writes picture 2 in place of 0, so the bytes must differ this time.
    EXPECT_NE(Kestrova::Test::fileBytes(file), before);
}

TEST_F(CheckerTabsTest, ASetWhoseIndexIsBeyondItsPicturesOpensAtTheFirst)
{
    auto images = paints(3);
    Property::CheckerImagesSection section(Property::CheckerImagesSection::setSectionName(), {});
    section.imagePaths = images;
    section.imagePaths.push_back(cut.paint(QStringLiteral("gone.png")));
    // Index 3 names the fourth path, the missing one. Once that path is dropped the valid
    // positions are 0 to 2, so the stored index no longer fits and the set opens at 0.
    section.pictureIndex.set(3);
    {
        // The inner block ends the store before the set is opened, so the file is finished when it
        // is read.
        Property::SettingsStoreINI store(setPath("partly.tolmi_checker"), Property::SettingsStoreINI::Write, {},
                                         Kestrova::File::Bound::usersOwnFile());
        section.save(store);
    }
    ASSERT_TRUE(tabs->OpenImageSet(setPath("partly.tolmi_checker")));
    EXPECT_EQ(tabs->activeView()->imagePaths(), images);
    EXPECT_EQ(tabs->activeView()->current(), 0);
}

TEST_F(CheckerTabsTest, ClosingAModifiedTabAsks)
{
    ASSERT_TRUE(tabs->OpenImages({}, paints(2), 0, {-1.0f, -1.0f}, 0.0f));
    answers = {IDCANCEL};
    tabs->CloseActiveTab();
    EXPECT_EQ(tabs->GetTabsNum(), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].contains(tabs->activeView()->name()));
    // The question of a document's save, with its icon.
    EXPECT_EQ(boxTypes.at(0), unsigned(MB_YESNOCANCEL | MB_ICONWARNING));
    // Yes on an unsaved set opens the save dialog; cancelling it keeps the tab.
    answers = {IDYES};
    // An empty string is what a cancelled file dialog returns. One request is expected: the Yes
    // led to the dialog, and its cancelling ended the close.
    fileAnswers = {QString()};
    tabs->CloseActiveTab();
    EXPECT_EQ(tabs->GetTabsNum(), 1);
    EXPECT_EQ(requests.size(), 1u);
    answers = {IDNO};
    tabs->CloseActiveTab();
    EXPECT_EQ(tabs->GetTabsNum(), 0);
    // With the last tab gone the bound view has to be cleared, or its holder would keep a pointer
    // to a closed view.
    EXPECT_EQ(bound, nullptr);
}

TEST_F(CheckerTabsTest, CloseAllAsksForTheModifiedFromTheLast)
{
    // Tabs 1 and 3 saved sets, 2 and 4 unsaved lists.
    for (int i = 0; i < 4; ++i) {
        // The second argument runs 1, 3, 5, 7, so the four lists differ; an equal list would
        // activate an existing tab instead of adding one.
        ASSERT_TRUE(tabs->OpenImages({}, paints(2, 1 + 2 * i), 0, {-1.0f, -1.0f}, 0.0f));
        if (i % 2 == 0) {
            fileAnswers = {setPath(i == 0 ? "one" : "three").toQString()};
            tabs->SaveActiveAs();
        }
    }
    const QString second = tabs->GetTabView(1)->name();
    for (int i = 0; i < 4; ++i) {
        bool newly = false;
        EXPECT_EQ(tabs->GetTabView(i)->IsModified(newly), i % 2 == 1) << i;
    }
    // The question comes for tab index 3 first (No, closed) and then for index 1 (Cancel, kept).
    // The saved tabs 0 and 2 close without a question, tab 0 too, although it stands before the
    // one whose closing was cancelled.
    answers = {IDNO, IDCANCEL};
    tabs->CloseAllTabs();
    ASSERT_EQ(tabs->GetTabsNum(), 1);
    EXPECT_EQ(tabs->GetTabView(0)->name(), second);
    EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(CheckerTabsTest, CounterpartTabsTakeTheFilesThatExist)
{
    std::vector<fos::wpath_class> lines;
    for (int i = 1; i <= 5; ++i) {
        // Pads the number to four digits: A0001.png to A0005.png.
        lines.push_back(cut.line(QStringLiteral("A%1.png").arg(i, 4, 10, QLatin1Char('0'))));
        Kestrova::Test::writeImage(lines.back(), 0, 40, 30, 0xFF808080u);
    }
    // Paint files exist for the second and fourth line picture only, so the counterpart list has
    // two entries.
    const fos::wpath_class paint2 = CutPath::toPaintPath(lines[1]), paint4 = CutPath::toPaintPath(lines[3]);
    Kestrova::Test::writeImage(paint2, 1, 40, 30, 0xFF0000FFu);
    Kestrova::Test::writeImage(paint4, 1, 40, 30, 0xFF00FF00u);
    ASSERT_TRUE(tabs->OpenImages({}, lines, 1, {-1.0f, -1.0f}, 0.0f));
    tabs->OnCmdMsg(33688, CN_COMMAND, nullptr, nullptr);
    ASSERT_EQ(tabs->GetTabsNum(), 2);
    EXPECT_EQ(tabs->activeView()->imagePaths(), (std::vector<fos::wpath_class>{paint2, paint4}));
    // The position is carried over as a number: index 1 was A0002 among the lines and is the
    // counterpart of A0004 here.
    EXPECT_EQ(tabs->activeView()->current(), 1);
    // No cel image exists: a message, no tab.
    boxes.clear();
    tabs->OnCmdMsg(33689, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(tabs->GetTabsNum(), 2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("ファイルが存在しません")));
}

TEST_F(CheckerTabsTest, TheStarShowsAboutATenthOfASecondAfterAChange)
{
    ASSERT_TRUE(tabs->OpenImages({}, paints(3), 0, {-1.0f, -1.0f}, 0.0f));
    fileAnswers = {setPath("star").toQString()};
    tabs->SaveActiveAs();
    ASSERT_EQ(label(0), QStringLiteral("star"));
    tabs->activeView()->GoToPicture(2);
    // The toolbars' refresh asks for Save's state.
    Kestrova::Test::RecordingUI save(33684);
    // This state query is where the change gets noticed. Save is enabled at once, while the label
    // follows by timer, 100 ms later on the fixture's clock and without a call to
    // RefreshTabLabels.
    tabs->OnCmdMsg(33684, CN_UPDATE_COMMAND_UI, &save, nullptr);
    EXPECT_TRUE(save.enabled);
    EXPECT_EQ(label(0), QStringLiteral("star"));
    clock.advance(100);
    EXPECT_EQ(label(0), QStringLiteral("star*"));
}

TEST_F(CheckerTabsTest, PlaybackStepsAndMakesUpForLateTicks)
{
    ASSERT_TRUE(tabs->OpenImages({}, paints(3), 0, {-1.0f, -1.0f}, 0.0f));
    Property::checkerPanelSection().frameRate.set(24);
    clock.advance(1000);
    tabs->OnCmdMsg(33707, CN_COMMAND, nullptr, nullptr);
    ASSERT_TRUE(tabs->playing());
    // 1000 / 24 is 41.67, cut to whole milliseconds.
    EXPECT_EQ(clock.interval(*tabs, CheckerTabWnd::playTimerId), 41u);
    clock.advance(41);
    EXPECT_EQ(tabs->activeView()->current(), 1);
    clock.advance(41);
    EXPECT_EQ(tabs->activeView()->current(), 2);
    EXPECT_EQ(clock.interval(*tabs, CheckerTabWnd::playTimerId), 41u);
    // Ticks in a row, each that many ms after the previous one: 50 re-arms
    // at 41 - 9; the tick after it, on time, re-arms at the period again
    // (the short interval makes up for one tick, not for every one after);
    // 90 is late by a whole period and is not made up for (the timer is not
    // re-armed: 0 here, as the test stops it before each tick).
    const struct {
        unsigned after;
        unsigned interval;
    } cases[] = {{50, 32}, {32, 41}, {41, 0}, {90, 0}};
    for (const auto& c : cases) {
        // With the timer stopped, advancing the clock fires no tick of its own and the OnTimer
        // call below is the one tick. An interval of 0 afterwards then means that the tick did not
        // re-arm.
        tabs->KillTimer(CheckerTabWnd::playTimerId);
        clock.advance(c.after);
        tabs->OnTimer(CheckerTabWnd::playTimerId);
        EXPECT_EQ(clock.interval(*tabs, CheckerTabWnd::playTimerId), c.interval) << c.after;
    }
    tabs->OnStop();
    EXPECT_FALSE(tabs->playing());
}

TEST_F(CheckerTabsTest, ViewLayoutAndHelpHitTest)
{
    ASSERT_TRUE(tabs->OpenImages({}, paints(2), 0, {-1.0f, -1.0f}, 0.0f));
    CheckerTabView* view = tabs->activeView();
    // The limit is inclusive: at tallHeight the swatch goes on top, one pixel less keeps it at the
    // side.
    const int tall = view->tallHeight();
    view->widget()->resize(400, tall - 1);
    QApplication::processEvents();
    EXPECT_FALSE(view->swatchOnTop());
    view->widget()->resize(400, tall);
    QApplication::processEvents();
    EXPECT_TRUE(view->swatchOnTop());
    const QWidget* slider = view->slider().widget();
    // Taken while the slider is shown, so both hit tests ask about the same point. Once hidden,
    // the slider must no longer answer for it.
    const QPoint centre = slider->mapToGlobal(slider->rect().center());
    EXPECT_EQ(tabs->HelpIdFromPoint(centre), 0x10000u | 3306u);
    view->slider().ShowWindow(false);
    EXPECT_EQ(tabs->HelpIdFromPoint(centre), 0u);
}

// A short checker strip: the swatch left of the picture shows the tab's
// name above the colour's values, each in its own band.
TEST_F(CheckerTabsTest, AShortStripsReadoutKeepsItsTextsApart)
{
    ASSERT_TRUE(tabs->OpenImages({}, paints(2), 0, {-1.0f, -1.0f}, 0.0f));
    CheckerTabView* view = tabs->activeView();
    view->widget()->resize(400, 64);
    QApplication::processEvents();
    ASSERT_FALSE(view->swatchOnTop());
    auto* swatch = view->widget()->findChild<QWidget*>(QStringLiteral("D2DSpoitColorWnd"));
    ASSERT_NE(swatch, nullptr);
    const QImage image = swatch->grab().toImage();
    const QString out = QDir::temp().filePath(QStringLiteral("celvane-pane-grabs"));
    QDir().mkpath(out);
    image.save(out + QStringLiteral("/checker-short-readout.png"));
    auto* wnd = dynamic_cast<D2DSpoitColorWnd*>(CWnd::FromWidget(swatch));
    ASSERT_NE(wnd, nullptr);
    // Without a name there would be no text to overlap, and the band checks below would prove
    // little.
    ASSERT_FALSE(wnd->label().isEmpty()) << "the tab's name";
    const QRectF caption = wnd->captionBand(), value = wnd->valueBand();
    EXPECT_FALSE(caption.intersects(value)) << "the name drawn over the values";
    // The union lies in the swatch exactly when both bands do, so neither text can be cut off at
    // an edge.
    EXPECT_TRUE(QRectF(swatch->rect()).contains(caption.united(value)));
}

TEST_F(CheckerTabsTest, ACancelledLoadAsksWhetherToStop)
{
    const auto images = paints(3);
    const struct {
        int answer;
        bool loaded;
    } cases[] = {{IDYES, false}, {IDNO, true}};
    for (const auto& c : cases) {
        CheckerTabView view(tabs.get(), nullptr, nullptr, nullptr);
        ASSERT_TRUE(view.Create());
        ProgressDlg progress(0);
        // Cancelled before the load begins, so Load meets the request while there is still work
        // left to stop.
        progress.Cancel();
        boxes.clear();
        answers = {c.answer};
        EXPECT_EQ(view.Load({}, images, 0, &progress), c.loaded);
        // One box for three pictures: after No the load runs to its end and does not ask again for
        // the next picture.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].contains(QStringLiteral("中止しますか")));
        if (c.loaded) {
            EXPECT_EQ(view.imagePaths().size(), 3u);
        }
    }
}

} // namespace
} // namespace CheckerTest
