// The view engine's base: construction, the device bitmaps and redraw
// requests, the colour at an image point, resource counts, the collected
// errors and their overlay, the outline displays' areas, painting, and the
// life cycle.
#include "d2d/d2dresource/d2dview.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/d2d/brush.h"
#include "afx/d2d/render_target.h"
#include "afx/d2d/window_render.h"
#include "afx/draw/dc.h"
#include "afx/wnd/wnd.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/error/result.h"
#include "common/os/system.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "d2d/center_text_format.h"
#include "d2d/color_brush_set.h"
#include "d2d/d2dresource/d2dcheckerbrush.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "d2d/d2dresource/d2dviewselect.h"
#include "document_view/tolmidocument.h"
#include "document_view/tolmiview.h"
#include "frame_window/mainframe.h"

#include <QApplication>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace Kestrova {

// The views from Initialize until OnDestroy, as plain pointers that own nothing. A view must take
// itself out before it is freed, because ReloadOtherViews and EnsureFullBitmap dereference the
// entries.
std::set<D2DView*> liveViews;
// The part of liveViews whose owner window is a TolmiView.
std::set<D2DView*> liveImageViews;
std::array<bool, 4> blackMaskByKind{};

namespace {

// Asks for the keys held at this moment instead of those of the last event handled. The bits index
// the table in GetModifierKeyState, so their order must match it.
std::int32_t heldModifiers()
{
    const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    return (held.testFlag(Qt::ShiftModifier) ? 1 : 0) | (held.testFlag(Qt::ControlModifier) ? 2 : 0) |
           (held.testFlag(Qt::AltModifier) ? 4 : 0);
}

} // namespace

// GetModifierKeyState and ActivateView call through these pointers, so another function of the
// same signature can be put in their place. Neither is tested before its call, so they must not be
// null.
bool (*D2DView::freeMemoryQuery)(std::uint64_t&, std::uint64_t&) = &OS::chkFreeMemory;
std::int32_t (*D2DView::modifierQuery)() = &heldModifiers;

namespace {

constexpr const char* viewSource = "src/d2d/d2dresource/d2dview";

// The overlay's face at its size and weight (a family that is not installed
// falls back to the program's CJK font).
constexpr float overlayFontSize = 16.0f;
const QString overlayFontFamily = QStringLiteral("Verdana");

// The view's checker: the background pair in cells of checkerSize, alpha
// ignored, repeated from the target's origin.
constexpr D2D1_BITMAP_PROPERTIES checkerTileProperties =
    D2D1::BitmapProperties(D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_IGNORE));
// Wrapping repeats the tile in both directions, and nearest-neighbour sampling keeps the cell
// edges hard.
constexpr D2D1_BITMAP_BRUSH_PROPERTIES checkerBrushProperties{D2D1_EXTEND_MODE_WRAP, D2D1_EXTEND_MODE_WRAP,
                                                              D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR};

// This and the next constant are positions in ColorBrushSet, so they must follow any change of its
// order.
constexpr std::size_t overlayVeilBrush = 10;
constexpr std::size_t overlayInkBrush = 11;

// Kinds outside 0 to 3 are treated as 3, so both -1 and 7 give 3 and a four-entry table is never
// read out of range.
std::int32_t kindIndex(std::int32_t kind) { return kind >= 0 && kind <= 3 ? kind : 3; }

} // namespace

// Runs the body and turns any exception into text, with the caller's line as its site. The body
// can also report a failure without throwing by filling the text it is given. An empty result
// therefore means success, and text left over from a step that succeeded would count as an error.
// A return inside a body leaves only the body, not the calling method.
template <class Body>
QString D2DView::guarded(int line, Body&& body)
{
    QString text;
    try {
        body(text);
    } catch (...) {
        ErrorLadder::reportCurrent(text, ErrorSite{viewSource, line, QString(), QString()});
    }
    return text;
}

D2DView::D2DView(CWnd* owner, D2DViewData* data, const bool& scrollBarsShown)
    : ownerWnd(owner), mainFrame(GetMainFrame()), viewData(data), showScrollBars(scrollBarsShown),
      pendingRect(0, 0, 0, 0)
{
    // The target may be null here. The parts below are given the addresses of this view's own
    // members, so the view has to stay where it is while they live.
    CRenderTarget* target = ownerWnd != nullptr ? ownerWnd->GetRenderTarget() : nullptr;
    selectDisplay = std::make_unique<D2DViewSelect>(target, &scaledData);
    maskDisplay = std::make_unique<D2DViewSelect>(target, &scaledData);
    checkerBrush = std::make_unique<D2DCheckerBrush>(target, &backgroundColor1, &backgroundColor2, &checkerSize,
                                                     checkerTileProperties, checkerBrushProperties);
    brushes = std::make_unique<ColorBrushSet>(target);
}

// OnDestroy deletes the format too and sets the pointer to null, so this deletes it only when
// OnDestroy did not get that far.
D2DView::~D2DView() { delete errorTextFormat; }

D2DViewBitmap& D2DView::currentSet() const { return viewData->currentSet(); }

// A composition has a kind of its own, which takes the place of the current set's kind.
std::int32_t D2DView::ShownKind() const
{
    if (viewData->isCompose_)
        return viewData->composeKind;
    return currentSet().kind;
}

std::int32_t D2DView::GetImageState() const { return ShownKind(); }

// ---- Device bitmaps ----

