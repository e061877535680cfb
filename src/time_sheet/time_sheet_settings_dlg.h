// TimeSheetSettingsDlg: the settings dialog of one time sheet (dialog
// 8192, on UiDialog). It edits a working copy of the sheet: its layers
// (cut folder, cel name, order), its timing (frames per second, seconds
// per page) and its movie output (compressor, size, background). Every
// action changes the copy at once; OK also gives the document's cut path
// the folder most layers use and stores the movie settings and the page
// length as the defaults of new sheets. Cancel writes nothing, and the
// document drops the copy.
//
// The layer list holds one row per layer with a cel name, the last layer
// at the top ("up" is towards higher indices); each row's data is its
// layer index. TimeSheetSettingsRules holds the dialog's arithmetic,
// tested without a window.
#pragma once

#include "common/cut/cut_path.h"
#include "common/ui/ui_dialog.h"
#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "resource_ids.h"

#include <cstdint>
#include <optional>
#include <set>

class CComboBox;
class CListBox;

namespace Kestrova {

class MovieSettings;
class TimeSheetData;

namespace TimeSheetSettingsRules {

// Where the up or down button puts the selected layers: the position for
// TimeSheetData::MoveLayers and the first index of the moved block. Up
// gathers them into a block ending one place above the topmost, down into
// one starting one place below the lowest; none when nothing is selected
// or every layer is.
struct LayerMove {
    std::int32_t position = 0;
    std::int32_t blockStart = 0;
};
std::optional<LayerMove> PlanLayerMove(const std::set<std::int32_t>& selected, std::int32_t layerCount, bool up);

// Each side of the picture divided by n exactly, rounded to the nearest
// integer with halves to even.
SIMD::Size FractionOfSize(const SIMD::Size& picture, std::int32_t n);

// A width and the height that keeps the picture's aspect (truncated); none
// for a picture without width. The product is taken in 64 bits and the
// height clamped into 32 bits, so a huge typed width cannot wrap.
std::optional<SIMD::Size> MovieSizeForWidth(const SIMD::Size& picture, std::int32_t width);

// The cut folder most layers use; among equal counts the first in
// code-unit order. Layers without a folder do not vote; none when no layer
// has one.
std::optional<fos::wpath_class> VoteCutFolder(const TimeSheetData& sheet);

// A decimal number as the C run time's wide atoi reads it: leading white
// space, a sign, digits up to the first other character; 0 without digits.
// Clamped into 32 bits.
std::int32_t ReadLeadingInt(const QString& text);

} // namespace TimeSheetSettingsRules

class TimeSheetSettingsDlg : public UiDialog {
public:
    static constexpr UINT templateId = IDD_TIME_SHEET_SETTINGS;
    static constexpr UINT layerListId = IDC_LIST_1, folderBoxId = IDC_EDIT_1, celNameListId = IDC_COMBO_1,
                          encoderBoxId = IDC_EDIT_2, widthBoxId = IDC_EDIT_3, heightBoxId = IDC_EDIT_4,
                          frameRateListId = IDC_COMBO_2, pageSecondsListId = IDC_COMBO_3, folderButtonId = IDC_ACTION_1,
                          addButtonId = IDC_ACTION_2, upButtonId = IDC_ACTION_3, downButtonId = IDC_ACTION_4,
                          deleteButtonId = IDC_ACTION_5, encoderButtonId = IDC_BUTTON_1, halfButtonId = IDC_BUTTON_2,
                          thirdButtonId = IDC_BUTTON_3, quarterButtonId = IDC_BUTTON_4, actualButtonId = IDC_BUTTON_5,
                          checkerId = IDC_RADIO_1, solidId = IDC_RADIO_2, transparentId = IDC_RADIO_3;

    // sheet: the working copy; cut: the document's cut path. Neither is
    // owned.
    TimeSheetSettingsDlg(TimeSheetData* sheet, CutPath* cut, CWnd* parent);

    bool OnInitDialog() override;
    void OnOK() override;

    // ---- the list's selection
    // first: the topmost selected row's layer; otherwise the one selected
    // row's layer. -1 when there is none.
    std::int32_t GetSelectedLayer(bool first) const;
    bool CollectSelectedLayers(std::set<std::int32_t>& layers) const;
    void SelectLayerItem(std::int32_t layer);

    // ---- filling the controls from the copy
    void FillLayerList(std::int32_t layer);
    void FillCelNameList();
    void ShowLayerFolder();
    void ShowFrameRate();
    void ShowSecondsPerPage();
    void ShowEncoderName();
    void ShowMovieWidth();
    void ShowMovieHeight();
    void ShowBackground();
    void SetMovieWidth(std::int32_t width);
    void RefreshSizes();
    void UpdateButtons();

    // ---- handlers
    void OnLayerSelChange();
    void OnCelNameSelected();
    void OnFrameRateSelected();
    void OnSecondsPerPageSelected();
    void OnChangeFolder();
    void OnAddLayer();
    void OnLayerUp();
    void OnLayerDown();
    void OnDeleteLayers();
    void OnChangeEncoder();
    void OnSizeFraction(std::int32_t n);
    void OnActualSize();
    void OnWidthChange();
    void OnBackground(std::int32_t background);

    CListBox* layerList() const;

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void MoveSelectedLayers(bool up);
    void ShowSizeBox(UINT id, std::int32_t value);
    // Selects the first row whose number equals value (rows without text
    // skipped); nothing when none does.
    void SelectNumberItem(UINT id, std::int32_t value);

    TimeSheetData* sheet_;
    MovieSettings* movie_;
    CutPath* cut_;
    bool updating_ = false;
};

} // namespace Kestrova
