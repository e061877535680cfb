/*
 * Drives one view engine over a list of image slots and keeps the navigator bar, zoom slider and
 * scroll bars in step with it. The show methods drop the tool, choose or load a slot and go
 * through UpdateView, which sets ready; Draw, the zoom setters and the navigator commands depend
 * on that flag. Much of the work runs inside guarded, with the result in a local outside the body,
 * so that a failed body leaves the default. Shutdown undoes what OnCreate bound.
 */
#include "d2d/d2dbmpwnd.h"

#include "afx/cmd/message_map.h"
#include "afx/d2d/render_target.h"
#include "common/error/ladder.h"
#include "common/property/frame_settings.h"
#include "d2d/d2dresource/d2dbmpview.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "frame_window/icon_dll.h"
#include "frame_window/mainframe.h"
#include "lib/image/view_bitmap.h"
#include "pane/dockable/navigator/NavigatorBar.h"
#include "pane/dockable/wnd/ScaleSlider.h"
#include "resource_ids.h"

#include <QWidget>

#include <algorithm>
#include <set>
#include <stdexcept>

namespace Kestrova {

namespace {

constexpr const char* sourceName = "src\\d2d\\d2dbmpwnd";

// line is the caller's __LINE__, so the error site names the calling place and not this helper.
// TakePreviewImages reads a false result as a failed body and keeps its slots.
template <class Body>
bool guarded(int line, Body&& body)
{
    return RunInErrorLadderBox(ErrorSite{sourceName, line, QString(), QString()}, std::forward<Body>(body));
}

// Centre (-1, -1) and scale 0: fit. Made on use, never by a static
// initialiser, which would run vector code before the processor check.
SIMD::PointF fitCentre() { return SIMD::PointF(-1.0f, -1.0f); }
constexpr float fitScale = 0.0f;

// Whether the last paint of any preview window drew a laid-out image: a
// window whose ready state differs restarts its navigator timer.
bool lastPaintReady = false;

} // namespace

IMPLEMENT_DYNAMIC(D2DBmpWnd, D2DWnd)

const MessageMap* D2DBmpWnd::GetThisMessageMap()
{
    static constexpr MessageMapEntry entries[] = {
        onCommand<&D2DBmpWnd::OnZoomCombo>(ID_BITMAP_ZOOM_COMBO),
        onUpdate<&D2DBmpWnd::OnUpdateZoomCombo>(ID_BITMAP_ZOOM_COMBO),
        onCommandRange<&D2DBmpWnd::OnNavigatorCommand>(zoom100Command, ID_BITMAP_SCROLL_BARS),
        onUpdateRange<&D2DBmpWnd::OnUpdateNavigatorCommand>(zoom100Command, ID_BITMAP_SCROLL_BARS),
    };
    static constexpr MessageMap map{&D2DWnd::GetThisMessageMap, entries};
    return &map;
}

// The engine receives the addresses of the slot list and of the two control pointers, so it sees
// controls that are made or destroyed later.
D2DBmpWnd::D2DBmpWnd() { view = std::make_unique<D2DBmpView>(this, &viewData, &scaleSlider, &navigatorBar); }

// Shutdown comes first, while the view, its slots and the controls are all alive; as members they
// go in reverse order of declaration, the slots before the view. If DestroyWindow then brings
// OnDestroy, the second Shutdown returns at once.
D2DBmpWnd::~D2DBmpWnd()
{
    Shutdown();
    if (GetSafeHwnd() != nullHwnd)
        DestroyWindow();
}

bool D2DBmpWnd::Create(CWnd* parent, UINT id)
{
    bool made = false;
    guarded(__LINE__, [&] {
        auto* widget = new QWidget(parent && parent->widget() ? parent->widget() : nullptr);
        widget->setObjectName(QStringLiteral("D2DBmpWnd"));
        widget->setAttribute(Qt::WA_OpaquePaintEvent);
        // The view follows the pointer with no button held too (its cursor
        // over the image, the colour under it), as it gets every move.
        widget->setMouseTracking(true);
        made = CreateEx(widget, parent, id);
        if (made)
            widget->show();
    });
    return made;
}

int D2DBmpWnd::OnCreate(CREATESTRUCT* cs)
{
    if (D2DWnd::OnCreate(cs) == -1)
        return -1;
    // A window made again after its destruction starts afresh: the flag left by Shutdown would
    // keep SyncScrollBars passing null to the bars and keep a later Shutdown from running.
    shutDown_ = false;
    if (widget() != nullptr) {
        bars_.AttachTo(widget(), *this);
        view->scrollBarThickness = bars_.Thickness();
    }
    if (!view->OnCreate())
        return -1;
    // Bound last, so the navigator bar and the slider, which are given the address of this
    // pointer, find no view until its OnCreate has succeeded.
    boundView = view.get();
    return 0;
}

void D2DBmpWnd::SyncScrollBars()
{
    if (shutDown_) {
        bars_.Sync(nullptr);
        return;
    }
    view->scrollBarThickness = bars_.Thickness();
    bars_.Sync(&view->scrollBars);
}

void D2DBmpWnd::OnHScroll(UINT code, UINT position)
{
    guarded(__LINE__, [&] { view->OnHScroll(code, position); });
    refreshControls();
    SyncScrollBars();
}

void D2DBmpWnd::OnVScroll(UINT code, UINT position)
{
    guarded(__LINE__, [&] { view->OnVScroll(code, position); });
    refreshControls();
    SyncScrollBars();
}

bool D2DBmpWnd::CreateNavigatorBar(CWnd* parent, UINT id)
{
    bool made = false;
    guarded(__LINE__, [&] {
        DestroyNavigatorBar();
        // The bar gets the address of boundView and not its value, so it sees the view that
        // OnCreate sets and Shutdown clears.
        navigatorBar =
            std::make_unique<NavigatorBar>(&boundView, IDR_BITMAP_ZOOM_BAR, 4511, id, 0, ID_BITMAP_ZOOM_COMBO);
        if (!navigatorBar->Create(parent))
            return;
        const IconDLL icons(Property::frameSettings().panelIconSize.get());
        if (icons.IsLoaded())
            navigatorBar->LoadButtons(icons);
        navigatorBar->SetOwner(this);
        navigatorBar->ShowZoom();
        made = true;
    });
    if (!made)
        DestroyNavigatorBar();
    return made;
}

bool D2DBmpWnd::CreateScaleSlider(CWnd* parent, UINT id)
{
    bool made = false;
    guarded(__LINE__, [&] {
        DestroyScaleSlider();
        scaleSlider = std::make_unique<ScaleSlider>(&boundView, id, true);
        if (!scaleSlider->Create(parent))
            return;
        scaleSlider->SetOwner(this);
        scaleSlider->UpdateFromView();
        made = true;
    });
    if (!made)
        DestroyScaleSlider();
    return made;
}

void D2DBmpWnd::DestroyNavigatorBar()
{
    if (!navigatorBar)
        return;
    guarded(__LINE__, [&] {
        if (navigatorBar->GetSafeHwnd() != nullHwnd) {
            navigatorBar->ClearImages();
            navigatorBar->DestroyWindow();
        }
    });
    // Outside guarded, so the object is freed and the pointer nulled even when closing its window
    // fails.
    navigatorBar.reset();
}

void D2DBmpWnd::DestroyScaleSlider()
{
    if (!scaleSlider)
        return;
    guarded(__LINE__, [&] {
        if (scaleSlider->GetSafeHwnd() != nullHwnd)
            scaleSlider->DestroyWindow();
    });
    scaleSlider.reset();
}

void D2DBmpWnd::refreshControls()
{
    if (navigatorBar)
        navigatorBar->ShowZoom();
    if (scaleSlider)
        scaleSlider->UpdateFromView();
}

void D2DBmpWnd::OnZoomCombo()
{
    if (navigatorBar)
        guarded(__LINE__, [&] { navigatorBar->ApplyZoomText(); });
}

void D2DBmpWnd::OnUpdateZoomCombo(CCmdUI* cmdUI)
{
    if (navigatorBar)
        navigatorBar->OnUpdateZoomCombo(cmdUI);
    else
        cmdUI->Enable(false);
}

// A return from the body, for an unknown id or with no view bound or no image laid out, skips
// refreshControls, while SyncScrollBars runs in any case.
void D2DBmpWnd::OnNavigatorCommand(UINT id)
{
    guarded(__LINE__, [&] {
        if (!boundView || !ready)
            return;
        switch (id) {
        case zoom100Command: boundView->Zoom100(); break;
        case fitWindowCommand: boundView->FitWindow(); break;
        case ID_BITMAP_FIT_WIDTH: boundView->FitWidth(); break;
        case ID_BITMAP_FIT_HEIGHT: boundView->FitHeight(); break;
        case ID_BITMAP_SCROLL_BARS:
            boundView->ToggleScrollBars();
            // The bars take their room from the client: laid out again.
            boundView->OnSize();
            break;
        default: return;
        }
        refreshControls();
    });
    SyncScrollBars();
}

void D2DBmpWnd::OnUpdateNavigatorCommand(CCmdUI* cmdUI)
{
    if (!boundView || !ready) {
        cmdUI->Enable(false);
        return;
    }
    switch (cmdUI->m_nID) {
    case zoom100Command: boundView->OnUpdateZoom100(cmdUI); break;
    case fitWindowCommand: boundView->OnUpdateFitWindow(cmdUI); break;
    case ID_BITMAP_FIT_WIDTH: boundView->OnUpdateFitWidth(cmdUI); break;
    case ID_BITMAP_FIT_HEIGHT: boundView->OnUpdateFitHeight(cmdUI); break;
    case ID_BITMAP_SCROLL_BARS: boundView->OnUpdateToggleScrollBars(cmdUI); break;
    default: cmdUI->Enable(false); break;
    }
}

void D2DBmpWnd::OnDestroy()
{
    Shutdown();
    D2DWnd::OnDestroy();
}

// The order matters. The flag goes up first so that a nested call returns, and the listener is
// dropped before the teardown can notify it. The bar and the slider go while boundView still
// points to the view, the tool goes before the images are reset, and the view's OnDestroy comes
// last. OnCreate lowers the flag again.
void D2DBmpWnd::Shutdown()
{
    if (shutDown_)
        return;
    shutDown_ = true;
    listener = nullptr;
    DestroyNavigatorBar();
    DestroyScaleSlider();
    boundView = nullptr;
    RemoveTool();
    guarded(__LINE__, [&] {
        viewData.Reset();
        view->OnDestroy();
    });
}

void D2DBmpWnd::OnSize(UINT type, int cx, int cy)
{
    D2DWnd::OnSize(type, cx, cy);
    // The view learns the thickness before its OnSize, which would otherwise run with the earlier
    // value; SyncScrollBars then shows the values the new size gave.
    if (!shutDown_)
        view->scrollBarThickness = bars_.Thickness();
    guarded(__LINE__, [&] { view->OnSize(); });
    SyncScrollBars();
}

void D2DBmpWnd::OnTimer(UINT_PTR id)
{
    // Nothing while the frame routes a command.
    if (MainFrame::routingCommand)
        return;
    guarded(__LINE__, [&] {
        if (!view->OnTimer(id))
            D2DWnd::OnTimer(id);
    });
}

void D2DBmpWnd::RemoveTool()
{
    if (view->HasTool())
        view->DeleteTool();
}

void D2DBmpWnd::SetViewCursor()
{
    guarded(__LINE__, [&] { view->OnSetCursor(); });
}

void D2DBmpWnd::OnLButtonDown(UINT, CPoint point)
{
    SetViewCursor();
    guarded(__LINE__, [&] { view->OnLButtonDown(point); });
}

void D2DBmpWnd::OnMouseMove(UINT, CPoint point)
{
    SetViewCursor();
    guarded(__LINE__, [&] { view->OnMouseMove(point); });
}

void D2DBmpWnd::OnLButtonUp(UINT flags, CPoint point)
{
    D2DWnd::OnLButtonUp(flags, point);
    SetViewCursor();
    guarded(__LINE__, [&] { view->OnLButtonUp(point); });
}

bool D2DBmpWnd::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    bool handled = false;
    guarded(__LINE__, [&] { handled = view->OnMouseWheel(flags, std::int16_t(delta), point); });
    return handled;
}

