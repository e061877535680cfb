/*
 * Runs the motion checker pane: it creates two toolbars, a zoom bar, a zoom slider and the tab
 * window, arranges them by the pane's width, and passes commands, wheel turns, picked colours and
 * file requests on to the part that handles them. The state sits in CheckerPanelPrivate, whose
 * boundView pointer is shared by address with the tab window, the slider and the zoom bar.
 * OnCreate makes the windows, LoadBarImages puts combo boxes into the loaded bars, and
 * RecalcPanelLayout builds the rows again when the layout kind, the bar height or the empty state
 * changes. Much of the work runs through guarded, with its result preset before the call.
 */
#include "pane/dockable/checker/CheckerPanel.h"

#include "pane/dockable/checker/CheckerTabView.h"
#include "pane/dockable/checker/CheckerTabWnd.h"
#include "pane/dockable/checker/checker_playback.h"
#include "pane/dockable/color/colorpanel.h"
#include "pane/dockable/navigator/NavigatorBar.h"
#include "pane/dockable/palette/catch_colors.h"
#include "pane/dockable/picked_colors.h"
#include "pane/dockable/wnd/ScaleSlider.h"

#include "afx/app/winapp.h"
#include "afx/bar/toolbar.h"
#include "afx/cmd/cmd_ui.h"
#include "afx/cmd/message_map.h"
#include "afx/dock/multi_pane_frame.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/fos/wpath.h"
#include "common/os/system.h"
#include "common/property/checker_panel.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "d2d/d2dresource/d2dview.h"
#include "document_view/tool/signal_color.h"
#include "frame_window/mainframe.h"
#include "lib/image/img_base.h"
#include "resource_ids.h"

#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QToolBar>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace Kestrova {

namespace {

const char* const sourceName = "src\\pane\\dockable\\checker\\CheckerPanel";

enum : UINT {
    idZoomSlider = 3305,
};

// The rates the drop-down offers. The field is editable, so its text can also show a rate that is
// not listed here.
constexpr int frameRateItems[] = {30, 24, 16, 12, 8, 6, 3, 2, 1};

bool heldButton(UINT flags) { return (flags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) != 0; }

// Runs body in the error ladder with this source and the caller's line as the site. The callers
// ignore the returned bool: they capture a local result that is set beforehand and changed as the
// body succeeds, so a body that stops early leaves the preset answer.
template <class Body>
bool guarded(int line, Body&& body)
{
    return RunInErrorLadderBox(ErrorSite{sourceName, line, QString(), QString()}, std::forward<Body>(body));
}

// An editable drop-down combo in place of button command, wide enough for
// sizing; Enter in its field chooses like a pick from the list.
QComboBox* installCombo(PanelToolBar& bar, UINT command, const QString& sizing)
{
    // The width used when the bar has no Qt toolbar yet to measure with.
    int width = 80;
    if (QToolBar* qbar = bar.toolBar()) {
        // A temporary combo gives the font that a combo in this bar gets, so the width follows the
        // real text size; 40 pixels are added to the text. The probe goes away at the end of the
        // block.
        QComboBox probe(qbar);
        probe.setEditable(true);
        width = probe.fontMetrics().horizontalAdvance(sizing) + 40;
    }
    // Without a button of this command there is nothing to replace, and the caller gets null.
    if (bar.ReplaceButton(command, [command, width] {
            return std::make_unique<CMFCToolBarComboBoxButton>(command, -1, 2u, width);
        }) <= 0)
        return nullptr;
    QComboBox* combo = GetToolBarComboBox(&bar, command);
    if (!combo)
        return nullptr;
    combo->setEditable(true);
    // Qt would otherwise add each text confirmed with Enter to the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // The lambda keeps the window handle, not the bar, and looks the bar up at each Enter; when
    // the lookup yields no CMFCToolBar, nothing is posted.
    const HWND handle = bar.GetSafeHwnd();
    QObject::connect(combo->lineEdit(), &QLineEdit::returnPressed, combo, [handle, command] {
        if (auto* owner = dynamic_cast<CMFCToolBar*>(CWnd::FromHandle(handle)))
            owner->postCommand(command);
    });
    return combo;
}

} // namespace

