// The paint image view: its command map, the colour search and the
// operations of the colour-conversion pane and the line transfer.
#include "document_view/paintview.h"

#include "common/property/main.h"
#include "d2d/d2dresource/d2dview.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "document_view/tolmiviewprivate.h"
#include "document_view/tool/toolobject.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/cmd/message_map.h"
#include "afx/draw/rgn.h"

#include <algorithm>

namespace Kestrova {

IMPLEMENT_DYNCREATE(PaintView, TolmiView)

namespace {

// 32803 to 32809 choose the trace colours in order, 32899 to 32905
// protect them.
constexpr UINT firstTraceLineCommand = 32803;
constexpr UINT firstTraceProtectCommand = 32899;

} // namespace

PaintView::PaintView() = default;
PaintView::~PaintView() = default;

const MessageMap* PaintView::GetThisMessageMap()
{
    static constexpr MessageMapEntry entries[] = {
        // Tools of paint images.
        onCommand<&TolmiView::OnRectSelectTool>(32848),
        onUpdate<&TolmiView::OnUpdateSelectTool>(32848),
        onCommand<&TolmiView::OnEllipseSelectTool>(32849),
        onUpdate<&TolmiView::OnUpdateSelectTool>(32849),
        onCommand<&TolmiView::OnLassoSelectTool>(32850),
        onUpdate<&TolmiView::OnUpdateSelectTool>(32850),
        onCommand<&TolmiView::OnAutoSelectTool>(32851),
        onUpdate<&TolmiView::OnUpdateSelectTool>(32851),
        onCommand<&TolmiView::OnMaskTool>(32852),
        onUpdate<&TolmiView::OnUpdateFillTool>(32852),
        onCommand<&TolmiView::OnTracePenTool>(32854),
        onUpdate<&PaintView::OnUpdateTracePenTool>(32854),
        onCommand<&TolmiView::OnSolidBrushTool>(32855),
        onUpdate<&PaintView::OnUpdateSolidBrushTool>(32855),
        onCommand<&TolmiView::OnBucketTool>(32856),
        onUpdate<&TolmiView::OnUpdateFillTool>(32856),
        onCommand<&TolmiView::OnColorChangeTool>(32857),
        onUpdate<&TolmiView::OnUpdateFillTool>(32857),
        onCommand<&TolmiView::OnRectFillTool>(32858),
        onUpdate<&TolmiView::OnUpdateFillTool>(32858),
        onCommand<&TolmiView::OnEllipseFillTool>(32859),
        onUpdate<&TolmiView::OnUpdateFillTool>(32859),
        onCommand<&TolmiView::OnLassoFillTool>(32860),
        onUpdate<&TolmiView::OnUpdateFillTool>(32860),
        onCommand<&TolmiView::OnPolylineTool>(32861),
        onUpdate<&TolmiView::OnUpdateLineTool>(32861),
        onCommand<&TolmiView::OnPolygonTool>(32862),
        onUpdate<&TolmiView::OnUpdateLineTool>(32862),
        onCommand<&TolmiView::OnPolyFillTool>(32863),
        onUpdate<&TolmiView::OnUpdateFillTool>(32863),
        onCommand<&TolmiView::OnDustTool>(32864),
        onUpdate<&TolmiView::OnUpdateDustTool>(32864),
        // Edit and selection commands, handed to the current tool.
        onCommandRange<&TolmiView::OnEditCommand>(57643, 57644),
        onUpdateRange<&TolmiView::OnUpdateEditCommand>(57643, 57644),
        onCommandEx<&TolmiView::OnEditNoUndo>(32818),
        onCommandRange<&TolmiView::OnEditCommand>(57634, 57635),
        onUpdateRange<&TolmiView::OnUpdateEditCommand>(57634, 57635),
        onCommand<&TolmiView::OnEditPaste>(57637),
        onUpdate<&TolmiView::OnUpdateEditCommand>(57637),
        onCommand<&TolmiView::OnPasteTransfer>(32823),
        onUpdate<&TolmiView::OnUpdatePasteTransfer>(32823),
        onCommandRange<&TolmiView::OnEditCommand>(32821, 32821),
        onUpdateRange<&TolmiView::OnUpdateEditCommand>(32821, 32821),
        onCommandRange<&TolmiView::OnEditCommand>(32824, 32827),
        onUpdateRange<&TolmiView::OnUpdateEditCommand>(32824, 32827),
        onCommandRange<&TolmiView::OnEditCommand>(32928, 32941),
        onUpdateRange<&TolmiView::OnUpdateEditCommand>(32928, 32941),
        // Colour protection and trace-line colours.
        onCommandRange<&TolmiView::OnEditCommand>(32896, 32898),
        onUpdateRange<&TolmiView::OnUpdateEditCommand>(32896, 32898),
        onCommandRange<&PaintView::ProtectTraceColor>(32899, 32905),
        onUpdateRange<&PaintView::OnUpdateProtectTraceColor>(32899, 32905),
        onCommandRange<&TolmiView::OnEditCommand>(32906, 32908),
        onUpdateRange<&TolmiView::OnUpdateEditCommand>(32906, 32908),
        onCommandRange<&PaintView::SetLineColorToTraceColor>(32803, 32809),
        onUpdateRange<&PaintView::OnUpdateTraceLineColor>(32803, 32809),
        // Tool option controls.
        onUpdateRange<&TolmiView::OnUpdateEditCommand>(36641, 36642),
        onUpdateRange<&TolmiView::OnUpdateEditCommand>(36645, 36650),
        onCommandRange<&TolmiView::OnOptionControl>(36641, 36642),
        onCommandRange<&TolmiView::OnOptionControl>(36645, 36647),
        onCommand<&TolmiView::OnPasteContent>(36648),
        onCommand<&TolmiView::OnPasteTransparency>(36649),
        onCommand<&TolmiView::OnEndPasteMode>(36650),
    };
    static constexpr MessageMap map{&TolmiView::GetThisMessageMap, entries};
    return &map;
}

bool PaintView::RefuseInPasteMode(TolmiView& view, CCmdUI* cmdUI)
{
    TolmiViewPrivate* engine = view.GetPrivate();
    if (!engine || !engine->currentSet().pasteMode)
        return false;
    cmdUI->Enable(false);
    cmdUI->SetCheck(0);
    return true;
}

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
    if (PaintView::RefuseInPasteMode(view, cmdUI))
        return;
    TolmiViewPrivate& engine = *view.GetPrivate();
    if (engine.currentSet().readOnly) {
        engine.OnUpdateDisabled(cmdUI);
        return;
    }
    const bool traceMode = Property::theProp.toolOptions.mode.get() == Property::ToolOptionsSection::ModeTraceLine;
    cmdUI->Enable(traceMode == inTraceMode);
    const ToolObject* tool = engine.tool();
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
    GetPrivate()->OnProtectTraceColor(traceColors[std::size_t(id - firstTraceProtectCommand)]);
}

