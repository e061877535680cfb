/*
 * Runs a property sheet of three pages that edit working records taken from one BuildSection.
 * Control events enter through the shared base's OnCommand and OnHScroll, which sort them and hand
 * them to the page's Clicked, Typed or Scrolled; these change the record and bring dependent
 * controls into line. Refresh goes the other way and writes the whole record to the controls, at
 * start and after either of the two reload buttons. Edits stay in the record until the page's
 * OnApply copies it into the section. The base holds back its own handling until the first Refresh
 * is done.
 */
#include "dialog/prop/prop_sheet_build.h"

#include "afx/cmd/control_commands.h"
#include "common/error/message_box.h"
#include "resource_ids.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace Kestrova::Property {

namespace {

// The shared OnCommand tests these two ids for every page, so all three templates must use them
// for the same pair of buttons.
constexpr UINT factoryButton = IDC_BUTTON_1;
constexpr UINT currentButton = IDC_BUTTON_2;
constexpr UINT lowMemoryText = IDS_OUT_OF_MEMORY;

} // namespace

// ------------------------------------------------------------------ base

PropPageBuildBase::PropPageBuildBase(UINT templateId, const bool* editable)
    : CPropertyPage(templateId), editable_(editable && *editable)
{
}

const MessageMap* PropPageBuildBase::GetThisMessageMap()
{
    // Entries and map are static because the caller gets a pointer that outlives this call.
    // Messages without an entry here go on to CDialog's map.
    static constexpr MessageMapEntry entries[] = {
        onMessage<&PropPageBuildBase::OnHScroll>(WM_HSCROLL),
    };
    static constexpr MessageMap map{&CDialog::GetThisMessageMap, entries};
    return &map;
}

const MessageMap* PropPageBuildBase::GetMessageMap() const { return GetThisMessageMap(); }

// Turns off Qt's automatic exclusion first: it treats all radio buttons under one parent as a
// single group, so checking one of a second group would clear the first, and the checked button
// could not be unchecked by code. The loop relies on IDC_RADIO_1 to IDC_RADIO_6 being consecutive
// and skips ids the template lacks.
bool PropPageBuildBase::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The pages set their radio buttons from the record, group by group.
    for (UINT id = IDC_RADIO_1; id <= IDC_RADIO_6; ++id)
        if (auto* b = item<CButton>(id))
            b->button()->setAutoExclusive(false);
    Refresh();
    // Set last, so that notifications raised while Refresh first fills the controls go to
    // CPropertyPage and do not change the record.
    ready_ = true;
    return true;
}

