// The colour editor's windows on the offscreen platform: the swatch, the
// picker, the bar, the grey picker and the entry strip, each grabbed and
// driven through its handlers, with a recording parent for their messages.
#include "d2d/d2dcolorwnd.h"
#include "d2d/d2dresource/d2dcolorpicker.h"
#include "lib/simd/color/color32fx4.h"
#include "lib/simd/color/color_gradients.h"
#include "pane/dockable/color/coloreditwnd.h"
#include "platform/afx/support/afx_fixture.h"

#include "afx/app/winapp.h"
#include "afx/frame/frame_wnd.h"
#include "afx/res/resources.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWhatsThis>
#include <QWidget>

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace Kestrova {
namespace {

// A parent window that keeps the messages posted to it.
class RecordingParent : public CWnd {
public:
    RecordingParent()
    {
        auto* w = new QWidget;
        w->resize(400, 420);
        CreateEx(w, nullptr, 0);
        w->show();
    }
    // C++ destroys locals and members in reverse order. The tests declare the parent before the
    // windows placed on it, so those windows go first.
    ~RecordingParent() override { DestroyWindow(); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam, const MessagePayload* payload) override
    {
        // Messages in this range are kept; the rest, such as sizing and painting, would upset the
        // tests that compare the whole list. A kept message still goes on to the base class.
        if (message >= 1584 && message <= 1603)
            messages.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam, payload);
    }
    std::vector<UINT> messages;
};

struct OwnedColour : SIMD::Color32fx4 {
    OwnedColour() : SIMD::Color32fx4(false, false) { notify = true; }
    void changed() override { ++changes; }
    int changes = 0;
};

void setRgb(SIMD::Color32fx4& c, int r, int g, int b)
{
    // setRGBA tells whether the colour changed, and refresh() runs just in that case. The casts
    // pick the integer form, with channels from 0 to 255.
    if (c.color.setRGBA(std::int32_t(r), std::int32_t(g), std::int32_t(b), 255))
        c.refresh();
}

// Grabs the window into the temporary folder; fails on a blank grab.
QImage grab(CWnd& window, const char* name)
{
    AfxTest::runFor(20);
    const QImage image = window.widget()->grab().toImage();
    const QString out = QDir::temp().filePath(QStringLiteral("celvane-color-grabs"));
    QDir().mkpath(out);
    image.save(QDir(out).filePath(QString::fromLatin1(name)));
    // Every third pixel of every third row is sampled. One colour throughout counts as blank; the
    // failure is not fatal, so the caller still gets its image.
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 1u) << name << " is blank";
    return image;
}

template <class Wnd>
void place(Wnd& wnd, RecordingParent& parent, UINT id, int w, int h)
{
    ASSERT_TRUE(wnd.Create(&parent, id));
    wnd.widget()->setGeometry(0, 0, w, h);
    wnd.widget()->show();
    AfxTest::runFor(10);
}

bool near(QRgb a, QColor b, int tolerance = 12)
{
    // Channels are compared one at a time with the limit included, and alpha is ignored: at
    // tolerance 12 a red of 243 passes for 255 and 242 does not.
    return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance &&
           std::abs(qBlue(a) - b.blue()) <= tolerance;
}

