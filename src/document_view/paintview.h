// PaintView: the view of paint images. Besides the base window's commands
// it takes the painting, drawing and selection tools of paint images, the
// edit, selection, colour-protection and trace-line colour commands and
// the tool option controls, and offers the operations through which the
// colour-conversion pane, the colour list and the line transfer work on
// the paint image it shows (previews, colour replacement and extraction,
// the line transfer, the colour search).
#pragma once

#include "document_view/tolmiview.h"
#include "lib/image/img_base.h"
#include "os/types/bgr24u.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>

class CRgn;

namespace Kestrova {

class PaintView : public TolmiView {
    DECLARE_DYNCREATE(PaintView)
public:
    PaintView();
    ~PaintView() override;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    // ---- Operations of the pane, the colour list and the line transfer ----
    void BeginReplacePreview();
    void BeginExtractPreview();
    void EndPreview();
    bool IsReplacePreviewOn() const;
    bool IsExtractPreviewOn() const;
    void PreviewReplaceColors(const std::map<PaletteColor, PaletteColor>& table);
    void PreviewExtractColors(const std::set<PaletteColor>& colours, const std::int32_t& mode);
    void ReplaceColors(const std::map<PaletteColor, PaletteColor>& table);
    void ExtractColors(const std::set<PaletteColor>& colours, const std::int32_t& mode);
    void TransferLines(const CRgn& region, const SIMD::Bgr24u& lineColor, const SIMD::Bgr24u& eraseColor);
    // Selects every pixel of the given colours; false (selection kept) when
    // none occurs. Records the set and the image's colour count either way.
    bool SelectColors(const std::set<PaletteColor>& colours);
    // Whether the shown paint image holds any of the colours.
    bool ContainsAnyColor(const std::set<PaletteColor>& colours);
    // Whether the last search was for these colours on an image with the
    // same number of distinct colours.
    bool IsColorSearchCurrent(const std::set<PaletteColor>& colours);
    // The colours of the shown image (the preview's or paste's while one
    // runs); true when any.
    bool GetUsedColors(std::set<PaletteColor>& colours);

    // ---- Command handlers of this map ----
    void OnUpdateSolidBrushTool(CCmdUI* cmdUI);
    void OnUpdateTracePenTool(CCmdUI* cmdUI);
    void ProtectTraceColor(UINT id);
    void OnUpdateProtectTraceColor(CCmdUI* cmdUI);
    void SetLineColorToTraceColor(UINT id);
    void OnUpdateTraceLineColor(CCmdUI* cmdUI);

    // Disable and uncheck the item while the view's image set pastes or
    // transfers (while the trace-line colour mode is on); true when they
    // did. The line view's tool updates use them too.
    static bool RefuseInPasteMode(TolmiView& view, CCmdUI* cmdUI);
    static bool RefuseInTraceColorMode(CCmdUI* cmdUI);

    // The colours of the last colour search and the image's number of
    // distinct colours then (-1 before the first search).
    std::set<PaletteColor> searchColors;
    std::int32_t searchColorCount = -1;
    // Red, green, blue, cyan, magenta, yellow, black.
    static constexpr std::array<SIMD::Bgr24u, 7> traceColors{
        SIMD::Bgr24u(0x0000FFu), SIMD::Bgr24u(0x00FF00u), SIMD::Bgr24u(0xFF0000u), SIMD::Bgr24u(0xFFFF00u),
        SIMD::Bgr24u(0xFF00FFu), SIMD::Bgr24u(0x00FFFFu), SIMD::Bgr24u(0x000000u),
    };
};

} // namespace Kestrova
