#include "os/text/cp932.h"

#include <gtest/gtest.h>

using namespace Kestrova::OS::Text;

TEST(Cp932, DecodesAndEncodesJapaneseText)
{
    // "設定" and half-width katakana "ｶﾗ".
    const QByteArray bytes = QByteArray::fromHex("90dd92e8b6d7");
    EXPECT_EQ(decodeCp932(bytes, BadBytes::Refuse), QStringLiteral("設定ｶﾗ"));
    EXPECT_EQ(encodeCp932(QStringLiteral("設定ｶﾗ")), bytes);
}

TEST(Cp932, BadBytesRefusedOrReplaced)
{
    // 0x81 0x20 is a lead byte with no valid trail; 0x82 at the end is cut short.
    const QByteArray bytes = QByteArray("a\x81 b\x82", 5);
    EXPECT_FALSE(decodeCp932(bytes, BadBytes::Refuse));
    const QString text = *decodeCp932(bytes, BadBytes::Replace);
    EXPECT_TRUE(text.startsWith(QLatin1Char('a')));
    EXPECT_TRUE(text.endsWith(QChar(u'\uFFFD')));
    EXPECT_TRUE(text.contains(QLatin1Char('b'))) << "the text after a bad byte survives";
}

TEST(Cp932, CharactersWithoutAFormBecomeQuestionMarks)
{
    EXPECT_EQ(encodeCp932(QString::fromUtf8("a\xF0\x9F\x98\x80z")), QByteArray("a?z"));
}
