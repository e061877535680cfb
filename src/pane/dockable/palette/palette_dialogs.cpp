/*
 * Runs the palette commands' modal dialogs and returns their answers through the caller's
 * references. PaletteDialogAnswers builds a dialog on the stack, calls DoModal and copies the
 * results out; a cancelled dialog leaves the caller's values alone, except for the forAll flag of
 * DeleteColor. The dialogs fill their controls in OnInitDialog and take the user's input in OnOK
 * or OnCommand, which decide whether the dialog may close. Group name lists are held by pointer,
 * so the caller's list must outlive the modal run.
 */
#include "pane/dockable/palette/palette_dialogs.h"

#include "afx/cmd/control_commands.h"
#include "afx/dlg/controls.h"
#include "afx/dlg/data_exchange.h"
#include "afx/res/resources.h"
#include "common/error/message_box.h"
#include "common/ui/file_dialogs.h"
#include "d2d/d2dcolorwnd.h"
#include "lib/simd/color/color32fx4.h"
#include "main/recent_file_lists.h"
#include "pane/dockable/color/colorpalettedlg.h"
#include "resource_ids.h"

#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace Kestrova {

namespace {
constexpr UINT idSwatchFrame = IDC_LABEL_1;
constexpr UINT idGroupCombo = IDC_COMBO_1;
constexpr UINT idNameEdit = IDC_EDIT_1;
constexpr UINT idGroupEdit = IDC_EDIT_1;
constexpr UINT idColorNameEdit = IDC_EDIT_2;
constexpr UINT idYesToAll = IDC_BUTTON_1;
constexpr UINT idAbort = IDC_BUTTON_2;
constexpr UINT idCopyBox = IDC_CHECK_1;
constexpr unsigned idGroupNameEmpty = 6129;
constexpr unsigned idGroupNameTaken = 6130;

// The template's caption with the caller's title, centred over the parent
// and kept on the parent's screen: a narrow pane at the screen's edge would
// else put part of the dialog off it.
void titleAndCentre(CDialog& dialog, const QString& title, CWnd* parent)
{
    QDialog* window = dialog.dialog();
    // A caption of Rename with the title Warm becomes "Rename (Warm)".
    window->setWindowTitle(window->windowTitle() + QStringLiteral(" (%1)").arg(title));
    if (parent && parent->widget()) {
        // The size must be settled before the frame is measured and centred.
        window->adjustSize();
        // The frame as far as the window system tells it before the window
        // shows (move places the frame's corner).
        QMargins margins;
        // Asking for winId creates the native window; before that windowHandle can be null and
        // there are no margins to read.
        if (window->winId() && window->windowHandle())
            margins = window->windowHandle()->frameMargins();
        // Centring and clamping work on the whole frame: a 400 wide dialog with side margins of 8
        // counts as 416.
        QRect frame(QPoint(0, 0), window->size().grownBy(margins));
        const QPoint centre = parent->widget()->mapToGlobal(parent->widget()->rect().center());
        frame.moveCenter(centre);
        QScreen* screen = QGuiApplication::screenAt(centre);
        // screenAt gives null when the pane's centre lies off every screen, so the pane's own
        // screen is used.
        if (!screen)
            screen = parent->widget()->screen();
        if (screen) {
            const QRect area = screen->availableGeometry();
            // QRect::right() is one less than left plus width, hence the + 1: on an area from 0 to
            // 1919 a frame of 416 may start at 1504 at most. The inner max keeps the upper bound
            // from falling below the lower, which std::clamp does not allow; a dialog wider than
            // the screen then lines up with its left edge.
            frame.moveLeft(
                std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())));
            frame.moveTop(
                std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height())));
        }
        window->move(frame.topLeft());
    }
}

