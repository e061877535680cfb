/*
 * Runs the dockable colour pane: it holds one colour and one grey level and keeps the swatch,
 * numeric entry, pickers, recent-colour buttons and main frame in step with them. Child windows
 * send messages to ColorPanel, whose handlers pass the work to ColorPanelPrivate and then redraw.
 * A pick ends in CommitPickerColor or CommitGray, which may shift a pure colour before it goes
 * out; a colour from outside enters through SetColor. All of them share the field current, which
 * holds the colour last taken, or paneNoColor while SetColor is at work. A timer also copies the
 * active tool's colour into the pane while following is on.
 */
#include "pane/dockable/color/colorpanel.h"

#include "pane/dockable/color/colorpanel_private.h"
#include "pane/dockable/picked_colors.h"

#include "afx/app/winapp.h"
#include "afx/cmd/cmd_ui.h"
#include "afx/cmd/message_map.h"
#include "common/error/ladder.h"
#include "common/os/system.h"
#include "common/property/color_panel.h"
#include "common/property/main.h"
#include "frame_window/mainframe.h"
#include "lib/image/img_base.h"
#include "resource_ids.h"

#include <QToolBar>
#include <QWidget>

#include <utility>

namespace Kestrova {

namespace {
const char* const sourceName = "src\\pane\\dockable\\color\\colorpanel";
// Timer period in milliseconds, so the tool's colour is looked at about ten times a second while
// following is on.
constexpr UINT_PTR followPeriod = 100;
enum : UINT {
    // The colour-space commands: a block of twenty, the bar's twelve modes
    // among them.
    idLastColorSpace = ID_COLOR_SPACE_RGB_R + 19,
    idSwatch = 3235,
    idColorBar = 3237,
    idPicker = 3238,
    idGrayPicker = 3239,
};
// The command block has twenty ids, offsets 0 to 19, but the largest mode accepted is 18;
// OnColorSpace drops offset 19.
constexpr std::int32_t maxColorSpace = 18;

// Scales a pixel size by the vertical DPI factor and rounds to the nearest pixel: 30 at a factor
// of 1.25 gives 37.5, plus 0.5 is 38. Meant for sizes that are not negative, as the cast cuts
// towards zero.
int scaled(int pixels) { return int(float(pixels) * OS::dpiMulY() + 0.5f); }

SIMD::Bgr24u currentTransparent() { return transparentColor; }

// What the follow step saw last, for the whole process.
std::uint32_t lastFollowedColor = paneNoColor;
// -1 means that no followed mode has been seen, so the first step in mode 0, 1 or 2 counts as a
// change of mode and takes the tool's colour whatever lastFollowedColor holds.
std::int32_t lastFollowedMode = -1;

Property::_DataBool& followOption() { return Property::theProp.mainSection.syncColorPicker; }
Property::_DataBool& convertOption() { return Property::theProp.mainSection.convertPureColor; }

// A child made inside the pane's client area.
void intoClient(ColorPanel& pane, CWnd& child)
{
    // Geometry is relative to the parent, so the children must share the client widget for
    // OnLayoutDone to lay one over another. Qt hides a widget when its parent changes; it stays
    // hidden until ShowChildren shows it.
    if (QWidget* client = pane.clientWidget(); client && child.widget() && child.widget()->parentWidget() != client)
        child.widget()->setParent(client);
}
} // namespace

// True for the eight corners of the RGB cube, where each channel is 0 or 255. The transparent
// colour is excluded even if it is such a corner, so it is not shifted to a neighbour when picked.
bool IsPureColor(const SIMD::Bgr24u& color, const SIMD::Bgr24u& transparent)
{
    if (!color.isColor() || (transparent.isColor() && color == transparent))
        return false;
    auto pure = [](std::uint8_t v) { return v == 0 || v == 255; };
    return pure(color.red()) && pure(color.green()) && pure(color.blue());
}

// Equal channels make a grey, black and white included. The transparent colour does not count as
// one, so SetColor leaves grey-scale mode to show it.
bool IsGreyColor(const SIMD::Bgr24u& color, const SIMD::Bgr24u& transparent)
{
    if (transparent.isColor() && color == transparent)
        return false;
    return color.red() == color.green() && color.green() == color.blue();
}

// Gives the neighbour of a pure colour, one step away in the channels that change: red (255, 0, 0)
// becomes (254, 0, 0), yellow (255, 255, 0) becomes (255, 255, 1). No shifted result is pure, so a
// second call leaves it alone. Black stays black in tool mode 0; a value that is no colour, or not
// pure, comes back as it was.
SIMD::Bgr24u NearColorOf(const SIMD::Bgr24u& color, std::int32_t toolColorMode)
{
    if (!color.isColor())
        return color;
    const std::uint32_t rgb = color.value & 0xFFFFFFu;
    // Red lies in the low byte of the value, so 0x0000FF is red and 0xFF0000 is blue.
    switch (rgb) {
    case 0x0000FFu: return SIMD::Bgr24u::fromRgb(254, 0, 0);
    case 0x00FF00u: return SIMD::Bgr24u::fromRgb(0, 254, 0);
    case 0xFF0000u: return SIMD::Bgr24u::fromRgb(0, 0, 254);
    case 0x00FFFFu: return SIMD::Bgr24u::fromRgb(255, 255, 1);
    case 0xFF00FFu: return SIMD::Bgr24u::fromRgb(255, 1, 255);
    case 0xFFFF00u: return SIMD::Bgr24u::fromRgb(1, 255, 255);
    case 0xFFFFFFu: return SIMD::Bgr24u::fromRgb(254, 254, 254);
    case 0x000000u: return toolColorMode != 0 ? SIMD::Bgr24u::fromRgb(1, 1, 1) : color;
    default: return color;
    }
}

// ---- the private part ---------------------------------------------------------------

ColorPanelPrivate::ColorPanelPrivate(ColorPanel* owner_)
    : SIMD::Color32fx4(false, false), owner(owner_), section(&Property::colorPanelSection()),
      toolBar(IDR_COLOR_PICKER_BAR, 4544, 3233, IDR_COLOR_PICKER_MENU), editWnd(*this, sharedFlag, colorSpaceValue),
      swatch(this, &sharedFlag, &colorSpaceValue, true), picker(*this, colorSpaceValue),
      colorBar(true, *this, colorSpaceValue), grayPicker(grayLevel), rowHeight(scaled(30)), barThickness(scaled(20))
{
    // Reports are held back while the stored mode, grey and colour are put in place, and let
    // through again only after the refresh.
    notify = false;
    colorSpaceValue = std::uint32_t(section->colorSpace.get());
    if (!section->recentGrays.empty())
        grayLevel = section->recentGrays.get().front().red();
    if (!section->recentColors.empty()) {
        const SIMD::Bgr24u first = section->recentColors.get().front();
        color.setRGBA(std::int32_t(first.red()), std::int32_t(first.green()), std::int32_t(first.blue()), 255);
    } else {
        setColorHSVA(1.0f, 0.5f, 0.5f, 1.0f);
    }
    refresh();
    notify = true;
    SetToolBar(&toolBar, false);
    BindRecentColors(false);
    // The message is posted, not sent, so the frame handles it after the present handler has
    // returned. Without an application or a main window it is dropped.
    post = [](UINT message, std::uint32_t value) {
        CWinApp* app = AfxGetApp();
        if (app && app->m_pMainWnd)
            app->m_pMainWnd->PostMessage(message, WPARAM(value), 0);
    };
}

ColorPanelPrivate::~ColorPanelPrivate() = default;

bool ColorPanelPrivate::grayscaleMode() const { return section->grayscaleMode.get(); }
bool ColorPanelPrivate::transparentMode() const { return section->transparentColorMode.get(); }

// Transparent mode and grey-scale mode together pick one of four stored lists. The result is a
// pointer into the section, so whoever changes either option must call BindRecentColors
// afterwards, or the buttons go on using the former list.
CatchColors::ColorList* ColorPanelPrivate::boundList() const
{
    if (transparentMode())
        return grayscaleMode() ? &section->recentTransparentGrays : &section->recentTransparentColors;
    return grayscaleMode() ? &section->recentGrays : &section->recentColors;
}

SIMD::Bgr24u ColorPanelPrivate::colorOfObject() const
{
    return SIMD::Bgr24u::fromRgb(std::uint8_t(color.rgba.red8()), std::uint8_t(color.rgba.green8()),
                                 std::uint8_t(color.rgba.blue8()));
}

void ColorPanelPrivate::BindRecentColors(bool redrawButtons) { SetColorList(boundList(), redrawButtons); }

// Derives the visibility of the children from the stored options and editMode, so those must be
// set before the call. In grey only the grey picker and the toolbar show; otherwise the entry
// strip and the swatch take turns on the same line.
void ColorPanelPrivate::ShowChildren()
{
    toolBar.ShowWindow(true);
    if (QToolBar* bar = toolBar.toolBar())
        bar->show();
    const bool grey = grayscaleMode();
    auto show = [](CWnd& wnd, bool on) {
        if (wnd.GetSafeHwnd() != nullHwnd)
            wnd.ShowWindow(on);
    };
    if (QToolBar* bar = colorSpaceBar.toolBar())
        bar->setVisible(!grey && section->colorSpaceBarShown.get());
    show(colorSpaceBar, !grey && section->colorSpaceBarShown.get());
    show(editWnd, !grey && editMode);
    show(swatch, !grey && !editMode);
    show(picker, !grey);
    show(colorBar, !grey);
    show(grayPicker, grey);
    // The mode's own rows.
    if (owner && owner->GetSafeHwnd() != nullHwnd)
        owner->AdjustLayout();
}

// Takes a colour from outside or from a commit. It does nothing if the pane already holds that
// colour, or if another SetColor is still under way, which stops the reports it causes from coming
// back in.
void ColorPanelPrivate::SetColor(const SIMD::Bgr24u& c)
{
    if (c.value == current || current == paneNoColor)
        return;
    // In grey-scale mode a grey goes into grayLevel and is committed at once. Any other colour
    // cannot be shown there, so the mode is switched off first and the colour then takes the
    // ordinary path.
    if (grayscaleMode()) {
        if (IsGreyColor(c, currentTransparent())) {
            if (c.red() == grayLevel)
                return;
            grayLevel = c.red();
            grayPicker.Refresh();
            CommitGray();
            return;
        }
        SetGrayscaleMode(false, true);
    }
    // The mark must be set before the object is touched: OnColorChanged reads it to tell a colour
    // set here from one changed in a child window.
    current = paneNoColor;
    if (color.setRGBA(std::int32_t(c.red()), std::int32_t(c.green()), std::int32_t(c.blue()), 255)) {
        refresh();
    } else {
        // The object already holds the colour and reports nothing: the pane
        // takes it at once, so that it keeps following.
        current = c.value & 0xFFFFFFu;
    }
    // If no report has filled in current, it is read back from the object. Were the mark left
    // standing, every later SetColor would return at its first test.
    if (current == paneNoColor)
        current = colorOfObject().value;
}

// Reacts to a change of the colour object. Under SetColor, current is brought up to date here; for
// a change made in a child, current keeps the last committed colour until a commit follows. Either
// way an open numeric entry is closed, which itself commits.
void ColorPanelPrivate::OnColorChanged()
{
    if (current == paneNoColor) {
        if (editMode)
            SetEditMode(false);
        else
            swatch.UpdateColor();
        current = colorOfObject().value;
    } else {
        if (editMode)
            SetEditMode(false);
        else
            swatch.ChangeColor();
    }
    picker.Refresh();
    colorBar.Refresh();
}

// Makes the object's colour the pane's choice. Setting current first matters: the SetColor in
// OnColorCaught then finds the same value and returns. In transparent mode the colour is caught as
// it is, with no shift away from pure.
void ColorPanelPrivate::CommitPickerColor()
{
    swatch.UpdateColor();
    current = colorOfObject().value;
    const SIMD::Bgr24u chosen(current);
    if (transparentMode()) {
        CatchColor(chosen, true);
        return;
    }
    const bool pure = IsPureColor(chosen, currentTransparent());
    if (pure && convertOption().get()) {
        // With conversion on, a picked pure blue (0, 0, 255) becomes (0, 0, 254) in the object and
        // is caught as that. Black in tool mode 0 has no neighbour, so it falls through to the
        // branch for pure colours.
        const SIMD::Bgr24u near = NearColorOf(chosen, Property::theProp.toolOptions.mode.get());
        if (near != chosen) {
            SetColor(near);
            CatchColor(near, true);
            return;
        }
    }
    // A pure colour that was not shifted goes straight to OnColorCaught and bypasses CatchColor.
    if (pure) {
        OnColorCaught(chosen);
        return;
    }
    CatchColor(chosen, true);
}

// The counterpart of CommitPickerColor for grayLevel, with the same order: current first, then
// transparent mode, conversion and the pure ends.
void ColorPanelPrivate::CommitGray()
{
    current = SIMD::Bgr24u::fromRgb(grayLevel, grayLevel, grayLevel).value;
    const SIMD::Bgr24u chosen(current);
    if (transparentMode()) {
        CatchColor(chosen, true);
        return;
    }
    // The shift runs through SetColor, which sets grayLevel and calls CommitGray again. With level
    // 255, SetColor gets 254, the second pass finds neither 0 nor 255 and catches 254, and this
    // pass must return without catching white as well. Level 0 becomes 1 in the same way, except
    // in tool mode 0.
    if (convertOption().get()) {
        if (grayLevel == 0 && Property::theProp.toolOptions.mode.get() != 0) {
            SetColor(SIMD::Bgr24u::fromRgb(1, 1, 1));
            return;
        }
        if (grayLevel == 255) {
            SetColor(SIMD::Bgr24u::fromRgb(254, 254, 254));
            return;
        }
    }
    if (grayLevel == 0 || grayLevel == 255) {
        OnColorCaught(chosen);
        return;
    }
    CatchColor(chosen, true);
}

// Shows the colour in the pane and then tells the frame. Transparent mode selects which message is
// posted; the value carries only the three colour bytes.
void ColorPanelPrivate::OnColorCaught(const SIMD::Bgr24u& c)
{
    SetColor(c);
    if (notifyFrame && post)
        post(PickedColorMessage(transparentMode()), c.value & 0xFFFFFFu);
}

// Opens or closes the numeric entry; closing commits the colour. editMode is changed before
// anything else because ShowChildren reads it, and because a colour change during the commit may
// call this again, which then returns at the first test.
void ColorPanelPrivate::SetEditMode(bool on)
{
    if (editMode == on)
        return;
    editMode = on;
    ShowChildren();
    if (on)
        editWnd.BeginEdit();
    else
        CommitPickerColor();
}

// The option is stored first, since both calls after it read it back. Neither the colour nor the
// grey level is converted to the other here.
void ColorPanelPrivate::SetGrayscaleMode(bool on, bool redrawButtons)
{
    if (grayscaleMode() == on)
        return;
    section->grayscaleMode.set(on);
    BindRecentColors(redrawButtons);
    ShowChildren();
}

void ColorPanelPrivate::ToggleGrayscaleMode() { SetGrayscaleMode(!grayscaleMode(), true); }

// One step of following the active tool; it rests while following is off, in transparent mode or
// when the pane is not visible. Mode 0 follows the line colour, modes 1 and 2 the select colour,
// and any other mode follows nothing.
void ColorPanelPrivate::FollowToolColor()
{
    if (!followOption().get() || transparentMode() || !owner->IsVisible())
        return;
    const auto& options = Property::theProp.toolOptions;
    const std::int32_t mode = options.mode.get();
    auto follow = [&](const SIMD::Bgr24u& c) {
        SetColor(c);
        // The tool's value is remembered, not the one the pane ends up with. If a white line
        // colour is shifted to 254 by the conversion, later ticks still compare white with white
        // and leave the pane alone.
        lastFollowedColor = c.value;
    };
    switch (mode) {
    case 0: {
        const SIMD::Bgr24u c = options.line.get();
        // Entering mode 0 switches to grey scale before the colour is taken, so that a grey line
        // colour lands in grayLevel; a line colour that is not grey makes SetColor switch the mode
        // off again. While mode 0 lasts, a grey-scale switch made by the user is left alone.
        if (lastFollowedMode != 0) {
            if (!grayscaleMode())
                ToggleGrayscaleMode();
            lastFollowedMode = 0;
            follow(c);
        } else if (c.value != lastFollowedColor) {
            follow(c);
        }
        break;
    }
    case 1: {
        const SIMD::Bgr24u c = options.select.get();
        if (lastFollowedMode == 1) {
            if (c.value != lastFollowedColor)
                follow(c);
        } else {
            // Entering mode 1 leaves grey scale, the reverse of mode 0.
            if (grayscaleMode())
                ToggleGrayscaleMode();
            lastFollowedMode = 1;
            follow(c);
        }
        break;
    }
    case 2: {
        // Only a select colour that changed is followed: the tools need not
        // keep a colour picked here as their select colour, and taking the
        // old one again at every tick would undo the pick at once.
        const SIMD::Bgr24u c = options.select.get();
        if (lastFollowedMode != 2 || c.value != lastFollowedColor) {
            lastFollowedMode = 2;
            follow(c);
        }
        break;
    }
    default:
        // Forgetting the mode makes the next step in mode 0, 1 or 2 take the tool's colour afresh,
        // even if it has not changed in between.
        if (lastFollowedMode != -1) {
            lastFollowedMode = -1;
            lastFollowedColor = 0;
        }
        break;
    }
}

// ---- the pane ----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(ColorPanel, PanelBase)

ColorPanel::ColorPanel()
    : PanelBase(&Property::colorPanelSection().dockable), d_(std::make_unique<ColorPanelPrivate>(this))
{
}

// The private part and its child windows go while this object is still a whole ColorPanel. A call
// that reaches the pane from their destruction finds d_ null, which is why many methods test it.
ColorPanel::~ColorPanel() { d_.reset(); }

const MessageMap* ColorPanel::GetThisMessageMap()
{
    // Both pickers share one handler, as the colour already lies in the shared object and the
    // message only says that it was chosen. Ids or messages with no entry here go on to the map of
    // PanelBase.
    static constexpr MessageMapEntry entries[] = {
        onMessage<&ColorPanel::OnBeginColorEdit>(WM_COLORWND_CLICKED),
        onMessage<&ColorPanel::OnEndColorEdit>(WM_COLOREDIT_CLOSED),
        onMessage<&ColorPanel::OnPickerColorChosen>(WM_COLORPICKER_PICKED),
        onMessage<&ColorPanel::OnPickerColorChosen>(WM_COLORBAR_PICKED),
        onMessage<&ColorPanel::OnGrayChosen>(WM_GRAYSCALE_PICKED),
        onCommand<&ColorPanel::OnFollowColor>(ID_COLOR_PICKER_FOLLOW),
        onUpdate<&ColorPanel::OnUpdateFollowColor>(ID_COLOR_PICKER_FOLLOW),
        onCommand<&ColorPanel::OnConvertPureColors>(ID_COLOR_PICKER_CONVERT_PURE_COLORS),
        onUpdate<&ColorPanel::OnUpdateConvertPureColors>(ID_COLOR_PICKER_CONVERT_PURE_COLORS),
        onCommand<&ColorPanel::OnColorSpaceBar>(ID_COLOR_PICKER_SPACE_BAR),
        onUpdate<&ColorPanel::OnUpdateColorSpaceBar>(ID_COLOR_PICKER_SPACE_BAR),
        onCommand<&ColorPanel::OnGrayscaleMode>(ID_COLOR_PICKER_GRAYSCALE),
        onUpdate<&ColorPanel::OnUpdateGrayscaleMode>(ID_COLOR_PICKER_GRAYSCALE),
        onCommandRange<&ColorPanel::OnBarPosition>(ID_COLOR_PICKER_BAR_BELOW, ID_COLOR_PICKER_BAR_RIGHT),
        onUpdateRange<&ColorPanel::OnUpdateBarPosition>(ID_COLOR_PICKER_BAR_BELOW, ID_COLOR_PICKER_BAR_RIGHT),
        onCommandRange<&ColorPanel::OnColorSpace>(ID_COLOR_SPACE_RGB_R, idLastColorSpace),
        onUpdateRange<&ColorPanel::OnUpdateColorSpace>(ID_COLOR_SPACE_RGB_R, idLastColorSpace),
        onCommandRange<&ColorPanel::OnRecentColor>(ID_CATCH_COLOR_1, ID_CATCH_COLOR_16),
        onUpdateRange<&ColorPanel::OnUpdateRecentColor>(ID_CATCH_COLOR_1, ID_CATCH_COLOR_16),
        onCommand<&ColorPanel::OnTransparentColorMode>(ID_TRANSPARENT_COLOR_MODE),
        onUpdate<&ColorPanel::OnUpdateTransparentColorMode>(ID_TRANSPARENT_COLOR_MODE),
        onUpdate<&ColorPanel::OnUpdateMenuButton>(ID_COLOR_PICKER_PANE_MENU),
    };
    static constexpr MessageMap map{&PanelBase::GetThisMessageMap, entries};
    return &map;
}

// Gives 0x10000 plus the id of the child under the point, so an id of 3238 gives 68774, or 0 when
// the point is over none of them.
int ColorPanel::HelpIdFromPoint(QPoint screenPoint) const
{
    if (!d_)
        return 0;
    const ColorPanelPrivate& d = *d_;
    // The pickers overlap one another: only a shown window answers.
    const std::pair<const QWidget*, UINT> children[] = {
        {d.toolBar.toolBar(), d.toolBar.GetIDW()},
        {d.colorSpaceBar.toolBar(), d.colorSpaceBar.GetDlgCtrlID()},
        {d.editWnd.widget(), d.editWnd.GetDlgCtrlID()},
        {d.swatch.widget(), d.swatch.GetDlgCtrlID()},
        {d.picker.widget(), d.picker.GetDlgCtrlID()},
        {d.colorBar.widget(), d.colorBar.GetDlgCtrlID()},
        {d.grayPicker.widget(), d.grayPicker.GetDlgCtrlID()},
    };
    for (const auto& [window, id] : children)
        if (window && window->isVisible() && widgetScreenRect(window).contains(screenPoint))
            return int(0x10000 + id);
    return 0;
}

int ColorPanel::OnCreate(CREATESTRUCT* cs)
{
    if (PanelBase::OnCreate(cs) == -1 || !d_)
        return -1;
    // Stays -1 until the last window has been made. A return inside the lambda leaves only the
    // lambda, so each failed Create ends here with -1.
    int result = -1;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        ColorPanelPrivate& d = *d_;
        if (!d.toolBar.Create(this))
            return;
        d.toolBar.EnableCustomizeButton(true, 0, QString());
        if (!d.colorSpaceBar.Create(this, false))
            return;
        if (QToolBar* bar = d.colorSpaceBar.toolBar())
            bar->setParent(clientWidget());
        if (!d.editWnd.Create(this))
            return;
        intoClient(*this, d.editWnd);
        if (!d.swatch.Create(this, idSwatch))
            return;
        intoClient(*this, d.swatch);
        if (!d.picker.Create(this, idPicker))
            return;
        intoClient(*this, d.picker);
        if (!d.colorBar.Create(this, idColorBar))
            return;
        intoClient(*this, d.colorBar);
        if (!d.grayPicker.Create(this, idGrayPicker))
            return;
        intoClient(*this, d.grayPicker);
        result = 0;
    });
    return result;
}

