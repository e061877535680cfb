// TolmiViewPrivate: the engine that every image view window owns, the last
// layer over the editing layer. It ties one view to the rest of the
// program: a message panel over images that may not be edited and over
// colour-conversion previews; a save during a preview writes the
// unconverted pixels; the wheel zooms over the window's frame too; during a
// preview the eyedropper (or a selection tool) is the tool; pen events can
// be offered to the owner window first. Its commands (file browsing,
// registered windows, the one-shot paint operations, the zoom taken from
// another view) are in tolmiviewprivate_commands.cpp.
//
// User-interface thread only: the live-engine count and the registered
// windows are plain process-wide values.
#pragma once

#include "d2d/d2dresource/d2deditview.h"
#include "lib/image/img_base.h"
#include "os/types/bgr24u.h"
#include "resource_ids.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

class CDocument;
class CRgn;
class CWnd;

namespace Kestrova {

class TolmiView;
class TolmiDocument;
class D2DViewMessage;
class ToolBox;
class OptionBar;
class NavigatorPanel;
struct ToolBoxView;
struct OptionBarView;

// Operation-name ids of the engine.
enum : unsigned {
    idOpLineTransfer = IDS_OP_TRANSFER_LINES,
    idOpReplaceColors = 6877,
    idOpExtractColors = 6878,
    idOpToolBars = IDS_TOOLBAR_UPDATE,
};

class TolmiViewPrivate : public D2DEditView {
public:
    TolmiViewPrivate(TolmiView* owner, D2DViewData* viewData);
    ~TolmiViewPrivate() override;

    // ---- Operations of the lower layers replaced here ----
    CDocument* GetDocument() override;
    CDocument* GetImageDocument() override;
    bool OnCreate() override;
    void OnDestroy() override;
    void OnImageLoading() override;
    void OnImageLoaded(const bool& succeeded) override;
    void OnImageSaving() override;
    void OnImageSaved(const bool& succeeded) override;
    void OnImageSavingAs() override;
    void OnImageSavedAs(const bool& succeeded) override;
    bool TransferToGpu(CRenderTarget* target) override;
    bool OnDraw2D(CRenderTarget* target) override;
    void CreateTool() override;
    bool SetEditState(const bool& state) override;
    // The navigator rebuilds its picture of a changed image, and shows the
    // loupe or the view's frame as the pointer moves.
    void OnFullBitmapUpdated() override;
    void OnHover(const SIMD::PointF& point) override;
    void ReleaseDeviceBitmaps() override;
    bool OnMouseWheel(const std::uint32_t& flags, const std::int16_t& delta, const CPoint& screenPoint) override;
    bool OnMouseMove(const CPoint& point) override;
    // Offered to the owner window first while forwardPen is set.
    void OnPenDown(const SIMD::PointerSample& sample, const bool& eraser) override;
    void OnPenMove(std::unique_ptr<SIMD::PointerSampleBatch> batch) override;
    void OnPenUp(std::unique_ptr<SIMD::PointerSampleBatch> batch) override;
    void OnPenDoubleClick() override;
    // The tool box and the option bar follow this view's tool (edit state
    // on only); their error texts are recorded under 6879.
    void UpdateToolBars() override;
    // ID_FINISH_COLOR, ID_TRACE_COLOR (also ID_TRACE_COLOR_SWITCH) and ID_TRANSPARENT_COLOR from the colour-select
    // buttons: the bar under the cursor (the tool box, else the option bar) switches the paint-colour mode; false when
    // neither did. The eraser keeps its colours and answers true.
    bool PaintFinishColor();
    bool PaintTraceColor();
    bool PaintTransparent();
    void OnUpdatePaintFinishColor(CCmdUI* cmdUI);
    void OnUpdatePaintTraceColor(CCmdUI* cmdUI);
    void OnUpdatePaintTransparent(CCmdUI* cmdUI);
    // What the two bars read of this view.
    ToolBoxView toolBoxView() const;
    OptionBarView optionBarView() const;

    // ID_TOOL_SPOIT: the eyedropper, remembered only during a preview.
    void SelectSpoitTool();
    // Ends the current image set's colour-conversion preview.
    void EndPreview();
    // A replace or extract preview is on.
    bool IsPreviewOn() const;

    // ---- Commands (tolmiviewprivate_commands.cpp) ----
    void OnPrevNumber();
    void OnNextNumber();
    void ShowImageOfKind(const std::uint32_t& kind);
    void OnUpdateShowImageOfKind(CCmdUI* cmdUI, const std::uint32_t& kind);
    void RegisterWindow();
    bool PrevRegisteredWindow();
    bool NextRegisteredWindow();
    void ClearRegisteredWindows();
    void OnUpdateRegisterWindow(CCmdUI* cmdUI);
    void OnUpdateStepRegisteredWindow(CCmdUI* cmdUI);
    void OnUpdateClearRegisteredWindows(CCmdUI* cmdUI);
    // ID_PREFERENCES while an image view is active: the settings dialog runs with
    // no preview, no tool and the navigator let go; the view then asks
    // for its tool anew, so the tool is made with the new settings.
    void OnOptions();
    // One complete run of a dedicated paint tool on this view's image,
    // then the remembered tool again; a failure closes the document.
    void TransferLines(const CRgn& region, const SIMD::Bgr24u& lineColor, const SIMD::Bgr24u& eraseColor,
                       CDocument* document);
    void ReplaceColors(const std::map<PaletteColor, PaletteColor>& table, CDocument* document);
    void ExtractColors(const std::set<PaletteColor>& colours, const std::int32_t& width, CDocument* document);
    void ZoomFromView(CWnd* otherView, const bool& animate, const bool& redrawNow);
    // Brings the view of the engine's document forward.
    static void ActivateDocument(TolmiViewPrivate* engine);

    // ---- Members ----
    TolmiView* ownerView;
    TolmiDocument* document;
    // The main frame's bars, looked up when the engine is made (none
    // without a main frame).
    ToolBox* toolBox = nullptr;
    OptionBar* optionBar = nullptr;
    // Pen events go to the owner window first.
    bool forwardPen = false;
    // Over images that may not be edited; made at the first transfer,
    // deleted with the device bitmaps.
    std::unique_ptr<D2DViewMessage> messagePanel;

    // Engines created and not yet destroyed.
    static int liveEngineCount;
    // The registered windows, in the order of registration.
    static std::vector<TolmiViewPrivate*> registeredWindows;

private:
    // The navigator pane while it is bound to this engine, else null.
    NavigatorPanel* boundNavigator() const;
    // The registered-window list may be used: not in single-view mode and
    // no tab groups shown.
    bool paintColorMode(int command);
    void onUpdatePaintColorMode(CCmdUI* cmdUI, int command);
    bool registeredWindowsAvailable() const;
    bool stepRegisteredWindow(int step);
    // Runs a command's body in the error ladder; a failure is shown in an
    // error box naming the image.
    template <class Body>
    bool runCommand(int line, Body&& body);
    // The one-shot frame: nothing on a protected set (or one without a
    // picture when needsImage); else the tool make builds is installed
    // unremembered, run on the edit image when installed, the title
    // refreshed and the remembered tool sent back. A failure is appended
    // under operationId and the document closed.
    template <class Make, class Run>
    void runOneShotTool(const unsigned& operationId, const bool& needsImage, Make&& make, Run&& run,
                        CDocument* document);
};

} // namespace Kestrova