bool D2DBmpWnd::PreTranslateMessage(MSG* msg)
{
    bool handled = false;
    guarded(__LINE__, [&] { handled = view->PreTranslateMessage(msg); });
    return handled || D2DWnd::PreTranslateMessage(msg);
}

// The bounds test comes before currentSet is used: with 2 slots, an index of 2 counts as no image,
// as does an empty list.
bool D2DBmpWnd::HasImage() const
{
    if (viewData.contexts.empty() || viewData.currentIndex >= viewData.contexts.size())
        return false;
    return viewData.currentSet().HasImage();
}

// Null and empty contexts are skipped before a path is read, and the lowest matching index wins.
// Callers test for -1 before they use the result as an unsigned index.
int D2DBmpWnd::slotOf(const fos::wpath_class& path) const
{
    for (std::size_t i = 0; i < viewData.contexts.size(); ++i) {
        const auto& context = viewData.contexts[i];
        if (context && !context->isEmpty() && context->current().path == path)
            return int(i);
    }
    return -1;
}

// index must come from a successful slotOf: -1 would become 4294967295 in currentIndex.
void D2DBmpWnd::selectSlot(int index)
{
    viewData.currentIndex = std::uint32_t(index);
    D2DViewBitmap& set = viewData.currentSet();
    // Walks a copy of the set, so a view that joins or leaves set.views during the call cannot
    // invalidate the iteration.
    for (D2DView* v : std::set<D2DView*>(set.views))
        v->ReloadBitmaps();
    // The first active view that shares the bitmap (an image view of the
    // same file) makes its tool anew over the reloaded bitmaps.
    const std::set<D2DView*> sharing(set.views);
    if (const auto active = std::find_if(sharing.begin(), sharing.end(), [](D2DView* v) { return v->isActive; });
        active != sharing.end())
        (*active)->RecreateTool();
    // The far corner is the last pixel: an image of 800 x 600 gives (0, 0, 799, 599). The flag
    // passed with it is false only for this window's own view, which the callers send through
    // UpdateView next.
    const SIMD::Rect whole(0, 0, std::int32_t(set.width) - 1, std::int32_t(set.height) - 1);
    for (D2DView* v : std::set<D2DView*>(set.views))
        v->RedrawImageRect(whole, v != view.get());
}