bool PropPageBuildBase::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = commandId(wParam);
    const UINT code = commandCode(wParam);
    if (!ready_)
        return CPropertyPage::OnCommand(wParam, lParam);
    // Has to come before the general click branch, which would swallow these two ids. The record
    // may change in any field, hence the full Refresh.
    if (code == BN_CLICKED && (id == factoryButton || id == currentButton)) {
        if (id == factoryButton)
            TakeFactory();
        else
            TakeCurrent();
        Refresh();
        return true;
    }
    // number() enters an id in both numbers_ and limits_, so a field found in the first has its
    // range in the second. Text that yields no value, such as a half-finished entry, counts as
    // handled but leaves the record as it was.
    if (code == EN_CHANGE && numbers_.count(id)) {
        const auto [low, high] = limits_.at(id);
        const TypedNumber typed = TypedNumber::of(GetDlgItemText(id), low, high);
        if (!typed.value)
            return true;
        // The text is rewritten only on request, because setting it on each keystroke would throw
        // the caret to the end.
        if (typed.replaceText)
            setNumber(id, int(*typed.value));
        Typed(id, int(*typed.value));
        return true;
    }
    // Every other click ends here, even if the page's Clicked ignores the id; CPropertyPage does
    // not see it.
    if (code == BN_CLICKED) {
        Clicked(id);
        return true;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

// Accepts only scroll bars that are this page's own controls; other senders get the default
// handling. The low word of wParam is the scroll code and the high word a signed position:
// 0x00FB0005 gives code 5 and position 251, while a high word of 0xFFFE gives -2. Positions
// therefore fit only within -32768 to 32767.
LRESULT PropPageBuildBase::OnHScroll(WPARAM wParam, LPARAM lParam)
{
    CWnd* bar = CWnd::FromHandle(HWND(lParam));
    if (!ready_ || !bar || !dynamic_cast<CScrollBar*>(bar) || GetDlgItem(bar->GetDlgCtrlID()) != bar)
        return DefWindowProc(WM_HSCROLL, wParam, lParam);
    Scrolled(bar->GetDlgCtrlID(), UINT(wParam & 0xFFFF), int(std::int16_t(wParam >> 16)));
    return 0;
}

void PropPageBuildBase::show(std::initializer_list<UINT> ids, bool shown)
{
    for (UINT id : ids)
        if (CWnd* w = GetDlgItem(id))
            w->ShowWindow(shown);
}

// Takes no flag, unlike show: the whole page is either editable or locked. The state was read once
// in the constructor, where a null pointer counts as locked.
void PropPageBuildBase::enable(std::initializer_list<UINT> ids)
{
    for (UINT id : ids)
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(editable_);
}

void PropPageBuildBase::check(UINT id, bool checked) { CheckDlgButton(id, checked ? BST_CHECKED : BST_UNCHECKED); }

// The validator is wider than the item's range so that intermediate text can be typed. With a
// range of 10 to 200 it admits 0 to 999999, so the 5 on the way to 50 gets through; the real
// limits go to limits_ for OnCommand. Later calls for the same id return early, so the first range
// stays in force.
void PropPageBuildBase::number(UINT id, const DataMinMaxT<int>& item)
{
    auto* edit = this->item<CEdit>(id);
    if (!edit)
        return;
    // Once per field: a new range makes a new validator. The field takes
    // what the validator lets through; the page clamps.
    auto& field = numbers_[id];
    if (field)
        return;
    field = std::make_unique<NumberEdit>();
    field->attach(edit);
    field->setIntegerRange(std::min(0, item.minimum()), std::max<long long>(item.maximum(), 999999));
    limits_[id] = {item.minimum(), item.maximum()};
}

void PropPageBuildBase::setNumber(UINT id, int value)
{
    if (auto* edit = item<CEdit>(id))
        edit->edit()->setText(QString::number(value));
}

// The range goes first, without a redraw, because a scroll bar confines a new position to the
// range it has at that moment.
void PropPageBuildBase::setBar(UINT id, const DataMinMaxT<int>& item, int value)
{
    if (auto* bar = this->item<CScrollBar>(id)) {
        bar->SetScrollRange(item.minimum(), item.maximum(), false);
        bar->SetScrollPos(value, true);
    }
}

// field refers into the page's record and is also the starting point for relative steps, so it
// must hold the current value on entry. Bar and number are then both set from the clamped result,
// which keeps all three equal.
void PropPageBuildBase::scrollField(UINT barId, UINT numberId, UINT code, int pos, int& field,
                                    const DataMinMaxT<int>& item)
{
    field = ScrolledValue(code, pos, field, item.minimum(), item.maximum());
    ClampToRange(field, item);
    if (auto* bar = this->item<CScrollBar>(barId))
        bar->SetScrollPos(field, false);
    setNumber(numberId, field);
}

// Stops at the first absent control, so the user gets one message however many are lacking. The
// caller must leave Refresh when this returns true.
bool PropPageBuildBase::missing(std::initializer_list<UINT> ids)
{
    for (UINT id : ids)
        if (!GetDlgItem(id)) {
            ShowMessageBox(lowMemoryText, 0, -1, 0);
            return true;
        }
    return false;
}

// ---------------------------------------------------------------- page 1

PropPageBuild1::PropPageBuild1(LineValues& values, const bool* editable)
    : PropPageBuildBase(IDD_BUILD_PAGE_LINE, editable), values(values)
{
}

void PropPageBuild1::Refresh()
{
    const BuildSection& s = *values.section;
    if (missing({IDC_RADIO_1, IDC_RADIO_2, IDC_RADIO_3, IDC_RADIO_4, IDC_CHECK_1, IDC_SCROLL_1})) {
        // Posted rather than sent, so the close is handled after Refresh and its caller have
        // returned.
        PostMessage(WM_CLOSE);
        return;
    }
    check(IDC_RADIO_2, values.lineFromPaint);
    check(IDC_RADIO_1, !values.lineFromPaint);
    check(IDC_RADIO_3, values.lineGrayscale);
    check(IDC_RADIO_4, !values.lineGrayscale);
    check(IDC_CHECK_1, values.lineHist);
    number(IDC_EDIT_1, s.lineHistNode());
    number(IDC_EDIT_2, s.lineBlack());
    setBar(IDC_SCROLL_1, s.lineHistNode(), values.histNode);
    setNumber(IDC_EDIT_1, values.histNode);
    setNumber(IDC_EDIT_2, values.black);
    // Computed from the record on each Refresh, so a click that changes one choice also shows or
    // hides the rows depending on it.
    const LineVisibility v = LineVisibility::of(values);
    show({IDC_LABEL_4, IDC_RADIO_1, IDC_RADIO_2}, true);
    show({IDC_LABEL_5, IDC_RADIO_3, IDC_RADIO_4}, v.useLineGroup);
    show({IDC_CHECK_1}, v.histCheck);
    show({IDC_LABEL_1, IDC_SCROLL_1, IDC_LABEL_2, IDC_EDIT_1}, v.histRow);
    show({IDC_EDIT_2, IDC_LABEL_3}, v.threshold);
    show({IDC_LABEL_6}, !editable_);
    enable({factoryButton, currentButton, IDC_RADIO_1, IDC_RADIO_2, IDC_RADIO_3, IDC_RADIO_4, IDC_CHECK_1, IDC_SCROLL_1,
            IDC_EDIT_1, IDC_EDIT_2});
}

// Radio buttons 1 and 4 stand for false, 2 and 3 for true; the same mapping is written out in
// Refresh and the two must agree. The check box flips the record without reading the control, and
// Refresh then sets the box from the record.
void PropPageBuild1::Clicked(UINT id)
{
    switch (id) {
    case IDC_RADIO_1: values.lineFromPaint = false; break;
    case IDC_RADIO_2: values.lineFromPaint = true; break;
    case IDC_RADIO_3: values.lineGrayscale = true; break;
    case IDC_RADIO_4: values.lineGrayscale = false; break;
    case IDC_CHECK_1: values.lineHist = !values.lineHist; break;
    default: return;
    }
    Refresh();
}

void PropPageBuild1::Typed(UINT id, int value)
{
    if (id == IDC_EDIT_2) {
        values.black = value;
    } else if (id == IDC_EDIT_1 && value != values.histNode) {
        // The record is set before the bar moves, and an unchanged value is skipped, so text
        // written by scrollField does not move the bar a second time.
        values.histNode = value;
        if (auto* bar = item<CScrollBar>(IDC_SCROLL_1))
            bar->SetScrollPos(value);
    }
}

void PropPageBuild1::Scrolled(UINT id, UINT code, int pos)
{
    if (id == IDC_SCROLL_1)
        scrollField(IDC_SCROLL_1, IDC_EDIT_1, code, pos, values.histNode, values.section->lineHistNode());
}

bool PropPageBuild1::OnApply()
{
    values.applyTo(*values.section);
    return CPropertyPage::OnApply();
}

// ---------------------------------------------------------------- page 2

PropPageBuild2::PropPageBuild2(CompletionValues& values, const bool* editable)
    : PropPageBuildBase(IDD_BUILD_PAGE_COMPLETION, editable), values(values)
{
}

bool PropPageBuild2::OnInitDialog()
{
    PropPageBuildBase::OnInitDialog();
    // Done once after the base has run Refresh. Neither Refresh nor applyVisibility shows or hides
    // these two buttons, so the choice lasts while the page is open. A null useLine hides them.
    show({IDC_RADIO_3, IDC_RADIO_4}, values.useLine && *values.useLine);
    return true;
}

void PropPageBuild2::Refresh()
{
    const BuildSection& s = *values.section;
    if (missing({IDC_RADIO_1, IDC_RADIO_2, IDC_RADIO_3, IDC_RADIO_4, IDC_CHECK_1, IDC_CHECK_2, IDC_SCROLL_1,
                 IDC_COMBO_1, IDC_COMBO_2})) {
        OnCancel();
        return;
    }
    // Holding a spin button steps by 1 at first, by 2 after two seconds and by 5 after four.
    static const std::vector<UDACCEL> accel{{0, 1}, {2, 2}, {4, 5}};
    const std::pair<UINT, const BuildSection::IntItem*> spins[] = {{IDC_SPIN_1, &s.paintSlimLineWidth()},
                                                                   {IDC_SPIN_2, &s.paintCornerDegree()},
                                                                   {IDC_SPIN_3, &s.paintCornerFlag()}};
    // Paired with spins by index. IDC_EDIT_2 is left out because it belongs to the scroll bar, so
    // the second spin button drives IDC_EDIT_3 and the third IDC_EDIT_4.
    const UINT buddies[] = {IDC_EDIT_1, IDC_EDIT_3, IDC_EDIT_4};
    for (std::size_t i = 0; i < std::size(spins); ++i)
        if (auto* spin = item<CSpinButtonCtrl>(spins[i].first)) {
            spin->SetBuddy(item<CEdit>(buddies[i]));
            spin->SetRange32(spins[i].second->minimum(), spins[i].second->maximum());
            spin->SetAccel(accel);
        }
    checkMethods();
    number(IDC_EDIT_2, s.paint2LineLocation());
    setBar(IDC_SCROLL_1, s.paint2LineLocation(), values.location);
    setNumber(IDC_EDIT_2, values.location);
    check(IDC_CHECK_1, values.slimLine);
    if (auto* c = item<CComboBox>(IDC_COMBO_1))
        c->SetCurSel(values.slimLocation);
    number(IDC_EDIT_1, s.paintSlimLineWidth());
    setNumber(IDC_EDIT_1, values.slimWidth);
    if (auto* c = item<CComboBox>(IDC_COMBO_2))
        c->SetCurSel(values.slimScale);
    check(IDC_CHECK_2, values.corner);
    number(IDC_EDIT_3, s.paintCornerDegree());
    number(IDC_EDIT_4, s.paintCornerFlag());
    setNumber(IDC_EDIT_3, values.cornerDegree);
    setNumber(IDC_EDIT_4, values.cornerFlag);
    applyVisibility();
    show({IDC_LABEL_7}, !editable_);
    enable({IDC_RADIO_1, IDC_RADIO_2, IDC_RADIO_3, IDC_RADIO_4,  IDC_RADIO_5,   IDC_RADIO_6,  IDC_EDIT_1,
            IDC_EDIT_2,  IDC_EDIT_3,  IDC_EDIT_4,  IDC_SPIN_1,   IDC_SPIN_2,    IDC_SPIN_3,   IDC_CHECK_1,
            IDC_CHECK_2, IDC_COMBO_1, IDC_COMBO_2, IDC_SCROLL_1, factoryButton, currentButton});
}

void PropPageBuild2::applyVisibility()
{
    const CompletionVisibility v = CompletionVisibility::of(values);
    show({IDC_LABEL_1, IDC_SCROLL_1, IDC_LABEL_2, IDC_EDIT_2, IDC_LABEL_3}, v.lightDarkRow);
    show({IDC_CHECK_1}, v.thinCheck);
    show({IDC_COMBO_1, IDC_EDIT_1, IDC_SPIN_1, IDC_COMBO_2, IDC_RADIO_5, IDC_RADIO_6}, v.thinRow);
    show({IDC_CHECK_2}, v.cornerCheck);
    show({IDC_EDIT_3, IDC_SPIN_2, IDC_LABEL_4, IDC_LABEL_5, IDC_EDIT_4, IDC_SPIN_3, IDC_LABEL_6}, v.cornerRow);
}

// Updates only the radio buttons and the visibility, leaving numbers and lists alone. The check
// boxes are not rewritten either: their cases flip the record blindly, so box and record must
// start out equal, which Refresh sees to.
void PropPageBuild2::Clicked(UINT id)
{
    switch (id) {
    case IDC_RADIO_2: values.paint = true, values.paintMid = false; break;
    case IDC_RADIO_1: values.paint = true, values.paintMid = true; break;
    case IDC_RADIO_3: values.paint = false, values.paintSmooth = false; break;
    case IDC_RADIO_4: values.paint = false, values.paintSmooth = true; break;
    case IDC_RADIO_5: values.slimPass = 0; break;
    case IDC_RADIO_6: values.slimPass = 1; break;
    case IDC_CHECK_1: values.slimLine = !values.slimLine; break;
    case IDC_CHECK_2: values.corner = !values.corner; break;
    default: return;
    }
    checkMethods();
    applyVisibility();
}

// The method radios and the two thinning passes, from the record.
void PropPageBuild2::checkMethods()
{
    const CompletionVisibility v = CompletionVisibility::of(values);
    // methods runs in the order radio button 2, 1, 3, 4, not in id order, matching the cases in
    // Clicked.
    check(IDC_RADIO_2, v.methods[0]);
    check(IDC_RADIO_1, v.methods[1]);
    check(IDC_RADIO_3, v.methods[2]);
    check(IDC_RADIO_4, v.methods[3]);
    check(IDC_RADIO_5, values.slimPass == 0);
    check(IDC_RADIO_6, values.slimPass != 0);
}

// List selections are taken here because the base deals only with clicks and number fields. An
// empty selection, reported as -1, is stored as 0.
bool PropPageBuild2::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = commandId(wParam);
    if (ready_ && commandCode(wParam) == CBN_SELCHANGE && (id == IDC_COMBO_1 || id == IDC_COMBO_2)) {
        if (auto* c = item<CComboBox>(id))
            (id == IDC_COMBO_1 ? values.slimLocation : values.slimScale) = std::max(0, c->GetCurSel());
        return true;
    }
    return PropPageBuildBase::OnCommand(wParam, lParam);
}