// Both comparisons are strict, so a pane exactly as wide as its bars falls to the next kind. With
// a slider minimum of 119, a zoom bar of 200 and a play bar of 300, width 620 gives 1, widths 320
// to 619 give 2, and 319 gives 0.
int CheckerLayoutKind(int width, int sliderMinWidth, int zoomBarWidth, int playBarWidth)
{
    if (sliderMinWidth + zoomBarWidth + playBarWidth < width)
        return 1;
    if (sliderMinWidth + zoomBarWidth < width)
        return 2;
    return 0;
}

// The pane's state and its child windows. Members are built in the order of their declaration, and
// the order matters: section, boundView and the bars come before tabWnd, which is given pointers
// to them, and tabWnd is destroyed before them.
class CheckerPanelPrivate : public CatchColors, public SignalColor {
public:
    // The slider's least width is rounded first and halved afterwards as an integer: a dpiMulX of
    // 1 gives 119, and 1.25 gives 297.5, rounded to 298, then 149.
    explicit CheckerPanelPrivate(CheckerPanel* owner_)
        : sliderMinWidth(int(std::lround(238.0f * OS::dpiMulX())) / 2), owner(owner_),
          section(&Property::checkerPanelSection()), toolBar(IDR_CHECKER_BAR, 4592, 3297, IDR_CHECKER_MENU),
          playBar(IDR_CHECKER_PLAY_BAR, 4594, 3299, 0), zoomSlider(&boundView, idZoomSlider, true),
          zoomBar(&boundView, IDR_CHECKER_ZOOM_BAR, 4593, 3298, 0, ID_CHECKER_ZOOM_COMBO),
          tabWnd(section, &boundView, &toolBar, &playBar, &zoomSlider, &zoomBar, this)
    {
        // The set files' section joins the settings with the pane's.
        Property::checkerImagesSection();
        SetColor(Property::theProp.toolOptions.paint.get().value);
        SetToolBar(&toolBar, false);
        // No redraw is asked for here, as the bars get their windows later, in OnCreate.
        BindRecentColors(false);
    }

    // Read from the section at each use and not kept, so a toggle counts from the next picked
    // colour on.
    bool transparentMode() const { return section->transparentColorMode.get(); }

    void BindRecentColors(bool redraw) { BindModeRecentColors(*this, *section, redraw); }

    void OnColorCaught(const SIMD::Bgr24u& colour) override { PostPickedColor(transparentMode(), colour); }

    // Pure colours go to the views without entering the list.
    bool OnSignalColor(const std::uint32_t& colour) override
    {
        guarded(__LINE__, [&] { ReceivePickedColor(*this, transparentMode(), SIMD::Bgr24u(colour)); });
        // The answer is true even when the body ended in an error, which the ladder has then dealt
        // with.
        return true;
    }

    // The frame-rate box and the picture list, after each load of the bars.
    void InstallCombos()
    {
        if (QComboBox* rate = installCombo(toolBar, ID_CHECKER_FRAME_RATE, QStringLiteral("30 fps"))) {
            // Each entry carries its rate as item data beside the text, so the number can be had
            // without parsing.
            for (const int n : frameRateItems)
                rate->addItem(FrameRateText(n), n);
            // Shows the stored rate even when the list lacks it: a stored 15 appears as text
            // although the list goes from 16 to 12.
            rate->setEditText(FrameRateText(section->frameRate.get()));
        }
        installCombo(playBar, ID_CHECKER_PICTURE, QStringLiteral("A999"));
        // The combo just installed is empty, so the tab window has to fill it again.
        tabWnd.RefreshPictureList();
    }