TEST(ColorWnd, ComparesAfterAChangeAndReportsClicks)
{
    RecordingParent parent;
    OwnedColour colour;
    setRgb(colour, 200, 40, 40);
    bool target = false;
    // The swatch gets the addresses of colour, target and mode, so the test can change them behind
    // it and then call ChangeColor() or UpdateColor().
    std::uint32_t mode = 0;
    D2DColorWnd swatch(&colour, &target, &mode, true);
    place(swatch, parent, 3235, 150, 60);
    EXPECT_FALSE(swatch.modelTextShown()) << "an RGB mode shows only the RGB text";
    QImage image = grab(swatch, "swatch_full.png");
    EXPECT_EQ(image.pixel(1, 1), qRgb(200, 40, 40));

    setRgb(colour, 20, 200, 20);
    // ChangeColor() keeps the colour of the last full update as the reference, here 200, 40, 40,
    // and shows the new one against it. UpdateColor() below ends the comparison.
    swatch.ChangeColor();
    EXPECT_TRUE(swatch.comparing());
    EXPECT_EQ(swatch.referenceText(), "RGB: 200,  40,  40");
    EXPECT_EQ(swatch.rgbText(), "RGB:  20, 200,  20");
    image = grab(swatch, "swatch_compare.png");
    EXPECT_EQ(image.pixel(1, 1), qRgb(200, 40, 40)) << "the top third keeps the last full update";
    EXPECT_EQ(image.pixel(1, 58), qRgb(20, 200, 20));

    // Switching to an HSV mode: a change keeps the model text off until a
    // full update.
    mode = 8;
    swatch.ChangeColor();
    EXPECT_FALSE(swatch.modelTextShown());
    swatch.UpdateColor();
    EXPECT_TRUE(swatch.modelTextShown());
    EXPECT_FALSE(swatch.comparing());
    grab(swatch, "swatch_hsv.png");

    struct Press {
        UINT flags;
        CPoint down, up;
        bool click;
    };
    // A click allows a small movement between press and release: 4 pixels on both axes still
    // count, 5 on one axis do not. With Ctrl or Shift held the press is no click even without
    // movement.
    const Press presses[] = {
        {MK_LBUTTON, {10, 10}, {14, 14}, true},
        {MK_LBUTTON, {10, 10}, {15, 10}, false},
        {MK_LBUTTON | MK_CONTROL, {10, 10}, {10, 10}, false},
        {MK_LBUTTON | MK_SHIFT, {10, 10}, {10, 10}, false},
    };
    for (const Press& p : presses) {
        parent.messages.clear();
        swatch.OnMouseMove(0, p.down);
        swatch.OnLButtonDown(p.flags, p.down);
        swatch.OnLButtonUp(0, p.up);
        AfxTest::runFor(5);
        EXPECT_EQ(parent.messages.size(), p.click ? 1u : 0u) << p.up.x << " flags " << p.flags;
    }
    // target began as false and the first press alone was a click, so that one set it. Its point,
    // y 10, lies in the RGB band; y 50 below lies in the model band.
    EXPECT_TRUE(target) << "the RGB band was clicked";
    swatch.OnMouseMove(0, {10, 50});
    swatch.OnLButtonDown(MK_LBUTTON, {10, 50});
    swatch.OnLButtonUp(0, {10, 50});
    EXPECT_FALSE(target) << "the model band was clicked";
    // The click just made has its message delivered before the list is cleared; otherwise it would
    // be counted against the lone release.
    AfxTest::runFor(5);
    parent.messages.clear();
    swatch.OnLButtonUp(0, {10, 50});
    AfxTest::runFor(5);
    EXPECT_TRUE(parent.messages.empty()) << "a release without a press";
}

TEST(ColorWnd, HoverShrinksOnceThePointerLeaves)
{
    RecordingParent parent;
    OwnedColour colour;
    bool target = false;
    std::uint32_t mode = 8;
    D2DColorWnd swatch(&colour, &target, &mode, true);
    place(swatch, parent, 3235, 150, 60);
    AfxTimerClock clock;
    swatch.OnMouseMove(0, {10, 10});
    EXPECT_TRUE(swatch.hovering());
    // The check after a tick goes by the real cursor position, not by the point last given to
    // OnMouseMove, so the cursor has to be moved as well.
    QCursor::setPos(swatch.widget()->mapToGlobal(QPoint(5, 5)));
    clock.advance(100);
    EXPECT_TRUE(swatch.hovering()) << "still inside";
    QCursor::setPos(swatch.widget()->mapToGlobal(QPoint(-50, -50)));
    clock.advance(100);
    EXPECT_FALSE(swatch.hovering());
}

