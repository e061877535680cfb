/*
 * Moves values between dialog controls and variables, in the direction m_bSaveAndValidate gives,
 * and checks them when saving. The DDX_ functions fetch their control through PrepareCtrl, which
 * records its id in lastControl; a failed check reads that id back to place the focus. A DDV_ call
 * therefore belongs directly after the DDX_ call whose value it checks. Failures leave by
 * exception, so a number is assigned only once its text has parsed and fits the type.
 */
#include "afx/dlg/data_exchange.h"

#include "afx/app/winapp.h"
#include "afx/obj/exception.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSlider>

#include <charconv>
#include <cmath>
#include <limits>

namespace NumberText {

// The whole trimmed text must be a decimal integer: " 12 " gives 12, while "12a", "1.5" and a
// number beyond long long give nullopt.
std::optional<long long> parseInteger(const QString& text)
{
    const std::string s = text.trimmed().toStdString();
    if (s.empty())
        return std::nullopt;
    const char* first = s.data();
    // from_chars accepts a minus but no plus, so a plus is stepped over here. A lone "+" then
    // leaves nothing to read and is refused.
    if (*first == '+')
        ++first;
    long long v = 0;
    const auto [end, ec] = std::from_chars(first, s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

std::optional<double> parseDouble(const QString& text)
{
    const std::string s = text.trimmed().toStdString();
    if (s.empty())
        return std::nullopt;
    const char* first = s.data();
    if (*first == '+')
        ++first;
    double v = 0;
    const auto [end, ec] = std::from_chars(first, s.data() + s.size(), v, std::chars_format::general);
    // Reading stops at the first character that cannot belong to the number, so "1,5" ends at the
    // comma and is refused, while "1e3" passes. from_chars also reads "inf" and "nan", which
    // isfinite turns away.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

double leadingDouble(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
        ++p;
    // from_chars takes no plus sign.
    if (p < end && *p == '+' && p + 1 < end && *(p + 1) != '-')
        ++p;
    double value = 0.0;
    const std::from_chars_result read = std::from_chars(p, end, value, std::chars_format::general);
    // from_chars leaves value untouched when the result is out of range, so the sign has to come
    // from the text: "-1e999" becomes -HUGE_VAL.
    if (read.ec == std::errc::result_out_of_range)
        value = *p == '-' ? -HUGE_VAL : HUGE_VAL;
    else if (read.ec != std::errc() || std::isnan(value))
        value = 0.0;
    return value;
}

QString ofDouble(double value)
{
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the length comes from the returned end pointer.
    return ec == std::errc() ? QString::fromLatin1(buffer, int(end - buffer)) : QString();
}

} // namespace NumberText

namespace {

// The exchange's texts (ours).
const QString enterInteger = QStringLiteral("整数を入力してください。");
const QString enterNumber = QStringLiteral("数値を入力してください。");

// Control does not come back from here, because Fail throws. The callers rely on this: they
// dereference their optional right after the call without another test.
void failWith(CDataExchange* dx, const QString& text)
{
    AfxMessageBox(text, MB_OK | MB_ICONWARNING);
    dx->Fail();
}

// A control of a kind not listed here reads as empty text.
QString textOf(CWnd* w)
{
    if (auto* e = dynamic_cast<CEdit*>(w))
        return e->edit()->text();
    if (auto* m = dynamic_cast<CMultiLineEdit*>(w))
        return m->edit()->toPlainText();
    if (auto* c = dynamic_cast<CComboBox*>(w))
        return c->combo()->currentText();
    if (auto* s = dynamic_cast<CStatic*>(w); s && s->label())
        return s->label()->text();
    return {};
}

// A combo box that is not editable keeps its selection; DDX_CBString is the form that selects an
// item by text.
void setText(CWnd* w, const QString& text)
{
    if (auto* e = dynamic_cast<CEdit*>(w))
        e->edit()->setText(text);
    else if (auto* m = dynamic_cast<CMultiLineEdit*>(w))
        m->edit()->setPlainText(text);
    else if (auto* c = dynamic_cast<CComboBox*>(w); c && c->combo()->isEditable())
        c->combo()->setEditText(text);
    else if (auto* s = dynamic_cast<CStatic*>(w); s && s->label())
        s->label()->setText(text);
}

template <typename Int>
void exchangeInteger(CDataExchange* dx, UINT id, Int& value)
{
    CWnd* w = dx->PrepareEditCtrl(id);
    if (!dx->m_bSaveAndValidate) {
        setText(w, QString::number(value));
        return;
    }
    const auto v = NumberText::parseInteger(textOf(w));
    // The text is parsed as long long first, so the limits of the narrower type can be tested
    // before the cast. For unsigned, "-1" parses but lies below 0 and is refused instead of
    // wrapping round.
    if (!v || *v < std::numeric_limits<Int>::min() || *v > std::numeric_limits<Int>::max())
        failWith(dx, enterInteger);
    value = Int(*v);
}

template <typename Float>
void exchangeFloat(CDataExchange* dx, UINT id, Float& value)
{
    CWnd* w = dx->PrepareEditCtrl(id);
    if (!dx->m_bSaveAndValidate) {
        setText(w, NumberText::ofDouble(double(value)));
        return;
    }
    const auto v = NumberText::parseDouble(textOf(w));
    // For float this refuses a finite double that the cast could not hold, such as 1e39.
    if (!v || std::abs(*v) > double(std::numeric_limits<Float>::max()))
        failWith(dx, enterNumber);
    value = Float(*v);
}

// The control behind id, read into value when saving, set from it
// otherwise; nothing when id is no control of that kind.
template <class Control, class Value, class Get, class Set>
void exchange(CDataExchange* dx, UINT id, Value& value, Get get, Set set)
{
    auto* control = dynamic_cast<Control*>(dx->PrepareCtrl(id));
    if (!control)
        return;
    if (dx->m_bSaveAndValidate)
        value = get(*control);
    else
        set(*control, value);
}

// Both bounds are allowed values. The focus goes to the last prepared control, not to one named
// here.
template <class Number>
void checkRange(CDataExchange* dx, Number value, Number minimum, Number maximum)
{
    if (dx->m_bSaveAndValidate && (value < minimum || value > maximum))
        failWith(dx, QStringLiteral("%1 から %2 までの整数を入力してください。").arg(minimum).arg(maximum));
}

} // namespace

CWnd* CDataExchange::PrepareCtrl(UINT id)
{
    CWnd* w = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(id) : nullptr;
    // Recorded in both directions, since DDV_MaxChars needs the id when the dialog is being filled
    // too.
    lastControl = id;
    if (!w) {
        AfxMessageBox(QStringLiteral("ダイアログに項目 %1 がありません。").arg(id), MB_OK | MB_ICONERROR);
        AfxThrowUserException();
    }
    return w;
}

void CDataExchange::Fail()
{
    if (m_pDlgWnd)
        if (CWnd* w = m_pDlgWnd->GetDlgItem(lastControl); w && w->widget()) {
            w->widget()->setFocus(Qt::OtherFocusReason);
            // Selecting the whole text lets the user's next typing replace the refused entry.
            if (auto* e = dynamic_cast<CEdit*>(w))
                e->edit()->selectAll();
        }
    AfxThrowUserException();
}

void DDX_Text(CDataExchange* dx, UINT id, QString& value)
{
    CWnd* w = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate)
        value = textOf(w);
    else
        setText(w, value);
}

void DDX_Text(CDataExchange* dx, UINT id, int& value) { exchangeInteger(dx, id, value); }
void DDX_Text(CDataExchange* dx, UINT id, unsigned& value) { exchangeInteger(dx, id, value); }
void DDX_Text(CDataExchange* dx, UINT id, double& value) { exchangeFloat(dx, id, value); }
void DDX_Text(CDataExchange* dx, UINT id, float& value) { exchangeFloat(dx, id, value); }

void DDX_Check(CDataExchange* dx, UINT id, int& value)
{
    exchange<CButton>(
        dx, id, value, [](CButton& b) { return b.GetCheck(); }, [](CButton& b, int v) { b.SetCheck(v); });
}

void DDX_Check(CDataExchange* dx, UINT id, bool& value)
{
    // Starting from the current value means that, if id is no button, the save below writes the
    // same value back. On a button, a third, undetermined state saves as false.
    int check = value ? BST_CHECKED : BST_UNCHECKED;
    DDX_Check(dx, id, check);
    if (dx->m_bSaveAndValidate)
        value = check == BST_CHECKED;
}

void DDX_Radio(CDataExchange* dx, UINT id, int& value)
{
    // Besides recording the id, this throws if the dialog or the control is missing, so m_pDlgWnd
    // can be dereferenced below.
    dx->PrepareCtrl(id);
    // The group: consecutive radio buttons from id on, up to the next one
    // that starts a group of its own.
    std::vector<CButton*> group;
    for (UINT i = id;; ++i) {
        auto* b = dynamic_cast<CButton*>(dx->m_pDlgWnd->GetDlgItem(i));
        if (!b || b->style() != CButton::Style::Radio)
            break;
        // Ids may run straight on into another set of radio buttons; a different Qt button group
        // marks where this one ends.
        if (!group.empty() && b->button()->group() != group.front()->button()->group())
            break;
        group.push_back(b);
    }
    if (dx->m_bSaveAndValidate) {
        // Stays -1 when no button is checked. With ids 101 to 103 and 102 checked, the value
        // becomes 1.
        value = -1;
        for (std::size_t i = 0; i < group.size(); ++i)
            if (group[i]->GetCheck() == BST_CHECKED)
                value = int(i);
    } else {
        for (std::size_t i = 0; i < group.size(); ++i)
            group[i]->SetCheck(int(i) == value ? BST_CHECKED : BST_UNCHECKED);
    }
}

void DDX_CBIndex(CDataExchange* dx, UINT id, int& value)
{
    exchange<CComboBox>(
        dx, id, value, [](CComboBox& c) { return c.GetCurSel(); }, [](CComboBox& c, int v) { c.SetCurSel(v); });
}

void DDX_CBString(CDataExchange* dx, UINT id, QString& value)
{
    auto* c = dynamic_cast<CComboBox*>(dx->PrepareCtrl(id));
    if (!c)
        return;
    if (dx->m_bSaveAndValidate) {
        value = c->combo()->currentText();
    } else if (c->combo()->isEditable()) {
        c->combo()->setEditText(value);
    } else {
        // The first item that starts with the text, as the class library selects.
        for (int i = 0; i < c->GetCount(); ++i)
            if (c->combo()->itemText(i).startsWith(value, Qt::CaseInsensitive)) {
                // Items are tried in list order, so "ab" selects "Abc" even if "AB" comes later.
                // Without a match the selection stays as it was.
                c->SetCurSel(i);
                break;
            }
    }
}

void DDX_LBIndex(CDataExchange* dx, UINT id, int& value)
{
    exchange<CListBox>(
        dx, id, value, [](CListBox& l) { return l.GetCurSel(); }, [](CListBox& l, int v) { l.SetCurSel(v); });
}

void DDX_Slider(CDataExchange* dx, UINT id, int& value)
{
    exchange<CSliderCtrl>(
        dx, id, value, [](CSliderCtrl& c) { return c.GetPos(); }, [](CSliderCtrl& c, int v) { c.SetPos(v); });
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int minimum, int maximum) { checkRange(dx, value, minimum, maximum); }

void DDV_MinMaxUInt(CDataExchange* dx, unsigned value, unsigned minimum, unsigned maximum)
{
    checkRange(dx, value, minimum, maximum);
}

void DDV_MinMaxDouble(CDataExchange* dx, double value, double minimum, double maximum)
{
    // Written as a negated "inside" test because comparisons with NaN are false: NaN fails here,
    // whereas "below or above" would let it through.
    if (dx->m_bSaveAndValidate && !(value >= minimum && value <= maximum))
        failWith(dx, QStringLiteral("%1 から %2 までの数値を入力してください。")
                         .arg(NumberText::ofDouble(minimum), NumberText::ofDouble(maximum)));
}

void DDV_MaxChars(CDataExchange* dx, const QString& value, int count)
{
    // QString::size counts UTF-16 units, so a character outside the basic plane counts as two.
    // Exactly count units still pass.
    if (dx->m_bSaveAndValidate && value.size() > count)
        failWith(dx, QStringLiteral("%1 文字以内で入力してください。").arg(count));
    // When filling the dialog, the limit is set on the edit control prepared last, so another DDX_
    // call in between would put it on the wrong control.
    if (!dx->m_bSaveAndValidate)
        if (auto* e = dynamic_cast<CEdit*>(dx->m_pDlgWnd->GetDlgItem(dx->lastControl)))
            e->SetLimitText(count);
}