    const int sliderMinWidth;
    CheckerPanel* owner;
    Property::CheckerPanelSection* section;
    // The next three fields record what the present rows were built for; RecalcPanelLayout
    // compares against them. The -1 matches no layout kind and so forces a build.
    int layoutKind = -1;
    int rowHeight = 0;
    bool laidOutEmpty = false;
    // The view that the zoom controls act on, null when there is none. The slider, the zoom bar
    // and the tab window hold its address, so one assignment reaches all of them, and it has to
    // outlive them.
    D2DView* boundView = nullptr;
    PanelToolBar toolBar;
    PanelToolBar playBar;
    ScaleSlider zoomSlider;
    NavigatorBar zoomBar;
    CheckerTabWnd tabWnd;
};

IMPLEMENT_DYNAMIC(CheckerPanel, PanelBase)

CheckerPanel::CheckerPanel()
    : PanelBase(&Property::checkerPanelSection().dockable), d_(std::make_unique<CheckerPanelPrivate>(this))
{
}

CheckerPanel::~CheckerPanel()
{
    if (!d_)
        return;
    // Destroying the tab window can change its views, and the callback would then lay out a pane
    // that is being taken down.
    d_->tabWnd.viewsChanged = nullptr;
    // An exception that left a destructor would end the program, so the windows are destroyed
    // inside the ladder. The tab window goes first because it holds pointers to the others; a
    // window that was not created is skipped.
    guarded(__LINE__, [&] {
        CWnd* windows[] = {&d_->tabWnd, &d_->zoomBar, &d_->zoomSlider, &d_->playBar, &d_->toolBar};
        for (CWnd* w : windows)
            if (w->GetSafeHwnd() != nullHwnd)
                w->DestroyWindow();
    });
    // The rows point at windows that live inside d_, so they have to go before it does.
    ClearLayout();
    d_.reset();
}

const MessageMap* CheckerPanel::GetThisMessageMap()
{
    // Each range sends its sixteen colour commands to one handler, which relies on the ids from
    // ID_CATCH_COLOR_1 to ID_CATCH_COLOR_16 being consecutive.
    static constexpr MessageMapEntry entries[] = {
        onCommand<&CheckerPanel::OnTransparentColorMode>(ID_TRANSPARENT_COLOR_MODE),
        onUpdate<&CheckerPanel::OnUpdateTransparentColorMode>(ID_TRANSPARENT_COLOR_MODE),
        onCommandRange<&CheckerPanel::OnRecentColor>(ID_CATCH_COLOR_1, ID_CATCH_COLOR_16),
        onUpdateRange<&CheckerPanel::OnUpdateRecentColor>(ID_CATCH_COLOR_1, ID_CATCH_COLOR_16),
        onUpdate<&CheckerPanel::OnUpdateMenuButton>(ID_CHECKER_PANE_MENU),
    };
    static constexpr MessageMap map{&PanelBase::GetThisMessageMap, entries};
    return &map;
}

int CheckerPanel::OnCreate(CREATESTRUCT* cs)
{
    if (PanelBase::OnCreate(cs) == -1 || !d_)
        return -1;
    // Stays -1, which makes the window's creation fail, until the last step of the body is
    // reached.
    int result = -1;
    guarded(__LINE__, [&] {
        CheckerPanelPrivate& d = *d_;
        // The tab window comes last because it works with the bars and the slider through the
        // pointers it was given. The first failure skips the rest.
        if (!d.toolBar.Create(this) || !d.playBar.Create(this) || !d.zoomSlider.Create(this) ||
            !d.zoomBar.Create(this) || !d.tabWnd.Create(this))
            return;
        // The tab window lives in the client area with the bars, not over
        // the pane's caption.
        if (QWidget* client = clientWidget(); client && d.tabWnd.widget()->parentWidget() != client) {
            d.tabWnd.widget()->setParent(client);
            // Qt hides a widget when its parent changes, so it has to be shown again.
            d.tabWnd.widget()->show();
        }
        d.zoomBar.SetOwner(this);
        // The first tab brings the least picture into the need, the last
        // one's close takes it out.
        d.tabWnd.viewsChanged = [this] { AdjustLayout(); };
        result = 0;
    });
    return result;
}

