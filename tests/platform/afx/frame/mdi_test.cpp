// The MDI frame on the framework: documents opened into tab groups, groups
// made and left, switching between tab groups and windows keeps every child,
// hidden tabs give empty rectangles and stay in the documents menu, the
// active tab's close button, WM_MDINEXT, WM_MDIACTIVATE and WM_MDIMAXIMIZE,
// tiling, a new tab order, tabs handed between groups, the tab margins, tabs
// dragged onto another group or dropped elsewhere, the tab context menu,
// the windows dialog, the keyboard given back after a modal run, and a grab
// of two tab groups.
#include "afx/app/winapp.h"
#include "afx/bar/status_bar.h"
#include "afx/dlg/dialog.h"
#include "afx/doc/doc_manager.h"
#include "afx/frame/mdi.h"
#include "afx/frame/windows_dialog.h"

#include "platform/afx/support/afx_fixture.h"
#include "support/window_manager.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

// Reports success without reading anything, so the empty files made by Mdi::open count as loaded
// documents whatever their extension says.
struct PlainDocument : CDocument {
    DECLARE_DYNCREATE(PlainDocument)
public:
    bool OnOpenDocument(const QString&) override { return true; }
};
IMPLEMENT_DYNCREATE(PlainDocument, CDocument)

// A view that shows its document's title on a coloured ground.
struct LabelView : CView {
    DECLARE_DYNCREATE(LabelView)
public:
    // The label becomes the view's widget, which OnUpdate later finds again through widget().
    QWidget* CreateViewWidget(QWidget* parent) override
    {
        auto* label = new QLabel(parent);
        label->setAlignment(Qt::AlignCenter);
        // A label leaves its background to its parent by default; without this the palette colour
        // set below would not be painted.
        label->setAutoFillBackground(true);
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, QColor(0xd8, 0xe4, 0xf0));
        label->setPalette(palette);
        return label;
    }
    void OnUpdate(CView*, LPARAM, CObject*) override
    {
        // The cast and the document check let an update pass without effect while the view has no
        // label or no document yet.
        if (auto* label = qobject_cast<QLabel*>(widget()); label && GetDocument())
            label->setText(GetDocument()->GetTitle());
    }
};
IMPLEMENT_DYNCREATE(LabelView, CView)

struct TestApp : CWinApp {};

// Records the tab context menus the client area asks for.
struct MenuFrame : CMDIFrameWndEx {
    // The arguments of one OnShowMDITabContextMenu call, kept in call order in menus.
    struct Asked {
        QPoint point;
        unsigned allowed;
        bool drop;
    };
    std::vector<Asked> menus;
    // Returns true without opening a menu, so a test goes on at once and reads the request from
    // menus instead of having to dismiss a popup.
    bool OnShowMDITabContextMenu(QPoint point, unsigned allowed, bool drop) override
    {
        menus.push_back({point, allowed, drop});
        return true;
    }
};

// Gives each test an application with one document template, an activated main frame and a
// temporary folder for the documents. Tests start in window mode with no document open and switch
// to tabs themselves through EnableMDITabbedGroups.
class Mdi : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new MenuFrame;
        ASSERT_TRUE(frame->LoadFrame(0));
        frame->SetTitle(QStringLiteral("Celvane"));
        // The application has to know its main window before documents are opened, as their child
        // frames are made inside it.
        app.m_pMainWnd = frame;
        auto* t = new CMultiDocTemplate(0, RUNTIME_CLASS(PlainDocument), RUNTIME_CLASS(CMDIChildWndEx),
                                        RUNTIME_CLASS(LabelView));
        // The fields are separated by line feeds. In the MFC order the fifth one is the filter
        // extension, which lets OpenDocumentFile match a path to this template, so the names used
        // in the tests end in .png.
        t->m_strDocStrings = QStringLiteral("\nImage\nImage\nImages\n.png\n");
        app.AddDocTemplate(t);
        // A fixed size makes the layout predictable; the long-name test compares against the same
        // width of 800.
        frame->widget()->resize(800, 500);
        frame->ActivateFrame();
    }
    void TearDown() override
    {
        // The order matters: the documents close while their frame still exists, then the
        // application drops its pointer, and only then is the frame destroyed. The short run of
        // the event loop lets deferred work finish before the fixture's members go.
        app.CloseAllDocuments(false);
        app.m_pMainWnd = nullptr;
        frame->DestroyWindow();
        AfxTest::runFor(10);
    }
    // Creates an empty file in the temporary folder, or empties the one already there, and opens
    // it through the application, so that the path really exists. The file name becomes the
    // document's title, as the title and label checks show.
    CDocument* open(const QString& name)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        return app.OpenDocumentFile(path);
    }
    // Goes from the document's first view to the frame around it. The document must have a view,
    // and the cast is unchecked: it relies on the template creating CMDIChildWndEx frames. With
    // two windows on one document this gives the frame of the first view.
    CMDIChildWndEx* childOf(CDocument* doc)
    {
        POSITION pos = doc->GetFirstViewPosition();
        return static_cast<CMDIChildWndEx*>(doc->GetNextView(pos)->GetParentFrame());
    }
    // The settings that several tests depend on: the documents menu is filled in one of them, and
    // the close button on the active tab is looked up and clicked in others.
    static CMDITabInfo tabInfo()
    {
        CMDITabInfo info;
        info.m_bDocumentMenu = true;
        info.m_bActiveTabCloseButton = true;
        info.m_bTabIcons = true;
        info.m_nTabBorderSize = 4;
        return info;
    }
    // Collects the windows of the tabs across the groups. As a set it ignores order and grouping,
    // so it can be compared with the opened children after tabs were moved or rebuilt.
    std::set<CWnd*> tabbedChildren()
    {
        std::set<CWnd*> all;
        for (CMFCTabCtrl* group : frame->m_wndClientArea.GetMDITabGroups())
            for (int i = 0; i < group->GetTabsNum(); ++i)
                all.insert(group->GetTabWnd(i));
        return all;
    }

    TestApp app;
    QTemporaryDir dir;
    // Made by SetUp and given up in TearDown through DestroyWindow; the fixture does not delete
    // it.
    MenuFrame* frame = nullptr;
};

