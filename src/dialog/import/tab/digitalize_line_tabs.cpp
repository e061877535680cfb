// The tabs that act on the trace lines and the solid lines: colour change
// and width per trace colour, dust removal, solid-line density and the
// closing of line gaps.
#include "dialog/import/data/import_data.h"
#include "dialog/import/import_page_digitalize.h"
#include "dialog/import/tab/digitalize_tab_dlg.h"

#include "afx/cmd/control_commands.h"
#include "afx/dlg/controls.h"
#include "afx/dlg/data_exchange.h"
#include "resource_ids.h"

namespace Kestrova {

namespace {

const DigitalizeTabDlg::Item& widthItem(Property::ImportOptionSection& s, int row)
{
    const DigitalizeTabDlg::Item* items[TraceColorCount] = {&s.lineWidth0, &s.lineWidth1, &s.lineWidth2, &s.lineWidth3,
                                                            &s.lineWidth4, &s.lineWidth5, &s.lineWidth6};
    return *items[row];
}

} // namespace

// -------------------------------------------------------- colour change

DigitalizeChangeTab::DigitalizeChangeTab(ImportData& data, CImportPageDigitalize* owner)
    : DigitalizeTabDlg(IDD_DIGITALIZE_CHANGE_TAB, 8, data, owner)
{
}

void DigitalizeChangeTab::DoDataExchange(CDataExchange* dx)
{
    if (lock && dx->m_bSaveAndValidate)
        return;
    for (UINT row = 0; row < TraceColorCount; ++row) {
        DDX_Check(dx, IDC_CHECK_1 + row, option.colorChange[row].on);
        DDX_CBIndex(dx, IDC_COMBO_1 + row, option.colorChange[row].target);
    }
    if (dx->m_bSaveAndValidate) {
        option.Validate(section);
        return;
    }
    for (UINT row = 0; row < TraceColorCount; ++row)
        enable(IDC_COMBO_1 + row, option.colorChange[row].on);
}

bool DigitalizeChangeTab::OnControl(UINT id, UINT code)
{
    using Row = ControlCommand<DigitalizeChangeTab>;
    static constexpr Row rows[] = {
        {BN_CLICKED, IDC_CHECK_1, IDC_CHECK_7, [](auto& tab, UINT) { tab.RequestPreview(8); }},
        {CBN_SELCHANGE, IDC_COMBO_1, IDC_COMBO_7, [](auto& tab, UINT) { tab.RequestPreview(8); }},
    };
    return runControlCommand(*this, rows, id, code);
}

// ---------------------------------------------------------- line width

DigitalizeWidthTab::DigitalizeWidthTab(ImportData& data, CImportPageDigitalize* owner)
    : DigitalizeTabDlg(IDD_DIGITALIZE_WIDTH_TAB, 8, data, owner)
{
}

void DigitalizeWidthTab::SetRanges()
{
    for (int row = 0; row < TraceColorCount; ++row)
        SetSliderRange(UINT(IDC_SLIDER_1 + row), widthItem(section, row));
}

void DigitalizeWidthTab::DoDataExchange(CDataExchange* dx)
{
    if (lock && dx->m_bSaveAndValidate)
        return;
    for (UINT row = 0; row < TraceColorCount; ++row)
        DDX_Check(dx, IDC_CHECK_1 + row, option.lineWidth[row].on);
    if (dx->m_bSaveAndValidate) {
        for (UINT row = 0; row < TraceColorCount; ++row)
            DDX_Slider(dx, IDC_SLIDER_1 + row, option.lineWidth[row].width);
        option.Validate(section);
        return;
    }
    for (UINT row = 0; row < TraceColorCount; ++row) {
        SetDlgItemText(IDC_EDIT_1 + row, QString::number(option.lineWidth[row].width));
        setSliderPos(IDC_SLIDER_1 + row, option.lineWidth[row].width);
        enable(IDC_EDIT_1 + row, option.lineWidth[row].on);
        enable(IDC_SLIDER_1 + row, option.lineWidth[row].on);
    }
}

std::int32_t* DigitalizeWidthTab::FindSliderField(UINT sliderId, UINT& editId)
{
    if (sliderId < IDC_SLIDER_1 || sliderId > IDC_SLIDER_7)
        return nullptr;
    editId = IDC_EDIT_1 + (sliderId - IDC_SLIDER_1);
    return &option.lineWidth[sliderId - IDC_SLIDER_1].width;
}

std::int32_t DigitalizeWidthTab::EnterTimerId(UINT editId) const
{
    return editId >= IDC_EDIT_1 && editId <= IDC_EDIT_7 ? 8 : 0;
}

bool DigitalizeWidthTab::OnControl(UINT id, UINT code)
{
    using Row = ControlCommand<DigitalizeWidthTab>;
    static constexpr Row rows[] = {
        {BN_CLICKED, IDC_CHECK_1, IDC_CHECK_7, [](auto& tab, UINT) { tab.RequestPreview(8); }},
        {EN_CHANGE, IDC_EDIT_1, IDC_EDIT_7,
         [](auto& tab, UINT id) {
             tab.OnSliderEditChanged(id, IDC_SLIDER_1 + (id - IDC_EDIT_1), tab.option.lineWidth[id - IDC_EDIT_1].width,
                                     0);
         }},
    };
    return runControlCommand(*this, rows, id, code);
}

// ------------------------------------------------------------------ dust

DigitalizeEraseDustTab::DigitalizeEraseDustTab(ImportData& data, CImportPageDigitalize* owner)
    : DigitalizeTabDlg(IDD_DIGITALIZE_ERASE_DUST_TAB, 8, data, owner)
{
}

void DigitalizeEraseDustTab::DoDataExchange(CDataExchange* dx)
{
    if (lock && dx->m_bSaveAndValidate)
        return;
    ImportOption& o = option;
    DDX_Check(dx, IDC_CHECK_1, o.paintDustOn);
    DDX_Check(dx, IDC_CHECK_2, o.lineDustOn);
    DDX_Radio(dx, IDC_RADIO_1, o.dustByTraceLines);
    if (dx->m_bSaveAndValidate) {
        o.Validate(section);
        return;
    }
    SetDlgItemText(IDC_EDIT_1, QString::number(o.paintDustSize));
    SetDlgItemText(IDC_EDIT_2, QString::number(o.lineDustSize));
    for (UINT id : {1792u, 1793u, 592u})
        enable(id, o.paintDustOn);
    enable(IDC_EDIT_2, o.lineDustOn);
    const bool lineRow = importData.data.switches.withLineImages && o.binarize;
    for (UINT id : {1537u, 593u, 512u})
        show(id, lineRow);
}

std::int32_t DigitalizeEraseDustTab::EnterTimerId(UINT editId) const
{
    return editId == IDC_EDIT_1 ? 8 : editId == IDC_EDIT_2 ? 10 : 0;
}

bool DigitalizeEraseDustTab::OnControl(UINT id, UINT code)
{
    using Row = ControlCommand<DigitalizeEraseDustTab>;
    static constexpr Row rows[] = {
        {EN_CHANGE, IDC_EDIT_1, [](auto& tab, UINT) { tab.OnEditChanged(IDC_EDIT_1, tab.option.paintDustSize, 0); }},
        {EN_CHANGE, IDC_EDIT_2, [](auto& tab, UINT) { tab.OnEditChanged(IDC_EDIT_2, tab.option.lineDustSize, 10); }},
        {BN_CLICKED, IDC_CHECK_1, [](auto& tab, UINT) { tab.RequestPreview(8); }},
        {BN_CLICKED, IDC_RADIO_1, IDC_RADIO_2, [](auto& tab, UINT) { tab.RequestPreview(8); }},
        {BN_CLICKED, IDC_CHECK_2, [](auto& tab, UINT) { tab.RequestPreview(10); }},
    };
    return runControlCommand(*this, rows, id, code);
}

// ------------------------------------------------------------ dark line

DigitalizeDarkLineTab::DigitalizeDarkLineTab(ImportData& data, CImportPageDigitalize* owner)
    : DigitalizeTabDlg(IDD_DIGITALIZE_DARK_LINE_TAB, 10, data, owner)
{
}

void DigitalizeDarkLineTab::SetRanges() { SetSliderRange(IDC_SLIDER_1, section.lineDensity); }

void DigitalizeDarkLineTab::DoDataExchange(CDataExchange* dx)
{
    if (lock && dx->m_bSaveAndValidate)
        return;
    ImportOption& o = option;
    DDX_Check(dx, IDC_CHECK_1, o.syncBlack);
    DDX_Check(dx, IDC_CHECK_2, o.constantDensity);
    DDX_CBIndex(dx, IDC_COMBO_1, o.syncRegion);
    DDX_CBIndex(dx, IDC_COMBO_2, o.samplingUnit);
    if (dx->m_bSaveAndValidate) {
        DDX_Slider(dx, IDC_SLIDER_1, o.lineDensity);
        o.Validate(section);
        return;
    }
    SetDlgItemText(IDC_EDIT_1, QString::number(o.lineDensity));
    setSliderPos(IDC_SLIDER_1, o.lineDensity);
    enable(IDC_COMBO_1, o.syncBlack);
    enable(IDC_COMBO_2, o.constantDensity);
}

std::int32_t* DigitalizeDarkLineTab::FindSliderField(UINT sliderId, UINT& editId)
{
    if (sliderId != IDC_SLIDER_1)
        return nullptr;
    editId = IDC_EDIT_1;
    return &option.lineDensity;
}

std::int32_t DigitalizeDarkLineTab::EnterTimerId(UINT editId) const { return editId == IDC_EDIT_1 ? 10 : 0; }

bool DigitalizeDarkLineTab::OnControl(UINT id, UINT code)
{
    using Row = ControlCommand<DigitalizeDarkLineTab>;
    static constexpr Row rows[] = {
        {EN_CHANGE, IDC_EDIT_1,
         [](auto& tab, UINT) { tab.OnSliderEditChanged(IDC_EDIT_1, IDC_SLIDER_1, tab.option.lineDensity, 0); }},
        {BN_CLICKED, IDC_CHECK_1, IDC_CHECK_2, [](auto& tab, UINT) { tab.RequestPreview(10); }},
        {CBN_SELCHANGE, IDC_COMBO_1, IDC_COMBO_2, [](auto& tab, UINT) { tab.RequestPreview(10); }},
    };
    return runControlCommand(*this, rows, id, code);
}

// --------------------------------------------------------------- repair

DigitalizeRepairLineTab::DigitalizeRepairLineTab(ImportData& data, std::int32_t& allVisible, std::int32_t& pending,
                                                 CImportPageDigitalize* owner)
    : DigitalizeTabDlg(IDD_DIGITALIZE_REPAIR_LINE_TAB, 9, data, owner), allTraceLinesVisible(allVisible),
      repairPending(pending)
{
}

void DigitalizeRepairLineTab::DoDataExchange(CDataExchange* dx)
{
    if (lock && dx->m_bSaveAndValidate)
        return;
    ImportOption& o = option;
    DDX_Check(dx, IDC_CHECK_1, o.repairOn);
    DDX_Check(dx, IDC_CHECK_2, o.autoConnectOnPreview);
    DDX_Check(dx, IDC_CHECK_3, o.noConnectInWholePreview);
    DDX_Check(dx, IDC_CHECK_4, o.showIntermediate);
    DDX_CBIndex(dx, IDC_COMBO_1, o.gapLength);
    DDX_CBIndex(dx, IDC_COMBO_2, o.connectColor);
    if (dx->m_bSaveAndValidate) {
        o.Validate(section);
        return;
    }
    SetDlgItemText(IDC_EDIT_1, QString::number(o.exclusionWidth));
    for (UINT id : {768u, 769u, 1537u, 1538u})
        enable(id, o.repairOn);
    enable(IDC_BUTTON_1, o.repairOn && allTraceLinesVisible && repairPending && !o.autoConnectOnPreview);
}

std::int32_t DigitalizeRepairLineTab::EnterTimerId(UINT editId) const { return editId == IDC_EDIT_1 ? 9 : 0; }

bool DigitalizeRepairLineTab::OnControl(UINT id, UINT code)
{
    using Row = ControlCommand<DigitalizeRepairLineTab>;
    static constexpr Row rows[] = {
        {EN_CHANGE, IDC_EDIT_1, [](auto& tab, UINT) { tab.OnEditChanged(IDC_EDIT_1, tab.option.exclusionWidth, 0); }},
        {CBN_SELCHANGE, IDC_COMBO_1, IDC_COMBO_2, [](auto& tab, UINT) { tab.RequestPreview(9); }},
        {BN_CLICKED, IDC_CHECK_1, IDC_CHECK_2, [](auto& tab, UINT) { tab.RequestPreview(9); }},
        {BN_CLICKED, IDC_CHECK_4, [](auto& tab, UINT) { tab.RequestPreview(9); }},
        {BN_CLICKED, IDC_CHECK_3, [](auto& tab, UINT) { tab.OnWholePreviewOptionChanged(); }},
        {BN_CLICKED, IDC_BUTTON_1, [](auto& tab, UINT) { tab.OnConnectNow(); }},
    };
    return runControlCommand(*this, rows, id, code);
}

void DigitalizeRepairLineTab::OnWholePreviewOptionChanged()
{
    Exchange(true);
    Exchange(false);
}

void DigitalizeRepairLineTab::OnConnectNow()
{
    Exchange(true);
    if (page) {
        const bool autoConnect = option.autoConnectOnPreview;
        option.autoConnectOnPreview = true;
        page->RunPanePreview(9);
        option.autoConnectOnPreview = autoConnect;
        repairPending = 0;
    }
    Exchange(false);
}

} // namespace Kestrova