void D2DView::ReleaseDeviceBitmaps()
{
    fullBitmap.reset();
    scaledBitmap.reset();
}

// Nothing is loaded here: both bitmaps are dropped, and the next TransferToGpu builds them again.
// No repaint is requested either.
void D2DView::ReloadBitmaps()
{
    ReleaseDeviceBitmaps();
    currentSet().UpdateGpuUsage(false);
}

void D2DView::ReloadOtherViews(const D2DView* skip)
{
    // The loop runs over a copy, so a view that joins or leaves liveViews during a reload cannot
    // invalidate the iteration.
    const std::set<D2DView*> views = liveViews;
    for (D2DView* view : views) {
        // A view without a full bitmap has nothing worth giving up and is passed over.
        if (view != skip && view->fullBitmap)
            view->ReloadBitmaps();
    }
}

// Makes, fills or updates the full image bitmap, whichever is due, and returns true when it is
// current. On failure both device bitmaps are dropped. With quiet set the failure is not recorded,
// which lets EnsureFullBitmap try, free memory and try again.
bool D2DView::BuildFullBitmap(CRenderTarget* target, const bool& quiet)
{
    // Only a bitmap that was made or brought up to date is news to the
    // navigator; a paint that finds it current rebuilds nothing there.
    bool updated = false;
    QString text = guarded(__LINE__, [&](QString& error) {
        // Takes the bitmap's own error text and notes whether the device ran short, which later
        // picks the banner of the overlay.
        auto takeFailure = [&] {
            auto [bitmapText, device] = fullBitmap->TakeErrorText();
            gpuMemoryShortage = device;
            error = LoadStringToWstr(idBuildFullBitmapFailed) + u'\n' + bitmapText;
        };
        if (!fullBitmap) {
            // At 96 DPI one Direct2D unit is one pixel, so drawing coordinates can be given in
            // device pixels.
            target->SetDpi(D2D1::SizeF(96, 96));
            fullBitmap = std::make_unique<D2DBmp32>(target, viewData, &blackMask, false);
            selectDisplayDirty = maskDisplayDirty = true;
            fullBitmapDirty = false;
        }
        // An invalid bitmap is created whole; a valid one that is dirty gets only pendingRect. A
        // valid one without pending changes is left alone and the call still succeeds.
        if (!fullBitmap->IsValid()) {
            if (FAILED(fullBitmap->Create(target))) {
                takeFailure();
                return;
            }
            selectDisplayDirty = maskDisplayDirty = true;
            fullBitmapDirty = false;
            // A new bitmap holds the whole image: what was pending is in it.
            pendingRect = SIMD::Rect(0, 0, 0, 0);
            // The display bitmap is made from this one, so the mark makes TransferToGpu rebuild it
            // as well.
            scaledBitmapDirty = true;
            updated = true;
        } else if (fullBitmapDirty) {
            if (FAILED(fullBitmap->UpdateRect(pendingRect))) {
                takeFailure();
                return;
            }
            fullBitmapDirty = false;
            pendingRect = SIMD::Rect(0, 0, 0, 0);
            scaledBitmapDirty = true;
            updated = true;
        }
    });
    if (text.isEmpty()) {
        if (updated)
            OnFullBitmapUpdated();
        return true;
    }
    // Without a bitmap object its construction itself threw, so takeFailure never ran and the
    // heading has to be added here.
    if (!fullBitmap && !quiet)
        text = LoadStringToWstr(idBuildFullBitmapFailed) + u'\n' + text;
    // The next attempt starts from nothing and not from a half-filled bitmap.
    ReloadBitmaps();
    if (!quiet)
        AddError(idOpTransferToGpu, text, false);
    return false;
}

bool D2DView::EnsureFullBitmap()
{
    // A valid bitmap is accepted as it is, even with changes still pending in pendingRect.
    if (fullBitmap && fullBitmap->IsValid())
        return true;
    CRenderTarget* target = ownerWnd != nullptr ? ownerWnd->GetRenderTarget() : nullptr;
    if (target == nullptr)
        return false;
    if (BuildFullBitmap(target, true))
        return true;
    const std::set<D2DView*> views = liveViews;
    for (D2DView* view : views) {
        // After a failed first try the inactive views give up their device bitmaps; the active one
        // keeps its own. The second try below is the last.
        if (view != nullptr && !view->isActive && view->fullBitmap)
            view->ReleaseDeviceBitmaps();
    }
    return BuildFullBitmap(target, true);
}