void ColorPanel::RefreshPanel()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        PanelBase::RefreshPanel();
        if (!d_)
            return;
        d_->swatch.UpdateColor();
        d_->picker.Refresh();
        d_->colorBar.Refresh();
        d_->grayPicker.Refresh();
        // A stored follow option is taken up again here, without the user having to switch it on.
        if (followOption().get())
            SetTimer(followTimerId, followPeriod);
        d_->ShowChildren();
        d_->UpdateColorButtons();
    });
}

std::vector<PanelToolBar*> ColorPanel::GetToolBars()
{
    if (!d_)
        return {};
    return {&d_->toolBar};
}

void ColorPanel::OnToolBarsLoaded() { d_->UpdateColorButtons(); }

ErrorSite ColorPanel::GetToolBarSite(bool) const { return {sourceName, __LINE__, {}, {}}; }

void ColorPanel::RecalcPanelLayout()
{
    if (!d_)
        return;
    ColorPanelPrivate& d = *d_;
    const bool barShown = d.section->colorSpaceBarShown.get();
    const int position = d.section->barPosition.get();
    const bool grey = d.grayscaleMode();
    // The rows depend on these three values only, so they are rebuilt only when one of them
    // differs from the last build or when there are no rows yet. A new option that affects the
    // rows must join this test and the saved copies, or changing it would have no effect on the
    // layout.
    if (layout().rowCount() > 0 && barShown == d.laidOutBarShown && position == d.laidOutBarPosition &&
        grey == d.laidOutGrey)
        return;
    d.laidOutBarShown = barShown;
    d.laidOutBarPosition = position;
    d.laidOutGrey = grey;
    ClearLayout();
    const int toolHeight = d.toolBar.toolBar() ? d.toolBar.toolBar()->sizeHint().height() : 0;
    // The lines in the order the user needs them: the toolbar, the colour
    // as it stands, the picture to pick in, the bar of the third channel,
    // the colour-space bar. Only the rows of the windows the mode shows.
    AddLayoutRow(ranked(singleRow(&d.toolBar, LayoutRow::Top, toolHeight), 0, true));
    if (grey) {
        // The grey table with its readout box whole.
        AddLayoutRow(ranked(fillRow(&d.grayPicker, GrayscaleLayout::leastHeight, 0, true), 1, true));
        return;
    }
    if (barShown)
        AddLayoutRow(ranked(singleRow(&d.colorSpaceBar, LayoutRow::Top, d.colorSpaceBar.fixedHeight()), 4));
    // The numeric entry lies over the swatch's line (OnLayoutDone).
    AddLayoutRow(ranked(singleRow(&d.swatch, LayoutRow::Top, d.rowHeight), 1, true));
    // The stored value is the command's place in the menu: 1 is
    // "バーを左に表示", 2 "バーを右に表示".
    const std::uint32_t barEdge = position == 1   ? LayoutRow::Left
                                  : position == 2 ? LayoutRow::Right
                                                  : LayoutRow::Bottom;
    // The bar takes its edge before the picker's row is added last to fill what remains. A stored
    // position other than 1 or 2 puts it at the bottom.
    AddLayoutRow(ranked(singleRow(&d.colorBar, barEdge, d.barThickness), 3));
    AddLayoutRow(ranked(fillRow(&d.picker, MinimumPictureHeight(), 0, true), 2, true));
}

