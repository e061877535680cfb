/*
 * Looks up texts by number in the built-in table, parses small tables written in the test, and
 * fills numbered placeholders. A lookup returns the text with its %1 still in place; the
 * formatting functions replace it afterwards.
 */
#include "common/strings/string_table.h"

#include "afx/res/resource_text.h"

#include <gtest/gtest.h>

using namespace Kestrova;

TEST(StringTable, LoadsTheLauncherTableByNumber)
{
    EXPECT_EQ(LoadStringToWstr(4097),
              QStringLiteral("CPU が %1 コマンドをサポートしていないため、このアプリを起動できません。"));
    EXPECT_EQ(LoadStringToCstr(4305), QStringLiteral("起動時のエラー"));
    EXPECT_TRUE(LoadStringToWstr(4310).startsWith(u'\n'));
    EXPECT_TRUE(LoadStringToWstr(1).isEmpty());
}

TEST(StringTable, ParsesEscapesAndSkipsBadLines)
{
    // Id 7 becomes a, newline, b, backslash, c, tab, d, and the carriage return at the line's end
    // is dropped. The comment, the id x, the blank line and the line without a tab add nothing,
    // which leaves two entries.
    const auto table = Resources::parseStringTable("# comment\n7\ta\\nb\\\\c\\td\r\nx\tbad id\n\n8\t\n9 no tab\n");
    EXPECT_EQ(table.value(7), QStringLiteral("a\nb\\c\td"));
    EXPECT_TRUE(table.contains(8));
    EXPECT_EQ(table.size(), 2);
}

// A name between the id and the text is not part of the text; a text
// without one keeps what it says.
TEST(StringTable, SkipsTheNameAfterTheId)
{
    const auto table = Resources::parseStringTable("4097\tIDS_CPU\tCPU %1\n4098\tIDS_EMPTY\t\n"
                                                   "4099\tNot a name\tkept\n4100\tONLY_TEXT\n");
    EXPECT_EQ(table.value(4097), QStringLiteral("CPU %1"));
    EXPECT_TRUE(table.contains(4098));
    // An empty text is still an entry; contains() is what tells it from an unknown id.
    EXPECT_TRUE(table.value(4098).isEmpty());
    EXPECT_EQ(table.value(4099), QStringLiteral("Not a name\tkept"));
    EXPECT_EQ(table.value(4100), QStringLiteral("ONLY_TEXT"));
}

TEST(StringTable, FormatsNumberedPlaceholders)
{
    // With two arguments %3 has no value and stays as written, as do %% and the lone % at the end.
    EXPECT_EQ(FormatString(QStringLiteral("%1 and %2, %1; %3 %% 100%"), {QStringLiteral("A"), QStringLiteral("B")}),
              QStringLiteral("A and B, A; %3 %% 100%"));
    EXPECT_EQ(to_CString1(4097, QStringLiteral("AVX2")),
              QStringLiteral("CPU が AVX2 コマンドをサポートしていないため、このアプリを起動できません。"));
}
