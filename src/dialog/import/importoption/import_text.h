// Numbers read out of the texts of import files the way their writers'
// run-time library read them: leading white space, one sign, then decimal
// digits up to the first other character; no digits give 0, and a value
// beyond 32 bits gives the nearest 32-bit one.
#pragma once

#include <QString>

#include <algorithm>
#include <cstdint>

namespace Kestrova {

inline std::int32_t leadingInt(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    long long v = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        v = std::min<long long>(v * 10 + (text[i].unicode() - u'0'), 1LL << 32);
    return std::int32_t(std::clamp<long long>(negative ? -v : v, INT32_MIN, INT32_MAX));
}

// True when the text holds a decimal digit.
inline bool hasDigit(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace Kestrova
