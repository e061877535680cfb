// The navigator window's private part and the geometry rules it draws and
// steers by (plain functions, tested without a window).
#pragma once

#include "afx/d2d/d2d_types.h"
#include "afx/d2d/render_target.h"
#include "afx/wnd/wnd.h"
#include "d2d/color_brush_set.h"
#include "d2d/d2d_brush.h"
#include "d2d/d2dresource/d2dcheckerbrush.h"
#include "d2d/d2dresource/d2dnavibmp.h"
#include "lib/simd/coordinate/coordinate_f32x4.h"

#include <QCursor>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <set>

namespace Kestrova {

class D2DNaviWnd;
class D2DView;
class D2DCenterTextFormat;
namespace Property {
class NavigatorPanelSection;
}

inline constexpr unsigned idNaviNoData = 6432;
inline constexpr unsigned idNaviViewErrors = 6437;
inline constexpr unsigned idNaviPasteNotBuilt = 6438;
inline constexpr unsigned idNaviShareFailed = 6442;
inline constexpr unsigned idNaviPictureFailed = 6443;
inline constexpr unsigned idNaviLoupeOutlineFailed = 6444;
inline constexpr unsigned idNaviOutlineFailed = 6445;

// Timers of the window.
enum : UINT_PTR { naviOutlineTimerId = 10, naviRetryTimerId = 12, naviGraceTimerId = 14 };

// 2, 4, 8 or 16 for the setting's index 0..3; any other index 2.
float LoupeMagnificationOf(std::int32_t index);

// Nearest integer, ties to even.
float RoundEven(float v);

// The view's visible area in the navigator: centre, half size (window size
// times the view's half inverse zoom) and the picture scale.
struct ViewFrame {
    D2D1_RECT_F rect{};
    std::array<D2D1_POINT_2F, 4> cross{};
};
ViewFrame ComputeViewFrame(const SIMD::PointF& centre, const SIMD::SizeF& windowSize, float halfInverseScale,
                           const SIMD::SizeF& pictureScale);

// Where the loupe draws: the source (image pixels) around p, cut at the
// image's edges, and the client target that the cut leaves.
struct LoupePlacement {
    D2D1_RECT_F target{};
    D2D1_RECT_F source{};
    bool outside = false;
    bool shown = false;
};
LoupePlacement PlaceLoupe(const SIMD::PointF& p, const SIMD::SizeF& halfExtent, float magnification,
                          const D2D1_RECT_F& client, const SIMD::SizeF& imageSize);

// The rubber band of a zoom drag: the drag rectangle and, centred in it,
// the area with the view window's aspect that the view will show.
struct ZoomBand {
    D2D1_RECT_F drag{};
    D2D1_RECT_F zoom{};
};
ZoomBand ComputeZoomBand(const D2D1_POINT_2F& press, const D2D1_POINT_2F& pointer, const SIMD::SizeF& pictureScale,
                         const SIMD::SizeF& viewWindowSize);

class D2DNaviWndPrivate {
public:
    D2DNaviWndPrivate(CRenderTarget* target, D2DNaviWnd* owner, D2DView* const* viewSlot, UINT controlId);
    virtual ~D2DNaviWndPrivate();

    D2DView* view() const { return viewSlot ? *viewSlot : nullptr; }

    void Draw(CRenderTarget* target);
    void Reset();
    void ReleaseBitmaps();
    void ReleasePictures();
    void ReleasePastePicture();
    void ReleaseMaskOutlines();
    void ReleaseSelectionOutlines();
    void SyncChecker();
    void UpdateViewFrame();
    void RecordError(unsigned id, const QString& detail = QString());
    void ReportError();
    void ScheduleRetry();
    void DrawErrors(CRenderTarget* target);
    void DrawMessage(CRenderTarget* target, const QString& text);
    void DrawOutlinePicture(CRenderTarget* target, D2DNaviSelectBmp* picture);
    // The outline the bound view's tool is drawing, under transform (image
    // to client) at width (image units).
    void DrawEditPath(CRenderTarget* target, const D2D1_MATRIX_3X2_F& transform, float width);

    // Input (D2DNaviWnd's handlers).
    bool IsClick() const;
    void OnLButtonDown(const D2D1_POINT_2F& point);
    void OnMouseMove(const D2D1_POINT_2F& point);
    void OnLButtonUp(const D2D1_POINT_2F& point);
    bool OnRButtonDown();
    bool OnRButtonUp();
    bool OnMouseWheel(UINT flags, short delta, CPoint screenPoint);
    void ShowLoupe(const SIMD::PointF& point);
    void ApplyLoupeZoom();
    bool OnTimer(UINT_PTR id);

