// A new convert controller: the arrow text and no rows yet.
#include "dialog/convert/convert_data_ctrl.h"

#include <gtest/gtest.h>

using namespace Kestrova;

TEST(ConvertDataCtrl, StartsWithTheArrowAndNoRows)
{
    const ConvertDataCtrl ctrl(nullptr, nullptr);
    EXPECT_EQ(ctrl.m_arrow, QStringLiteral(" ⇒ "));
    EXPECT_TRUE(ctrl.m_rowPaths.empty());
    EXPECT_EQ(ctrl.m_data, nullptr);
}
