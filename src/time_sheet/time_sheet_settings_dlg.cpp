/*
 * Shows a working copy of a time sheet in a dialog and writes the user's changes straight back
 * into that copy. OnCommand routes the controls' notifications to handlers, which change the copy
 * and then refill the controls that depend on it. Where the layer list is rebuilt, that comes
 * before the rest, because the cel name list, the folder box and the layer buttons take the
 * selection from its rows. The movie settings belong to the same copy, through a pointer taken in
 * the constructor. The arithmetic sits in free functions that touch no window. OnOK checks the
 * result, passes on the cut folder and stores the defaults.
 */
#include "time_sheet/time_sheet_settings_dlg.h"

#include "afx/cmd/control_commands.h"
#include "afx/dlg/controls.h"
#include "afx/dlg/screen_fit.h"
#include "afx/res/resources.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/os/font.h"
#include "common/strings/string_table.h"
#include "resource_ids.h"
#include "time_sheet/movie_encoder.h"
#include "time_sheet/movie_settings.h"
#include "time_sheet/time_sheet_data.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QIcon>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>

#include <algorithm>
#include <limits>
#include <map>

namespace Kestrova {

namespace {

constexpr const char* sourceName = "src\\time_sheet\\TimeSheetSettingsDlg";
// The smallest picture side whose movie size the user may choose.
constexpr std::int32_t minSizedSide = 100;
// The smallest width OnOK accepts. It is tested only when both sides of the sheet's picture reach
// minSizedSide.
constexpr std::int32_t minMovieWidth = 50;

// Runs a handler's body through the error ladder. The line comes in as an argument because
// __LINE__ written here would name this function instead of the handler. A return inside the body
// leaves only the lambda, so a result has to be carried out through a captured variable, as OnOK
// does with refused.
template <class Body>
void guarded(int line, Body&& body)
{
    RunInErrorLadderBox(ErrorSite{sourceName, line, QString(), QString()}, std::forward<Body>(body));
}

// Both sides must reach the limit: 640 by 99 does not pass. Applied to the movie size it enables
// the size boxes and shows the fraction buttons; applied to the sheet size it switches on OnOK's
// width check.
bool hasSizedSides(const SIMD::Size& size) { return size.width() >= minSizedSide && size.height() >= minSizedSide; }

// Divides in integers and rounds by the remainder, so no floating-point error can tip a half.
// Expects a side of 0 or more and a positive n.
std::int32_t roundedQuotient(std::int32_t side, std::int32_t n)
{
    const std::int64_t q = side / n, r = side % n;
    // An exact half goes up only from an odd quotient: 5 / 2 has q 2 and stays 2, 7 / 2 has q 3
    // and becomes 4. Other remainders go to the nearer side: 200 / 3 has q 66, r 2 and becomes 67.
    if (2 * r > n || (2 * r == n && (q & 1)))
        return std::int32_t(q + 1);
    return std::int32_t(q);
}

} // namespace

// ---- rules ---------------------------------------------------------------------

namespace TimeSheetSettingsRules {

// The position counts places before the move, blockStart places after it. With 5 layers and {1, 2}
// selected, up gives position min(2 + 2, 5) = 4 and blockStart 4 - 2 = 2, so the block ends up at
// 2 and 3.
std::optional<LayerMove> PlanLayerMove(const std::set<std::int32_t>& selected, std::int32_t layerCount, bool up)
{
    const auto n = std::int32_t(selected.size());
    if (selected.empty() || n == layerCount)
        return std::nullopt;
    LayerMove move;
    if (up) {
        move.position = std::min(*selected.rbegin() + 2, layerCount);
        move.blockStart = move.position - n;
    } else {
        // No selected layer lies below this position, so taking the block out shifts nothing there
        // and both numbers agree. With {1, 2} selected both are 0; with layer 0 selected the max
        // keeps them from going to -1.
        move.position = std::max(*selected.begin() - 1, 0);
        move.blockStart = move.position;
    }
    return move;
}

SIMD::Size FractionOfSize(const SIMD::Size& picture, std::int32_t n)
{
    return SIMD::Size(roundedQuotient(picture.width(), n), roundedQuotient(picture.height(), n));
}

std::optional<SIMD::Size> MovieSizeForWidth(const SIMD::Size& picture, std::int32_t width)
{
    if (picture.width() <= 0)
        return std::nullopt;
    // For a 1200 by 900 picture and width 640 this is 900 * 640 / 1200 = 480. Multiplying before
    // dividing keeps the fraction until the last step; width 6 gives 4.5, cut to 4.
    const std::int64_t height = std::int64_t(picture.height()) * width / picture.width();
    const std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    return SIMD::Size(width, std::int32_t(std::clamp(height, -limit - 1, limit)));
}

std::optional<fos::wpath_class> VoteCutFolder(const TimeSheetData& sheet)
{
    // The map keeps the folders in key order, and max_element returns the first of equal maxima;
    // together they settle a tie. Keys are compared exactly, so two spellings that differ in
    // letter case collect separate votes.
    std::map<QString, std::int32_t> votes;
    for (std::int32_t i = 0; i < sheet.layerCount(); ++i) {
        const QString folder = sheet.GetLayer(i).cutPath().dir().toQString();
        if (!folder.isEmpty())
            ++votes[folder];
    }
    const auto winner =
        std::max_element(votes.begin(), votes.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    if (winner == votes.end())
        return std::nullopt;
    return fos::wpath_class(winner->first);
}

std::int32_t ReadLeadingInt(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    // Gathered without its sign and capped at 2^32 after each digit, so a long run of digits
    // cannot overflow 64 bits. The cap lies beyond both 32-bit limits, so the final clamp still
    // gives the right end: "99999999999" reads as 2147483647, and with a minus as -2147483648.
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<std::int64_t>(value * 10 + (text[i].unicode() - u'0'), std::int64_t(1) << 32);
    value = negative ? -value : value;
    return std::int32_t(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

} // namespace TimeSheetSettingsRules

// ---- the dialog ------------------------------------------------------------------

TimeSheetSettingsDlg::TimeSheetSettingsDlg(TimeSheetData* sheet, CutPath* cut, CWnd* parent)
    : UiDialog(templateId, parent), sheet_(sheet), movie_(&sheet->movie()), cut_(cut)
{
}

// Null when the dialog has no such control; the callers test for it.
CListBox* TimeSheetSettingsDlg::layerList() const { return item<CListBox>(layerListId); }

bool TimeSheetSettingsDlg::OnInitDialog()
{
    UiDialog::OnInitDialog();
    guarded(__LINE__, [&] {
        // The page lengths the sheet accepts; the frame rates likewise.
        if (auto* rates = item<CComboBox>(frameRateListId); rates && rates->GetCount() == 0)
            for (const char* rate : {"30", "24", "15", "12", "8", "6"})
                rates->AddString(QString::fromLatin1(rate));
        if (auto* pages = item<CComboBox>(pageSecondsListId); pages && pages->GetCount() == 0)
            for (const char* seconds : {"6", "12"})
                pages->AddString(QString::fromLatin1(seconds));
        // The layer buttons' pictures, left of their texts, in the program's
        // dialog font whatever font the dialog was made with (at its scale
        // where it was fitted to a small screen).
        const std::pair<UINT, unsigned> pictures[] = {{folderButtonId, IDB_LAYER_FOLDER},
                                                      {addButtonId, IDB_LAYER_ADD},
                                                      {upButtonId, IDB_LAYER_UP},
                                                      {downButtonId, IDB_LAYER_DOWN},
                                                      {deleteButtonId, IDB_LAYER_DELETE}};
        for (const auto& [button, bitmap] : pictures)
            if (auto* b = item<CButton>(button); b && b->button()) {
                b->button()->setIcon(QIcon(QPixmap::fromImage(AfxLoadBitmap(bitmap))));
                b->button()->setFont(ScreenFit::scaled(OS::Font::g_dialog, fitScale()));
            }
        // The list is still empty here, so -1 finds no selection to keep and layer 0 gets selected
        // if it has a row. The fills that follow depend on that selection.
        FillLayerList(-1);
        FillCelNameList();
        ShowFrameRate();
        ShowSecondsPerPage();
        ShowLayerFolder();
        ShowEncoderName();
        ShowBackground();
        RefreshSizes();
    });
    return true;
}

// Rows run from the highest layer index down, so with first set the answer is the highest selected
// index. Without it, two or more selected rows give -1 just as none does, which lets callers treat
// "not exactly one" as a single case.
std::int32_t TimeSheetSettingsDlg::GetSelectedLayer(bool first) const
{
    CListBox* list = layerList();
    if (!list)
        return -1;
    std::int32_t found = -1, count = 0;
    for (int row = 0; row < list->GetCount(); ++row) {
        if (!list->list()->item(row)->isSelected())
            continue;
        if (first)
            return std::int32_t(list->GetItemData(row));
        found = std::int32_t(list->GetItemData(row));
        ++count;
    }
    return count == 1 ? found : -1;
}

// Returns false when the set stays empty. Being a set, it hands the layers over in ascending index
// order although the rows run the other way; PlanLayerMove relies on this for the lowest and the
// highest.
bool TimeSheetSettingsDlg::CollectSelectedLayers(std::set<std::int32_t>& layers) const
{
    layers.clear();
    if (CListBox* list = layerList())
        for (int row = 0; row < list->GetCount(); ++row)
            if (list->list()->item(row)->isSelected())
                if (const auto layer = std::int32_t(list->GetItemData(row)); layer >= 0)
                    layers.insert(layer);
    return !layers.empty();
}

// Adds to the selection without clearing it, so a caller that wants a single row must start from a
// list with nothing selected. A layer without a row leaves the selection as it is.
void TimeSheetSettingsDlg::SelectLayerItem(std::int32_t layer)
{
    CListBox* list = layerList();
    for (int row = 0; list && row < list->GetCount(); ++row)
        if (std::int32_t(list->GetItemData(row)) == layer) {
            list->SetSel(row, true);
            return;
        }
}

// Rebuilds the rows and selects the given layer; -1 stands for the layer that is now the single
// selected one, or layer 0 if there is none.
void TimeSheetSettingsDlg::FillLayerList(std::int32_t layer)
{
    CListBox* list = layerList();
    if (!list)
        return;
    // Has to be read before ResetContent, which drops the rows and their selection.
    if (layer == -1)
        layer = GetSelectedLayer(false);
    list->ResetContent();
    for (std::int32_t i = 0; i < sheet_->layerCount(); ++i) {
        const fos::wpath_class& name = sheet_->GetLayer(i).celName();
        if (name.empty())
            continue;
        // Inserting at row 0 pushes earlier layers down, so the last layer ends on top. Unnamed
        // layers get no row, so row and layer numbers can't be converted by arithmetic: with
        // layers "A", "" and "C", row 0 is layer 2 and row 1 is layer 0. The item data keeps the
        // link.
        list->InsertString(0, name.toQString());
        list->SetItemData(0, std::uintptr_t(i));
    }
    if (list->GetCount() > 0)
        SelectLayerItem(layer == -1 ? 0 : layer);
}

// Offers the names ListCelFolders finds for the single selected layer; with none or several
// selected the list is empty and disabled.
void TimeSheetSettingsDlg::FillCelNameList()
{
    auto* names = item<CComboBox>(celNameListId);
    if (!names)
        return;
    names->ResetContent();
    const std::int32_t layer = GetSelectedLayer(false);
    names->EnableWindow(layer >= 0);
    if (layer < 0)
        return;
    const TimeSheetLayer& selected = sheet_->GetLayer(layer);
    std::set<fos::wpath_class> found;
    if (!selected.ListCelFolders(found))
        return;
    int own = -1;
    for (const fos::wpath_class& name : found) {
        if (name.empty())
            continue;
        const int row = names->AddString(name.toQString());
        // Letter case is ignored here, so the layer's name still finds its row when the folder is
        // spelt differently. If no row matches, own stays -1 and SetCurSel leaves nothing
        // selected.
        if (own < 0 && name.upper_compare(selected.celName()) == 0)
            own = row;
    }
    names->SetCurSel(own);
}

void TimeSheetSettingsDlg::ShowLayerFolder()
{
    CWnd* box = GetDlgItem(folderBoxId);
    if (!box)
        return;
    SetDlgItemText(folderBoxId, QString());
    const std::int32_t layer = GetSelectedLayer(false);
    box->EnableWindow(layer >= 0);
    if (layer >= 0)
        SetDlgItemText(folderBoxId, sheet_->GetLayer(layer).cutPath().dir().toQString());
}

void TimeSheetSettingsDlg::SelectNumberItem(UINT id, std::int32_t value)
{
    auto* list = item<CComboBox>(id);
    if (!list)
        return;
    for (int row = 0; row < list->GetCount(); ++row) {
        const QString text = list->combo()->itemText(row);
        // Numbers are compared rather than texts, so a row such as "24 fps" matches 24. A row
        // without text would read as 0, hence the separate test.
        if (!text.isEmpty() && TimeSheetSettingsRules::ReadLeadingInt(text) == value) {
            list->SetCurSel(row);
            return;
        }
    }
}

void TimeSheetSettingsDlg::ShowFrameRate() { SelectNumberItem(frameRateListId, movie_->frameRate); }

void TimeSheetSettingsDlg::ShowSecondsPerPage() { SelectNumberItem(pageSecondsListId, sheet_->pageSeconds()); }

void TimeSheetSettingsDlg::ShowEncoderName() { SetDlgItemText(encoderBoxId, GetCompressorName(movie_->codec)); }

void TimeSheetSettingsDlg::ShowSizeBox(UINT id, std::int32_t value)
{
    // Setting the text makes the width box report a change, and OnWidthChange would then recompute
    // the height. Take half of a 1001 by 751 sheet: 500 by 376 by rounding, but width 500 typed in
    // gives height 375 by truncation. The flag stops that round trip, so it must cover the
    // SetDlgItemText call.
    updating_ = true;
    const bool sized = hasSizedSides(movie_->frameSize);
    if (CWnd* box = GetDlgItem(id))
        box->EnableWindow(sized);
    SetDlgItemText(id, sized ? QString::number(value) : QString());
    updating_ = false;
}

void TimeSheetSettingsDlg::ShowMovieWidth() { ShowSizeBox(widthBoxId, movie_->frameSize.width()); }

void TimeSheetSettingsDlg::ShowMovieHeight() { ShowSizeBox(heightBoxId, movie_->frameSize.height()); }

// A value other than 1 and 2 shows as the checker, so exactly one of the three buttons is on.
void TimeSheetSettingsDlg::ShowBackground()
{
    const std::int32_t b = movie_->background;
    CheckDlgButton(checkerId, b != 1 && b != 2);
    CheckDlgButton(solidId, b == 1);
    CheckDlgButton(transparentId, b == 2);
}

// Fits the movie size to a typed width. Only the height box is rewritten, since the width box
// holds the text being typed. On a 1200 by 900 sheet, "6" gives 6 by 4 and the height box goes
// blank and disabled; "640" gives 640 by 480 and it comes back.
void TimeSheetSettingsDlg::SetMovieWidth(std::int32_t width)
{
    guarded(__LINE__, [&] {
        const auto size = TimeSheetSettingsRules::MovieSizeForWidth(sheet_->sheetSize(), width);
        if (!size)
            return;
        movie_->frameSize = *size;
        ShowMovieHeight();
    });
}

// Comes last in the handlers that add, remove or rename layers, because UpdateButtons looks at the
// rebuilt list and its selection.
void TimeSheetSettingsDlg::RefreshSizes()
{
    sheet_->UpdateSheetSize();
    ShowMovieWidth();
    ShowMovieHeight();
    UpdateButtons();
}

void TimeSheetSettingsDlg::UpdateButtons()
{
    if (CListBox* list = layerList()) {
        const int rows = list->GetCount();
        const int k = list->GetSelCount();
        auto selected = [&](int row) { return list->list()->item(row)->isSelected(); };
        bool topFree = false, bottomFree = false;
        // The k selected rows can still go up unless they are exactly the top k rows, so an
        // unselected row among the first k is enough; the bottom is tested the same way. Of 4 rows
        // with 0 and 2 selected, row 1 leaves room above and row 3 below. With rows 0 and 1
        // selected, up is disabled.
        for (int i = 0; i < k && i < rows; ++i) {
            topFree = topFree || !selected(i);
            bottomFree = bottomFree || !selected(rows - 1 - i);
        }
        const std::pair<UINT, bool> states[] = {{folderButtonId, k == 1},
                                                {deleteButtonId, k >= 1},
                                                {upButtonId, k >= 1 && topFree},
                                                {downButtonId, k >= 1 && bottomFree},
                                                {addButtonId, true}};
        for (const auto& [id, enabled] : states)
            if (CWnd* button = GetDlgItem(id))
                button->EnableWindow(enabled);
    }
    const bool sized = hasSizedSides(movie_->frameSize);
    for (UINT id : {halfButtonId, thirdButtonId, quarterButtonId, actualButtonId})
        if (CWnd* button = GetDlgItem(id))
            button->ShowWindow(sized);
}

// ---- handlers ------------------------------------------------------------------

void TimeSheetSettingsDlg::OnLayerSelChange()
{
    guarded(__LINE__, [&] {
        FillCelNameList();
        ShowLayerFolder();
        UpdateButtons();
    });
}

void TimeSheetSettingsDlg::OnCelNameSelected()
{
    guarded(__LINE__, [&] {
        auto* names = item<CComboBox>(celNameListId);
        const int row = names ? names->GetCurSel() : -1;
        if (row < 0)
            return;
        const QString name = names->combo()->itemText(row);
        const std::int32_t layer = GetSelectedLayer(false);
        if (name.isEmpty() || layer < 0)
            return;
        // On success the rebuilt list shows the layer under its new name and keeps it selected. On
        // refusal the name list is refilled, which puts its selection back on the name the layer
        // still has.
        if (sheet_->SetLayerCelName(layer, fos::wpath_class(name)))
            FillLayerList(-1);
        else
            FillCelNameList();
        ShowLayerFolder();
        RefreshSizes();
    });
}

void TimeSheetSettingsDlg::OnFrameRateSelected()
{
    guarded(__LINE__, [&] {
        auto* rates = item<CComboBox>(frameRateListId);
        const int row = rates ? rates->GetCurSel() : -1;
        const QString text = row >= 0 ? rates->combo()->itemText(row) : QString();
        if (text.isEmpty())
            return;
        const std::int32_t rate = TimeSheetSettingsRules::ReadLeadingInt(text);
        // A rate that isn't positive never reaches the sheet. After a refusal the list goes back
        // to the rate in force, so it doesn't show one the sheet lacks.
        if (rate <= 0 || !sheet_->SetFrameRate(rate))
            ShowFrameRate();
    });
}

void TimeSheetSettingsDlg::OnSecondsPerPageSelected()
{
    guarded(__LINE__, [&] {
        auto* pages = item<CComboBox>(pageSecondsListId);
        const int row = pages ? pages->GetCurSel() : -1;
        const QString text = row >= 0 ? pages->combo()->itemText(row) : QString();
        if (text.isEmpty())
            return;
        const std::int32_t seconds = TimeSheetSettingsRules::ReadLeadingInt(text);
        // Handled as the frame rate is: a refused length puts the list back to the sheet's own.
        if (seconds <= 0 || !sheet_->SetPageSeconds(seconds))
            ShowSecondsPerPage();
    });
}

void TimeSheetSettingsDlg::OnChangeFolder()
{
    guarded(__LINE__, [&] {
        const std::int32_t layer = GetSelectedLayer(false);
        if (layer < 0 || !sheet_->ChangeLayerFolder(layer, this))
            return;
        FillLayerList(layer);
        FillCelNameList();
        ShowLayerFolder();
        RefreshSizes();
    });
}

void TimeSheetSettingsDlg::OnAddLayer()
{
    guarded(__LINE__, [&] {
        // The topmost selected layer gives the index for the new one; without a selection it is
        // the layer count, one past the last. The same index then selects the new layer in the
        // rebuilt list.
        std::int32_t at = GetSelectedLayer(true);
        if (at < 0)
            at = sheet_->layerCount();
        if (!sheet_->ChooseLayerFolder(at, *cut_, this))
            return;
        if (CListBox* list = layerList())
            list->SetSel(-1, false);
        FillLayerList(at);
        FillCelNameList();
        ShowLayerFolder();
        RefreshSizes();
    });
}

void TimeSheetSettingsDlg::OnDeleteLayers()
{
    guarded(__LINE__, [&] {
        std::set<std::int32_t> layers;
        if (!CollectSelectedLayers(layers) || !sheet_->RemoveLayers(layers, true, 0, QPoint(0, 0)))
            return;
        // With one layer deleted, -1 picks up its old index from the rows not yet rebuilt.
        // Deleting layer 1 of 4 thus selects the layer that was 2 and is now 1. After deleting
        // several, layer 0 is selected.
        FillLayerList(-1);
        FillCelNameList();
        ShowLayerFolder();
        RefreshSizes();
    });
}

void TimeSheetSettingsDlg::MoveSelectedLayers(bool up)
{
    guarded(__LINE__, [&] {
        std::set<std::int32_t> layers;
        CollectSelectedLayers(layers);
        // An empty selection needs no test of its own, as PlanLayerMove returns nothing for it.
        const auto move = TimeSheetSettingsRules::PlanLayerMove(layers, sheet_->layerCount(), up);
        if (!move || !sheet_->MoveLayers(move->position, layers))
            return;
        // Selects the first layer of the block only; the loop below then extends the selection to
        // the whole block, so that pressing the button again moves the same layers on. In the
        // example of {1, 2} moved up, layers 2 and 3 are selected.
        FillLayerList(move->blockStart);
        CListBox* list = layerList();
        const auto end = move->blockStart + std::int32_t(layers.size());
        for (int row = 0; list && row < list->GetCount(); ++row) {
            const auto layer = std::int32_t(list->GetItemData(row));
            list->SetSel(row, layer >= move->blockStart && layer < end);
        }
        FillCelNameList();
        ShowLayerFolder();
        UpdateButtons();
    });
}

void TimeSheetSettingsDlg::OnLayerUp() { MoveSelectedLayers(true); }

void TimeSheetSettingsDlg::OnLayerDown() { MoveSelectedLayers(false); }

void TimeSheetSettingsDlg::OnChangeEncoder()
{
    guarded(__LINE__, [&] {
        movie_->ChooseCompressor(widget());
        ShowEncoderName();
    });
}

void TimeSheetSettingsDlg::OnSizeFraction(std::int32_t n)
{
    guarded(__LINE__, [&] {
        // Taken from the sheet's size, not from the present movie size, so pressing the half
        // button twice gives a half and not a quarter.
        movie_->frameSize = TimeSheetSettingsRules::FractionOfSize(sheet_->sheetSize(), n);
        ShowMovieWidth();
        ShowMovieHeight();
    });
}

void TimeSheetSettingsDlg::OnActualSize()
{
    guarded(__LINE__, [&] {
        movie_->frameSize = sheet_->sheetSize();
        ShowMovieWidth();
        ShowMovieHeight();
    });
}

void TimeSheetSettingsDlg::OnWidthChange()
{
    if (updating_)
        return;
    SetMovieWidth(TimeSheetSettingsRules::ReadLeadingInt(GetDlgItemText(widthBoxId)));
}

void TimeSheetSettingsDlg::OnBackground(std::int32_t background) { movie_->background = background; }

void TimeSheetSettingsDlg::OnOK()
{
    // Lives outside the body because a return in there does not leave OnOK; the flag is what keeps
    // the dialog open.
    bool refused = false;
    guarded(__LINE__, [&] {
        if (sheet_->layerCount() == 0) {
            ShowMessageBox(IDS_SHEET_NO_LAYERS, MB_OK);
            refused = true;
            return;
        }
        const SIMD::Size& picture = sheet_->sheetSize();
        const std::int32_t width = movie_->frameSize.width();
        // The movie may not be wider than the sheet's picture: for a picture 1200 wide, 50 to 1200
        // passes. A picture with a side under 100 skips the test, as no width could be asked for
        // sensibly there.
        if (hasSizedSides(picture) && (width < minMovieWidth || width > picture.width())) {
            ShowMessageBox(to_CString1(IDS_SHEET_WIDTH_RANGE, QString::number(picture.width())), MB_OK);
            if (CWnd* box = GetDlgItem(widthBoxId); box && box->widget())
                box->widget()->setFocus();
            refused = true;
            return;
        }
        // Another letter case is another folder here: compared exactly.
        if (const auto winner = TimeSheetSettingsRules::VoteCutFolder(*sheet_); winner && *winner != cut_->dir())
            cut_->setDir(*winner);
        movie_->Save(Property::defaultMovieSection().movie);
        auto& pageSeconds = Property::timeSheetDefaults().pageSeconds;
        // The sheet's page length is brought into the range of the stored setting, which has
        // limits of its own.
        pageSeconds.set(std::clamp(sheet_->pageSeconds(), pageSeconds.minimum(), pageSeconds.maximum()));
    });
    if (!refused)
        UiDialog::OnOK();
}

// Notifications of the lists and the width box end here whatever their code. The height box has no
// case, since its value follows from the width. Buttons act on BN_CLICKED, and everything else, OK
// and Cancel included, goes to the base class.
bool TimeSheetSettingsDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = commandId(wParam);
    const UINT code = commandCode(wParam);
    switch (id) {
    case layerListId:
        if (code == LBN_SELCHANGE)
            OnLayerSelChange();
        return true;
    case celNameListId:
    case frameRateListId:
    case pageSecondsListId:
        if (code == CBN_SELCHANGE) {
            if (id == celNameListId)
                OnCelNameSelected();
            else if (id == frameRateListId)
                OnFrameRateSelected();
            else
                OnSecondsPerPageSelected();
        }
        return true;
    case widthBoxId:
        if (code == EN_CHANGE)
            OnWidthChange();
        return true;
    default: break;
    }
    if (code == BN_CLICKED) {
        switch (id) {
        case folderButtonId: OnChangeFolder(); return true;
        case addButtonId: OnAddLayer(); return true;
        case upButtonId: OnLayerUp(); return true;
        case downButtonId: OnLayerDown(); return true;
        case deleteButtonId: OnDeleteLayers(); return true;
        case encoderButtonId: OnChangeEncoder(); return true;
        case halfButtonId: OnSizeFraction(2); return true;
        case thirdButtonId: OnSizeFraction(3); return true;
        case quarterButtonId: OnSizeFraction(4); return true;
        case actualButtonId: OnActualSize(); return true;
        // These numbers are the stored background values, and ShowBackground maps them back to the
        // same buttons; the two must change together.
        case checkerId: OnBackground(0); return true;
        case solidId: OnBackground(1); return true;
        case transparentId: OnBackground(2); return true;
        default: break;
        }
    }
    return UiDialog::OnCommand(wParam, lParam);
}

} // namespace Kestrova