// Fills the group combo in the given order (a sorted combo orders them) and
// selects the first item that begins with initial.
void fillGroups(CDialog& dialog, const QStringList* names, const QString& initial)
{
    auto* combo = dialog.item<CComboBox>(idGroupCombo);
    if (!combo)
        return;
    combo->ResetContent();
    // The template's combo is sorted.
    combo->SetSorted(true);
    if (names)
        for (const QString& name : *names)
            combo->AddString(name);
    // Read back from the combo, because sorting may have changed the order and SetCurSel needs the
    // index as shown.
    QStringList shown;
    for (int i = 0; i < combo->combo()->count(); ++i)
        shown << combo->combo()->itemText(i);
    const int at = FindComboPrefix(shown, initial);
    // Only an empty combo gives -1; when no name matches, the first item is selected.
    if (at >= 0)
        combo->SetCurSel(at);
}

QString comboText(const CDialog& dialog)
{
    const auto* combo = dialog.item<CComboBox>(idGroupCombo);
    return combo ? combo->combo()->currentText() : QString();
}
} // namespace

// The first match wins even over an exact one further on: for Red, Blues, Blue the text blue gives
// 1. An empty text begins every item and so gives 0.
int FindComboPrefix(const QStringList& items, const QString& text)
{
    if (items.isEmpty())
        return -1;
    for (int i = 0; i < items.size(); ++i)
        if (items[i].startsWith(text, Qt::CaseInsensitive))
            return i;
    return 0;
}

// The order of the tests matters: names may hold the current name too, so an unchanged name has to
// count as cancelled before the search could call it taken. Case counts throughout, so changing
// warm to Warm is a rename unless Warm is already listed.
int CheckGroupRename(const QString& typed, const QString& current, const QStringList& names)
{
    if (typed.isEmpty())
        return int(idGroupNameEmpty);
    if (typed == current)
        return IDCANCEL;
    if (names.contains(typed, Qt::CaseSensitive))
        return int(idGroupNameTaken);
    return 0;
}

// The swatch window is given pointers to colour_, clickTarget_ and mode_. They are declared before
// swatch_ in the class, so they exist when it is built and are destroyed after it; keep that
// order.
DialogSwatch::DialogSwatch(const SIMD::Bgr24u& colour) : colour_(std::make_unique<SIMD::Color32fx4>(true, false))
{
    if (colour_->color.setRGBA(std::int32_t(colour.red()), std::int32_t(colour.green()), std::int32_t(colour.blue()),
                               255))
        colour_->refresh();
    swatch_ = std::make_unique<D2DColorWnd>(colour_.get(), &clickTarget_, &mode_, false);
}

DialogSwatch::~DialogSwatch()
{
    // The window is closed here, while the members it was given pointers to still exist.
    if (swatch_)
        swatch_->DestroyWindow();
}

// Puts the swatch exactly where the template's frame lies and hides the frame, which only marks
// the place. If the frame is missing or the window cannot be created, the dialog runs without a
// swatch and a present frame stays visible. The swatch gets an id offset from the frame's, so the
// two stay distinct in the dialog.
void DialogSwatch::attach(CDialog& dialog)
{
    CWnd* frame = dialog.GetDlgItem(idSwatchFrame);
    if (!frame || !frame->widget() || !swatch_->Create(&dialog, idSwatchFrame + 0x1000))
        return;
    swatch_->widget()->setGeometry(frame->widget()->geometry());
    frame->ShowWindow(false);
    swatch_->UpdateColor();
}

CAddColorProject::CAddColorProject(const SIMD::Bgr24u& colour, const QStringList* groupNames,
                                   const QString& initialGroup, const QString& title, CWnd* parent)
    : UiDialog(IDD_PALETTE_ADD_COLOR, parent), groupNames_(groupNames), initialGroup_(initialGroup), title_(title),
      centringParent_(parent), swatch_(colour)
{
}

bool CAddColorProject::OnInitDialog()
{
    // The base class goes first, as the calls below look up the dialog's controls.
    UiDialog::OnInitDialog();
    swatch_.attach(*this);
    fillGroups(*this, groupNames_, initialGroup_);
    titleAndCentre(*this, title_, centringParent_);
    return true;
}

void CAddColorProject::DoDataExchange(CDataExchange* dx) { DDX_Text(dx, idNameEdit, colorName); }

