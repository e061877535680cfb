// Toolbars, the menu bar and the status bar on a frame: buttons from a
// toolbar resource, an unhandled button disabled by the idle pass, menu,
// palette and combo buttons sending their commands, status panes by
// indicator, buttons shown together leaving the frame as a fresh layout
// would, and the image-list operations' edge cases; the frame with its
// bars grabbed to PNG.
#include "afx/bar/pane_frame.h"
#include "afx/bar/status_bar.h"
#include "afx/bar/toolbar.h"
#include "afx/draw/visual_manager.h"

#include "platform/afx/support/afx_fixture.h"
#include "support/screen_area.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <set>

namespace {

struct BarFrame : CFrameWnd {
    std::vector<UINT> commands;
    void OnOpen() { commands.push_back(57601); }
    bool OnAny(UINT id) { return commands.push_back(id), true; }
    void OnUpdatePosition(CCmdUI* ui) { ui->SetText(QStringLiteral("12, 34")); }
    static const MessageMap* GetThisMessageMap()
    {
        static constexpr MessageMapEntry entries[] = {
            onCommand<&BarFrame::OnOpen>(57601),
            onCommandRangeEx<&BarFrame::OnAny>(40000, 40100),
            onUpdate<&BarFrame::OnUpdatePosition>(33792),
        };
        static constexpr MessageMap map{&CFrameWnd::GetThisMessageMap, entries};
        return &map;
    }
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
};

QImage strip(int images, int w, int h)
{
    QImage image(images * w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < images * w; ++x)
            image.setPixel(x, y, qRgba(x * 7 % 256, y * 11 % 256, (x / w) * 40 % 256, 255));
    return image;
}

class Bars : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new BarFrame;
        ASSERT_TRUE(frame->LoadFrame(0));
        frame->SetTitle(QStringLiteral("Celvane"));
        frame->setClientWidget(new QLabel(QStringLiteral("client")));
        frame->widget()->resize(640, 300);
    }
    void TearDown() override { frame->DestroyWindow(); }
    void checkButtonsShownTogether(bool recalcLayout);
    BarFrame* frame = nullptr;
};

TEST_F(Bars, ButtonsFromTheResourceAndTheIdlePassDisablesUnhandledOnes)
{
    CMFCToolBar bar;
    ASSERT_TRUE(bar.CreateEx(frame, 0, AFX_IDW_TOOLBAR));
    ASSERT_TRUE(bar.LoadToolBar(128));
    EXPECT_EQ(bar.GetCount(), 8);
    EXPECT_EQ(bar.GetItemID(3), 0u) << "a separator";
    EXPECT_EQ(bar.CommandToIndex(57601), 1);
    EXPECT_EQ(bar.CommandToIndex(57664), 7);
    EXPECT_EQ(bar.toolBar()->objectName(), QStringLiteral("ToolBar59392"));
    EXPECT_NE(std::find(CMFCToolBar::GetAllToolbars().begin(), CMFCToolBar::GetAllToolbars().end(), &bar),
              CMFCToolBar::GetAllToolbars().end());

    bar.OnIdleUpdateCmdUI();
    EXPECT_TRUE(bar.GetButton(1)->action()->isEnabled()) << "the frame handles 57601";
    EXPECT_FALSE(bar.GetButton(0)->action()->isEnabled()) << "nobody handles 33024";

    // A pass that changes nothing touches no action.
    int changes = 0;
    for (int i = 0; i < bar.GetCount(); ++i)
        QObject::connect(bar.GetButton(i)->action(), &QAction::changed, [&] { ++changes; });
    bar.OnIdleUpdateCmdUI();
    EXPECT_EQ(changes, 0);

    // The command is posted: it arrives once Qt has left the action's signal.
    bar.GetButton(1)->action()->trigger();
    EXPECT_TRUE(frame->commands.empty());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(frame->commands, std::vector<UINT>{57601});
}

