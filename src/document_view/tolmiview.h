// TolmiView: the window of every image document, on CView (a QWidget). It
// owns one view engine, made in OnCreate and deleted in OnDestroy, and hands
// it the window's messages, view commands, keys and each paint. The window
// decides only which keys mean which command, when a wheel turn or a timer
// tick is ignored, when a hidden tab is not drawn, how activation follows
// the view shown before in the same place, and how its handlers' failures
// reach the shared error window. It also carries the engine's two scroll
// bars as widgets over its right and bottom edges.
//
// The line, paint, cel and reference image views derive from it and add
// their command maps (lineview.h, paintview.h, cellview.h, spoitview.h).
#pragma once

#include "afx/doc/view.h"
#include "d2d/view_scroll_bars.h"
#include "frame_window/tab_sort.h"
#include "lib/simd/coordinate/coordinate_f32x4.h"

#include <QString>

#include <cstdint>
#include <memory>

class CCmdUI;
class CMFCTabCtrl;

namespace Kestrova {

class TolmiDocument;
class TolmiViewPrivate;

class TolmiView : public CView, public TabbedImageView {
    DECLARE_DYNCREATE(TolmiView)
public:
    TolmiView();
    ~TolmiView() override;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    // ---- The view's own virtual operations, in slot order ----
    // Makes the tool box and option bar show this view's tool and options.
    virtual void BindBars();
    // Activation (true) and deactivation of the view.
    virtual void SetActive(const bool& active);
    // Pen hooks the engine offers its window first; true: handled.
    virtual bool OnViewPenDown(SIMD::PointF& point);
    virtual bool OnViewPenMove(SIMD::PointF& point);
    virtual bool OnViewPenUp(SIMD::PointF& point);
    virtual bool OnViewPenDoubleClick(SIMD::PointF& point);

    // ---- Operations other code calls ----
    TolmiViewPrivate* GetPrivate() const { return engine_.get(); }
    TolmiDocument* GetTolmiDocument() const;
    // Posts the command of the tool the image wants, so the tool is made
    // anew through the command route.
    void RecreateTool();
    bool IsBlackMaskShown() const;
    // First showing of a newly opened view.
    void FirstShow(SIMD::PointF& centre, float& scale);
    // Takes the other view's centre and scale.
    void SyncWithView(TolmiView* other);
    // The kind of image the view shows: 0 line, 1 paint, 2 cel, 3 other.
    virtual std::uint8_t GetShownImageKind() const;

    // ---- Class-library overrides ----
    bool PreTranslateMessage(MSG* msg) override;
    // Draws the engine's picture into dc over the client rectangle.
    void OnDraw(CDC* dc) override;
    void OnInitialUpdate() override;
    void OnActivateView(bool activate, CView* activated, CView* deactivated) override;

    // ---- Window messages ----
    int OnCreate(CREATESTRUCT* cs) override;
    void OnDestroy() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnHScroll(UINT code, UINT position);
    void OnVScroll(UINT code, UINT position);
    // The cursor over the client area; true when the engine set it.
    bool OnSetCursor();
    void OnTimer(UINT_PTR id) override;
    void OnKeyDown(UINT ch, UINT repeat, UINT flags) override;
    void OnChar(UINT ch, UINT repeat, UINT flags) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    bool OnMouseWheel(UINT flags, short delta, CPoint point) override;
    LRESULT OnDraw2D(WPARAM wParam, LPARAM lParam);

    // ---- View commands shared by every image view ----
    void OnHandTool();
    void OnUpdateHandTool(CCmdUI* cmdUI);
    void OnSpoitTool();
    void OnUpdateSpoitTool(CCmdUI* cmdUI);
    void OnZoomTool();
    void OnUpdateZoomTool(CCmdUI* cmdUI);
    void OnBlackMask();
    void OnUpdateBlackMask(CCmdUI* cmdUI);
    void OnBlackMaskSync();
    void OnUpdateBlackMaskSync(CCmdUI* cmdUI);
    void OnZoomIn();
    void OnUpdateZoomIn(CCmdUI* cmdUI);
    void OnZoomOut();
    void OnUpdateZoomOut(CCmdUI* cmdUI);
    void OnZoom100();
    void OnUpdateZoom100(CCmdUI* cmdUI);
    void OnFitWidth();
    void OnUpdateFitWidth(CCmdUI* cmdUI);
    void OnFitHeight();
    void OnUpdateFitHeight(CCmdUI* cmdUI);
    void OnFitWindow();
    void OnUpdateFitWindow(CCmdUI* cmdUI);
    void OnPrevNumber();
    void OnNextNumber();
    void OnShowLineImage();
    void OnUpdateShowLineImage(CCmdUI* cmdUI);
    void OnShowPaintImage();
    void OnUpdateShowPaintImage(CCmdUI* cmdUI);
    void OnShowCelImage();
    void OnUpdateShowCelImage(CCmdUI* cmdUI);
    void OnRegisterWindow();
    void OnUpdateRegisterWindow(CCmdUI* cmdUI);
    void OnPrevRegisteredWindow();
    void OnNextRegisteredWindow();
    void OnUpdateStepRegisteredWindow(CCmdUI* cmdUI);
    void OnClearRegisteredWindows();
    void OnUpdateClearRegisteredWindows(CCmdUI* cmdUI);
    void OnPaintFinishColor();
    void OnUpdateCmd32800(CCmdUI* cmdUI);
    void OnPaintTraceColor();
    void OnUpdateCmd32801(CCmdUI* cmdUI);
    void OnPaintTransparent();
    void OnUpdateCmd32802(CCmdUI* cmdUI);
    void OnOptions();

