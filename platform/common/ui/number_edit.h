// NumberEdit: a number field on a dialog's edit control (its QLineEdit with
// a validator): an integer or a float range, values read and written in
// the C locale, and linked fields (a typed value sets each linked field to
// its mapped value, as a width and a height that keep their ratio).
// NumberRange is its plain rule.
#pragma once

#include "afx/dlg/controls.h"

#include <functional>
#include <optional>
#include <vector>

namespace Kestrova {

struct NumberRange {
    bool integer = true;
    double minimum = 0;
    double maximum = 100;
    int decimals = 0; // float fields: digits after the point
    // The value of a text within the range, else nothing.
    std::optional<double> parse(const QString& text) const;
    // The value clamped into the range, as text.
    QString format(double value) const;
};

class NumberEdit {
public:
    NumberEdit() = default;
    NumberEdit(const NumberEdit&) = delete;
    NumberEdit& operator=(const NumberEdit&) = delete;

    // Stands on edit (not owned, it must outlive this).
    void attach(CEdit* edit);
    void setIntegerRange(long long minimum, long long maximum);
    void setFloatRange(double minimum, double maximum, int decimals);
    const NumberRange& range() const { return range_; }

    std::optional<double> value() const;
    void setValue(double value);
    // When this field is edited to a valid value, other shows map(value).
    void link(NumberEdit* other, std::function<double(double)> map);

private:
    void edited();

    CEdit* edit_ = nullptr;
    NumberRange range_;
    std::vector<std::pair<NumberEdit*, std::function<double(double)>>> links_;
    bool updating_ = false;
};

} // namespace Kestrova