void PropPageBuild2::Typed(UINT id, int value)
{
    int* field = id == IDC_EDIT_1   ? &values.slimWidth
                 : id == IDC_EDIT_2 ? &values.location
                 : id == IDC_EDIT_3 ? &values.cornerDegree
                 : id == IDC_EDIT_4 ? &values.cornerFlag
                                    : nullptr;
    if (!field || *field == value)
        return;
    *field = value;
    // Only this field has a scroll bar that must follow the typed value.
    if (id == IDC_EDIT_2)
        setBar(IDC_SCROLL_1, values.section->paint2LineLocation(), value);
}

void PropPageBuild2::Scrolled(UINT id, UINT code, int pos)
{
    if (id == IDC_SCROLL_1)
        scrollField(IDC_SCROLL_1, IDC_EDIT_2, code, pos, values.location, values.section->paint2LineLocation());
}

bool PropPageBuild2::OnApply()
{
    values.applyTo(*values.section);
    return CPropertyPage::OnApply();
}

// ---------------------------------------------------------------- page 3

PropPageBuild3::PropPageBuild3(SearchValues& values, const bool* editable)
    : PropPageBuildBase(IDD_BUILD_PAGE_SEARCH, editable), values(values)
{
}

void PropPageBuild3::Refresh()
{
    // fields and items run in parallel: index n in both belongs to scroll bar and number field n.
    // The row arithmetic needs five consecutive ids from IDC_SCROLL_1 and from IDC_EDIT_1.
    const auto fields = values.fields();
    const auto items = SearchValues::items(*values.section);
    for (UINT row = 0; row < 5; ++row) {
        setBar(IDC_SCROLL_1 + row, *items[row], *fields[row]);
        number(IDC_EDIT_1 + row, *items[row]);
        setNumber(IDC_EDIT_1 + row, *fields[row]);
    }
    show({IDC_LABEL_7}, !editable_);
    enable({IDC_EDIT_1, IDC_EDIT_2, IDC_EDIT_3, IDC_EDIT_4, IDC_EDIT_5, IDC_SCROLL_1, IDC_SCROLL_1 + 1,
            IDC_SCROLL_1 + 2, IDC_SCROLL_1 + 3, IDC_SCROLL_1 + 4, factoryButton, currentButton});
}

