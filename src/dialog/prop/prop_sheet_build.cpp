#include "dialog/prop/prop_sheet_build.h"

#include "afx/cmd/control_commands.h"
#include "common/error/message_box.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace Kestrova::Property {

namespace {

constexpr UINT factoryButton = 1280;
constexpr UINT currentButton = 1281;
constexpr UINT lowMemoryText = 4290;

enum : UINT {
    idRadioA = 1792,
    idRadioB = 1793,
    idRadioC = 1794,
    idRadioD = 1795,
    idRadioE = 1796,
    idRadioF = 1797,
    idCheckA = 1536,
    idCheckB = 1537,
    idBar0 = 2048,
    idNumA = 592,
    idNumB = 593,
    idNumC = 594,
    idNumD = 595,
    idNumE = 596,
    idComboA = 768,
    idComboB = 769,
    idSpinA = 1872,
    idSpinB = 1873,
    idSpinC = 1874,
};

} // namespace

// ------------------------------------------------------------------ base

PropPageBuildBase::PropPageBuildBase(UINT templateId, const bool* editable)
    : CPropertyPage(templateId), editable_(editable && *editable)
{
}

const MessageMap* PropPageBuildBase::GetThisMessageMap()
{
    static constexpr MessageMapEntry entries[] = {
        onMessage<&PropPageBuildBase::OnHScroll>(WM_HSCROLL),
    };
    static constexpr MessageMap map{&CDialog::GetThisMessageMap, entries};
    return &map;
}

const MessageMap* PropPageBuildBase::GetMessageMap() const { return GetThisMessageMap(); }

bool PropPageBuildBase::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The pages set their radio buttons from the record, group by group.
    for (UINT id = idRadioA; id <= idRadioF; ++id)
        if (auto* b = item<CButton>(id))
            b->button()->setAutoExclusive(false);
    Refresh();
    ready_ = true;
    return true;
}

