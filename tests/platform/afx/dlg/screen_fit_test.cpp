// Dialogs and sheets that fit the screen they open on: the rule of the
// largest fitting font step and of a window kept inside the area (plain),
// then live windows on a screen made small (ScreenArea): a dialog that fits
// keeps its font, one too large takes a smaller font with its buttons on
// the screen, one that fits the area only without its window frame takes a
// smaller font too, one too large even at the floor keeps its top-left corner on
// it; a wizard keeps the size of its largest page on every page, and a
// wizard or tabbed sheet too large for its screen fits it, its pages at one
// scale.
#include "afx/dlg/screen_fit.h"

#include "../support/afx_fixture.h"
#include "afx/dlg/property_sheet.h"
#include "support/modal_run.h"
#include "support/screen_area.h"
#include "support/server_held.h"
#include "support/window_manager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QWizard>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using ScreenFit::fittingSize;

// The 960 x 600 screen of the report, less its 21-pixel panel.
const QRect smallScreen(0, 0, 960, 600), smallArea(0, 0, 960, 579);

// A template of units with a label at its top-left and OK and Cancel in its
// bottom-right corner.
Resources::DialogTemplate cornerTemplate(const QString& caption, QSize units)
{
    Resources::DialogTemplate t;
    t.caption = caption;
    t.rect = QRect(QPoint(0, 0), units);
    const int w = units.width(), h = units.height();
    t.controls.push_back({0, QStringLiteral("STATIC"), caption + QStringLiteral(" の設定"), 0, {7, 7, 120, 10}, {}});
    t.controls.push_back({2001, QStringLiteral("EDIT"), QString(), 0, {7, 22, 60, 14}, {}});
    t.controls.push_back(
        {IDOK, QStringLiteral("DEFPUSHBUTTON"), QStringLiteral("OK"), 0, {w - 114, h - 21, 50, 14}, {}});
    t.controls.push_back(
        {IDCANCEL, QStringLiteral("BUTTON"), QStringLiteral("キャンセル"), 0, {w - 57, h - 21, 50, 14}, {}});
    return t;
}

// Dialog units that take scale times the area at the default font.
QSize unitsFor(const QSize& pixels, double scale)
{
    const DialogUnits base = DialogUnits::of(CDialog::defaultFont());
    return {int(pixels.width() * scale * 4 / base.baseX), int(pixels.height() * scale * 8 / base.baseY)};
}

// Whether the window manager has framed window (at once on a platform
// without one): its frame extents are known.
bool framed(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    return handle && handle->handle() && window->isVisible() && !handle->frameMargins().isNull();
}

// Where a window's frame lies: its place and size with the frame that the
// fit allows for.
QRect frameOf(const QWidget* window)
{
    return QRect(window->pos(), window->size().grownBy(ScreenFit::frameMargins(window)));
}

// The program's main window, shown and framed: the frame the window manager
// gave it is the one a window not yet shown is fitted for (a window manager
// frames a window in its own time; until then no frame is known to fit for).
struct MainWindow {
    QWidget window;
    MainWindow()
    {
        window.setGeometry(100, 100, 300, 200);
        window.show();
        EXPECT_TRUE(Kestrova::Test::waitUntilFramed(&window));
    }
};

QRect onScreen(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

struct Page : CPropertyPage {
    explicit Page(const Resources::DialogTemplate& t) : CPropertyPage(t) {}
    QRect units() const { return template_.rect; }
    bool OnSetActive() override
    {
        if (sheet()->IsWizard())
            sheet()->SetWizardButtons(SheetRules::PSWIZB_BACK | SheetRules::PSWIZB_NEXT);
        return true;
    }
};

using Kestrova::Test::runModal;

void save(QWidget* window, const QString& name)
{
    const QString out = QDir::temp().filePath(QStringLiteral("celvane-afx-grabs"));
    QDir().mkpath(out);
    EXPECT_TRUE(window->grab().save(out + u'/' + name));
}

// The sheet's buttons that show: a wizard's Back, Next or Finish and
// Cancel, a tabbed sheet's OK, Cancel and Apply.
std::vector<QAbstractButton*> shownButtons(CPropertySheet& sheet)
{
    std::vector<QAbstractButton*> out;
    if (QWizard* w = sheet.wizard()) {
        for (auto which :
             {QWizard::CustomButton1, QWizard::CustomButton2, QWizard::CustomButton3, QWizard::CancelButton})
            if (QAbstractButton* b = w->button(which); b && b->isVisibleTo(w))
                out.push_back(b);
        return out;
    }
    for (QAbstractButton* b : sheet.widget()->findChildren<QDialogButtonBox*>().front()->buttons())
        if (b->isVisibleTo(sheet.widget()))
            out.push_back(b);
    return out;
}

} // namespace