TEST_F(Mdi, SwitchingBetweenTabGroupsAndWindowsKeepsEveryChild)
{
    std::set<CWnd*> children;
    // The frames are remembered by pointer, so the later comparisons show that the very same
    // windows survive the switches and are not made anew.
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"})
        children.insert(childOf(open(QString::fromLatin1(name))));
    CMDIClientAreaWnd& client = frame->m_wndClientArea;
    EXPECT_EQ(client.mdiArea()->subWindowList().size(), 4);
    // The document opened last owns the active child, and its title stands before the frame's own
    // in the caption.
    EXPECT_EQ(frame->MDIGetActive(), childOf(app.m_pDocManager->templates()[0]->documents().back()));
    EXPECT_EQ(frame->widget()->windowTitle(), QStringLiteral("d.png - Celvane"));

    frame->EnableMDITabbedGroups(true, tabInfo());
    ASSERT_EQ(client.GetMDITabGroups().size(), 1u);
    EXPECT_EQ(tabbedChildren(), children);
    // The children have left their sub-windows for the tab control; one left behind would be held
    // in two places.
    EXPECT_TRUE(client.mdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(client.GetMDITabGroups()[0]->GetActiveWnd(), frame->MDIGetActive());

    // The new group takes the active tab with it, so four tabs in one group become three and one.
    client.MDITabNewGroup(true);
    ASSERT_EQ(client.GetMDITabGroups().size(), 2u);
    EXPECT_EQ(client.GetMDITabGroups()[0]->GetTabsNum(), 3);
    EXPECT_EQ(client.GetMDITabGroups()[1]->GetTabsNum(), 1);
    // The active tab is alone in the last group: there is no group after it to move to and nothing
    // left behind to split from, so only the move to the previous group is offered.
    EXPECT_EQ(client.GetMDITabsContextMenuAllowedItems(), unsigned(AFX_MDI_CAN_MOVE_PREV));
    // Moving a child into another tab control changes its parent widget, yet its parent frame must
    // still be the main frame.
    for (CWnd* child : children)
        EXPECT_EQ(static_cast<CFrameWnd*>(child)->GetParentFrame(), frame);

    frame->EnableMDITabbedGroups(false, CMDITabInfo());
    EXPECT_EQ(client.mdiArea()->subWindowList().size(), 4);
    EXPECT_TRUE(client.GetMDITabGroups().empty());
    std::set<CWnd*> windowed;
    // Maps the widget inside each sub-window back to its CWnd, as the set of children holds CWnd
    // pointers.
    for (QMdiSubWindow* sub : client.mdiArea()->subWindowList())
        windowed.insert(CWnd::FromWidget(sub->widget()));
    EXPECT_EQ(windowed, children);

    // A second switch to tabs starts from rebuilt sub-windows. The document count shows that no
    // switch closed a document on the way.
    frame->EnableMDITabbedGroups(true, tabInfo());
    EXPECT_EQ(tabbedChildren(), children);
    EXPECT_EQ(app.GetOpenDocumentCount(), 4);
}

TEST_F(Mdi, HiddenTabsGiveEmptyRectanglesAndStayInTheDocumentsMenu)
{
    frame->EnableMDITabbedGroups(true, tabInfo());
    // Eight long names cannot fit side by side in a frame 500 pixels wide, which forces some tabs
    // out of the strip.
    for (int i = 0; i < 8; ++i)
        open(QStringLiteral("a-rather-long-document-name-%1.png").arg(i));
    frame->widget()->resize(500, 300);
    // Resizing only takes effect on the inner layouts once events have run; the rectangles read
    // below depend on it.
    AfxTest::runFor(20);
    CMFCTabCtrl* group = frame->m_wndClientArea.GetMDITabGroups().at(0);
    ASSERT_EQ(group->GetTabsNum(), 8);
    int hidden = 0;
    for (int i = 0; i < 8; ++i) {
        CRect rect;
        group->GetTabRect(i, rect);
        // An empty rectangle and IsTabVisible must agree. For a shown tab the check goes round the
        // other way: the centre of its rectangle has to lead back to its own index.
        if (rect.IsRectEmpty()) {
            ++hidden;
            EXPECT_FALSE(group->IsTabVisible(i));
        } else {
            EXPECT_EQ(group->GetTabFromPoint(CPoint{rect.left + rect.Width() / 2, rect.top + rect.Height() / 2}), i);
        }
    }
    // Both bounds are needed: with none hidden the test would prove nothing, and with eight hidden
    // the strip would show no tab.
    EXPECT_GT(hidden, 0);
    EXPECT_LT(hidden, 8);
    CRect active;
    // The active tab is the last one opened, at index 7, so the strip has to scroll to keep it in
    // view.
    group->GetTabRect(group->GetActiveTab(), active);
    EXPECT_FALSE(active.IsRectEmpty()) << "the active tab is always shown";
    // Fills the menu directly, without opening it. Eight entries means the tabs without a
    // rectangle are listed too.
    group->fillDocumentsMenu();
    EXPECT_EQ(group->documentsMenu()->actions().size(), 8);
    // A point outside the strip belongs to no tab and gives -1, not the nearest index.
    EXPECT_EQ(group->GetTabFromPoint(CPoint{-5, -5}), -1);
}

TEST_F(Mdi, NextActivateCloseButtonAndNewWindow)
{
    frame->EnableMDITabbedGroups(true, tabInfo());
    CDocument* a = open(QStringLiteral("a.png"));
    CDocument* b = open(QStringLiteral("b.png"));
    CDocument* c = open(QStringLiteral("c.png"));
    EXPECT_EQ(frame->MDIGetActive(), childOf(c));
    // A WPARAM of 0 means the active child is the starting point. LPARAM 0 goes forward and 1 goes
    // back: from c, the last of three, forward wraps to a, and back from a wraps to c again.
    frame->m_wndClientArea.SendMessage(WM_MDINEXT, 0, 0);
    EXPECT_EQ(frame->MDIGetActive(), childOf(a)) << "after the last the first";
    frame->m_wndClientArea.SendMessage(WM_MDINEXT, 0, 1);
    EXPECT_EQ(frame->MDIGetActive(), childOf(c));
    // WM_MDIACTIVATE carries the window handle of the child, not its tab index.
    frame->m_wndClientArea.SendMessage(WM_MDIACTIVATE, WPARAM(childOf(b)->GetSafeHwnd()));
    EXPECT_EQ(frame->MDIGetActive(), childOf(b));

    // A second window on the active document: both frames numbered.
    frame->OnWindowNew();
    // The new window is a fourth tab on the third document's neighbour: with the tabs a, b, c, the
    // first frame of b is at index 1 and the second is added at the end, index 3. The count of
    // documents stays at three.
    EXPECT_EQ(frame->m_wndClientArea.GetMDITabGroups()[0]->GetTabsNum(), 4);
    QString label;
    frame->m_wndClientArea.GetMDITabGroups()[0]->GetTabLabel(1, label);
    EXPECT_EQ(label, QStringLiteral("b.png:1"));
    frame->m_wndClientArea.GetMDITabGroups()[0]->GetTabLabel(3, label);
    EXPECT_EQ(label, QStringLiteral("b.png:2"));

    // The active tab's close button closes that tab's frame.
    CMFCTabCtrl* group = frame->m_wndClientArea.GetMDITabGroups()[0];
    // Activates a.png, at index 0. It has one window only, so closing its tab must close its
    // document too.
    frame->m_wndClientArea.SendMessage(WM_MDIACTIVATE, WPARAM(childOf(a)->GetSafeHwnd()));
    auto* button = group->tabBar()->tabButton(group->GetActiveTab(), QTabBar::RightSide);
    ASSERT_NE(button, nullptr);
    // The neighbour, (0 + 1) % 4 = 1, must have no button. The remainder keeps the index inside
    // the four tabs even if the active one were the last.
    EXPECT_EQ(group->tabBar()->tabButton((group->GetActiveTab() + 1) % 4, QTabBar::RightSide), nullptr);
    // tabButton returns a plain QWidget, so the click slot is called by name.
    QMetaObject::invokeMethod(button, "click");
    // The close may finish only after further events, so the test waits up to two seconds. Three
    // documents become two and four tabs become three.
    AfxTest::runUntil([&] { return app.GetOpenDocumentCount() == 2; }, 2000);
    EXPECT_EQ(app.GetOpenDocumentCount(), 2);
    EXPECT_EQ(group->GetTabsNum(), 3);
}

TEST_F(Mdi, WindowCommandsTileTheWindows)
{
    open(QStringLiteral("a.png"));
    open(QStringLiteral("b.png"));
    // Lets the new sub-windows settle before the tile commands read the area.
    AfxTest::runFor(20);
    frame->SendMessage(WM_COMMAND, ID_WINDOW_TILE_VERT);
    const auto subs = frame->m_wndClientArea.mdiArea()->subWindowList();
    ASSERT_EQ(subs.size(), 2);
    EXPECT_EQ(subs[0]->geometry().top(), subs[1]->geometry().top());
    // QRect::right is the last column inside the rectangle, so windows that touch have right equal
    // to left - 1. The comparison allows them to share one column but no more. The horizontal case
    // does the same with bottom and top.
    EXPECT_LT(subs[0]->geometry().right(), subs[1]->geometry().left() + 1);
    frame->SendMessage(WM_COMMAND, ID_WINDOW_TILE_HORZ);
    EXPECT_EQ(subs[0]->geometry().left(), subs[1]->geometry().left());
    EXPECT_LT(subs[0]->geometry().bottom(), subs[1]->geometry().top() + 1);

    // WM_MDIMAXIMIZE maximises the child it names.
    CWnd* first = CWnd::FromWidget(subs[0]->widget());
    frame->m_wndClientArea.SendMessage(WM_MDIMAXIMIZE, WPARAM(first->GetSafeHwnd()));
    bool maximized = false;
    // b.png was opened last and was the active child, so the message has to activate the window it
    // names as well as maximise it.
    EXPECT_EQ(frame->MDIGetActive(&maximized), first);
    EXPECT_TRUE(maximized);
}

// A cascade's windows: three quarters of the area, one step apart, smaller
// (down to half the area) so the last one stays inside, and from the top
// left again where a window would leave the area.
TEST(MdiCascade, WindowsStepDownAndStayInside)
{
    // count fixes the size that the windows of a cascade share, while index only chooses the
    // position, which is why both are given.
    struct Case {
        QRect area;
        int index, count, step;
        QRect expected;
    };
    // With eleven windows the last offset is 10 * 20 = 200, leaving 600 by 400. With thirty it
    // would be 580, so half the area, 400 by 300, applies: window 15 at 300 still ends at 600, but
    // window 16 at 320 would end at 620 and starts over at the corner.
    const Case cases[] = {
        {{0, 0, 800, 600}, 0, 1, 20, {0, 0, 600, 450}},
        {{0, 0, 800, 600}, 2, 3, 20, {40, 40, 600, 450}},
        {{10, 5, 800, 600}, 1, 2, 20, {30, 25, 600, 450}},
        // Eleven windows: the size gives way to keep the last corner inside.
        {{0, 0, 800, 600}, 10, 11, 20, {200, 200, 600, 400}},
        // Thirty: half the area at least, then the cascade starts over.
        {{0, 0, 800, 600}, 15, 30, 20, {300, 300, 400, 300}},
        {{0, 0, 800, 600}, 16, 30, 20, {0, 0, 400, 300}},
        // A step of 0 counts as one pixel.
        {{0, 0, 100, 80}, 3, 4, 0, {3, 3, 75, 60}},
    };
    for (const Case& c : cases) {
        // The containment check stands apart from the expected rectangle, so a wrong number in the
        // table that leaves the area is caught as well.
        const QRect r = MDICascadeRect(c.area, c.index, c.count, c.step);
        EXPECT_EQ(r, c.expected) << c.index << " of " << c.count;
        EXPECT_TRUE(c.area.contains(r)) << c.index << " of " << c.count;
    }
}

TEST_F(Mdi, TwoTabGroupsGrabbedToPng)
{
    frame->EnableMDITabbedGroups(true, tabInfo());
    for (const char* name : {"cut01_line.png", "cut01_paint.png", "cut01_cel.png", "sheet.png"})
        open(QString::fromLatin1(name));
    // Puts the last opened tab into a group of its own, so that the picture shows two strips.
    frame->m_wndClientArea.MDITabNewGroup(true);
    AfxTest::runFor(30);
    const QImage grab = frame->widget()->grab().toImage();
    // Saved in the system's temporary folder and not in the fixture's own, which is removed with
    // the fixture, so the picture can be looked at after the run.
    const QString out = QDir::temp().filePath(QStringLiteral("celvane-afx-grabs"));
    QDir().mkpath(out);
    EXPECT_TRUE(grab.save(out + QStringLiteral("/mdi-tab-groups.png")));
    std::set<QRgb> colours;
    // Sampling one pixel in seven each way is enough: a frame of 800 by 500 gives 115 * 72 = 8280
    // samples. An unpainted picture would hold a single colour.
    for (int y = 0; y < grab.height(); y += 7)
        for (int x = 0; x < grab.width(); x += 7)
            colours.insert(grab.pixel(x, y));
    EXPECT_GT(colours.size(), 4u) << "not a blank grab";
}

TEST_F(Mdi, ATabDraggedOntoAnotherGroupMovesThereAndOneDroppedElsewhereAsksForTheDropMenu)
{
    frame->EnableMDITabbedGroups(true, tabInfo());
    for (const char* name : {"a.png", "b.png", "c.png"})
        open(QString::fromLatin1(name));
    // c.png, the active tab, moves to the new group, leaving a.png and b.png in group 0. Taking
    // one of them away therefore does not empty that group.
    frame->m_wndClientArea.MDITabNewGroup(true);
    AfxTest::runFor(30);
    auto groups = frame->m_wndClientArea.GetMDITabGroups();
    ASSERT_EQ(groups.size(), 2u);
    ASSERT_EQ(groups[0]->GetTabsNum(), 2);
    // Kept by pointer, because its index and its group change with the drop.
    CWnd* dragged = groups[0]->GetTabWnd(0);

    // Press on the first tab of group 0, release over group 1's page.
    QTabBar* strip = groups[0]->tabBar();
    const QPoint pressAt = strip->tabRect(0).center();
    // The target goes through global coordinates, as the two groups have separate coordinate
    // systems.
    const QPoint target = groups[1]->widget()->mapToGlobal(groups[1]->widget()->rect().center());
    QTest::mousePress(strip, Qt::LeftButton, {}, pressAt);
    // The release is sent to the strip that got the press, as Qt does while a button is held. Its
    // position, mapped back into the strip, lies outside the strip's own rectangle.
    QTest::mouseRelease(strip, Qt::LeftButton, {}, strip->mapFromGlobal(target));
    AfxTest::runFor(20);
    // The list is a copy fetched before the drop, so it is fetched again for the state after it.
    groups = frame->m_wndClientArea.GetMDITabGroups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->GetTabsNum(), 1);
    ASSERT_EQ(groups[1]->GetTabsNum(), 2);
    EXPECT_EQ(groups[1]->GetActiveWnd(), dragged) << "the moved tab is active in its new group";
    // A drop on a group is carried out at once, without asking the frame for a menu.
    EXPECT_TRUE(frame->menus.empty());

    // Released outside every group: the frame is asked for the drop menu.
    strip = groups[1]->tabBar();
    // Forty pixels above and to the left of the frame's corner, hence over none of its groups.
    const QPoint outside = frame->widget()->mapToGlobal(QPoint(-40, -40));
    QTest::mousePress(strip, Qt::LeftButton, {}, strip->tabRect(0).center());
    QTest::mouseRelease(strip, Qt::LeftButton, {}, strip->mapFromGlobal(outside));
    AfxTest::runFor(20);
    ASSERT_EQ(frame->menus.size(), 1u);
    EXPECT_TRUE(frame->menus[0].drop);
    // The frame gets the point in global coordinates, the same as the release.
    EXPECT_EQ(frame->menus[0].point, outside);
    EXPECT_EQ(frame->m_wndClientArea.GetMDITabGroups()[1]->GetTabsNum(), 2) << "nothing moved";

    // A right click over a tab activates it and asks for the tab menu with
    // the allowed-items bits.
    strip = frame->m_wndClientArea.GetMDITabGroups()[1]->tabBar();
    // The event is built by hand because platforms differ in whether the press or the release of
    // the right button raises it. It needs both the position in the strip and the global one.
    QContextMenuEvent click(QContextMenuEvent::Mouse, strip->tabRect(1).center(),
                            strip->mapToGlobal(strip->tabRect(1).center()));
    QApplication::sendEvent(strip, &click);
    ASSERT_EQ(frame->menus.size(), 2u);
    EXPECT_FALSE(frame->menus[1].drop);
    // The bits depend on the active tab, so this also needs the right click to have activated its
    // tab before asking.
    EXPECT_EQ(frame->menus[1].allowed, frame->m_wndClientArea.GetMDITabsContextMenuAllowedItems());
    EXPECT_EQ(frame->MDIGetActive(), frame->m_wndClientArea.GetMDITabGroups()[1]->GetTabWnd(1));
}

