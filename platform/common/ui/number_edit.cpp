#include "common/ui/number_edit.h"

#include "afx/dlg/data_exchange.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <cmath>

namespace Kestrova {

std::optional<double> NumberRange::parse(const QString& text) const
{
    std::optional<double> v;
    if (integer) {
        if (const auto i = NumberText::parseInteger(text))
            v = double(*i);
    } else {
        v = NumberText::parseDouble(text);
    }
    if (!v || *v < minimum || *v > maximum)
        return std::nullopt;
    return v;
}

QString NumberRange::format(double value) const
{
    const double v = std::clamp(value, minimum, maximum);
    if (integer)
        return QString::number(static_cast<long long>(std::llround(v)));
    // C locale, fixed decimals without trailing zeros.
    QString text = QString::number(v, 'f', std::max(0, decimals));
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

void NumberEdit::attach(CEdit* edit)
{
    edit_ = edit;
    if (!edit_)
        return;
    QObject::connect(edit_->edit(), &QLineEdit::textEdited, edit_->edit(), [this] { edited(); });
    if (range_.integer)
        setIntegerRange(static_cast<long long>(range_.minimum), static_cast<long long>(range_.maximum));
    else
        setFloatRange(range_.minimum, range_.maximum, range_.decimals);
}

void NumberEdit::setIntegerRange(long long minimum, long long maximum)
{
    range_ = {true, double(minimum), double(std::max(minimum, maximum)), 0};
    if (edit_)
        edit_->edit()->setValidator(new QRegularExpressionValidator(
            QRegularExpression(minimum < 0 ? QStringLiteral("\\s*[-+]?\\d*\\s*") : QStringLiteral("\\s*\\+?\\d*\\s*")),
            edit_->edit()));
}

void NumberEdit::setFloatRange(double minimum, double maximum, int decimals)
{
    range_ = {false, minimum, std::max(minimum, maximum), decimals};
    if (edit_)
        edit_->edit()->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("\\s*[-+]?\\d*(\\.\\d{0,%1})?\\s*").arg(std::max(0, decimals))),
            edit_->edit()));
}

std::optional<double> NumberEdit::value() const
{
    if (!edit_)
        return std::nullopt;
    return range_.parse(edit_->edit()->text());
}

void NumberEdit::setValue(double value)
{
    if (edit_)
        edit_->edit()->setText(range_.format(value));
}

void NumberEdit::link(NumberEdit* other, std::function<double(double)> map)
{
    if (other && other != this)
        links_.emplace_back(other, std::move(map));
}

void NumberEdit::edited()
{
    if (updating_)
        return;
    const auto v = value();
    if (!v)
        return;
    updating_ = true;
    for (auto& [other, map] : links_) {
        if (other->updating_)
            continue;
        other->updating_ = true;
        other->setValue(map(*v));
        other->updating_ = false;
    }
    updating_ = false;
}

} // namespace Kestrova
