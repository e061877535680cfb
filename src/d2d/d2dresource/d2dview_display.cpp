// The view's display state: timers, the keys it takes before the window,
// the black mask, the background, line and paint colours, and the
// operations over all views.
#include "d2d/d2dresource/d2dview.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/wnd/wnd.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/property/main.h"
#include "d2d/d2dresource/d2dcheckerbrush.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "d2d/d2dresource/d2dviewselect.h"
#include "d2d/d2dresource/frame_calls.h"
#include "resource_ids.h"

#include <QCursor>

#include <algorithm>

namespace Kestrova {

namespace {

constexpr const char* displaySource = "src/d2d/d2dresource/d2dview_display";

// Runs body and turns an exception into report text, so an empty result means success. Callers
// pass __LINE__ so the report points at their own place rather than at this helper. Work done
// before the throw stays done; nothing is rolled back.
template <class Body>
QString ladder(int line, Body&& body)
{
    QString text;
    try {
        body();
    } catch (...) {
        // Reads the exception in flight, so it has to run inside the catch block.
        ErrorLadder::reportCurrent(text, ErrorSite{displaySource, line, QString(), QString()});
    }
    return text;
}

// Windows virtual-key codes, as they arrive in the wParam of the key messages.
constexpr UINT vkLeft = 0x25, vkUp = 0x26, vkRight = 0x27, vkDown = 0x28, vkF10 = 0x79;

} // namespace

// ---- Timers ----

void D2DView::StartSelectTimer()
{
    // The old timer goes first, so when a condition below fails the outline stops stepping instead
    // of running on with a stale state.
    KillSelectTimer();
    if (ownerWnd == nullptr || !selectDisplay)
        return;
    // selectionState 0: the selection is switched on.
    if (currentSet().image.selectionState == 0 && selectDisplay->OutlineFigureCount() > 0)
        ownerWnd->SetTimer(selectTimerId, 200);
}

void D2DView::StartMaskTimer()
{
    KillMaskTimer();
    if (ownerWnd == nullptr || !maskDisplay)
        return;
    // Without a mask region, or with no figures in its outline, there is nothing to animate and no
    // timer is set.
    if (currentSet().maskRegion.GetSafeHandle() && maskDisplay->OutlineFigureCount() > 0)
        ownerWnd->SetTimer(maskTimerId, 200);
}

// Polls the pointer every 100 ms while it hovers; OnTimer uses the ticks to notice that it has
// left the client area.
void D2DView::StartHoverTimer()
{
    KillHoverTimer();
    if (ownerWnd != nullptr)
        ownerWnd->SetTimer(hoverTimerId, 100);
}

// Works as a one-shot delay: OnTimer kills the timer on its first tick and repaints. A further
// call within the 100 ms starts the wait again.
void D2DView::StartErrorTimer()
{
    KillErrorTimer();
    if (ownerWnd != nullptr)
        ownerWnd->SetTimer(errorTimerId, 100);
}

void D2DView::KillSelectTimer()
{
    if (ownerWnd != nullptr)
        ownerWnd->KillTimer(selectTimerId);
}
void D2DView::KillMaskTimer()
{
    if (ownerWnd != nullptr)
        ownerWnd->KillTimer(maskTimerId);
}
void D2DView::KillHoverTimer()
{
    if (ownerWnd != nullptr)
        ownerWnd->KillTimer(hoverTimerId);
}
void D2DView::KillErrorTimer()
{
    if (ownerWnd != nullptr)
        ownerWnd->KillTimer(errorTimerId);
}

void D2DView::KillTimers()
{
    KillMaskTimer();
    KillSelectTimer();
    KillHoverTimer();
    KillErrorTimer();
    // Cleared with the timers, because the hover tick that would otherwise reset it no longer
    // comes.
    hovering = false;
}

// Returns true for the view's own timer ids, even when the tick did nothing or failed, and false
// for ids that belong to someone else.
bool D2DView::OnTimer(const UINT_PTR& id)
{
    // The range test relies on the four ids being consecutive, with selectTimerId the lowest and
    // errorTimerId the highest. An id added outside that range would never reach the switch.
    if (id < selectTimerId || id > errorTimerId)
        return false;
    const QString text = ladder(__LINE__, [&] {
        switch (id) {
        case selectTimerId:
        case maskTimerId: {
            // No step while errors wait or during a drag, so the outline
            // does not flicker under the pointer.
            D2DViewSelect* display = id == selectTimerId ? selectDisplay.get() : maskDisplay.get();
            if (hasNewErrors || !isActive || CWnd::GetCapture() != nullptr || display == nullptr)
                break;
            // The phase runs 0, 1, 2, 3 and back to 0: (3 + 1) & 3 is 0.
            display->phase = (display->phase + 1) & 3;
            Invalidate();
            break;
        }
        case hoverTimerId:
            // A drag keeps the hover alive even outside the client area; the first tick after the
            // capture ends checks the pointer again.
            if (hovering && CWnd::GetCapture() == nullptr &&
                !IsPointInClient(CPoint{QCursor::pos().x(), QCursor::pos().y()})) {
                // Reset before the calls below, so the leave handling runs once per hover.
                hovering = false;
                KillHoverTimer();
                ClearStatusBarColor();
                Invalidate();
                OnHover(SIMD::PointF(0, 0));
            }
            break;
        case errorTimerId:
            KillErrorTimer();
            Invalidate();
            break;
        default: break;
        }
    });
    AddError(idOpTimer, text, true);
    return true;
}

// Returning true keeps the message from the window. Both key messages are accepted because Windows
// sends F10 as WM_SYSKEYDOWN.
bool D2DView::PreTranslateMessage(MSG* msg)
{
    if (msg == nullptr || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return false;
    bool consumed = true;
    const QString text = ladder(__LINE__, [&] {
        const std::int32_t modifiers = GetModifierKeyState();
        // Only a lone modifier 1 or 2 picks its own step. A combination such as 3 falls back to
        // kind 0, the plain line step.
        const float step = GetScrollStep(modifiers == 1 || modifiers == 2 ? modifiers : 0);
        switch (UINT(msg->wParam)) {
        case vkLeft: ScrollByKey(-step, 0); break;
        case vkUp: ScrollByKey(0, -step); break;
        case vkRight: ScrollByKey(step, 0); break;
        case vkDown: ScrollByKey(0, step); break;
        case vkF10:
            // F10 with modifier 1 posts a right button press at client point (0, 0), so the
            // keyboard takes the same path as the mouse. F10 alone is left to the window.
            if (modifiers == 1 && ownerWnd != nullptr)
                ownerWnd->PostMessage(WM_RBUTTONDOWN, 0, 0);
            else
                consumed = false;
            break;
        default: consumed = false; break;
        }
    });
    AddError(idOpPreTranslate, text, true);
    // A key whose handling failed also counts as consumed, so the window does not act on it a
    // second time.
    return consumed || !text.isEmpty();
}

// ---- Black mask ----

void D2DView::SetBlackMask(const bool& on)
{
    // An image without transparency ignores the request, and its blackMask keeps the old value.
    if (blackMask == on || !currentSet().hasTransparency)
        return;
    blackMask = on;
    // The flag must be set before the reload, and the scaled bitmap is marked dirty because it was
    // made from the previous bitmaps.
    ReloadBitmaps();
    scaledBitmapDirty = true;
    Invalidate();
}

void D2DView::SetBlackMaskForKind(const std::int32_t& kind, const bool& on)
{
    WaitCursor wait;
    const QString text = ladder(__LINE__, [&] {
        // Remembered per kind, so that UpdateImageGeometry can give the same mask to an image
        // shown later while the sync is on. Kinds outside 0 to 3 are stored in the nearest slot.
        blackMaskByKind[std::size_t(std::clamp(kind, 0, 3))] = on;
        // The loop walks a copy, so a call that changes liveImageViews does not upset the
        // iteration. The other loops over views do the same.
        const std::set<D2DView*> views = liveImageViews;
        for (D2DView* view : views) {
            if (view->ShownKind() == kind)
                view->SetBlackMask(on);
        }
    });
    theErrDlg.Append(IDS_OP_MASK_MODE_ALL_VIEWS, text);
}

void D2DView::ToggleBlackMask()
{
    if (hasNewErrors || !currentSet().hasTransparency)
        return;
    // With the sync off only this view changes; with it on, this view's new state goes to the
    // shown views of the same kind.
    if (!Property::theProp.mainSection.blackMaskSync.get())
        SetBlackMask(!blackMask);
    else
        SetBlackMaskForKind(ShownKind(), !blackMask);
}

void D2DView::ToggleBlackMaskSync()
{
    if (hasNewErrors || !currentSet().hasTransparency)
        return;
    auto& sync = Property::theProp.mainSection.blackMaskSync;
    sync.set(!sync.get());
    // Switching the sync on spreads this view's present mask to its kind. Switching it off leaves
    // the views as they are.
    if (sync.get())
        SetBlackMaskForKind(ShownKind(), blackMask);
}

void D2DView::OnUpdateBlackMask(CCmdUI* cmdUI)
{
    const bool usable = !hasNewErrors && currentSet().hasTransparency;
    cmdUI->Enable(usable);
    // The check mark needs a usable command too, so a mask flag left over from an earlier image
    // does not show for one without transparency.
    cmdUI->SetCheck(usable && blackMask ? 1 : 0);
}

void D2DView::OnUpdateBlackMaskSync(CCmdUI* cmdUI)
{
    const bool usable = !hasNewErrors && currentSet().hasTransparency;
    cmdUI->Enable(usable);
    cmdUI->SetCheck(usable && Property::theProp.mainSection.blackMaskSync.get() ? 1 : 0);
}

// ---- Colours ----

void D2DView::SetBackgroundColor()
{
    const QString text = ladder(__LINE__, [&] {
        if (ShownKind() == D2DViewBitmap::KindLine) {
            const SIMD::Bgr24u stored = Property::theProp.toolOptions.bg.get();
            const bool plain = !stored.isColor() || stored.value == 0x00FFFFFFu;
            // Packs the colour as opaque ARGB: red 0x12, green 0x34 and blue 0x56 give 0xFF123456.
            // A stored value that is no colour, or is white, gives opaque white.
            std::uint32_t value = plain ? 0xFFFFFFFFu
                                        : 0xFF000000u | std::uint32_t(stored.red()) << 16 |
                                              std::uint32_t(stored.green()) << 8 | stored.blue();
            if (value == 0)
                value = 0xFFFFFFFFu;
            // Equal colours give a line image an even background without a checker pattern.
            backgroundColor1 = backgroundColor2 = value;
        } else {
            // A light colour and a shade 16 darker, or a dark one and a
            // lighter shade.
            const SIMD::Bgr24u stored = Property::theProp.toolOptions.bg.get();
            ColorPair pair;
            DeriveShadeColorsRGB(pair, stored.red(), stored.green(), stored.blue(), 0);
            CopyColorPair(pair, backgroundColor1, backgroundColor2);
        }
        // The brush was built from the former colours, so it is dropped once the new pair is in
        // place.
        if (checkerBrush)
            checkerBrush->Destroy();
        redrawAll = true;
        Invalidate();
    });
    AddError(idOpBackgroundColor, text, true);
}

// The member pointer chooses which setter of the shared tool options runs. False means that the
// view is not active or that the setter refused the colour, which lets colourToAllViews try the
// next view.
bool D2DView::SetToolColor(bool (Property::ToolOptionsSection::*store)(const SIMD::Bgr24u&), const SIMD::Bgr24u& colour)
{
    if (!isActive)
        return false;
    auto& options = Property::theProp.toolOptions;
    // Read before the store, since the setter itself may change the mode; the comparison below
    // needs the old value.
    const std::int32_t mode = options.mode.get();
    if (!(options.*store)(colour))
        return false;
    // A colour that changes the tool's mode needs another tool.
    if (options.mode.get() == mode)
        UpdateToolBars();
    else
        RecreateTool();
    return true;
}

bool D2DView::SetLineColor(const SIMD::Bgr24u& colour)
{
    return SetToolColor(&Property::ToolOptionsSection::setLine, colour);
}

bool D2DView::SetPaintColor(const SIMD::Bgr24u& colour)
{
    return SetToolColor(&Property::ToolOptionsSection::setPaint, colour);
}

namespace {

// Offers colour to the image views until one takes it (else the tool
// options keep it), then refreshes every view; one report under id.
bool colourToAllViews(unsigned id, int line, bool (D2DView::*offer)(const SIMD::Bgr24u&),
                      bool (Property::ToolOptionsSection::*keep)(const SIMD::Bgr24u&), void (D2DView::*refresh)(),
                      const SIMD::Bgr24u& colour)
{
    WaitCursor wait;
    const QString text = ladder(line, [&] {
        bool taken = false;
        // The tool options are shared, so one view taking the colour is enough and the loop stops
        // there.
        const std::set<D2DView*> views = liveImageViews;
        for (D2DView* view : views)
            if ((view->*offer)(colour)) {
                taken = true;
                break;
            }
        if (!taken)
            (Property::theProp.toolOptions.*keep)(colour);
        // The refresh goes over liveViews, not just the image views, and starts after the colour
        // has been stored, so that each view draws with the new one.
        const std::set<D2DView*> all = liveViews;
        for (D2DView* view : all)
            (view->*refresh)();
    });
    theErrDlg.Append(id, text);
    // True means that nothing was thrown; it does not tell whether a view took the colour or the
    // options kept it.
    return text.isEmpty();
}

} // namespace

bool D2DView::SetLineColorForAllViews(const SIMD::Bgr24u& colour)
{
    const bool done = colourToAllViews(idOpLineColorAll, __LINE__, &D2DView::SetLineColor,
                                       &Property::ToolOptionsSection::setLine, &D2DView::InvalidateAll, colour);
    // Runs after a failure as well, so the buttons follow whatever the options now hold.
    FrameCalls::updateColorButtons();
    return done;
}

bool D2DView::SetPaintColorForAllViews(const SIMD::Bgr24u& colour)
{
    return colourToAllViews(idOpPaintColorAll, __LINE__, &D2DView::SetPaintColor,
                            &Property::ToolOptionsSection::setSelect, &D2DView::RefreshPaintColor, colour);
}

// Returns true only when the stored colour changed and no error came up. An unchanged colour
// returns false without touching a view.
bool D2DView::SetBackgroundColorForAllViews(const SIMD::Bgr24u& colour)
{
    WaitCursor wait;
    bool changed = false;
    const QString text = ladder(__LINE__, [&] {
        changed = Property::theProp.toolOptions.setBg(colour);
        if (!changed)
            return;
        const std::set<D2DView*> all = liveViews;
        // SetBackgroundColor catches its own errors, so a failure while one view sets its colours
        // does not stop the loop for the rest.
        for (D2DView* view : all)
            view->SetBackgroundColor();
    });
    theErrDlg.Append(idOpBackgroundAll, text);
    return text.isEmpty() && changed;
}

// Active views only; RedrawAll covers the inactive ones as well.
void D2DView::RedrawEditingViews()
{
    const std::set<D2DView*> all = liveViews;
    for (D2DView* view : all) {
        if (view->isActive)
            view->Redraw();
    }
}

void D2DView::RedrawAll()
{
    const std::set<D2DView*> all = liveViews;
    for (D2DView* view : all)
        view->Redraw();
}

} // namespace Kestrova