// Three ways lead to the image: a slot that already has the path is selected, another path is
// added beside the shown image by AddImage, and LoadImage serves when there is no current image.
// True says that a slot was found or loaded, not that the view could lay it out; ready tells that.
bool D2DBmpWnd::ShowImage(const fos::wpath_class& path, const SIMD::PointF& centre, const float& scale)
{
    bool shown = false;
    guarded(__LINE__, [&] {
        RemoveTool();
        if (HasImage()) {
            const int found = slotOf(path);
            if (found >= 0) {
                selectSlot(found);
                UpdateView(centre, scale);
                shown = true;
                return;
            }
            if (viewData.AddImage(path)) {
                UpdateView(centre, scale);
                shown = true;
            }
            return;
        }
        if (viewData.LoadImage(path)) {
            UpdateView(centre, scale);
            shown = true;
        }
    });
    return shown;
}

void D2DBmpWnd::ShowBitmap(const ImgBase32& image, const SIMD::PointF& centre, const float& scale)
{
    guarded(__LINE__, [&] {
        RemoveTool();
        if (HasImage())
            viewData.currentSet().image.Destroy(true);
        viewData.LoadImageFromBitmap(image);
    });
    // Outside the guarded body above and with a guard of its own, so the view is rebuilt from
    // whatever the slot holds even when the load failed.
    UpdateView(centre, scale);
}