TEST(ColorPickers, PickerRowsMarkerAndDrag)
{
    RecordingParent parent;
    OwnedColour colour;
    // Hue 0 is red. In mode 8 the bar holds the hue, while the picker runs saturation from left to
    // right and value from top to bottom, which gives white, red and near black at the points
    // checked below.
    colour.setColorHSVA(0.0f, 0.5f, 0.5f, 1.0f);
    std::uint32_t mode = 8;
    D2DColorPickerWnd picker(colour, mode);
    place(picker, parent, 3238, 200, 200);
    picker.Refresh();
    const QImage image = grab(picker, "picker_hsv_hue.png");
    EXPECT_TRUE(near(image.pixel(2, 2), QColor(255, 255, 255))) << std::hex << image.pixel(2, 2);
    EXPECT_TRUE(near(image.pixel(197, 2), QColor(255, 10, 10), 16)) << std::hex << image.pixel(197, 2);
    EXPECT_LT(qRed(image.pixel(100, 198)), 12) << "value 0.01 at the bottom";

    // A change that keeps the bar channel moves only the marker.
    colour.setColorHSVA(0.0f, 0.2f, 0.9f, 1.0f);
    // Update() tells whether the gradient had to be made again. Saturation and value changed but
    // hue stayed 0, so it answers false; modes 9 and 10 put another channel on the bar and so
    // answer true.
    EXPECT_FALSE(picker.picker()->Update());
    mode = 9;
    EXPECT_TRUE(picker.picker()->Update());
    mode = 10;
    EXPECT_TRUE(picker.picker()->Update());
    mode = 8;
    picker.Refresh();

    picker.OnLButtonDown(MK_LBUTTON | MK_CONTROL, {3, 3});
    EXPECT_FALSE(picker.dragging());
    // The press at 3, 3 must give exactly 0 and 1: the outermost pixels count as the ends of the
    // range and not as 3 / 200.
    picker.OnLButtonDown(MK_LBUTTON, {3, 3});
    EXPECT_TRUE(picker.dragging());
    float s = 0, v = 0, h = 0, a = 0;
    colour.color.hsva.get(h, s, v, a);
    EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(v, 1.0f);
    picker.OnMouseMove(MK_LBUTTON, {500, 500});
    picker.OnLButtonUp(0, {500, 500});
    AfxTest::runFor(5);
    colour.color.hsva.get(h, s, v, a);
    EXPECT_EQ(s, 1.0f);
    EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(parent.messages, std::vector<UINT>{WM_COLORPICKER_PICKED});
    // A lost capture ends the drag as a release does.
    parent.messages.clear();
    picker.OnLButtonDown(MK_LBUTTON, {50, 50});
    picker.captureLost();
    EXPECT_FALSE(picker.dragging());
    // The press at 50, 50 left a saturation near 0.25. Were the drag still running, this move to
    // 5, 5 would bring it close to 0.
    picker.OnMouseMove(0, {5, 5});
    AfxTest::runFor(5);
    colour.color.hsva.get(h, s, v, a);
    EXPECT_GT(s, 0.1f) << "the colour no longer follows the pointer";
    EXPECT_EQ(parent.messages, std::vector<UINT>{WM_COLORPICKER_PICKED});
}

TEST(ColorPickers, BarOrientationAndValue)
{
    RecordingParent parent;
    OwnedColour colour;
    setRgb(colour, 0, 255, 255);
    std::uint32_t mode = 8;
    struct Case {
        int w, h;
        bool horizontal;
    };
    // The bar lies flat when it is wider than high; the square case shows that a tie goes to
    // upright.
    for (const Case& c : {Case{30, 200, false}, Case{200, 30, true}, Case{60, 60, false}}) {
        D2DColorBarWnd bar(true, colour, mode);
        place(bar, parent, 3237, c.w, c.h);
        bar.Refresh();
        EXPECT_EQ(bar.horizontal(), c.horizontal) << c.w << "x" << c.h;
        if (c.horizontal) {
            const QImage image = grab(bar, "bar_horizontal.png");
            // Hue 0 stands at the left end. At x 60 the hue is about 60 / 200 = 0.3 of the circle,
            // or 108 degrees, a green with red near 51; the tolerance of 40 takes up the margins.
            EXPECT_TRUE(near(image.pixel(1, 15), QColor(255, 0, 0))) << std::hex << image.pixel(1, 15);
            // The hue bar shows the whole circle whatever the colour's hue.
            EXPECT_TRUE(near(image.pixel(60, 15), QColor(50, 255, 0), 40)) << std::hex << image.pixel(60, 15);
            // The division is a whole-number one: 93 / 2 is 46, so the press is at x 53. With 7
            // pixels off each end 186 remain, and 46 / 186 is 0.247, within 0.01 of 0.25.
            bar.OnLButtonDown(MK_LBUTTON, {7 + 93 / 2, 15});
            bar.OnLButtonUp(0, {7 + 93 / 2, 15});
            EXPECT_NEAR(SIMD::channelValue(colour, SIMD::ColorChannel::HsvHue), 0.25f, 0.01f);
        }
    }
    AfxTest::runFor(5);
    EXPECT_EQ(parent.messages, std::vector<UINT>{WM_COLORBAR_PICKED});
}

