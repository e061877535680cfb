/*
 * Runs an eyedropper pane: tabs of reference images, a toolbar, a zoom bar and a zoom slider. A
 * picked colour enters through OnSignalColor, passes ReceivePickedColor into the recent list or
 * straight to OnColorCaught, and from there is posted to the main window. The zoom bar, the slider
 * and the tab window share the address of one view pointer, boundView, which the mouse wheel also
 * works on. The constructor only joins the objects together; OnCreate makes their windows, and
 * RecalcPanelLayout arranges them by the pane's width.
 */
#include "pane/dockable/spoit/spoitpanel.h"

#include "afx/app/winapp.h"
#include "afx/cmd/cmd_ui.h"
#include "afx/cmd/message_map.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/os/system.h"
#include "common/property/main.h"
#include "common/property/spoit_panel.h"
#include "d2d/d2dresource/d2dview.h"
#include "document_view/tool/signal_color.h"
#include "frame_window/mainframe.h"
#include "lib/image/img_base.h"
#include "pane/dockable/color/colorpanel.h"
#include "pane/dockable/navigator/NavigatorBar.h"
#include "pane/dockable/palette/catch_colors.h"
#include "pane/dockable/picked_colors.h"
#include "pane/dockable/spoit/spoittabwnd.h"
#include "pane/dockable/wnd/ScaleSlider.h"
#include "resource_ids.h"

#include <QDockWidget>
#include <QToolBar>
#include <QWidget>

namespace Kestrova {

namespace {
const char* const sourceName = "src\\pane\\dockable\\spoit\\spoitpanel";
constexpr UINT zoomSliderId = 3227;
constexpr unsigned idOpMouseWheelText = IDS_CHECKER_WHEEL_ACTION;

bool heldButton(UINT flags) { return (flags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) != 0; }

// A null widget gives an empty rectangle, which contains no point, so HelpHitTest needs no check
// of its own for a missing bar.
QRect screenRectOf(const QWidget* w) { return w ? QRect(w->mapToGlobal(QPoint(0, 0)), w->size()) : QRect(); }

QSize fixedSizeOf(PanelToolBar& bar)
{
    const QToolBar* t = bar.toolBar();
    return t ? t->sizeHint() : QSize();
}

// A child made inside the pane's client area.
void intoClient(SpoitPanel& pane, CWnd& child)
{
    // Qt hides a widget when its parent changes, so the child has to be shown again afterwards;
    // RefreshPanel does that for the tab window. A child already in the client area is left alone.
    if (QWidget* client = pane.clientWidget(); client && child.widget() && child.widget()->parentWidget() != client)
        child.widget()->setParent(client);
}
} // namespace

// Destroyed in reverse: the tab window first, then the slider and the bars.
class SpoitPanelPrivate : public CatchColors, public SignalColor {
public:
    // The slider's least width is half of 238 scaled pixels: 238 / 2 = 119 at scale 1.0, and 357 /
    // 2 = 178 at 1.5. The bar, the slider and the tab window keep pointers to members declared
    // before them, so the declaration order below must stay.
    SpoitPanelPrivate(SpoitPanel* pane, Property::SpoitPanelSection* s, UINT panel, UINT toggle)
        : sliderMinWidth(int(238.0f * OS::dpiMulX() + 0.5f) / 2), owner(pane), section(s), panelId(panel),
          toggleCommandId(toggle), zoomBar(&boundView, IDR_SPOIT_ZOOM_BAR, 4561, 3222, 0, ID_SPOIT_ZOOM_COMBO),
          zoomSlider(&boundView, zoomSliderId, true), tabWnd(s, &boundView, &zoomSlider, &zoomBar, this)
    {
        SetColor(Property::theProp.toolOptions.paint.get().value);
        SetToolBar(&toolBar, false);
        // No redraw here, because the pane has no window yet.
        BindRecentColors(false);
    }
    ~SpoitPanelPrivate() = default;

    bool transparentMode() const { return section->transparentColorMode.get(); }
    void BindRecentColors(bool redraw) { BindModeRecentColors(*this, *section, redraw); }

    // A picked colour: listed (and posted) unless pure; in the
    // transparent-colour mode the list itself refuses the pure ones.
    bool OnSignalColor(const std::uint32_t& colour) override
    {
        // The mode is read at the moment of the pick, so a toggle takes effect from the next
        // colour. The answer is true whatever became of the colour.
        RunInErrorLadderBox({sourceName, __LINE__, {}, {}},
                            [&] { ReceivePickedColor(*this, transparentMode(), SIMD::Bgr24u(colour)); });
        return true;
    }