void PaintView::OnUpdateProtectTraceColor(CCmdUI* cmdUI)
{
    GetPrivate()->OnUpdateProtectTraceColor(cmdUI, traceColors[std::size_t(cmdUI->m_nID - firstTraceProtectCommand)]);
}

void PaintView::SetLineColorToTraceColor(UINT id)
{
    D2DView::SetLineColorForAllViews(traceColors[std::size_t(id - firstTraceLineCommand)]);
}

void PaintView::OnUpdateTraceLineColor(CCmdUI* cmdUI)
{
    cmdUI->Enable(true);
    const SIMD::Bgr24u& entry = traceColors[std::size_t(cmdUI->m_nID - firstTraceLineCommand)];
    cmdUI->SetCheck(Property::theProp.toolOptions.line.get() == entry ? 1 : 0);
}

// ---- Previews and the pane's colour work ----

void PaintView::BeginReplacePreview()
{
    D2DViewBitmap& set = GetPrivate()->currentSet();
    set.BeginPreview(set.replacePreview);
}

void PaintView::BeginExtractPreview()
{
    D2DViewBitmap& set = GetPrivate()->currentSet();
    set.BeginPreview(set.extractPreview);
}

void PaintView::EndPreview() { GetPrivate()->currentSet().EndPreview(); }
bool PaintView::IsReplacePreviewOn() const { return GetPrivate()->currentSet().replacePreview; }
bool PaintView::IsExtractPreviewOn() const { return GetPrivate()->currentSet().extractPreview; }
void PaintView::PreviewReplaceColors(const std::map<PaletteColor, PaletteColor>& table)
{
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
    GetPrivate()->TransferLines(region, lineColor, eraseColor, GetDocument());
}

// ---- Colour search ----

bool PaintView::SelectColors(const std::set<PaletteColor>& colours)
{
    D2DViewBitmap& set = GetPrivate()->currentSet();
    ViewBitmap& paint = set.image;
    std::set<PaletteColor> scratch;
    const bool found = !colours.empty() && paint.ContainsAnyPaletteColor(colours, scratch);
    searchColorCount = paint.HasBitmap() ? std::int32_t(paint.image.colorSet().size()) : 0;
    searchColors = colours;
    if (!found)
        return false;
    paint.SelectColorsRegion(ToPixelColorSet(colours), RegionReplace);
    CRgn selection;
    paint.GetSelectionRegion(selection, false);
    set.SetSelectionRegion(selection);
    return true;
}

bool PaintView::ContainsAnyColor(const std::set<PaletteColor>& colours)
{
    ViewBitmap& paint = GetPrivate()->currentSet().image;
    std::set<PaletteColor> scratch;
    return !colours.empty() && paint.HasBitmap() && paint.ContainsAnyPaletteColor(colours, scratch);
}

bool PaintView::IsColorSearchCurrent(const std::set<PaletteColor>& colours)
{
    ViewBitmap& paint = GetPrivate()->currentSet().image;
    const std::int32_t count = paint.HasBitmap() ? std::int32_t(paint.image.colorSet().size()) : 0;
    if (count != searchColorCount || colours.size() != searchColors.size())
        return false;
    return std::all_of(colours.begin(), colours.end(),
                       [&](const PaletteColor& colour) { return searchColors.count(colour) != 0; });
}

bool PaintView::GetUsedColors(std::set<PaletteColor>& colours)
{
    GetPrivate()->currentSet().CollectImageColors(colours);
    return !colours.empty();
}

} // namespace Kestrova