TEST(ColorPickers, GreyPickerSelectsAndCommitsOnRelease)
{
    RecordingParent parent;
    std::uint8_t grey = 200;
    D2DGrayscalePickerWnd picker(grey);
    place(picker, parent, 3239, 160, 400);
    picker.Refresh();
    const QImage image = grab(picker, "grey_picker.png");
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(150, 395), qRgb(0, 0, 0));
    EXPECT_EQ(picker.picker()->layout().kind, 1);
    // A press in the margin takes the nearest border cell.
    picker.OnLButtonDown(MK_LBUTTON, {0, 0});
    EXPECT_EQ(grey, 255);
    picker.OnMouseMove(MK_LBUTTON, {150, 395});
    EXPECT_EQ(grey, 0);
    // During the drag the byte is already 0 while the old swatch stays at 200 / 255; the release
    // below makes old and new equal.
    EXPECT_EQ(picker.picker()->oldGrey().r, 200 / 255.0f) << "the old swatch keeps the drag's start";
    EXPECT_EQ(picker.picker()->numberText(), "0");
    picker.OnLButtonUp(0, {150, 395});
    EXPECT_EQ(picker.picker()->oldGrey().r, picker.picker()->newGrey().r);
    EXPECT_EQ(picker.picker()->layout().kind, 0);
    // Without Ctrl this point would select white, as pixel 5, 5 was white above; grey staying 0
    // shows that the press was ignored.
    picker.OnLButtonDown(MK_LBUTTON | MK_CONTROL, {5, 5});
    EXPECT_EQ(grey, 0);
    AfxTest::runFor(5);
    EXPECT_EQ(parent.messages, std::vector<UINT>{WM_GRAYSCALE_PICKED});
}

TEST(ColorPickers, TheEyedropperCursorShowsOverAllThree)
{
    RecordingParent parent;
    OwnedColour colour;
    std::uint32_t mode = 8;
    std::uint8_t grey = 0;
    D2DColorPickerWnd picker(colour, mode);
    D2DColorBarWnd bar(true, colour, mode);
    D2DGrayscalePickerWnd greys(grey);
    place(picker, parent, 3238, 100, 100);
    place(bar, parent, 3237, 100, 20);
    place(greys, parent, 3239, 100, 200);
    const QCursor eyedropper = AfxLoadCursor(4102);
    ASSERT_EQ(eyedropper.shape(), Qt::BitmapCursor);
    for (CWnd* wnd : {static_cast<CWnd*>(&picker), static_cast<CWnd*>(&bar), static_cast<CWnd*>(&greys)}) {
        const QCursor shown = wnd->widget()->cursor();
        EXPECT_EQ(shown.shape(), Qt::BitmapCursor) << wnd->widget()->objectName().toStdString();
        EXPECT_EQ(shown.hotSpot(), eyedropper.hotSpot()) << wnd->widget()->objectName().toStdString();
        EXPECT_EQ(shown.pixmap().toImage(), eyedropper.pixmap().toImage());
    }
}

struct EntryStrip : ::testing::Test {
    RecordingParent parent;
    OwnedColour colour;
    bool rgb = true;
    std::uint32_t mode = 8;
    // The strip refers to the colour, rgb and mode above it, so they have to be declared first:
    // they are then built before it and destroyed after it.
    ColorEditWnd strip{colour, rgb, mode};
    std::vector<QString> boxes;
    AfxMessageBoxHook before;

    void SetUp() override
    {
        // A real message box would wait for a user. The hook notes the text and answers OK at
        // once; TearDown() puts the former hook back.
        before = AfxSetMessageBoxHook([this](const QString& text, const QString&, unsigned) {
            boxes.push_back(text);
            return IDOK;
        });
        setRgb(colour, 10, 20, 30);
        ASSERT_TRUE(strip.Create(&parent));
        strip.widget()->setGeometry(0, 0, 300, 30);
        strip.widget()->show();
    }
    void TearDown() override { AfxSetMessageBoxHook(before); }
    void key(int field, int k)
    {
        // The event goes straight to the line edit, so no keyboard focus is needed; the short run
        // afterwards delivers what the key posted.
        QWidget* w = strip.widget()->findChildren<QLineEdit*>().at(field);
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        AfxTest::runFor(5);
    }
};