// The entry strip has no row of its own, so it copies the swatch's rectangle after each layout. In
// grey-scale mode the swatch has no row, and the strip gets an empty rectangle.
void ColorPanel::OnLayoutDone()
{
    if (!d_ || d_->editWnd.GetSafeHwnd() == nullHwnd || d_->swatch.GetSafeHwnd() == nullHwnd)
        return;
    QWidget* edit = d_->editWnd.widget();
    const QRect line = d_->grayscaleMode() ? QRect() : d_->swatch.widget()->geometry();
    if (edit->geometry() != line)
        edit->setGeometry(line);
}

void ColorPanel::OnTimer(UINT_PTR id)
{
    // While a command is being routed the tick is dropped altogether, for the base class too; a
    // follow step is simply made up by the next tick.
    if (MainFrame::routingCommand)
        return;
    if (id == followTimerId) {
        FollowToolColor();
        return;
    }
    PanelBase::OnTimer(id);
}

void ColorPanel::FollowToolColor()
{
    if (!d_)
        return;
    // These are the conditions under which the step does anything, so a pane that is not following
    // is not redrawn on every tick.
    const bool wasFollowing = followOption().get() && !d_->transparentMode() && IsVisible();
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] { d_->FollowToolColor(); });
    if (wasFollowing)
        Redraw(true);
}