    // The text of failures caught while running body, recorded into the
    // error text and reported.
    template <class Body>
    void guarded(int line, Body&& body);

    D2DView* lastView = nullptr;
    const void* lastImageBitmap = nullptr;
    const void* lastPasteBitmap = nullptr;
    std::unique_ptr<D2DSharedBmp32> sharedImage;
    std::unique_ptr<D2DSharedBmp32> sharedPaste;
    std::unique_ptr<D2DNaviBmp> picture;
    std::unique_ptr<D2DNaviBmp> pastePicture;
    std::unique_ptr<D2DNaviSelectBmp> loupeMaskOutline;
    std::unique_ptr<D2DNaviSelectBmp> loupeSelectionOutline;
    D2DCenterTextFormat* messageFormat = nullptr;
    QCursor arrowCursor;
    QCursor loupeCursor;
    QCursor openHandCursor;
    QCursor grabbingCursor;
    D2DNaviWnd* owner;
    D2DView* const* viewSlot;
    UINT controlId;
    Property::NavigatorPanelSection& settings;
    bool grace = true;
    bool loupeShown = false;
    bool brushCircle = false;
    bool drag = false;
    bool loupeOutside = false;
    bool outlineTimerOn = false;
    bool deviceError = false;
    bool retried = false;
    bool failed = false;
    std::int32_t loupeIndex = -1;
    std::int32_t maskPhase = 0;
    std::int32_t selectionPhase = 0;
    std::int32_t checkerCellSize = 8;
    float loupeMagnification = 0.0f;
    float frameLineWidth = 0.0f;
    float loupeLineWidth = 0.0f;
    float savedViewScale = 0.0f;
    QString errorText;
    std::set<QString> waitingErrors;
    std::uint32_t checkerColor1 = 0xFFFFFFFFu;
    std::uint32_t checkerColor2 = 0xFFFFFFFFu;
    std::int32_t clientWidth = 0;
    std::int32_t clientHeight = 0;
    SIMD::SizeF pictureScale;
    SIMD::SizeF loupeHalfExtent;
    SIMD::SizeF imageSize;
    SIMD::PointF savedViewCentre;
    D2D1_POINT_2F pressPoint{};
    D2D1_POINT_2F pointerPoint{};
    SIMD::SizeF clickThreshold;
    D2D1_SIZE_U imagePixelSize{};
    D2D1_SIZE_U pastePixelSize{};
    std::array<D2D1_POINT_2F, 4> frameCross{};
    std::array<D2D1_POINT_2F, 4> loupeCross{};
    D2D1_RECT_F clientRect{};
    D2D1_RECT_F loupeTarget{};
    D2D1_RECT_F loupeSource{};
    D2D1_RECT_F viewFrame{};
    D2D1_RECT_F dragRect{};
    D2D1_RECT_F zoomRect{};
    D2D1_RECT_F brushCircleBox{};
    D2D1_MATRIX_3X2_F loupeTransform{};
    D2D1_MATRIX_3X2_F frameTransform{};
    D2D1_MATRIX_3X2_F outlineTransform{};
    std::unique_ptr<D2DCheckerBrush> checkerBrush;
    std::unique_ptr<D2DSolidColorBrush> rubberBandBrush;
    std::unique_ptr<ColorBrushSet> brushes;
    D2DStrokeStylePtr dashStyle;
    std::array<D2DStrokeStylePtr, 3> phaseStyles;
    std::array<std::unique_ptr<D2DNaviSelectBmp>, 3> maskOutlines;
    std::array<std::unique_ptr<D2DNaviSelectBmp>, 3> selectionOutlines;
    // Set by the drawing, read by the loupe and the timer.
    bool maskOutlinePresent = false;
    bool selectionOutlinePresent = false;
    bool editPathPresent = false;
    // The last message drawn (for the owner's tests).
    QString shownMessage;
    // Reset already ran in the current paint.
    bool resetInPass_ = false;

private:
    void resetOnce();
    void setCursor(const QCursor& cursor);
    void beginDrag();
    void continueDrag();
    void endDrag();
    void cancelDrag();
    void handDrag();
    void moveToPoint(const D2D1_POINT_2F& point);
    void trackZoomRect();
    void drawNormal(CRenderTarget* target, bool pasteMode);
    void drawLoupe(CRenderTarget* target, bool pasteMode);
    bool drawOutline(CRenderTarget* target, bool isMask);
};

} // namespace Kestrova