void D2DBmpWnd::Clear()
{
    guarded(__LINE__, [&] {
        RemoveTool();
        viewData.Reset();
        view->SetToolMode(PreviewHand);
    });
    UpdateView(fitCentre(), fitScale);
}

SIMD::PointF D2DBmpWnd::GetCenter() const
{
    return ready && HasImage() ? view->scaledData.scrollPos : SIMD::PointF(0.0f, 0.0f);
}

float D2DBmpWnd::GetScale() const { return ready && HasImage() ? view->scaledData.scale : 1.0f; }

void D2DBmpWnd::SetScale(const float& scale, const bool& animate)
{
    if (ready && HasImage())
        guarded(__LINE__, [&] { view->SetScale(view->scaledData.scrollPos, scale, animate, true); });
}

void D2DBmpWnd::SetScaleAt(const SIMD::PointF& centre, const float& scale, const bool& animate, const bool& redrawNow)
{
    if (ready && HasImage())
        guarded(__LINE__, [&] { view->SetScale(centre, scale, animate, redrawNow); });
}

bool D2DBmpWnd::HasSelection() const
{
    return HasImage() && viewData.currentSet().image.selection.GetSafeHandle() != nullptr;
}

void D2DBmpWnd::ClearSelection()
{
    guarded(__LINE__, [&] {
        if (!HasSelection())
            return;
        D2DViewBitmap& set = viewData.currentSet();
        set.image.ClearSelection();
        set.SetSelectionRegion(set.image.selection);
        Redraw();
    });
}

