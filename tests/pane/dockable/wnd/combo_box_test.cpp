#include "pane/dockable/wnd/combo_box.h"

#include "pane/dockable/wnd/basedatawnd.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPointer>
#include <QSlider>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace Kestrova {
namespace {

TEST(ComboFaceRules, GeometryAndColours)
{
    // A 120 x 24 box: the field inside two frames, the button two thirds of
    // its height wide at its right, the text up to the button.
    const ComboFace plain = ComputeComboFace(QRect(0, 0, 120, 24), false, false, false, false);
    EXPECT_FALSE(plain.highlightBorder);
    EXPECT_EQ(plain.field, QRect(2, 2, 116, 20));
    EXPECT_EQ(plain.button, QRect(QPoint(118 - 13, 2), QPoint(117, 21)));
    EXPECT_EQ(plain.text.right(), 118 - 13 - 1 - 2);
    EXPECT_EQ(plain.textColour, ComboFace::TextColour::Bar);

    struct Case {
        bool disabled, hot, dropped;
        bool border;
        ComboFace::TextColour text;
    };
    const Case cases[] = {
        {false, true, false, true, ComboFace::TextColour::Hot},
        {false, false, true, true, ComboFace::TextColour::Bar},
        // Disabled: grey text even while hot.
        {true, true, false, true, ComboFace::TextColour::Grayed},
        {true, false, false, false, ComboFace::TextColour::Grayed},
    };
    for (const Case& c : cases) {
        const ComboFace face = ComputeComboFace(QRect(0, 0, 120, 24), c.disabled, c.hot, c.dropped, false);
        EXPECT_EQ(face.highlightBorder, c.border);
        EXPECT_EQ(face.textColour, c.text);
        EXPECT_EQ(face.disabled, c.disabled);
    }
    // Too narrow for a button: none, and the text still ends before it.
    const ComboFace narrow = ComputeComboFace(QRect(0, 0, 12, 24), false, false, false, false);
    EXPECT_TRUE(narrow.button.isEmpty());
    // The dark theme shrinks the button by a pixel.
    const ComboFace dark = ComputeComboFace(QRect(0, 0, 120, 24), false, false, false, true);
    EXPECT_EQ(dark.button, plain.button.adjusted(1, 1, -1, -1));
}

TEST(ComboBoxWindow, HotFollowsThePointerAndTheBoxPaints)
{
    CWnd parent;
    parent.CreateEx(new QWidget);
    QWidget& host = *parent.widget();
    ComboBox combo;
    ASSERT_TRUE(combo.Create(&parent, 3400, true));
    for (const char* text : {"Palette B", "palette a", "Palette C"})
        combo.AddString(QString::fromLatin1(text));
    EXPECT_EQ(combo.combo()->itemText(0), QStringLiteral("palette a")) << "sorted";
    combo.SetCurSel(0);
    combo.widget()->setGeometry(0, 0, 160, 24);
    host.resize(200, 40);
    host.show();
    combo.pointerMoved();
    EXPECT_TRUE(combo.hot());
    combo.pressed();
    EXPECT_FALSE(combo.hot());
    combo.pointerMoved();
    combo.pointerLeft();
    EXPECT_FALSE(combo.hot());

    const QImage face = combo.widget()->grab().toImage();
    // The field is the base colour; the text draws dark pixels in it.
    EXPECT_EQ(face.pixel(80, 12), combo.widget()->palette().color(QPalette::Base).rgb());
    int dark = 0;
    for (int x = 4; x < 60; ++x)
        for (int y = 4; y < 20; ++y)
            dark += qGray(face.pixel(x, y)) < 128;
    EXPECT_GT(dark, 10);
    combo.DestroyWindow();
    parent.DestroyWindow();
}

// A pane's combo box ends with its pane, while its widget waits for its
// deferred deletion: the pointer leaving it (a window manager's leave as
// the frame closes) or moving over it then must reach nothing freed.
TEST(ComboBoxWindow, TheBoxTakesThePointerAfterItsPaneEnded)
{
    CWnd parent;
    parent.CreateEx(new QWidget);
    parent.widget()->resize(200, 40);
    parent.widget()->show();
    QPointer<QWidget> left;
    {
        auto combo = std::make_unique<ComboBox>();
        ASSERT_TRUE(combo->Create(&parent, 3400, false));
        combo->widget()->setGeometry(0, 0, 160, 24);
        combo->widget()->show();
        left = combo->widget();
        combo->DestroyWindow();
    }
    ASSERT_FALSE(left.isNull()) << "the widget goes at its deferred deletion";
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(left, &leave);
    QMouseEvent move(QEvent::MouseMove, QPointF(8, 8), QPointF(8, 8), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(left, &move);
    left->grab();
    parent.DestroyWindow();
}

TEST(DataWindow, ComboAboveAHeaderlessListAndASelectionSlider)
{
    CWnd parent;
    parent.CreateEx(new QWidget);
    BaseDataWnd data(false);
    ASSERT_TRUE(data.Create(&parent, QStringLiteral("data"), 3501, 3502, 3500));
    EXPECT_EQ(data.combo().GetDlgCtrlID(), 3501u);
    EXPECT_EQ(data.list().GetDlgCtrlID(), 3502u);
    EXPECT_EQ(data.list().GetColumnCount(), 1);
    EXPECT_TRUE(data.list().GetExtendedStyle() & LVS_EX_DOUBLEBUFFER);
    EXPECT_TRUE(data.combo().widget()->isVisibleTo(data.widget()));

    SelSliderCtrl slider(3503);
    ASSERT_TRUE(slider.Create(&parent));
    EXPECT_EQ(slider.GetDlgCtrlID(), 3503u);
    EXPECT_EQ(slider.slider()->tickPosition(), QSlider::TicksAbove);
    slider.SetRange(0, 10);
    slider.SetPos(3);
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(slider.widget(), &twice);
    EXPECT_EQ(slider.GetPos(), 3) << "a double click does nothing";
    slider.DestroyWindow();
    data.DestroyWindow();
    parent.DestroyWindow();
}

} // namespace
} // namespace Kestrova
