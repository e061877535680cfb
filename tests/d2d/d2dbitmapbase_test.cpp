// The device bitmaps' base: target preparation and the error text taken by
// the owner.
#include "d2d/d2dresource/d2dbitmapbase.h"

#include "afx/d2d/render_target.h"
#include "common/strings/string_table.h"

#include <gtest/gtest.h>

using namespace Kestrova;

// Each failed call adds its cause to the collected text. The failures come before the good call,
// so the later empty text also shows that taking the text had cleared it.
TEST(D2DBitmapBase, PrepareTargetSetsNinetySixDpiOrCollectsTheCause)
{
    CBitmapRenderTarget target;
    D2DBitmapBase bitmap(nullptr, QStringLiteral("D2DBmp32"));
    EXPECT_FALSE(bitmap.PrepareTarget(nullptr));
    EXPECT_FALSE(bitmap.PrepareTarget(&target)); // no pixels yet
    // Two refusals give two lines in call order, joined by one newline with none at the end.
    EXPECT_EQ(bitmap.errorText(),
              LoadStringToWstr(idRenderTargetNull) + u'\n' + LoadStringToWstr(idRenderTargetInvalid));
    EXPECT_FALSE(bitmap.TakeErrorText().first.isEmpty());

    ASSERT_TRUE(target.createPixels(D2D1::SizeU(4, 4)));
    // The target is moved off 96 dpi first, so reading 96 back proves that PrepareTarget set it.
    target.SetDpi(D2D1::SizeF(120, 120));
    EXPECT_TRUE(bitmap.PrepareTarget(&target));
    EXPECT_EQ(target.GetDpi().width, 96.0f);
    EXPECT_EQ(target.GetDpi().height, 96.0f);
    EXPECT_TRUE(bitmap.errorText().isEmpty());
    EXPECT_EQ(bitmap.className(), QStringLiteral("D2DBmp32"));
}

TEST(D2DBitmapBase, LinesAndTakingTheText)
{
    D2DBitmapBase bitmap(nullptr, QStringLiteral("D2DScaledBitmap"));
    // A piece that already ends in a newline gets no second one, while "b" and "c" are set apart
    // by an added one. The empty string and id 0 leave no blank line.
    bitmap.AppendErrorText(QStringLiteral("a\n"));
    bitmap.AppendErrorText(QStringLiteral("b"));
    bitmap.AppendErrorText(QString());
    bitmap.AppendErrorId(0);
    bitmap.AppendErrorText(QStringLiteral("c"));
    EXPECT_EQ(bitmap.errorText(), QStringLiteral("a\nb\nc"));
    auto [text, device] = bitmap.TakeErrorText();
    EXPECT_EQ(text, QStringLiteral("a\nb\nc"));
    EXPECT_FALSE(device);

    // SetError with a result code leaves a text and raises the device flag, which plain appended
    // text did not. Taking the text resets both.
    bitmap.SetError(E_OUTOFMEMORY);
    auto [failure, fromDevice] = bitmap.TakeErrorText();
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_TRUE(fromDevice);
    auto [again, flagAgain] = bitmap.TakeErrorText();
    EXPECT_TRUE(again.isEmpty());
    EXPECT_FALSE(flagAgain);
}