void CAddColorProject::OnOK()
{
    // Brings the typed name into colorName, which the test below relies on.
    if (!UpdateData(true))
        return;
    chosenGroup = comboText(*this);
    // With either one empty the dialog simply stays open, without a message. A name of blanks only
    // is not empty and passes.
    if (!chosenGroup.isEmpty() && !colorName.isEmpty())
        EndDialog(IDOK);
}

CDeleteColorProject::CDeleteColorProject(const SIMD::Bgr24u& colour, const QString& groupName, const QString& colorName,
                                         bool several, const QString& title, CWnd* parent)
    : UiDialog(IDD_PALETTE_DELETE_COLOR, parent), groupName_(groupName), colorName_(colorName), several_(several),
      title_(title), centringParent_(parent), swatch_(colour)
{
}

bool CDeleteColorProject::OnInitDialog()
{
    UiDialog::OnInitDialog();
    swatch_.attach(*this);
    // Both buttons answer for the entries still to come, so they are hidden when only one is being
    // deleted.
    for (UINT id : {idYesToAll, idAbort})
        if (CWnd* button = GetDlgItem(id))
            button->ShowWindow(several_);
    SetDlgItemText(idGroupEdit, groupName_);
    SetDlgItemText(idColorNameEdit, colorName_);
    titleAndCentre(*this, title_, centringParent_);
    return true;
}

bool CDeleteColorProject::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = commandId(wParam);
    if (id == idYesToAll || id == idAbort) {
        // Both buttons set forAll and differ in the result: yes to all ends with IDOK, abort with
        // IDCANCEL. The plain buttons go to the base class and leave forAll false.
        forAll = true;
        EndDialog(id == idYesToAll ? IDOK : IDCANCEL);
        return true;
    }
    return UiDialog::OnCommand(wParam, lParam);
}

CMoveColorProject::CMoveColorProject(const QStringList* groupNames, const QString& currentGroup, const QString& title,
                                     CWnd* parent)
    : UiDialog(IDD_PALETTE_MOVE_COLORS, parent), groupNames_(groupNames), currentGroup_(currentGroup), title_(title),
      centringParent_(parent)
{
}

bool CMoveColorProject::OnInitDialog()
{
    UiDialog::OnInitDialog();
    fillGroups(*this, groupNames_, currentGroup_);
    titleAndCentre(*this, title_, centringParent_);
    return true;
}

void CMoveColorProject::DoDataExchange(CDataExchange* dx)
{
    // Saving turns the box into 1 or 0, where any state but checked counts as 0; loading sets the
    // box from copy.
    if (dx->m_bSaveAndValidate)
        copy = IsDlgButtonChecked(idCopyBox) == BST_CHECKED ? 1 : 0;
    else
        CheckDlgButton(idCopyBox, copy);
}

void CMoveColorProject::OnOK()
{
    if (!UpdateData(true))
        return;
    targetGroup = comboText(*this);
    if (targetGroup.isEmpty())
        return;
    // Choosing the group the colours are already in ends as cancelled, even with the copy box
    // checked. The comparison respects case.
    EndDialog(targetGroup == currentGroup_ ? IDCANCEL : IDOK);
}

// newName starts as the current name, so the edit box first shows that.
RenameColorTitleDlg::RenameColorTitleDlg(const QStringList* groupNames, const QString& currentName,
                                         const QString& title, CWnd* parent)
    : UiDialog(IDD_PALETTE_RENAME_GROUP, parent), newName(currentName), groupNames_(groupNames),
      currentName_(currentName), title_(title), centringParent_(parent)
{
}

bool RenameColorTitleDlg::OnInitDialog()
{
    UiDialog::OnInitDialog();
    titleAndCentre(*this, title_, centringParent_);
    return true;
}

void RenameColorTitleDlg::DoDataExchange(CDataExchange* dx) { DDX_Text(dx, idNameEdit, newName); }

void RenameColorTitleDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    // Without a list of names nothing can be taken, and only the empty and unchanged tests apply.
    const int verdict = CheckGroupRename(newName, currentName_, groupNames_ ? *groupNames_ : QStringList());
    if (verdict == 0 || verdict == IDCANCEL) {
        EndDialog(verdict == 0 ? IDOK : IDCANCEL);
        return;
    }
    if (verdict == int(idGroupNameEmpty))
        ShowMessageBox(idGroupNameEmpty, 0, -1, 0, QPoint(0, 0));
    else
        ShowMessageBox(newName + QStringLiteral("\n\n") + AfxLoadString(idGroupNameTaken), 0, 0, 0, QPoint(0, 0));
    // After a message the dialog stays open and the edit box goes back to the current name, so the
    // refused text is lost.
    newName = currentName_;
    UpdateData(false);
}

bool PaletteDialogAnswers::RenameGroup(const QStringList& groupNames, const QString& groupName, const QString& title,
                                       QString& newName, CWnd* parent)
{
    RenameColorTitleDlg dialog(&groupNames, groupName, title, parent);
    if (dialog.DoModal() != IDOK)
        return false;
    newName = dialog.newName;
    return true;
}

bool PaletteDialogAnswers::AddColor(std::uint32_t color, const QStringList& groupNames, QString& chosenGroup,
                                    QString& colorName, const QString& title, CWnd* parent)
{
    // chosenGroup works both ways: going in it names the group to preselect, coming out the one
    // the user chose.
    CAddColorProject dialog(SIMD::Bgr24u(color), &groupNames, chosenGroup, title, parent);
    if (dialog.DoModal() != IDOK)
        return false;
    chosenGroup = dialog.chosenGroup;
    colorName = dialog.colorName;
    return true;
}

bool PaletteDialogAnswers::EditColor(std::uint32_t& color, QString& name, const QString& title, CWnd* parent)
{
    CColorPaletteDlg dialog(parent);
    dialog.SetColor(SIMD::Bgr24u(color));
    dialog.SetColorName(name);
    dialog.SetRefuseReservedColors(true);
    dialog.SetTitle(title);
    if (dialog.DoModal() != IDOK)
        return false;
    // Colour and name are written back together and only after OK.
    color = dialog.GetColor().value;
    name = dialog.GetColorName();
    return true;
}

bool PaletteDialogAnswers::MoveColors(const QStringList& groupNames, const QString& groupName, QString& targetGroup,
                                      bool& copy, const QString& title, CWnd* parent)
{
    CMoveColorProject dialog(&groupNames, groupName, title, parent);
    if (dialog.DoModal() != IDOK)
        return false;
    targetGroup = dialog.targetGroup;
    copy = dialog.copy != 0;
    return true;
}

bool PaletteDialogAnswers::DeleteColor(std::uint32_t color, const QString& groupName, const QString& name, bool& forAll,
                                       const QString& title, CWnd* parent)
{
    // Going in, forAll tells whether more entries follow and so whether the two extra buttons
    // show.
    CDeleteColorProject dialog(SIMD::Bgr24u(color), groupName, name, forAll, title, parent);
    const bool yes = dialog.DoModal() == IDOK;
    // Copied back after a no as well, since the caller needs both values: true with forAll is yes
    // to all, false with forAll is abort, and without forAll the answer covers this entry alone.
    forAll = dialog.forAll;
    return yes;
}

namespace {
// The dialog section of the palette files, whose chosen paths also feed
// the recent palette list.
Property::FileDialogSection& paletteFileSection() { return *recentListSections()[3]; }
} // namespace

bool PaletteDialogAnswers::OpenPaletteFile(fos::wpath_class& path, const QString& dialogTitle, CWnd* parent)
{
    return Dialog::openFile(path, paletteFileSection(), dialogTitle, parent);
}

bool PaletteDialogAnswers::SavePaletteFile(fos::wpath_class& path, const QString& dialogTitle, CWnd* parent)
{
    return Dialog::saveFile(path, paletteFileSection(), dialogTitle, parent);
}

} // namespace Kestrova