TEST_F(Bars, MenuPaletteAndComboButtonsSendTheirCommands)
{
    CMFCToolBar bar;
    ASSERT_TRUE(bar.CreateEx(frame, 0, 59400));
    bar.InsertButton(std::make_unique<CMFCToolBarButton>(40001, -1, QStringLiteral("Pen")));
    CMenu menu;
    for (UINT id = 40010; id < 40016; ++id)
        menu.AppendMenu(MF_STRING, id, QStringLiteral("Colour %1").arg(id));

    EXPECT_EQ(
        bar.ReplaceButton(
            40001, [&] { return std::make_unique<CMFCToolBarMenuButton>(40001, &menu, -1, QStringLiteral("Pen")); }),
        1);
    auto* menuButton = static_cast<CMFCToolBarMenuButton*>(bar.GetButton(0));
    ASSERT_NE(menuButton->dropDown(), nullptr);
    ASSERT_EQ(menuButton->dropDown()->actions().size(), 6);
    menuButton->dropDown()->actions()[2]->trigger();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(frame->commands.back(), 40012u);

    EXPECT_EQ(bar.ReplaceButton(40001,
                                [&] {
                                    auto button = std::make_unique<CMFCToolBarMenuButton>(40001, &menu, -1,
                                                                                          QStringLiteral("Pen"));
                                    button->SetMenuPaletteMode(true, 2);
                                    return button;
                                }),
              1);
    auto* palette = static_cast<CMFCToolBarMenuButton*>(bar.GetButton(0));
    auto* cell = palette->dropDown()->findChild<QToolButton*>(QStringLiteral("palette40015"));
    ASSERT_NE(cell, nullptr);
    cell->click();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(frame->commands.back(), 40015u);

    auto combo = std::make_unique<CMFCToolBarComboBoxButton>(40020, -1, 0, 120);
    combo->AddItem(QStringLiteral("50%"), 50);
    CMFCToolBarComboBoxButton* comboButton = combo.get();
    bar.InsertButton(std::move(combo));
    comboButton->AddItem(QStringLiteral("100%"), 100);
    EXPECT_EQ(comboButton->GetCount(), 2);
    EXPECT_TRUE(comboButton->SelectItem(1));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(frame->commands.back(), 40020u);
    EXPECT_EQ(comboButton->GetItemData(comboButton->GetCurSel()), 100);
    EXPECT_EQ(comboButton->GetText(), QStringLiteral("100%"));
    EXPECT_FALSE(comboButton->SelectItem(5));
}

TEST_F(Bars, StatusPanesByIndicator)
{
    CMFCStatusBar status;
    ASSERT_TRUE(status.Create(frame));
    const UINT indicators[] = {ID_SEPARATOR, 33792, 33794, 33795};
    ASSERT_TRUE(status.SetIndicators(indicators, 4));
    EXPECT_EQ(status.CommandToIndex(33794), 2);
    EXPECT_EQ(status.GetItemID(3), 33795u);
    EXPECT_TRUE(status.GetPaneStyle(0) & SBPS_STRETCH);
    status.SetPaneWidth(1, status.textWidth(QStringLiteral("9999, 9999")));
    status.SetPaneWidth(3, 0);
    frame->ActivateFrame();
    AfxTest::runFor(20);

    frame->SetMessageText(QStringLiteral("Ready"));
    EXPECT_EQ(status.GetPaneText(0), QStringLiteral("Ready"));
    status.OnIdleUpdateCmdUI();
    EXPECT_EQ(status.GetPaneText(1), QStringLiteral("12, 34"));
    EXPECT_EQ(status.GetPaneText(2), QString()) << "no handler: left as it is";

    CRect message, position, memory;
    status.GetItemRect(0, message);
    status.GetItemRect(1, position);
    status.GetItemRect(3, memory);
    EXPECT_GT(message.Width(), position.Width()) << "pane 0 takes the free width";
    EXPECT_TRUE(memory.IsRectEmpty()) << "a pane of width 0 is not shown";

    // The progress bar over the message pane.
    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_VISIBLE, message, &status, 1));
    progress.SetRange(0, 100);
    progress.SetPos(40);
    EXPECT_EQ(progress.GetPos(), 40);

    // The resource has no bitmap: the commands get images of the shared list.
    const QImage pictures = strip(6, 16, 16);
    CMFCToolBar::GetImages().SetImageSize(CSize{16, 16});
    int next = 0;
    for (UINT id : {33024u, 57601u, 32789u, 57643u, 57644u, 57664u})
        if (CMFCToolBar::GetDefaultImage(id) < 0)
            CMFCToolBar::SetDefaultImage(id, CMFCToolBar::GetImages().AddImage(pictures.copy(16 * next++, 0, 16, 16)));
    CMFCToolBar bar;
    ASSERT_TRUE(bar.CreateEx(frame));
    ASSERT_TRUE(bar.LoadToolBar(128));
    bar.OnIdleUpdateCmdUI();
    AfxTest::runFor(20);
    const QImage grab = frame->widget()->grab().toImage();
    const QString out = QDir::temp().filePath(QStringLiteral("celvane-afx-grabs"));
    QDir().mkpath(out);
    EXPECT_TRUE(grab.save(out + QStringLiteral("/bars.png")));
    std::set<QRgb> colours;
    for (int y = 0; y < grab.height(); y += 3)
        for (int x = 0; x < grab.width(); x += 3)
            colours.insert(grab.pixel(x, y));
    EXPECT_GT(colours.size(), 4u) << "not a blank grab";
}

