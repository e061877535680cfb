// The tabs that act on the trace lines and the solid lines: colour change
// and width per trace colour, dust removal, solid-line density and the
// closing of line gaps.
#include "dialog/import/data/import_data.h"
#include "dialog/import/import_page_digitalize.h"
#include "dialog/import/tab/digitalize_tab_dlg.h"

#include "afx/cmd/control_commands.h"
#include "afx/dlg/controls.h"
#include "afx/dlg/data_exchange.h"

namespace Kestrova {

namespace {

// Turns a colour row into its own named setting, so callers can loop over the rows: row 3 gives
// s.lineWidth3. The index is not checked and must lie in 0 to TraceColorCount - 1. The result
// refers into s, so it is valid only as long as the section is.
const DigitalizeTabDlg::Item& widthItem(Property::ImportOptionSection& s, int row)
{
    // The list has to name one setting per trace colour. With a larger TraceColorCount the entries
    // past the seventh would be null, and the return below would dereference them.
    const DigitalizeTabDlg::Item* items[TraceColorCount] = {&s.lineWidth0, &s.lineWidth1, &s.lineWidth2, &s.lineWidth3,
                                                            &s.lineWidth4, &s.lineWidth5, &s.lineWidth6};
    return *items[row];
}

} // namespace

// -------------------------------------------------------- colour change

DigitalizeChangeTab::DigitalizeChangeTab(ImportData& data, CImportPageDigitalize* owner)
    : DigitalizeTabDlg(6499, 8, data, owner)
{
}

// Row r pairs check box 1536 + r with combo box 768 + r, so row 2 is 1538 and 770. The same DDX
// calls serve both directions, while the enabling at the end belongs to loading alone.
void DigitalizeChangeTab::DoDataExchange(CDataExchange* dx)
{
    // The base's OnInitDialog asks for a save before it has loaded the controls. Without this
    // return the record would take over the controls' blank starting state.
    if (lock && dx->m_bSaveAndValidate)
        return;
    for (UINT row = 0; row < TraceColorCount; ++row) {
        DDX_Check(dx, 1536 + row, option.colorChange[row].on);
        DDX_CBIndex(dx, 768 + row, option.colorChange[row].target);
    }
    // The stored values go through Validate against the section's settings before this returns.
    // The enabled state is not refreshed on a save, so a newly ticked row needs a load to free its
    // combo box.
    if (dx->m_bSaveAndValidate) {
        option.Validate(section);
        return;
    }
    for (UINT row = 0; row < TraceColorCount; ++row)
        enable(768 + row, option.colorChange[row].on);
}

bool DigitalizeChangeTab::OnControl(UINT id, UINT code)
{
    using Row = ControlCommand<DigitalizeChangeTab>;
    // The id ranges span the seven rows of each control kind. The handlers only ask for stage 8
    // and store nothing; the new values enter the record through a saving exchange.
    static constexpr Row rows[] = {
        {BN_CLICKED, 1536, 1542, [](auto& tab, UINT) { tab.RequestPreview(8); }},
        {CBN_SELCHANGE, 768, 774, [](auto& tab, UINT) { tab.RequestPreview(8); }},
    };
    return runControlCommand(*this, rows, id, code);
}

// ---------------------------------------------------------- line width

DigitalizeWidthTab::DigitalizeWidthTab(ImportData& data, CImportPageDigitalize* owner)
    : DigitalizeTabDlg(6500, 8, data, owner)
{
}

// Called by the base's OnInitDialog before the values are loaded, because a slider cuts a position
// down to the range it has at that moment.
void DigitalizeWidthTab::SetRanges()
{
    for (int row = 0; row < TraceColorCount; ++row)
        SetSliderRange(UINT(2128 + row), widthItem(section, row));
}

// The width is shown twice, in a slider and in an edit, but a save reads it from the slider alone.
// Typed text gets in through OnSliderEditChanged, which also moves the slider to match.
void DigitalizeWidthTab::DoDataExchange(CDataExchange* dx)
{
    if (lock && dx->m_bSaveAndValidate)
        return;
    for (UINT row = 0; row < TraceColorCount; ++row)
        DDX_Check(dx, 1536 + row, option.lineWidth[row].on);
    if (dx->m_bSaveAndValidate) {
        // The slider is exchanged by DDX only when saving. Loading goes through setSliderPos
        // instead, which raises quiet_ so that OnHScroll does not take the move for one by the
        // user.
        for (UINT row = 0; row < TraceColorCount; ++row)
            DDX_Slider(dx, 2128 + row, option.lineWidth[row].width);
        option.Validate(section);
        return;
    }
    for (UINT row = 0; row < TraceColorCount; ++row) {
        SetDlgItemText(592 + row, QString::number(option.lineWidth[row].width));
        setSliderPos(2128 + row, option.lineWidth[row].width);
        enable(592 + row, option.lineWidth[row].on);
        enable(2128 + row, option.lineWidth[row].on);
    }
}

// Tells the base's OnHScroll which width a slider changes and which edit has to follow. Slider
// 2130 gives edit 594 and row 2. For a foreign id editId is left as it was, so callers must test
// the pointer first.
std::int32_t* DigitalizeWidthTab::FindSliderField(UINT sliderId, UINT& editId)
{
    if (sliderId < 2128 || sliderId > 2134)
        return nullptr;
    editId = 592 + (sliderId - 2128);
    return &option.lineWidth[sliderId - 2128].width;
}

// A 0 means that Enter in this edit asks for no preview, since the base requests one only for a
// nonzero id.
std::int32_t DigitalizeWidthTab::EnterTimerId(UINT editId) const { return editId >= 592 && editId <= 598 ? 8 : 0; }

bool DigitalizeWidthTab::OnControl(UINT id, UINT code)
{
    using Row = ControlCommand<DigitalizeWidthTab>;
    // The edit handler derives slider and row from the id: edit 594 belongs to slider 2130 and row
    // 2. Its last argument 0 stands for the tab's default stage, which the constructor sets to 8.
    static constexpr Row rows[] = {
        {BN_CLICKED, 1536, 1542, [](auto& tab, UINT) { tab.RequestPreview(8); }},
        {EN_CHANGE, 592, 598,
         [](auto& tab, UINT id) {
             tab.OnSliderEditChanged(id, 2128 + (id - 592), tab.option.lineWidth[id - 592].width, 0);
         }},
    };
    return runControlCommand(*this, rows, id, code);
}

// ------------------------------------------------------------------ dust

DigitalizeEraseDustTab::DigitalizeEraseDustTab(ImportData& data, CImportPageDigitalize* owner)
    : DigitalizeTabDlg(6501, 8, data, owner)
{
}

// The two sizes are written to their edits on a load but not read on a save. They enter the record
// as they are typed, through OnEditChanged, so an edit left empty keeps the last number.
void DigitalizeEraseDustTab::DoDataExchange(CDataExchange* dx)
{
    if (lock && dx->m_bSaveAndValidate)
        return;
    ImportOption& o = option;
    DDX_Check(dx, 1536, o.paintDustOn);
    DDX_Check(dx, 1537, o.lineDustOn);
    // The value is the index within the radio group: 0 for button 1792, 1 for 1793.
    DDX_Radio(dx, 1792, o.dustByTraceLines);
    if (dx->m_bSaveAndValidate) {
        o.Validate(section);
        return;
    }
    SetDlgItemText(592, QString::number(o.paintDustSize));
    SetDlgItemText(593, QString::number(o.lineDustSize));
    for (UINT id : {1792u, 1793u, 592u})
        enable(id, o.paintDustOn);
    enable(593, o.lineDustOn);
    // The line dust controls are shown only with line images that are to be binarised. Hiding them
    // does not clear lineDustOn or lineDustSize, so the setting is back when the row reappears.
    const bool lineRow = importData.data.switches.withLineImages && o.binarize;
    for (UINT id : {1537u, 593u, 512u})
        show(id, lineRow);
}

// The two edits belong to different stages, so Enter cannot simply use the tab's default.
std::int32_t DigitalizeEraseDustTab::EnterTimerId(UINT editId) const
{
    return editId == 592 ? 8 : editId == 593 ? 10 : 0;
}

bool DigitalizeEraseDustTab::OnControl(UINT id, UINT code)
{
    using Row = ControlCommand<DigitalizeEraseDustTab>;
    // Paint dust passes 0 and so falls back to the default stage 8. Line dust has to name 10
    // everywhere, or a change to it would ask for stage 8 as well.
    static constexpr Row rows[] = {
        {EN_CHANGE, 592, [](auto& tab, UINT) { tab.OnEditChanged(592, tab.option.paintDustSize, 0); }},
        {EN_CHANGE, 593, [](auto& tab, UINT) { tab.OnEditChanged(593, tab.option.lineDustSize, 10); }},
        {BN_CLICKED, 1536, [](auto& tab, UINT) { tab.RequestPreview(8); }},
        {BN_CLICKED, 1792, 1793, [](auto& tab, UINT) { tab.RequestPreview(8); }},
        {BN_CLICKED, 1537, [](auto& tab, UINT) { tab.RequestPreview(10); }},
    };
    return runControlCommand(*this, rows, id, code);
}

// ------------------------------------------------------------ dark line

DigitalizeDarkLineTab::DigitalizeDarkLineTab(ImportData& data, CImportPageDigitalize* owner)
    : DigitalizeTabDlg(6502, 10, data, owner)
{
}

void DigitalizeDarkLineTab::SetRanges() { SetSliderRange(2128, section.lineDensity); }

// Density follows the same scheme as the line widths: a save takes it from the slider, a load
// writes both slider and edit. Each combo box is usable only while its check box is on, but its
// index is exchanged either way.
void DigitalizeDarkLineTab::DoDataExchange(CDataExchange* dx)
{
    if (lock && dx->m_bSaveAndValidate)
        return;
    ImportOption& o = option;
    DDX_Check(dx, 1536, o.syncBlack);
    DDX_Check(dx, 1537, o.constantDensity);
    DDX_CBIndex(dx, 768, o.syncRegion);
    DDX_CBIndex(dx, 769, o.samplingUnit);
    if (dx->m_bSaveAndValidate) {
        DDX_Slider(dx, 2128, o.lineDensity);
        o.Validate(section);
        return;
    }
    SetDlgItemText(592, QString::number(o.lineDensity));
    setSliderPos(2128, o.lineDensity);
    enable(768, o.syncBlack);
    enable(769, o.constantDensity);
}

// The tab has a single slider, so every other id is refused and OnHScroll then ignores the move.
std::int32_t* DigitalizeDarkLineTab::FindSliderField(UINT sliderId, UINT& editId)
{
    if (sliderId != 2128)
        return nullptr;
    editId = 592;
    return &option.lineDensity;
}

std::int32_t DigitalizeDarkLineTab::EnterTimerId(UINT editId) const { return editId == 592 ? 10 : 0; }

bool DigitalizeDarkLineTab::OnControl(UINT id, UINT code)
{
    using Row = ControlCommand<DigitalizeDarkLineTab>;
    // The 0 given for the density edit resolves to this tab's default, stage 10, the same one the
    // check boxes and combo boxes name.
    static constexpr Row rows[] = {
        {EN_CHANGE, 592, [](auto& tab, UINT) { tab.OnSliderEditChanged(592, 2128, tab.option.lineDensity, 0); }},
        {BN_CLICKED, 1536, 1537, [](auto& tab, UINT) { tab.RequestPreview(10); }},
        {CBN_SELCHANGE, 768, 769, [](auto& tab, UINT) { tab.RequestPreview(10); }},
    };
    return runControlCommand(*this, rows, id, code);
}

// --------------------------------------------------------------- repair

DigitalizeRepairLineTab::DigitalizeRepairLineTab(ImportData& data, std::int32_t& allVisible, std::int32_t& pending,
                                                 CImportPageDigitalize* owner)
    : DigitalizeTabDlg(6503, 9, data, owner), allTraceLinesVisible(allVisible), repairPending(pending)
{
}

// The exclusion width is only displayed here; it is stored by OnEditChanged while the user types.
void DigitalizeRepairLineTab::DoDataExchange(CDataExchange* dx)
{
    if (lock && dx->m_bSaveAndValidate)
        return;
    ImportOption& o = option;
    DDX_Check(dx, 1536, o.repairOn);
    DDX_Check(dx, 1537, o.autoConnectOnPreview);
    DDX_Check(dx, 1538, o.noConnectInWholePreview);
    DDX_Check(dx, 1539, o.showIntermediate);
    DDX_CBIndex(dx, 768, o.gapLength);
    DDX_CBIndex(dx, 769, o.connectColor);
    if (dx->m_bSaveAndValidate) {
        o.Validate(section);
        return;
    }
    SetDlgItemText(592, QString::number(o.exclusionWidth));
    for (UINT id : {768u, 769u, 1537u, 1538u})
        enable(id, o.repairOn);
    // Connecting by hand needs all four conditions, so with autoConnectOnPreview ticked the button
    // stays grey even if a repair is pending. The two flags are looked at only during a load, so a
    // change to them shows after the next Exchange(false).
    enable(1280, o.repairOn && allTraceLinesVisible && repairPending && !o.autoConnectOnPreview);
}

std::int32_t DigitalizeRepairLineTab::EnterTimerId(UINT editId) const { return editId == 592 ? 9 : 0; }

bool DigitalizeRepairLineTab::OnControl(UINT id, UINT code)
{
    using Row = ControlCommand<DigitalizeRepairLineTab>;
    // Box 1538 is kept out of the neighbouring ranges because it must not ask for a preview. It
    // has its own handler, which only stores and redisplays.
    static constexpr Row rows[] = {
        {EN_CHANGE, 592, [](auto& tab, UINT) { tab.OnEditChanged(592, tab.option.exclusionWidth, 0); }},
        {CBN_SELCHANGE, 768, 769, [](auto& tab, UINT) { tab.RequestPreview(9); }},
        {BN_CLICKED, 1536, 1537, [](auto& tab, UINT) { tab.RequestPreview(9); }},
        {BN_CLICKED, 1539, [](auto& tab, UINT) { tab.RequestPreview(9); }},
        {BN_CLICKED, 1538, [](auto& tab, UINT) { tab.OnWholePreviewOptionChanged(); }},
        {BN_CLICKED, 1280, [](auto& tab, UINT) { tab.OnConnectNow(); }},
    };
    return runControlCommand(*this, rows, id, code);
}

// Saves the box and loads the validated record back into the controls, without a preview request.
void DigitalizeRepairLineTab::OnWholePreviewOptionChanged()
{
    Exchange(true);
    Exchange(false);
}

void DigitalizeRepairLineTab::OnConnectNow()
{
    // The run below works from the record, so the controls have to be stored first.
    Exchange(true);
    if (page) {
        // The connection is switched on for this one run and the user's choice is put back
        // afterwards. The preview is therefore run directly: a request through RequestPreview is
        // delayed and would find the flag already restored.
        const bool autoConnect = option.autoConnectOnPreview;
        option.autoConnectOnPreview = true;
        page->RunPanePreview(9);
        option.autoConnectOnPreview = autoConnect;
        repairPending = 0;
    }
    // Loading comes last, when repairPending is 0, so that the button turns grey.
    Exchange(false);
}

} // namespace Kestrova
