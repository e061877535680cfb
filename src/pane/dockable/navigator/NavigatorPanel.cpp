/*
 * Hosts the zoom bar, the overview picture and the zoom slider in one dockable pane and binds them
 * to a single view. UpdateFromView is the centre: it stores the view in two slots that the
 * children read by address, refreshes them and has the rows laid out again when the image size
 * changed. RecalcPanelLayout picks one of two arrangements from the pane's size and decides which
 * row gives way. Wheel turns and zoom commands go to the bound view, while the toggles only write
 * settings. Work that can fail mostly runs inside an error ladder.
 */
#include "pane/dockable/navigator/NavigatorPanel.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/cmd/message_map.h"
#include "common/error/ladder.h"
#include "common/os/system.h"
#include "common/property/navigator_panel.h"
#include "d2d/d2dnaviwnd.h"
#include "d2d/d2dresource/d2dview.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "pane/dockable/navigator/NavigatorBar.h"
#include "pane/dockable/wnd/ScaleSlider.h"
#include "resource_ids.h"

#include <QCursor>
#include <QDockWidget>
#include <QToolBar>
#include <QWidget>

namespace Kestrova {

namespace {
const char* const sourceName = "src\\pane\\dockable\\navigator\\NavigatorPanel";
constexpr UINT navigatorWindowId = 3170;
constexpr UINT zoomSliderId = 3171;

// The image size that the previous UpdateFromView saw, whichever view it
// was: a rebinding at one size runs no layout. Plain numbers: a static of a
// raster type would run its constructor before the processor check.
float seenWidthF = 0.0f, seenHeightF = 0.0f;
std::int32_t seenWidth = 0, seenHeight = 0;

// The wheel does not zoom while one of these buttons is held; see OnMouseWheel.
bool heldButton(UINT flags) { return (flags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) != 0; }
} // namespace

// Fits a picture of shape w by h into a row, keeping its aspect; both must be above 0. At width
// 320 and 16:9 the natural height is 180: with a rest of 300 the result is {180, 0}, where 0 sets
// no length limit, and with a rest of 100 it is {100, 177}.
NavigatorRowSize NavigatorRowSizeOf(int width, int rest, int w, int h)
{
    const int natural = width * h / w;
    if (natural < rest)
        return {natural, 0};
    // A negative rest is passed on as the height; RecalcPanelLayout turns a height below the least
    // picture into 0.
    return {rest, std::max(0, rest * w / h)};
}

struct NavigatorPanelPrivate {
    // The children get the addresses of the slots, not their values, so one assignment in
    // UpdateFromView rebinds them all. The slider's row is scaled and rounded: a factor of 1.25
    // gives 32.5 + 0.5 = 33.
    NavigatorPanelPrivate()
        : settings(&Property::navigatorPanelSection()),
          zoomBar(&controlView, IDR_NAVIGATOR_BAR, 4528, 3169, IDR_NAVIGATOR_MENU, ID_NAVIGATOR_ZOOM_COMBO),
          navigator(&navigatorView, &navigatorId), slider(&controlView, zoomSliderId, false),
          sliderRowHeight(int(26.0f * OS::dpiMulY() + 0.5f))
    {
    }

