/*
 * Shows the export settings of one cut and changes them as the user works. A click or a list
 * choice goes into model.settings() first, and the controls that depend on it are then filled
 * again from there. filling_ is set while code fills the lists and the path, so that the handlers
 * do not take this for the user's input. With commonFolder set, the output path belongs to the
 * batch dialog: the path controls are disabled, and OnOK neither checks nor makes a folder.
 */
#include "dialog/export/export_dlg.h"

#include "afx/app/winapp.h"
#include "afx/cmd/control_commands.h"
#include "afx/dlg/controls.h"
#include "afx/dlg/typed_char_filter.h"
#include "afx/res/resources.h"
#include "afx/wnd/menu.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/file/file.h"
#include "common/property/file_dialog.h"
#include "common/strings/string_table.h"
#include "common/ui/file_dialogs.h"
#include "dialog/export/cancel_question.h"
#include "main/color_key_list.h"
#include "pane/dockable/color/colorpalettedlg.h"
#include "resource_ids.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>

namespace Kestrova {

namespace {

constexpr UINT multiId = IDC_CHECK_1, materialId = IDC_CHECK_2;
constexpr UINT normalMaskId = IDC_RADIO_5, invertMaskId = IDC_RADIO_6, updatedId = IDC_RADIO_7, allId = IDC_RADIO_8;
constexpr UINT formatId = IDC_COMBO_1, encodeId = IDC_COMBO_2, compressionId = IDC_COMBO_3;
constexpr UINT alphaFormatId = IDC_COMBO_4, alphaEncodeId = IDC_COMBO_5, alphaCompressionId = IDC_COMBO_6;
constexpr UINT keyListId = IDC_COMBO_7, pathId = IDC_COMBO_8, keyMenuButtonId = IDC_BUTTON_1, browseId = IDC_BUTTON_2;
constexpr UINT maskLabelId = IDC_LABEL_1, folderNoteId = IDC_LABEL_2, keyLabelId = IDC_LABEL_3,
               folderLabelId = IDC_LABEL_4, hiddenId = IDC_LABEL_5;
constexpr UINT cutFolderId = IDC_EDIT_1;
constexpr int swatchWidth = 30;
constexpr const char* s_source = "src\\dialog\\export\\ExportDlg";

template <class Body>
bool guarded(int line, Body&& body)
{
    return RunInErrorLadderBox(ErrorSite{s_source, line, QString(), QString()}, std::forward<Body>(body));
}

// The colour keys as the two parallel arrays the CSV helpers take.
std::pair<std::vector<std::uint32_t>, QStringList> keyArrays(const Export::Settings& settings)
{
    std::vector<std::uint32_t> colors;
    for (const auto& key : settings.bgKeys())
        colors.push_back(key.value);
    QStringList names;
    for (const auto& name : settings.bgNames())
        names << name;
    return {colors, names};
}

} // namespace

CExportDlg::CExportDlg(Export::Settings* settings, CWnd* parent, const int& fromBatch, const int& commonFolder)
    : UiDialog(IDD_EXPORT, parent), model(*settings), fromBatch(fromBatch), commonFolder(commonFolder)
{
}

CExportDlg::~CExportDlg() { swatches.clear(); }

bool CExportDlg::DestroyWindow()
{
    swatches.clear();
    return UiDialog::DestroyWindow();
}

void CExportDlg::DoDataExchange(CDataExchange* dx)
{
    UiDialog::DoDataExchange(dx);
    // Runs once; another pass would install a second filter and connect AcceptPathText again.
    if (!firstExchange_)
        return;
    firstExchange_ = false;
    pathList = item<CComboBox>(pathId);
    keyList = item<CComboBox>(keyListId);
    // Qt gives a combo box a line edit only while it is editable, so the pointer is tested before
    // use.
    if (pathList && pathList->combo()->lineEdit()) {
        QLineEdit* edit = pathList->combo()->lineEdit();
        edit->installEventFilter(new TypedCharFilter(
            *this, [this]() -> CWnd* { return pathList; }, edit));
        QObject::connect(edit, &QLineEdit::textEdited, edit, [this](const QString& text) { AcceptPathText(text); });
    }
}

// Keeps a refused character that is typed out of the path box; pasted text is checked in
// AcceptPathText. When the check throws, the message still goes on to the base class.
bool CExportDlg::PreTranslateMessage(MSG* msg)
{
    bool swallowed = false;
    guarded(__LINE__, [&] {
        if (msg->message == WM_CHAR && pathList && msg->hwnd == pathList->m_hWnd &&
            !ExportDlgModel::refusedPathChar(QString(QChar(char16_t(msg->wParam)))).isNull()) {
            showPathBalloon();
            swallowed = true;
        }
    });
    return swallowed || UiDialog::PreTranslateMessage(msg);
}

bool CExportDlg::OnInitDialog()
{
    UiDialog::OnInitDialog();
    if (pathList && pathList->combo()->lineEdit())
        pathList->combo()->lineEdit()->setMaxLength(256);
    SetDlgItemText(cutFolderId, model.settings().dir().toQString());
    FillPathList();
    if (CWnd* hidden = GetDlgItem(hiddenId))
        hidden->ShowWindow(false);
    CheckDlgButton(multiId, model.settings().isMulti() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(materialId, model.settings().isMaterial() ? BST_CHECKED : BST_UNCHECKED);
    SetRadios();
    for (UINT id : {formatId, encodeId, compressionId, alphaFormatId, alphaEncodeId, alphaCompressionId})
        FillFormatList(id);
    FillColorKeyList();
    SetMaskGroup();
    // Two buttons show one flag: with isUpdateAll false the first is checked, with true the
    // second.
    CheckDlgButton(updatedId, model.settings().isUpdateAll() ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(allId, model.settings().isUpdateAll() ? BST_CHECKED : BST_UNCHECKED);
    ShowGroups();
    // In a batch, OK only settles the settings of this cut and the list dialog goes on from there,
    // so the button gets another text.
    if (fromBatch)
        SetDlgItemText(IDOK, LoadStringToWstr(IDS_DECIDE));
    // ExportDirsDlg sets the export path of each cut itself on Start, so a path chosen here would
    // be overwritten.
    if (commonFolder)
        for (UINT id : {folderLabelId, pathId, browseId, folderNoteId, cutFolderId})
            if (CWnd* control = GetDlgItem(id))
                control->EnableWindow(false);
    return true;
}

void CExportDlg::SetRadios()
{
    const Export::Settings& s = model.settings();
    if (CWnd* multi = GetDlgItem(multiId))
        multi->EnableWindow(s.canMulti());
    if (CWnd* material = GetDlgItem(materialId))
        material->EnableWindow(s.canMaterial());
    // The states come in the order of radioIds, so the same index serves both. All buttons are set
    // again each time, since one choice can change which others are allowed.
    const auto radios = model.radios();
    for (std::size_t i = 0; i < radios.size(); ++i)
        if (auto* radio = item<CButton>(ExportDlgModel::radioIds[i])) {
            radio->EnableWindow(radios[i].enabled);
            radio->SetCheck(radios[i].checked ? BST_CHECKED : BST_UNCHECKED);
        }
}

// Fills one list from the settings and selects the current entry. The encoding and compression
// names belong to the format chosen now, so those lists must be filled again after the format
// index changes. An unknown id returns before filling_ is set.
void CExportDlg::FillFormatList(UINT id)
{
    auto* list = item<CComboBox>(id);
    if (!list)
        return;
    const Export::Settings& s = model.settings();
    QStringList names;
    int index = 0;
    switch (id) {
    case formatId: names = model.formatTexts(false), index = s.index(); break;
    case encodeId: names = s.format().encodeTypeNames, index = s.encodeTypeIndex(); break;
    case compressionId: names = s.format().compressionTypeNames, index = s.compressionIndex(); break;
    case alphaFormatId: names = model.formatTexts(true), index = s.alphaIndex(); break;
    case alphaEncodeId: names = s.alphaFormat().encodeTypeNames, index = s.alphaEncodeTypeIndex(); break;
    case alphaCompressionId: names = s.alphaFormat().compressionTypeNames, index = s.alphaCompressionIndex(); break;
    default: return;
    }
    filling_ = true;
    list->ResetContent();
    for (const QString& name : names)
        list->AddString(name);
    list->SetCurSel(index);
    // With one entry or none there is nothing to choose, so the list is disabled.
    list->EnableWindow(list->GetCount() > 1);
    filling_ = false;
}

void CExportDlg::FillColorKeyList()
{
    if (!keyList)
        return;
    filling_ = true;
    keyList->ResetContent();
    swatches.clear();
    QComboBox* combo = keyList->combo();
    // The combo may have no height before it is laid out. The size hint is used then, because a
    // pixmap of height 0 cannot be painted on.
    const int height = combo->height() > 0 ? combo->height() : combo->sizeHint().height();
    combo->setIconSize(QSize(swatchWidth, height));
    const auto& keys = model.settings().bgKeys();
    const auto& names = model.settings().bgNames();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        QPixmap swatch(swatchWidth, height);
        swatch.fill(Qt::transparent);
        QPainter painter(&swatch);
        // Red is in the lowest byte and blue in the third, so 0x0000FF gives pure red and 0xFF0000
        // pure blue.
        const std::uint32_t v = keys[i].value;
        // A QRect made from two points includes both. For a height of 20 the patch covers x 3 to
        // 29 and y 3 to 16, which is 27 by 14 pixels, and the transparent rest sets it apart from
        // its neighbours.
        painter.fillRect(QRect(QPoint(3, 3), QPoint(swatchWidth - 1, height - 4)),
                         QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)));
        // The painter has to be finished before the pixmap is handed on to an icon.
        painter.end();
        swatches.emplace_back(swatch);
        // A key without a name still gets a row. Row number and key index must stay equal, as
        // onSelChange uses the row to look up the key.
        keyList->AddString(i < names.size() ? names[i] : QString());
        combo->setItemIcon(int(i), swatches.back());
    }
    const int current = model.currentKeyIndex();
    // A negative index means the current key is not to be shown as chosen, so no row is selected
    // here.
    if (current >= 0)
        keyList->SetCurSel(current);
    filling_ = false;
}