TEST(ScreenFit, TheLargestStepThatFitsDownToAFloor)
{
    std::vector<qreal> asked;
    const auto upTo = [&](qreal largest) {
        return [&asked, largest](qreal s) {
            asked.push_back(s);
            return s <= largest;
        };
    };
    EXPECT_EQ(fittingSize(9, 0.5, 6, upTo(7.5)), 7.5);
    EXPECT_EQ(asked, (std::vector<qreal>{9, 8.5, 8, 7.5})) << "the size first, then each step down";
    asked.clear();
    EXPECT_EQ(fittingSize(9, 0.5, 6, upTo(9)), 9);
    EXPECT_EQ(asked.size(), 1u);
    // Nothing fits: the floor, never below it.
    EXPECT_EQ(fittingSize(9, 0.5, 6, upTo(2)), 6);
    // Steps from the size itself; the floor ends them.
    EXPECT_EQ(fittingSize(9.25, 0.5, 6, upTo(8.4)), 8.25);
    EXPECT_EQ(fittingSize(6.3, 0.5, 6, upTo(2)), 6);
    // At or below the floor already: as it is.
    EXPECT_EQ(fittingSize(5, 0.5, 6, upTo(2)), 5);
    EXPECT_TRUE(ScreenFit::fits({960, 579}, {960, 579}));
    EXPECT_FALSE(ScreenFit::fits({827, 634}, {960, 579}));
    EXPECT_FALSE(ScreenFit::fits({961, 100}, {960, 579}));
}

// A scaled layout scales the rectangles' edges, each rounded to the
// nearest pixel, so that controls side by side stay so; at scale 1 it is
// the class library's rule.
TEST(ScreenFit, ALayoutScalesByItsEdges)
{
    const DialogUnits units{7, 15};
    EXPECT_EQ(units.scaled(1.0).toPixels(QRect(4, 8, 40, 16)), QRect(7, 15, 70, 30));
    // 7, 15, 70 x 30 at half: edges 3.5, 7.5, 38.5, 22.5.
    EXPECT_EQ(units.scaled(0.5).toPixels(QRect(4, 8, 40, 16)), QRect(4, 8, 35, 15));
    // Controls that touch at the dialog's own font touch when scaled.
    const DialogUnits even{8, 16};
    const QRect a(7, 10, 39, 14), b(46, 10, 39, 14);
    ASSERT_EQ(even.toPixels(a).right() + 1, even.toPixels(b).left());
    for (const double scale : {0.45, 0.8, 0.9375}) {
        const DialogUnits fitted = even.scaled(scale);
        EXPECT_EQ(fitted.toPixels(a).right() + 1, fitted.toPixels(b).left()) << scale;
    }
    EXPECT_DOUBLE_EQ(units.scaled(0.5).scaled(0.5).scale, 0.25);
}