// A pane without its private part counts as empty, so callers need no check of their own.
bool CheckerPanel::IsPictureEmpty() const { return !d_ || d_->tabWnd.views().empty(); }

void CheckerPanel::RefreshPanel()
{
    guarded(__LINE__, [&] {
        PanelBase::RefreshPanel();
        if (!d_)
            return;
        CWnd* windows[] = {&d_->toolBar, &d_->zoomBar, &d_->playBar, &d_->tabWnd};
        for (CWnd* w : windows)
            w->ShowWindow(true);
        d_->UpdateColorButtons();
    });
}

std::vector<PanelToolBar*> CheckerPanel::GetToolBars() { return {&d_->toolBar, &d_->zoomBar, &d_->playBar}; }

bool CheckerPanel::LoadBarImages(const IconDLL& icons)
{
    if (!PanelBase::LoadBarImages(icons))
        return false;
    // The combos replace buttons, which have to be in the bars first; hence this comes after the
    // base class has loaded them.
    d_->InstallCombos();
    return true;
}

// Drops the rows and forgets their kind, so the next RecalcPanelLayout builds them from the new
// bars' sizes.
void CheckerPanel::ResetLayoutForToolBars()
{
    ClearLayout();
    d_->layoutKind = -1;
}

void CheckerPanel::OnToolBarsLoaded() { d_->UpdateColorButtons(); }

ErrorSite CheckerPanel::GetToolBarSite(bool) const { return {sourceName, __LINE__, {}, {}}; }

void CheckerPanel::RestoreState()
{
    d_->tabWnd.RestoreState();
    d_->UpdateColorButtons();
}

void CheckerPanel::SaveState() { d_->tabWnd.SaveState(); }

// Measures the bars, picks the layout kind, and builds the rows anew if anything they depend on
// has changed.
void CheckerPanel::RecalcPanelLayout()
{
    if (!d_)
        return;
    guarded(__LINE__, [&] {
        CheckerPanelPrivate& d = *d_;
        const CRect r = RowLayout::clientRectOf(*this);
        // A default QSize is -1 by -1, so a missing bar loses to the others when the tallest is
        // sought below.
        const QSize toolHint = d.toolBar.toolBar() ? d.toolBar.toolBar()->sizeHint() : QSize();
        const QSize playHint = d.playBar.toolBar() ? d.playBar.toolBar()->sizeHint() : QSize();
        const CSize zoomSize = d.zoomBar.CalcFixedSize();
        // One height for every bar row: the tallest bar's.
        const int h = std::max({toolHint.height(), playHint.height(), int(zoomSize.cy)});
        const int zw = zoomSize.cx;
        const int pw = playHint.width();
        const int kind = CheckerLayoutKind(r.right - r.left, d.sliderMinWidth, zw, pw);
        // The bars' heights settle once they are shown: rows of another
        // height are built again too, and so are they when the picture
        // empties or fills.
        const bool empty = IsPictureEmpty();
        // While the pane is resized within one kind, the rows in place stay valid and are kept.
        if (layout().rowCount() > 0 && kind == d.layoutKind && h == d.rowHeight && empty == d.laidOutEmpty)
            return;
        d.layoutKind = kind;
        d.rowHeight = h;
        d.laidOutEmpty = empty;
        ClearLayout();
        // Only kind 0 gives the slider a row to itself.
        d.zoomSlider.SetTopTabStyle(kind == 0);
        // In the order the user needs them: the toolbar (its menu opens an
        // image set), the picture with its tabs, the playback bar, the zoom.
        AddLayoutRow(ranked(singleRow(&d.toolBar, LayoutRow::Top, h), 0, true));
        // The unused windows get rows of height 0 and are not simply left out, so the layout still
        // controls them and they cannot keep an earlier size.
        if (empty) {
            // Without a picture the other bars act on nothing: they give
            // way, and the empty tab window shows nothing.
            for (CWnd* bar : std::initializer_list<CWnd*>{&d.playBar, &d.zoomBar, &d.zoomSlider})
                AddLayoutRow(singleRow(bar, LayoutRow::Bottom, 0));
            AddLayoutRow(singleRow(&d.tabWnd, LayoutRow::Bottom, 0));
            return;
        }
        // The number given to ranked is the place in that order: toolbar 0, picture 1, playback
        // bar 2, zoom bar 3, slider 4. Windows that share a row share its rank, so in kind 1 the
        // zoom controls take the playback bar's 2.
        if (kind == 1) {
            AddLayoutRow(ranked(severalRow({&d.playBar, &d.zoomBar, &d.zoomSlider}, LayoutRow::FixedFromLeft, h,
                                           {pw, zw}, 0, LayoutRow::Bottom),
                                2));
        } else if (kind == 2) {
            AddLayoutRow(ranked(
                severalRow({&d.zoomBar, &d.zoomSlider}, LayoutRow::FixedThenRest, h, {zw}, 0, LayoutRow::Bottom), 3));
            AddLayoutRow(ranked(singleRow(&d.playBar, LayoutRow::Bottom, h), 2));
        } else {
            AddLayoutRow(ranked(heldFrom(singleRow(&d.zoomBar, LayoutRow::Bottom, h), d.zoomBar.LeastWidth()), 3));
            AddLayoutRow(ranked(singleRow(&d.zoomSlider, LayoutRow::Bottom, h), 4));
            AddLayoutRow(ranked(singleRow(&d.playBar, LayoutRow::Bottom, h), 2));
        }
        // The tab window's least height covers the tab strip as well as the picture. Its fill row
        // is added last and takes the space the bars leave.
        const int picture = TabStripHeight(d.tabWnd) + MinimumPictureHeight();
        AddLayoutRow(ranked(fillRow(&d.tabWnd, picture, 0, true), 1, true));
    });
}