bool ColorPanel::DrawCaughtColors(QPainter* painter, const CMFCToolBarButton* button, const CRect& rect)
{
    bool drawn = false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}},
                        [&] { drawn = d_ && d_->DrawColorButton(painter, button, rect); });
    return drawn;
}

PanelToolBar* ColorPanel::colorToolBar() const { return d_ ? &d_->toolBar : nullptr; }

QString ColorPanel::GetColorText(unsigned index) const { return d_ ? d_->CatchColors::GetColorText(index) : QString(); }

void ColorPanel::SetColor(const SIMD::Bgr24u& color)
{
    if (d_)
        d_->SetColor(color);
}

LRESULT ColorPanel::OnBeginColorEdit(WPARAM, LPARAM)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] { d_->SetEditMode(true); });
    Redraw(true);
    return 1;
}

LRESULT ColorPanel::OnEndColorEdit(WPARAM, LPARAM)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] { d_->SetEditMode(false); });
    Redraw(true);
    return 1;
}

LRESULT ColorPanel::OnPickerColorChosen(WPARAM, LPARAM)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] { d_->CommitPickerColor(); });
    Redraw(true);
    return 1;
}

LRESULT ColorPanel::OnGrayChosen(WPARAM, LPARAM)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] { d_->CommitGray(); });
    Redraw(true);
    return 1;
}