    // Posted to the main window, except black 0 and the pure colours.
    void OnColorCaught(const SIMD::Bgr24u& c) override
    {
        // Outside the transparent-colour mode pure colours arrive here directly from
        // ReceivePickedColor, so this test is what keeps them from being posted.
        if (!c.isColor() || c.value == 0 || IsPureColor(c, transparentColor))
            return;
        PostPickedColor(transparentMode(), c, SpoitPanel::postColor);
    }

    int sliderMinWidth;
    SpoitPanel* owner;
    // Not owned, and read again at every pick and toggle, so it must outlive the pane.
    Property::SpoitPanelSection* section;
    UINT panelId;
    UINT toggleCommandId;
    // The arrangement RecalcPanelLayout chose last, 0 to 3; -1 until the first layout.
    int layoutKind = -1;
    std::uint32_t reserved = 0;
    // Null while no view is bound. The class itself never assigns it; it changes through the
    // address handed to the bar, the slider and the tab window.
    D2DView* boundView = nullptr;
    PanelToolBar toolBar{IDR_SPOIT_BAR, 4560, 3221, IDR_SPOIT_MENU};
    NavigatorBar zoomBar;
    ScaleSlider zoomSlider;
    SpoitTabWnd tabWnd;
};

IMPLEMENT_DYNAMIC(SpoitPanel, PanelBase)

SpoitPanel::SpoitPanel(Property::SpoitPanelSection& section, UINT panelId, UINT toggleCommandId)
    : PanelBase(&section.dockable), d_(std::make_unique<SpoitPanelPrivate>(this, &section, panelId, toggleCommandId))
{
}

// The tabs go with the tab window, without storing: the section keeps what
// the frame's last store wrote.
SpoitPanel::~SpoitPanel()
{
    // The window goes while the slider, the bar and the colour receiver that the tabs point to are
    // all still alive.
    if (d_ && d_->tabWnd.GetSafeHwnd() != nullHwnd)
        d_->tabWnd.DestroyWindow();
    // reset() sets d_ to null before it deletes the object, so the methods that test d_ return
    // early if they are called during the teardown.
    d_.reset();
}

const MessageMap* SpoitPanel::GetThisMessageMap()
{
    // Ids missing here pass on to PanelBase's map. The two ranges give all sixteen recent colours
    // one handler pair, which needs their ids to be consecutive.
    static constexpr MessageMapEntry entries[] = {
        onCommand<&SpoitPanel::OnZoomCombo>(ID_SPOIT_ZOOM_COMBO),
        onUpdate<&SpoitPanel::OnUpdateZoomCombo>(ID_SPOIT_ZOOM_COMBO),
        onCommand<&SpoitPanel::OnTransparentColorMode>(ID_TRANSPARENT_COLOR_MODE),
        onUpdate<&SpoitPanel::OnUpdateTransparentColorMode>(ID_TRANSPARENT_COLOR_MODE),
        onCommandRange<&SpoitPanel::OnRecentColor>(ID_CATCH_COLOR_1, ID_CATCH_COLOR_16),
        onUpdateRange<&SpoitPanel::OnUpdateRecentColor>(ID_CATCH_COLOR_1, ID_CATCH_COLOR_16),
        onUpdate<&SpoitPanel::OnUpdateMenuButton>(ID_SPOIT_PANE_MENU),
    };
    static constexpr MessageMap map{&PanelBase::GetThisMessageMap, entries};
    return &map;
}

UINT SpoitPanel::GetPanelId() const { return d_->panelId; }
UINT SpoitPanel::GetToggleCommandId() const { return d_->toggleCommandId; }

int SpoitPanel::OnCreate(CREATESTRUCT* cs)
{
    if (PanelBase::OnCreate(cs) == -1 || !d_)
        return -1;
    // Stays -1 until all four children exist: each early return below leaves only the lambda, and
    // the -1 then refuses the pane's window.
    int result = -1;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        SpoitPanelPrivate& d = *d_;
        if (!d.toolBar.Create(this))
            return;
        d.toolBar.EnableCustomizeButton(true, 0, QString());
        if (!d.zoomSlider.Create(this))
            return;
        if (!d.tabWnd.Create(this))
            return;
        intoClient(*this, d.tabWnd);
        if (!d.zoomBar.Create(this))
            return;
        result = 0;
    });
    return result;
}

void SpoitPanel::RefreshPanel()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        PanelBase::RefreshPanel();
        if (!d_)
            return;
        d_->toolBar.ShowWindow(true);
        if (QToolBar* bar = d_->toolBar.toolBar())
            bar->show();
        d_->tabWnd.ShowWindow(true);
        d_->zoomBar.ShowWindow(true);
        if (QToolBar* bar = d_->zoomBar.toolBar())
            bar->show();
        d_->UpdateColorButtons();
    });
}