TEST(ScreenFit, AWindowIsPlacedInsideTheArea)
{
    struct Case {
        const char* name;
        QRect frame, area;
        QPoint expected;
    };
    const QRect area(0, 0, 960, 579);
    const QRect belowPanel(0, 24, 960, 555);
    const Case cases[] = {
        {"inside", {100, 50, 827, 500}, area, {100, 50}},
        {"off the bottom", {60, 20, 829, 660}, area, {60, 0}},
        {"off the bottom by a little", {60, 100, 800, 500}, area, {60, 79}},
        {"off the right", {400, 10, 700, 300}, area, {260, 10}},
        {"off the top-left", {-30, -10, 300, 200}, area, {0, 0}},
        {"under a top panel", {10, 0, 300, 200}, belowPanel, {10, 24}},
        {"wider and taller than the area", {50, 40, 1200, 700}, belowPanel, {0, 24}},
        {"no area", {50, 40, 1200, 700}, QRect(), {50, 40}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScreenFit::placeInside(c.frame, c.area), c.expected) << c.name;
}

TEST(ScreenFit, AFontStepsInItsOwnUnit)
{
    QFont points(QStringLiteral("Noto Sans CJK JP"));
    points.setPointSizeF(9);
    EXPECT_EQ(ScreenFit::stepOf(points), 0.5);
    EXPECT_EQ(ScreenFit::floorOf(points), 6);
    EXPECT_EQ(ScreenFit::sized(points, 8.5).pointSizeF(), 8.5);
    QFont pixels(QStringLiteral("Noto Sans CJK JP"));
    pixels.setPixelSize(16);
    EXPECT_EQ(ScreenFit::sizeOf(pixels), 16);
    EXPECT_EQ(ScreenFit::stepOf(pixels), 1);
    EXPECT_EQ(ScreenFit::floorOf(pixels), 8);
    EXPECT_EQ(ScreenFit::sized(pixels, 13).pixelSize(), 13);
    EXPECT_EQ(ScreenFit::scaled(points, 1.0), points);
    EXPECT_EQ(ScreenFit::scaled(points, 8.5 / 9).pointSizeF(), 8.5);
    EXPECT_EQ(ScreenFit::scaled(pixels, 0.75).pixelSize(), 12);
    // A window that fits keeps scale 1; else the scale of the largest step
    // at which it fits, the floor's when none does.
    const auto sizeAt = [](double scale) { return QSize(100, int(std::lround(900 * scale))); };
    EXPECT_EQ(ScreenFit::fittingScale(points, {100, 900}, sizeAt), 1.0);
    EXPECT_EQ(ScreenFit::fittingScale(points, {100, 760}, sizeAt), 7.5 / 9);
    EXPECT_EQ(ScreenFit::fittingScale(points, {100, 100}, sizeAt), 6.0 / 9);
    EXPECT_EQ(ScreenFit::fittingScale(pixels, {100, 700}, sizeAt), 12.0 / 16);
}

TEST(ScreenFitDialog, ADialogThatFitsKeepsItsFontAndSize)
{
    AfxTest::ThreadScope scope;
    ScreenArea screen(smallScreen, smallArea);
    const Resources::DialogTemplate t = cornerTemplate(QStringLiteral("線の追加"), {200, 120});
    CDialog d(t, nullptr);
    ASSERT_TRUE(d.Create());
    EXPECT_EQ(d.dialog()->font(), CDialog::defaultFont());
    EXPECT_EQ(d.dialog()->size(), DialogUnits::of(CDialog::defaultFont()).toPixels(t.rect).size());
    d.DestroyWindow();
}

TEST(ScreenFitDialog, ADialogTooLargeForItsScreenTakesTheLargestFontThatFitsIt)
{
    AfxTest::ThreadScope scope;
    ScreenArea screen(smallScreen, smallArea);
    MainWindow main;
    const QFont base = CDialog::defaultFont();
    const Resources::DialogTemplate t = cornerTemplate(QStringLiteral("大きな設定"), unitsFor(smallArea.size(), 1.3));
    struct Big : CDialog {
        using CDialog::CDialog;
        bool OnInitDialog() override
        {
            // A part of the dialog made in it, as a page's panel is.
            EXPECT_TRUE(panel.CreateChild(0, this));
            QTimer::singleShot(50, dialog(), [this] {
                // Where the window manager put it, once it framed it.
                EXPECT_TRUE(Kestrova::Test::waitUntilFramed(dialog()));
                shownFrame = frameOf(dialog());
                ok = onScreen(GetDlgItem(IDOK)->widget());
                cancel = onScreen(GetDlgItem(IDCANCEL)->widget());
                save(dialog(), QStringLiteral("screen-fit-dialog.png"));
                EndDialog(IDOK);
            });
            return true;
        }
        CDialog panel{cornerTemplate(QStringLiteral("部分"), {200, 60}), nullptr};
        QRect shownFrame, ok, cancel;
    } d(t, nullptr);
    EXPECT_EQ(d.DoModal(), IDOK);
    const QFont font = d.dialog()->font();
    EXPECT_LT(font.pointSizeF(), base.pointSizeF());
    EXPECT_GE(font.pointSizeF(), 6);
    EXPECT_EQ(font.family(), base.family());
    EXPECT_DOUBLE_EQ(d.fitScale(), font.pointSizeF() / base.pointSizeF());
    // The area less the frame the platform gives the main window.
    const QSize room = smallArea.size().shrunkBy(main.window.windowHandle()->frameMargins());
    const DialogUnits own = DialogUnits::of(base);
    EXPECT_EQ(d.dialog()->size(), own.scaled(d.fitScale()).toPixels(t.rect).size())
        << "the layout at the dialog's own font, scaled with the font";
    EXPECT_EQ(onScreen(d.GetDlgItem(IDOK)->widget()).size(),
              own.scaled(d.fitScale()).toPixels(t.controls[2].rect).size());
    EXPECT_TRUE(ScreenFit::fits(d.dialog()->size(), room));
    // The largest that fits: half a point more would not.
    const double larger = (font.pointSizeF() + 0.5) / base.pointSizeF();
    EXPECT_FALSE(ScreenFit::fits(own.scaled(larger).toPixels(t.rect).size(), room));
    // The part takes the dialog's scale, its font and layout alike.
    EXPECT_EQ(d.panel.fitScale(), d.fitScale());
    EXPECT_EQ(d.panel.dialog()->font(), font);
    EXPECT_EQ(d.panel.dialog()->size(), own.scaled(d.fitScale()).toPixels(QRect(0, 0, 200, 60)).size());
    EXPECT_TRUE(smallArea.contains(d.shownFrame)) << d.shownFrame.x() << "," << d.shownFrame.y();
    EXPECT_TRUE(smallArea.contains(d.ok));
    EXPECT_TRUE(smallArea.contains(d.cancel));
    d.DestroyWindow();
}

// A dialog that fits the area but not the area less the window frame: its
// frame would reach past the area, so it takes a smaller font. The frame is
// the offscreen platform's 2 px border, taken from the shown main window.
TEST(ScreenFitDialog, ADialogThatFitsTheAreaOnlyWithoutItsFrameTakesASmallerFont)
{
    AfxTest::ThreadScope scope;
    ScreenArea screen(smallScreen, smallArea);
    // A shown window of the dialogs' kind (a fixed-size dialog), whose
    // frame a window manager gives them too (a resizable window's may have
    // a grip more), and which a dialog not yet shown is fitted for: the
    // offscreen platform's 2 pixels, a window manager's title bar and
    // borders, once it has framed it.
    QWidget main(nullptr, Qt::Dialog);
    main.setGeometry(100, 100, 300, 200);
    main.setFixedSize(300, 200);
    main.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return framed(&main); }));
    const QMargins frame = main.windowHandle()->frameMargins();
    ASSERT_GT(frame.top() + frame.bottom(), 0) << "a frame to fit without";
    ASSERT_GT(frame.left() + frame.right(), 0) << "a frame to fit without";
    const QFont base = CDialog::defaultFont();
    const DialogUnits own = DialogUnits::of(base);
    // The units of the first length whose pixels at the dialog's own font
    // lie within the frame's width of the area's length.
    const auto unitsBetween = [&](int area, int border, bool across) {
        for (int units = 1;; ++units) {
            const QSize pixels = own.toPixels(across ? QRect(0, 0, units, 10) : QRect(0, 0, 10, units)).size();
            const int length = across ? pixels.width() : pixels.height();
            if (length > area)
                return -1;
            if (length > area - border)
                return units;
        }
    };
    const int wide = unitsBetween(smallArea.width(), frame.left() + frame.right(), true);
    const int tall = unitsBetween(smallArea.height(), frame.top() + frame.bottom(), false);
    ASSERT_GT(wide, 0);
    ASSERT_GT(tall, 0);
    struct Case {
        const char* name;
        QSize units;
    };
    const Case cases[] = {
        {"tall", {unitsFor({600, 0}, 1.0).width(), tall}},
        {"wide", {wide, unitsFor({0, 400}, 1.0).height()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Resources::DialogTemplate t = cornerTemplate(QStringLiteral("枠の分"), c.units);
        const QSize atOwnFont = own.toPixels(t.rect).size();
        ASSERT_TRUE(ScreenFit::fits(atOwnFont, smallArea.size()));
        ASSERT_FALSE(ScreenFit::fits(atOwnFont.grownBy(frame), smallArea.size()));
        CDialog d(t, nullptr);
        ASSERT_TRUE(d.Create());
        QApplication::processEvents();
        EXPECT_LT(d.dialog()->font().pointSizeF(), base.pointSizeF());
        EXPECT_LT(d.fitScale(), 1.0);
        // Placed inside the area as a modal run places it (a window manager
        // puts a modeless one where it likes), once framed.
        ScreenFit::keepOnScreen(d.dialog());
        ASSERT_TRUE(Kestrova::Test::waitUntilFramed(d.dialog()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return framed(d.dialog()); }));
        QApplication::processEvents();
        const QRect shown = frameOf(d.dialog());
        EXPECT_EQ(shown.size(), d.dialog()->size().grownBy(frame));
        EXPECT_TRUE(smallArea.contains(shown))
            << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
        d.DestroyWindow();
    }
}