TEST_F(Mdi, ANewTabOrderKeepsTheActiveTabAndOutlivesARebuild)
{
    frame->EnableMDITabbedGroups(true, tabInfo());
    std::vector<CWnd*> children;
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"})
        children.push_back(childOf(open(QString::fromLatin1(name))));
    CMFCTabCtrl* group = frame->m_wndClientArea.GetMDITabGroups().at(0);
    // Chooses a tab that is neither the first nor the last opened, so that keeping it active
    // cannot be mistaken for a default.
    frame->m_wndClientArea.SetActiveTab(children[1]->GetSafeHwnd());
    // Fetches the group again on each call, because a rebuild may replace the control that the
    // test got at first.
    const auto order = [&] {
        std::vector<CWnd*> tabs;
        CMFCTabCtrl* now = frame->m_wndClientArea.GetMDITabGroups().at(0);
        for (int i = 0; i < now->GetTabsNum(); ++i)
            tabs.push_back(now->GetTabWnd(i));
        return tabs;
    };

    // An order has to name each of the four indexes exactly once. A refused one must leave the
    // tabs as they were, which the comparison after the three calls checks.
    EXPECT_FALSE(group->SetTabsOrder({0, 1, 2})) << "too short";
    EXPECT_FALSE(group->SetTabsOrder({0, 1, 1, 3})) << "a tab twice";
    EXPECT_FALSE(group->SetTabsOrder({0, 1, 2, 4})) << "out of range";
    EXPECT_EQ(order(), children);

    // Position i takes the tab that was at order[i], so a, b, c, d become d, b, a, c. Read the
    // other way round, the same numbers would give c, b, d, a, so the check tells the two meanings
    // apart.
    ASSERT_TRUE(group->SetTabsOrder({3, 1, 0, 2}));
    const std::vector<CWnd*> sorted{children[3], children[1], children[0], children[2]};
    EXPECT_EQ(order(), sorted);
    EXPECT_EQ(group->GetActiveWnd(), children[1]);
    QString label;
    group->GetTabLabel(0, label);
    EXPECT_EQ(label, QStringLiteral("d.png")) << "labels move with their tabs";
    // The stacked pages must follow the tabs; otherwise the strip would mark one child and show
    // another.
    EXPECT_EQ(group->stack()->currentWidget(), children[1]->widget());
    EXPECT_NE(group->tabBar()->tabButton(1, QTabBar::RightSide), nullptr) << "the close button stays on the active tab";

    // Rebuilds the groups from what the client area remembers, so the new order is kept only if
    // the client area has taken it over.
    frame->m_wndClientArea.UpdateMDITabbedGroups(false);
    EXPECT_EQ(order(), sorted) << "the client area keeps the control's order";
    EXPECT_EQ(frame->MDIGetActive(), children[1]);
}

