// The mode tab (whether the scans need binarisation, grey or two-value
// solid lines, the colour of already binarised lines) and the filter tab
// (the corrections before binarisation, numbered 1 to 7 on the tab).
#include "dialog/import/data/import_data.h"
#include "dialog/import/import_page_digitalize.h"
#include "dialog/import/importpreviewdlg.h"
#include "dialog/import/tab/desitalize_rotate_and_trimming_dlg.h"
#include "dialog/import/tab/digitalize_tab_dlg.h"

#include "afx/app/winapp.h"
#include "afx/cmd/control_commands.h"
#include "afx/dlg/controls.h"
#include "afx/dlg/data_exchange.h"
#include "resource_ids.h"

#include <algorithm>

namespace Kestrova {

// ----------------------------------------------------------------- mode

DigitalizeModeTab::DigitalizeModeTab(ImportData& data, CImportPageDigitalize* owner)
    : DigitalizeTabDlg(IDD_DIGITALIZE_MODE_TAB, 2, data, owner)
{
}

void DigitalizeModeTab::DoDataExchange(CDataExchange* dx)
{
    ImportOption& o = option;
    const bool lineImages = importData.data.switches.withLineImages;
    if (dx->m_bSaveAndValidate) {
        if (alreadyBinarizedAllowed) {
            int choice = o.binarize ? 0 : 1;
            DDX_Radio(dx, IDC_RADIO_1, choice);
            o.binarize = choice == 0;
        } else {
            o.binarize = true;
        }
        if (o.binarize) {
            bool grey = false;
            DDX_Check(dx, IDC_CHECK_1, grey);
            o.twoValueLine = lineImages ? !grey : true;
        } else {
            DDX_Check(dx, IDC_CHECK_2, o.convertLineToBlack);
            if (o.convertLineToBlack) {
                int rgb[3] = {int(o.sourceLineColor & 0xFF), int((o.sourceLineColor >> 8) & 0xFF),
                              int((o.sourceLineColor >> 16) & 0xFF)};
                for (int i = 0; i < 3; ++i) {
                    DDX_Text(dx, UINT(IDC_EDIT_1 + i), rgb[i]);
                    DDV_MinMaxInt(dx, rgb[i], 0, 255);
                }
                o.sourceLineColor = std::uint32_t(rgb[0]) | std::uint32_t(rgb[1]) << 8 | std::uint32_t(rgb[2]) << 16;
                DDX_Check(dx, IDC_CHECK_3, o.lineColorEyedropper);
            }
        }
        o.Validate(section);
        return;
    }
    int choice = o.binarize ? 0 : 1;
    DDX_Radio(dx, IDC_RADIO_1, choice);
    bool grey = !o.twoValueLine && lineImages;
    DDX_Check(dx, IDC_CHECK_1, grey);
    DDX_Check(dx, IDC_CHECK_2, o.convertLineToBlack);
    DDX_Check(dx, IDC_CHECK_3, o.lineColorEyedropper);
    int rgb[3] = {int(o.sourceLineColor & 0xFF), int((o.sourceLineColor >> 8) & 0xFF),
                  int((o.sourceLineColor >> 16) & 0xFF)};
    for (int i = 0; i < 3; ++i)
        DDX_Text(dx, UINT(IDC_EDIT_1 + i), rgb[i]);
    show(IDC_CHECK_1, o.binarize && lineImages);
    show(IDC_CHECK_2, !o.binarize);
    const bool colourRow = !o.binarize && o.convertLineToBlack;
    for (UINT id : {512u, 592u, 593u, 594u, 1280u, 1538u})
        show(id, colourRow);
    enable(IDC_RADIO_2, alreadyBinarizedAllowed != 0);
}

std::int32_t DigitalizeModeTab::EnterTimerId(UINT editId) const
{
    return editId >= IDC_EDIT_1 && editId <= IDC_EDIT_3 ? 3 : 0;
}

bool DigitalizeModeTab::OnControl(UINT id, UINT code)
{
    using Row = ControlCommand<DigitalizeModeTab>;
    static constexpr Row rows[] = {
        {BN_CLICKED, IDC_RADIO_1, IDC_RADIO_2, [](auto& tab, UINT) { tab.RequestPreview(2); }},
        {BN_CLICKED, IDC_CHECK_1, [](auto& tab, UINT) { tab.RequestPreview(2); }},
        {BN_CLICKED, IDC_CHECK_2, IDC_CHECK_3, [](auto& tab, UINT) { tab.RequestPreview(3); }},
        {BN_CLICKED, IDC_BUTTON_1, [](auto& tab, UINT) { tab.RequestPreview(3); }},
    };
    return runControlCommand(*this, rows, id, code);
}

void DigitalizeModeTab::SetAlreadyBinarizedAllowed(bool allowed)
{
    if (std::int32_t(allowed) == alreadyBinarizedAllowed)
        return;
    alreadyBinarizedAllowed = allowed;
    if (allowed || option.binarize) {
        Exchange(false);
        return;
    }
    // A drawing of more colours cannot be taken as binarised.
    option.binarize = true;
    Exchange(false);
    RequestPreview(2);
}

// --------------------------------------------------------------- filter

namespace {

constexpr UINT brightnessSlider = IDC_SLIDER_1, contrastSlider = IDC_SLIDER_2, sharpnessSlider = IDC_SLIDER_3;

} // namespace

DigitalizeFilterTab::DigitalizeFilterTab(ImportData& data, CImportPageDigitalize* owner)
    : DigitalizeTabDlg(IDD_DIGITALIZE_FILTER_TAB, 4, data, owner)
{
}

void DigitalizeFilterTab::SetRanges()
{
    ApplyEffectLimits();
    SetSpinRange(IDC_SPIN_1, IDC_EDIT_2, section.red);
    SetSpinRange(IDC_SPIN_2, IDC_EDIT_3, section.green);
    SetSpinRange(IDC_SPIN_3, IDC_EDIT_4, section.blue);
    SetSpinRange(IDC_SPIN_4, IDC_EDIT_7, section.whiteThreshold);
    SetSpinRange(IDC_SPIN_5, IDC_EDIT_8, section.blackThreshold);
}

void DigitalizeFilterTab::DoDataExchange(CDataExchange* dx)
{
    if (lock && dx->m_bSaveAndValidate)
        return;
    ImportOption& o = option;
    DDX_CBIndex(dx, IDC_COMBO_1, o.whiteBalance);
    DDX_CBIndex(dx, IDC_COMBO_2, o.thresholdColorModel);
    DDX_Check(dx, IDC_CHECK_1, o.brightnessOn);
    DDX_Check(dx, IDC_CHECK_2, o.contrastOn);
    DDX_Check(dx, IDC_CHECK_3, o.sharpnessOn);
    DDX_Check(dx, IDC_CHECK_5, o.whiteThresholdOn);
    DDX_Check(dx, IDC_CHECK_6, o.blackThresholdOn);
    DDX_Check(dx, IDC_CHECK_7, o.stretchS);
    DDX_Check(dx, IDC_CHECK_8, o.stretchV);
    DDX_Check(dx, IDC_CHECK_9, o.colorSharpening);
    DDX_Check(dx, IDC_CHECK_10, o.unsharpOn);
    DDX_Check(dx, IDC_CHECK_4, effectLimit);
    if (dx->m_bSaveAndValidate) {
        DDX_Slider(dx, brightnessSlider, o.brightnessValue);
        DDX_Slider(dx, contrastSlider, o.contrastValue);
        DDX_Slider(dx, sharpnessSlider, o.sharpnessValue);
        o.Validate(section);
        return;
    }
    const auto order = [](std::int32_t n) { return n >= 1 ? QString::number(n) : QString(); };
    SetDlgItemText(IDC_LABEL_1, order(o.brightnessOrder));
    SetDlgItemText(IDC_LABEL_2, order(o.contrastOrder));
    SetDlgItemText(IDC_LABEL_3, order(o.sharpnessOrder));
    const std::int32_t values[] = {o.brightnessValue, o.red,
                                   o.green,           o.blue,
                                   o.contrastValue,   o.sharpnessValue,
                                   o.whiteThreshold,  o.blackThreshold,
                                   o.unsharpAmount,   o.unsharpRadius,
                                   o.unsharpThreshold};
    for (UINT i = 0; i < 11; ++i)
        SetDlgItemText(IDC_EDIT_1 + i, QString::number(values[i]));
    setSliderPos(brightnessSlider, o.brightnessValue);
    setSliderPos(contrastSlider, o.contrastValue);
    setSliderPos(sharpnessSlider, o.sharpnessValue);
    for (UINT id : {2128u, 592u, 593u, 594u, 595u})
        enable(id, o.brightnessOn);
    enable(IDC_SLIDER_2, o.contrastOn);
    enable(IDC_EDIT_5, o.contrastOn);
    enable(IDC_SLIDER_3, o.sharpnessOn);
    enable(IDC_EDIT_6, o.sharpnessOn);
    enable(IDC_COMBO_2, o.whiteThresholdOn || o.blackThresholdOn);
    enable(IDC_EDIT_7, o.whiteThresholdOn);
    enable(IDC_EDIT_8, o.blackThresholdOn);
}

std::int32_t* DigitalizeFilterTab::FindSliderField(UINT sliderId, UINT& editId)
{
    switch (sliderId) {
    case brightnessSlider: editId = IDC_EDIT_1; return &option.brightnessValue;
    case contrastSlider: editId = IDC_EDIT_5; return &option.contrastValue;
    case sharpnessSlider: editId = IDC_EDIT_6; return &option.sharpnessValue;
    default: return nullptr;
    }
}

std::int32_t DigitalizeFilterTab::EnterTimerId(UINT editId) const
{
    if (editId >= IDC_EDIT_1 && editId <= IDC_EDIT_6)
        return 4;
    if (editId == IDC_EDIT_7 || editId == IDC_EDIT_8)
        return 6;
    return editId >= IDC_EDIT_9 && editId <= IDC_EDIT_11 ? 5 : 0;
}

bool DigitalizeFilterTab::OnControl(UINT id, UINT code)
{
    using Row = ControlCommand<DigitalizeFilterTab>;
    static constexpr Row rows[] = {
        {EN_CHANGE, IDC_EDIT_1,
         [](auto& tab, UINT) { tab.OnSliderEditChanged(IDC_EDIT_1, brightnessSlider, tab.option.brightnessValue, 4); }},
        {EN_CHANGE, IDC_EDIT_2, [](auto& tab, UINT) { tab.OnEditChanged(IDC_EDIT_2, tab.option.red, 4); }},
        {EN_CHANGE, IDC_EDIT_3, [](auto& tab, UINT) { tab.OnEditChanged(IDC_EDIT_3, tab.option.green, 4); }},
        {EN_CHANGE, IDC_EDIT_4, [](auto& tab, UINT) { tab.OnEditChanged(IDC_EDIT_4, tab.option.blue, 4); }},
        {EN_CHANGE, IDC_EDIT_5,
         [](auto& tab, UINT) { tab.OnSliderEditChanged(IDC_EDIT_5, contrastSlider, tab.option.contrastValue, 4); }},
        {EN_CHANGE, IDC_EDIT_6,
         [](auto& tab, UINT) { tab.OnSliderEditChanged(IDC_EDIT_6, sharpnessSlider, tab.option.sharpnessValue, 4); }},
        {EN_CHANGE, IDC_EDIT_7, [](auto& tab, UINT) { tab.OnEditChanged(IDC_EDIT_7, tab.option.whiteThreshold, 6); }},
        {EN_CHANGE, IDC_EDIT_8, [](auto& tab, UINT) { tab.OnEditChanged(IDC_EDIT_8, tab.option.blackThreshold, 6); }},
        // The mask's numbers take effect only while it is on.
        {EN_CHANGE, IDC_EDIT_9,
         [](auto& tab, UINT) {
             tab.OnEditChanged(IDC_EDIT_9, tab.option.unsharpAmount, tab.option.unsharpOn ? 5 : 13);
         }},
        {EN_CHANGE, IDC_EDIT_10,
         [](auto& tab, UINT) {
             tab.OnEditChanged(IDC_EDIT_10, tab.option.unsharpRadius, tab.option.unsharpOn ? 5 : 13);
         }},
        {EN_CHANGE, IDC_EDIT_11,
         [](auto& tab, UINT) {
             tab.OnEditChanged(IDC_EDIT_11, tab.option.unsharpThreshold, tab.option.unsharpOn ? 5 : 13);
         }},
        {CBN_SELCHANGE, IDC_COMBO_1, [](auto& tab, UINT) { tab.RequestPreview(3); }},
        {CBN_SELCHANGE, IDC_COMBO_2, [](auto& tab, UINT) { tab.RequestPreview(6); }},
        {BN_CLICKED, IDC_BUTTON_1, [](auto& tab, UINT) { tab.OnRotateTrim(); }},
        {BN_CLICKED, IDC_CHECK_4, [](auto& tab, UINT) { tab.OnLimitChanged(); }},
        {BN_CLICKED, IDC_CHECK_1, IDC_CHECK_3, [](auto& tab, UINT) { tab.RequestPreview(4); }},
        {BN_CLICKED, IDC_CHECK_10, [](auto& tab, UINT) { tab.RequestPreview(5); }},
        {BN_CLICKED, IDC_CHECK_5, IDC_CHECK_9, [](auto& tab, UINT) { tab.RequestPreview(6); }},
    };
    return runControlCommand(*this, rows, id, code);
}

void DigitalizeFilterTab::ApplyEffectLimits()
{
    ImportOption& o = option;
    if (!effectLimit) {
        SetSliderRange(brightnessSlider, section.brightnessValue);
        SetSliderRange(contrastSlider, section.contrastValue);
        SetSliderRange(sharpnessSlider, section.sharpnessValue);
        return;
    }
    ++quiet_;
    for (UINT id : {brightnessSlider, contrastSlider, sharpnessSlider})
        if (CSliderCtrl* slider = item<CSliderCtrl>(id))
            slider->SetRange(-100, 100, true);
    --quiet_;
    bool changed = false;
    for (std::int32_t* v : {&o.brightnessValue, &o.contrastValue, &o.sharpnessValue}) {
        const std::int32_t clamped = std::clamp(*v, -100, 100);
        changed |= clamped != *v;
        *v = clamped;
    }
    if (changed)
        RequestPreview(4);
}

void DigitalizeFilterTab::OnLimitChanged()
{
    Exchange(true);
    ApplyEffectLimits();
    Exchange(false);
}

void DigitalizeFilterTab::OnRotateTrim()
{
    if (!page || !page->cache.scan.HasBitmap() || (page->previewDlg.GetSafeHwnd() == nullHwnd))
        return;
    ImportPreviewDlg& preview = page->previewDlg;
    const bool wasVisible = preview.IsWindowVisible();
    preview.Clear();
    if (!wasVisible)
        preview.ShowWindow(true);
    DesitalizeRotateAndTrimmingDlg dialog(option, section, page->cache.scan, preview, this);
    if (dialog.DoModal() == IDOK)
        RequestPreview(3);
    if (!wasVisible) {
        preview.Clear();
        preview.ShowWindow(false);
    }
}

} // namespace Kestrova
