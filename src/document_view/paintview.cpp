// The paint image view: its command map, the colour search and the
// operations of the colour-conversion pane and the line transfer.
#include "document_view/paintview.h"

#include "common/property/main.h"
#include "d2d/d2dresource/d2dview.h"
#include "d2d/d2dresource/d2dviewbitmap.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/cmd/message_map.h"
#include "afx/draw/rgn.h"

#include <algorithm>

namespace Kestrova {

IMPLEMENT_DYNCREATE(PaintView, TolmiView)

namespace {

// 32803 to 32809 choose the trace colours in order.
constexpr UINT firstTraceLineCommand = 32803;

} // namespace

PaintView::PaintView() = default;
PaintView::~PaintView() = default;

const MessageMap* PaintView::GetThisMessageMap()
{
    static constexpr MessageMapEntry entries[] = {
        // Tools of paint images.
        onCommand<&TolmiView::OnTracePenTool>(32854),
        onUpdate<&PaintView::OnUpdateTracePenTool>(32854),
        onCommand<&TolmiView::OnSolidBrushTool>(32855),
        onUpdate<&PaintView::OnUpdateSolidBrushTool>(32855),
        onCommand<&TolmiView::OnBucketTool>(32856),
        onUpdate<&TolmiView::OnUpdateFillTool>(32856),
        onCommand<&TolmiView::OnColorChangeTool>(32857),
        onUpdate<&TolmiView::OnUpdateFillTool>(32857),
        // Trace-line colours.
        onCommandRange<&PaintView::SetLineColorToTraceColor>(32803, 32809),
        onUpdateRange<&PaintView::OnUpdateTraceLineColor>(32803, 32809),
    };
    static constexpr MessageMap map{&TolmiView::GetThisMessageMap, entries};
    return &map;
}

bool PaintView::RefuseInPasteMode(TolmiView& view, CCmdUI* cmdUI)
{
    D2DView* engine = view.GetPrivate();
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

void PaintView::OnUpdateSolidBrushTool(CCmdUI* cmdUI) { cmdUI->Enable(false); }
void PaintView::OnUpdateTracePenTool(CCmdUI* cmdUI) { cmdUI->Enable(false); }
void PaintView::ProtectTraceColor(UINT) {}
void PaintView::OnUpdateProtectTraceColor(CCmdUI* cmdUI) { cmdUI->Enable(false); }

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
void PaintView::PreviewReplaceColors(const std::map<PaletteColor, PaletteColor>&) {}
void PaintView::PreviewExtractColors(const std::set<PaletteColor>&, const std::int32_t&) {}
void PaintView::ReplaceColors(const std::map<PaletteColor, PaletteColor>&) {}
void PaintView::ExtractColors(const std::set<PaletteColor>&, const std::int32_t&) {}
void PaintView::TransferLines(const CRgn&, const SIMD::Bgr24u&, const SIMD::Bgr24u&) {}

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