TEST_F(Mdi, TabsHandedFromGroupToGroupThroughTheControlsStayThere)
{
    frame->EnableMDITabbedGroups(true, tabInfo());
    for (const char* name : {"a.png", "b.png", "c.png"})
        open(QString::fromLatin1(name));
    CMDIClientAreaWnd& client = frame->m_wndClientArea;
    client.MDITabNewGroup(true);
    ASSERT_EQ(client.GetMDITabGroups().size(), 2u);
    CMFCTabCtrl* source = client.GetMDITabGroups()[0];
    CMFCTabCtrl* target = client.GetMDITabGroups()[1];
    // Noted before the loop, as the source has no tabs left to ask afterwards.
    const std::vector<CWnd*> moved{source->GetTabWnd(0), source->GetTabWnd(1)};
    CWnd* there = target->GetTabWnd(0);

    // Takes index 0 each time: the rest moves down, so the loop ends with an empty group and the
    // tabs arrive in their old order.
    while (source->GetTabsNum() > 0) {
        CWnd* tab = source->GetTabWnd(0);
        // The tab leaves the source before the target gets it, so its window is never in two
        // controls at once. The pointer was read first, since the index no longer names it after
        // the removal.
        source->RemoveTab(0);
        target->AddTab(tab, static_cast<CMDIChildWndEx*>(tab)->GetFrameText());
    }
    EXPECT_EQ(client.tabGroups().groups().size(), 2u) << "the emptied group waits to be removed";
    // Emptying a group does not remove it; the client area has to be told, and the update then
    // lays out what is left. source is not used after this.
    client.RemoveTabGroup(source);
    client.UpdateMDITabbedGroups(false);
    ASSERT_EQ(client.GetMDITabGroups().size(), 1u);
    CMFCTabCtrl* only = client.GetMDITabGroups()[0];
    ASSERT_EQ(only->GetTabsNum(), 3);
    // The target's own tab stays first and the handed ones follow in the order of the AddTab
    // calls.
    EXPECT_EQ(only->GetTabWnd(0), there);
    EXPECT_EQ(only->GetTabWnd(1), moved[0]);
    EXPECT_EQ(only->GetTabWnd(2), moved[1]);
    // Finding the tab by its handle shows that the client area knows the moved child in its new
    // group, not just the control.
    EXPECT_TRUE(client.SetActiveTab(moved[0]->GetSafeHwnd()));
    EXPECT_EQ(only->GetActiveWnd(), moved[0]);
    EXPECT_EQ(frame->MDIGetActive(), moved[0]);
}

