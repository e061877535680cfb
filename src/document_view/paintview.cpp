// The paint image view: its command map, the colour search and the
// operations of the colour-conversion pane and the line transfer.
#include "document_view/paintview.h"

#include "common/property/main.h"
#include "d2d/d2dresource/d2dview.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "document_view/image_view_rows.h"
#include "document_view/tolmiviewprivate.h"
#include "document_view/tool/toolobject.h"
#include "resource_ids.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/cmd/message_map.h"
#include "afx/draw/rgn.h"

#include <algorithm>

namespace Kestrova {

IMPLEMENT_DYNCREATE(PaintView, TolmiView)

namespace {

// ID_TRACE_COLOR_RED to ID_TRACE_COLOR_BLACK choose the trace colours in order, ID_PROTECT_TRACE_RED to
// ID_PROTECT_TRACE_BLACK protect them.

} // namespace

PaintView::PaintView() = default;
PaintView::~PaintView() = default;

const MessageMap* PaintView::GetThisMessageMap()
{
    using namespace ImageViewRows;
    // Tools of paint images.
    static constexpr MessageMapEntry paintTools[] = {
        onCommand<&TolmiView::OnAutoSelectTool>(ID_TOOL_AUTO_SELECT),
        onUpdate<&TolmiView::OnUpdateSelectTool>(ID_TOOL_AUTO_SELECT),
        onCommand<&TolmiView::OnMaskTool>(ID_TOOL_COLOR_PROTECT),
        onUpdate<&TolmiView::OnUpdateFillTool>(ID_TOOL_COLOR_PROTECT),
        onCommand<&TolmiView::OnTracePenTool>(ID_TOOL_COLOR_PENCIL),
        onUpdate<&PaintView::OnUpdateTracePenTool>(ID_TOOL_COLOR_PENCIL),
        onCommand<&TolmiView::OnSolidBrushTool>(ID_TOOL_SOLID_BRUSH),
        onUpdate<&PaintView::OnUpdateSolidBrushTool>(ID_TOOL_SOLID_BRUSH),
        onCommand<&TolmiView::OnBucketTool>(ID_TOOL_BUCKET),
        onUpdate<&TolmiView::OnUpdateFillTool>(ID_TOOL_BUCKET),
        onCommand<&TolmiView::OnColorChangeTool>(ID_TOOL_COLOR_CHANGE),
        onUpdate<&TolmiView::OnUpdateFillTool>(ID_TOOL_COLOR_CHANGE),
    };
    // Colour protection and trace-line colours.
    static constexpr MessageMapEntry protection[] = {
        onCommandRange<&TolmiView::OnEditCommand>(ID_MASK_ON, ID_MASK_OFF),
        onUpdateRange<&TolmiView::OnUpdateEditCommand>(ID_MASK_ON, ID_MASK_OFF),
        onCommandRange<&PaintView::ProtectTraceColor>(ID_PROTECT_TRACE_RED, ID_PROTECT_TRACE_BLACK),
        onUpdateRange<&PaintView::OnUpdateProtectTraceColor>(ID_PROTECT_TRACE_RED, ID_PROTECT_TRACE_BLACK),
        onCommandRange<&TolmiView::OnEditCommand>(ID_PROTECT_TRACE_ALL, ID_RELEASE_USER_COLOR_PROTECTION),
        onUpdateRange<&TolmiView::OnUpdateEditCommand>(ID_PROTECT_TRACE_ALL, ID_RELEASE_USER_COLOR_PROTECTION),
        onCommandRange<&PaintView::SetLineColorToTraceColor>(ID_TRACE_COLOR_RED, ID_TRACE_COLOR_BLACK),
        onUpdateRange<&PaintView::OnUpdateTraceLineColor>(ID_TRACE_COLOR_RED, ID_TRACE_COLOR_BLACK),
    };
    // Tool option controls.
    static constexpr MessageMapEntry options[] = {
        onUpdateRange<&TolmiView::OnUpdateEditCommand>(ID_BRUSH_WIDTH, ID_TRACE_PEN_WIDTH),
        onUpdateRange<&TolmiView::OnUpdateEditCommand>(ID_PRESSURE, ID_PASTE_END),
        onCommandRange<&TolmiView::OnOptionControl>(ID_BRUSH_WIDTH, ID_TRACE_PEN_WIDTH),
        onCommandRange<&TolmiView::OnOptionControl>(ID_PRESSURE, ID_CHANGE_COLOR_MODE),
    };
    // The groups hold 6, 12, 14, 15, 8, 4 and 3 rows, 62 together. Three of them are this view's
    // own; the other four come from the shared rows.
    static constexpr auto entries =
        joinRows(selectTools, paintTools, shapeTools, editCommands, protection, options, pasteCommands);
    // TolmiView's map is the parent, so commands that paint images do not treat specially need no
    // row here.
    static constexpr MessageMap map{&TolmiView::GetThisMessageMap, entries};
    return &map;
}

// A return of true means the item is settled and the caller must stop, or it would overwrite the
// disabled state. On false the item has not been touched.
bool PaintView::RefuseInPasteMode(TolmiView& view, CCmdUI* cmdUI)
{
    TolmiViewPrivate* engine = view.GetPrivate();
    if (!engine || !engine->currentSet().pasteMode)
        return false;
    cmdUI->Enable(false);
    cmdUI->SetCheck(0);
    return true;
}

// The mode is read from the global tool options, not from a view, so the answer is the same for
// all paint views at a given moment.
bool PaintView::RefuseInTraceColorMode(CCmdUI* cmdUI)
{
    if (Property::theProp.toolOptions.mode.get() != Property::ToolOptionsSection::ModeTraceLine)
        return false;
    cmdUI->Enable(false);
    cmdUI->SetCheck(0);
    return true;
}

namespace {

// The solid brush and the colour pencil of paint images: refused while the
// set pastes, disabled on a protected image; otherwise exactly one of the
// two is offered, by the trace-line colour mode.
void updatePenPair(PaintView& view, CCmdUI* cmdUI, bool inTraceMode, ToolKind kind)
{
    // The paste test comes first, so a pasting set refuses both tools whatever its read-only flag
    // or the colour mode says.
    if (PaintView::RefuseInPasteMode(view, cmdUI))
        return;
    TolmiViewPrivate& engine = *view.GetPrivate();
    // A read-only set hands the whole update to the engine's handler for disabled items; the
    // colour mode is not consulted.
    if (engine.currentSet().readOnly) {
        engine.OnUpdateDisabled(cmdUI);
        return;
    }
    const bool traceMode = Property::theProp.toolOptions.mode.get() == Property::ToolOptionsSection::ModeTraceLine;
    // With the trace-line mode on, the colour pencil (inTraceMode true) is enabled and the solid
    // brush (false) disabled; with it off the two swap.
    cmdUI->Enable(traceMode == inTraceMode);
    const ToolObject* tool = engine.tool();
    // The check mark follows the current tool and not the mode, so a tool that is still current
    // stays checked even when its item has just been disabled.
    cmdUI->SetCheck(tool != nullptr && tool->GetToolKind() == kind ? 1 : 0);
}

} // namespace

void PaintView::OnUpdateSolidBrushTool(CCmdUI* cmdUI)
{
    updatePenPair(*this, cmdUI, false, ToolKinds::PaintSolidBrush);
}

void PaintView::OnUpdateTracePenTool(CCmdUI* cmdUI) { updatePenPair(*this, cmdUI, true, ToolKinds::PaintTracePen); }

void PaintView::ProtectTraceColor(UINT id)
{
    // The offset from the first id is the index into traceColors: the first id gives 0, red, and
    // the id three above it gives 3, cyan. The ids must therefore be consecutive and in the order
    // of the table, and the map's range must not reach past its seven entries.
    GetPrivate()->OnProtectTraceColor(traceColors[std::size_t(id - ID_PROTECT_TRACE_RED)]);
}

void PaintView::OnUpdateProtectTraceColor(CCmdUI* cmdUI)
{
    // An update handler gets no id argument, so the index comes from the item's own m_nID, with
    // the same offset rule as ProtectTraceColor.
    GetPrivate()->OnUpdateProtectTraceColor(cmdUI, traceColors[std::size_t(cmdUI->m_nID - ID_PROTECT_TRACE_RED)]);
}

void PaintView::SetLineColorToTraceColor(UINT id)
{
    // This is a static call that takes no view: the chosen line colour goes to all views, not just
    // to the one that received the command.
    D2DView::SetLineColorForAllViews(traceColors[std::size_t(id - ID_TRACE_COLOR_RED)]);
}

void PaintView::OnUpdateTraceLineColor(CCmdUI* cmdUI)
{
    cmdUI->Enable(true);
    const SIMD::Bgr24u& entry = traceColors[std::size_t(cmdUI->m_nID - ID_TRACE_COLOR_RED)];
    // The item is checked when the line colour in the tool options equals its table entry. A line
    // colour outside the seven trace colours leaves all of these items unchecked.
    cmdUI->SetCheck(Property::theProp.toolOptions.line.get() == entry ? 1 : 0);
}

// ---- Previews and the pane's colour work ----

void PaintView::BeginReplacePreview()
{
    D2DViewBitmap& set = GetPrivate()->currentSet();
    // The flag handed over names the kind of preview to begin; IsReplacePreviewOn reads the same
    // flag. BeginExtractPreview works alike with extractPreview.
    set.BeginPreview(set.replacePreview);
}

void PaintView::BeginExtractPreview()
{
    D2DViewBitmap& set = GetPrivate()->currentSet();
    set.BeginPreview(set.extractPreview);
}

// One call ends either kind of preview, since the image set is not told which one was running.
void PaintView::EndPreview() { GetPrivate()->currentSet().EndPreview(); }
bool PaintView::IsReplacePreviewOn() const { return GetPrivate()->currentSet().replacePreview; }
bool PaintView::IsExtractPreviewOn() const { return GetPrivate()->currentSet().extractPreview; }
void PaintView::PreviewReplaceColors(const std::map<PaletteColor, PaletteColor>& table)
{
    // The preview works on the engine alone, whereas ReplaceColors also hands over the document.
    GetPrivate()->ApplyReplacePreview(table);
}

void PaintView::PreviewExtractColors(const std::set<PaletteColor>& colours, const std::int32_t& mode)
{
    GetPrivate()->ApplyExtractPreview(colours, mode);
}

void PaintView::ReplaceColors(const std::map<PaletteColor, PaletteColor>& table)
{
    GetPrivate()->ReplaceColors(table, GetDocument());
}

void PaintView::ExtractColors(const std::set<PaletteColor>& colours, const std::int32_t& width)
{
    // The tool reads the width when it paints: a copy that lives for the run.
    const std::int32_t runWidth = width;
    GetPrivate()->ExtractColors(colours, runWidth, GetDocument());
}

void PaintView::TransferLines(const CRgn& region, const SIMD::Bgr24u& lineColor, const SIMD::Bgr24u& eraseColor)
{
    // The view adds its document to the caller's region and colours; the transfer itself is done
    // by the engine.
    GetPrivate()->TransferLines(region, lineColor, eraseColor, GetDocument());
}

// ---- Colour search ----

bool PaintView::SelectColors(const std::set<PaletteColor>& colours)
{
    D2DViewBitmap& set = GetPrivate()->currentSet();
    ViewBitmap& paint = set.image;
    std::set<PaletteColor> scratch;
    // An empty set counts as not found without asking the image. The scratch set only satisfies
    // the call; its content is not used here.
    const bool found = !colours.empty() && paint.ContainsAnyPaletteColor(colours, scratch);
    // The count and the colours are recorded before the early return, so a search without a hit is
    // also remembered and IsColorSearchCurrent can recognise it. An image without a bitmap is
    // recorded as 0 colours.
    searchColorCount = paint.HasBitmap() ? std::int32_t(paint.image.colorSet().size()) : 0;
    searchColors = colours;
    if (!found)
        return false;
    // The image builds the selection from pixel colours, so the palette colours are converted
    // first. RegionReplace makes the hits take the place of the earlier selection instead of
    // adding to it.
    paint.SelectColorsRegion(ToPixelColorSet(colours), RegionReplace);
    CRgn selection;
    paint.GetSelectionRegion(selection, false);
    // The region is read back from the image and given to the set, so that both hold the same
    // selection.
    set.SetSelectionRegion(selection);
    return true;
}

bool PaintView::ContainsAnyColor(const std::set<PaletteColor>& colours)
{
    ViewBitmap& paint = GetPrivate()->currentSet().image;
    std::set<PaletteColor> scratch;
    // Unlike SelectColors this records nothing and leaves the selection alone, so it does not
    // disturb the remembered search.
    return !colours.empty() && paint.HasBitmap() && paint.ContainsAnyPaletteColor(colours, scratch);
}

bool PaintView::IsColorSearchCurrent(const std::set<PaletteColor>& colours)
{
    ViewBitmap& paint = GetPrivate()->currentSet().image;
    const std::int32_t count = paint.HasBitmap() ? std::int32_t(paint.image.colorSet().size()) : 0;
    // Before the first search searchColorCount is -1, which no real count equals, so the answer is
    // false. If the search ran on 12 distinct colours and an edit has since added a thirteenth,
    // the search is no longer current.
    if (count != searchColorCount || colours.size() != searchColors.size())
        return false;
    // The sizes are already known to be equal, so finding each given colour among the remembered
    // ones proves the two sets identical.
    return std::all_of(colours.begin(), colours.end(),
                       [&](const PaletteColor& colour) { return searchColors.count(colour) != 0; });
}

bool PaintView::GetUsedColors(std::set<PaletteColor>& colours)
{
    GetPrivate()->currentSet().CollectImageColors(colours);
    return !colours.empty();
}

} // namespace Kestrova
