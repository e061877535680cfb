/*
 * Runs the dialog in which a colour or a grey value is chosen and, if wanted, named. Its private
 * part is itself the colour object: the swatch, the number strip, the picker and the colour bar
 * work on that one object and on one shared mode, so a change made by one is shown by refreshing
 * the others. Bar commands and menu items come in through OnCmdMsg, and notifications from the
 * colour windows through WindowProc; both end in a few methods that change a setting or flag and
 * lay the windows out again. OnCreate makes the windows, OnInitDialog fills and places them, and
 * OnOK lets the dialog close only after the checks. The grey value is kept beside the colour, not
 * derived from it on each use.
 */
#include "pane/dockable/color/colorpalettedlg.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/dlg/data_exchange.h"
#include "common/app/app_base.h"
#include "common/error/message_box.h"
#include "common/property/main.h"
#include "d2d/d2dcolorwnd.h"
#include "d2d/d2dresource/d2dcolorpicker.h"
#include "lib/simd/color/color32fx4.h"
#include "pane/dockable/color/color_space_bar.h"
#include "pane/dockable/color/coloreditwnd.h"
#include "pane/dockable/palette/colordata.h"
#include "pane/toolbar/clamp_setting.h"
#include "resource_ids.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QToolBar>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace Kestrova {

namespace {
constexpr UINT idNameEdit = IDC_EDIT_1;
constexpr UINT idNameLabel = IDC_LABEL_1;
constexpr UINT idColorFrame = IDC_LABEL_2;
constexpr UINT idSwatch = 3235;
constexpr UINT idPicker = 3238;
constexpr UINT idColorBar = 3237;
constexpr UINT idGrayscalePicker = 3239;
constexpr unsigned idNameMissing = 16640;
constexpr unsigned idReservedColor = 16880;
constexpr unsigned idWhiteIsTransparent = 16881;
constexpr int nameLimit = 20;

// The bar position of the bar commands: 0 below, 1 right, 2 left; none for
// other ids.
std::optional<std::int32_t> barPositionOf(UINT id)
{
    switch (id) {
    case ID_COLOR_PICKER_BAR_BELOW: return 0;
    case ID_COLOR_PICKER_BAR_RIGHT: return 1;
    case ID_COLOR_PICKER_BAR_LEFT: return 2;
    default: return std::nullopt;
    }
}

// A stored mode that is none of the bar's modes counts as the first.
std::uint32_t validMode(std::int32_t stored)
{
    // A negative value is raised to 0 before the conversion to unsigned, where it would turn into
    // a huge id: -5 gives mode 0. A value that matches no button gives 0 as well.
    const auto mode = ColorSpaceModeOf(ID_COLOR_SPACE_RGB_R + UINT(std::max(stored, 0)));
    return mode ? *mode : 0;
}
} // namespace

// Puts the dialog at a point, or in the middle of the area for (-1, -1), then pushes it inside.
// For a 400 x 300 dialog at (100, 700), right-handed, in a 1024 x 768 area from (0, 0), the left
// edge would be -299 and becomes 0; the top edge 700 becomes 468.
QRect PlaceInWorkArea(QSize size, QPoint point, bool rightHand, const QRect& workArea)
{
    QRect placed(QPoint(0, 0), size);
    if (point == QPoint(-1, -1))
        placed.moveCenter(workArea.center());
    else if (rightHand)
        placed.moveTopRight(point);
    else
        placed.moveTopLeft(point);
    // QRect::right is the last pixel inside, hence the + 1: 1023 - 400 + 1 = 624 is the largest
    // left edge. The max keeps the upper limit from falling below the lower one, which std::clamp
    // does not allow; a dialog wider than the area then starts at its left edge.
    placed.moveLeft(
        std::clamp(placed.left(), workArea.left(), std::max(workArea.left(), workArea.right() - size.width() + 1)));
    placed.moveTop(
        std::clamp(placed.top(), workArea.top(), std::max(workArea.top(), workArea.bottom() - size.height() + 1)));
    return placed;
}