void D2DView::RedrawImageRect(const SIMD::Rect& rect, const bool& deferred)
{
    // An invalid rectangle asks for nothing, not for a full redraw.
    if (!rect.isValid())
        return;
    const D2DViewBitmap& set = currentSet();
    // The rectangle includes its last pixel: an image of 640 x 480 gives 0, 0, 639, 479. If the
    // layout still holds another size, the geometry is taken again before anything is drawn; a
    // composition skips this.
    const SIMD::Rect shown(0, 0, std::int32_t(set.width) - 1, std::int32_t(set.height) - 1);
    if (!(shown.bounds() == scaledData.imageRect.bounds()) && !viewData->isCompose_)
        UpdateImageGeometry();
    // Only the active view with a bitmap updates at once. Other views, and deferred calls, collect
    // the area for their next paint.
    if (isActive && !deferred && fullBitmap) {
        const QString text = guarded(__LINE__, [&](QString& error) {
            const HRESULT hr = fullBitmap->UpdateRect(rect);
            if (IsSucceededFuncAddMsg(hr, error, viewSource, __LINE__)) {
                // The text decides between success and failure below, so nothing may remain in it
                // after an update that worked.
                error.clear();
                return;
            }
            error += fullBitmap->TakeErrorText().first;
            // A failure for which the bitmap has no text is described by its result code.
            if (error.isEmpty())
                error = GetErrorMessage(hr);
        });
        if (text.isEmpty()) {
            scaledBitmapDirty = true;
            Invalidate();
            OnFullBitmapUpdated();
            return;
        }
        // After this the code goes on to the deferred way, so the area that failed is tried again
        // at the next paint.
        AddError(idOpRedrawImageRect, text, true);
    }
    fullBitmapDirty = true;
    // A rectangle of four zeros stands for nothing pending. Uniting with it would stretch the area
    // to the origin, so the new one replaces it. Real areas are joined: 10, 10, 20, 20 with 50, 5,
    // 60, 15 gives 10, 5, 60, 20.
    pendingRect = pendingRect.isValid() && !(pendingRect.bounds() == SIMD::Rect(0, 0, 0, 0).bounds())
                      ? pendingRect.united(rect)
                      : rect;
    Invalidate();
    // The pixel under a still pointer may be one that changed.
    if (isActive && statusReadoutPoint)
        ShowColorInStatusBar(*statusReadoutPoint);
}

// The point is the caller's own and is changed: it comes back clamped to the image size. The
// result is empty when no pixel could be read.
std::optional<std::uint32_t> D2DView::GetImageColor(SIMD::PointF& point)
{
    std::optional<std::uint32_t> result;
    const QString text = guarded(__LINE__, [&](QString&) {
        point.setX(std::clamp(point.x(), 0.0f, scaledData.imageSize.width()));
        point.setY(std::clamp(point.y(), 0.0f, scaledData.imageSize.height()));
        const auto x = static_cast<std::int32_t>(point.x());
        const auto y = static_cast<std::int32_t>(point.y());
        auto pixelOf = [&](const D2DViewBitmap& set) -> std::optional<std::uint32_t> {
            if (!set.image.HasBitmap())
                return std::nullopt;
            const auto& source = set.image.image.source();
            // The pixel data is read directly, so this test has to keep the coordinates inside the
            // bitmap; clamping to the image size alone does not.
            if (x < 0 || y < 0 || x >= source.width() || y >= source.height())
                return std::nullopt;
            // Rows are stepped in bytes and columns in 32-bit pixels. With a stride of 2560, x 5
            // and y 3 the pixel starts at byte 3 * 2560 + 5 * 4 = 7700.
            return reinterpret_cast<const std::uint32_t*>(source.start() + std::ptrdiff_t(y) * source.strideBytes())[x];
        };
        if (viewData->isCompose_) {
            // The contexts are searched from last to first, and the first pixel that is not fully
            // transparent wins. If there is none, the current set's pixel is the answer.
            for (std::size_t i = viewData->contexts.size(); i-- > 0;) {
                const auto pixel = pixelOf(viewData->contexts[i]->current());
                if (pixel && (*pixel >> 24) != 0) {
                    result = pixel;
                    return;
                }
            }
        }
        result = pixelOf(currentSet());
    });
    // A point without a pixel is no error: its text is empty, and AddError ignores that.
    if (!result)
        AddError(idOpImageColor, text, true);
    return result;
}

std::uint32_t D2DView::CountDisplayResources()
{
    // Counts what still has to be made, so a valid full bitmap adds nothing.
    std::uint32_t count = fullBitmap && fullBitmap->IsValid() ? 0u : 9u;
    const std::int32_t kind = ShownKind();
    if (kind != D2DViewBitmap::KindLine && kind != D2DViewBitmap::KindPaint)
        return count;
    if (selectDisplay)
        count += selectDisplay->CountResources();
    if (!currentSet().readOnly && maskDisplay)
        count += maskDisplay->CountResources();
    return count;
}

// The full count for a kind, without looking at what a view already has: 9 + 18 = 27 for a line
// image, 9 + 2 * 18 = 45 for an editable paint image, and 9 for the rest, read-only paint
// included.
std::uint32_t D2DView::DisplayResourceCountOfKind(const std::int32_t& kind, const bool& readOnly)
{
    constexpr std::uint32_t outlineDisplay = 18;
    if (kind == D2DViewBitmap::KindLine)
        return 9 + outlineDisplay;
    if (kind == D2DViewBitmap::KindPaint && !readOnly)
        return 9 + 2 * outlineDisplay;
    return 9;
}

std::int32_t D2DView::GetModifierKeyState()
{
    // By Shift | Ctrl << 1 | Alt << 2: none 0, Shift 1, Ctrl 2, Alt 3,
    // Shift+Ctrl 4, Shift+Alt 5, Ctrl+Alt 6, all three 7.
    static constexpr std::int32_t codes[8] = {0, 1, 2, 4, 3, 5, 6, 7};
    // Shift+Ctrl gives bits 1 | 2 = 3 and so code 4, while Alt alone gives bits 4 and code 3. The
    // mask keeps the index inside the table whatever the query returns.
    return codes[modifierQuery() & 7];
}