// The bar keeps the height it had when its panes were made, whatever they
// show later: a pane shown once it gets its width, a text whose script
// falls back to a taller font (the frame's docks share the room it leaves,
// so a bar that grew would lay them out again).
TEST_F(Bars, StatusPanesKeepTheBarsHeightWhateverTheyShow)
{
    CMFCStatusBar status;
    ASSERT_TRUE(status.Create(frame));
    const UINT indicators[] = {ID_SEPARATOR, 33792, 33795};
    ASSERT_TRUE(status.SetIndicators(indicators, 3));
    status.SetPaneWidth(1, status.textWidth(QStringLiteral("9999, 9999")));
    status.SetPaneWidth(2, 0);
    frame->ActivateFrame();
    AfxTest::runFor(20);
    const int started = status.statusBar()->height();
    ASSERT_GT(started, 0);
    const QString texts[] = {QStringLiteral("Ready"), QStringLiteral("メモリー [ 使用 8 ％ / 残り 21.43 GB ]"),
                             QStringLiteral("準備完了 Äg"), QString()};
    for (const QString& text : texts) {
        status.SetPaneText(0, text);
        status.SetPaneText(2, text);
        status.SetPaneWidth(2, text.isEmpty() ? 0 : status.textWidth(text));
        AfxTest::runFor(20);
        EXPECT_EQ(status.statusBar()->height(), started) << text.toStdString();
        CRect message;
        status.GetItemRect(0, message);
        EXPECT_EQ(message.Height(), status.paneLabel(1)->height()) << text.toStdString() << ": one height a pane";
    }
}

TEST_F(Bars, AFloatingBarHasAFrameUntilItDocks)
{
    CMFCToolBar bar;
    ASSERT_TRUE(bar.CreateEx(frame, 0, 59401));
    bar.SetWindowText(QStringLiteral("Tools"));
    for (UINT id = 40001; id < 40005; ++id)
        bar.InsertButton(std::make_unique<CMFCToolBarButton>(id, -1, QStringLiteral("B%1").arg(id)));
    frame->widget()->show();
    EXPECT_EQ(bar.GetParentMiniFrame(), nullptr);
    ASSERT_TRUE(bar.FloatPane(CRect(200, 150, 200, 150)));
    AfxTest::runFor(20);
    CPaneFrameWnd* pane = bar.GetParentMiniFrame();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetPane(), &bar);
    EXPECT_FALSE(bar.toolBar()->windowFlags() & Qt::X11BypassWindowManagerHint)
        << "stacked by the window manager with the frame's dialogs";

    const QRect handle = pane->captionRect();
    const QRect window(bar.toolBar()->mapToGlobal(QPoint(0, 0)), bar.toolBar()->size());
    ASSERT_TRUE(handle.isValid());
    QWidget* first = bar.toolBar()->widgetForAction(bar.GetButton(0)->action());
    ASSERT_NE(first, nullptr);
    const auto at = [](QPoint p) { return CPoint{p.x(), p.y()}; };
    struct Case {
        QPoint point;
        bool detectCaption;
        int code;
    } cases[] = {
        {handle.center(), true, HTCAPTION},
        {handle.center(), false, HTCLIENT},
        {first->mapToGlobal(first->rect().center()), true, HTCLIENT},
        {QPoint(window.center().x(), window.bottom()), true, HTBORDER},
        {window.bottomRight() + QPoint(5, 5), true, HTNOWHERE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pane->HitTest(at(c.point), c.detectCaption), c.code) << c.point.x() << "," << c.point.y();
    EXPECT_EQ(pane->GetPaneCount(), 1);
    EXPECT_EQ(pane->GetVisiblePaneCount(), 1);
    CRect expected(1, 1, 2, 2);
    bool tab = true;
    EXPECT_FALSE(pane->CalcExpectedDockedRect(at(handle.center()), expected, tab));
    EXPECT_TRUE(expected.IsRectEmpty());
    EXPECT_FALSE(tab);

    bar.ShowPane(false);
    EXPECT_EQ(pane->GetVisiblePaneCount(), 0);
    EXPECT_EQ(pane->HitTest(at(handle.center()), true), HTNOWHERE);
    EXPECT_EQ(bar.GetParentMiniFrame(), pane) << "a hidden bar keeps floating in its frame";

    bar.ShowPane(true);
    ASSERT_TRUE(bar.DockBack());
    EXPECT_EQ(bar.GetParentMiniFrame(), nullptr);

    // A bar without a frame class floats as it is.
    bar.SetMiniFrameRTC(nullptr);
    ASSERT_TRUE(bar.FloatPane(CRect(200, 150, 200, 150)));
    EXPECT_EQ(bar.GetParentMiniFrame(), nullptr);
    EXPECT_TRUE(bar.DockBack());
}

