// The paint image view: its command map, the colour search and the
// operations of the colour-conversion pane and the line transfer.
#include "document_view/paintview.h"

#include "common/property/main.h"
#include "d2d/d2dresource/d2dview.h"
#include "d2d/d2dresource/d2dviewbitmap.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/cmd/message_map.h"

namespace Kestrova {

IMPLEMENT_DYNCREATE(PaintView, TolmiView)

PaintView::PaintView() = default;
PaintView::~PaintView() = default;

const MessageMap* PaintView::GetThisMessageMap()
{
    static constexpr MessageMapEntry entries[] = {
        onCommand<&TolmiView::OnTracePenTool>(32854),    onUpdate<&PaintView::OnUpdateTracePenTool>(32854),
        onCommand<&TolmiView::OnSolidBrushTool>(32855),  onUpdate<&PaintView::OnUpdateSolidBrushTool>(32855),
        onCommand<&TolmiView::OnBucketTool>(32856),      onUpdate<&TolmiView::OnUpdateFillTool>(32856),
        onCommand<&TolmiView::OnColorChangeTool>(32857), onUpdate<&TolmiView::OnUpdateFillTool>(32857),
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
void PaintView::SetLineColorToTraceColor(UINT) {}
void PaintView::OnUpdateTraceLineColor(CCmdUI* cmdUI) { cmdUI->Enable(true); }

void PaintView::BeginReplacePreview() {}
void PaintView::BeginExtractPreview() {}
void PaintView::EndPreview() {}
bool PaintView::IsReplacePreviewOn() const { return GetPrivate()->currentSet().replacePreview; }
bool PaintView::IsExtractPreviewOn() const { return GetPrivate()->currentSet().extractPreview; }
void PaintView::PreviewReplaceColors(const std::map<PaletteColor, PaletteColor>&) {}
void PaintView::PreviewExtractColors(const std::set<PaletteColor>&, const std::int32_t&) {}
void PaintView::ReplaceColors(const std::map<PaletteColor, PaletteColor>&) {}
void PaintView::ExtractColors(const std::set<PaletteColor>&, const std::int32_t&) {}
void PaintView::TransferLines(const CRgn&, const SIMD::Bgr24u&, const SIMD::Bgr24u&) {}
bool PaintView::SelectColors(const std::set<PaletteColor>&) { return false; }
bool PaintView::IsColorSearchCurrent(const std::set<PaletteColor>&) const { return false; }
bool PaintView::GetUsedColors(std::set<PaletteColor>&) { return false; }

} // namespace Kestrova