// Offers a command to the pane, then to the tab window. Only a floating pane goes on to its mini
// frame; a docked one answers false.
bool CheckerPanel::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info)
{
    if (PanelBase::OnCmdMsg(id, code, extra, info))
        return true;
    if (d_ && d_->tabWnd.GetSafeHwnd() != nullHwnd && d_->tabWnd.OnCmdMsg(id, code, extra, info))
        return true;
    if (IsFloating())
        if (CMultiPaneFrameWnd* frame = GetParentMiniFrame())
            return frame->OnCmdMsg(id, code, extra, info);
    return false;
}

bool CheckerPanel::OnMouseWheel(UINT flags, short delta, CPoint screenPoint)
{
    // A turn made while a mouse button is down is not taken, so it does not zoom in the middle of
    // a drag.
    if (delta == 0 || heldButton(flags))
        return false;
    bool used = false;
    try {
        const QWidget* pane = dockWidget();
        D2DView* view = d_ ? d_->boundView : nullptr;
        // The turn counts only over the pane and with a view bound; otherwise false tells the
        // caller that it was not used.
        if (!pane || !view || !pane->rect().contains(pane->mapFromGlobal(QPoint(screenPoint.x, screenPoint.y))))
            return false;
        // The view may use the turn itself; the zoom below is for turns it declines.
        if (view->OnMouseWheel(flags, std::int16_t(delta), screenPoint))
            return true;
        // From here the turn counts as used, even if it is too small to change the scale yet.
        used = true;
        // Small turns gather in the view's state until a step is due.
        const float next = view->scaledData.ZoomByWheel(view->scaledData.scale, flags, std::int16_t(delta));
        if (next != view->scaledData.scale)
            view->SetScale(view->scaledData.scrollPos, next, false, true);
    } catch (const std::exception& e) {
        theErrDlg.Append(IDS_CHECKER_WHEEL_ACTION,
                         LoadStringToWstr(IDS_CHECKER_WHEEL_ACTION) + u'\n' + QString::fromUtf8(e.what()));
        return false;
    }
    return used;
}

