// The system code page of stored files: CP932 (Shift_JIS with the vendor
// extensions), converted with glibc's iconv.
//
// Decoding either refuses text that holds bytes which are no CP932 (the
// settings reader then knows the file is in no encoding it accepts) or
// replaces each such byte, and a character cut short at the end, by U+FFFD
// (archives, text files: the rest of the text survives). Encoding writes '?'
// for a character CP932 cannot hold.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <stdexcept>

namespace Kestrova::OS::Text {

// Keep: each bad byte becomes the file names' escape of that byte
// (file_name.h: U+DC80 + byte - 0x80), so a name keeps its bytes.
enum class BadBytes { Refuse, Replace, Keep };

// Throws std::runtime_error when iconv has no CP932 converter. With
// Replace or Keep, replaced (when given) counts the bytes replaced.
std::optional<QString> decodeCp932(QByteArrayView bytes, BadBytes bad, qsizetype* replaced = nullptr);
// A character CP932 lacks is written as "?"; replaced, when given, counts
// them.
QByteArray encodeCp932(const QString& text, qsizetype* replaced = nullptr);

} // namespace Kestrova::OS::Text