TEST_F(Mdi, TabMarginsPadTheTabs)
{
    // The margins are static and shared by the tab controls, so they are saved here and put back
    // before the checks below.
    const int savedText = CMFCTabCtrl::AFX_TAB_TEXT_MARGIN;
    const int savedImage = CMFCTabCtrl::AFX_TAB_IMAGE_MARGIN;
    // Sets both margins and measures one tab in a control made afresh, so a width laid out under
    // the margin before cannot carry over. The strip is 600 wide, leaving a single short name its
    // full width.
    const auto tabWidth = [&](int margin) {
        CMFCTabCtrl::AFX_TAB_TEXT_MARGIN = CMFCTabCtrl::AFX_TAB_IMAGE_MARGIN = margin;
        CMFCTabCtrl ctrl;
        EXPECT_TRUE(ctrl.Create(CMFCTabCtrl::STYLE_3D_VS2005, frame, 0));
        CWnd page;
        page.CreateEx(new QWidget, nullptr, 0);
        ctrl.AddTab(&page, QStringLiteral("cut01_line.png"));
        ctrl.widget()->resize(600, 200);
        CRect rect;
        ctrl.GetTabRect(0, rect);
        // The tab is removed before its page is destroyed, so the control does not keep a pointer
        // to a window that is gone.
        ctrl.RemoveAllTabs();
        page.DestroyWindow();
        ctrl.DestroyWindow();
        return rect.Width();
    };
    // The style pads the text by half this on each side.
    const int half = (QApplication::style()->pixelMetric(QStyle::PM_TabBarTabHSpace) + 1) / 2;
    // half is the style's padding on one side, rounded up. Both margins lie above it, so the
    // margin decides the width: going from half + 3 to half + 6 adds 3 on each side, 6 together.
    // Margins of 0 and -1 both have to give the style's own width.
    const int wide = tabWidth(half + 3);
    const int wider = tabWidth(half + 6);
    const int narrow = tabWidth(0);
    const int styles = tabWidth(-1);
    CMFCTabCtrl::AFX_TAB_TEXT_MARGIN = savedText;
    CMFCTabCtrl::AFX_TAB_IMAGE_MARGIN = savedImage;
    EXPECT_GT(styles, 0);
    EXPECT_EQ(wider - wide, 6) << "three more pixels on each side of the text";
    EXPECT_GT(wide, styles);
    EXPECT_EQ(narrow, styles) << "a margin under the style's padding would clip the text";
}

