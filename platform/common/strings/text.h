// Texts of common: the string table's texts by id (to_wstring, to_CString
// and their numbered forms), case mapping without a locale, conversion of
// stored bytes to text, and the colour word of the window system.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace Kestrova {

// The text of string id; the numbered forms replace %1 (and %2).
QString to_wstring(unsigned id);
QString to_wstring1(unsigned id, const QString& arg1);
QString to_wstring2(unsigned id, const QString& arg1, const QString& arg2);
QString to_CString(unsigned id);

// A B, G, R, A pixel word (blue in the low byte) as a red-low colour word;
// the top byte is kept for callers to mask.
constexpr std::uint32_t to_COLORREF(std::uint32_t bgra)
{
    return (bgra & 0xFF00FF00u) | ((bgra >> 16) & 0xFFu) | ((bgra & 0xFFu) << 16);
}

namespace String {

// The code pages that stored text comes in.
constexpr unsigned kCodePageCp932 = 932;
constexpr unsigned kCodePageUtf8 = 65001;

// Unicode simple case mapping, code point by code point, the same in every
// locale (so "ß" stays one character and a length never changes).
QString lower(const QString& text);
QString upper(const QString& text);

// Decodes bytes of a code page (kCodePageCp932 or kCodePageUtf8) into
// target; false, target untouched, when the bytes are no text of that code
// page or the code page is another.
bool multiToWide(QString& target, QByteArrayView bytes, unsigned codePage);

} // namespace String

} // namespace Kestrova