TEST(ScreenFitDialog, ADialogTooLargeEvenAtTheFloorKeepsItsTopLeftOnTheScreen)
{
    AfxTest::ThreadScope scope;
    ScreenArea screen(smallScreen, smallArea);
    CDialog d(cornerTemplate(QStringLiteral("巨大"), unitsFor(smallArea.size(), 4)), nullptr);
    ASSERT_TRUE(d.Create());
    EXPECT_EQ(d.dialog()->font().pointSizeF(), 6);
    EXPECT_TRUE(smallArea.contains(frameOf(d.dialog()).topLeft()));
    d.DestroyWindow();
}

TEST(ScreenFitSheet, AWizardKeepsTheSizeOfItsLargestPageOnEveryPage)
{
    AfxTest::ThreadScope scope;
    Page small(cornerTemplate(QStringLiteral("小"), {180, 80}));
    Page large(cornerTemplate(QStringLiteral("大"), {230, 110}));
    CPropertySheet sheet(QStringLiteral("新規カット"));
    sheet.SetWizardMode();
    sheet.AddPage(&small);
    sheet.AddPage(&large);
    QSize first;
    const auto result = runModal(sheet, {
                                            [&] {
                                                EXPECT_EQ(sheet.GetActiveIndex(), 0);
                                                // Under a window manager, its size once framed.
                                                ASSERT_TRUE(Kestrova::Test::waitUntilFramed(sheet.widget()));
                                                first = sheet.widget()->size();
                                                EXPECT_TRUE(sheet.PressButton(PSBTN_NEXT));
                                            },
                                            [&] {
                                                EXPECT_EQ(sheet.GetActiveIndex(), 1);
                                                EXPECT_EQ(sheet.widget()->size(), first) << "no growth";
                                                EXPECT_TRUE(sheet.PressButton(PSBTN_BACK));
                                            },
                                            [&] {
                                                EXPECT_EQ(sheet.widget()->size(), first);
                                                sheet.PressButton(PSBTN_CANCEL);
                                            },
                                        });
    EXPECT_EQ(result, IDCANCEL);
    // It fitted: the pages kept the dialog font.
    EXPECT_EQ(small.widget()->font(), CPropertyPage::pageFont());
    EXPECT_EQ(large.widget()->font(), CPropertyPage::pageFont());
}