void CheckerPanel::OpenFiles(const std::vector<fos::wpath_class>& paths)
{
    guarded(__LINE__, [&] {
        // The empty set path makes this an untitled set. A centre of (-1, -1) and a scale of 0 are
        // also what CheckerTabView reports when it has no view.
        if (d_->tabWnd.OpenImages(fos::wpath_class(), paths, 0, SIMD::PointF(-1.0f, -1.0f), 0.0f))
            ShowPane(true, false, true);
    });
}

bool CheckerPanel::OpenDroppedFile(const fos::wpath_class& path)
{
    bool opened = false;
    guarded(__LINE__, [&] { opened = d_->tabWnd.OpenImageSet(path); });
    return opened;
}

// Asks nothing when no tab is modified. Otherwise the pane is brought up before the questions, and
// an error while saving leaves the answer false, which keeps the main window open.
bool CheckerPanel::QueryClose()
{
    bool modified = false;
    guarded(__LINE__, [&] { modified = d_->tabWnd.IsAnyModified(); });
    if (!modified)
        return true;
    ShowPane(true, false, true);
    bool answer = false;
    guarded(__LINE__, [&] { answer = d_->tabWnd.QuerySaveAll(); });
    return answer;
}

// The first visible bar or slider under the point answers with its control id combined with
// 0x10000; elsewhere the tab window decides, and 0 means no help id.
unsigned CheckerPanel::HelpHitTest(QPoint screenPoint) const
{
    const CWnd* children[] = {&d_->toolBar, &d_->playBar, &d_->zoomSlider, &d_->zoomBar};
    for (const CWnd* child : children) {
        const QWidget* w = child->widget();
        if (w && child->IsWindowVisible() && QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(screenPoint))
            return 0x10000u | child->GetDlgCtrlID();
    }
    return d_->tabWnd.GetSafeHwnd() != nullHwnd ? d_->tabWnd.HelpIdFromPoint(screenPoint) : 0u;
}

bool CheckerPanel::DrawCaughtColors(QPainter* painter, const CMFCToolBarButton* button, const CRect& rect)
{
    bool drawn = false;
    guarded(__LINE__, [&] { drawn = d_->DrawColorButton(painter, button, rect); });
    return drawn;
}

QString CheckerPanel::GetColorText(unsigned index) const { return d_->CatchColors::GetColorText(index); }

void CheckerPanel::OnTransparentColorMode()
{
    guarded(__LINE__, [&] { ToggleTransparentColorMode(*d_, *d_->section); });
    // The two modes keep separate recent colours, so the colour buttons have to be drawn again
    // after the switch.
    Redraw(true);
}

void CheckerPanel::OnUpdateTransparentColorMode(CCmdUI* cmdUI)
{
    UpdateTransparentColorMode(cmdUI, d_->transparentMode());
}

void CheckerPanel::OnRecentColor(UINT id)
{
    guarded(__LINE__, [&] { d_->OnColorCommand(id); });
    Redraw(true);
}

void CheckerPanel::OnUpdateRecentColor(CCmdUI* cmdUI) { d_->OnUpdateColorCommand(cmdUI); }

// These accessors rely on d_, which exists from construction until the destructor resets it.
CheckerTabWnd& CheckerPanel::tabWnd() const { return d_->tabWnd; }
PanelToolBar& CheckerPanel::toolBar() const { return d_->toolBar; }
PanelToolBar& CheckerPanel::playBar() const { return d_->playBar; }
NavigatorBar& CheckerPanel::zoomBar() const { return d_->zoomBar; }
ScaleSlider& CheckerPanel::zoomSlider() const { return d_->zoomSlider; }
D2DView* CheckerPanel::boundView() const { return d_->boundView; }
SignalColor& CheckerPanel::colorReceiver() const { return *d_; }

const std::vector<SIMD::Bgr24u>& CheckerPanel::recentColors() const
{
    const Property::CheckerPanelSection& section = *d_->section;
    return (d_->transparentMode() ? section.recentTransparentColors : section.recentColors).get();
}

int CheckerPanel::layoutKind() const { return d_->layoutKind; }

void CheckerPanel::OnUpdateMenuButton(CCmdUI* cmdUI) { cmdUI->Enable(true); }

} // namespace Kestrova