// Flips the option with the timer stopped and starts it again only if following is now on.
// Switching on takes the paint colour at once, whatever the tool mode; the timer steps then follow
// the line or select colour.
void ColorPanel::OnFollowColor()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        KillTimer(followTimerId);
        followOption().set(!followOption().get());
        if (followOption().get()) {
            d_->SetColor(Property::theProp.toolOptions.paint.get());
            SetTimer(followTimerId, followPeriod);
        }
    });
    Redraw(true);
}

void ColorPanel::OnUpdateFollowColor(CCmdUI* cmdUI)
{
    cmdUI->Enable(true);
    cmdUI->SetCheck(followOption().get() ? 1 : 0);
}

void ColorPanel::OnConvertPureColors()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        convertOption().set(!convertOption().get());
        // Switching on commits the present colour again, so a pure one is shifted at once and not
        // only at the next pick. Switching off leaves the shifted colour as it is.
        if (convertOption().get()) {
            if (d_->grayscaleMode())
                d_->CommitGray();
            else
                d_->CommitPickerColor();
        }
    });
    Redraw(true);
}

void ColorPanel::OnUpdateConvertPureColors(CCmdUI* cmdUI)
{
    cmdUI->Enable(true);
    cmdUI->SetCheck(convertOption().get() ? 1 : 0);
}