namespace {

// A sheet whose largest page at the page font is taller than the area: it
// fits with every page at one smaller font, its buttons on the screen, at
// one size whichever page is in front.
void expectSheetFits(bool wizard, const QString& grabName)
{
    AfxTest::ThreadScope scope;
    ScreenArea screen(smallScreen, smallArea);
    MainWindow main;
    const QFont base = CPropertyPage::pageFont();
    Page first(cornerTemplate(QStringLiteral("新規カット"), {430, 212}));
    Page second(cornerTemplate(QStringLiteral("動画の追加"), unitsFor({800, smallArea.height()}, 1.0)));
    Page third(cornerTemplate(QStringLiteral("セル番号"), {300, 150}));
    CPropertySheet sheet(QStringLiteral("インポート"));
    if (wizard)
        sheet.SetWizardMode();
    for (Page* p : {&first, &second, &third})
        sheet.AddPage(p);
    QSize size;
    std::vector<std::function<void()>> steps;
    for (int i = 0; i < 3; ++i)
        steps.push_back([&, i] {
            EXPECT_TRUE(sheet.SetActivePage(i));
            QWidget* window = sheet.widget();
            // Where a window manager frames the sheet, its place is known
            // once it has.
            ASSERT_TRUE(Kestrova::Test::waitUntilFramed(window));
            if (i == 0)
                size = window->size();
            EXPECT_EQ(window->size(), size) << "page " << i;
            const QRect frame = frameOf(window);
            EXPECT_TRUE(smallArea.contains(frame)) << "page " << i << ": " << frame.x() << "," << frame.y() << " "
                                                   << frame.width() << "x" << frame.height();
            const std::vector<QAbstractButton*> buttons = shownButtons(sheet);
            EXPECT_GE(buttons.size(), 2u);
            for (QAbstractButton* b : buttons)
                EXPECT_TRUE(smallArea.contains(onScreen(b))) << b->text().toStdString();
            if (i == 1)
                save(window, grabName);
        });
    steps.push_back([&] { sheet.PressButton(PSBTN_CANCEL); });
    EXPECT_EQ(runModal(sheet, steps), IDCANCEL);
    const QFont font = first.widget()->font();
    EXPECT_LT(font.pointSizeF(), base.pointSizeF());
    EXPECT_GE(font.pointSizeF(), 6);
    for (Page* p : {&second, &third})
        EXPECT_EQ(p->widget()->font(), font) << "one scale";
    const double scale = font.pointSizeF() / base.pointSizeF();
    for (Page* p : {&first, &second, &third}) {
        EXPECT_DOUBLE_EQ(p->fitScale(), scale);
        EXPECT_EQ(p->widget()->size(), DialogUnits::of(base).scaled(scale).toPixels(p->units()).size());
    }
}

} // namespace

