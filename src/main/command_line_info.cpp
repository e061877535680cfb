/*
 * Adds three switches, each a prefix with its value attached, to those the base class handles. A
 * parameter is tried against each prefix in turn; a usable value is stored and ends the work, and
 * anything else goes on to the base class unchanged.
 */
#include "main/command_line_info.h"

#include <limits>

namespace Kestrova {

namespace {

const QString profilePrefix = QStringLiteral("Profile:");
const QString profPathPrefix = QStringLiteral("ProfPath:");
const QString runDataPrefix = QStringLiteral("RunData:");

// Folds a to z only, so the comparison does not depend on the locale.
char16_t asciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; }

// The value after prefix when text starts with it (A to Z compared without
// case); false otherwise.
bool takePrefix(const QString& text, const QString& prefix, QString& value)
{
    if (text.size() < prefix.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i)
        if (asciiUpper(text[i].unicode()) != asciiUpper(prefix[i].unicode()))
            return false;
    value = text.mid(prefix.size());
    return true;
}

} // namespace

// Reading stops at the first non-digit: " 12abc" gives 12, "-5" gives -5, and text without a
// leading number gives 0.
long parseLeadingNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<long long>(value * 10 + (text[i].unicode() - u'0'), std::numeric_limits<long>::max());
    return long(negative ? -value : value);
}

QStringList CommandLineInfo::switchPrefixes() const
{
    QStringList prefixes = CCommandLineInfo::switchPrefixes();
    prefixes << profilePrefix << profPathPrefix << runDataPrefix;
    return prefixes;
}

void CommandLineInfo::ParseParam(const QString& param, bool isSwitch, bool isLast)
{
    if (isSwitch) {
        QString value;
        if (takePrefix(param, profilePrefix, value) && !value.isEmpty()) {
            const long number = parseLeadingNumber(value);
            // 0 to 19 are kept and any other number becomes -1; "Profile:abc" reads as 0 and so
            // selects 0.
            profileNumber = number < 0 || number > 19 ? -1 : int(number);
            return;
        }
        if (takePrefix(param, profPathPrefix, value) && !value.isEmpty()) {
            if (!value.startsWith(u'"')) {
                profilePath = value;
                return;
            }
            // The length test keeps a lone quote from counting as both the opening and the closing
            // one. A path that is empty or lacks its closing quote leaves profilePath alone and
            // reaches the base class.
            if (value.size() >= 2 && value.endsWith(u'"')) {
                const QString inner = value.mid(1, value.size() - 2);
                if (!inner.isEmpty()) {
                    profilePath = inner;
                    return;
                }
            }
        } else if (takePrefix(param, runDataPrefix, value) && !value.isEmpty()) {
            runData = std::int32_t(parseLeadingNumber(value));
            return;
        }
    }
    CCommandLineInfo::ParseParam(param, isSwitch, isLast);
}

} // namespace Kestrova