TEST(FloatingBarPlace, InsideTheWorkAreaAndOffTheCaptionButtons)
{
    struct Case {
        const char* name;
        QRect bar, area, buttons;
        QPoint expected;
    };
    // A 640 x 480 desktop less its panel; the frame fills it, its caption
    // buttons at the title bar's right end.
    const QRect area(0, 0, 640, 459), buttons(544, 0, 96, 26);
    const Case cases[] = {
        {"inside", {300, 100, 116, 300}, area, buttons, {300, 100}},
        {"below the area: up as far as it must", {300, 300, 116, 300}, area, buttons, {300, 159}},
        {"right of the area, below the caption", {600, 100, 116, 300}, area, buttons, {524, 100}},
        // Moved inside, it lies over the buttons: below them, the nearer.
        {"over the buttons: below them", {560, -10, 116, 300}, area, buttons, {524, 26}},
        // As tall as the area: only left of them keeps it inside.
        {"as tall as the area: left of them", {600, 0, 116, 459}, area, buttons, {428, 0}},
        {"taller than the area", {600, 40, 116, 567}, area, buttons, {428, 0}},
        {"no window manager", {600, 0, 116, 459}, area, QRect(), {524, 0}},
        // No side keeps it inside: it stays inside the area.
        {"no room beside them", {0, 0, 200, 100}, {0, 0, 200, 100}, {104, 0, 96, 26}, {0, 0}},
    };
    for (const Case& c : cases) {
        const QPoint at = CMFCToolBar::FloatingPlace(c.bar, c.area, c.buttons);
        EXPECT_EQ(at, c.expected) << c.name << ": " << at.x() << "," << at.y();
    }
    // A 960 x 600 frame's menu bar and tool bar, a docked pane's caption at
    // the right: a bar over the bars goes below them, past the caption it
    // would meet there; one clear of them keeps its place.
    const QRect screen(0, 0, 960, 600), menu(0, 22, 960, 24), tools(0, 46, 960, 30), caption(700, 76, 260, 20);
    const std::vector<QRect> keepOff{menu, tools, caption};
    const Case bars[] = {
        {"over the menu bar: below the tool bar", {404, 33, 116, 400}, screen, QRect(), {404, 76}},
        {"over the tool bar, a caption below: below both", {760, 50, 116, 300}, screen, QRect(), {760, 96}},
        {"over a caption: below it", {650, 80, 116, 300}, screen, QRect(), {650, 96}},
        {"clear of them: kept", {300, 200, 116, 300}, screen, QRect(), {300, 200}},
        {"below the area: up, still clear", {300, 400, 116, 300}, screen, QRect(), {300, 300}},
    };
    for (const Case& c : bars) {
        const QPoint at = CMFCToolBar::FloatingPlace(c.bar, c.area, c.buttons, keepOff);
        EXPECT_EQ(at, c.expected) << c.name << ": " << at.x() << "," << at.y();
    }
    // A view's bar of controls kept off, docked panes' controls at both
    // sides kept off where the documents between them leave room: a bar too
    // tall for the room under the view's bar lies over a pane's controls
    // rather than over the view's bar.
    const QRect left(0, 96, 238, 484), right(722, 96, 238, 484), sheetBar(240, 76, 480, 98);
    const std::vector<QRect> withSheet{menu, tools, sheetBar};
    const Case rooms[] = {
        {"over the view's bar: below it, between the panes", {404, 100, 116, 315}, screen, QRect(), {404, 174}},
        {"over a pane: beside it", {200, 300, 116, 200}, screen, QRect(), {238, 300}},
        {"too tall for the room under the view's bar: beside it over a pane",
         {404, 168, 145, 427},
         screen,
         QRect(),
         {95, 168}},
    };
    for (const Case& c : rooms) {
        const QPoint at = CMFCToolBar::FloatingPlace(c.bar, c.area, c.buttons, withSheet, {left, right});
        EXPECT_EQ(at, c.expected) << c.name << ": " << at.x() << "," << at.y();
    }
    // The title bar is the frame's top edge less its border all round.
    EXPECT_EQ(CMFCToolBar::CaptionButtons({10, 20, 660, 500}, {14, 50, 652, 466}), QRect(566, 20, 104, 30));
    EXPECT_EQ(CMFCToolBar::CaptionButtons({0, 0, 80, 400}, {2, 26, 76, 372}), QRect(0, 0, 80, 26));
    EXPECT_TRUE(CMFCToolBar::CaptionButtons({0, 0, 644, 484}, {2, 2, 640, 480}).isEmpty())
        << "a border without a title bar (the offscreen platform's)";
    EXPECT_TRUE(CMFCToolBar::CaptionButtons({2, 2, 640, 480}, {2, 2, 640, 480}).isEmpty());
}

