// File names as text. A Linux file name is bytes and need not be UTF-8;
// the program carries names in QStrings, so each byte that is no part of a
// UTF-8 character is kept as the lone surrogate U+DC80 + (byte - 0x80) and
// written back as that byte. Names that are UTF-8 convert as UTF-8, and
// every name survives a round trip unchanged.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace Kestrova::OS::Text {

// The length of the well-formed UTF-8 character at p (strict: no overlong
// form, no surrogate, nothing above U+10FFFF; 1 for ASCII), 0 when the
// bytes at p start none. p < end.
int utf8CharacterLength(const unsigned char* p, const unsigned char* end);

QString decodeFileName(QByteArrayView bytes);
QByteArray encodeFileName(const QString& name);

} // namespace Kestrova::OS::Text