bool PropPageBuildBase::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = commandId(wParam);
    const UINT code = commandCode(wParam);
    if (!ready_)
        return CPropertyPage::OnCommand(wParam, lParam);
    if (code == BN_CLICKED && (id == factoryButton || id == currentButton)) {
        if (id == factoryButton)
            TakeFactory();
        else
            TakeCurrent();
        Refresh();
        return true;
    }
    if (code == EN_CHANGE && numbers_.count(id)) {
        const auto [low, high] = limits_.at(id);
        const TypedNumber typed = TypedNumber::of(GetDlgItemText(id), low, high);
        if (!typed.value)
            return true;
        if (typed.replaceText)
            setNumber(id, int(*typed.value));
        Typed(id, int(*typed.value));
        return true;
    }
    if (code == BN_CLICKED) {
        Clicked(id);
        return true;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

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

void PropPageBuildBase::enable(std::initializer_list<UINT> ids)
{
    for (UINT id : ids)
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(editable_);
}

void PropPageBuildBase::check(UINT id, bool checked) { CheckDlgButton(id, checked ? BST_CHECKED : BST_UNCHECKED); }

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

void PropPageBuildBase::setBar(UINT id, const DataMinMaxT<int>& item, int value)
{
    if (auto* bar = this->item<CScrollBar>(id)) {
        bar->SetScrollRange(item.minimum(), item.maximum(), false);
        bar->SetScrollPos(value, true);
    }
}

void PropPageBuildBase::scrollField(UINT barId, UINT numberId, UINT code, int pos, int& field,
                                    const DataMinMaxT<int>& item)
{
    field = ScrolledValue(code, pos, field, item.minimum(), item.maximum());
    ClampToRange(field, item);
    if (auto* bar = this->item<CScrollBar>(barId))
        bar->SetScrollPos(field, false);
    setNumber(numberId, field);
}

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
    : PropPageBuildBase(4432, editable), values(values)
{
}

void PropPageBuild1::Refresh()
{
    const BuildSection& s = *values.section;
    if (missing({idRadioA, idRadioB, idRadioC, idRadioD, idCheckA, idBar0})) {
        PostMessage(WM_CLOSE);
        return;
    }
    check(idRadioB, values.lineFromPaint);
    check(idRadioA, !values.lineFromPaint);
    check(idRadioC, values.lineGrayscale);
    check(idRadioD, !values.lineGrayscale);
    check(idCheckA, values.lineHist);
    number(idNumA, s.lineHistNode());
    number(idNumB, s.lineBlack());
    setBar(idBar0, s.lineHistNode(), values.histNode);
    setNumber(idNumA, values.histNode);
    setNumber(idNumB, values.black);
    const LineVisibility v = LineVisibility::of(values);
    show({515, idRadioA, idRadioB}, true);
    show({516, idRadioC, idRadioD}, v.useLineGroup);
    show({idCheckA}, v.histCheck);
    show({512, idBar0, 513, idNumA}, v.histRow);
    show({idNumB, 514}, v.threshold);
    show({517}, !editable_);
    enable({factoryButton, currentButton, idRadioA, idRadioB, idRadioC, idRadioD, idCheckA, idBar0, idNumA, idNumB});
}

void PropPageBuild1::Clicked(UINT id)
{
    switch (id) {
    case idRadioA: values.lineFromPaint = false; break;
    case idRadioB: values.lineFromPaint = true; break;
    case idRadioC: values.lineGrayscale = true; break;
    case idRadioD: values.lineGrayscale = false; break;
    case idCheckA: values.lineHist = !values.lineHist; break;
    default: return;
    }
    Refresh();
}

void PropPageBuild1::Typed(UINT id, int value)
{
    if (id == idNumB) {
        values.black = value;
    } else if (id == idNumA && value != values.histNode) {
        values.histNode = value;
        if (auto* bar = item<CScrollBar>(idBar0))
            bar->SetScrollPos(value);
    }
}

void PropPageBuild1::Scrolled(UINT id, UINT code, int pos)
{
    if (id == idBar0)
        scrollField(idBar0, idNumA, code, pos, values.histNode, values.section->lineHistNode());
}

bool PropPageBuild1::OnApply()
{
    values.applyTo(*values.section);
    return CPropertyPage::OnApply();
}

// ---------------------------------------------------------------- page 2

PropPageBuild2::PropPageBuild2(CompletionValues& values, const bool* editable)
    : PropPageBuildBase(4448, editable), values(values)
{
}

bool PropPageBuild2::OnInitDialog()
{
    PropPageBuildBase::OnInitDialog();
    show({idRadioC, idRadioD}, values.useLine && *values.useLine);
    return true;
}

void PropPageBuild2::Refresh()
{
    const BuildSection& s = *values.section;
    if (missing({idRadioA, idRadioB, idRadioC, idRadioD, idCheckA, idCheckB, idBar0, idComboA, idComboB})) {
        OnCancel();
        return;
    }
    static const std::vector<UDACCEL> accel{{0, 1}, {2, 2}, {4, 5}};
    const std::pair<UINT, const BuildSection::IntItem*> spins[] = {
        {idSpinA, &s.paintSlimLineWidth()}, {idSpinB, &s.paintCornerDegree()}, {idSpinC, &s.paintCornerFlag()}};
    const UINT buddies[] = {idNumA, idNumC, idNumD};
    for (std::size_t i = 0; i < std::size(spins); ++i)
        if (auto* spin = item<CSpinButtonCtrl>(spins[i].first)) {
            spin->SetBuddy(item<CEdit>(buddies[i]));
            spin->SetRange32(spins[i].second->minimum(), spins[i].second->maximum());
            spin->SetAccel(accel);
        }
    checkMethods();
    number(idNumB, s.paint2LineLocation());
    setBar(idBar0, s.paint2LineLocation(), values.location);
    setNumber(idNumB, values.location);
    check(idCheckA, values.slimLine);
    if (auto* c = item<CComboBox>(idComboA))
        c->SetCurSel(values.slimLocation);
    number(idNumA, s.paintSlimLineWidth());
    setNumber(idNumA, values.slimWidth);
    if (auto* c = item<CComboBox>(idComboB))
        c->SetCurSel(values.slimScale);
    check(idCheckB, values.corner);
    number(idNumC, s.paintCornerDegree());
    number(idNumD, s.paintCornerFlag());
    setNumber(idNumC, values.cornerDegree);
    setNumber(idNumD, values.cornerFlag);
    applyVisibility();
    show({518}, !editable_);
    enable({idRadioA, idRadioB, idRadioC, idRadioD, idRadioE,      idRadioF,     idNumA,
            idNumB,   idNumC,   idNumD,   idSpinA,  idSpinB,       idSpinC,      idCheckA,
            idCheckB, idComboA, idComboB, idBar0,   factoryButton, currentButton});
}

void PropPageBuild2::applyVisibility()
{
    const CompletionVisibility v = CompletionVisibility::of(values);
    show({512, idBar0, 513, idNumB, 514}, v.lightDarkRow);
    show({idCheckA}, v.thinCheck);
    show({idComboA, idNumA, idSpinA, idComboB, idRadioE, idRadioF}, v.thinRow);
    show({idCheckB}, v.cornerCheck);
    show({idNumC, idSpinB, 515, 516, idNumD, idSpinC, 517}, v.cornerRow);
}

void PropPageBuild2::Clicked(UINT id)
{
    switch (id) {
    case idRadioB: values.paint = true, values.paintMid = false; break;
    case idRadioA: values.paint = true, values.paintMid = true; break;
    case idRadioC: values.paint = false, values.paintSmooth = false; break;
    case idRadioD: values.paint = false, values.paintSmooth = true; break;
    case idRadioE: values.slimPass = 0; break;
    case idRadioF: values.slimPass = 1; break;
    case idCheckA: values.slimLine = !values.slimLine; break;
    case idCheckB: values.corner = !values.corner; break;
    default: return;
    }
    checkMethods();
    applyVisibility();
}

// The method radios and the two thinning passes, from the record.
void PropPageBuild2::checkMethods()
{
    const CompletionVisibility v = CompletionVisibility::of(values);
    check(idRadioB, v.methods[0]);
    check(idRadioA, v.methods[1]);
    check(idRadioC, v.methods[2]);
    check(idRadioD, v.methods[3]);
    check(idRadioE, values.slimPass == 0);
    check(idRadioF, values.slimPass != 0);
}

bool PropPageBuild2::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = commandId(wParam);
    if (ready_ && commandCode(wParam) == CBN_SELCHANGE && (id == idComboA || id == idComboB)) {
        if (auto* c = item<CComboBox>(id))
            (id == idComboA ? values.slimLocation : values.slimScale) = std::max(0, c->GetCurSel());
        return true;
    }
    return PropPageBuildBase::OnCommand(wParam, lParam);
}