TEST_F(EntryStrip, EnterConfirmsEscapeCancels)
{
    strip.BeginEdit();
    EXPECT_EQ(strip.labelText(), "RGB");
    EXPECT_EQ(strip.fieldText(0), "10");
    EXPECT_EQ(strip.fieldText(2), "30");
    grab(strip, "entry_rgb.png");

    strip.setFieldText(1, "256");
    key(1, Qt::Key_Return);
    EXPECT_EQ(boxes, std::vector<QString>{AfxLoadString(6257)});
    EXPECT_TRUE(parent.messages.empty()) << "a refused entry stays open";
    EXPECT_EQ(strip.fieldText(1), "256");

    strip.setFieldText(1, "99");
    key(1, Qt::Key_Enter);
    EXPECT_EQ(colour.color.rgba.green8(), 99);
    EXPECT_EQ(parent.messages, std::vector<UINT>{WM_COLOREDIT_CLOSED});

    parent.messages.clear();
    strip.setFieldText(0, "1");
    key(0, Qt::Key_Escape);
    EXPECT_EQ(colour.color.rgba.red8(), 10) << "cancel leaves the colour";
    EXPECT_EQ(parent.messages, std::vector<UINT>{WM_COLOREDIT_CLOSED});
}

// In the frame's context-help mode (Shift+F1) Enter and Escape neither
// confirm nor cancel. Qt's mode takes every key typed before a widget sees
// it; a key that reaches the strip's filter in the mode all the same is
// not taken either. Once the mode is over Enter confirms.
TEST_F(EntryStrip, InContextHelpModeEnterAndEscapeAreNoCommands)
{
    CFrameWnd* frame = new CFrameWnd;
    frame->LoadFrame(0);
    CWinApp* app = AfxGetApp();
    CWnd* const keptMain = app->m_pMainWnd;
    // The frame takes the main window's place during the test; the former one is put back before
    // the frame is destroyed, so the application is not left pointing at it.
    app->m_pMainWnd = frame;
    QLineEdit* field = strip.widget()->findChildren<QLineEdit*>().at(1);
    QObject* filter = strip.widget();
    strip.BeginEdit();
    strip.setFieldText(1, "99");
    for (const int k : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        frame->OnContextHelp();
        ASSERT_TRUE(frame->IsInHelpMode());
        key(1, k);
        EXPECT_FALSE(frame->IsInHelpMode()) << "the key ends the mode, key " << k;
        // Qt took the key and left the mode, so it is entered again for the second check, which
        // hands the key to the filter directly.
        frame->OnContextHelp();
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        // False means the filter did not take the key. The field holds 99 throughout, so a confirm
        // would show as green 99 instead of 20.
        EXPECT_FALSE(filter->eventFilter(field, &press)) << "key " << k;
        EXPECT_TRUE(parent.messages.empty()) << "key " << k;
        EXPECT_EQ(colour.color.rgba.green8(), 20) << "key " << k;
        QWhatsThis::leaveWhatsThisMode();
    }
    EXPECT_TRUE(boxes.empty());
    key(1, Qt::Key_Return);
    EXPECT_EQ(colour.color.rgba.green8(), 99);
    EXPECT_EQ(parent.messages, std::vector<UINT>{WM_COLOREDIT_CLOSED});
    app->m_pMainWnd = keptMain;
    frame->DestroyWindow();
}

TEST_F(EntryStrip, ModelFieldsWithUnits)
{
    rgb = false;
    mode = 13;
    colour.setColorHSLA(0.5f, 0.25f, 0.75f, 1.0f);
    strip.BeginEdit();
    EXPECT_EQ(strip.labelText(), "HSL");
    // Hue 0.5 is shown in degrees, 0.5 * 360 = 180, and saturation 0.25 in percent, 25. Comparing
    // as numbers leaves the count of decimals open.
    EXPECT_EQ(strip.fieldText(0).toDouble(), 180.0);
    EXPECT_EQ(strip.fieldText(1).toDouble(), 25.0);
    EXPECT_TRUE(strip.layout().unitLabels);
    grab(strip, "entry_hsl.png");
    strip.setFieldText(2, "");
    strip.Confirm();
    EXPECT_EQ(boxes, std::vector<QString>{AfxLoadString(6262)});
}

} // namespace
} // namespace Kestrova