    Property::NavigatorPanelSection* settings;
    // The slots are declared before the children that point to them, so they are built first and
    // destroyed last. Keep that order.
    D2DView* navigatorView = nullptr;
    D2DView* controlView = nullptr;
    // The view for which the rows were last laid out; null when that happened with none bound.
    D2DView* layoutView = nullptr;
    // The client rectangle of the last layout. Emptying it makes the next RecalcPanelLayout work
    // again.
    CRect layoutRect;
    UINT navigatorId = navigatorWindowId;
    NavigatorBar zoomBar;
    D2DNaviWnd navigator;
    ScaleSlider slider;
    // -1 before the first layout, 0 with the slider in a row of its own, 1 with the slider beside
    // the bar.
    int arrangement = -1;
    int sliderRowHeight;
    // Counts the layouts really carried out; calls that return early are not included.
    int layoutCount = 0;
    // The rows of the bar and the slider, without the picture.
    int barRowsHeight = 0;
    // The first bar row, with the zoom list.
    int firstRowHeight = 0;
};

IMPLEMENT_DYNAMIC(NavigatorPanel, PanelBase)

NavigatorPanel::NavigatorPanel()
    : PanelBase(&Property::navigatorPanelSection().dockable), d_(std::make_unique<NavigatorPanelPrivate>())
{
}

// reset() makes d_ null before it destroys the children, so a call that arrives during their
// teardown is stopped by the d_ checks.
NavigatorPanel::~NavigatorPanel() { d_.reset(); }

const MessageMap* NavigatorPanel::GetThisMessageMap()
{
    // A range entry takes every id between its two ends, so the loupe and zoom ids have to stay
    // consecutive and in order. Commands not listed here go on to the map of PanelBase.
    static constexpr MessageMapEntry entries[] = {
        onCommand<&NavigatorPanel::OnZoomCombo>(ID_NAVIGATOR_ZOOM_COMBO),
        onUpdate<&NavigatorPanel::OnUpdateZoomCombo>(ID_NAVIGATOR_ZOOM_COMBO),
        onCommand<&NavigatorPanel::OnHandScroll>(ID_NAVIGATOR_HAND_SCROLL),
        onUpdate<&NavigatorPanel::OnUpdateHandScroll>(ID_NAVIGATOR_HAND_SCROLL),
        onCommand<&NavigatorPanel::OnMoveByClick>(ID_NAVIGATOR_CLICK_TO_MOVE),
        onUpdate<&NavigatorPanel::OnUpdateMoveByClick>(ID_NAVIGATOR_CLICK_TO_MOVE),
        onCommand<&NavigatorPanel::OnLoupe>(ID_NAVIGATOR_LOUPE),
        onUpdate<&NavigatorPanel::OnUpdateLoupe>(ID_NAVIGATOR_LOUPE),
        onCommandRange<&NavigatorPanel::OnLoupeMagnification>(ID_NAVIGATOR_LOUPE_2X, ID_NAVIGATOR_LOUPE_16X),
        onUpdateRange<&NavigatorPanel::OnUpdateLoupeMagnification>(ID_NAVIGATOR_LOUPE_2X, ID_NAVIGATOR_LOUPE_16X),
        onCommandRange<&NavigatorPanel::OnZoomCommand>(ID_VIEW_ZOOM_IN, ID_VIEW_FIT_HEIGHT),
        onUpdateRange<&NavigatorPanel::OnUpdateZoomCommand>(ID_VIEW_ZOOM_IN, ID_VIEW_FIT_HEIGHT),
        onUpdate<&NavigatorPanel::OnUpdateMenuButton>(ID_NAVIGATOR_PANE_MENU),
    };
    static constexpr MessageMap map{&PanelBase::GetThisMessageMap, entries};
    return &map;
}

int NavigatorPanel::OnCreate(CREATESTRUCT* cs)
{
    int result = -1;
    // The base goes first, as the three children are created with this pane as their parent.
    if (PanelBase::OnCreate(cs) == -1)
        return -1;
    RunInErrorLadderBox({sourceName, 366, {}, {}}, [&] {
        if (!d_)
            return;
        if (!d_->zoomBar.Create(this) || !d_->navigator.Create(this) || !d_->slider.Create(this))
            return;
        // Reached only when all three children exist; otherwise the result stays -1 and the
        // creation fails.
        result = 0;
    });
    return result;
}

D2DView* NavigatorPanel::boundView() const { return d_ ? d_->navigatorView : nullptr; }
NavigatorBar* NavigatorPanel::zoomBar() const { return d_ ? &d_->zoomBar : nullptr; }
D2DNaviWnd* NavigatorPanel::navigatorWindow() const { return d_ ? &d_->navigator : nullptr; }
ScaleSlider* NavigatorPanel::zoomSlider() const { return d_ ? &d_->slider : nullptr; }
int NavigatorPanel::arrangement() const { return d_ ? d_->arrangement : -1; }
int NavigatorPanel::layoutCount() const { return d_ ? d_->layoutCount : 0; }

void NavigatorPanel::UpdateFromView(D2DView* view)
{
    RunInErrorLadderBox({sourceName, 213, {}, {}}, [&] {
        if (!d_)
            return;
        // Taken before the slots change, so that it can be compared with the state after them.
        const bool wasEmpty = IsPictureEmpty();
        d_->navigatorView = d_->controlView = view;
        // A view bound or unbound brings the least picture into the need
        // or takes it out.
        if (wasEmpty != IsPictureEmpty() && GetSafeHwnd() != nullHwnd)
            UpdateNeededHeight();
        if (view) {
            // The slider and the bar read the new view through their slot, so these calls must
            // follow the assignment above.
            d_->slider.EnableWindow(true);
            d_->slider.UpdateFromView();
            d_->zoomBar.UpdateZoomList();
            d_->navigator.Invalidate(false);
            const float widthF = view->scaledData.imageSize.width();
            const float heightF = view->scaledData.imageSize.height();
            const SIMD::Rect& r = view->scaledData.imageRect;
            // The rectangle includes its right and bottom edges: 0 to 1919 is a width of 1920.
            const std::int32_t width = r.right() - r.left() + 1, height = r.bottom() - r.top() + 1;
            // Rows laid out while no view was bound have the unbound shape:
            // a view of the size seen before needs them again too.
            if (widthF != seenWidthF || heightF != seenHeightF || width != seenWidth || height != seenHeight ||
                (layout().rowCount() > 0 && !d_->layoutView)) {
                seenWidthF = widthF;
                seenHeightF = heightF;
                seenWidth = width;
                seenHeight = height;
                // The rows take the new aspect even for the same view.
                ClearLayout();
                // With the rows gone, RecalcPanelLayout cannot take its early return, even when
                // rectangle and view are the same as before.
                AdjustLayout();
            }
            // Paints at once, after any new layout, so the picture is drawn at its final place.
            d_->navigator.UpdateWindow();
            return;
        }
        d_->slider.EnableWindow(false);
        d_->slider.Invalidate(false);
        d_->zoomBar.Invalidate(false);
        // Cleared before the invalidation, so that the repaint starts from the unbound state.
        d_->navigator.Clear();
        d_->navigator.Invalidate(false);
    });
}

// Like the short methods after it, this only forwards to a child, adding the check for d_ and the
// error ladder with its own site number.
void NavigatorPanel::RebuildPicture()
{
    RunInErrorLadderBox({sourceName, 221, {}, {}}, [&] {
        if (d_)
            d_->navigator.RebuildPicture();
    });
}

void NavigatorPanel::RefreshChecker()
{
    RunInErrorLadderBox({sourceName, 229, {}, {}}, [&] {
        if (d_)
            d_->navigator.RefreshChecker();
    });
}

void NavigatorPanel::UpdateViewFrame()
{
    RunInErrorLadderBox({sourceName, 237, {}, {}}, [&] {
        if (d_)
            d_->navigator.UpdateViewFrame();
    });
}

void NavigatorPanel::ShowLoupe(const SIMD::PointF& point)
{
    RunInErrorLadderBox({sourceName, 245, {}, {}}, [&] {
        if (d_)
            d_->navigator.ShowLoupe(point);
    });
}

// For a change of scale alone: slider and text follow, and the rows and the zoom list are left as
// they are.
void NavigatorPanel::UpdateZoom()
{
    RunInErrorLadderBox({sourceName, 254, {}, {}}, [&] {
        if (!d_)
            return;
        d_->slider.UpdateFromView();
        d_->zoomBar.ShowZoom();
    });
}

void NavigatorPanel::DropSelectionOutline()
{
    RunInErrorLadderBox({sourceName, 262, {}, {}}, [&] {
        if (d_)
            d_->navigator.DropSelectionOutline();
    });
}

void NavigatorPanel::DropMaskOutline()
{
    RunInErrorLadderBox({sourceName, 270, {}, {}}, [&] {
        if (d_)
            d_->navigator.DropMaskOutline();
    });
}

// Asks for pending painting to be done now; it marks nothing as needing paint itself.
void NavigatorPanel::RepaintNavigator()
{
    RunInErrorLadderBox({sourceName, 294, {}, {}}, [&] {
        if (d_)
            d_->navigator.UpdateWindow();
    });
}

void NavigatorPanel::RepaintZoomSlider()
{
    RunInErrorLadderBox({sourceName, 302, {}, {}}, [&] {
        if (d_)
            d_->slider.UpdateWindow();
    });
}

// The answer tells whether the turn was used up here. It stays false without a view, with a zero
// delta, with a button held or with the pointer outside the pane.
bool NavigatorPanel::OnMouseWheel(UINT flags, short delta, CPoint screenPoint)
{
    bool used = false;
    RunInErrorLadderBox({sourceName, 330, {}, {}}, [&] {
        D2DView* view = d_ ? d_->navigatorView : nullptr;
        if (!view || delta == 0 || heldButton(flags))
            return;
        // The navigator window has first claim on the turn; the pane zooms only when it declines.
        if (d_->navigator.HandleMouseWheel(flags, delta, screenPoint)) {
            used = true;
            return;
        }
        // The wheel point is in screen coordinates and has to be mapped into the dock widget
        // before the test.
        const QWidget* pane = dockWidget();
        if (!pane || !pane->rect().contains(pane->mapFromGlobal(QPoint(screenPoint.x, screenPoint.y))))
            return;
        // Set before the zoom is worked out, so a turn too small for a step still counts as used
        // and does not reach another window.
        used = true;
        // Small turns gather in the view's state until a step is due.
        const float next = view->scaledData.ZoomByWheel(view->scaledData.scale, flags, std::int16_t(delta));
        if (next == view->scaledData.scale)
            return;
        view->SetScale(view->scaledData.scrollPos, next, false, true);
    });
    return used;
}

void NavigatorPanel::RefreshPanel()
{
    RunInErrorLadderBox({sourceName, 105, {}, {}}, [&] {
        PanelBase::RefreshPanel();
        if (!d_)
            return;
        d_->zoomBar.ShowWindow(true);
        if (QToolBar* bar = d_->zoomBar.toolBar())
            bar->show();
        d_->navigator.ShowWindow(true);
        d_->slider.UpdateFromView();
        d_->slider.ShowWindow(true);
        // Makes the next RecalcPanelLayout run in full although the pane's size may not have
        // changed.
        d_->layoutRect = CRect();
    });
}

std::vector<PanelToolBar*> NavigatorPanel::GetToolBars()
{
    if (!d_)
        return {};
    // The pointer is to a member of d_, so it is valid only as long as the panel's data and must
    // not be deleted by the caller.
    return {&d_->zoomBar};
}

void NavigatorPanel::ResetLayoutForToolBars()
{
    // Either step alone would defeat the early return in RecalcPanelLayout; together they also
    // leave no rows behind that refer to the old bar.
    ClearLayout();
    d_->layoutRect = CRect();
}

ErrorSite NavigatorPanel::GetToolBarSite(bool loading) const { return {sourceName, loading ? 118 : 126, {}, {}}; }

// Builds the rows from the client rectangle, the bar's size and the image's shape. The order is
// fixed: test for unchanged input, record the new input, find the aspect, then add the rows from
// top to bottom.
void NavigatorPanel::RecalcPanelLayout()
{
    if (!d_)
        return;
    const CRect r = RowLayout::clientRectOf(*this);
    const CSize s = d_->zoomBar.CalcFixedSize();
    // The slider goes beside the bar only when it gets more room than the bar takes: a bar 150
    // wide fits so at 320, leaving 170, but not at 300, leaving just 150.
    const bool sideBySide = s.cx < r.right - s.cx;
    const int arrangement = sideBySide ? 1 : 0;
    // Skipping also requires a bound view, so an unbound pane is laid out again on each call.
    if (layout().rowCount() > 0 && d_->arrangement == arrangement && r == d_->layoutRect && d_->navigatorView &&
        d_->navigatorView == d_->layoutView)
        return;
    d_->arrangement = arrangement;
    d_->layoutRect = r;
    d_->layoutView = d_->navigatorView;
    ++d_->layoutCount;
    // The shape assumed while there is no view, no bitmap or an image with an empty side. It also
    // keeps the divisions below from meeting a zero.
    int w = 16, h = 9;
    if (const D2DView* view = d_->navigatorView) {
        const auto& image = view->currentSet().image;
        if (image.HasBitmap()) {
            w = image.image.source().width();
            h = image.image.source().height();
        }
    }
    if (w <= 0 || h <= 0)
        w = 16, h = 9;
    // The height the picture would take at the pane's full width, kept to place the slider at the
    // end.
    const int natural = (r.right - r.left) * h / w;
    const int d = d_->sliderRowHeight;
    ClearLayout();
    // The picture shows whole at its least or gives way; without a view the
    // message keeps the pane's width, so that it never wraps in a strip
    // narrowed to an image's shape.
    const bool empty = IsPictureEmpty();
    // Makes the picture's row for a given free height. One that would come out lower than the
    // least picture gets height 0, meaning it gives way, rather than showing a sliver.
    auto navigatorRow = [&](int rest) {
        NavigatorRowSize size = NavigatorRowSizeOf(r.right - r.left, rest, w, h);
        if (empty)
            size.maxLength = 0;
        const int height = size.height >= MinimumPictureHeight() ? size.height : 0;
        return ranked(singleRow(&d_->navigator, LayoutRow::Top, height, 0, std::uint32_t(size.maxLength)), 1, !empty);
    };
    // In the order the user needs them: the zoom bar, the picture, the
    // slider.
    d_->barRowsHeight = sideBySide ? s.cy : s.cy + d;
    // Both heights are stored for GetLeastHeight and GetNeededHeight, which cannot answer usefully
    // before a layout has run.
    d_->firstRowHeight = s.cy;
    if (sideBySide) {
        AddLayoutRow(
            ranked(severalRow({&d_->zoomBar, &d_->slider}, LayoutRow::FixedThenRest, s.cy, {int(s.cx)}), 0, true));
        // Only the bar's height is taken off, because here the slider shares the bar's row.
        AddLayoutRow(navigatorRow((r.bottom - r.top) - s.cy));
        return;
    }
    // In this arrangement the pane can be narrower than the whole bar, so the row is given the
    // bar's least width as well.
    AddLayoutRow(ranked(heldFrom(singleRow(&d_->zoomBar, LayoutRow::Top, s.cy), d_->zoomBar.LeastWidth()), 0, true));
    // The picture comes before the slider: where both do not fit, the
    // slider gives way and the picture takes its room.
    int rest = (r.bottom - r.top) - d - s.cy;
    LayoutRow picture = navigatorRow(rest);
    // A second try without the slider's room. In a pane 200 high with bar and slider at 26 each,
    // rest is 148; if the least picture were 160 it would give way, but with 174 it fits.
    if (picture.height == 0 && !empty) {
        rest = (r.bottom - r.top) - s.cy;
        picture = navigatorRow(rest);
    }
    AddLayoutRow(picture);
    // Under a picture shorter than the rest, or under the bar where the
    // picture gave way.
    const bool under = natural < rest || picture.height == 0;
    // At a natural height of 180, a rest of 248 puts the slider directly under the picture, while
    // a rest of 148 is filled by the picture and the slider goes to the bottom edge.
    AddLayoutRow(ranked(singleRow(&d_->slider, under ? LayoutRow::Top : LayoutRow::Bottom, d), 2));
}

// The slider is left out, since it is the row that gives way first. The answer is 0 until the
// first layout has stored the row height.
int NavigatorPanel::GetLeastHeight() const
{
    return d_ ? d_->firstRowHeight + (IsPictureEmpty() ? 0 : MinimumPictureHeight()) : 0;
}

// Its bar rows and the least picture (or the message whole).
int NavigatorPanel::GetNeededHeight() const { return d_ ? d_->barRowsHeight + MinimumPictureHeight() : 0; }

// Only a picture gains from more height; the message shown without one does not.
bool NavigatorPanel::TakesExtraHeight() const { return !IsPictureEmpty(); }

// ---- commands ---------------------------------------------------------------------

void NavigatorPanel::OnZoomCombo()
{
    // Enter in the bar's field posts this same command, so typed and chosen values arrive here
    // alike.
    if (d_)
        d_->zoomBar.ApplyZoomText();
}

void NavigatorPanel::OnUpdateZoomCombo(CCmdUI* cmdUI)
{
    if (d_)
        d_->zoomBar.OnUpdateZoomCombo(cmdUI);
    else
        cmdUI->Enable(false);
}

// Flips the stored setting and nothing else; no child is told from here. The two toggles below
// work the same way.
void NavigatorPanel::OnHandScroll() { d_->settings->handScroll.set(!d_->settings->handScroll.get()); }
void NavigatorPanel::OnUpdateHandScroll(CCmdUI* cmdUI)
{
    cmdUI->Enable(true);
    cmdUI->SetCheck(d_->settings->handScroll.get() ? 1 : 0);
}
void NavigatorPanel::OnMoveByClick() { d_->settings->moveByClick.set(!d_->settings->moveByClick.get()); }
void NavigatorPanel::OnUpdateMoveByClick(CCmdUI* cmdUI)
{
    cmdUI->Enable(true);
    cmdUI->SetCheck(d_->settings->moveByClick.get() ? 1 : 0);
}
void NavigatorPanel::OnLoupe() { d_->settings->loupeShown.set(!d_->settings->loupeShown.get()); }
void NavigatorPanel::OnUpdateLoupe(CCmdUI* cmdUI)
{
    cmdUI->Enable(true);
    cmdUI->SetCheck(d_->settings->loupeShown.get() ? 1 : 0);
}

void NavigatorPanel::OnLoupeMagnification(UINT id)
{
    // Checked before the subtraction below, which is unsigned and would wrap for an id under the
    // first.
    if (id < ID_NAVIGATOR_LOUPE_2X || id > ID_NAVIGATOR_LOUPE_16X)
        return;
    // The item clamps to its limits.
    d_->settings->loupeMagnification.set(std::int32_t(id - ID_NAVIGATOR_LOUPE_2X));
}

void NavigatorPanel::OnUpdateLoupeMagnification(CCmdUI* cmdUI)
{
    cmdUI->Enable(true);
    // The setting holds the offset from the first id, not the factor: the 2X command is 0. The
    // subtraction has to match the one in OnLoupeMagnification.
    cmdUI->SetRadio(std::int32_t(cmdUI->m_nID - ID_NAVIGATOR_LOUPE_2X) == d_->settings->loupeMagnification.get());
}

void NavigatorPanel::OnZoomCommand(UINT id)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        D2DView* view = d_ ? d_->navigatorView : nullptr;
        if (!view)
            return;
        // An id in the range but without a case does nothing, and OnUpdateZoomCommand shows it
        // disabled, so a new zoom command needs a case in both switches.
        switch (id) {
        case ID_VIEW_ZOOM_IN: view->ZoomIn(); break;
        case ID_VIEW_ZOOM_OUT: view->ZoomOut(); break;
        case ID_VIEW_ZOOM_100: view->Zoom100(); break;
        case ID_VIEW_FIT_WINDOW: view->FitWindow(); break;
        case ID_VIEW_FIT_WIDTH: view->FitWidth(); break;
        case ID_VIEW_FIT_HEIGHT: view->FitHeight(); break;
        default: break;
        }
    });
}