void ColorPanel::OnColorSpaceBar()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        d_->section->colorSpaceBarShown.set(!d_->section->colorSpaceBarShown.get());
        d_->ShowChildren();
        AdjustLayout();
    });
    Redraw(true);
}

void ColorPanel::OnUpdateColorSpaceBar(CCmdUI* cmdUI)
{
    // Grey-scale mode never shows the colour-space bar, so its command is disabled there, while
    // the check mark still tells the stored choice.
    cmdUI->Enable(!d_->grayscaleMode());
    cmdUI->SetCheck(d_->section->colorSpaceBarShown.get() ? 1 : 0);
}

void ColorPanel::OnGrayscaleMode()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] { d_->ToggleGrayscaleMode(); });
    Redraw(true);
}

void ColorPanel::OnUpdateGrayscaleMode(CCmdUI* cmdUI)
{
    cmdUI->Enable(true);
    cmdUI->SetCheck(d_->grayscaleMode() ? 1 : 0);
}

void ColorPanel::OnBarPosition(UINT id)
{
    if (id < ID_COLOR_PICKER_BAR_BELOW || id > ID_COLOR_PICKER_BAR_RIGHT)
        return;
    // The stored value is the offset from the first command: 0 is below, 1 left and 2 right, as
    // RecalcPanelLayout reads it.
    const auto value = std::int32_t(id - ID_COLOR_PICKER_BAR_BELOW);
    if (value == d_->section->barPosition.get())
        return;
    d_->section->barPosition.set(value);
    AdjustLayout();
    Redraw(true);
}

