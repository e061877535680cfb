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
    const auto table = Resources::parseStringTable("# comment\n7\ta\\nb\\\\c\\td\r\nx\tbad id\n\n8\t\n9 no tab\n");
    EXPECT_EQ(table.value(7), QStringLiteral("a\nb\\c\td"));
    EXPECT_TRUE(table.contains(8));
    EXPECT_EQ(table.size(), 2);
}

TEST(StringTable, FormatsNumberedPlaceholders)
{
    EXPECT_EQ(FormatString(QStringLiteral("%1 and %2, %1; %3 %% 100%"), {QStringLiteral("A"), QStringLiteral("B")}),
              QStringLiteral("A and B, A; %3 %% 100%"));
    EXPECT_EQ(to_CString1(4097, QStringLiteral("AVX2")),
              QStringLiteral("CPU が AVX2 コマンドをサポートしていないため、このアプリを起動できません。"));
}