TEST_F(Mdi, TheWindowsDialogActivatesAndClosesChildren)
{
    frame->EnableMDITabbedGroups(true, tabInfo());
    for (const char* name : {"a.png", "b.png", "c.png"})
        open(QString::fromLatin1(name));
    // The dialog is never run modally: its list is already filled once it is constructed, and the
    // test calls what its buttons would do.
    CMFCWindowsManagerDialog dialog(frame);
    ASSERT_EQ(dialog.list()->count(), 3);
    EXPECT_EQ(dialog.list()->currentItem()->text(), frame->MDIGetActive()->GetFrameText()) << "the active one chosen";

    // The active child starts out chosen, so the selection is cleared first; otherwise the command
    // would act on that one too.
    dialog.list()->clearSelection();
    dialog.list()->item(0)->setSelected(true);
    const QString first = dialog.list()->item(0)->text();
    dialog.activateSelected();
    EXPECT_EQ(frame->MDIGetActive()->GetFrameText(), first);

    // Reads the children again after the activation, so that the rows chosen next stand for the
    // present state.
    dialog.fill();
    dialog.list()->clearSelection();
    dialog.list()->item(1)->setSelected(true);
    dialog.list()->item(2)->setSelected(true);
    // Closes two children in one go. The list has to refresh itself, as the test does not call
    // fill again, and the documents go with their only windows.
    dialog.closeSelected();
    EXPECT_EQ(dialog.list()->count(), 1);
    EXPECT_EQ(frame->m_wndClientArea.children().size(), 1u);
    EXPECT_EQ(app.GetOpenDocumentCount(), 1);
}

TEST_F(Mdi, ThePaneMenuEntryBecomesTheListOfToolbars)
{
    // Names AFX_IDW_TOOLBAR as the menu entry that the list of toolbars replaces.
    frame->EnablePaneMenu(true, 0, QString(), AFX_IDW_TOOLBAR, false, true);
    CMFCToolBar shown, hidden;
    ASSERT_TRUE(shown.CreateEx(frame, 0, 59500));
    ASSERT_TRUE(hidden.CreateEx(frame, 0, 59501));
    // The window texts become the menu texts, and whether a toolbar is shown becomes the check
    // mark.
    shown.SetWindowText(QStringLiteral("ファイル"));
    hidden.SetWindowText(QStringLiteral("ヘルプ"));
    shown.toolBar()->show();
    hidden.toolBar()->hide();
    CMenu menu;
    menu.AppendMenu(MF_STRING, 33168, QStringLiteral("カット"));
    menu.AppendMenu(MF_STRING, AFX_IDW_TOOLBAR, QStringLiteral("<<ツールバー一覧>>"));
    menu.AppendMenu(MF_STRING, 59393, QStringLiteral("ステータスバー"));
    // Lists only the visible actions, with " *" after a checked one, since the replaced entry
    // stays in the menu unseen.
    const auto visibleItems = [&] {
        QStringList texts;
        for (QAction* action : menu.menu()->actions())
            if (action->isVisible())
                texts << action->text() + (action->isChecked() ? QStringLiteral(" *") : QString());
        return texts;
    };
    // The second pass shows that an update replaces the toolbar entries of the one before and does
    // not add them again.
    for (int pass = 0; pass < 2; ++pass) {
        menu.updateItems(frame, true);
        EXPECT_EQ(visibleItems(), (QStringList{QStringLiteral("カット"), QStringLiteral("ファイル *"),
                                               QStringLiteral("ヘルプ"), QStringLiteral("ステータスバー")}))
            << "pass " << pass << ": the list in the entry's place, once";
    }
    // The index counts invisible actions too. The entry is the third visible one, but the unseen
    // placeholder stands before it, which makes it number 3.
    menu.menu()->actions()[3]->trigger();
    // isVisibleTo asks whether the toolbar would show inside the frame, whatever the state of the
    // frame itself. The menu shows the new state only after the next update.
    EXPECT_TRUE(hidden.toolBar()->isVisibleTo(frame->widget()));
    menu.updateItems(frame, true);
    EXPECT_EQ(visibleItems()[2], QStringLiteral("ヘルプ *"));
}