bool D2DView::IsPointInClient(const CPoint& screenPoint) const
{
    if (ownerWnd == nullptr || ownerWnd->widget() == nullptr)
        return false;
    const QWidget* widget = ownerWnd->widget();
    const QPoint global(screenPoint.x, screenPoint.y);
    // The owner itself must be under the point: not a window over it, nor
    // one of its scroll bars.
    if (QApplication::widgetAt(global) != widget)
        return false;
    // The client size is in device pixels, so the widget's position is scaled to match: 100 at a
    // ratio of 1.5 becomes 150. The right and bottom edges no longer belong to the client.
    const QPointF device = QPointF(widget->mapFromGlobal(global)) * widget->devicePixelRatioF();
    const D2D1_SIZE_U client = ClientDeviceSize();
    return device.x() >= 0 && device.y() >= 0 && device.x() < qreal(client.width) && device.y() < qreal(client.height);
}

void D2DView::ClearStatusBarColor()
{
    // Forgetting the point first stops RedrawImageRect from bringing the colour back after a later
    // change.
    statusReadoutPoint.reset();
    const QString text = guarded(__LINE__, [&](QString&) {
        if (mainFrame != nullptr)
            mainFrame->ClearStatusPixel();
    });
    AddError(idOpClearStatusColor, text, true);
}

void D2DView::ShowColorInStatusBar(const SIMD::PointF& point)
{
    const QString text = guarded(__LINE__, [&](QString&) {
        const auto x = static_cast<std::int32_t>(point.x());
        const auto y = static_cast<std::int32_t>(point.y());
        std::uint32_t colour = 0;
        if (viewData->isCompose_) {
            // The last context is asked first, and here the whole pixel value must differ from
            // zero, where GetImageColor looks only at the alpha.
            for (std::size_t i = viewData->contexts.size(); i-- > 0;) {
                std::uint32_t pixel = 0;
                viewData->contexts[i]->current().image.GetPixelInMask(pixel, SIMD::Point(x, y), -1);
                if (pixel != 0) {
                    colour = pixel;
                    break;
                }
            }
        } else {
            currentSet().image.GetPixelInMask(colour, SIMD::Point(x, y), -1);
        }
        if (mainFrame != nullptr)
            mainFrame->ShowStatusPixel(CPoint{x, y}, colour);
        // Kept so that RedrawImageRect can refresh the readout when the image changes under a
        // pointer that does not move.
        statusReadoutPoint = point;
    });
    AddError(idOpShowStatusColor, text, true);
}

// ---- Paste and undo queries ----

const TolmiDocument* D2DView::QueryDocument() const
{
    // The cast is needed because GetImageDocument is not callable on a const view. The result is
    // null when the document is not a TolmiDocument, and the queries below then answer from the
    // current set.
    return DynamicDowncast<TolmiDocument>(const_cast<D2DView*>(this)->GetImageDocument());
}

// The answer is the document's CanCopy or the set's canCopy; the clipboard itself is not read
// here.
bool D2DView::HasClipboardImage() const
{
    const TolmiDocument* document = QueryDocument();
    return document ? document->CanCopy() : currentSet().canCopy;
}

// The answer is the document's CanCut or the set's canCut, so it concerns cutting and not the
// clipboard's content.
bool D2DView::CanPasteImage() const
{
    const TolmiDocument* document = QueryDocument();
    return document ? document->CanCut() : currentSet().canCut;
}

bool D2DView::IsClipboardSameSize() const
{
    const TolmiDocument* document = QueryDocument();
    return document ? document->PasteFits() : currentSet().pasteFits;
}

bool D2DView::CanPasteSelection() const
{
    const TolmiDocument* document = QueryDocument();
    return document ? document->CanPaste() : currentSet().canPaste;
}

bool D2DView::HasClipboardRegion() const
{
    const TolmiDocument* document = QueryDocument();
    return document ? document->CanPasteRegion() : currentSet().canPasteRegion;
}

bool D2DView::CanPasteTransfer() const
{
    const TolmiDocument* document = QueryDocument();
    // Without a document two conditions must hold: the set is editable and the paste fits its
    // size.
    return document ? document->CanPasteTransfer() : currentSet().editable && currentSet().pasteFits;
}

bool D2DView::IsUndoEnabled() const
{
    const TolmiDocument* document = QueryDocument();
    return document ? document->IsUndoEnabled() : currentSet().undo.IsEnabled();
}

bool D2DView::HasUndoHistory() const
{
    const TolmiDocument* document = QueryDocument();
    // A step that can only be redone counts as history too.
    return document ? document->HasUndoData() : currentSet().undo.CanUndo() || currentSet().undo.CanRedo();
}

// ---- Redraw ----

void D2DView::InvalidateRect(const SIMD::Rect& clientRect)
{
    if (ownerWnd == nullptr || ownerWnd->GetSafeHwnd() == nullHwnd || !ownerWnd->IsWindowVisible())
        return;
    // The widget works in logical units, so the device rectangle is divided by the ratio and
    // rounded outward to leave no edge unpainted. At a ratio of 1.5, left 10 becomes 6 and right
    // 20 becomes 14.
    const qreal ratio = ownerWnd->mousePointScale();
    const QRect logical(
        QPoint(int(std::floor(clientRect.left() / ratio)), int(std::floor(clientRect.top() / ratio))),
        QPoint(int(std::ceil(clientRect.right() / ratio)), int(std::ceil(clientRect.bottom() / ratio))));
    ownerWnd->widget()->update(logical);
}