TEST(ScreenFitSheet, AWizardTooLargeForItsScreenFitsWithItsButtonsOnIt)
{
    expectSheetFits(true, QStringLiteral("screen-fit-wizard.png"));
}

TEST(ScreenFitSheet, ATabbedSheetTooLargeForItsScreenFitsWithItsButtonsOnIt)
{
    expectSheetFits(false, QStringLiteral("screen-fit-sheet.png"));
}

namespace {

using Kestrova::Test::ServerHeld;

// Whether the window's caption lies inside area: the frame's top edge, and
// the window's own area below the frame's top extent.
bool captionInside(const QWidget* window, const QRect& area)
{
    const QRect frame = window->frameGeometry();
    return frame.top() >= area.top() && frame.left() >= area.left() &&
           window->geometry().top() >= area.top() + window->windowHandle()->frameMargins().top();
}

void expectCaptionInside(const QWidget* window, const QRect& area)
{
    // A place taken once framed reaches the window through the window
    // system's queue.
    static_cast<void>(QTest::qWaitFor([&] { return captionInside(window, area); }, 2000));
    const QRect frame = window->frameGeometry();
    const QMargins margins = window->windowHandle()->frameMargins();
    EXPECT_GE(frame.top(), area.top()) << "frame " << frame.x() << "," << frame.y();
    EXPECT_GE(frame.left(), area.left()) << "frame " << frame.x() << "," << frame.y();
    EXPECT_GE(window->geometry().top(), area.top() + margins.top())
        << "window " << window->x() << "," << window->geometry().y() << ", frame top " << margins.top();
}

} // namespace

// A window taller than its screen's work area keeps its title bar on the
// screen, by the frame the window manager gives it: placed as it shows,
// before the window manager has framed it, and after.
TEST(ScreenFitDialog, AWindowTallerThanTheAreaKeepsItsCaptionInside)
{
    AfxTest::ThreadScope scope;
    MainWindow main;
    const QRect area = ScreenFit::availableArea(&main.window);
    ASSERT_FALSE(area.isEmpty());
    for (const bool early : {true, false}) {
        SCOPED_TRACE(early ? "placed as it shows" : "placed once framed");
        // Placed lower than the area allows, as a wizard's window centred on
        // its owner is: it moves up as far as its title bar lets it.
        QWidget window(nullptr, Qt::Dialog);
        const QSize size(area.width() * 3 / 4, area.height() + 60);
        window.setFixedSize(size);
        window.setGeometry(QRect(area.topLeft() + QPoint(100, 40), size));
        {
            // Placed before the window manager can frame it: the X server
            // serves no other client meanwhile.
            const ServerHeld held(early);
            window.show();
            if (!early) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return framed(&window); }));
            }
            ScreenFit::keepOnScreen(&window);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return framed(&window); }));
        expectCaptionInside(&window, area);
    }
}

// A modal dialog too large for its screen even at the floor font shows its
// caption on the screen.
TEST(ScreenFitDialog, AModalDialogTooLargeAtTheFloorShowsItsCaption)
{
    AfxTest::ThreadScope scope;
    MainWindow main;
    const QRect area = ScreenFit::availableArea(&main.window);
    CDialog d(cornerTemplate(QStringLiteral("巨大"), unitsFor(area.size(), 4)), nullptr);
    bool seen = false;
    QTimer step;
    QObject::connect(&step, &QTimer::timeout, [&] {
        QDialog* shown = d.dialog();
        if (!shown || !framed(shown))
            return;
        step.stop();
        expectCaptionInside(shown, area);
        seen = true;
        d.EndDialog(IDCANCEL);
    });
    step.start(20);
    d.DoModal();
    EXPECT_TRUE(seen);
}