// A floating bar stays inside its screen's work area when that shrinks and
// when its frame moves, moving no more than it must.
TEST_F(Bars, AFloatingBarStaysInsideAsItsScreenAndFrameChange)
{
    ScreenArea screen(QRect(0, 0, 960, 600), QRect(0, 0, 960, 579));
    CMFCToolBar bar;
    ASSERT_TRUE(bar.CreateEx(frame, 0, 59401));
    for (UINT id = 40001; id < 40005; ++id)
        bar.InsertButton(std::make_unique<CMFCToolBarButton>(id, -1, QStringLiteral("B%1").arg(id)));
    frame->widget()->move(0, 0);
    frame->widget()->show();
    ASSERT_TRUE(bar.FloatPane(CRect(2000, 2000, 2000, 2000)));
    QToolBar* window = bar.toolBar();
    const QSize size = window->size();
    EXPECT_EQ(window->pos(), QPoint(960 - size.width(), 579 - size.height())) << "floated inside";

    {
        ScreenArea smaller(QRect(0, 0, 640, 480), QRect(0, 0, 640, 459));
        EXPECT_EQ(window->pos(), QPoint(640 - size.width(), 459 - size.height()));
    }
    // Put outside by hand (a place kept from a larger screen): the frame's
    // next move brings it in.
    window->move(900, 100);
    EXPECT_EQ(window->pos(), QPoint(900, 100)) << "the bar's own moves are its user's";
    frame->widget()->move(10, 10);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->pos(), QPoint(960 - size.width(), 100));
    bar.DockBack();
}

// Buttons shown together: the bar shows each one that fits while the
// frame's layout waits, and the frame is laid out after it, so the bar and
// the bar beside it end where a fresh layout of the frame puts them, with
// or without the frame's own layout pass after it.
TEST_F(Bars, ButtonsShownTogetherLeaveTheFrameAsAFreshLayoutWould)
{
    for (const bool recalcLayout : {true, false}) {
        SCOPED_TRACE(recalcLayout ? "recalcLayout" : "no recalcLayout");
        checkButtonsShownTogether(recalcLayout);
    }
}

void Bars::checkButtonsShownTogether(bool recalcLayout)
{
    CMFCToolBar bar, beside;
    ASSERT_TRUE(bar.CreateEx(frame, 0, 59402));
    ASSERT_TRUE(beside.CreateEx(frame, 0, 59403));
    for (UINT id = 40001; id < 40031; ++id)
        bar.InsertButton(std::make_unique<CMFCToolBarButton>(id, -1, QStringLiteral("B%1").arg(id)));
    for (UINT id = 40031; id < 40033; ++id)
        beside.InsertButton(std::make_unique<CMFCToolBarButton>(id, -1, QStringLiteral("C%1").arg(id)));
    frame->widget()->show();
    const auto showFrom = [&](int first) {
        for (int i = 0; i < bar.GetCount(); ++i)
            bar.GetButton(i)->action()->setVisible(i < 3 || i >= first);
        bar.AdjustSizeImmediate(recalcLayout);
    };
    const auto shownButtons = [&] {
        std::vector<bool> shown;
        for (int i = 0; i < bar.GetCount(); ++i) {
            QWidget* button = bar.toolBar()->widgetForAction(bar.GetButton(i)->action());
            shown.push_back(button && button->isVisible());
        }
        return shown;
    };
    showFrom(bar.GetCount());
    AfxTest::runFor(20);
    const QRect fewBar = bar.toolBar()->geometry();
    const QRect fewBeside = beside.toolBar()->geometry();

    showFrom(8);
    QLayout* layout = frame->widget()->layout();
    ASSERT_NE(layout, nullptr);
    EXPECT_TRUE(layout->isEnabled());
    const QRect barAfter = bar.toolBar()->geometry();
    const QRect besideAfter = beside.toolBar()->geometry();
    const std::vector<bool> shownAfter = shownButtons();
    EXPECT_GT(barAfter.width(), fewBar.width()) << "the bar took the size of its new buttons";
    EXPECT_NE(besideAfter, fewBeside) << "the bar beside it made room";

    layout->invalidate();
    layout->activate();
    EXPECT_EQ(bar.toolBar()->geometry(), barAfter);
    EXPECT_EQ(beside.toolBar()->geometry(), besideAfter);
    EXPECT_EQ(shownButtons(), shownAfter);
}

