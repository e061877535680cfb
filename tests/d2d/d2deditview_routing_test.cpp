// The routing frame of the image views' edit commands and update requests,
// through a recording tool in an editing view over a real image set: each
// routine reaches its own tool operation; a throw becomes one report under
// 6895 with the routine's line and the image's title and path; without a
// tool nothing is called and updates are disabled and unchecked; the
// protected rows, the option rules and the no-undo reset.
#include "d2d/d2dresource/d2deditview.h"
#include "d2d/d2dwnd.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/wnd/wnd.h"
#include "common/error/error_msg_dlg.h"
#include "common/property/main.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "document_view/tool/toolobject.h"
#include "platform/common/error/user_folder.h"
#include "support/image_set_fixture.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Kestrova;
using namespace Kestrova::Test;

namespace {

// A tool that records the operations the view calls, by name, and throws
// from the one named in throwFrom.
class RecordingTool : public ToolObject {
public:
    // The defaults suit the routing tests, which look at call names and not at the tool kind.
    // OptionRules passes its own kind and pen flag, because there the view's answers depend on
    // them.
    RecordingTool(D2DView* view, D2DViewData* data, ToolKind toolKind = ToolKinds::PaintBucket, bool pen = false)
        : ToolObject(view, data, nullptr), kind(toolKind), pen_(pen)
    {
    }
    ToolKind GetToolKind() const override { return kind; }
    bool IsPenTool() const override { return pen_; }