void D2DBmpWnd::SelectExceptColor(const std::uint32_t& color, const RegionCombineMode& mode)
{
    guarded(__LINE__, [&] {
        if (!HasImage())
            return;
        D2DViewBitmap& set = viewData.currentSet();
        // The pixels that differ from the colour (the wrapper's
        // SelectRegionExcept takes the equal ones).
        CRgn differing;
        // The short circuit keeps a region that could not be made from being combined, and a false
        // from either call skips both the update of the slot's region and the redraw.
        if (set.image.GetRegionExcept(differing, color, true) && set.image.CombineSelection(differing, mode)) {
            set.SetSelectionRegion(set.image.selection);
            Redraw();
        }
    });
}

void D2DBmpWnd::SelectRect(const SIMD::Rect& rect, const RegionCombineMode& mode)
{
    guarded(__LINE__, [&] {
        if (!HasImage())
            return;
        D2DViewBitmap& set = viewData.currentSet();
        if (set.image.SelectRect(rect, mode)) {
            set.SetSelectionRegion(set.image.selection);
            Redraw();
        }
    });
}

void D2DBmpWnd::Redraw()
{
    if (GetSafeHwnd() != nullHwnd)
        Invalidate(false);
}

void D2DBmpWnd::UpdateView(const SIMD::PointF& centre, const float& scale)
{
    guarded(__LINE__, [&] {
        view->ReloadBitmaps();
        // Lowered before the view is rebuilt, so an error in Initialize or RestartView leaves the
        // window grey until a later call succeeds.
        ready = false;
        if (HasImage()) {
            view->Initialize();
            ready = view->RestartView(centre, scale);
            if (ready)
                view->SetBackgroundColor();
            // The image is prepared for the tool mode and gets its tool.
            view->SetToolMode(view->toolMode);
            view->CreateTool();
        }
        refreshControls();
    });
    Redraw();
    view->StartNavigatorTimer();
}

void D2DBmpWnd::Draw(CRenderTarget* target)
{
    guarded(__LINE__, [&] {
        if (ready) {
            view->OnDraw2D(target);
            // lastPaintReady still tells of the paint before this one, by whichever preview
            // window. If window B painted grey, the next paint of a ready window A finds false and
            // starts its timer; a second paint of A finds true and does not.
            if (!lastPaintReady)
                view->StartNavigatorTimer();
        } else {
            target->Clear(D2D1_COLOR_F{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f});
        }
    });
    lastPaintReady = ready;
    // The drawing's transfer moved the view's bar values.
    SyncScrollBars();
}

void D2DBmpWnd::NotifyClick(SIMD::PointF* point)
{
    if (listener)
        listener->OnClick(this, point);
}

void D2DBmpWnd::NotifyViewChange(float* scale, SIMD::PointF* centre)
{
    if (listener)
        listener->OnViewChange(this, scale, centre);
}

void D2DBmpWnd::NotifySelection(SIMD::Rect* rect)
{
    if (listener)
        listener->OnSelectionChange(this, rect);
}

// ------------------------------------------------ colour-conversion preview