// Colour, dialog state and colour windows in one object. The windows are built with references to
// members of it, so those members have to be declared before them: members are initialised in the
// order of declaration.
class CColorPaletteDlgPrivate : public SIMD::Color32fx4 {
public:
    CColorPaletteDlgPrivate(CColorPaletteDlg& dialog, CWnd* parent)
        : SIMD::Color32fx4(false, false), dialog(dialog), centringParent(parent),
          mode(validMode(Property::theProp.colorDialog.colorSpaceMode.get())), spaceBar(),
          editor(*this, clickTarget, mode), swatch(this, &clickTarget, &mode, true), picker(*this, mode),
          colorBar(true, *this, mode), grayscalePicker(grayValue)
    {
    }
    // Not copyable: the windows of a copy would still refer to the colour and mode of the first
    // object.
    CColorPaletteDlgPrivate(const CColorPaletteDlgPrivate&) = delete;
    CColorPaletteDlgPrivate& operator=(const CColorPaletteDlgPrivate&) = delete;

    void changed() override { OnColorChanged(); }

    bool grayscale() const { return Property::theProp.colorDialog.grayscale.get(); }

    bool createChildren()
    {
        // Stops at the first window that fails, and OnCreate then fails the dialog.
        return spaceBar.Create(&dialog, true) && editor.Create(&dialog) && swatch.Create(&dialog, idSwatch) &&
               picker.Create(&dialog, idPicker) && colorBar.Create(&dialog, idColorBar) &&
               grayscalePicker.Create(&dialog, idGrayscalePicker);
    }

    void initialise()
    {
        // The colour windows were made with the dialog, before its template
        // controls: the frame they lie in goes below them.
        if (CWnd* frame = dialog.GetDlgItem(idColorFrame); frame && frame->widget())
            frame->widget()->lower();
        // Without a name field the name is shown as a plain label. nameLabel has to be set before
        // UpdateData(false) below, which writes it to the control; while it is empty, the
        // template's text stays.
        if (!nameShown) {
            if (CWnd* edit = dialog.GetDlgItem(idNameEdit))
                edit->ShowWindow(false);
            nameLabel = colorName;
        }
        QDialog* window = dialog.dialog();
        // A window title "Colour" with the title "Pen" becomes "Colour (Pen)".
        if (!title.isEmpty())
            window->setWindowTitle(window->windowTitle() + QStringLiteral(" (%1)").arg(title));
        dialog.UpdateData(false);
        notify = true;
        swatch.UpdateColor();
        picker.Refresh();
        colorBar.Refresh();
        grayscalePicker.Refresh();
        // The layout reads the frame control's geometry, and the button states are filled in
        // before the dialog is placed.
        layOut();
        spaceBar.OnUpdateCmdUI(nullptr, true);
        place();
    }

    void place()
    {
        QDialog* window = dialog.dialog();
        // Comes first, since both ways of placing need the final size.
        window->adjustSize();
        if (centringParent && centringParent->widget()) {
            QWidget* over = centringParent->widget();
            // Over a parent the dialog is centred on it and not moved into the work area; the
            // point set by SetPlacement is then unused. mapToGlobal is needed because the parent
            // may itself be a child widget.
            QRect frame(QPoint(0, 0), window->size());
            frame.moveCenter(over->mapToGlobal(over->rect().center()));
            window->move(frame.topLeft());
            return;
        }
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        window->move(PlaceInWorkArea(window->size(), placementPoint, placementSide == 1, area).topLeft());
    }

