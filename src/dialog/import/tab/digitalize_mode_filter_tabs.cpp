// The mode tab (whether the scans need binarisation, grey or two-value
// solid lines, the colour of already binarised lines) and the filter tab
// (the corrections before binarisation, numbered 1 to 7 on the tab).
#include "dialog/import/data/import_data.h"
#include "dialog/import/import_page_digitalize.h"
#include "dialog/import/importpreviewdlg.h"
#include "dialog/import/tab/desitalize_rotate_and_trimming_dlg.h"
#include "dialog/import/tab/digitalize_tab_dlg.h"

#include "afx/app/winapp.h"
#include "afx/dlg/controls.h"
#include "afx/dlg/data_exchange.h"

#include <algorithm>

namespace Kestrova {

// ----------------------------------------------------------------- mode

DigitalizeModeTab::DigitalizeModeTab(ImportData& data, CImportPageDigitalize* owner)
    : DigitalizeTabDlg(6497, 2, data, owner)
{
}

void DigitalizeModeTab::DoDataExchange(CDataExchange* dx)
{
    ImportOption& o = option;
    const bool lineImages = importData.data.switches.withLineImages;
    if (dx->m_bSaveAndValidate) {
        if (alreadyBinarizedAllowed) {
            int choice = o.binarize ? 0 : 1;
            DDX_Radio(dx, 1792, choice);
            o.binarize = choice == 0;
        } else {
            o.binarize = true;
        }
        if (o.binarize) {
            bool grey = false;
            DDX_Check(dx, 1536, grey);
            o.twoValueLine = lineImages ? !grey : true;
        } else {
            DDX_Check(dx, 1537, o.convertLineToBlack);
            if (o.convertLineToBlack) {
                int rgb[3] = {int(o.sourceLineColor & 0xFF), int((o.sourceLineColor >> 8) & 0xFF),
                              int((o.sourceLineColor >> 16) & 0xFF)};
                for (int i = 0; i < 3; ++i) {
                    DDX_Text(dx, UINT(592 + i), rgb[i]);
                    DDV_MinMaxInt(dx, rgb[i], 0, 255);
                }
                o.sourceLineColor = std::uint32_t(rgb[0]) | std::uint32_t(rgb[1]) << 8 | std::uint32_t(rgb[2]) << 16;
                DDX_Check(dx, 1538, o.lineColorEyedropper);
            }
        }
        o.Validate(section);
        return;
    }
    int choice = o.binarize ? 0 : 1;
    DDX_Radio(dx, 1792, choice);
    bool grey = !o.twoValueLine && lineImages;
    DDX_Check(dx, 1536, grey);
    DDX_Check(dx, 1537, o.convertLineToBlack);
    DDX_Check(dx, 1538, o.lineColorEyedropper);
    int rgb[3] = {int(o.sourceLineColor & 0xFF), int((o.sourceLineColor >> 8) & 0xFF),
                  int((o.sourceLineColor >> 16) & 0xFF)};
    for (int i = 0; i < 3; ++i)
        DDX_Text(dx, UINT(592 + i), rgb[i]);
    show(1536, o.binarize && lineImages);
    show(1537, !o.binarize);
    const bool colourRow = !o.binarize && o.convertLineToBlack;
    for (UINT id : {512u, 592u, 593u, 594u, 1280u, 1538u})
        show(id, colourRow);
    enable(1793, alreadyBinarizedAllowed != 0);
}

std::int32_t DigitalizeModeTab::EnterTimerId(UINT editId) const { return editId >= 592 && editId <= 594 ? 3 : 0; }

bool DigitalizeModeTab::OnControl(UINT id, UINT code)
{
    if (code != BN_CLICKED)
        return false;
    switch (id) {
    case 1792:
    case 1793:
    case 1536: RequestPreview(2); return true;
    case 1537:
    case 1280:
    case 1538: RequestPreview(3); return true;
    default: return false;
    }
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

constexpr UINT brightnessSlider = 2128, contrastSlider = 2129, sharpnessSlider = 2130;

} // namespace

DigitalizeFilterTab::DigitalizeFilterTab(ImportData& data, CImportPageDigitalize* owner)
    : DigitalizeTabDlg(6498, 4, data, owner)
{
}

void DigitalizeFilterTab::SetRanges()
{
    ApplyEffectLimits();
    SetSpinRange(1872, 593, section.red);
    SetSpinRange(1873, 594, section.green);
    SetSpinRange(1874, 595, section.blue);
    SetSpinRange(1875, 598, section.whiteThreshold);
    SetSpinRange(1876, 599, section.blackThreshold);
}

void DigitalizeFilterTab::DoDataExchange(CDataExchange* dx)
{
    if (lock && dx->m_bSaveAndValidate)
        return;
    ImportOption& o = option;
    DDX_CBIndex(dx, 768, o.whiteBalance);
    DDX_CBIndex(dx, 769, o.thresholdColorModel);
    DDX_Check(dx, 1536, o.brightnessOn);
    DDX_Check(dx, 1537, o.contrastOn);
    DDX_Check(dx, 1538, o.sharpnessOn);
    DDX_Check(dx, 1540, o.whiteThresholdOn);
    DDX_Check(dx, 1541, o.blackThresholdOn);
    DDX_Check(dx, 1542, o.stretchS);
    DDX_Check(dx, 1543, o.stretchV);
    DDX_Check(dx, 1544, o.colorSharpening);
    DDX_Check(dx, 1545, o.unsharpOn);
    DDX_Check(dx, 1539, effectLimit);
    if (dx->m_bSaveAndValidate) {
        DDX_Slider(dx, brightnessSlider, o.brightnessValue);
        DDX_Slider(dx, contrastSlider, o.contrastValue);
        DDX_Slider(dx, sharpnessSlider, o.sharpnessValue);
        o.Validate(section);
        return;
    }
    const auto order = [](std::int32_t n) { return n >= 1 ? QString::number(n) : QString(); };
    SetDlgItemText(512, order(o.brightnessOrder));
    SetDlgItemText(513, order(o.contrastOrder));
    SetDlgItemText(514, order(o.sharpnessOrder));
    const std::int32_t values[] = {o.brightnessValue, o.red,
                                   o.green,           o.blue,
                                   o.contrastValue,   o.sharpnessValue,
                                   o.whiteThreshold,  o.blackThreshold,
                                   o.unsharpAmount,   o.unsharpRadius,
                                   o.unsharpThreshold};
    for (UINT i = 0; i < 11; ++i)
        SetDlgItemText(592 + i, QString::number(values[i]));
    setSliderPos(brightnessSlider, o.brightnessValue);
    setSliderPos(contrastSlider, o.contrastValue);
    setSliderPos(sharpnessSlider, o.sharpnessValue);
    for (UINT id : {2128u, 592u, 593u, 594u, 595u})
        enable(id, o.brightnessOn);
    enable(2129, o.contrastOn);
    enable(596, o.contrastOn);
    enable(2130, o.sharpnessOn);
    enable(597, o.sharpnessOn);
    enable(769, o.whiteThresholdOn || o.blackThresholdOn);
    enable(598, o.whiteThresholdOn);
    enable(599, o.blackThresholdOn);
}

std::int32_t* DigitalizeFilterTab::FindSliderField(UINT sliderId, UINT& editId)
{
    switch (sliderId) {
    case brightnessSlider: editId = 592; return &option.brightnessValue;
    case contrastSlider: editId = 596; return &option.contrastValue;
    case sharpnessSlider: editId = 597; return &option.sharpnessValue;
    default: return nullptr;
    }
}

std::int32_t DigitalizeFilterTab::EnterTimerId(UINT editId) const
{
    if (editId >= 592 && editId <= 597)
        return 4;
    if (editId == 598 || editId == 599)
        return 6;
    return editId >= 600 && editId <= 602 ? 5 : 0;
}

bool DigitalizeFilterTab::OnControl(UINT id, UINT code)
{
    ImportOption& o = option;
    if (code == EN_CHANGE) {
        switch (id) {
        case 592: OnSliderEditChanged(592, brightnessSlider, o.brightnessValue, 4); return true;
        case 593: OnEditChanged(593, o.red, 4); return true;
        case 594: OnEditChanged(594, o.green, 4); return true;
        case 595: OnEditChanged(595, o.blue, 4); return true;
        case 596: OnSliderEditChanged(596, contrastSlider, o.contrastValue, 4); return true;
        case 597: OnSliderEditChanged(597, sharpnessSlider, o.sharpnessValue, 4); return true;
        case 598: OnEditChanged(598, o.whiteThreshold, 6); return true;
        case 599: OnEditChanged(599, o.blackThreshold, 6); return true;
        // The mask's numbers take effect only while it is on.
        case 600: OnEditChanged(600, o.unsharpAmount, o.unsharpOn ? 5 : 13); return true;
        case 601: OnEditChanged(601, o.unsharpRadius, o.unsharpOn ? 5 : 13); return true;
        case 602: OnEditChanged(602, o.unsharpThreshold, o.unsharpOn ? 5 : 13); return true;
        default: return false;
        }
    }
    if (code == CBN_SELCHANGE && id == 768) {
        RequestPreview(3);
        return true;
    }
    if (code == CBN_SELCHANGE && id == 769) {
        RequestPreview(6);
        return true;
    }
    if (code != BN_CLICKED)
        return false;
    switch (id) {
    case 1280: OnRotateTrim(); return true;
    case 1539: OnLimitChanged(); return true;
    case 1536:
    case 1537:
    case 1538: RequestPreview(4); return true;
    case 1545: RequestPreview(5); return true;
    case 1540:
    case 1541:
    case 1542:
    case 1543:
    case 1544: RequestPreview(6); return true;
    default: return false;
    }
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