void D2DBmpWnd::SetReplaceColors(const ColorTable& table)
{
    if (&table != &replaceColors)
        replaceColors = table;
    // Emptying the other table keeps the two conversions exclusive: ShowConvertPreview extracts
    // when replaceColors is empty, so the setter called last decides.
    extractColors.clear();
}

void D2DBmpWnd::SetExtractColors(const ColorSet& colors, const std::uint32_t& mode)
{
    if (&colors != &extractColors)
        extractColors = colors;
    extractMode = mode;
    replaceColors.clear();
}

// The folder and the extension stay and only the stem grows: pictures/a.png becomes
// pictures/a$$$.png.
fos::wpath_class D2DBmpWnd::PreviewPathOf(const fos::wpath_class& source)
{
    return source.parent_path() /
           fos::wpath_class(source.stem().toQString() + QStringLiteral("$$$") + source.extension().str());
}

bool D2DBmpWnd::ShowConvertPreview(const fos::wpath_class& source)
{
    bool shown = false;
    guarded(__LINE__, [&] {
        // With neither table filled there is no conversion to run; the throw comes before ready or
        // the slots are touched, so the image on show stays.
        if (replaceColors.empty() && extractColors.empty())
            throw std::runtime_error("empty preview colors");
        ready = false;
        auto known = previewPaths.find(source);
        // The pair is remembered by source, so that TakePreviewImages can get from each source to
        // the slot of its copy.
        if (known == previewPaths.end())
            known = previewPaths.emplace(source, PreviewPathOf(source)).first;
        const fos::wpath_class& temporary = known->second;

        // A copy already converted is shown again as it is.
        if (const int found = slotOf(temporary);
            found >= 0 && viewData.contexts[std::size_t(found)]->current().HasImage()) {
            selectSlot(found);
            UpdateView(fitCentre(), fitScale);
            shown = true;
            return;
        }
        if (!viewData.LoadImageCopy(source, temporary, true))
            return;
        D2DViewBitmap& set = viewData.currentSet();
        SIMD::Rect changed;
        // An empty replaceColors means extraction, as the test at the top has ruled out both
        // tables being empty. In both branches BeginPreview comes before the conversion and is
        // given the member that TakePreviewImages later tests to tell a converted slot.
        if (replaceColors.empty()) {
            set.BeginPreview(set.extractPreview);
            changed = set.BeginExtractPreview(extractColors, std::int32_t(extractMode));
        } else {
            set.BeginPreview(set.replacePreview);
            changed = set.BeginReplacePreview(replaceColors);
        }
        if (changed.isValid() && !changed.isEmpty())
            changedRects.emplace(source, changed);
        UpdateView(fitCentre(), fitScale);
        shown = true;
    });
    return shown;
}

// Walks the pairs of source and copy, moves each converted image out by swapping it with a new
// ViewBitmap, then resets the slots. A source already in images is skipped, so the caller's
// earlier entries stay. After an error in the loop the slots are kept, and the images moved until
// then remain in the map.
void D2DBmpWnd::TakePreviewImages(std::map<fos::wpath_class, PreviewImage>& images)
{
    if (!guarded(__LINE__, [&] {
            for (const auto& [source, temporary] : previewPaths) {
                const int found = slotOf(temporary);
                if (found < 0 || images.count(source))
                    continue;
                D2DViewBitmap& set = viewData.contexts[std::size_t(found)]->current();
                if (!(set.replacePreview || set.extractPreview) || !set.image.HasBitmap())
                    continue;
                // The displayed image holds the converted pixels; workImage
                // is the unconverted source copy the preview started from.
                auto taken = std::make_unique<ViewBitmap>();
                taken->Swap(set.image);
                const auto rect = changedRects.find(source);
                const SIMD::Rect changed = rect != changedRects.end() ? rect->second : SIMD::Rect(0, 0, -1, -1);
                images.emplace(source, PreviewImage{taken.release(), changed});
            }
        }))
        return;
    // The slots now hold what the swaps left behind, so they are dropped and ready is lowered
    // before the repaint; otherwise Draw would still call on the view to paint them.
    guarded(__LINE__, [&] { viewData.Reset(); });
    ready = false;
    Redraw();
}

} // namespace Kestrova
