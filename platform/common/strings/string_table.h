// Texts of the launcher's string table, loaded by number through the
// layer's resource registry (AfxLoadString; the table is
// ":/celvane/strings/ja.txt", read once, on first use, from any thread).
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <string>

namespace Kestrova {

// The text of string id, or an empty text when the table has no such entry.
QString LoadStringToWstr(unsigned id);
QString LoadStringToCstr(unsigned id);

// The same text as UTF-16 for code that keeps Qt out of its headers.
std::u16string LoadStringToU16(unsigned id);

// Replaces %1 .. %9 in text by args[0] .. args[8]; a placeholder without an
// argument stays as it is, "%%" stays "%%".
QString FormatString(const QString& text, const QStringList& args);
std::u16string FormatString(const std::u16string& text, const std::u16string& arg1);

// Numbered forms: the string of id formatted with its arguments.
QString to_CString1(unsigned id, const QString& arg1);
QString to_CString2(unsigned id, const QString& arg1, const QString& arg2);

} // namespace Kestrova