    // ---- Tool, edit and option commands the paint and line views bind ----
    void OnPencilTool();
    void OnTracePenTool();
    void OnSolidBrushTool();
    void OnBucketTool();
    void OnColorChangeTool();
    void OnRectSelectTool();
    void OnEllipseSelectTool();
    void OnLassoSelectTool();
    void OnAutoSelectTool();
    void OnMaskTool();
    void OnRectFillTool();
    void OnEllipseFillTool();
    void OnLassoFillTool();
    void OnPolylineTool();
    void OnPolygonTool();
    void OnPolyFillTool();
    void OnDustTool();
    // ID_TOOL_RECT_SELECT to ID_TOOL_AUTO_SELECT: the kind check only, also on a protected image.
    void OnUpdateSelectTool(CCmdUI* cmdUI);
    // ID_TOOL_POLYLINE, ID_TOOL_POLYGON: protection only.
    void OnUpdateLineTool(CCmdUI* cmdUI);
    // ID_TOOL_DUST_REMOVAL: paste refusal, trace-colour refusal, then protection.
    void OnUpdateDustTool(CCmdUI* cmdUI);
    // ID_TOOL_PENCIL and the line view's ID_TOOL_SOLID_BRUSH: paste refusal, then protection.
    void OnUpdatePencilTool(CCmdUI* cmdUI);
    // ID_TOOL_COLOR_PROTECT, ID_TOOL_BUCKET to ID_TOOL_LASSO_FILL,
    // ID_TOOL_POLYGON_FILL: outside the paste mode the trace-colour refusal,
    // then protection.
    void OnUpdateFillTool(CCmdUI* cmdUI);
    // The edit and selection commands handed to the current tool, and
    // their updates (the item's id picks the tool operation).
    void OnEditCommand(UINT id);
    void OnUpdateEditCommand(CCmdUI* cmdUI);
    // ID_EDIT_CLEAR_UNDO: false when no tool ran, so routing goes on to the frame.
    bool OnEditNoUndo(UINT id);
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    void OnPasteTransfer();
    void OnUpdatePasteTransfer(CCmdUI* cmdUI);
    // ID_BRUSH_WIDTH to ID_CHANGE_COLOR_MODE: the option bar reads its
    // control into the tool options (the colour-change mode refreshes the
    // bars, since it decides whether the pixel count shows).
    void OnOptionControl(UINT id);
    void OnPasteContent();
    void OnPasteTransparency();
    void OnEndPasteMode();

    // ---- How the main frame's tab groups see the view ----
    QString sortTitle() const override;
    fos::wpath_class sortFilePath() const override;
    int sortImageKind() const override;
    void followView(CView& shown) override;

    // The kind of the current image: 0 line, 1 paint, 2 cel, 3 other (a
    // time sheet's view data gives its own kind).
    std::int32_t CurrentImageKind() const;
    // Shows or hides both scroll bars, as the system's ShowScrollBar with
    // both bars does: the client changes as by a resize.
    void ShowScrollBars(bool show);
    // The MDI tab group that holds the view's child frame; none outside
    // tab groups.
    CMFCTabCtrl* GetTabGroup() const;

    // The image view SetActive last activated, and its tab group.
    static inline TolmiView* lastActiveView = nullptr;
    static inline CMFCTabCtrl* lastActiveTabGroup = nullptr;

    // Collects a handler's failure before it goes to the error window.
    QString errorText;

protected:
    QWidget* CreateViewWidget(QWidget* parent) override;
    // Hands errorText to the shared error window under id and empties it.
    void ReportErrors(unsigned id);
    // Runs body in the window's error ladder, the failure into errorText.
    template <class Body>
    bool guarded(int line, Body&& body);
    // The bars show the engine's scroll-bar values.
    void SyncScrollBars();
    // Device pixels of a bar's width.
    std::int32_t barThickness() const;

private:
    std::unique_ptr<TolmiViewPrivate> engine_;
    ViewScrollBars bars_;
};

} // namespace Kestrova
