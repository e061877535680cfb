// The undo manager's rules: scripts of edits, undos, redos and limit
// changes checked after every step against a model of the history (the
// image state each position stands for), the switch, suspension and the
// registry.
#include "support/undo_test_support.h"

#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "undo/undomanager.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

#include <ctime>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace undotest;
using Kestrova::UndoManager;
using Kestrova::ViewBitmap;
using Kestrova::Property::theProp;

namespace {

// Rectangles in these tests include their right and bottom edges, so the last pixel is (15, 7). A
// plain edit starts at most at (8, 4) and reaches at most (14, 6), which keeps it inside the
// image.
constexpr std::int32_t width = 16;
constexpr std::int32_t height = 8;
// Lies far before the present, so a recorded step that failed to stamp the change time would show.
constexpr std::int64_t startTime = 12345;

// Undo and redo have to bring back the change time together with the pixels, so the model keeps
// both.
struct State {
    std::vector<std::uint32_t> pixels;
    std::int64_t time;
};

// A script: "e" edit, "o" an edit partly outside, "x" wholly outside, "n"
// an edit that changes nothing, "u" undo, "r" redo, "L<n>" limit n applied
// through the settings change; a count after a letter repeats it ("e5").
struct Script {
    const char* name;
    std::int32_t limit;
    const char* steps;
    std::int32_t count;    // steps at the end
    std::int32_t position; // position at the end
};

class ManagerScript : public UndoTest, public ::testing::WithParamInterface<Script> {};

TEST_P(ManagerScript, FollowsTheHistoryModel)
{
    const Script& script = GetParam();
    setLimit(script.limit);
    ViewBitmap image;
    fillImage(image, width, height,
              [](std::int32_t x, std::int32_t y) { return 0xFF000000u | std::uint32_t(y * 16 + x); });
    std::int64_t changeTime = startTime;
    UndoManager manager(&image, &changeTime);

    // Model: states[i] is the image after i recorded steps of the history.
    std::vector<State> states{{pixelsOf(image), changeTime}};
    // Counts the applied steps and so indexes the current entry of states. There is one state more
    // than there are steps.
    std::int32_t position = 0;
    std::uint32_t edit = 0;

    std::istringstream in(script.steps);
    std::string token;
    while (in >> token) {
        const char op = token[0];
        // For L the number is the new limit and not a repeat count: "e5" edits five times, "L4"
        // sets the limit to 4 once.
        const int repeat = token.size() > 1 ? std::stoi(token.substr(1)) : 1;
        if (op == 'L') {
            setLimit(repeat);
            Kestrova::rebuildAllUndoData();
            if (repeat < 1) {
                // Undo off: the history goes, the image stays as it is.
                states = {states[std::size_t(position)]};
                position = 0;
            }
            // Steps go one at a time from the longer side of the position, and from the undo side
            // on a tie. After "e10 u3", L4 starts with 10 steps at position 7. Five oldest steps
            // go (7, 6, 5, 4 and 3 undo steps against 3 redo steps), which leaves 5 steps at
            // position 2. Then 2 is less than 3, so the newest step goes: 4 steps, position 2.
            while (std::int32_t(states.size()) - 1 > repeat) {
                const std::int32_t n = std::int32_t(states.size()) - 1;
                if (position != 0 && position >= n - position) {
                    // Without its first state the model begins at the next one, so the same image
                    // now has an index one lower.
                    states.erase(states.begin());
                    --position;
                } else {
                    states.pop_back();
                }
            }
        }
        for (int i = 0; op != 'L' && i < repeat; ++i) {
            SCOPED_TRACE(token + " #" + std::to_string(i));
            SIMD::Rect rect;
            if (op == 'u' || op == 'r') {
                // Asked before the step, because the step itself moves the position. The result of
                // the step must agree with this answer, also at either end of the history.
                const bool can = op == 'u' ? manager.CanUndo() : manager.CanRedo();
                const bool done = op == 'u' ? manager.undoStep(rect) : manager.redoStep(rect);
                EXPECT_EQ(done, can);
                if (done)
                    position += op == 'u' ? -1 : 1;
            } else {
                ++edit;
                // The colour depends on the edit's number, so an edit that overlaps an earlier one
                // still changes pixels and has to be recorded.
                const std::uint32_t value = 0xFF000000u | (edit * 0x00030507u);
                SIMD::Rect changed(std::int32_t(edit % 9), std::int32_t(edit % 5), std::int32_t(edit % 9) + 6,
                                   std::int32_t(edit % 5) + 2);
                if (op == 'o')
                    changed = SIMD::Rect(12, 5, 20, 10);
                if (op == 'x')
                    changed = SIMD::Rect(20, 0, 30, 4);
                // For "n" the rectangle is still handed to the manager, which has to find by
                // itself that no pixel in it differs.
                if (op != 'n')
                    paint(image, changed.left(), changed.top(), changed.right(), changed.bottom(), value);
                const std::int64_t before = changeTime;
                const bool recorded = manager.addUndoStep(changed);
                EXPECT_EQ(recorded, op != 'x' && op != 'n');
                if (recorded) {
                    // The manager stamps the change time from the clock. The five seconds allow
                    // for a slow run.
                    EXPECT_GE(changeTime, std::int64_t(std::time(nullptr)) - 5);
                    // A new edit drops what could be redone. In "e5 u3 e" the position is 2, so
                    // six states shrink to three, and the new one makes four: 3 steps at position
                    // 3.
                    states.resize(std::size_t(position) + 1);
                    states.push_back({pixelsOf(image), changeTime});
                    // The eleventh edit under a limit of 10 gives 12 states, and the oldest goes.
                    // This compares with the limit the script starts with, which holds because L
                    // comes last in the scripts that use it. An edit placed after an L would need
                    // the current limit here.
                    if (std::int32_t(states.size()) - 1 > script.limit)
                        states.erase(states.begin());
                    position = std::int32_t(states.size()) - 1;
                } else {
                    EXPECT_EQ(changeTime, before);
                }
                // The step must keep the part inside the image: 20 and 10 are cut to the last
                // column 15 and the last row 7.
                if (op == 'o') {
                    ASSERT_GT(manager.stepCount(), 0);
                    EXPECT_EQ(manager.step(manager.stepCount() - 1)->rect_, SIMD::Rect(12, 5, 15, 7));
                }
            }
            // These stop the test on a mismatch, since later steps index states by this position.
            ASSERT_EQ(manager.position(), position);
            ASSERT_EQ(manager.stepCount(), std::int32_t(states.size()) - 1);
            if (op == 'u' || op == 'r') {
                EXPECT_EQ(pixelsOf(image), states[std::size_t(position)].pixels);
                EXPECT_EQ(changeTime, states[std::size_t(position)].time);
            }
        }
        // Repeated outside the loop for L, which does not enter it.
        EXPECT_EQ(manager.position(), position) << token;
        EXPECT_EQ(manager.stepCount(), std::int32_t(states.size()) - 1) << token;
    }
    EXPECT_EQ(manager.stepCount(), script.count);
    EXPECT_EQ(manager.position(), script.position);
    // Walking the whole history back and forth ends where it began.
    SIMD::Rect rect;
    // Ends at the first refused undo. The image is then the oldest state still held, which after
    // trimming is later than the one the script started from.
    while (manager.undoStep(rect)) {}
    EXPECT_EQ(pixelsOf(image), states.front().pixels);
    EXPECT_EQ(changeTime, states.front().time);
    EXPECT_EQ(errorCount(), 0u) << lastErrorText().toStdString();
}

// The refused steps count as well. In "e2 r u3" the redo has nothing to do and the third undo
// finds position 0, so it ends with 2 steps at 0. "e4 u4 r2 u r3 u" goes through positions 4, 0,
// 2, 1, 4 and 3.
const Script scripts[] = {
    {"LimitTenElevenEdits", 10, "e11", 10, 10},
    {"UndoThreeOfFiveThenEdit", 10, "e5 u3 e", 3, 3},
    {"PartlyOutsideRecordsTheInside", 10, "e o u r", 2, 2},
    {"WhollyOutsideRecordsNothing", 10, "e x", 1, 1},
    {"UnchangedEditRecordsNothing", 10, "e2 n", 2, 2},
    {"UndoRedoRestorePixelsAndTimes", 10, "e4 u4 r2 u r3 u", 4, 3},
    {"RedoAtTheEndDoesNothing", 10, "e2 r u3", 2, 0},
    {"LimitTenToFourAtSeven", 10, "e10 u3 L4", 4, 2},
    {"LimitTenToFourAtOne", 10, "e10 u9 L4", 4, 1},
    {"LimitZeroClearsEverything", 10, "e5 u2 L0", 0, 0},
};

// The names become part of the test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Undo, ManagerScript, ::testing::ValuesIn(scripts),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

class Manager : public UndoTest {};

TEST_F(Manager, SuspendedRefusesAndLosesItsHistoryOnASettingsChange)
{
    ViewBitmap image;
    fillImage(image, width, height, [](std::int32_t, std::int32_t) { return 0xFF102030u; });
    std::int64_t changeTime = startTime;
    UndoManager manager(&image, &changeTime);
    paint(image, 0, 0, 3, 3, 0xFF00FF00u);
    ASSERT_TRUE(manager.addUndoStep(SIMD::Rect(0, 0, 3, 3)));
    ASSERT_EQ(manager.stepCount(), 1);

    // Suspending blocks the history but does not drop it: the step recorded above is still counted
    // until the settings change below.
    manager.setSuspended(true);
    EXPECT_FALSE(manager.IsEnabled());
    EXPECT_FALSE(manager.CanUndo());
    SIMD::Rect rect;
    EXPECT_FALSE(manager.undoStep(rect));
    paint(image, 4, 4, 5, 5, 0xFF0000FFu);
    EXPECT_TRUE(manager.addUndoStep(SIMD::Rect(4, 4, 5, 5))); // undo off: nothing recorded
    EXPECT_EQ(manager.stepCount(), 1);
    EXPECT_EQ(errorCount(), 0u); // a refused undo reports nothing
    Kestrova::rebuildAllUndoData();
    EXPECT_EQ(manager.stepCount(), 0);
    EXPECT_FALSE(theProp.mainSection.undoDataExists.get());
}

TEST_F(Manager, SwitchingUndoOffEmptiesEveryHistory)
{
    ViewBitmap a, b;
    fillImage(a, width, height, [](std::int32_t x, std::int32_t) { return std::uint32_t(x); });
    fillImage(b, width, height, [](std::int32_t, std::int32_t y) { return std::uint32_t(y); });
    std::int64_t ta = 1, tb = 2;
    UndoManager ma(&a, &ta), mb(&b, &tb);
    // A manager enters itself in the registry when it is constructed, which is how the switch
    // below reaches both histories.
    EXPECT_EQ(Kestrova::liveUndoManagers.count(&ma), 1u);
    paint(a, 0, 0, 1, 1, 7);
    paint(b, 2, 2, 3, 3, 9);
    ASSERT_TRUE(ma.addUndoStep(SIMD::Rect(0, 0, 1, 1)));
    ASSERT_TRUE(mb.addUndoStep(SIMD::Rect(2, 2, 3, 3)));
    EXPECT_TRUE(theProp.mainSection.undoDataExists.get());
    EXPECT_EQ(UndoManager::TotalSteps(), 2);

    Kestrova::SetUndoEnabled(false);
    EXPECT_FALSE(Kestrova::undoEnabled);
    EXPECT_EQ(UndoManager::TotalSteps(), 0);
    EXPECT_FALSE(theProp.mainSection.undoDataExists.get());
    EXPECT_FALSE(ma.IsEnabled());
    // While undo is off an edit returns true, yet it must neither add a step nor touch the change
    // time.
    const std::int64_t before = ta;
    paint(a, 5, 5, 6, 6, 3);
    EXPECT_TRUE(ma.addUndoStep(SIMD::Rect(5, 5, 6, 6)));
    EXPECT_EQ(ma.stepCount(), 0);
    EXPECT_EQ(ta, before);
    // Also leaves the global switch on for the tests that follow.
    Kestrova::SetUndoEnabled(true);
    EXPECT_TRUE(ma.IsEnabled());
}

TEST_F(Manager, HoldPreviousDataTakesAndFreesTheCopy)
{
    ViewBitmap image;
    std::int64_t changeTime = 0;
    UndoManager manager(&image, &changeTime);
    // The image had no bitmap when the manager was made, so there was nothing to copy. The copy
    // has to be asked for once the image is filled.
    EXPECT_FALSE(manager.previous().HasBitmap());
    fillImage(image, 4, 4, [](std::int32_t x, std::int32_t y) { return std::uint32_t(x * 4 + y); });
    manager.HoldPreviousData(true);
    ASSERT_TRUE(manager.previous().HasBitmap());
    EXPECT_EQ(pixelsOf(manager.previous()), pixelsOf(image));
    manager.HoldPreviousData(false);
    EXPECT_FALSE(manager.previous().HasBitmap());
    // Without a previous image an edit cannot be taken: one report.
    paint(image, 0, 0, 1, 1, 5);
    // True does not mean that a step was recorded: here it comes with an empty history and one
    // report.
    EXPECT_TRUE(manager.addUndoStep(SIMD::Rect(0, 0, 1, 1)));
    EXPECT_EQ(manager.stepCount(), 0);
    EXPECT_EQ(errorCount(), 1u);
    EXPECT_TRUE(lastErrorText().contains(QStringLiteral("!old_.HasBitmap()")));
}

// The settings change names its work in the progress window: 6928 while
// undo is on (the histories brought in line with the settings, a limit of
// 0 emptying them), 6912 while it is off (every step deleted).
TEST_F(Manager, RebuildingShowsWhatItDoesInTheProgressWindow)
{
    struct Case {
        bool undoOn;
        std::int32_t limit;
        unsigned status;
        std::int32_t stepsLeft;
    };
    const Case cases[] = {{true, 0, 6928, 0}, {true, 2, 6928, 2}, {false, 10, 6912, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Set again in each round, because the round before may have left a limit too low for the
        // three edits.
        setLimit(10);
        ViewBitmap image;
        fillImage(image, width, height, [](std::int32_t x, std::int32_t) { return 0xFF000000u | std::uint32_t(x); });
        std::int64_t changeTime = startTime;
        UndoManager manager(&image, &changeTime);
        for (std::int32_t i = 0; i < 3; ++i) {
            // The areas overlap, columns 0 to 2, 1 to 3 and 2 to 4, but the colour changes with i,
            // so each edit is a real change.
            paint(image, i, 0, i + 2, 2, 0xFF00FF00u + std::uint32_t(i));
            ASSERT_TRUE(manager.addUndoStep(SIMD::Rect(i, 0, i + 2, 2)));
        }

        // The window's status line, read when it is shown.
        struct Watch : QObject {
            // Installed on the application, the filter sees the events of all its objects, hence
            // the check of the name. Returning false lets the event go on to its receiver.
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (event->type() == QEvent::Show && watched->objectName() == QStringLiteral("ProgressDlg"))
                    if (auto* label = watched->findChild<QLabel*>())
                        statuses.push_back(label->text());
                return false;
            }
            std::vector<QString> statuses;
        } watch;
        QCoreApplication::instance()->installEventFilter(&watch);
        setLimit(c.limit);
        // Sets the flag directly, because SetUndoEnabled(false) would empty the histories itself
        // and leave the rebuild nothing to show.
        Kestrova::undoEnabled = c.undoOn;
        Kestrova::rebuildAllUndoData();
        // Restored before the checks, so that a failed assertion cannot leave undo off for later
        // tests.
        Kestrova::undoEnabled = true;
        QCoreApplication::instance()->removeEventFilter(&watch);

        // One rebuild shows the window once. The assertion also guards the call of front() below.
        ASSERT_EQ(watch.statuses.size(), 1u);
        EXPECT_EQ(watch.statuses.front(), Kestrova::LoadStringToWstr(c.status));
        EXPECT_EQ(manager.stepCount(), c.stepsLeft);
        EXPECT_EQ(errorCount(), 0u) << lastErrorText().toStdString();
    }
}

// A closed history's sections stay as spares while another history lives,
// and go when the last one does.
TEST_F(Manager, TheLastHistoryToGoGivesTheSpareSectionsBack)
{
    ViewBitmap a, b;
    fillImage(a, width, height, [](std::int32_t x, std::int32_t) { return std::uint32_t(x); });
    fillImage(b, width, height, [](std::int32_t x, std::int32_t) { return std::uint32_t(x); });
    std::int64_t ta = 0, tb = 0;
    // Held by pointer so that the test chooses when each history ends.
    auto first = std::make_unique<UndoManager>(&a, &ta);
    auto second = std::make_unique<UndoManager>(&b, &tb);
    paint(a, 0, 0, 3, 3, 5);
    ASSERT_TRUE(first->addUndoStep(SIMD::Rect(0, 0, 3, 3)));
    // Read while the step exists. Afterwards the bare number is enough to ask whether the section
    // is still open.
    const int fd = first->step(0)->shared_.handle();
    first.reset();
    // F_GETFD fails with -1 on a closed descriptor, so a result of 0 or more means that the
    // section outlived its history.
    EXPECT_GE(::fcntl(fd, F_GETFD), 0) << "kept as a spare";
    second.reset();
    // Nothing may open a file between the reset and this check, as the system could hand out the
    // same number again.
    EXPECT_LT(::fcntl(fd, F_GETFD), 0);
}