void D2DView::Invalidate()
{
    if (ownerWnd == nullptr || ownerWnd->GetSafeHwnd() == nullHwnd || !ownerWnd->IsWindowVisible())
        return;
    ownerWnd->Invalidate(false);
}

// Marks the area and then has it painted at once, where InvalidateRect alone leaves the painting
// for later. The marking must come first, or there is nothing to paint.
void D2DView::RedrawRect(const SIMD::Rect& clientRect)
{
    if (ownerWnd == nullptr || ownerWnd->GetSafeHwnd() == nullHwnd || !ownerWnd->IsWindowVisible())
        return;
    InvalidateRect(clientRect);
    ownerWnd->UpdateWindow();
}

void D2DView::Redraw()
{
    if (ownerWnd == nullptr || ownerWnd->GetSafeHwnd() == nullHwnd || !ownerWnd->IsWindowVisible())
        return;
    ownerWnd->Invalidate(false);
    ownerWnd->UpdateWindow();
}

void D2DView::InvalidateAll()
{
    // The flag stays set until a paint completes without errors, and makes that paint refresh the
    // GPU usage even if no bitmap changed.
    redrawAll = true;
    Invalidate();
}

void D2DView::OnUpdateDisabled(CCmdUI* cmdUI)
{
    cmdUI->Enable(false);
    cmdUI->SetCheck(0);
}

void D2DView::OnUpdateEnabledChecked(CCmdUI* cmdUI)
{
    cmdUI->Enable(true);
    cmdUI->SetCheck(1);
}

// ---- Errors and the overlay ----

void D2DView::AddError(const unsigned& id, const QString& text, const bool& startTimer)
{
    // An empty text means that nothing failed, so callers pass the result of guarded on without
    // testing it.
    if (id == 0 || text.isEmpty())
        return;
    // The same text under the same id is kept once. A repeat ends here and neither sets
    // hasNewErrors again nor starts the timer.
    if (!errors[id].insert(text).second)
        return;
    hasNewErrors = true;
    // The paint path passes false, since it draws the overlay itself.
    if (startTimer)
        StartErrorTimer();
}

QString D2DView::ErrorOverlayText()
{
    if (errors.empty())
        return QString();
    // Collected errors are never discarded: each paint shows all of them.
    QString text = LoadStringToWstr(gpuMemoryShortage ? idBannerGpuMemory : idBannerMemory);
    text += LoadStringToWstr(idRecoveryAdvice);
    for (const auto& [id, texts] : errors) {
        text += QStringLiteral("\n\n--- ") + LoadStringToWstr(id) + LoadStringToWstr(idErrorsCaught) +
                QStringLiteral(" ---\n");
        for (const QString& entry : texts)
            text += entry + u'\n';
    }
    // The set's memory note is added only when the shortage is not one of the GPU.
    if (!gpuMemoryShortage)
        currentSet().AppendMemoryNote(text);
    return text;
}

void D2DView::DrawErrorMessages(CRenderTarget* target, const bool& clearFirst)
{
    const QString text = ErrorOverlayText();
    if (text.isEmpty() || target == nullptr)
        return;
    // The overlay is laid out in target coordinates, so the transform is set to identity and put
    // back at the end, also after a failure.
    const D2D1_MATRIX_3X2_F saved = target->GetTransform();
    try {
        target->SetTransform(D2D1::IdentityMatrix());
        const D2D1_SIZE_F size = target->GetSize();
        const D2D1_RECT_F rect = D2D1::RectF(0, 0, size.width, size.height);
        // Callers ask for clearing when the image could not be drawn; otherwise the veil goes over
        // the finished image.
        if (clearFirst) {
            target->Clear(D2D1::ColorF(0, 0, 0, 1));
            if (checkerBrush)
                target->FillRectangle(rect, checkerBrush.get());
        }
        if (brushes) {
            target->FillRectangle(rect, &(*brushes)[overlayVeilBrush]);
            // The size follows the screen's scale and is rounded to a whole number: 16 at 1.25
            // gives 20, and 16 at 1.1 gives 17.6 and so 18.
            const float fontSize =
                std::round(overlayFontSize * float(ownerWnd != nullptr ? ownerWnd->mousePointScale() : 1));
            EnsureCenterTextFormat(errorTextFormat, *target, overlayFontFamily, fontSize, DWRITE_FONT_WEIGHT_BOLD,
                                   DWRITE_FONT_STYLE_NORMAL, DWRITE_FONT_STRETCH_NORMAL, DWRITE_WORD_WRAPPING_WRAP);
            target->DrawText(text, rect, &(*brushes)[overlayInkBrush], errorTextFormat);
        }
    } catch (...) {
        // Collected errors are shown by this very overlay, so its own failure goes to the error
        // dialog.
        QString failure;
        ErrorLadder::reportCurrent(failure, ErrorSite{viewSource, __LINE__, QString(), QString()});
        theErrDlg.Append(idOpShowOnGpu, failure);
    }
    target->SetTransform(saved);
}

// ---- Painting ----

bool D2DView::ShowsMaskDisplay() const
{
    const std::int32_t kind = ShownKind();
    return kind == D2DViewBitmap::KindLine || kind == D2DViewBitmap::KindPaint;
}

bool D2DView::ShowsSelectDisplay() const { return ShowsMaskDisplay() || ShownKind() == D2DViewBitmap::KindOther; }