std::vector<PanelToolBar*> SpoitPanel::GetToolBars()
{
    if (!d_)
        return {};
    // The pointers lead into d_ and are valid no longer than the pane.
    return {&d_->toolBar, &d_->zoomBar};
}

void SpoitPanel::OnToolBarsLoaded() { d_->UpdateColorButtons(); }

ErrorSite SpoitPanel::GetToolBarSite(bool) const { return {sourceName, __LINE__, {}, {}}; }

void SpoitPanel::RestoreState()
{
    if (!d_)
        return;
    d_->tabWnd.RestoreState();
    d_->UpdateColorButtons();
}

void SpoitPanel::SaveState()
{
    if (d_)
        d_->tabWnd.SaveState();
}

void SpoitPanel::RecalcPanelLayout()
{
    if (!d_)
        return;
    SpoitPanelPrivate& d = *d_;
    const CRect r = RowLayout::clientRectOf(*this);
    const int w = r.right - r.left;
    const QSize tool = fixedSizeOf(d.toolBar);
    const CSize zoom = d.zoomBar.CalcFixedSize();
    const int tw = tool.width(), th = tool.height(), zw = zoom.cx, zh = zoom.cy;
    // The widest arrangement that fits wins. With a toolbar of 300, a zoom bar of 150 and a slider
    // minimum of 119: from 570 pixels all three share a row (1); from 451 the two bars do and the
    // slider has its own row (2); from 270 the zoom bar and the slider share the bottom row (3);
    // below that each has its own (0).
    const int kind = d.sliderMinWidth < w - tw - zw ? 1 : zw < w - tw ? 2 : d.sliderMinWidth < w - zw ? 3 : 0;
    // The rows are rebuilt only when the arrangement changes; the row count forces the first build
    // and a rebuild after the rows were cleared.
    if (layout().rowCount() > 0 && kind == d.layoutKind)
        return;
    d.layoutKind = kind;
    ClearLayout();
    // True in the two arrangements where the slider has a row to itself, false where it stands
    // beside the zoom bar.
    d.zoomSlider.SetTopTabStyle(kind == 2 || kind == 0);
    // In the order the user needs them: the toolbar, the picture with its
    // tabs, the zoom bar, the slider.
    switch (kind) {
    // The number given to ranked is the place in that order: 0 toolbar, 1 picture, 2 zoom bar, 3
    // slider. A shared row takes the rank of its most needed member, so in this case the whole row
    // has rank 0.
    case 1:
        AddLayoutRow(ranked(severalRow({&d.toolBar, &d.zoomBar, &d.zoomSlider}, LayoutRow::FixedFromLeft, th, {tw, zw}),
                            0, true));
        break;
    case 2:
        AddLayoutRow(ranked(severalRow({&d.toolBar, &d.zoomBar}, LayoutRow::FixedThenRest, th, {tw}), 0, true));
        AddLayoutRow(ranked(singleRow(&d.zoomSlider, LayoutRow::Bottom, zh), 3));
        break;
    case 3:
        AddLayoutRow(ranked(singleRow(&d.toolBar, LayoutRow::Top, th), 0, true));
        AddLayoutRow(ranked(
            severalRow({&d.zoomBar, &d.zoomSlider}, LayoutRow::FixedThenRest, zh, {zw}, 0, LayoutRow::Bottom), 2));
        break;
    default:
        AddLayoutRow(ranked(singleRow(&d.toolBar, LayoutRow::Top, th), 0, true));
        AddLayoutRow(ranked(heldFrom(singleRow(&d.zoomBar, LayoutRow::Bottom, zh), d.zoomBar.LeastWidth()), 2));
        AddLayoutRow(ranked(singleRow(&d.zoomSlider, LayoutRow::Bottom, zh), 3));
        break;
    }
    // The row's least height counts the tab strip on top of the smallest picture, so the strip
    // does not eat into the picture.
    const int picture = TabStripHeight(d.tabWnd) + MinimumPictureHeight();
    AddLayoutRow(ranked(fillRow(&d.tabWnd, picture, 0, true), 1, true));
}

bool SpoitPanel::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info)
{
    // The pane and its base are asked first; only what they leave reaches the tab window, and only
    // once that window exists.
    if (PanelBase::OnCmdMsg(id, code, extra, info))
        return true;
    return d_ && d_->tabWnd.GetSafeHwnd() != nullHwnd && d_->tabWnd.OnCmdMsg(id, code, extra, info);
}