    // The name is logged before the throw, so a failing operation still shows up in calls.
    void record(const char* name)
    {
        calls.emplace_back(name);
        // This compares text, not pointers, so a literal made by the macros matches a name set by
        // a test. The empty default equals no operation name, so nothing throws until a test asks
        // for it.
        if (throwFrom == name)
            throw std::runtime_error("tool failure");
    }
    // If record throws, cmdUI stays as it was. Otherwise the answer is enabled with check 1, the
    // opposite of the disabled and 0 expected without a tool, so a test can tell which side
    // answered.
    void recordUpdate(const char* name, CCmdUI* cmdUI)
    {
        record(name);
        cmdUI->Enable(true);
        cmdUI->SetCheck(1);
    }

// #name makes the recorded text from the method name itself, so the two cannot drift apart, and
// override stops the build if ToolObject has no such virtual method. The row tables build their
// routine names the same way, which is why the tests can compare the two directly.
#define RECORD_BOOL(name)                                                                                              \
    bool name() override                                                                                               \
    {                                                                                                                  \
        record(#name);                                                                                                 \
        return true;                                                                                                   \
    }
#define RECORD_VOID(name)                                                                                              \
    void name() override { record(#name); }
#define RECORD_UPDATE(name)                                                                                            \
    void name(CCmdUI* cmdUI) override { recordUpdate(#name, cmdUI); }
    RECORD_BOOL(OnEditUndo)
    RECORD_BOOL(OnEditRedo)
    RECORD_BOOL(OnEditNoUndo)
    RECORD_BOOL(OnEditCopy)
    RECORD_BOOL(OnEditCopySelection)
    RECORD_BOOL(OnEditCut)
    RECORD_BOOL(OnEditPaste)
    RECORD_BOOL(OnEditPasteSelection)
    RECORD_VOID(OnPasteModeComposite)
    RECORD_VOID(OnPasteModeReplace)
    RECORD_BOOL(OnClearClipboard)
    RECORD_VOID(OnMaskOn)
    RECORD_VOID(OnMaskInvert)
    RECORD_VOID(OnMaskOff)
    RECORD_VOID(OnProtectAllTraceColors)
    RECORD_VOID(OnReleaseAllTraceColors)
    RECORD_VOID(OnReleaseUserColorProtection)
    RECORD_VOID(OnSelectionOn)
    RECORD_VOID(OnSelectionOff)
    RECORD_VOID(OnSelectAll)
    RECORD_VOID(OnSelectionInvert)
    RECORD_VOID(OnSelectionRelease)
    RECORD_BOOL(OnSelectionGrow)
    RECORD_BOOL(OnSelectionShrink)
    RECORD_BOOL(OnSelectionGrowShrink)
    RECORD_VOID(OnSelectModeNew)
    RECORD_VOID(OnSelectModeAdd)
    RECORD_VOID(OnSelectModeSubtract)
    RECORD_VOID(OnSelectModeOutside)
    RECORD_VOID(OnSelectModeIntersect)
    RECORD_VOID(OnSelectModeXor)
    RECORD_UPDATE(OnUpdateEditUndo)
    RECORD_UPDATE(OnUpdateEditRedo)
    RECORD_UPDATE(OnUpdateEditCut)
    RECORD_UPDATE(OnUpdateEditCopy)
    RECORD_UPDATE(OnUpdateEditCopySelection)
    RECORD_UPDATE(OnUpdateEditPaste)
    RECORD_UPDATE(OnUpdateEditPasteSelection)
    RECORD_UPDATE(OnUpdatePasteModeComposite)
    RECORD_UPDATE(OnUpdatePasteModeReplace)
    RECORD_UPDATE(OnUpdateClearClipboard)
    RECORD_UPDATE(OnUpdateMaskOn)
    RECORD_UPDATE(OnUpdateMaskInvert)
    RECORD_UPDATE(OnUpdateMaskOff)
    RECORD_UPDATE(OnUpdateProtectAllTraceColors)
    RECORD_UPDATE(OnUpdateReleaseAllTraceColors)
    RECORD_UPDATE(OnUpdateReleaseUserColorProtection)
    RECORD_UPDATE(OnUpdateSelectionOn)
    RECORD_UPDATE(OnUpdateSelectionOff)
    RECORD_UPDATE(OnUpdateSelectAll)
    RECORD_UPDATE(OnUpdateSelectionInvert)
    RECORD_UPDATE(OnUpdateSelectionRelease)
    RECORD_UPDATE(OnUpdateSelectionGrow)
    RECORD_UPDATE(OnUpdateSelectionShrink)
    RECORD_UPDATE(OnUpdateSelectionGrowShrink)
    RECORD_UPDATE(OnUpdateSelectModeNew)
    RECORD_UPDATE(OnUpdateSelectModeAdd)
    RECORD_UPDATE(OnUpdateSelectModeSubtract)
    RECORD_UPDATE(OnUpdateSelectModeOutside)
    RECORD_UPDATE(OnUpdateSelectModeIntersect)
    RECORD_UPDATE(OnUpdateSelectModeXor)
#undef RECORD_BOOL
#undef RECORD_VOID
#undef RECORD_UPDATE
    void OnProtectTraceColor(const SIMD::Bgr24u& colour) override
    {
        // The colour is stored before record may throw. Clearing calls does not clear colours, so
        // a test that compares colours has to start with a fresh tool.
        colours.push_back(colour);
        record("OnProtectTraceColor");
    }
    void OnUpdateProtectTraceColor(CCmdUI* cmdUI, const SIMD::Bgr24u& colour) override
    {
        colours.push_back(colour);
        recordUpdate("OnUpdateProtectTraceColor", cmdUI);
    }

    ToolKind kind;
    std::vector<std::string> calls;
    std::vector<SIMD::Bgr24u> colours;
    std::string throwFrom;

private:
    bool pen_;
};

// Keeps the last state the view or tool set. The initial -1 is neither 0 nor 1, so a check that
// was not written can be told from one that was cleared.
class RecordingUI : public CCmdUI {
public:
    void Enable(bool on) override { enabled = on; }
    void SetCheck(int check) override { checked = check; }
    bool enabled = true;
    int checked = -1;
};

class TestOwner : public D2DWnd {
public:
    void Draw(CRenderTarget* target) override
    {
        // The fixture shows the window and runs its events before the view exists, and clears the
        // pointer again before the window goes, so a paint may arrive while it is null.
        if (view != nullptr)
            view->OnDraw2D(target);
    }
    // Borrowed: EditFixture owns the view and must reset this pointer before the view is
    // destroyed.
    D2DView* view = nullptr;
};

// An editing view of a writable paint image in a shown owner window.
struct EditFixture {
    // The order matters: the image is loaded and the window is shown at its size before the view
    // is built on both, and the owner knows the view before it is initialised and activated.
    EditFixture()
    {
        writeImage(cut.paint(u"A_0001.png"_qs), 1, 40, 30, 0xFFFFFFFFu);
        EXPECT_TRUE(data.LoadImage(cut.paint(u"A_0001.png"_qs)));
        EXPECT_TRUE(owner.CreateEx(new QWidget));
        owner.widget()->resize(200, 150);
        owner.widget()->show();
        // Delivers the pending show and resize events now, so that the view starts on a window
        // that already has its size.
        QCoreApplication::processEvents();
        view = std::make_unique<D2DEditView>(&owner, &data, true);
        owner.view = view.get();
        view->Initialize();
        view->OnFirstActivate(SIMD::PointF(0, 0), 0.0f);
    }
    ~EditFixture()
    {
        // The view releases its things while the window, the data and the tool still exist. The
        // tool goes next, and the owner forgets the view before DestroyWindow, so a late paint
        // finds null.
        view->OnDestroy();
        // exchange clears the member before the delete runs, so the view does not hold a dangling
        // pointer while the tool is destroyed. Without a tool this deletes null, which does
        // nothing.
        delete std::exchange(view->currentTool, nullptr);
        owner.view = nullptr;
        owner.DestroyWindow();
    }
    // Puts a new tool in place of the current one. The view's currentTool owns it and the returned
    // pointer is borrowed: it is valid until the next install or the end of the fixture.
    RecordingTool* install(ToolKind kind = ToolKinds::PaintBucket, bool pen = false)
    {
        auto made = std::make_unique<RecordingTool>(view.get(), &data, kind, pen);
        RecordingTool* tool = made.get();
        delete view->currentTool;
        view->currentTool = made.release();
        // The second argument tells the tool whether the current set is a line image.
        EXPECT_TRUE(tool->Attach(view.get(), data.currentSet().kind == D2DViewBitmap::KindLine));
        return tool;
    }
    // Members are destroyed in reverse order, so the error watch, declared first, outlives the
    // rest, and the view, declared last, goes before the owner and data it points to.
    ErrorWatch errors;
    CutFixture cut;
    D2DViewData data{false};
    TestOwner owner;
    std::unique_ptr<D2DEditView> view;
};

struct CommandRow {
    const char* routine;
    int line;
    void (D2DEditView::*call)();
};
// Built from the view's own command list, so a routine added there is tested without a change
// here. The pointer type admits routines without arguments or result; OnProtectTraceColor and
// OnEditNoUndo differ and are called by hand in the tests.
constexpr CommandRow commandRows[] = {
#define ROW(name, id, line) {#name, line, &D2DEditView::name},
    D2DEDITVIEW_TOOL_COMMANDS(ROW)
#undef ROW
};

struct UpdateRow {
    const char* routine;
    int line;
    // True for rows that the view itself turns off on a read-only set, without asking the tool.
    bool protectedRow;
    void (D2DEditView::*call)(CCmdUI*);
};
constexpr UpdateRow updateRows[] = {
#define ROW(name, id, line, protectedRow) {#name, line, protectedRow, &D2DEditView::name},
    D2DEDITVIEW_TOOL_UPDATES(ROW)
#undef ROW
};

} // namespace

TEST(EditRouting, EveryCommandReachesItsOwnToolOperation)
{
    EditFixture f;
    RecordingTool* tool = f.install();
    for (const CommandRow& row : commandRows) {
        // Each row must be judged on its own call, so the calls of the row before are dropped.
        tool->calls.clear();
        (f.view.get()->*row.call)();
        // Comparing the whole list catches a wrong operation, a missing call and an extra one
        // alike.
        EXPECT_EQ(tool->calls, std::vector<std::string>{row.routine}) << row.routine;
    }
    tool->calls.clear();
    for (const SIMD::Bgr24u colour : traceColors)
        f.view->OnProtectTraceColor(colour);
    EXPECT_EQ(tool->calls.size(), traceColors.size());
    // The range is as long as the recorded colours. Each recorded call adds one colour, so the
    // size check above also shows that this comparison covers the whole table, in order.
    EXPECT_TRUE(std::equal(tool->colours.begin(), tool->colours.end(), traceColors.begin()));
    EXPECT_TRUE(f.errors.takeIds().empty()) << "a quiet tool adds nothing to the error window";
}

TEST(EditRouting, EveryUpdateAsksItsOwnToolOperation)
{
    EditFixture f;
    RecordingTool* tool = f.install();
    for (const UpdateRow& row : updateRows) {
        tool->calls.clear();
        RecordingUI ui;
        // RecordingUI starts enabled, so it is turned off first; otherwise an update that wrote
        // nothing would pass the enabled check.
        ui.enabled = false;
        (f.view.get()->*row.call)(&ui);
        EXPECT_EQ(tool->calls, std::vector<std::string>{row.routine}) << row.routine;
        EXPECT_TRUE(ui.enabled && ui.checked == 1) << "the tool decides: " << row.routine;
    }
    EXPECT_TRUE(f.errors.takeIds().empty());
}

TEST(EditRouting, AThrowIsOneReportWithTheRoutinesLine)
{
    EditFixture f;
    RecordingTool* tool = f.install();
    const D2DViewBitmap& set = f.data.currentSet();
    struct Case {
        const char* throwFrom;
        std::function<void()> call;
        int line;
    };
    // One object serves both update cases, because this test looks at the reports and not at the
    // resulting state.
    RecordingUI ui;
    // The numbers must agree with the lines the view reports: 123 becomes the place
    // "d2deditview(123)" that is searched for below. They differ from case to case, so a log entry
    // from an earlier round cannot satisfy a later one.
    const Case cases[] = {
        {"OnEditUndo", [&] { f.view->OnEditUndo(); }, 123},
        {"OnEditCut", [&] { f.view->OnEditCut(); }, 126},
        {"OnSelectModeXor", [&] { f.view->OnSelectModeXor(); }, 183},
        {"OnProtectTraceColor", [&] { f.view->OnProtectTraceColor(traceColors[6]); }, 155},
        {"OnUpdateEditRedo", [&] { f.view->OnUpdateEditRedo(&ui); }, 135},
        {"OnUpdateProtectTraceColor", [&] { f.view->OnUpdateProtectTraceColor(&ui, traceColors[0]); }, 162},
    };
    // The routine's place is the failure log's; the user reads the rest.
    UserFolder folder;
    for (const Case& c : cases) {
        // Overwrites the name of the last round, so one operation throws at a time.
        tool->throwFrom = c.throwFrom;
        c.call();
        const std::vector<QString> texts = f.errors.takeTexts();
        // An assertion that stops the test, because the next line reads the first element.
        ASSERT_EQ(texts.size(), 1u) << c.throwFrom;
        const QString& text = texts[0];
        const QString place = u"d2deditview("_qs + QString::number(c.line) + u')';
        EXPECT_FALSE(text.contains(place)) << text.toStdString();
        EXPECT_TRUE(QString::fromUtf8(folder.logText()).contains(place)) << c.throwFrom;
        EXPECT_TRUE(text.contains(set.title)) << text.toStdString();
        EXPECT_TRUE(text.contains(set.path.toQString())) << text.toStdString();
        EXPECT_TRUE(text.contains(u"tool failure"_qs)) << text.toStdString();
        EXPECT_EQ(f.view->currentTool, tool) << "the tool stays installed";
    }
}

// The fixture installs no tool by itself, so leaving out install is the whole setup.
TEST(EditRouting, WithoutAToolNothingRunsAndUpdatesAreOff)
{
    EditFixture f;
    for (const CommandRow& row : commandRows)
        (f.view.get()->*row.call)();
    f.view->OnProtectTraceColor(traceColors[0]);
    // Its bool result keeps it out of the command table, so it is called here. False tells the
    // caller that no tool handled the request.
    EXPECT_FALSE(f.view->OnEditNoUndo());
    for (const UpdateRow& row : updateRows) {
        RecordingUI ui;
        // Enabled starts true and the check starts at 1, both the opposite of what is expected, so
        // the view has to write both.
        ui.checked = 1;
        (f.view.get()->*row.call)(&ui);
        EXPECT_FALSE(ui.enabled) << row.routine;
        EXPECT_EQ(ui.checked, 0) << row.routine;
    }
    RecordingUI ui;
    f.view->OnUpdateProtectTraceColor(&ui, traceColors[0]);
    EXPECT_FALSE(ui.enabled);
    EXPECT_TRUE(f.errors.takeIds().empty()) << "the error window stays as it was";
}

TEST(EditRouting, ProtectedRowsAreOffOnAnEditProtectedSet)
{
    EditFixture f;
    RecordingTool* tool = f.install();
    // Written straight into the loaded set after the tool is attached, so the view must look at
    // the flag when the update arrives.
    f.data.currentSet().readOnly = true;
    for (const UpdateRow& row : updateRows) {
        tool->calls.clear();
        RecordingUI ui;
        (f.view.get()->*row.call)(&ui);
        if (row.protectedRow) {
            // A protected row has to be answered before the tool is reached. Otherwise the tool
            // would enable it again, as recordUpdate does.
            EXPECT_TRUE(tool->calls.empty()) << row.routine;
            EXPECT_FALSE(ui.enabled) << row.routine;
            EXPECT_EQ(ui.checked, 0) << row.routine;
        } else {
            // What the tool then answers is covered by EveryUpdateAsksItsOwnToolOperation; here
            // the count is enough.
            EXPECT_EQ(tool->calls.size(), 1u) << "still asks the tool: " << row.routine;
        }
    }
}

// The option controls' enabled state: tool kind, pen tool, pen input,
// colour-change mode and paste mode.
TEST(EditRouting, OptionRules)
{
    struct Case {
        ToolKind kind; // 0: no tool
        bool pen;
        bool penInput;
        std::int32_t changeMode;
        bool pasteMode;
        // 36641, 36642, 36645, 36646, 36647, 36648, 36649, 36650
        std::array<bool, 8> enabled;
    };
    // Option 2 needs a pen tool and pen input together: PaintSolidBrush has it with both, loses it
    // without the input, and PaintPolyFill lacks it as no pen tool. Option 4 goes with
    // PaintColorChange, and option 3 also wants a mode other than 0. Options 5 to 7 follow the
    // paste mode alone, even without a tool, as the second row shows.
    const Case cases[] = {
        {0, false, true, 1, false, {false, false, false, false, false, false, false, false}},
        {0, false, false, 0, true, {false, false, false, false, false, true, true, true}},
        {ToolKinds::PaintLine, false, false, 0, false, {true, false, false, false, false, false, false, false}},
        {ToolKinds::PaintPolygon, false, false, 0, false, {true, false, false, false, false, false, false, false}},
        {ToolKinds::PaintSolidBrush, true, true, 0, false, {true, false, true, false, false, false, false, false}},
        {ToolKinds::PaintSolidBrush, true, false, 0, false, {true, false, false, false, false, false, false, false}},
        {ToolKinds::PaintTracePen, true, true, 0, false, {false, true, true, false, false, false, false, false}},
        {ToolKinds::PaintPolyFill, false, true, 0, false, {false, false, false, false, false, false, false, false}},
        {ToolKinds::PaintPencil, true, true, 0, true, {false, false, true, false, false, true, true, true}},
        {ToolKinds::PaintColorChange, false, false, 0, false, {false, false, false, false, true, false, false, false}},
        {ToolKinds::PaintColorChange, false, false, 1, false, {false, false, false, true, true, false, false, false}},
        {ToolKinds::PaintColorChange, false, false, 2, false, {false, false, false, true, true, false, false, false}},
        {ToolKinds::PaintBucket, false, false, 2, false, {false, false, false, false, false, false, false, false}},
    };
    using Option = void (D2DEditView::*)(CCmdUI*);
    // The index of an option is its place in the view's list, so the eight flags of a case must
    // keep the same order.
    constexpr Option options[] = {
#define ROW(name, id, line) &D2DEditView::name,
        D2DEDITVIEW_OPTION_UPDATES(ROW)
#undef ROW
    };
    auto& changeMode = Property::theProp.toolOptions.changeColorMode;
    // The mode is a program-wide property that would leak into later tests, so its value is kept
    // and put back after the loop.
    const std::int32_t keptMode = changeMode.get();
    for (const Case& c : cases) {
        EditFixture f;
        if (c.kind != 0)
            f.install(c.kind, c.pen);
        f.view->penInRange = c.penInput;
        changeMode.set(c.changeMode);
        f.data.currentSet().pasteMode = c.pasteMode;
        for (std::size_t i = 0; i < std::size(options); ++i) {
            RecordingUI ui;
            // Starting from the opposite of the expected value makes an option that writes nothing
            // fail.
            ui.enabled = !c.enabled[i];
            // An arbitrary mark that must survive: these updates may enable or disable but must
            // leave the check alone.
            ui.checked = 7;
            (f.view.get()->*options[i])(&ui);
            EXPECT_EQ(ui.enabled, c.enabled[i]) << std::hex << c.kind << " option " << i;
            EXPECT_EQ(ui.checked, 7) << "no check mark";
        }
        f.data.currentSet().pasteMode = false;
    }
    changeMode.set(keptMode);
}