// Brings everything a paint needs up to date in the order of dependence: full bitmap, layout,
// display bitmap, then the outlines. The dirty marks are only read here; OnDraw2D clears them once
// the image has really been drawn.
bool D2DView::TransferToGpu(CRenderTarget* target)
{
    if (!BuildFullBitmap(target, false))
        return false;
    const QString text = guarded(__LINE__, [&](QString& error) {
        // Read after BuildFullBitmap, which may have set scaledBitmapDirty, and before the layout
        // is brought up to date.
        const bool rebuild = scaledData.layoutDirty || scaledBitmapDirty;
        if (rebuild) {
            scaledData.UpdateLayout();
            UpdateScrollBars();
        }
        if (!scaledBitmap) {
            // It is given the address of the fullBitmap pointer, not the bitmap, so it also finds
            // a full bitmap that was replaced.
            scaledBitmap = std::make_unique<D2DScaledBitmap>(target, &fullBitmap, &scaledData);
        } else if (rebuild && scaledBitmap->IsValid()) {
            // The object is kept and only its content is dropped; the validity test below then
            // creates it anew.
            scaledBitmap->Destroy();
        }
        if (!scaledBitmap->IsValid() && FAILED(scaledBitmap->Create(target))) {
            auto [bitmapText, device] = scaledBitmap->TakeErrorText();
            gpuMemoryShortage = device;
            error = LoadStringToWstr(idBuildDisplayBitmapFailed) + u'\n' + bitmapText;
            return;
        }
        // A display marked for rebuilding takes its area again; a new layout
        // alone lets the display compare its scale (a scroll keeps the
        // paths, a zoom rebuilds the display path).
        auto follow = [&](D2DViewSelect* display, bool dirty, const CRgn& region) {
            if (display == nullptr)
                return true;
            if (dirty)
                display->areaPending = display->displayPending = display->lookChanged = true;
            // With nothing pending and no rebuild the outline is still right, and the update is
            // skipped.
            if (!(display->areaPending || display->displayPending || display->lookChanged || rebuild))
                return true;
            QString displayText;
            const HRESULT hr = display->Update(target, &region, displayText);
            if (SUCCEEDED(hr))
                return true;
            error = displayText + LoadStringToWstr(idBuildSelectionBitmapFailed);
            const QString message = GetErrorMessage(hr);
            if (!message.isEmpty())
                error += u'\n' + message;
            return false;
        };
        D2DViewBitmap& set = currentSet();
        // A mask outline that fails ends the transfer before the selection outline is touched.
        if (ShowsMaskDisplay() && !follow(maskDisplay.get(), maskDisplayDirty, set.maskRegion))
            return;
        if (ShowsSelectDisplay())
            follow(selectDisplay.get(), selectDisplayDirty, set.image.selection);
    });
    if (text.isEmpty())
        return true;
    // Any failure after the full bitmap was built gives up both bitmaps, so the next paint starts
    // again from the beginning.
    ReloadBitmaps();
    AddError(idOpTransferToGpu, text, false);
    return false;
}

QString D2DView::DrawImageLayers(CRenderTarget* target)
{
    // The checker shows only under the image, through its transparent
    // pixels; the display bitmap covers the margins.
    if (checkerBrush)
        target->FillRectangle(scaledData.displayRect, checkerBrush.get());
    const D2D1_RECT_F& client = scaledData.clientRectF;
    // Source and destination are the same rectangle, so the display bitmap is copied pixel for
    // pixel; its scaling was done when it was made.
    target->DrawBitmap(scaledBitmap.get(), client, 1.0f, D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR, &client);
    QString text;
    auto draw = [&](D2DViewSelect* display) {
        if (display == nullptr)
            return true;
        const HRESULT hr = display->Draw(target, text);
        if (FAILED(hr) && !GetErrorMessage(hr).isEmpty()) {
            if (!text.isEmpty() && !text.endsWith(u'\n'))
                text += u'\n';
            text += GetErrorMessage(hr);
        }
        // As soon as any text has gathered this is false, which keeps the selection outline from
        // being drawn after a failed mask outline.
        return text.isEmpty();
    };
    if (ShowsMaskDisplay() && !draw(maskDisplay.get()))
        return text;
    if (ShowsSelectDisplay())
        draw(selectDisplay.get());
    return text;
}

// Paints the view and returns true only if the image was drawn and there are no collected errors
// to show. Every other way out ends in the overlay and returns false, with the dirty marks still
// set for the next paint.
bool D2DView::OnDraw2D(CRenderTarget* target)
{
    target->Clear(D2D1::ColorF(0, 0, 0, 1));
    if (notInitialized) {
        AddError(idOpShowOnGpu, LoadStringToWstr(idScreenNotInitialized), false);
        DrawErrorMessages(target, true);
        return false;
    }
    bool failed = false;
    bool drawn = false;
    QString failure;
    QString text = guarded(__LINE__, [&](QString&) {
        if (firstFitPending) {
            TakePendingFit();
            // Cleared only after the fit was taken, so a fit that throws is tried again at the
            // next paint.
            firstFitPending = false;
        }
        if (sizeChanged)
            TakeSizeChange();
        // Has to be read before the transfer, which makes the bitmaps valid.
        const bool transferDue = !(fullBitmap && scaledBitmap && fullBitmap->IsValid() && scaledBitmap->IsValid());
        if (!TransferToGpu(target)) {
            // No text is set here because TransferToGpu has already recorded its own error.
            failed = true;
            return;
        }
        const QString layerText = DrawImageLayers(target);
        if (!layerText.isEmpty()) {
            failed = true;
            failure = layerText;
            return;
        }
        // The timers start only for outlines that were just rebuilt and have something to show,
        // and this must happen before the marks are cleared below.
        if (maskDisplayDirty && maskDisplay && !maskDisplay->IsEmpty())
            StartMaskTimer();
        if (selectDisplayDirty && selectDisplay && !selectDisplay->IsEmpty())
            StartSelectTimer();
        // Old errors keep the overlay on top of an image that was drawn well, and the marks below
        // are then not cleared.
        if (!errors.empty()) {
            DrawErrorMessages(target, false);
            return;
        }
        if (transferDue || scaledBitmapDirty || selectDisplayDirty || maskDisplayDirty || redrawAll || hasNewErrors)
            currentSet().UpdateGpuUsage(true);
        hasNewErrors = redrawAll = maskDisplayDirty = selectDisplayDirty = scaledBitmapDirty = false;
        drawn = true;
    });
    if (failed || !text.isEmpty()) {
        AddError(idOpShowOnGpu, failure + text, false);
        DrawErrorMessages(target, true);
        return false;
    }
    return drawn;
}

