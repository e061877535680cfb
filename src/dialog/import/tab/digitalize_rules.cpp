/*
 * Turns typed text and selections into option values and back, and picks the tabs that suit a
 * record. The functions keep no state and can be called in any order. Out-of-range numbers are
 * clamped to 32 bits instead of being reported.
 */
#include "dialog/import/tab/digitalize_rules.h"

#include "lib/simd/image/import/import_option.h"

#include "afx/dlg/data_exchange.h"

#include <cmath>
#include <limits>

namespace Kestrova::DigitalizeRules {

namespace {

bool isSpace(QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

} // namespace

std::optional<std::int32_t> typedInteger(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    long long value = 0;
    constexpr long long limit = std::numeric_limits<std::int32_t>::max();
    // Stopping at limit + 1 keeps the product within long long however many digits follow, yet
    // still lets -2147483648 through.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min(value * 10 + (text[i].unicode() - u'0'), limit + 1);
    value = negative ? -value : value;
    return std::int32_t(std::clamp<long long>(value, std::numeric_limits<std::int32_t>::min(), limit));
}

std::int32_t angleFromText(const QString& text)
{
    const double scaled = NumberText::leadingDouble(text) * 100.0;
    // Must precede the cast, which is undefined for such values. NaN fails the comparison and
    // gives the minimum.
    if (!std::isfinite(scaled))
        return scaled > 0 ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min();
    return std::int32_t(std::clamp(std::trunc(scaled), double(std::numeric_limits<std::int32_t>::min()),
                                   double(std::numeric_limits<std::int32_t>::max())));
}

QString angleText(std::int32_t hundredths) { return QString::number(double(float(hundredths) / 100.0f), 'f', 2); }

std::array<std::int32_t, 4> trimOfSelection(const SIMD::Rect& s)
{
    // Inclusive edges need the + 1: left 10 and right 19 give width 10, and rectOfTrim reverses
    // it.
    return {s.left(), s.top(), s.right() - s.left() + 1, s.bottom() - s.top() + 1};
}

SIMD::Rect rectOfTrim(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h)
{
    return SIMD::Rect(x, y, x + w - 1, y + h - 1);
}

bool tabShown(Tab tab, const ImportOption& o, bool lineImages)
{
    switch (tab) {
    case FilterTab:
    case WidthTab: return o.binarize;
    case DarkLineTab: return lineImages && o.binarize && !o.twoValueLine;
    default: return tab >= ModeTab && tab < TabCount;
    }
}

} // namespace Kestrova::DigitalizeRules
