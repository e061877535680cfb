/*
 * Turns file names from bytes into QString and back without losing a byte. decodeFileName steps
 * through the bytes with utf8CharacterLength, converts whole characters in runs and gives each
 * other byte its own lone surrogate; encodeFileName finds those surrogates and writes the bytes
 * again. Both keep the start of the pending run and flush it before an escape, which preserves the
 * order.
 */
#include "os/text/file_name.h"

namespace Kestrova::OS::Text {
namespace {

constexpr char16_t escapeBase = 0xDC00;

} // namespace

int utf8CharacterLength(const unsigned char* p, const unsigned char* end)
{
    const unsigned c = *p;
    const auto cont = [&](int i, unsigned lo = 0x80, unsigned hi = 0xBF) {
        return p + i < end && p[i] >= lo && p[i] <= hi;
    };
    if (c < 0x80)
        return 1;
    if (c >= 0xC2 && c <= 0xDF)
        return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        // After 0xE0 a second byte below 0xA0 would be overlong, and after 0xED one above 0x9F
        // would be a surrogate. So the bytes ED B2 80, which would spell U+DC80, become three
        // escapes and cannot be mistaken for one.
        const bool second = c == 0xE0 ? cont(1, 0xA0) : c == 0xED ? cont(1, 0x80, 0x9F) : cont(1);
        return second && cont(2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        const bool second = c == 0xF0 ? cont(1, 0x90) : c == 0xF4 ? cont(1, 0x80, 0x8F) : cont(1);
        return second && cont(2) && cont(3) ? 4 : 0;
    }
    return 0;
}

QString decodeFileName(QByteArrayView bytes)
{
    // Runs of whole characters convert in one call (most names are one
    // run); a byte that starts none becomes its escape.
    QString name;
    name.reserve(bytes.size());
    const auto* begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = begin + bytes.size();
    const auto* run = begin;
    const auto flush = [&](const unsigned char* upTo) {
        if (upTo > run)
            name.append(QString::fromUtf8(reinterpret_cast<const char*>(run), upTo - run));
    };
    for (const auto* p = begin; p < end;) {
        if (const int n = utf8CharacterLength(p, end)) {
            p += n;
            continue;
        }
        flush(p);
        name.append(QChar(char16_t(escapeBase + *p)));
        run = ++p;
    }
    flush(end);
    return name;
}

QByteArray encodeFileName(const QString& name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype start = 0;
    const auto flush = [&](qsizetype upTo) {
        if (upTo > start)
            bytes.append(QStringView(name).mid(start, upTo - start).toUtf8());
    };
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t u = name[i].unicode();
        // An escaped byte is a low surrogate without its high half.
        const bool paired = i > 0 && name[i - 1].isHighSurrogate();
        // The low half of a real pair can fall in this range: U+1F480 is D83D DC80 and must stay
        // in the run.
        if (u >= escapeBase + 0x80 && u <= escapeBase + 0xFF && !paired) {
            flush(i);
            bytes.append(char(u - escapeBase));
            start = i + 1;
        }
    }
    flush(name.size());
    return bytes;
}

} // namespace Kestrova::OS::Text