// A bar inside a window of another colour shows the bar background behind
// its buttons, not the window's; the manager's fill paints the same colour.
TEST(ToolBarBackground, ABarInsideAWindowPaintsTheBarBackground)
{
    QWidget host;
    host.resize(300, 60);
    QPalette white = host.palette();
    white.setColor(QPalette::Window, Qt::white);
    host.setPalette(white);
    host.setAutoFillBackground(true);
    CMFCToolBar bar;
    ASSERT_TRUE(bar.CreateEx(nullptr, 0, 59402));
    QToolBar* widget = bar.toolBar();
    widget->setParent(&host);
    QPalette grey = widget->palette();
    grey.setColor(QPalette::Window, QColor(0xD4, 0xD0, 0xC8));
    widget->setPalette(grey);
    bar.InsertButton(std::make_unique<CMFCToolBarButton>(40001, -1, QStringLiteral("B")));
    widget->setGeometry(0, 0, 200, 40);
    widget->show();
    const QImage grab = host.grab().toImage();
    EXPECT_EQ(QColor(grab.pixel(190, 20)), QColor(0xD4, 0xD0, 0xC8)) << "past the buttons";
    EXPECT_EQ(QColor(grab.pixel(250, 20)), QColor(Qt::white)) << "the window beside the bar";

    QImage filled(8, 8, QImage::Format_RGB32);
    filled.fill(Qt::black);
    QPainter painter(&filled);
    CMFCVisualManager::GetInstance()->OnFillBarBackground(painter, widget, QRect(0, 0, 4, 8));
    painter.end();
    EXPECT_EQ(QColor(filled.pixel(1, 1)), QColor(0xD4, 0xD0, 0xC8));
    EXPECT_EQ(QColor(filled.pixel(6, 1)), QColor(Qt::black));
    bar.DestroyWindow();
}

