// The eyedroppers. SpoitTool picks the colour under a click into the whole
// application (message WM_PICKED_COLOR to the main frame); while the image set showed
// a colour-replace or colour-extract preview when the tool was made, it
// reads the picture as it was before the preview. SpoitZoomTool is the
// tool of a reference-image view: at the fit-to-window scale a drag shows
// a zoom rubber band and its release zooms to it, a click picks into the
// view's pane through its SignalColor; zoomed in, a drag pans.
#pragma once

#include "afx/d2d/d2d_types.h"
#include "document_view/tool/toolobject.h"

#include <cstdint>

namespace Kestrova {

class SignalColor;

class SpoitTool : public ToolObject {
public:
    SpoitTool(D2DView* view, D2DViewData* viewData, CRgn* region);
    ~SpoitTool() override;

    ToolKind GetToolKind() const override { return ToolKinds::SpoitTool; }
    void OnLButtonUp() override;

    // Set by the creator from the image set's preview flags; a tool made
    // outside a preview reads the shown image.
    bool replacePreview = false;
    bool extractPreview = false;
};

class SpoitZoomTool : public ToolObject {
public:
    SpoitZoomTool(D2DView* view, D2DViewData* viewData, CRgn* region);
    ~SpoitZoomTool() override;

    ToolKind GetToolKind() const override { return ToolKinds::SpoitZoomTool; }
    void OnLButtonDown() override;
    bool OnLButtonDrag() override;
    void OnLButtonUp() override;
    void Cancel() override;

    // The view's state the tool writes and reads (the view outlives the
    // tool): its zoomed-in flag, its rubber-band flag, the drag and zoom
    // rectangles it draws (window coordinates) and the pane's colour
    // receiver (may be null). Called before the tool is installed.
    void SetLinks(const std::uint8_t* zoomedIn, std::uint8_t* rubberBand, D2D1_RECT_F* dragRect, D2D1_RECT_F* zoomRect,
                  SignalColor* receiver);

    const std::uint8_t* zoomedIn = nullptr;
    std::uint8_t* rubberBand = nullptr;
    D2D1_RECT_F* dragRect = nullptr;
    D2D1_RECT_F* zoomRect = nullptr;
    SignalColor* receiver = nullptr;
    QCursor spoitCursor;
    QCursor zoomCursor;

private:
    // The four view links are set.
    bool linksSet() const;
    // Rubber band on only while the whole image is shown.
    bool bandAllowed() const { return linksSet() && *zoomedIn == 0; }
    void ClearRects();
    // Band hidden, the eyedropper cursor back.
    void HideBand();
    void UpdateRubberBand();
};

} // namespace Kestrova