bool SpoitPanel::OnMouseWheel(UINT flags, short delta, CPoint screenPoint)
{
    // A turn with a mouse button held is not taken here; false leaves it to the caller.
    if (!d_ || delta == 0 || heldButton(flags))
        return false;
    D2DView* view = d_->boundView;
    const QWidget* pane = dockWidget();
    // The wheel counts only while the pointer is over this pane, wherever the message was
    // delivered.
    if (!view || !pane || !pane->rect().contains(pane->mapFromGlobal(QPoint(screenPoint.x, screenPoint.y))))
        return false;
    QString text;
    RunInErrorLadder(text, {sourceName, __LINE__, {}, {}}, [&] {
        // The view's own wheel handling comes first; the zoom below runs only when it declines.
        if (view->OnMouseWheel(flags, std::int16_t(delta), screenPoint))
            return;
        // Small turns gather in the view's state until a step is due.
        const float next = view->scaledData.ZoomByWheel(view->scaledData.scale, flags, std::int16_t(delta));
        // Only the scale changes; the scroll position is passed on as it stands.
        if (next != view->scaledData.scale)
            view->SetScale(view->scaledData.scrollPos, next, false, true);
    });
    // Errors of the wheel are gathered as text and appended to the shared error dialog, unlike the
    // other handlers here, which use the box form. The turn counts as handled either way.
    theErrDlg.Append(idOpMouseWheelText, text);
    return true;
}

bool SpoitPanel::OpenImageFile(const fos::wpath_class& path)
{
    return d_ && d_->tabWnd.OpenTab(path, QPointF(-1.0, -1.0), 0.0f);
}

void SpoitPanel::CloseAllTabs()
{
    if (d_)
        d_->tabWnd.CloseAllTabs();
}

std::uint32_t SpoitPanel::HelpHitTest(const QPoint& screenPoint) const
{
    if (!d_)
        return 0;
    // The tab window answers first, with an id of its own making. The bars and the slider get
    // 0x10000 added to their id: the slider's 3227 (0xC9B) becomes 0x10C9B.
    if (const std::uint32_t id = d_->tabWnd.HelpIdFromPoint(screenPoint); id != 0)
        return id;
    if (screenRectOf(d_->toolBar.toolBar()).contains(screenPoint))
        return 0x10000u | d_->toolBar.GetIDW();
    if (screenRectOf(d_->zoomBar.toolBar()).contains(screenPoint))
        return 0x10000u | d_->zoomBar.GetIDW();
    if (screenRectOf(d_->zoomSlider.widget()).contains(screenPoint))
        return 0x10000u | zoomSliderId;
    return 0;
}

bool SpoitPanel::DrawCaughtColors(QPainter* painter, const CMFCToolBarButton* button, const CRect& rect)
{
    // Stays false when there is no private object or the drawing does not finish.
    bool drawn = false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}},
                        [&] { drawn = d_ && d_->DrawColorButton(painter, button, rect); });
    return drawn;
}

QString SpoitPanel::GetColorText(unsigned index) const { return d_ ? d_->CatchColors::GetColorText(index) : QString(); }

void SpoitPanel::OnZoomCombo()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] { d_->zoomBar.ApplyZoomText(); });
}

void SpoitPanel::OnUpdateZoomCombo(CCmdUI* cmdUI) { d_->zoomBar.OnUpdateZoomCombo(cmdUI); }

void SpoitPanel::OnTransparentColorMode()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        // The new mode is written to the settings section, where transparentMode() reads it for
        // the next pick; the redraw then covers the whole pane.
        ToggleTransparentColorMode(*d_, *d_->section);
        Redraw(true);
    });
}

void SpoitPanel::OnUpdateTransparentColorMode(CCmdUI* cmdUI)
{
    UpdateTransparentColorMode(cmdUI, d_->transparentMode());
}

void SpoitPanel::OnRecentColor(UINT id)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        // The command id is handed over whole; CatchColors works out which recent colour it means.
        d_->OnColorCommand(id);
        Redraw(true);
    });
}

void SpoitPanel::OnUpdateRecentColor(CCmdUI* cmdUI) { d_->OnUpdateColorCommand(cmdUI); }
void SpoitPanel::OnUpdateMenuButton(CCmdUI* cmdUI) { cmdUI->Enable(true); }

SpoitTabWnd& SpoitPanel::tabWnd() const { return d_->tabWnd; }
PanelToolBar& SpoitPanel::toolBar() const { return d_->toolBar; }
NavigatorBar& SpoitPanel::zoomBar() const { return d_->zoomBar; }
ScaleSlider& SpoitPanel::zoomSlider() const { return d_->zoomSlider; }
int SpoitPanel::layoutKind() const { return d_ ? d_->layoutKind : -1; }
// The same object the tab window was given as receiver, so a colour sent here takes the full path
// of a real pick.
SignalColor& SpoitPanel::colorReceiver() const { return *d_; }
int SpoitPanel::sliderMinWidth() const { return d_->sliderMinWidth; }

} // namespace Kestrova