    // Stacks the windows inside the frame control: mode buttons on top, then either the grey
    // picker alone or the swatch (or the number strip in its place) with picker and colour bar. It
    // reads the flags and settings afresh, so callers change those first and then call it.
    void layOut()
    {
        CWnd* frameWnd = dialog.GetDlgItem(idColorFrame);
        if (!frameWnd || !frameWnd->widget())
            return;
        // Keeps clear of the frame's edge: a frame 205 x 305 leaves 200 x 300 for the windows.
        const QRect frame = frameWnd->widget()->geometry().adjusted(2, 2, -3, -3);
        int x = frame.left(), y = frame.top();
        const int width = frame.width(), height = frame.height();
        int barHeight = 0;
        if (colorAllowed) {
            barHeight = spaceBar.fixedHeight();
            spaceBar.toolBar()->setGeometry(x, y, width, barHeight);
            spaceBar.toolBar()->show();
            y += barHeight;
        } else {
            spaceBar.toolBar()->hide();
        }
        // With colours not allowed the grey picker is shown whatever the stored setting says, and
        // barHeight is still 0, so it fills the whole frame.
        if (grayscale() || !colorAllowed) {
            for (CWnd* w : {static_cast<CWnd*>(&swatch), static_cast<CWnd*>(&editor), static_cast<CWnd*>(&picker),
                            static_cast<CWnd*>(&colorBar)})
                w->ShowWindow(false);
            grayscalePicker.widget()->setGeometry(x, y, width, height - barHeight);
            grayscalePicker.ShowWindow(true);
        } else {
            grayscalePicker.ShowWindow(false);
            // The strip and the swatch share one place; the one not in use is hidden before the
            // other is shown.
            CWnd& top = editMode ? static_cast<CWnd&>(editor) : static_cast<CWnd&>(swatch);
            (editMode ? static_cast<CWnd&>(swatch) : static_cast<CWnd&>(editor)).ShowWindow(false);
            top.widget()->setGeometry(x, y, width, swatchHeight);
            top.ShowWindow(true);
            y += swatchHeight;
            // The bar is 20 pixels across wherever it stands; it takes its
            // orientation from its size.
            const int rest = height - barHeight - swatchHeight;
            switch (barPosition()) {
            case 1:
                picker.widget()->setGeometry(x, y, width - colorBarHeight, rest);
                colorBar.widget()->setGeometry(x + width - colorBarHeight, y, colorBarHeight, rest);
                break;
            case 2:
                colorBar.widget()->setGeometry(x, y, colorBarHeight, rest);
                picker.widget()->setGeometry(x + colorBarHeight, y, width - colorBarHeight, rest);
                break;
            default:
                // Of 300 pixels in height with 22 for the buttons and 30 for the swatch, 248
                // remain: the picker takes 228 and the bar the last 20.
                picker.widget()->setGeometry(x, y, width, rest - colorBarHeight);
                colorBar.widget()->setGeometry(x, y + rest - colorBarHeight, width, colorBarHeight);
                break;
            }
            picker.ShowWindow(true);
            colorBar.ShowWindow(true);
        }
        dialog.Invalidate(false);
    }

    void SetColorSpaceMode(std::uint32_t next)
    {
        Property::theProp.colorDialog.colorSpaceMode.set(std::int32_t(next));
        ClampSettingValue(Property::theProp.colorDialog.colorSpaceMode);
        // Read back from the setting after clamping, so the mode in use is the one stored and
        // never a value without a button. The windows share this variable, so it must be current
        // before they are refreshed.
        mode = validMode(Property::theProp.colorDialog.colorSpaceMode.get());
        // The strip's fields were loaded for the old mode, so it is closed and typed texts not yet
        // confirmed are dropped. SetEditMode updates the swatch itself.
        if (editMode)
            SetEditMode(false);
        else
            swatch.UpdateColor();
        picker.Refresh();
        colorBar.Refresh();
        spaceBar.OnUpdateCmdUI(nullptr, true);
    }

    std::int32_t barPosition() const { return Property::theProp.colorDialog.barPosition.get(); }

    void SetBarPosition(std::int32_t position)
    {
        // Choosing the current position again costs no layout.
        if (position == barPosition())
            return;
        Property::theProp.colorDialog.barPosition.set(position);
        layOut();
    }

    void ToggleGrayscale()
    {
        // Only the setting changes: neither value is converted into the other, and GetColor picks
        // the one that belongs to the picker shown.
        Property::theProp.colorDialog.grayscale.set(!grayscale());
        layOut();
        spaceBar.OnUpdateCmdUI(nullptr, true);
    }

    void SetEditMode(bool on)
    {
        // Asking for the current state does nothing. So if a confirmed colour has already closed
        // the strip through OnColorChanged, the WM_COLOREDIT_CLOSED that follows has no further
        // effect.
        if (editMode == on)
            return;
        // Set before layOut, which picks the window to show by this flag. BeginEdit comes after
        // it, when the strip has its size and is visible and can take the focus.
        editMode = on;
        layOut();
        if (on)
            editor.BeginEdit();
        else
            swatch.UpdateColor();
        dialog.Invalidate(false);
    }

    void OnColorChanged()
    {
        // A change of the colour from elsewhere would leave outdated numbers in the strip, so it
        // is closed.
        if (editMode)
            SetEditMode(false);
        else
            swatch.ChangeColor();
        picker.Refresh();
        colorBar.Refresh();
    }

