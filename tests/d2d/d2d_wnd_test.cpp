/*
 * Checks how a bitmap prepares its render target, how error texts are collected and handed over,
 * and how a window draws and takes the focus. The bitmap tests use a bare subclass, and
 * TakeErrorText both returns the text and empties it, so its call order matters. The window test
 * works on real widgets and therefore needs a running QApplication.
 */
#include "d2d/d2d_wnd.h"

#include "afx/d2d/window_render.h"
#include "common/strings/string_table.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Kestrova;

namespace {

struct Bitmap : D2DBitmapBase {
    Bitmap() : D2DBitmapBase(nullptr, QStringLiteral("TestBmp")) {}
};

} // namespace

TEST(D2DBitmapBase, PrepareTargetRefusesMissingTargetsAndSetsNinetySixDpi)
{
    Bitmap bitmap;
    EXPECT_EQ(bitmap.className(), QStringLiteral("TestBmp"));
    EXPECT_FALSE(bitmap.PrepareTarget(nullptr));
    CBitmapRenderTarget unmade;
    EXPECT_FALSE(bitmap.PrepareTarget(&unmade));
    // Starts as true so that the check below proves the call writes false.
    bool device = true;
    EXPECT_EQ(bitmap.TakeErrorText(device),
              Kestrova::LoadStringToWstr(6562) + u'\n' + Kestrova::LoadStringToWstr(6563));
    EXPECT_FALSE(device);

    // Covers both axes off, only the height off, and a target already at 96.
    for (const D2D1_SIZE_F dpi : {D2D1_SIZE_F{120, 120}, D2D1_SIZE_F{96, 144}, D2D1_SIZE_F{96, 96}}) {
        CBitmapRenderTarget target;
        ASSERT_TRUE(target.createPixels(D2D1::SizeU(4, 4)));
        target.SetDpi(dpi);
        // Leaves an old error behind, so the empty text afterwards shows that success clears it.
        bitmap.AppendErrorText(QStringLiteral("old"));
        EXPECT_TRUE(bitmap.PrepareTarget(&target));
        EXPECT_EQ(target.GetDpi().width, 96.f);
        EXPECT_EQ(target.GetDpi().height, 96.f);
        EXPECT_TRUE(bitmap.errorText().isEmpty()) << "a successful preparation clears the error";
    }
}

TEST(D2DBitmapBase, ErrorTextsOneALineAndTakenOnce)
{
    struct Case {
        std::vector<QString> appended;
        QString text;
    };
    // A text already ending in a line break gets no second one, and empty texts add no blank line.
    const Case cases[] = {
        {{QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("a\nb")},
        {{QStringLiteral("a\n"), QStringLiteral("b")}, QStringLiteral("a\nb")},
        {{QString(), QStringLiteral("b"), QString()}, QStringLiteral("b")},
        {{}, QString()},
    };
    for (const Case& c : cases) {
        Bitmap bitmap;
        for (const QString& t : c.appended)
            bitmap.AppendErrorText(t);
        // Id 0 must add nothing, since the expected texts hold only the appended ones.
        bitmap.AppendErrorId(0);
        bool device = true;
        EXPECT_EQ(bitmap.TakeErrorText(device), c.text);
        EXPECT_FALSE(device);
    }

    Bitmap bitmap;
    bitmap.AppendErrorText(QStringLiteral("before"));
    bitmap.SetError(E_OUTOFMEMORY);
    bool device = false;
    const QString text = bitmap.TakeErrorText(device);
    EXPECT_TRUE(device);
    EXPECT_FALSE(text.isEmpty());
    EXPECT_FALSE(text.contains(QStringLiteral("before"))) << "SetError replaces the text";
    // The first take also resets the device flag, which was true for E_OUTOFMEMORY.
    EXPECT_TRUE(bitmap.TakeErrorText(device).isEmpty());
    EXPECT_FALSE(device);
}

TEST(D2DWnd, DrawsThroughTheRenderTargetAndTakesTheFocusOnRelease)
{
    struct Window : D2DWnd {
        void Draw(CRenderTarget* target) override
        {
            ++frames;
            target->Clear(D2D1::ColorF(0, 0, 1));
        }
        int frames = 0;
    };
    // Declared before window, so it is destroyed after it; it also deletes both child widgets.
    QWidget container;
    auto* other = new QWidget(&container);
    other->setFocusPolicy(Qt::StrongFocus);
    Window window;
    auto* widget = new QWidget(&container);
    widget->setFocusPolicy(Qt::StrongFocus);
    widget->setGeometry(0, 0, 40, 30);
    ASSERT_TRUE(window.CreateEx(widget));
    ASSERT_TRUE(window.IsD2DSupportEnabled());
    container.resize(80, 40);
    container.show();
    // Grabbing renders the widget at once; showing may have drawn it before, hence at least one
    // frame.
    const QImage grab = widget->grab().toImage();
    EXPECT_GE(window.frames, 1);
    EXPECT_EQ(grab.pixel(5, 5), QColor(0, 0, 255).rgb());

    QApplication::setActiveWindow(&container);
    // The focus is first put elsewhere, so only the button release can bring it to widget.
    other->setFocus();
    ASSERT_TRUE(other->hasFocus());
    window.OnLButtonUp(0, CPoint{5, 5});
    EXPECT_TRUE(widget->hasFocus());
    window.DestroyWindow();
}