void PropPageBuild3::Typed(UINT id, int value)
{
    // The subtraction is unsigned, so an id below IDC_EDIT_1 wraps to a huge number and the single
    // comparison rejects ids on both sides. IDC_EDIT_1 + 2 gives row 2.
    const UINT row = id - IDC_EDIT_1;
    if (row >= 5)
        return;
    int& field = *values.fields()[row];
    if (field == value)
        return;
    field = value;
    if (auto* bar = item<CScrollBar>(IDC_SCROLL_1 + row))
        bar->SetScrollPos(value);
}

void PropPageBuild3::Scrolled(UINT id, UINT code, int pos)
{
    const UINT row = id - IDC_SCROLL_1;
    if (row < 5)
        scrollField(id, IDC_EDIT_1 + row, code, pos, *values.fields()[row], *SearchValues::items(*values.section)[row]);
}

bool PropPageBuild3::OnApply()
{
    values.applyTo(*values.section);
    return CPropertyPage::OnApply();
}

// ----------------------------------------------------------------- sheet

PropSheetBuild::PropSheetBuild(const QString& title, BuildSection& section, const bool* editable, CWnd* parent)
    : UiPropertySheet(title, parent, 0), lineValues(LineValues::of(section)),
      completionValues(CompletionValues::of(section)), searchValues(SearchValues::of(section)),
      page1(lineValues, editable), page2(completionValues, editable), page3(searchValues, editable)
{
    // Removes the Apply button; the flag has to be set before the sheet window is created. The
    // pages are added by address as members of the sheet, and their order here is the tab order.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    AddPage(&page1);
    AddPage(&page2);
    AddPage(&page3);
}

PropSheetBuild::~PropSheetBuild() = default;

} // namespace Kestrova::Property
