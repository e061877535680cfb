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

#include <algorithm>

namespace Kestrova {

// ----------------------------------------------------------------- mode

DigitalizeModeTab::DigitalizeModeTab(ImportData& data, CImportPageDigitalize* owner)
    : DigitalizeTabDlg(6497, 2, data, owner)
{
}

// A save reads only the controls that belong to the chosen mode, while a load fills them all and
// then hides those that do not apply. Fields of the other mode thus keep their values when the
// user switches back and forth.
void DigitalizeModeTab::DoDataExchange(CDataExchange* dx)
{
    ImportOption& o = option;
    const bool lineImages = importData.data.switches.withLineImages;
    if (dx->m_bSaveAndValidate) {
        if (alreadyBinarizedAllowed) {
            int choice = o.binarize ? 0 : 1;
            DDX_Radio(dx, 1792, choice);
            // Choice 0 is button 1792 and means binarise. Any other index counts as already
            // binarised.
            o.binarize = choice == 0;
        } else {
            // With the second choice not allowed the radio buttons are not consulted at all, and
            // the record is held at binarise.
            o.binarize = true;
        }
        if (o.binarize) {
            bool grey = false;
            DDX_Check(dx, 1536, grey);
            // The check box stands for grey lines, the opposite of the stored flag. Without line
            // images it is ignored and the lines are two-valued.
            o.twoValueLine = lineImages ? !grey : true;
        } else {
            DDX_Check(dx, 1537, o.convertLineToBlack);
            // Tests the value read just above, so ticking the box makes the colour edits count in
            // the same save.
            if (o.convertLineToBlack) {
                // The first component is the lowest byte: 0x112233 splits into 51, 34 and 17, and
                // the packing below puts them together in the same order.
                int rgb[3] = {int(o.sourceLineColor & 0xFF), int((o.sourceLineColor >> 8) & 0xFF),
                              int((o.sourceLineColor >> 16) & 0xFF)};
                for (int i = 0; i < 3; ++i) {
                    DDX_Text(dx, UINT(592 + i), rgb[i]);
                    // The limits matter for the packing, which does not mask. A first component of
                    // 256 would set the lowest bit of the second.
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
    // The box is ticked only where grey lines are possible, so it agrees with the save, which
    // ignores it without line images.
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
    // The colour edits and their helpers need both conditions. They vanish when the user returns
    // to binarising, although convertLineToBlack itself stays set.
    const bool colourRow = !o.binarize && o.convertLineToBlack;
    for (UINT id : {512u, 592u, 593u, 594u, 1280u, 1538u})
        show(id, colourRow);
    enable(1793, alreadyBinarizedAllowed != 0);
}

// The three edits have no EN_CHANGE row in OnControl, so typing in them asks for nothing by itself
// and Enter is what requests stage 3.
std::int32_t DigitalizeModeTab::EnterTimerId(UINT editId) const { return editId >= 592 && editId <= 594 ? 3 : 0; }

bool DigitalizeModeTab::OnControl(UINT id, UINT code)
{
    using Row = ControlCommand<DigitalizeModeTab>;
    // Changing the mode or the kind of line asks for stage 2. The settings of the line colour
    // start at stage 3.
    static constexpr Row rows[] = {
        {BN_CLICKED, 1792, 1793, [](auto& tab, UINT) { tab.RequestPreview(2); }},
        {BN_CLICKED, 1536, [](auto& tab, UINT) { tab.RequestPreview(2); }},
        {BN_CLICKED, 1537, 1538, [](auto& tab, UINT) { tab.RequestPreview(3); }},
        {BN_CLICKED, 1280, [](auto& tab, UINT) { tab.RequestPreview(3); }},
    };
    return runControlCommand(*this, rows, id, code);
}

// Switches the "already binarised" choice on or off and corrects the record if it holds a choice
// that is no longer allowed.
void DigitalizeModeTab::SetAlreadyBinarizedAllowed(bool allowed)
{
    // An unchanged state must not reload the controls.
    if (std::int32_t(allowed) == alreadyBinarizedAllowed)
        return;
    alreadyBinarizedAllowed = allowed;
    // Here the record stays valid, so only button 1793 has to be redrawn as enabled or disabled,
    // and no preview is needed.
    if (allowed || option.binarize) {
        Exchange(false);
        return;
    }
    // A drawing of more colours cannot be taken as binarised.
    option.binarize = true;
    // The controls are brought in line with the corrected record before the preview is asked for.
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

// The three effect sliders depend on the limit box and are left to ApplyEffectLimits. Each of the
// other numbers gets a spin button tied to its edit.
void DigitalizeFilterTab::SetRanges()
{
    // During OnInitDialog lock is still set, so the preview that clamping may ask for is dropped.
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
    // The limit box is state of the tab and not part of the option record. It is exchanged here
    // like the others, and OnLimitChanged relies on that.
    DDX_Check(dx, 1539, effectLimit);
    if (dx->m_bSaveAndValidate) {
        // Only the three slider values are read on a save. The colours, the thresholds and the
        // mask's numbers come in through OnEditChanged as they are typed.
        DDX_Slider(dx, brightnessSlider, o.brightnessValue);
        DDX_Slider(dx, contrastSlider, o.contrastValue);
        DDX_Slider(dx, sharpnessSlider, o.sharpnessValue);
        o.Validate(section);
        return;
    }
    // An effect without a place in the order holds a number below 1, and its label is left blank
    // instead of showing 0.
    const auto order = [](std::int32_t n) { return n >= 1 ? QString::number(n) : QString(); };
    SetDlgItemText(512, order(o.brightnessOrder));
    SetDlgItemText(513, order(o.contrastOrder));
    SetDlgItemText(514, order(o.sharpnessOrder));
    // The position in this list decides the edit: entry i goes to 592 + i. The colours therefore
    // sit between brightness and contrast, which puts contrastValue, entry 4, into edit 596. A new
    // entry also needs the loop's count raised.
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
    // The brightness box governs the three colour edits 593 to 595 too, not just its own slider
    // and edit.
    for (UINT id : {2128u, 592u, 593u, 594u, 595u})
        enable(id, o.brightnessOn);
    enable(2129, o.contrastOn);
    enable(596, o.contrastOn);
    enable(2130, o.sharpnessOn);
    enable(597, o.sharpnessOn);
    // Both thresholds share the colour model, so either one is enough to enable it.
    enable(769, o.whiteThresholdOn || o.blackThresholdOn);
    enable(598, o.whiteThresholdOn);
    enable(599, o.blackThresholdOn);
}

// The edits do not run parallel to the sliders, since the colour edits lie between them, so the
// pairs are spelled out rather than computed.
std::int32_t* DigitalizeFilterTab::FindSliderField(UINT sliderId, UINT& editId)
{
    switch (sliderId) {
    case brightnessSlider: editId = 592; return &option.brightnessValue;
    case contrastSlider: editId = 596; return &option.contrastValue;
    case sharpnessSlider: editId = 597; return &option.sharpnessValue;
    default: return nullptr;
    }
}

// These stages have to match the ones the EN_CHANGE rows of OnControl use, or Enter and typing
// would refresh different parts of the preview.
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
    using Row = ControlCommand<DigitalizeFilterTab>;
    // Box 1539 lies between two ranges and has a row of its own, because it changes slider ranges
    // and not just an option. The mask's rows look at unsharpOn at each change: the number is
    // stored in either case, and only the requested stage differs, 5 or 13.
    static constexpr Row rows[] = {
        {EN_CHANGE, 592,
         [](auto& tab, UINT) { tab.OnSliderEditChanged(592, brightnessSlider, tab.option.brightnessValue, 4); }},
        {EN_CHANGE, 593, [](auto& tab, UINT) { tab.OnEditChanged(593, tab.option.red, 4); }},
        {EN_CHANGE, 594, [](auto& tab, UINT) { tab.OnEditChanged(594, tab.option.green, 4); }},
        {EN_CHANGE, 595, [](auto& tab, UINT) { tab.OnEditChanged(595, tab.option.blue, 4); }},
        {EN_CHANGE, 596,
         [](auto& tab, UINT) { tab.OnSliderEditChanged(596, contrastSlider, tab.option.contrastValue, 4); }},
        {EN_CHANGE, 597,
         [](auto& tab, UINT) { tab.OnSliderEditChanged(597, sharpnessSlider, tab.option.sharpnessValue, 4); }},
        {EN_CHANGE, 598, [](auto& tab, UINT) { tab.OnEditChanged(598, tab.option.whiteThreshold, 6); }},
        {EN_CHANGE, 599, [](auto& tab, UINT) { tab.OnEditChanged(599, tab.option.blackThreshold, 6); }},
        // The mask's numbers take effect only while it is on.
        {EN_CHANGE, 600,
         [](auto& tab, UINT) { tab.OnEditChanged(600, tab.option.unsharpAmount, tab.option.unsharpOn ? 5 : 13); }},
        {EN_CHANGE, 601,
         [](auto& tab, UINT) { tab.OnEditChanged(601, tab.option.unsharpRadius, tab.option.unsharpOn ? 5 : 13); }},
        {EN_CHANGE, 602,
         [](auto& tab, UINT) { tab.OnEditChanged(602, tab.option.unsharpThreshold, tab.option.unsharpOn ? 5 : 13); }},
        {CBN_SELCHANGE, 768, [](auto& tab, UINT) { tab.RequestPreview(3); }},
        {CBN_SELCHANGE, 769, [](auto& tab, UINT) { tab.RequestPreview(6); }},
        {BN_CLICKED, 1280, [](auto& tab, UINT) { tab.OnRotateTrim(); }},
        {BN_CLICKED, 1539, [](auto& tab, UINT) { tab.OnLimitChanged(); }},
        {BN_CLICKED, 1536, 1538, [](auto& tab, UINT) { tab.RequestPreview(4); }},
        {BN_CLICKED, 1545, [](auto& tab, UINT) { tab.RequestPreview(5); }},
        {BN_CLICKED, 1540, 1544, [](auto& tab, UINT) { tab.RequestPreview(6); }},
    };
    return runControlCommand(*this, rows, id, code);
}

// Sets the ranges of the effect sliders, and with the limit on also pulls the stored values into
// -100 to 100. Taking the limit off widens or narrows the sliders to the section's ranges but does
// not bring back values that were clamped.
void DigitalizeFilterTab::ApplyEffectLimits()
{
    ImportOption& o = option;
    if (!effectLimit) {
        SetSliderRange(brightnessSlider, section.brightnessValue);
        SetSliderRange(contrastSlider, section.contrastValue);
        SetSliderRange(sharpnessSlider, section.sharpnessValue);
        return;
    }
    // Narrowing a range can move the slider, and quiet_ keeps OnHScroll from treating that as
    // input.
    ++quiet_;
    for (UINT id : {brightnessSlider, contrastSlider, sharpnessSlider})
        if (CSliderCtrl* slider = item<CSliderCtrl>(id))
            slider->SetRange(-100, 100, true);
    --quiet_;
    bool changed = false;
    for (std::int32_t* v : {&o.brightnessValue, &o.contrastValue, &o.sharpnessValue}) {
        // With the limit on, 150 becomes 100 and marks a change, while -30 stays and marks none.
        const std::int32_t clamped = std::clamp(*v, -100, 100);
        changed |= clamped != *v;
        *v = clamped;
    }
    // One request covers all three values, and none is made if every value already fitted.
    if (changed)
        RequestPreview(4);
}

void DigitalizeFilterTab::OnLimitChanged()
{
    // The save is what brings the box's new state into effectLimit. It also has to read the
    // sliders before their ranges shrink, so that a clamped value is noticed. The load at the end
    // shows the result in the edits.
    Exchange(true);
    ApplyEffectLimits();
    Exchange(false);
}

void DigitalizeFilterTab::OnRotateTrim()
{
    // The dialog works on the scanned bitmap and draws in the preview window, so nothing is opened
    // unless both exist.
    if (!page || !page->cache.scan.HasBitmap() || (page->previewDlg.GetSafeHwnd() == nullHwnd))
        return;
    ImportPreviewDlg& preview = page->previewDlg;
    // Remembered so that a window opened only for the dialog is emptied and hidden again, while
    // one the user already had open stays.
    const bool wasVisible = preview.IsWindowVisible();
    preview.Clear();
    if (!wasVisible)
        preview.ShowWindow(true);
    DesitalizeRotateAndTrimmingDlg dialog(option, section, page->cache.scan, preview, this);
    // DoModal returns once the dialog is closed. Only OK asks for a new preview, from stage 3.
    if (dialog.DoModal() == IDOK)
        RequestPreview(3);
    if (!wasVisible) {
        preview.Clear();
        preview.ShowWindow(false);
    }
}

} // namespace Kestrova