TEST(ToolBarImages, StripsMirrorPerImageAndColoursMap)
{
    // Odd widths and heights; a strip whose width is not a multiple of the
    // image width mirrors only whole images.
    for (const auto& [images, w, h] : {std::tuple{3, 5, 4}, std::tuple{1, 1, 1}, std::tuple{4, 16, 15}}) {
        QImage original = strip(images, w, h);
        QImage wide(original.width() + 2, h, QImage::Format_ARGB32);
        wide.fill(qRgba(1, 2, 3, 255));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < original.width(); ++x)
                wide.setPixel(x, y, original.pixel(x, y));
        QImage mirrored = wide;
        ASSERT_TRUE(CMFCToolBarImages::MirrorBitmap(mirrored, w));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < images * w; ++x) {
                const int image = x / w, column = x % w;
                ASSERT_EQ(mirrored.pixel(x, y), wide.pixel(image * w + (w - 1 - column), y)) << w << " " << x;
            }
            EXPECT_EQ(mirrored.pixel(wide.width() - 1, y), wide.pixel(wide.width() - 1, y));
        }
        // Vertical strips: each image of h rows flipped.
        QImage tall = original.transformed(QTransform().rotate(90)).convertToFormat(QImage::Format_ARGB32);
        QImage flipped = tall;
        ASSERT_TRUE(CMFCToolBarImages::MirrorBitmapVert(flipped, w));
        for (int y = 0; y < images * w; ++y)
            for (int x = 0; x < tall.width(); ++x)
                ASSERT_EQ(flipped.pixel(x, y), tall.pixel(x, (y / w) * w + (w - 1 - y % w)));
    }
    QImage none;
    EXPECT_TRUE(CMFCToolBarImages::MirrorBitmap(none, 16));
    EXPECT_TRUE(CMFCToolBarImages::MirrorBitmapVert(none, 16));
    EXPECT_FALSE(CMFCToolBarImages::MapBmpTo3dColors(none));

    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(192, 192, 192, 255));
    image.setPixel(1, 0, qRgba(10, 20, 30, 128));
    image.setPixel(2, 0, qRgba(10, 20, 30, 255));
    EXPECT_FALSE(CMFCToolBarImages::MapBmpTo3dColors(image, false, RGB(10, 20, 30))) << "a source without destination";
    QImage explicitMap = image;
    ASSERT_TRUE(CMFCToolBarImages::MapBmpTo3dColors(explicitMap, false, RGB(10, 20, 30), RGB(200, 100, 50)));
    EXPECT_EQ(explicitMap.pixel(1, 0), qRgba(200, 100, 50, 128)) << "alpha kept";
    EXPECT_EQ(explicitMap.pixel(0, 0), image.pixel(0, 0));

    QPalette palette;
    palette.setColor(QPalette::Button, QColor(0x30, 0x40, 0x50));
    CMFCToolBarImages::SetPalette(palette);
    QImage greys = image;
    ASSERT_TRUE(CMFCToolBarImages::MapBmpTo3dColors(greys));
    EXPECT_EQ(greys.pixel(0, 0), qRgba(0x30, 0x40, 0x50, 255)) << "the classic face grey becomes the palette's";
    EXPECT_EQ(greys.pixel(2, 0), image.pixel(2, 0));
    CMFCToolBarImages::SetPalette(QPalette());

    QImage swapped = image;
    CMFCToolBarImages::swapRedBlue(swapped);
    EXPECT_EQ(swapped.pixel(2, 0), qRgba(30, 20, 10, 255));
}

TEST(ToolBarImages, TheRegionLeavesOutTransparentPixels)
{
    QImage image(5, 3, QImage::Format_ARGB32);
    image.fill(qRgba(255, 0, 255, 0)); // the key colour, clear
    image.setPixel(1, 1, qRgba(10, 10, 10, 255));
    image.setPixel(2, 1, qRgba(255, 0, 255, 255)); // the key colour but opaque: kept
    image.setPixel(4, 2, qRgba(0, 0, 0, 0));       // clear but another colour: kept
    HRGN region = CMFCToolBarImages::CreateRegionFromImage(image, RGB(255, 0, 255));
    ASSERT_NE(region, nullptr);
    RECT box{};
    GetRgnBox(region, &box);
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.top, 1);
    EXPECT_EQ(box.right, 5);
    EXPECT_EQ(box.bottom, 3);
    const std::uint32_t size = GetRegionData(region, 0, nullptr);
    std::vector<std::byte> data(size);
    ASSERT_EQ(GetRegionData(region, size, reinterpret_cast<RGNDATA*>(data.data())), size);
    EXPECT_EQ(reinterpret_cast<RGNDATA*>(data.data())->rdh.nCount, 2u) << "two rectangles: (1..3, 1) and (4, 2)";
    DeleteObject(region);

    QImage opaque(2, 1, QImage::Format_RGB32);
    opaque.fill(qRgb(255, 0, 255));
    HRGN empty = CMFCToolBarImages::CreateRegionFromImage(opaque, RGB(255, 0, 255));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(GetRgnBox(empty, &box), NULLREGION) << "without alpha the key colour alone decides";
    DeleteObject(empty);
    EXPECT_EQ(CMFCToolBarImages::CreateRegionFromImage(QImage(), 0), nullptr);
}

