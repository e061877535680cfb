// The routing frame of the image views' edit commands and update requests:
// every routine of the lists in d2deditview.h is one row here, expanded
// into a call of the frame with the row's tool operation and line.
#include "d2d/d2dresource/d2deditview.h"

#include "afx/cmd/cmd_ui.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/property/main.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "document_view/tool/toolobject.h"

namespace Kestrova {

namespace {

constexpr const char* routingSource = "src\\d2d\\d2dresource\\d2deditview";

bool kindIs(const ToolObject* tool, ToolKind kind) { return tool != nullptr && tool->GetToolKind() == kind; }

// The enabled rules of the option controls (a tool-kind rule is false
// without a tool).
bool penWidthEnabled(const D2DEditView&, const ToolObject* tool)
{
    // Polyline, polygon and solid brush share a bit of 0x610000; the trace
    // pen shares 0x400000 with the solid brush and is excluded by name.
    return tool != nullptr && (tool->GetToolKind() & 0x610000u) != 0 && tool->GetToolKind() != ToolKinds::PaintTracePen;
}
bool tracePenWidthEnabled(const D2DEditView&, const ToolObject* tool) { return kindIs(tool, ToolKinds::PaintTracePen); }
bool pressureEnabled(const D2DEditView& view, const ToolObject* tool)
{
    return view.penInput() && tool != nullptr && tool->IsPenTool();
}
bool changeColorPixelsEnabled(const D2DEditView&, const ToolObject* tool)
{
    return kindIs(tool, ToolKinds::PaintColorChange) &&
           Property::theProp.toolOptions.changeColorMode.get() != Property::ToolOptionsSection::ChangeAll;
}
bool changeColorModeEnabled(const D2DEditView&, const ToolObject* tool)
{
    return kindIs(tool, ToolKinds::PaintColorChange);
}
bool pasteModeOn(const D2DEditView& view, const ToolObject*) { return view.currentSet().pasteMode; }

// The rule of each option routine.
constexpr bool (*OnUpdatePenWidthRule)(const D2DEditView&, const ToolObject*) = penWidthEnabled;
constexpr bool (*OnUpdateTracePenWidthRule)(const D2DEditView&, const ToolObject*) = tracePenWidthEnabled;
constexpr bool (*OnUpdatePressureRule)(const D2DEditView&, const ToolObject*) = pressureEnabled;
constexpr bool (*OnUpdateChangeColorPixelsRule)(const D2DEditView&, const ToolObject*) = changeColorPixelsEnabled;
constexpr bool (*OnUpdateChangeColorModeRule)(const D2DEditView&, const ToolObject*) = changeColorModeEnabled;
constexpr bool (*OnUpdatePasteContentRule)(const D2DEditView&, const ToolObject*) = pasteModeOn;
constexpr bool (*OnUpdatePasteTransparencyRule)(const D2DEditView&, const ToolObject*) = pasteModeOn;
constexpr bool (*OnUpdateEndPasteModeRule)(const D2DEditView&, const ToolObject*) = pasteModeOn;

} // namespace

ErrorSite D2DEditView::routingSite(int line) const
{
    // The current image set at the moment of the report.
    const D2DViewBitmap& set = currentSet();
    return ErrorSite{routingSource, line, set.title, set.path.toQString()};
}

template <class Call>
void D2DEditView::runInFrame(int line, Call&& call)
{
    QString text;
    try {
        std::forward<Call>(call)();
    } catch (...) {
        ErrorLadder::reportCurrent(text, routingSite(line));
    }
    // An empty text adds nothing to the window.
    theErrDlg.Append(idOpPaintTool, text);
}

template <class Call>
void D2DEditView::routeToTool(int line, Call&& call)
{
    ToolObject* current = tool();
    if (current == nullptr)
        return;
    runInFrame(line, [&] { call(*current); });
}

template <class Call>
void D2DEditView::routeUpdate(CCmdUI* cmdUI, bool protectedRow, int line, Call&& call)
{
    ToolObject* current = tool();
    if (current == nullptr || (protectedRow && currentSet().readOnly)) {
        OnUpdateDisabled(cmdUI);
        return;
    }
    runInFrame(line, [&] { call(*current); });
}

template <class Rule>
void D2DEditView::routeOption(CCmdUI* cmdUI, int line, Rule&& rule)
{
    runInFrame(line, [&] { cmdUI->Enable(rule(*this, tool())); });
}

#define D2DEDITVIEW_DEFINE_COMMAND(name, id, line)                                                                     \
    void D2DEditView::name()                                                                                           \
    {                                                                                                                  \
        routeToTool(line, [](ToolObject& current) { current.name(); });                                                \
    }
D2DEDITVIEW_TOOL_COMMANDS(D2DEDITVIEW_DEFINE_COMMAND)
#undef D2DEDITVIEW_DEFINE_COMMAND

#define D2DEDITVIEW_DEFINE_UPDATE(name, id, line, protectedRow)                                                        \
    void D2DEditView::name(CCmdUI* cmdUI)                                                                              \
    {                                                                                                                  \
        routeUpdate(cmdUI, protectedRow, line, [cmdUI](ToolObject& current) { current.name(cmdUI); });                 \
    }
D2DEDITVIEW_TOOL_UPDATES(D2DEDITVIEW_DEFINE_UPDATE)
#undef D2DEDITVIEW_DEFINE_UPDATE

#define D2DEDITVIEW_DEFINE_OPTION(name, id, line)                                                                      \
    void D2DEditView::name(CCmdUI* cmdUI) { routeOption(cmdUI, line, name##Rule); }
D2DEDITVIEW_OPTION_UPDATES(D2DEDITVIEW_DEFINE_OPTION)
#undef D2DEDITVIEW_DEFINE_OPTION

bool D2DEditView::OnEditNoUndo()
{
    if (!HasTool())
        return false;
    runInFrame(editNoUndoLine, [&] {
        if (ToolObject* current = tool())
            current->OnEditNoUndo();
    });
    // The tool is made anew whether or not the switch threw.
    RecreateTool();
    return true;
}

void D2DEditView::OnProtectTraceColor(const SIMD::Bgr24u& colour)
{
    routeToTool(protectTraceColorLine, [&colour](ToolObject& current) { current.OnProtectTraceColor(colour); });
}

void D2DEditView::OnUpdateProtectTraceColor(CCmdUI* cmdUI, const SIMD::Bgr24u& colour)
{
    routeUpdate(cmdUI, true, updateProtectTraceColorLine,
                [cmdUI, &colour](ToolObject& current) { current.OnUpdateProtectTraceColor(cmdUI, colour); });
}

// No ladder: the image set reports its own errors, anything else (a
// current index outside the slots) reaches the caller.
void D2DEditView::ApplyReplacePreview(const std::map<PaletteColor, PaletteColor>& table)
{
    currentSet().BeginReplacePreview(table);
}

void D2DEditView::ApplyExtractPreview(const std::set<PaletteColor>& colours, const std::int32_t& width)
{
    currentSet().BeginExtractPreview(colours, width);
}

} // namespace Kestrova
