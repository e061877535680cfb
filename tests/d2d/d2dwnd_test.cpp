/*
 * Attaches a D2DWnd subclass to a plain Qt widget, grabs the widget to see that painting reaches
 * the Draw override, then calls the button-release handler directly and checks that focus moves to
 * the widget.
 */
#include "d2d/d2dwnd.h"

#include "afx/d2d/window_render.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Kestrova;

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
    const QImage grab = widget->grab().toImage();
    EXPECT_GE(window.frames, 1);
    // ColorF channels run from 0 to 1, so the blue of 1 reads back as 255.
    EXPECT_EQ(grab.pixel(5, 5), QColor(0, 0, 255).rgb());

    // hasFocus() needs an active window, and focus starts on the sibling so that the release has
    // something to change.
    QApplication::setActiveWindow(&container);
    other->setFocus();
    ASSERT_TRUE(other->hasFocus());
    window.OnLButtonUp(0, CPoint{5, 5});
    EXPECT_TRUE(widget->hasFocus());
    window.DestroyWindow();
}