void NavigatorPanel::OnUpdateZoomCommand(CCmdUI* cmdUI)
{
    D2DView* view = d_ ? d_->navigatorView : nullptr;
    // Without a view there is nothing to zoom, so the whole range is disabled; otherwise the view
    // itself decides each command's state.
    if (!view) {
        cmdUI->Enable(false);
        return;
    }
    switch (cmdUI->m_nID) {
    case ID_VIEW_ZOOM_IN: view->OnUpdateZoomIn(cmdUI); break;
    case ID_VIEW_ZOOM_OUT: view->OnUpdateZoomOut(cmdUI); break;
    case ID_VIEW_ZOOM_100: view->OnUpdateZoom100(cmdUI); break;
    case ID_VIEW_FIT_WINDOW: view->OnUpdateFitWindow(cmdUI); break;
    case ID_VIEW_FIT_WIDTH: view->OnUpdateFitWidth(cmdUI); break;
    case ID_VIEW_FIT_HEIGHT: view->OnUpdateFitHeight(cmdUI); break;
    default: cmdUI->Enable(false); break;
    }
}

// Enabled even when no view is bound, so the pane's menu can still be reached.
void NavigatorPanel::OnUpdateMenuButton(CCmdUI* cmdUI) { cmdUI->Enable(true); }

} // namespace Kestrova