void ColorPanel::OnUpdateBarPosition(CCmdUI* cmdUI)
{
    cmdUI->Enable(true);
    cmdUI->SetRadio(std::int32_t(cmdUI->m_nID - ID_COLOR_PICKER_BAR_BELOW) == d_->section->barPosition.get());
}

void ColorPanel::OnColorSpace(UINT id)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        const auto value = std::int32_t(id - ID_COLOR_SPACE_RGB_R);
        if (value > maxColorSpace || value == d_->section->colorSpace.get())
            return;
        d_->section->colorSpace.set(value);
        // The children were given colorSpaceValue when they were built, so this copy must change
        // before they are refreshed, or they would draw in the former colour space.
        d_->colorSpaceValue = std::uint32_t(d_->section->colorSpace.get());
        // An open numeric entry is closed, which commits its colour and brings the swatch back;
        // otherwise only the swatch needs the update.
        if (d_->editMode)
            d_->SetEditMode(false);
        else
            d_->swatch.UpdateColor();
        d_->picker.Refresh();
        d_->colorBar.Refresh();
        Redraw(true);
    });
}

void ColorPanel::OnUpdateColorSpace(CCmdUI* cmdUI)
{
    cmdUI->Enable(!d_->grayscaleMode());
    cmdUI->SetRadio(std::int32_t(cmdUI->m_nID - ID_COLOR_SPACE_RGB_R) == d_->section->colorSpace.get());
}

void ColorPanel::OnRecentColor(UINT id)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] { d_->OnColorCommand(id); });
    Redraw(true);
}

void ColorPanel::OnUpdateRecentColor(CCmdUI* cmdUI) { d_->OnUpdateColorCommand(cmdUI); }

// Only the option and the bound list change; the colour is neither committed nor posted. From then
// on the follow step rests, and commits catch colours without shifting pure ones.
void ColorPanel::OnTransparentColorMode()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        d_->section->transparentColorMode.set(!d_->transparentMode());
        d_->BindRecentColors(true);
    });
    Redraw(true);
}

void ColorPanel::OnUpdateTransparentColorMode(CCmdUI* cmdUI)
{
    UpdateTransparentColorMode(cmdUI, d_->transparentMode());
}

void ColorPanel::OnUpdateMenuButton(CCmdUI* cmdUI) { cmdUI->Enable(true); }

} // namespace Kestrova