void CExportDlg::FillPathList()
{
    if (!pathList)
        return;
    filling_ = true;
    QComboBox* combo = pathList->combo();
    // No history is offered with a common folder; the edit line shows a note, which is not a path
    // and never goes into the settings.
    if (commonFolder) {
        combo->clear();
        combo->setEditText(LoadStringToWstr(IDS_BATCH_DESTINATION_CHOSEN));
    } else {
        combo->clear();
        for (const QString& entry : model.pathEntries())
            pathList->AddString(entry);
        // Qt may make the first entry added to an empty combo current. That is undone here, since
        // the edit line must show the export path, which need not be in the history.
        combo->setCurrentIndex(-1);
        combo->setEditText(model.settings().exportPath());
    }
    filling_ = false;
}

void CExportDlg::SetMaskGroup()
{
    const bool shown = model.settings().canInvertAlpha();
    const bool inverted = model.settings().isInvertAlpha();
    for (UINT id : {maskLabelId, normalMaskId, invertMaskId})
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(shown);
    // When the format has no mask to invert, both buttons are hidden and unchecked, whatever
    // isInvertAlpha says.
    CheckDlgButton(normalMaskId, shown && !inverted ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(invertMaskId, shown && inverted ? BST_CHECKED : BST_UNCHECKED);
}

void CExportDlg::ShowGroups()
{
    for (UINT id : {alphaFormatId, alphaEncodeId, alphaCompressionId})
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(model.showsAlphaFormats());
    for (UINT id : {keyLabelId, keyListId, keyMenuButtonId})
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(model.showsColorKeys());
}

// Brings the lists, groups and mask buttons in line after a change that can affect several of
// them, such as a radio button or the multi and material boxes. The radio buttons are not
// included, so OnCommand calls SetRadios before it.
void CExportDlg::FullRefresh()
{
    FillPathList();
    for (UINT id : {formatId, encodeId, compressionId})
        FillFormatList(id);
    // Lists that are hidden in the present state are not filled.
    if (model.showsAlphaFormats())
        for (UINT id : {alphaFormatId, alphaEncodeId, alphaCompressionId})
            FillFormatList(id);
    if (model.showsColorKeys())
        FillColorKeyList();
    ShowGroups();
    SetMaskGroup();
}

void CExportDlg::UpdateKeyMenu(CMenu& menu) const
{
    // Change and delete share one condition. OnKeyCommand tests it again, so the greyed menu is
    // not the only guard.
    const UINT edit = model.canEditKey() ? MF_ENABLED : MF_GRAYED;
    menu.EnableMenuItem(ID_EXPORT_KEY_CHANGE, MF_BYCOMMAND | edit);
    menu.EnableMenuItem(ID_EXPORT_KEY_DELETE, MF_BYCOMMAND | edit);
    menu.EnableMenuItem(ID_EXPORT_KEY_RESET, MF_BYCOMMAND | (model.canResetKeys() ? MF_ENABLED : MF_GRAYED));
}

// Carries out one entry of the key menu. The cases that change the keys leave the switch by break
// and so reach the refill at the end; a cancelled or refused one returns before anything is
// changed.
void CExportDlg::OnKeyCommand(UINT id)
{
    Export::Settings& s = model.settings();
    switch (id) {
    case ID_EXPORT_KEY_ADD:
    case ID_EXPORT_KEY_CHANGE: {
        if (id == ID_EXPORT_KEY_CHANGE && !model.canEditKey())
            return;
        CColorPaletteDlg palette(this);
        palette.SetColor(s.bgKey());
        // Both commands start from the current colour, but a new key starts without a name.
        palette.SetColorName(id == ID_EXPORT_KEY_CHANGE ? s.curBgName() : QString());
        if (palette.DoModal() != IDOK)
            return;
        const SIMD::Bgr24u chosen(palette.GetColor().value & ExportDlgModel::white);
        // The old key goes first. In the other order, keeping the colour and changing only the
        // name would erase the key just inserted.
        if (id == ID_EXPORT_KEY_CHANGE)
            s.eraseBgKey(s.bgKey());
        s.insertBgKey(chosen, palette.GetColorName());
        // The new key becomes the current one before the refill, which selects its row.
        s.setBgKey(chosen);
        break;
    }
    case ID_EXPORT_KEY_DELETE:
        if (!model.canEditKey() ||
            ShowMessageBox(QStringLiteral("[%1] : %2").arg(s.curBgName(), LoadStringToWstr(IDS_CONFIRM_DELETE)),
                           MB_YESNO, boxIconForType) != IDYES)
            return;
        s.eraseBgKey(s.bgKey());
        break;
    case ID_EXPORT_KEY_READ_CSV: {
        // The arrays are copies, so a cancelled load leaves the settings as they were.
        auto [colors, names] = keyArrays(s);
        if (!LoadColorKeyList(colors, names, int(ExportDlgModel::white), LoadStringToWstr(IDS_COLOR_WHITE), this))
            return;
        s.setBgKeysMap(ExportDlgModel::keysFromArrays(colors, names));
        break;
    }
    case ID_EXPORT_KEY_WRITE_CSV: {
        const auto [colors, names] = keyArrays(s);
        SaveColorKeyList(colors, names, this);
        // Writing the list changes no key, so the refill is skipped.
        return;
    }
    case ID_EXPORT_KEY_RESET:
        if (ShowMessageBox(IDS_DELETE_ALL_COLORS_QUESTION, MB_YESNO, boxIconForType) != IDYES)
            return;
        s.clearBgKeys();
        break;
    default: return;
    }
    FillColorKeyList();
}

void CExportDlg::OnBrowse()
{
    if (commonFolder)
        return;
    const fos::wpath_class full = model.settings().exportFullPath();
    // The dialog opens at the present export folder if that passes the check, and otherwise at the
    // cut's own folder.
    fos::wpath_class folder = File::chkFolder(full, 0) ? full : model.settings().dir();
    static Property::FileDialogSection section(QStringLiteral("ExportFolderDialog"), QString(), QString());
    if (!Dialog::openFolder(folder, section, LoadStringToWstr(IDS_CHOOSE_EXPORT_FOLDER), this))
        return;
    model.settings().setExportPath(folder.toQString());
    if (pathList) {
        // The path is in the settings already; the guard keeps this write to the edit line from
        // being handled as typing.
        filling_ = true;
        pathList->combo()->setEditText(folder.toQString());
        filling_ = false;
    }
}

// Takes over an edited path and returns true only when it went into the settings. They are updated
// with each edit, so OnOK need not read the control.
bool CExportDlg::AcceptPathText(const QString& text)
{
    if (commonFolder || filling_)
        return false;
    if (!ExportDlgModel::refusedPathChar(text).isNull()) {
        // A paste with a refused character is refused whole.
        filling_ = true;
        // The settings still hold the last accepted path, so the refused text is replaced from
        // there without a separate copy.
        pathList->combo()->setEditText(model.settings().exportPath());
        filling_ = false;
        showPathBalloon();
        return false;
    }
    model.settings().setExportPath(text);
    return true;
}

void CExportDlg::showPathBalloon()
{
    // Title, text and count are set before the control is tested, so they are up to date even when
    // no tip can be shown.
    balloonTitle = LoadStringToWstr(IDS_FORBIDDEN_CHARACTERS);
    balloonText = LoadStringToWstr(IDS_FORBIDDEN_FILE_NAME_CHARACTERS) + ExportDlgModel::refusedPathChars();
    ++balloons;
    if (!pathList)
        return;
    QWidget* field = pathList->combo();
    // The texts are escaped first because they list characters that may mean something in markup.
    // Line breaks are replaced only after that, or the break tags would be escaped too and show up
    // as text.
    const QString html =
        QStringLiteral("<b>\u26D4 %1</b><br>%2")
            .arg(balloonTitle.toHtmlEscaped(), balloonText.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")));
    QToolTip::showText(field->mapToGlobal(QPoint(field->width() / 2, field->height())), html, field);
}

// Takes a list choice into the settings. The lists depend on each other in the order format,
// encoding, compression, so a change refills only those after it. Choosing the entry that is
// already set does nothing for the format lists and the colour keys.
void CExportDlg::onSelChange(UINT id)
{
    if (filling_)
        return;
    auto* list = item<CComboBox>(id);
    if (!list)
        return;
    const int sel = list->GetCurSel();
    if (sel < 0)
        return;
    Export::Settings& s = model.settings();
    switch (id) {
    case formatId:
        if (sel == s.index())
            return;
        s.setIndex(sel);
        // A new format can change which modes are possible, so the radio buttons and both check
        // boxes are read back from the settings.
        SetRadios();
        CheckDlgButton(multiId, s.isMulti() ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(materialId, s.isMaterial() ? BST_CHECKED : BST_UNCHECKED);
        FillFormatList(encodeId);
        FillFormatList(compressionId);
        ShowGroups();
        SetMaskGroup();
        return;
    case encodeId:
        if (sel != s.encodeTypeIndex()) {
            s.setEncodeTypeIndex(sel);
            FillFormatList(compressionId);
        }
        return;
    case compressionId:
        if (sel != s.compressionIndex())
            s.setCompressionIndex(sel);
        return;
    case alphaFormatId:
        if (sel != s.alphaIndex()) {
            s.setAlphaIndex(sel);
            FillFormatList(alphaEncodeId);
            FillFormatList(alphaCompressionId);
        }
        return;
    case alphaEncodeId:
        if (sel != s.alphaEncodeTypeIndex()) {
            s.setAlphaEncodeTypeIndex(sel);
            FillFormatList(alphaCompressionId);
        }
        return;
    case alphaCompressionId:
        if (sel != s.alphaCompressionIndex())
            s.setAlphaCompressionIndex(sel);
        return;
    case keyListId:
        // The row is used as the key index, within bounds only; a negative one was turned away
        // above.
        if (std::size_t(sel) < s.bgKeys().size() && s.bgKeys()[std::size_t(sel)].value != s.bgKey().value)
            s.setBgKey(s.bgKeys()[std::size_t(sel)]);
        return;
    case pathId:
        if (commonFolder)
            return;
        // The entry that clears the history is known by its place in the list, not by its text.
        // The refill then shows the export path again in place of that entry.
        if (model.isClearEntry(sel, list->GetCount())) {
            s.clearExportPathHistory();
            FillPathList();
        } else {
            // A remembered path chosen from the history becomes the export path.
            s.setExportPath(list->combo()->itemText(sel));
        }
        return;
    default: return;
    }
}

bool CExportDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = commandId(wParam);
    const UINT code = commandCode(wParam);
    // This needs formatId to be the lowest and pathId the highest of the combo ids. A combo with
    // an id outside that range would not reach onSelChange.
    if (code == CBN_SELCHANGE && id >= formatId && id <= pathId) {
        onSelChange(id);
        return true;
    }
    if (code != BN_CLICKED)
        return UiDialog::OnCommand(wParam, lParam);
    Export::Settings& s = model.settings();
    switch (id) {
    case multiId:
    case materialId:
        if (id == multiId)
            s.setMulti(IsDlgButtonChecked(multiId) == BST_CHECKED);
        else
            s.setMaterial(IsDlgButtonChecked(materialId) == BST_CHECKED);
        // Both boxes are set from the settings and not from the click, so the dialog shows what
        // the settings made of it.
        CheckDlgButton(multiId, s.isMulti() ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(materialId, s.isMaterial() ? BST_CHECKED : BST_UNCHECKED);
        SetRadios();
        FullRefresh();
        return true;
    case normalMaskId:
    case invertMaskId:
        s.setInvertAlpha(id == invertMaskId);
        SetMaskGroup();
        return true;
    case updatedId:
    case allId:
        s.setUpdateAll(id == allId);
        CheckDlgButton(updatedId, id == updatedId ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(allId, id == allId ? BST_CHECKED : BST_UNCHECKED);
        return true;
    case keyMenuButtonId: {
        auto menu = AfxLoadMenu(IDR_EXPORT_KEY_MENU);
        // The popup is part of the loaded menu, so menu has to stay in scope until the popup has
        // been shown.
        CMenu* popup = menu ? menu->GetSubMenu(0) : nullptr;
        if (!popup)
            return true;
        UpdateKeyMenu(*popup);
        ShowMenuBelow(GetDlgItem(keyMenuButtonId), popup, this);
        return true;
    }
    case browseId: OnBrowse(); return true;
    // Choices from the key menu come back as commands with these ids.
    case ID_EXPORT_KEY_ADD:
    case ID_EXPORT_KEY_CHANGE:
    case ID_EXPORT_KEY_DELETE:
    case ID_EXPORT_KEY_READ_CSV:
    case ID_EXPORT_KEY_WRITE_CSV:
    case ID_EXPORT_KEY_RESET: OnKeyCommand(id); return true;
    default: break;
    }
    for (std::size_t i = 0; i < ExportDlgModel::radioIds.size(); ++i)
        if (id == ExportDlgModel::radioIds[i]) {
            // The model takes the position in radioIds, not the control id. SetRadios and
            // FullRefresh follow, as the choice can change formats, keys and groups.
            model.selectRadio(i);
            SetRadios();
            FullRefresh();
            return true;
        }
    return UiDialog::OnCommand(wParam, lParam);
}

void CExportDlg::OnOK()
{
    if (!commonFolder) {
        // The export makes a missing output folder itself, so one that is
        // missing (the first export of a cut) is made here, and only a
        // folder that cannot be made or written is refused.
        const fos::wpath_class folder = model.settings().exportFullPath();
        // The result of makeFolder is not needed: if the folder is still missing, the check below
        // fails and the dialog stays open.
        if (!fos::exists(folder))
            File::makeFolder(folder, model.settings().heldWriteBound());
        if (!File::chkFolder(folder, -1))
            return;
        // Only a path that passed the check gets into the history, and only on OK, so half-typed
        // paths are not remembered.
        model.settings().appendExportPathHistory();
    }
    UiDialog::OnOK();
}

void CExportDlg::OnCancel()
{
    if (ConfirmJobCancel())
        UiDialog::OnCancel();
}

} // namespace Kestrova