// ---- Device-context drawing ----

bool D2DView::DrawToDC(CDC* dc, const CRect& rect)
{
    // False means only that there is no bitmap to draw from. A failure while rendering goes to the
    // error dialog and still returns true.
    if (!EnsureFullBitmap())
        return false;
    const QString text = RenderToDC(dc, rect);
    if (!text.isEmpty())
        theErrDlg.Append(idOpDrawToDC, text);
    return true;
}

QString D2DView::RenderToDC(CDC* dc, const CRect& rect)
{
    if (dc == nullptr) {
        errno = EINVAL;
        return GetLastErrorMessage();
    }
    CDCRenderTarget target;
    if (!target.BindDC(*dc, rect))
        return GetLastErrorMessage();
    D2DSharedBmp32 shared(&target);
    if (FAILED(shared.CreateShared(&target, &fullBitmap))) {
        auto [text, device] = shared.TakeErrorText();
        gpuMemoryShortage = device;
        return text;
    }
    target.BeginDraw();
    // The drawing is guarded so that EndDraw below follows BeginDraw even when a step throws.
    const QString text = guarded(__LINE__, [&](QString& error) {
        const float W = float(rect.Width()), H = float(rect.Height());
        const D2D1_SIZE_U size = shared.GetPixelSize();
        const float w = float(size.width), h = float(size.height);
        const float sx = W / w, sy = H / h;
        // The smaller scale is used for both axes, so the image fits whole and keeps its
        // proportions. A bitmap of 200 x 100 in a rectangle of 400 x 300 has sx 2 and sy 3: it is
        // drawn 400 x 200 with offsetY 50, from y 50 to 250.
        const float drawnWidth = sx >= sy ? w * sy : W, drawnHeight = sx >= sy ? H : h * sx;
        const float offsetX = (W - drawnWidth) / 2, offsetY = (H - drawnHeight) / 2;
        const D2D1_RECT_F dest = D2D1::RectF(offsetX, offsetY, W - offsetX, H - offsetY);
        target.Clear(D2D1::ColorF(0, 0, 0, 0));
        D2DCheckerBrush checker(&target, &backgroundColor1, &backgroundColor2, &checkerSize, checkerTileProperties,
                                checkerBrushProperties);
        // This target needs a checker brush of its own. If it cannot be made, the image is still
        // drawn, without the checker.
        if (IsSucceededFuncAddMsg(checker.Create(&target), error, viewSource, __LINE__))
            target.FillRectangle(dest, &checker);
        target.DrawBitmap(&shared, dest, 1, D2D1_BITMAP_INTERPOLATION_MODE_LINEAR);
    });
    const HRESULT hr = target.EndDraw();
    if (FAILED(hr))
        return text + u'\n' + GetErrorMessage(hr);
    return {};
}

// ---- Life cycle ----

bool D2DView::Initialize()
{
    ApplyScrollBarMode();
    SetBackgroundColor();
    InvalidateAll();
    // The view is registered before the geometry can fail, so OnDestroy is needed even after
    // Initialize returned false.
    liveViews.insert(this);
    if (DynamicDowncast<TolmiView>(ownerWnd) != nullptr)
        liveImageViews.insert(this);
    // A view without an image is no failure; its geometry is left for later.
    if (currentSet().HasImage() && !UpdateImageGeometry())
        return false;
    return true;
}

// The owner is passed as both windows, so the window tests in ActivateView hold for either
// direction.
bool D2DView::OnActivate(const bool& activate) { return ActivateView(activate, ownerWnd, ownerWnd); }