TEST_F(Mdi, PromptsInsideAChildFrameReachTheMainFramesPaneZero)
{
    CMFCStatusBar status;
    ASSERT_TRUE(status.Create(frame));
    // A single separator gives the bar just pane 0, the one that shows prompts.
    const UINT indicators[] = {ID_SEPARATOR};
    status.SetIndicators(indicators, 1);
    CDocument* doc = open(QStringLiteral("a.png"));
    ASSERT_NE(doc, nullptr);
    POSITION pos = doc->GetFirstViewPosition();
    QWidget* view = doc->GetNextView(pos)->widget();
    QStatusTipEvent tip(QStringLiteral("選択範囲を解除します"));
    // Qt passes a status tip up from widget to parent until one accepts it, so sending it to the
    // view tests the whole way through the child frame to the main frame.
    QApplication::sendEvent(view, &tip);
    EXPECT_EQ(status.GetPaneText(0), QStringLiteral("選択範囲を解除します"));
    // A tip without text ends the prompt, and the pane has to return to its idle message instead
    // of staying blank.
    QStatusTipEvent off{QString()};
    QApplication::sendEvent(view, &off);
    EXPECT_EQ(status.GetPaneText(0), QStringLiteral("F1キーでヘルプが表示されます"));
}

} // namespace

// The keyboard goes to the active child's view as soon as the child is
// created, activated (also by its tab) or restored, so its keys work
// before the view was clicked; with no child left the frame has it.
TEST_F(Mdi, TheActiveChildsViewTakesTheKeyboardFocus)
{
    // QApplication::focusWidget gives a widget only while one of the application's windows is
    // active, so the checks have to wait for that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame->widget()));
    // Looks the view up on each call, because the documents are opened anew in both passes.
    const auto viewOf = [&](CDocument* document) { return childOf(document)->GetActiveView()->widget(); };
    for (const bool tabs : {true, false}) {
        SCOPED_TRACE(tabs ? "tabs" : "windows");
        // Switches while no document is open, so the second pass starts without children left from
        // the tabs.
        frame->EnableMDITabbedGroups(tabs, tabs ? tabInfo() : CMDITabInfo());
        CDocument* a = open(QStringLiteral("a.png"));
        EXPECT_EQ(QApplication::focusWidget(), viewOf(a)) << "created";
        CDocument* b = open(QStringLiteral("b.png"));
        EXPECT_EQ(QApplication::focusWidget(), viewOf(b)) << "created beside another";
        frame->MDIActivate(childOf(a));
        EXPECT_EQ(QApplication::focusWidget(), viewOf(a)) << "activated";
        if (tabs) {
            CMFCTabCtrl* group = frame->m_wndClientArea.GetMDITabGroups().at(0);
            // Chooses the other of the two tabs through the Qt strip itself, the way a click
            // would, and not through the frame's own activation.
            group->tabBar()->setCurrentIndex(group->tabBar()->currentIndex() == 0 ? 1 : 0);
            EXPECT_EQ(frame->MDIGetActive(), childOf(b));
            EXPECT_EQ(QApplication::focusWidget(), viewOf(b)) << "its tab chosen";
        } else {
            frame->MDIMaximize(childOf(a));
            // Takes the keyboard away from the view on purpose; without this the check after the
            // restore would pass even if restoring did nothing.
            frame->widget()->setFocus();
            frame->MDIRestore(childOf(a));
            EXPECT_EQ(QApplication::focusWidget(), viewOf(a)) << "restored";
        }
        app.CloseAllDocuments(false);
        // The last child took the keyboard with it: the frame has it back.
        QApplication::processEvents();
        // The top-level window is compared, as that is the widget which holds the keyboard when
        // there is no view.
        EXPECT_EQ(QApplication::focusWidget(), frame->widget()->window()) << "no child left";
    }
}