TEST(ToolBarImages, AdaptColorsShiftsOpaquePixelsOnly)
{
    CMFCToolBarImages images;
    images.SetImageSize(CSize{2, 1});
    QImage s(4, 1, QImage::Format_ARGB32);
    s.setPixel(0, 0, qRgba(200, 50, 50, 255));
    s.setPixel(1, 0, qRgba(200, 50, 50, 0));
    s.setPixel(2, 0, qRgba(50, 50, 200, 77));
    s.setPixel(3, 0, qRgba(128, 128, 128, 255));
    ASSERT_TRUE(images.Load(s));
    EXPECT_EQ(images.GetCount(), 2);
    images.AdaptColors(RGB(128, 128, 128), RGB(128, 128, 128));
    EXPECT_EQ(images.strip().pixel(0, 0), s.pixel(0, 0)) << "base equal to tone changes nothing";
    images.AdaptColors(RGB(255, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(images.strip().pixel(1, 0), s.pixel(1, 0)) << "a transparent pixel is left";
    EXPECT_EQ(qAlpha(images.strip().pixel(2, 0)), 77);
    EXPECT_GT(qBlue(images.strip().pixel(0, 0)), qRed(images.strip().pixel(0, 0))) << "red moved towards blue";
    double h, sat, l;
    ColorRules::rgbToHsl(RGB(255, 0, 0), h, sat, l);
    EXPECT_DOUBLE_EQ(h, 0);
    EXPECT_DOUBLE_EQ(l, 0.5);
    EXPECT_EQ(ColorRules::hslToRgb(h, sat, l), RGB(255, 0, 0));
}

} // namespace

// A floating bar with a floating width (the tool box) grown past the height
// between the frame's bars and its status bar at 960 x 600 takes more
// columns and stays off the menu bar, the tool bar and a pane's caption; put by
// the user where it covers none of them, it keeps that place.
TEST_F(Bars, AFloatingBoxTooTallForTheFrameTakesColumnsAndStaysOffItsBars)
{
    ScreenArea screen(QRect(0, 0, 960, 600), QRect(0, 0, 960, 600));
    QMainWindow* main = frame->mainWindow();
    main->menuBar()->addMenu(QStringLiteral("ツール"));
    main->menuBar()->addMenu(QStringLiteral("ビュー"));
    CMFCToolBar tools;
    ASSERT_TRUE(tools.CreateEx(frame, 0, AFX_IDW_TOOLBAR));
    ASSERT_TRUE(tools.LoadToolBar(128));
    main->statusBar()->showMessage(QStringLiteral("レディ"));
    auto* pane = new QDockWidget(main);
    pane->setTitleBarWidget(new QLabel(QStringLiteral("ナビゲーター ⊠")));
    pane->setWidget(new QLabel(QStringLiteral("pane")));
    main->addDockWidget(Qt::RightDockWidgetArea, pane);

    CMFCToolBar box;
    ASSERT_TRUE(box.CreateEx(frame, 0, 59401));
    for (UINT id = 40001; id < 40091; ++id)
        box.InsertButton(std::make_unique<CMFCToolBarButton>(id, -1, QStringLiteral("B%1").arg(id)));
    box.SetFloatingWidth(3 * int(CMFCToolBar::GetButtonSize().cx) + box.GetBorders().left + box.GetBorders().right);
    frame->widget()->setGeometry(0, 0, 960, 600);
    frame->widget()->show();
    AfxTest::runFor(20);
    const QRect room(main->mapToGlobal(QPoint(0, tools.toolBar()->geometry().bottom() + 1)),
                     main->mapToGlobal(QPoint(main->width() - 1, main->statusBar()->geometry().top() - 1)));
    // Floated over the menu bar, as a place kept from a larger screen puts it.
    ASSERT_TRUE(box.FloatPane(CRect(404, 10, 404, 10)));
    QToolBar* window = box.toolBar();
    const QRect placed(window->pos(), window->size());
    const auto onScreen = [](const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
    EXPECT_LE(placed.height(), room.height()) << "its rows fit the room between the bars";
    EXPECT_GT(placed.width(), box.GetFloatingWidth()) << "in more columns";
    for (const QWidget* part :
         {static_cast<QWidget*>(main->menuBar()), static_cast<QWidget*>(tools.toolBar()), pane->titleBarWidget()})
        EXPECT_FALSE(placed.intersects(onScreen(part))) << part->metaObject()->className();
    int shown = 0;
    for (int i = 0; i < box.GetCount(); ++i)
        if (QWidget* button = window->widgetForAction(box.GetButton(i)->action());
            button && button->isVisible() && window->rect().contains(button->geometry()))
            ++shown;
    EXPECT_EQ(shown, box.GetCount()) << "every button on the box";

    // Moved by the user into the room: kept there as the frame moves.
    window->move(room.left() + 20, room.top() + 10);
    frame->widget()->move(0, 1);
    frame->widget()->move(0, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->pos(), QPoint(room.left() + 20, room.top() + 10));
    window->grab().save(QDir::temp().filePath(QStringLiteral("celvane-afx-grabs/floating-box-columns.png")));
    box.DockBack();
}
