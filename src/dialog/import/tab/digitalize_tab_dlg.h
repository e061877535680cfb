// The seven settings tabs of the import wizard's digitalise page and their
// base. Each tab is a borderless child dialog of the page that edits one
// group of fields of the import data's option record in place; every
// change asks the page for a preview with a timer id naming the stage the
// conversion restarts from (50 ms after a click, 800 ms after typing, so a
// burst of key strokes gives one preview).
//
// Our edits report only the user's typing and the spin steps (never a text
// set by the program), so the edit handlers need no focus test; a slider
// reports every move, and the moves the tabs make themselves are kept
// quiet. Enter in an edit asks its preview and neither closes nor advances
// the wizard.
#pragma once

#include "common/property/import_section.h"
#include "common/ui/ui_dialog.h"

#include <cstdint>

class CComboBox;
class CEdit;
class CSliderCtrl;
class CSpinButtonCtrl;

namespace Kestrova {

class CImportPageDigitalize;
class ImportData;
struct ImportOption;

class DigitalizeTabDlg : public UiDialog {
public:
    using Item = Property::ImportOptionSection::Int;

    DigitalizeTabDlg(UINT dialogId, std::int32_t defaultTimerId, ImportData& importData, CImportPageDigitalize* page);

    // A child of parent (the page); false without a parent or on failure.
    bool Create(CWnd* parent);
    // A preview of stage timerId (0: the tab's default) after 50 ms, or
    // after 800 ms; nothing while locked or without a page.
    void RequestPreview(std::int32_t timerId);
    void RequestPreviewLater(std::int32_t timerId);
    // The typed text of an edit into field, and with a slider its position.
    void OnEditChanged(UINT editId, std::int32_t& field, std::int32_t timerId);
    void OnSliderEditChanged(UINT editId, UINT sliderId, std::int32_t& field, std::int32_t timerId);
    void SetSliderRange(UINT sliderId, const Item& item);
    // The item's range and three acceleration steps (1, after 2 s 2, after
    // 4 s 5) on a spin button whose buddy is editId.
    void SetSpinRange(UINT spinId, UINT editId, const Item& item);
    // The field a slider sets and the edit that shows it; null for others.
    virtual std::int32_t* FindSliderField(UINT sliderId, UINT& editId);
    // The preview an Enter in the edit asks; 0 for no edit of the tab.
    virtual std::int32_t EnterTimerId(UINT /*editId*/) const { return 0; }

    // One data exchange with the slider moves it makes kept quiet.
    bool Exchange(bool save);
    LRESULT OnHScroll(WPARAM wParam, LPARAM lParam);
    bool OnInitDialog() override;
    void keyCommand(UINT id) override;

    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const MessageMap* GetThisMessageMap();

    const UINT dialogId;
    const std::int32_t defaultTimerId;
    ImportData& importData;
    ImportOption& option;
    Property::ImportOptionSection& section;
    CImportPageDigitalize* page;
    // 1 from construction to the end of OnInitDialog: handlers stay quiet.
    std::int32_t lock = 1;

protected:
    // The tab's ranges, between its binding exchange and its first load.
    virtual void SetRanges() {}
    // A command of a control while unlocked; true when handled.
    virtual bool OnControl(UINT /*id*/, UINT /*code*/) { return false; }
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void setSliderPos(UINT sliderId, std::int32_t pos);
    void show(UINT id, bool shown);
    void enable(UINT id, bool enabled);
    const char* sourceName() const;

    int quiet_ = 0;
};

class DigitalizeModeTab : public DigitalizeTabDlg {
public:
    DigitalizeModeTab(ImportData& importData, CImportPageDigitalize* page);
    void DoDataExchange(CDataExchange* dx) override;
    std::int32_t EnterTimerId(UINT editId) const override;
    // Called by the conversion with whether the drawing has at most 256
    // colours; a drawing with more forces binarisation on.
    void SetAlreadyBinarizedAllowed(bool allowed);

    std::int32_t alreadyBinarizedAllowed = 1;

protected:
    bool OnControl(UINT id, UINT code) override;
};

class DigitalizeFilterTab : public DigitalizeTabDlg {
public:
    DigitalizeFilterTab(ImportData& importData, CImportPageDigitalize* page);
    void DoDataExchange(CDataExchange* dx) override;
    std::int32_t* FindSliderField(UINT sliderId, UINT& editId) override;
    std::int32_t EnterTimerId(UINT editId) const override;
    // The three effect sliders at -100..100 (values clamped, stage 4 asked
    // when one changed) while the limit is set, else at their items' ranges.
    void ApplyEffectLimits();
    void OnLimitChanged();
    void OnRotateTrim();

    std::int32_t effectLimit = 1;

protected:
    void SetRanges() override;
    bool OnControl(UINT id, UINT code) override;
};

class DigitalizeChangeTab : public DigitalizeTabDlg {
public:
    DigitalizeChangeTab(ImportData& importData, CImportPageDigitalize* page);
    void DoDataExchange(CDataExchange* dx) override;

protected:
    bool OnControl(UINT id, UINT code) override;
};

class DigitalizeWidthTab : public DigitalizeTabDlg {
public:
    DigitalizeWidthTab(ImportData& importData, CImportPageDigitalize* page);
    void DoDataExchange(CDataExchange* dx) override;
    std::int32_t* FindSliderField(UINT sliderId, UINT& editId) override;
    std::int32_t EnterTimerId(UINT editId) const override;

protected:
    void SetRanges() override;
    bool OnControl(UINT id, UINT code) override;
};

class DigitalizeEraseDustTab : public DigitalizeTabDlg {
public:
    DigitalizeEraseDustTab(ImportData& importData, CImportPageDigitalize* page);
    void DoDataExchange(CDataExchange* dx) override;
    std::int32_t EnterTimerId(UINT editId) const override;

protected:
    bool OnControl(UINT id, UINT code) override;
};

class DigitalizeDarkLineTab : public DigitalizeTabDlg {
public:
    DigitalizeDarkLineTab(ImportData& importData, CImportPageDigitalize* page);
    void DoDataExchange(CDataExchange* dx) override;
    std::int32_t* FindSliderField(UINT sliderId, UINT& editId) override;
    std::int32_t EnterTimerId(UINT editId) const override;

protected:
    void SetRanges() override;
    bool OnControl(UINT id, UINT code) override;
};

class DigitalizeRepairLineTab : public DigitalizeTabDlg {
public:
    // allTraceLinesVisible and repairPending are the page's values.
    DigitalizeRepairLineTab(ImportData& importData, std::int32_t& allTraceLinesVisible, std::int32_t& repairPending,
                            CImportPageDigitalize* page);
    void DoDataExchange(CDataExchange* dx) override;
    std::int32_t EnterTimerId(UINT editId) const override;
    void OnWholePreviewOptionChanged();
    // Connects the lines of the pane preview now, auto-connect or not.
    void OnConnectNow();

    std::int32_t& allTraceLinesVisible;
    std::int32_t& repairPending;

protected:
    bool OnControl(UINT id, UINT code) override;
};

} // namespace Kestrova