TEST_F(Mdi, AModalRunWhoseWindowWentAwayGivesTheKeyboardToTheActiveView)
{
    // The window that was active when the dialog opened is gone when it
    // closes: the main frame takes the activation, and the keyboard goes
    // to its active child's view, or to the frame without a child.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame->widget()));
    // The dialog template is built in memory, so the test needs no resource: one default button
    // with the id IDOK.
    Resources::DialogTemplate form;
    form.caption = QStringLiteral("Job");
    form.rect = QRect(0, 0, 100, 40);
    form.controls.push_back({IDOK, QStringLiteral("DEFPUSHBUTTON"), QStringLiteral("OK"), 0, {5, 5, 40, 14}, {}});
    for (const bool withChild : {true, false}) {
        SCOPED_TRACE(withChild ? "a child open" : "no child");
        CDocument* document = withChild ? open(QStringLiteral("a.png")) : nullptr;
        // A top-level window unrelated to the frame, made active so that it is the one the dialog
        // would hand the activation back to.
        auto* owner = new QWidget;
        owner->show();
        owner->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(owner));
        CDialog dialog(form, nullptr);
        // Fires inside the loop of DoModal. The window is deleted before the loop ends, so it is
        // already gone when the dialog looks for somewhere to return to. The captured locals
        // outlive the call, as DoModal returns before they go.
        QTimer::singleShot(20, [&] {
            delete owner;
            dialog.EndModalLoop(IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        QApplication::processEvents();
        // A window manager hands the activation on in its own time.
        EXPECT_TRUE(Kestrova::Test::waitUntilActive(frame->widget()));
        EXPECT_TRUE(frame->widget()->isActiveWindow());
        // document is null in the pass without a child, so childOf may be called only in the other
        // one.
        QWidget* expected = withChild ? childOf(document)->GetActiveView()->widget() : frame->widget()->window();
        EXPECT_EQ(QApplication::focusWidget(), expected);
        // The next pass expects a frame without children, so the document and its deferred events
        // are dealt with here.
        app.CloseAllDocuments(false);
        QApplication::processEvents();
    }
}

// A dialog run while a pane's list or edit has the keyboard gives the
// keyboard back there, not to the active view that the frame would choose:
// the next keys reach that control.
TEST_F(Mdi, AModalRunGivesTheKeyboardBackToTheControlThatHadIt)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame->widget()));
    CDocument* document = open(QStringLiteral("a.png"));
    ASSERT_NE(document, nullptr);
    QWidget* view = childOf(document)->GetActiveView()->widget();
    auto* pane = new QDockWidget(QStringLiteral("Pane"));
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    auto* list = new QListWidget;
    // Three rows with the first one current, so a single Down key has a visible effect: row 0
    // becomes row 1.
    list->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
    list->setCurrentRow(0);
    auto* edit = new QLineEdit;
    layout->addWidget(list);
    layout->addWidget(edit);
    pane->setWidget(body);
    // Adding the dock widget makes the list and the edit part of the main frame's window, so they
    // compete with the view for the same keyboard focus.
    frame->mainWindow()->addDockWidget(Qt::LeftDockWidgetArea, pane);
    AfxTest::runFor(20);
    Resources::DialogTemplate form;
    form.caption = QStringLiteral("Settings");
    form.rect = QRect(0, 0, 100, 40);
    form.controls.push_back({IDOK, QStringLiteral("DEFPUSHBUTTON"), QStringLiteral("OK"), 0, {5, 5, 40, 14}, {}});
    // reached tells whether the key had its effect in the control, which proves more than the
    // focus widget alone.
    struct Case {
        const char* what;
        QWidget* control;
        Qt::Key key;
        std::function<bool()> reached;
    };
    const Case cases[] = {
        {"the pane's list", list, Qt::Key_Down, [&] { return list->currentRow() == 1; }},
        {"the pane's edit", edit, Qt::Key_X, [&] { return edit->text() == QStringLiteral("x"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A window manager hands the activation back in its own time.
        ASSERT_TRUE(Kestrova::Test::waitUntilActive(frame->widget()));
        c.control->setFocus(Qt::MouseFocusReason);
        AfxTest::runFor(10);
        // Checks the starting point: if the view still had the keyboard here, the comparison after
        // the dialog would say nothing about giving it back.
        ASSERT_EQ(QApplication::focusWidget(), c.control);
        ASSERT_NE(QApplication::focusWidget(), view);
        CDialog dialog(form, nullptr);
        QTimer::singleShot(20, [&] { dialog.EndModalLoop(IDOK); });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        // Waits for the activation before looking at the focus, since without an active window no
        // widget has it.
        AfxTest::runUntil([&] { return frame->widget()->isActiveWindow(); });
        EXPECT_TRUE(frame->widget()->isActiveWindow());
        EXPECT_EQ(QApplication::focusWidget(), c.control);
        // The key goes to the window, which hands it to its keyboard's widget.
        QTest::keyClick(frame->widget()->windowHandle(), c.key);
        // On failure the message names the class of the widget that has the keyboard, which shows
        // where the key went instead.
        EXPECT_TRUE(c.reached()) << "the key reached "
                                 << (QApplication::focusWidget()
                                         ? QApplication::focusWidget()->metaObject()->className()
                                         : "no widget");
    }
    // Takes the body, the list and the edit with it through Qt's parent ownership. The cases hold
    // pointers to them and are not used after this.
    delete pane;
}

// A document of a 250-byte name: its tab is elided to the strip, and
// neither the tab nor the titles make the main window wider.
TEST_F(Mdi, ALongNameIsElidedAndTheWindowKeepsItsWidth)
{
    // 246 letters and the four of the extension make 250 bytes, just under the limit of 255 that
    // is common for file names.
    const QString name = QString(246, u'x') + QStringLiteral(".png");
    for (const bool tabbed : {true, false}) {
        SCOPED_TRACE(tabbed ? "tabs" : "windows");
        frame->EnableMDITabbedGroups(tabbed, tabInfo());
        // Sets the width again in both passes, so a window widened by the first cannot hide the
        // same fault in the second.
        frame->widget()->resize(800, 500);
        AfxTest::runFor(20);
        CDocument* doc = open(name);
        ASSERT_NE(doc, nullptr);
        // The test's view shows the title in a label: that one may shrink.
        POSITION pos = doc->GetFirstViewPosition();
        // A label's minimum width follows its text, so this long title would push the window wider
        // by itself and hide what the tab and the captions do.
        doc->GetNextView(pos)->widget()->setMinimumWidth(1);
        AfxTest::runFor(20);
        // The width shows that the window did not grow now; the minimum size hint shows that no
        // later layout will force it to.
        EXPECT_EQ(frame->widget()->width(), 800);
        EXPECT_LE(frame->widget()->minimumSizeHint().width(), 800);
        if (tabbed) {
            CMFCTabCtrl* group = frame->m_wndClientArea.GetMDITabGroups().at(0);
            CRect rect;
            group->GetTabRect(group->GetActiveTab(), rect);
            EXPECT_FALSE(rect.IsRectEmpty());
            // The tab is shortened to fit the group, yet its rectangle must not be empty, which
            // would mean a hidden tab.
            EXPECT_LE(rect.Width(), group->widget()->width());
            QString label;
            ASSERT_TRUE(group->GetTabLabel(group->GetActiveTab(), label));
            EXPECT_TRUE(label.contains(name)) << "the label keeps the whole name for the documents menu";
            const QString out = QDir::temp().filePath(QStringLiteral("celvane-afx-grabs"));
            QDir().mkpath(out);
            EXPECT_TRUE(frame->widget()->grab().save(out + QStringLiteral("/mdi-long-name.png")));
        }
        // Closes the document before the mode changes, so the second pass opens the same path as a
        // new document.
        app.CloseAllDocuments(false);
        AfxTest::runFor(20);
    }
}
