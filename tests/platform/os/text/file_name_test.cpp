/*
 * Checks that decodeFileName and encodeFileName undo each other over a table of names, valid UTF-8
 * or not. Each row is decoded, compared with its expected text where one is given, and encoded
 * back to exactly the bytes it began with.
 */
#include "os/text/file_name.h"

#include <gtest/gtest.h>

using namespace Kestrova::OS::Text;

TEST(FileName, EveryNameSurvivesItsTextForm)
{
    // A byte that fits no valid UTF-8 is expected as the lone surrogate 0xDC00 plus its value:
    // 0xFF gives U+DCFF, and the cut E3 81 gives U+DCE3 U+DC81.
    const struct {
        const char* what;
        QByteArray bytes;
        QString text; // empty: only the round trip is checked
    } cases[] = {
        {"plain UTF-8", QByteArray("a0001.png"), QStringLiteral("a0001.png")},
        {"Japanese", QStringLiteral("動画/a.png").toUtf8(), QStringLiteral("動画/a.png")},
        {"an astral character", QStringLiteral("x\U0001F3A8.png").toUtf8(), QStringLiteral("x\U0001F3A8.png")},
        {"bytes that are no UTF-8", QByteArray("bad\xff\xfe name.png"),
         QString::fromUtf16(u"bad\xDCFF\xDCFE name.png")},
        {"a character cut short", QByteArray("a\xE3\x81"), QString::fromUtf16(u"a\xDCE3\xDC81")},
        {"an encoded surrogate", QByteArray("\xED\xA0\x80"), QString()},
        {"an overlong slash", QByteArray("\xC0\xAF"), QString()},
        {"CP932", QByteArray::fromHex("90dd92e8"), QString()},
    };
    for (const auto& c : cases) {
        const QString text = decodeFileName(c.bytes);
        if (!c.text.isEmpty()) {
            EXPECT_EQ(text, c.text) << c.what;
        }
        EXPECT_EQ(encodeFileName(text), c.bytes) << c.what;
    }
    // A real pair of surrogates stays one character.
    EXPECT_EQ(encodeFileName(QStringLiteral("\U0001F3A8")), QStringLiteral("\U0001F3A8").toUtf8());
}