bool D2DView::ActivateView(const bool& activate, CWnd* activatedWnd, CWnd* deactivatedWnd)
{
    // A view that is not set up yet, or has no image, can be neither activated nor deactivated.
    if (notInitialized || ownerWnd == nullptr || ownerWnd->GetSafeHwnd() == nullHwnd || !currentSet().HasImage())
        return false;
    if (activate) {
        if (activatedWnd != ownerWnd)
            return false;
        // A repeated activation succeeds without doing the memory work again.
        if (isActive)
            return true;
    } else {
        if (deactivatedWnd != ownerWnd)
            return false;
        if (!isActive)
            return true;
    }
    if (activate) {
        currentSet().UpdateGpuUsage(true);
        if (fullBitmap) {
            std::uint64_t total = 0, freeBytes = 0;
            // A view that still has its bitmap takes memory from the others only when free memory
            // is low. If the query fails, they keep theirs.
            if (freeMemoryQuery(total, freeBytes)) {
                const std::uint64_t reserve =
                    std::uint64_t(Property::theProp.mainSection.memoryReserveMB.get()) * 1048576u;
                // The last key of the ordered estimates is the largest, and an empty collection
                // counts as 0. With a reserve of 512 MB and a largest estimate of 100 MB, 600 MB
                // free is below 612 MB, so the other views are released.
                const std::uint64_t largest = memoryEstimates.empty() ? 0 : std::prev(memoryEstimates.end())->first;
                if (freeBytes < reserve + largest)
                    ReloadOtherViews(this);
            }
        } else {
            // This view's bitmap still has to be built, so the others make room without a look at
            // the free memory.
            ReloadOtherViews(this);
        }
    } else {
        // The timers stop before the bitmaps go; an inactive view holds no device bitmaps until it
        // is painted again.
        KillTimers();
        ReleaseDeviceBitmaps();
    }
    const bool result = SetEditState(activate);
    currentSet().UpdateGpuUsage(true);
    return result;
}

bool D2DView::SetEditState(const bool& state)
{
    isActive = state;
    // Lets presses reach the tool again; the errors themselves stay collected and are shown at the
    // next paint.
    hasNewErrors = false;
    if (state) {
        // Kinds 2 and 3 share canvas 2, and kindIndex sends unknown kinds to 3, so they get canvas
        // 2 as well.
        static constexpr std::int32_t canvasOfKind[4] = {0, 1, 2, 2};
        Property::theProp.toolOptions.setCanvas(canvasOfKind[kindIndex(ShownKind())]);
    }
    Invalidate();
    return true;
}

void D2DView::OnDestroy()
{
    const QString text = guarded(__LINE__, [&](QString&) {
        // The sets hold plain pointers to their views, so this one is taken out of every context
        // and not only the current one.
        for (const auto& context : viewData->contexts)
            context->current().views.erase(this);
        ReloadBitmaps();
        ClearStatusBarColor();
        liveViews.erase(this);
        liveImageViews.erase(this);
        delete errorTextFormat;
        // The destructor deletes this pointer as well, so it must not keep the old address.
        errorTextFormat = nullptr;
        selectDisplay.reset();
        maskDisplay.reset();
        checkerBrush.reset();
        brushes.reset();
    });
    theErrDlg.Append(idOpDestroyView, text);
}

// ---- Outline displays ----

bool D2DView::SetSelectionDisplay(D2DViewSelect* display, bool& failed, const RGNDATA* list)
{
    CRenderTarget* target = ownerWnd != nullptr ? ownerWnd->GetRenderTarget() : nullptr;
    if (display == nullptr || target == nullptr || !target->IsValid())
        return false;
    // All three marks are set, so the next transfer rebuilds this outline even if the scale has
    // not changed.
    display->lookChanged = display->displayPending = display->areaPending = true;
    const QString text = guarded(__LINE__, [&](QString& error) {
        IsFailedFuncAddMsg(display->SetRectList(target, list, error), error, viewSource, __LINE__);
    });
    AddError(idOpSetSelectionDisplay, text, true);
    // The caller learns here whether making the outline failed; on the early return above the flag
    // is left untouched.
    failed = !text.isEmpty();
    if (!failed) {
        if (display == maskDisplay.get() && !display->IsEmpty())
            StartMaskTimer();
        else if (display == selectDisplay.get() && !display->IsEmpty())
            StartSelectTimer();
    }
    Invalidate();
    return !failed;
}

bool D2DView::ShrinkSelectionDisplay(D2DViewSelect* display, const RGNDATA* list)
{
    // Unlike SetSelectionDisplay, this sets no marks, starts no timer and asks for no repaint, so
    // a caller that wants the change seen has to request the paint.
    CRenderTarget* target = ownerWnd != nullptr ? ownerWnd->GetRenderTarget() : nullptr;
    if (display == nullptr || target == nullptr || !target->IsValid())
        return false;
    const QString text = guarded(__LINE__, [&](QString& error) {
        IsFailedFuncAddMsg(display->Shrink(target, list, error), error, viewSource, __LINE__);
    });
    AddError(idOpShrinkSelectionDisplay, text, true);
    return text.isEmpty();
}

// The old tool is deleted before the new one is made, so no pointer to the current tool may be
// used after this call. Without a tool nothing is created.
void D2DView::RecreateTool()
{
    if (!HasTool())
        return;
    DeleteTool();
    CreateTool();
}

bool D2DView::RestartView(const SIMD::PointF& scrollPos, const float& scale)
{
    const QString text = guarded(__LINE__, [&](QString&) {
        // Only a view that was already set up is taken back to its starting state; one still
        // waiting for its first activation goes straight on to it.
        if (!notInitialized) {
            for (const auto& context : viewData->contexts)
                context->current().views.insert(this);
            scaledData.Reset();
            // Set last, so painting shows the not-initialized message only once the layout has
            // been reset, and a failure before this leaves the mark unchanged.
            notInitialized = true;
        }
    });
    if (!text.isEmpty()) {
        theErrDlg.Append(idOpFirstActivate, text);
        return false;
    }
    return OnFirstActivate(scrollPos, scale);
}

} // namespace Kestrova
