// The control-command table the import pages and tabs dispatch through:
// the code and the id range must both match, ranges are inclusive, the
// first serving row wins, and an unserved command is left to the caller.
#include "common/error/control_command_ladder.h"

#include "afx/dlg/controls.h"

#include "import_wizard_fixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace Kestrova;

namespace {

struct Recorder {
    std::string calls;
    void note(const char* what, UINT id) { calls += std::string(what) + std::to_string(id) + ' '; }
};

using Row = ControlCommand<Recorder>;
constexpr Row rows[] = {
    {BN_CLICKED, 1536, 1538, [](auto& r, UINT id) { r.note("range", id); }},
    {BN_CLICKED, 1537, [](auto& r, UINT id) { r.note("shadowed", id); }},
    {EN_CHANGE, 592, [](auto& r, UINT id) { r.note("edit", id); }},
    {LBN_SELCHANGE, 1024, [](auto& r, UINT id) { r.note("list", id); }},
};

} // namespace

TEST(ControlCommands, SplitsTheCommandWord)
{
    const WPARAM wParam = WPARAM(EN_CHANGE) << 16 | 592;
    EXPECT_EQ(commandId(wParam), 592u);
    EXPECT_EQ(commandCode(wParam), UINT(EN_CHANGE));
}

TEST(ControlCommands, RunsTheFirstRowServingCodeAndId)
{
    struct Case {
        UINT id, code;
        bool handled;
        const char* calls;
    };
    const Case cases[] = {
        {1536, BN_CLICKED, true, "range1536 "},
        {1537, BN_CLICKED, true, "range1537 "}, // the range comes first
        {1538, BN_CLICKED, true, "range1538 "},
        {1535, BN_CLICKED, false, ""},
        {1539, BN_CLICKED, false, ""},
        {592, EN_CHANGE, true, "edit592 "},
        {592, BN_CLICKED, false, ""}, // the id alone does not serve
        {1536, EN_CHANGE, false, ""}, // nor the code alone
        {1024, LBN_SELCHANGE, true, "list1024 "},
    };
    for (const Case& c : cases) {
        Recorder r;
        EXPECT_EQ(runControlCommand(r, rows, c.id, c.code), c.handled) << c.id << ' ' << c.code;
        EXPECT_EQ(r.calls, c.calls) << c.id << ' ' << c.code;
    }
}

TEST(ControlCommands, AThrowInsideTheLadderStillCountsAsHandled)
{
    using ThrowRow = ControlCommand<Recorder>;
    static constexpr ThrowRow throwing[] = {
        {BN_CLICKED, 1, [](auto&, UINT) -> void { throw 7L; }},
    };
    Recorder r;
    EXPECT_THROW(runControlCommand(r, throwing, 1, BN_CLICKED), long);
    ImportTest::Boxes boxes;
    const ErrorSite site{"test", __LINE__, {}, {}};
    EXPECT_TRUE(runControlCommand(site, r, throwing, 1, BN_CLICKED));
    EXPECT_EQ(boxes.texts.size(), 1);
    EXPECT_FALSE(runControlCommand(site, r, throwing, 2, BN_CLICKED));
    EXPECT_EQ(boxes.texts.size(), 1);
}