void PropPageBuild2::Typed(UINT id, int value)
{
    int* field = id == idNumA   ? &values.slimWidth
                 : id == idNumB ? &values.location
                 : id == idNumC ? &values.cornerDegree
                 : id == idNumD ? &values.cornerFlag
                                : nullptr;
    if (!field || *field == value)
        return;
    *field = value;
    if (id == idNumB)
        setBar(idBar0, values.section->paint2LineLocation(), value);
}

void PropPageBuild2::Scrolled(UINT id, UINT code, int pos)
{
    if (id == idBar0)
        scrollField(idBar0, idNumB, code, pos, values.location, values.section->paint2LineLocation());
}

bool PropPageBuild2::OnApply()
{
    values.applyTo(*values.section);
    return CPropertyPage::OnApply();
}

// ---------------------------------------------------------------- page 3

PropPageBuild3::PropPageBuild3(SearchValues& values, const bool* editable)
    : PropPageBuildBase(4464, editable), values(values)
{
}

void PropPageBuild3::Refresh()
{
    const auto fields = values.fields();
    const auto items = SearchValues::items(*values.section);
    for (UINT row = 0; row < 5; ++row) {
        setBar(idBar0 + row, *items[row], *fields[row]);
        number(idNumA + row, *items[row]);
        setNumber(idNumA + row, *fields[row]);
    }
    show({518}, !editable_);
    enable({idNumA, idNumB, idNumC, idNumD, idNumE, idBar0, idBar0 + 1, idBar0 + 2, idBar0 + 3, idBar0 + 4,
            factoryButton, currentButton});
}

void PropPageBuild3::Typed(UINT id, int value)
{
    const UINT row = id - idNumA;
    if (row >= 5)
        return;
    int& field = *values.fields()[row];
    if (field == value)
        return;
    field = value;
    if (auto* bar = item<CScrollBar>(idBar0 + row))
        bar->SetScrollPos(value);
}

void PropPageBuild3::Scrolled(UINT id, UINT code, int pos)
{
    const UINT row = id - idBar0;
    if (row < 5)
        scrollField(id, idNumA + row, code, pos, *values.fields()[row], *SearchValues::items(*values.section)[row]);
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
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    AddPage(&page1);
    AddPage(&page2);
    AddPage(&page3);
}

PropSheetBuild::~PropSheetBuild() = default;

} // namespace Kestrova::Property