    SIMD::Bgr24u GetColor() const
    {
        // A grey value g is returned as (g, g, g).
        if (!colorAllowed || grayscale())
            return SIMD::Bgr24u::fromRgb(grayValue, grayValue, grayValue);
        return SIMD::Bgr24u::fromRgb(std::uint8_t(color.rgba.red8()), std::uint8_t(color.rgba.green8()),
                                     std::uint8_t(color.rgba.blue8()));
    }

    // 0 when OK may close, else the message of the refusal.
    unsigned Check() const
    {
        // The first refusal wins. The name is tested only if the user can type one, so a dialog
        // without the field may return an empty name.
        if (nameShown && colorName.isEmpty())
            return idNameMissing;
        // Tests what the dialog would return, so in grey-scale mode it is the grey value that must
        // not be reserved.
        if (colorAllowed && refuseReserved && IsReservedColor(GetColor().value))
            return idReservedColor;
        // Applies to grey-only dialogs; 254 is the lightest value they accept.
        if (!colorAllowed && grayValue == 255)
            return idWhiteIsTransparent;
        return 0;
    }

    CColorPaletteDlg& dialog;
    CWnd* centringParent;
    int swatchHeight = 30;
    int colorBarHeight = 20;
    bool clickTarget = false;
    bool editMode = false;
    bool nameShown = true;
    bool colorAllowed = true;
    bool refuseReserved = true;
    std::uint8_t grayValue = 0;
    std::uint32_t mode;
    ColorSpaceBar spaceBar;
    ColorEditWnd editor;
    D2DColorWnd swatch;
    D2DColorPickerWnd picker;
    D2DColorBarWnd colorBar;
    D2DGrayscalePickerWnd grayscalePicker;
    QPoint placementPoint{-1, -1};
    int placementSide = 1;
    QString title;
    QString colorName;
    QString nameLabel;
};

CColorPaletteDlg::CColorPaletteDlg(CWnd* parent)
    : UiDialog(idColorPaletteDlg, parent), d_(std::make_unique<CColorPaletteDlgPrivate>(*this, parent))
{
}

CColorPaletteDlg::~CColorPaletteDlg() = default;

void CColorPaletteDlg::SetColor(const SIMD::Bgr24u& colour)
{
    // Fills the grey value as well, so both pickers start from the same colour: (255, 128, 0)
    // gives 383 / 3 = 127. The sum is taken in int because it can exceed a byte.
    d_->grayValue = std::uint8_t((int(colour.red()) + int(colour.green()) + int(colour.blue())) / 3);
    if (d_->color.setRGBA(std::int32_t(colour.red()), std::int32_t(colour.green()), std::int32_t(colour.blue()), 255))
        d_->refresh();
}

void CColorPaletteDlg::SetColorName(const QString& name) { d_->colorName = name; }
void CColorPaletteDlg::SetTitle(const QString& title) { d_->title = title; }
void CColorPaletteDlg::HideNameField() { d_->nameShown = false; }
void CColorPaletteDlg::SetGrayOnly() { d_->colorAllowed = false; }
void CColorPaletteDlg::SetRefuseReservedColors(bool refuse) { d_->refuseReserved = refuse; }
void CColorPaletteDlg::SetPlacement(QPoint point, int side)
{
    // The point takes effect only without a parent window; the side is 1 for a dialog that ends at
    // the point, anything else for one that starts there.
    d_->placementPoint = point;
    d_->placementSide = side;
}

SIMD::Bgr24u CColorPaletteDlg::GetColor() const { return d_->GetColor(); }
QString CColorPaletteDlg::GetColorName() const { return d_->colorName; }

int CColorPaletteDlg::OnCreate(CREATESTRUCT* cs)
{
    if (UiDialog::OnCreate(cs) == -1)
        return -1;
    // A colour window that cannot be made fails the dialog's creation, so
    // DoModal answers -1 and nothing runs without it.
    return d_->createChildren() ? 0 : -1;
}

bool CColorPaletteDlg::OnInitDialog()
{
    // The base class goes first, then initialise, which needs both the template controls and the
    // windows made in OnCreate.
    UiDialog::OnInitDialog();
    d_->initialise();
    return true;
}

void CColorPaletteDlg::OnOK()
{
    // Brings the typed name into colorName, which Check reads; a failed exchange keeps the dialog
    // open.
    if (!UpdateData(true))
        return;
    if (const unsigned refused = d_->Check()) {
        ShowMessageBox(refused, 0, 0, 0, QPoint(0, 0));
        return;
    }
    EndDialog(IDOK);
}

void CColorPaletteDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, idNameEdit, d_->colorName);
    // Allows up to 20 characters when the name is read back.
    DDV_MaxChars(dx, d_->colorName, nameLimit);
    if (!d_->nameLabel.isEmpty())
        DDX_Text(dx, idNameLabel, d_->nameLabel);
}

bool CColorPaletteDlg::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info)
{
    // In MFC routing a non-null info only asks who would handle the command, so nothing is carried
    // out for it here.
    if (code == CN_COMMAND && !info) {
        if (const auto mode = ColorSpaceModeOf(id)) {
            d_->SetColorSpaceMode(*mode);
            return true;
        }
        if (id == ID_COLOR_PICKER_GRAYSCALE) {
            d_->ToggleGrayscale();
            return true;
        }
        if (const auto position = barPositionOf(id)) {
            d_->SetBarPosition(*position);
            return true;
        }
    }
    if (code == CN_UPDATE_COMMAND_UI && extra)
        if (const auto position = barPositionOf(id)) {
            // A query with info gets true, for the item is handled here, but its state is left
            // alone.
            if (!info) {
                auto* cmdUI = static_cast<CCmdUI*>(extra);
                // The bar's place matters only beside the colour picker, so its items are disabled
                // whenever the grey picker is shown. The current place keeps its radio mark.
                cmdUI->Enable(d_->colorAllowed && !d_->grayscale());
                cmdUI->SetRadio(*position == d_->barPosition());
            }
            return true;
        }
    if (code == CN_UPDATE_COMMAND_UI && extra) {
        // Serves the toolbar's buttons and the menu's items alike, so both show the same state.
        // Other ids give no state and go on to the base class.
        if (const auto state = ColorSpaceButtonStateOf(id, d_->mode, d_->grayscale())) {
            if (!info) {
                auto* cmdUI = static_cast<CCmdUI*>(extra);
                cmdUI->Enable(state->enabled);
                cmdUI->SetCheck(state->checked ? 1 : 0);
            }
            return true;
        }
    }
    return UiDialog::OnCmdMsg(id, code, extra, info);
}

// The colour pane's menu: the items the dialog has (modes, grey scale, the
// bar's place) work, the others stay disabled.
void CColorPaletteDlg::OnContextMenu(CWnd*, CPoint point)
{
    // A right click on the mode buttons leads here too, through the WM_CONTEXTMENU their filter
    // posts to the owner.
    AppBase::ShowPopupMenu(IDR_COLOR_PICKER_MENU, point, this, 0);
}

LRESULT CColorPaletteDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam, const MessagePayload* payload)
{
    switch (message) {
    case WM_COLORPICKER_PICKED:
    // The pickers work on the shared colour, so the message carries no value and only the swatch
    // has to follow.
    case WM_COLORBAR_PICKED: d_->swatch.UpdateColor(); return 1;
    // The strip reads clickTarget as its RGB flag, so its value at this moment decides whether RGB
    // or the mode's model is loaded.
    case WM_COLORWND_CLICKED: d_->SetEditMode(true); return 1;
    case WM_COLOREDIT_CLOSED: d_->SetEditMode(false); return 1;
    default: return UiDialog::WindowProc(message, wParam, lParam, payload);
    }
}

std::uint8_t CColorPaletteDlg::grayValue() const { return d_->grayValue; }
bool CColorPaletteDlg::editMode() const { return d_->editMode; }
std::uint32_t CColorPaletteDlg::colorSpaceMode() const { return d_->mode; }
// These accessors return references into the private part, valid as long as the dialog lives.
D2DColorWnd& CColorPaletteDlg::swatch() const { return d_->swatch; }
ColorEditWnd& CColorPaletteDlg::editor() const { return d_->editor; }
ColorSpaceBar& CColorPaletteDlg::spaceBar() const { return d_->spaceBar; }
D2DColorPickerWnd& CColorPaletteDlg::picker() const { return d_->picker; }
D2DColorBarWnd& CColorPaletteDlg::colorBar() const { return d_->colorBar; }
D2DGrayscalePickerWnd& CColorPaletteDlg::grayscalePicker() const { return d_->grayscalePicker; }
QPoint CColorPaletteDlg::placementPoint() const { return d_->placementPoint; }
// The same test as in place().
bool CColorPaletteDlg::placementRightHanded() const { return d_->placementSide == 1; }

} // namespace Kestrova
