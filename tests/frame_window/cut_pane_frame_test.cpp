// The cut pane in the real main frame: its height at a first start, cuts
// opened through documents reaching the build pane, the panel menu's rows,
// the recent colours it draws and names for the frame, its list used by
// keys alone, and the list's modified marks after saves.
#include "frame_window/frame_fixture.h"

#include "common/cut/cell_data.h"
#include "common/property/color_panel.h"
#include "common/property/spoit_panel.h"
#include "dialog/cut/cut_rename_cells_dlg.h"
#include "document_view/tolmidocument.h"
#include "document_view/tolmiview.h"
#include "document_view/tolmiviewprivate.h"
#include "document_view/tool/toolobject.h"
#include "pane/dockable/build/build_data.h"
#include "pane/dockable/build/build_panel.h"
#include "pane/dockable/build/build_panel_private.h"
#include "pane/dockable/cut/cutdatawnd.h"
#include "pane/dockable/cut/cuttabview.h"
#include "pane/dockable/cut/cuttabwnd.h"
#include "pane/dockable/cut/cuttabwnd_private.h"
#include "pane/toolbar/toolbox.h"
#include "support/event_pump.h"
#include "support/focus_frame.h"
#include "support/image_set_fixture.h"
#include "support/mouse_drag.h"

#include "resource_ids.h"

#include "afx/app/run_loop.h"
#include "afx/doc/doc_manager.h"
#include "afx/wnd/context_menu.h"
#include "afx/wnd/menu.h"
#include "support/loop_hooks.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCursor>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTabBar>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <array>
#include <functional>

using namespace Kestrova;
using namespace Kestrova::FrameTest;
using namespace Kestrova::Test;

namespace {

QPoint centreOf(const QWidget* widget) { return widget->mapToGlobal(widget->rect().center()); }

// The submenu of the menu bar whose title is text, searched depth first.
QMenu* findMenu(const QList<QAction*>& actions, const QString& text)
{
    for (QAction* action : actions) {
        QMenu* menu = action->menu();
        if (!menu)
            continue;
        if (action->text() == text)
            return menu;
        if (QMenu* inner = findMenu(menu->actions(), text))
            return inner;
    }
    return nullptr;
}

class CutPaneInFrame : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(start());
        frame->widget()->resize(1000, 700);
        Kestrova::Test::settleEvents(20);
        pane = frame->GetCutPanel();
        ASSERT_NE(pane, nullptr);
        theApp.AddImageTemplates();
        writeImage(cut.paint("a0001.png"), 1, 64, 48, 0xFFFFFFFFu);
    }
    void TearDown() override
    {
        if (pane && pane->GetSafeHwnd() != nullHwnd)
            pane->CloseCut();
        theApp.ClearModifiedFlags();
        theApp.CloseAllDocuments(false);
        delete theApp.m_pDocManager;
        theApp.m_pDocManager = nullptr;
        FrameFixture::TearDown();
    }
    CDocument* open(const fos::wpath_class& path)
    {
        if (!fos::is_regular(path))
            writeImage(path, 1, 64, 48, 0xFFFFFFFFu);
        CDocument* document = theApp.OpenDocumentFile(path.toQString());
        Kestrova::Test::settleEvents(30);
        return document;
    }
    BuildPanelPrivate& build() const { return frame->d().buildPanel->privatePart(); }
    // The cut's first paint image opened as the list's double click opens
    // its rows, and marked changed; null where it did not open.
    TolmiDocument* openChangedPaint()
    {
        const fos::wpath_class image = cut.paint("a0001.png");
        theApp.OpenImageFiles({image});
        Kestrova::Test::settleEvents(30);
        TolmiDocument* document = theApp.FindOpenDocument(image);
        if (document) {
            ++document->currentSet().changeTime;
            document->currentSet().UpdateModifiedFlags();
        }
        return document;
    }

    CutFixture cut;
    CutPanel* pane = nullptr;
};

TEST_F(CutPaneInFrame, AtAFirstStartTheOpenedPaneTakesMoreThanItsCaption)
{
    QDockWidget* dock = pane->dockWidget();
    EXPECT_FALSE(dock->isVisible()) << "hidden without a cut";
    pane->OpenCut(fos::wpath_class(cut.dir().filePath(QStringLiteral("cut"))));
    Kestrova::Test::settleEvents(30);
    ASSERT_TRUE(dock->isVisible());
    ASSERT_FALSE(pane->IsFloating());
    EXPECT_EQ(pane->GetMinSize().cy, 0) << "docked, it may still be made as short as the user likes";
    // Docked beside the colour picker the pane has a usable height: its tabs
    // and list show, not merely its caption.
    EXPECT_GT(dock->height(), pane->GetCaptionHeight() + 100);
    EXPECT_GT(pane->tabWnd().widget()->height(), 100);
    grab(QStringLiteral("cut-pane-first-start"));
}

// A fresh profile on a 1440 x 900 screen: the cut pane that the first cut
// shows takes the height it was made with from the colour picker below it
// (as far as the picker gives way), so its list shows the rows to
// double-click; hidden and shown again, it keeps the height the user gave
// it. The build pane beside it, shown with the frame, has the height its
// blocks need: each of its lists shows lines.
TEST_F(CutPaneInFrame, AtTheirFirstShowThePanesTakeTheirHeightsAndTheirListsShowRows)
{
    frame->widget()->resize(1440, 900);
    Kestrova::Test::settleEvents(20);
    for (int i = 2; i <= 4; ++i)
        writeImage(cut.paint(QStringLiteral("a%1.png").arg(i, 4, 10, QLatin1Char('0'))), 1, 64, 48, 0xFFFFFFFFu);
    QDockWidget* dock = pane->dockWidget();
    ASSERT_FALSE(dock->isVisible());
    pane->OpenCut(fos::wpath_class(cut.dir().filePath(QStringLiteral("cut"))));
    Kestrova::Test::settleEvents(50);
    ASSERT_TRUE(dock->isVisible());
    ASSERT_FALSE(pane->IsFloating());
    EXPECT_GT(dock->height(), 2 * pane->GetDefaultSize().cy / 3) << "about the height it was made with";
    const QWidget* list = pane->tabWnd().d().view.listWindow().list().widget();
    ASSERT_NE(list, nullptr);
    EXPECT_GE(list->height(), 100) << "the list shows its rows";
    const BuildPanelPrivate& b = build();
    const int line = b.metrics.labelHeight + 4;
    // Two lines, or every line a shorter list has.
    const int layers = b.layerList.view()->model()->rowCount();
    EXPECT_GE(b.layerList.widget()->height(), std::min(2, std::max(layers, 1)) * line) << "the effect layers";
    EXPECT_GE(b.colorList.widget()->height(), line) << "the colour list";
    EXPECT_GE(b.effectGrid.widget()->height(), 3 * line) << "the effect's properties";
    grab(QStringLiteral("panes-first-show-1440"));

    // The user drags the separator below the pane 60 px up.
    const int before = dock->height();
    {
        QMainWindow* main = frame->mainWindow();
        QWindow* window = frame->widget()->windowHandle();
        const int separator = main->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, main);
        const QPoint from =
            main->mapToGlobal(QPoint(dock->geometry().center().x(), dock->geometry().bottom() + 1 + separator / 2));
        Kestrova::Test::dragOnScreen(window, from, from - QPoint(0, 60), {}, 6);
    }
    const int chosen = dock->height();
    EXPECT_NEAR(chosen, before - 60, 2) << "the separator moved with the pointer";
    frame->GetDockingManager().ShowPane(pane, false, false, false);
    Kestrova::Test::settleEvents(20);
    frame->GetDockingManager().ShowPane(pane, true, false, true);
    Kestrova::Test::settleEvents(20);
    EXPECT_NEAR(dock->height(), chosen, 2) << "the user's height, not the first one again";
}

TEST_F(CutPaneInFrame, ADocumentOfACutOpensItForTheBuildPaneToo)
{
    EXPECT_TRUE(build().openCutLabel.widget()->isVisible()) << "no cut yet";
    ASSERT_NE(open(cut.paint("a0001.png")), nullptr);
    const fos::wpath_class folder = cut.paint("a0001.png").parent_path().parent_path().parent_path();
    EXPECT_EQ(theApp.GetCurrentCutDir(), folder);
    EXPECT_TRUE(pane->IsVisible());
    EXPECT_FALSE(build().openCutLabel.widget()->isVisible()) << "the build pane shows the opened cut";
    BuildPanelData& state = frame->GetCutState();
    ASSERT_NE(state.section(), nullptr);
    EXPECT_EQ(state.sectionPath().parent_path(), folder);

    // A document of another cut switches both panes to that cut.
    CutFixture other;
    ASSERT_NE(open(other.paint("a0001.png")), nullptr);
    const fos::wpath_class otherFolder = other.paint("a0001.png").parent_path().parent_path().parent_path();
    EXPECT_EQ(theApp.GetCurrentCutDir(), otherFolder);
    ASSERT_NE(state.section(), nullptr);
    EXPECT_EQ(state.sectionPath().parent_path(), otherFolder) << "not the first cut's settings";
    EXPECT_FALSE(build().openCutLabel.widget()->isVisible());
    pane->CloseCut();
    theApp.ClearModifiedFlags();
    theApp.CloseAllDocuments(false);
}

// The folder combo above the cut list names the sub-folder the list shows,
// for every image kind and however the cut was opened: by the pane, by a
// line image, by a paint image, with the kind its project file remembers.
TEST_F(CutPaneInFrame, TheFolderComboNamesTheListedSubFolderOfEveryKind)
{
    for (int i = 1; i <= 3; ++i) {
        const QString name = QStringLiteral("a%1.png").arg(i, 4, 10, QLatin1Char('0'));
        writeImage(cut.line(name), 0, 64, 48, 0xFFFFFFFFu);
        writeImage(cut.paint(name), 1, 64, 48, 0xFFFFFFFFu);
    }
    const fos::wpath_class folder(cut.dir().filePath(QStringLiteral("cut")));
    struct Case {
        const char* how;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"the pane, kind left from before", [&] { pane->OpenCut(folder); }},
        {"a line image", [&] { open(cut.line(QStringLiteral("a0001.png"))); }},
        {"a paint image", [&] { open(cut.paint(QStringLiteral("a0002.png"))); }},
        {"the pane again, after a paint image", [&] { pane->OpenCut(folder); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        pane->CloseCut();
        theApp.ClearModifiedFlags();
        theApp.CloseAllDocuments(false);
        Kestrova::Test::settleEvents(10);
        c.open();
        Kestrova::Test::settleEvents(30);
        ASSERT_TRUE(pane->IsVisible());
        CutTabWndPrivate& p = pane->tabWnd().d();
        CutDataWnd& list = p.view.listWindow();
        ASSERT_EQ(list.list().GetItemCount(), 3) << "kind " << p.cut.section->imageKind.get();
        EXPECT_EQ(list.combo().combo()->currentText(), QStringLiteral("A (3)"))
            << "kind " << p.cut.section->imageKind.get();
        for (const UINT page : {ID_CUT_PAGE_LINE, ID_CUT_PAGE_PAINT, ID_CUT_PAGE_LINE}) {
            pane->tabWnd().OnSelectPage(page);
            Kestrova::Test::settleEvents(10);
            EXPECT_EQ(list.combo().combo()->currentText(), QStringLiteral("A (3)"))
                << "page " << page << ", kind " << p.cut.section->imageKind.get();
        }
    }
    grab(QStringLiteral("cut-pane-folder-combo"));
}

TEST_F(CutPaneInFrame, ThePanelMenuListsOnlyNamedBarsAndTheFramesPanes)
{
    QMenuBar* bar = frame->d().menuBar.menuBar();
    ASSERT_NE(bar, nullptr);
    QMenu* panels = findMenu(bar->actions(), QStringLiteral("パネル(&L)"));
    ASSERT_NE(panels, nullptr);
    const auto rows = [&] {
        Q_EMIT panels->aboutToShow();
        std::vector<QAction*> shown;
        for (QAction* action : panels->actions())
            if (action->isVisible() && !action->isSeparator())
                shown.push_back(action);
        return shown;
    };
    const auto rowOf = [](const std::vector<QAction*>& shown, UINT id) -> QAction* {
        for (QAction* action : shown)
            if (CMenu::commandOf(action) == id)
                return action;
        return nullptr;
    };
    std::vector<QAction*> shown = rows();
    int toolbarRows = 0;
    for (QAction* action : shown) {
        EXPECT_FALSE(action->text().isEmpty()) << "a row without a name";
        toolbarRows += action->isCheckable() && CMenu::commandOf(action) == 0 ? 1 : 0;
    }
    // The 16 main toolbars, the option bar and the tool box; not the bars
    // that only carry the panes' images.
    EXPECT_EQ(toolbarRows, 18);
    // The cut pane's row waits for a cut.
    ASSERT_NE(rowOf(shown, 33168), nullptr);
    EXPECT_FALSE(rowOf(shown, 33168)->isEnabled());
    pane->OpenCut(fos::wpath_class(cut.dir().filePath(QStringLiteral("cut"))));
    shown = rows();
    ASSERT_NE(rowOf(shown, 33168), nullptr);
    EXPECT_TRUE(rowOf(shown, 33168)->isEnabled());
    EXPECT_TRUE(rowOf(shown, 33168)->isChecked());
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](QAction* a) { return a->text().isEmpty(); }), 0)
        << "a second pass leaves no stale rows";

    // The pane context menu: the frame's eighteen panes, not the pages that
    // the cut pane holds inside itself.
    CMenu menu;
    frame->GetDockingManager().fillPaneMenu(menu);
    std::vector<UINT> ids;
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
        ids.push_back(menu.GetMenuItemID(int(i)));
        EXPECT_FALSE(menu.actionAt(int(i))->text().isEmpty());
    }
    EXPECT_EQ(ids.size(), 18u);
    for (UINT page : {3125u, 3126u})
        EXPECT_EQ(std::count(ids.begin(), ids.end(), page), 0) << page;
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 3120u), 1);
}

TEST_F(CutPaneInFrame, EveryFramePaneShowsTheFramesPaneMenuOnItsCaptionAndNoPageDoes)
{
    std::vector<UINT> rows;
    const auto previous = CContextMenuManager::setHook([&](CMenu& menu, CPoint) -> UINT {
        rows.push_back(menu.GetMenuItemCount());
        return 0;
    });
    const std::vector<PanelBase*> panes = frame->d().livePanels();
    ASSERT_FALSE(panes.empty());
    for (PanelBase* panel : panes)
        EXPECT_TRUE(panel->OnShowControlBarMenu(CPoint{10, 10}));
    CutTabWndPrivate& p = pane->tabWnd().d();
    for (PanelBase* page : {static_cast<PanelBase*>(&p.referencePanel), static_cast<PanelBase*>(&p.palettePanel)})
        EXPECT_TRUE(page->OnShowControlBarMenu(CPoint{10, 10}));
    CContextMenuManager::setHook(previous);
    EXPECT_EQ(rows, std::vector<UINT>(panes.size(), 18u)) << "one menu of the frame's panes a pane, none for a page";
}

// A right click on a row of the cut list shows the cut menu once; a dialog
// chosen there opens, and when it closes no other menu comes up.
TEST_F(CutPaneInFrame, TheCutListsRightClickShowsOneMenuAndNoneAfterItsDialog)
{
    pane->OpenCut(fos::wpath_class(cut.dir().filePath(QStringLiteral("cut"))));
    Kestrova::Test::settleEvents(30);
    CutDataWnd& list = pane->tabWnd().d().view.listWindow();
    QAbstractItemView* rows = list.list().view();
    ASSERT_GT(rows->model()->rowCount(), 0);
    boxAnswer = [](const QString&, unsigned) { return int(IDYES); }; // the dialogs ask before they cancel
    for (const UINT chosen : {UINT(ID_CUT_RENAME_CEL), UINT(ID_CUT_MOVE_BETWEEN_CELS), UINT(ID_CUT_DELETE_CEL)}) {
        std::vector<UINT> menus; // the first item of each menu shown
        const auto previous = CContextMenuManager::setHook([&](CMenu& menu, CPoint) -> UINT {
            menus.push_back(menu.GetMenuItemCount() > 0 ? menu.GetMenuItemID(0) : 0);
            return menus.size() == 1 ? chosen : 0;
        });
        QString dialog;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()); modal && dialog.isEmpty()) {
                dialog = modal->windowTitle();
                QTest::keyClick(modal, Qt::Key_Escape);
            }
        });
        closer.start(10);
        // The click goes through the window system, which makes the
        // context-menu event of the press.
        QWidget* top = rows->window();
        const QRect row = rows->visualRect(rows->model()->index(0, 0)) & rows->viewport()->rect();
        ASSERT_FALSE(row.isEmpty());
        const QPoint at = rows->viewport()->mapTo(top, row.center());
        QTest::mouseClick(top->windowHandle(), Qt::RightButton, {}, at);
        Kestrova::Test::settleEvents(100);
        closer.stop();
        CContextMenuManager::setHook(previous);
        EXPECT_FALSE(dialog.isEmpty()) << chosen << ": the dialog opened";
        EXPECT_EQ(menus, std::vector<UINT>{ID_CUT_OPEN_SELECTED}) << chosen << ": the cut menu alone";
    }
    grab(QStringLiteral("cut-list-after-dialog"));
}

TEST_F(CutPaneInFrame, RecentColoursComeFromThePaneUnderThePointer)
{
    pane->OpenCut(fos::wpath_class(cut.dir().filePath(QStringLiteral("cut"))));
    pane->tabWnd().OnSelectPage(33100);
    Kestrova::Test::settleEvents(30);
    CutTabWndPrivate& p = pane->tabWnd().d();
    p.cut.section->spoitPanel.recentColors.set({SIMD::Bgr24u::fromRgb(10, 20, 30)});
    // The colour pane shows one of its lists by its modes: each holds the
    // same colour here.
    Property::ColorPanelSection& colourSection = Property::colorPanelSection();
    using List = Property::DataVec<SIMD::Bgr24u>;
    const std::array<List*, 4> lists{&colourSection.recentColors, &colourSection.recentGrays,
                                     &colourSection.recentTransparentColors, &colourSection.recentTransparentGrays};
    std::vector<std::vector<SIMD::Bgr24u>> keptColours;
    for (List* list : lists) {
        keptColours.push_back(list->get());
        list->set({SIMD::Bgr24u::fromRgb(200, 100, 50)});
    }
    ColorPanel* colour = frame->GetColorPanel();
    ASSERT_NE(colour, nullptr);
    ASSERT_TRUE(colour->dockWidget()->isVisible());

    struct Case {
        const char* where;
        QPoint point;
        QString text; // of 33296; empty: the command's own prompt
        QRgb swatch;  // 0: no image
    };
    QString prompt;
    frame->UiMDIFrameWndEx::GetMessageString(33296, prompt);
    const Case cases[] = {
        {"cut pane", centreOf(pane->dockWidget()), QStringLiteral("RGB: 10, 20, 30"), qRgb(10, 20, 30)},
        {"colour pane", centreOf(colour->dockWidget()), QStringLiteral("RGB: 200, 100, 50"), qRgb(200, 100, 50)},
        {"no pane", centreOf(frame->m_wndClientArea.widget()), prompt, 0},
    };
    for (const Case& c : cases) {
        QCursor::setPos(c.point);
        QString text;
        frame->GetMessageString(33296, text);
        EXPECT_EQ(text, c.text) << c.where;
        QImage image(24, 22, QImage::Format_ARGB32);
        image.fill(Qt::white);
        const bool drawn = frame->OnDrawMenuImage(33296, image);
        EXPECT_EQ(drawn, c.swatch != 0) << c.where;
        if (c.swatch != 0) {
            EXPECT_EQ(image.pixel(12, 11), c.swatch) << c.where;
        }
    }
    // A command outside the recent colours keeps its prompt over the pane.
    QCursor::setPos(centreOf(pane->dockWidget()));
    QString own, text;
    frame->UiMDIFrameWndEx::GetMessageString(33025, own);
    frame->GetMessageString(33025, text);
    EXPECT_EQ(text, own);
    for (std::size_t i = 0; i < lists.size(); ++i)
        lists[i]->set(keptColours[i]);
}

// A new background (transparent) colour reaches the cut list at once: its
// thumbnails' backdrop is painted again in that colour without any other
// call to draw the list.
TEST_F(CutPaneInFrame, ANewBackgroundColourRepaintsTheCutList)
{
    pane->OpenCut(fos::wpath_class(cut.dir().filePath(QStringLiteral("cut"))));
    pane->tabWnd().OnSelectPage(33098);
    Kestrova::Test::settleEvents(30);
    CutTabWndPrivate& p = pane->tabWnd().d();
    CutDataWnd& list = p.view.listWindow();
    ASSERT_TRUE(list.widget()->isVisible());
    ASSERT_GT(list.list().GetItemCount(), 0);
    // Paint until the row's thumbnail is made and drawn over its backdrop.
    const auto cel = std::int32_t(list.list().GetItemData(0));
    const auto thumbnailShown = [&] {
        std::int64_t time = 0;
        const CImage* image = p.cut.GetThumbnailImage(cel, time);
        return image && !image->IsNull() && !p.cut.thumbnail.hasWorker() && list.pendingRedraws().empty();
    };
    QElapsedTimer clock;
    clock.start();
    do {
        QThread::msleep(20);
        list.OnTimer(CutDataWnd::redrawTimer);
        list.widget()->grab();
        QCoreApplication::processEvents();
    } while (!thumbnailShown() && clock.elapsed() < 20000);
    ASSERT_TRUE(thumbnailShown());
    ASSERT_FALSE(CutDataWnd::solidPattern().isNull());
    const QImage before = CutDataWnd::solidPattern();

    const SIMD::Bgr24u colour = SIMD::Bgr24u::fromRgb(40, 160, 80);
    const std::uint32_t colorRef = 40u | 160u << 8 | 80u << 16;
    EXPECT_EQ(frame->SendMessage(WM_BACKGROUND_COLOR, colorRef, 0), 1);
    EXPECT_EQ(Property::theProp.toolOptions.bg.get(), colour);
    // The repaint comes from the event loop alone.
    clock.restart();
    while (CutDataWnd::solidPattern() == before && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_NE(CutDataWnd::solidPattern(), before) << "the list was not painted again";
    Property::theProp.toolOptions.bg.set(SIMD::Bgr24u::none());
}

} // namespace

// The menu key and Shift+F10 on the cut list open its menu, as a right click
// does, so that 開く… is reached by keys.
TEST_F(CutPaneInFrame, TheCutListsMenuOpensByKeys)
{
    const Kestrova::Test::LoopHooks hooks;
    pane->OpenCut(fos::wpath_class(cut.dir().filePath(QStringLiteral("cut"))));
    Kestrova::Test::settleEvents(30);
    CutDataWnd& list = pane->tabWnd().d().view.listWindow();
    QAbstractItemView* rows = list.list().view();
    ASSERT_GT(rows->model()->rowCount(), 0);
    frame->widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame->widget()));
    rows->setFocus();
    rows->setCurrentIndex(rows->model()->index(0, 0));
    Kestrova::Test::settleEvents(10);
    ASSERT_EQ(QApplication::focusWidget(), rows);
    // The arrows select as they move, so the menu has a drawing to open.
    if (rows->model()->rowCount() > 1) {
        QTest::keyClick(rows->window()->windowHandle(), Qt::Key_Down);
        QTest::keyClick(rows->window()->windowHandle(), Qt::Key_Up);
        Kestrova::Test::settleEvents(10);
    }
    EXPECT_EQ(list.list().GetSelectedItemData().size(), 1u) << "the arrows select the row they reach";
    EXPECT_TRUE(list.CanOpenSelection());
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Menu, Qt::NoModifier},
                                                              {Qt::Key_F10, Qt::ShiftModifier}};
    for (const auto& [key, modifiers] : keys) {
        SCOPED_TRACE(key);
        std::vector<UINT> menus;
        const auto previous = CContextMenuManager::setHook([&](CMenu& menu, CPoint) -> UINT {
            menus.push_back(menu.GetMenuItemCount() > 0 ? menu.GetMenuItemID(0) : 0);
            return 0;
        });
        QTest::keyClick(rows->window()->windowHandle(), key, modifiers);
        Kestrova::Test::settleEvents(30);
        CContextMenuManager::setHook(previous);
        EXPECT_EQ(menus, std::vector<UINT>{ID_CUT_OPEN_SELECTED});
    }
}

namespace {

// A cut of three drawings in every tree, so that the list shows three rows
// whichever image kind an earlier test of this program left the cut pane
// at, opened in the pane with the keyboard in its folder combo and the
// pointer away from the rows (which would be drawn hot under it).
class CutListByKeys : public CutPaneInFrame {
protected:
    void SetUp() override
    {
        CutPaneInFrame::SetUp();
        if (HasFatalFailure())
            return;
        for (int i = 1; i <= 3; ++i) {
            const QString stem = QStringLiteral("a%1").arg(i, 4, 10, QLatin1Char('0'));
            writeImage(cut.line(stem + QStringLiteral(".png")), 0, 64, 48, 0xFFFFFFFFu);
            writeImage(cut.paint(stem + QStringLiteral(".png")), 1, 64, 48, 0xFFFFFFFFu);
            writeImage(cut.cel(stem + QStringLiteral(".tif")), 2, 64, 48, 0xFF3080C0u);
        }
        pane->OpenCut(fos::wpath_class(cut.dir().filePath(QStringLiteral("cut"))));
        Kestrova::Test::settleEvents(30);
        list = &pane->tabWnd().d().view.listWindow();
        rows = list->list().view();
        ASSERT_EQ(rows->model()->rowCount(), 3) << "the drawings";
        ASSERT_TRUE(list->list().GetSelectedItemData().empty());
        frame->widget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame->widget()));
        QCursor::setPos(frame->widget()->mapToGlobal(frame->widget()->rect().bottomRight() - QPoint(20, 20)));
        QWidget* folders = list->combo().widget();
        folders->setFocus(Qt::OtherFocusReason);
        Kestrova::Test::settleEvents(10);
        ASSERT_EQ(QApplication::focusWidget(), folders);
        window = frame->widget()->windowHandle();
    }
    // The drawing of the list's row.
    fos::wpath_class pathOf(int row) const
    {
        return pane->tabWnd().d().cut.GetImage(std::int32_t(list->list().GetItemData(row))).path;
    }

    const Kestrova::Test::LoopHooks hooks;
    CutDataWnd* list = nullptr;
    QAbstractItemView* rows = nullptr;
    QWindow* window = nullptr;
};

} // namespace

// By keys alone: Tab from the folder combo takes the keyboard to the cut
// list, which shows it by a focus frame on its current row; Down moves
// that row and selects it as a click does, and Return opens the drawing as
// a double click does.
TEST_F(CutListByKeys, TabDownAndReturnOpenADrawingByKeysAlone)
{
    CutTabWndPrivate& p = pane->tabWnd().d();

    QTest::keyClick(window, Qt::Key_Tab);
    Kestrova::Test::settleEvents(10);
    ASSERT_EQ(QApplication::focusWidget(), rows) << "Tab reaches the list";
    const int current = rows->currentIndex().row();
    ASSERT_GE(current, 0) << "the list has a current row";
    EXPECT_TRUE(Kestrova::Test::showsFocusFrame(rows, current));

    QTest::keyClick(window, Qt::Key_Down);
    Kestrova::Test::settleEvents(10);
    const int chosen = current + 1;
    ASSERT_EQ(rows->currentIndex().row(), chosen);
    const std::vector<std::int32_t> selected = list->list().GetSelectedItemData();
    ASSERT_EQ(selected, std::vector<std::int32_t>{std::int32_t(list->list().GetItemData(chosen))})
        << "Down selects the row it reaches";
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(Kestrova::Test::showsFocusFrame(rows, row), row == chosen) << "row " << row;
    grab(QStringLiteral("cut-list-focus-by-keys"));
    const fos::wpath_class path = p.cut.GetImage(selected.front()).path;
    ASSERT_EQ(theApp.FindOpenDocument(path), nullptr);

    QTest::keyClick(window, Qt::Key_Return);
    Kestrova::Test::settleEvents(30);
    EXPECT_NE(theApp.FindOpenDocument(path), nullptr) << "Return opens the selected drawing";
    EXPECT_EQ(theApp.m_pDocManager->GetOpenDocumentCount(), 1);
}

// Tab gives the list its current row, framed but not selected (the list's
// own rule: the keyboard's arrival selects nothing); Return acts on that
// row, selecting and opening it, so no Space is needed first. With a row
// selected Return opens the selection, wherever the current row is.
TEST_F(CutListByKeys, ReturnOpensTheCurrentRowWhenNoneIsSelected)
{
    QTest::keyClick(window, Qt::Key_Tab);
    Kestrova::Test::settleEvents(10);
    ASSERT_EQ(QApplication::focusWidget(), rows) << "Tab reaches the list";
    const int current = rows->currentIndex().row();
    ASSERT_GE(current, 0) << "the list has a current row";
    ASSERT_TRUE(list->list().GetSelectedItemData().empty()) << "Tab selects nothing";
    const fos::wpath_class path = pathOf(current);
    ASSERT_EQ(theApp.FindOpenDocument(path), nullptr);

    QTest::keyClick(window, Qt::Key_Return);
    Kestrova::Test::settleEvents(30);
    EXPECT_NE(theApp.FindOpenDocument(path), nullptr) << "Return opens the current row's drawing";
    EXPECT_EQ(theApp.m_pDocManager->GetOpenDocumentCount(), 1);
    EXPECT_EQ(list->list().GetSelectedItemData(),
              std::vector<std::int32_t>{std::int32_t(list->list().GetItemData(current))})
        << "the opened row shows selected";
    grab(QStringLiteral("cut-list-return-on-current-row"));

    // A selected row away from the caret: Return opens the selection only.
    theApp.CloseAllDocuments(false);
    Kestrova::Test::settleEvents(20);
    const int other = (current + 2) % 3;
    list->list().SetItemState(current, 0, LVIS_SELECTED);
    list->list().SetItemState(other, LVIS_SELECTED, LVIS_SELECTED);
    rows->setFocus(Qt::TabFocusReason);
    Kestrova::Test::settleEvents(10);
    QTest::keyClick(window, Qt::Key_Return);
    Kestrova::Test::settleEvents(30);
    EXPECT_NE(theApp.FindOpenDocument(pathOf(other)), nullptr) << "the selected drawing";
    EXPECT_EQ(theApp.m_pDocManager->GetOpenDocumentCount(), 1) << "and not the current row's";
}

// The pane shown from its menu by keys alone (表示 > パネル > カット; the
// first time hides the shown pane, the second shows it) hands the
// keyboard on to the cut list while an image tab shows, its current row
// framed and nothing selected, so that Down selects and Return opens a
// drawing at once; with the cut's colour page shown the pane keeps the
// keyboard on what it shows, not on the hidden list.
TEST_F(CutListByKeys, ThePaneShownFromItsMenuGivesTheListTheKeys)
{
    CutTabWnd& tabs = pane->tabWnd();
    CutTabWndPrivate& p = tabs.d();
    const auto showFromMenu = [&] {
        for (int time = 0; time < 2; ++time) {
            QTest::keyClick(window, Qt::Key_V, Qt::AltModifier);
            Kestrova::Test::settleEvents(10);
            for (const Qt::Key key : {Qt::Key_L, Qt::Key_C}) {
                QWidget* menu = QApplication::activePopupWidget();
                ASSERT_NE(menu, nullptr) << "a menu is open for " << QKeySequence(key).toString().toStdString();
                QTest::keyClick(menu, key);
                Kestrova::Test::settleEvents(10);
            }
            ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
            ASSERT_EQ(pane->IsVisible(), time == 1) << "the item hides the shown pane, then shows it";
        }
    };

    const int colourTab = p.tabOfKind.at(CutTabWndPrivate::colourKind);
    tabs.SetActiveTab(colourTab);
    tabs.FireChangeActiveTab(colourTab);
    Kestrova::Test::settleEvents(10);
    showFromMenu();
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(pane->clientWidget() == focused || pane->clientWidget()->isAncestorOf(focused));
    EXPECT_TRUE(focused->isVisible()) << "the keyboard is on a shown window";
    EXPECT_NE(focused, rows);

    const int imageTab = p.tabOfKind.at(CutTabWndPrivate::paintKind);
    tabs.SetActiveTab(imageTab);
    tabs.FireChangeActiveTab(imageTab);
    Kestrova::Test::settleEvents(10);
    showFromMenu();
    ASSERT_EQ(QApplication::focusWidget(), rows) << "the list has the keyboard";
    const int current = rows->currentIndex().row();
    ASSERT_GE(current, 0) << "the list has a current row";
    EXPECT_TRUE(Kestrova::Test::showsFocusFrame(rows, current));
    EXPECT_TRUE(list->list().GetSelectedItemData().empty()) << "the keyboard's arrival selects nothing";
    grab(QStringLiteral("cut-list-shown-from-its-menu"));

    QTest::keyClick(window, Qt::Key_Down);
    Kestrova::Test::settleEvents(10);
    const int chosen = current + 1;
    ASSERT_EQ(rows->currentIndex().row(), chosen);
    ASSERT_EQ(list->list().GetSelectedItemData(),
              std::vector<std::int32_t>{std::int32_t(list->list().GetItemData(chosen))})
        << "Down selects the row it reaches";
    ASSERT_EQ(theApp.FindOpenDocument(pathOf(chosen)), nullptr);
    QTest::keyClick(window, Qt::Key_Return);
    Kestrova::Test::settleEvents(30);
    EXPECT_NE(theApp.FindOpenDocument(pathOf(chosen)), nullptr) << "Return opens the selected drawing";
    EXPECT_EQ(theApp.m_pDocManager->GetOpenDocumentCount(), 1);
}

// The tab strip, reached by keys, moves between its tabs by the arrow
// keys, showing each tab's page, and keeps the keyboard; at either end the
// key changes nothing.
TEST_F(CutListByKeys, TheArrowKeysMoveTheFocusedTabStripBetweenTabs)
{
    CutTabWnd& tabs = pane->tabWnd();
    CutTabWndPrivate& p = tabs.d();
    const int count = tabs.GetTabsNum();
    ASSERT_GE(count, 3) << "the image tabs and the cut's own pages";
    tabs.SetActiveTab(0);
    tabs.FireChangeActiveTab(0);
    Kestrova::Test::settleEvents(10);
    QTabBar* strip = tabs.tabBar();
    QTest::keyClick(window, Qt::Key_Tab, Qt::ShiftModifier);
    Kestrova::Test::settleEvents(10);
    ASSERT_EQ(QApplication::focusWidget(), strip) << "Shift+Tab from the folder combo reaches the strip";
    struct Step {
        Qt::Key key;
        int tab; // the active tab after the key
    };
    std::vector<Step> steps;
    for (int tab = 1; tab < count; ++tab)
        steps.push_back({Qt::Key_Right, tab});
    steps.push_back({Qt::Key_Right, count - 1});
    for (int tab = count - 2; tab >= 0; --tab)
        steps.push_back({Qt::Key_Left, tab});
    steps.push_back({Qt::Key_Left, 0});
    for (const Step& step : steps) {
        SCOPED_TRACE(QKeySequence(step.key).toString().toStdString());
        SCOPED_TRACE(step.tab);
        QTest::keyClick(window, step.key);
        Kestrova::Test::settleEvents(10);
        EXPECT_EQ(tabs.GetActiveTab(), step.tab);
        EXPECT_EQ(p.ActivePageKind(), p.kindOfTab.at(std::size_t(step.tab))) << "the tab's page shows";
        EXPECT_EQ(QApplication::focusWidget(), strip) << "the strip keeps the keyboard";
    }
    tabs.SetActiveTab(1);
    tabs.FireChangeActiveTab(1);
    Kestrova::Test::settleEvents(10);
    grab(QStringLiteral("cut-tab-strip-by-keys"));
}

namespace {

// A pen on Qt's own input path: tablet events handed to the window system
// interface for the window under the pen, as a tablet driver hands them.
struct Pen {
    QPointingDevice device{QStringLiteral("frame pen"),
                           4370,
                           QInputDevice::DeviceType::Stylus,
                           QPointingDevice::PointerType::Pen,
                           QInputDevice::Capability::Pressure,
                           1,
                           3};
    ulong time = 900000;
    void at(const QWidget* widget, QPoint local, Qt::MouseButtons buttons, qreal pressure)
    {
        const QWidget* top = widget->window();
        const QPointF global = widget->mapToGlobal(QPointF(local));
        QWindowSystemInterface::handleTabletEvent(top->windowHandle(), time += 20, &device, top->mapFromGlobal(global),
                                                  global, buttons, pressure, 0, 0, 0, 0, 0, Qt::NoModifier);
        QWindowSystemInterface::flushWindowSystemEvents();
    }
    void tap(const QWidget* widget, QPoint local, Qt::MouseButton button = Qt::LeftButton)
    {
        at(widget, local, Qt::NoButton, 0);
        at(widget, local, button, button == Qt::LeftButton ? 0.6 : 0);
        at(widget, local, Qt::NoButton, 0);
    }
};

} // namespace

// A paint job by pen alone, as a tablet user works: a double tap on the
// cut list's row opens the paint image, a tap on the tool box takes the
// bucket, a tip tap fills, the side button picks the fill's colour, and
// File > Save by pen writes the file; a tap on the pane's tab strip
// shows the tab.
TEST_F(CutPaneInFrame, APaintJobByPenAlone)
{
    const SIMD::Bgr24u paintWas = Property::theProp.toolOptions.paint.get();
    const SIMD::Bgr24u fill = SIMD::Bgr24u::fromRgb(0x20, 0x90, 0x40);
    Property::theProp.toolOptions.paint.set(fill);
    writeImage(cut.paint("a0001.png"), 1, 400, 300, 0xFFFFFFFFu);
    pane->OpenCut(fos::wpath_class(cut.dir().filePath(QStringLiteral("cut"))));
    Kestrova::Test::settleEvents(30);
    // The pen reaches the windows through the message loop's hooks, as in
    // the program.
    RunLoop::install(theApp);
    struct Uninstall {
        ~Uninstall() { RunLoop::uninstall(); }
    } uninstall;
    Pen pen;

    QAbstractItemView* rows = pane->tabWnd().d().view.listWindow().list().view();
    ASSERT_GT(rows->model()->rowCount(), 0);
    const QPoint row = (rows->visualRect(rows->model()->index(0, 0)) & rows->viewport()->rect()).center();
    pen.tap(rows->viewport(), row);
    pen.tap(rows->viewport(), row);
    TolmiView* view = nullptr;
    ASSERT_TRUE(settleUntil([&] { return (view = theApp.FindOpenImageView(cut.paint("a0001.png"))) != nullptr; }))
        << "the double tap opens the paint image";
    Kestrova::Test::settleEvents(30);

    ToolBox& box = *frame->GetToolBox();
    QToolBar* bar = box.toolBar();
    if (!bar->isVisible())
        bar->show();
    const int index = box.CommandToIndex(32856);
    ASSERT_GE(index, 0);
    QWidget* bucket = bar->widgetForAction(box.GetButton(index)->action());
    ASSERT_NE(bucket, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar->window()));
    pen.tap(bucket, bucket->rect().center());
    const auto toolKind = [&] {
        const ToolObject* tool = view->GetPrivate()->tool();
        return tool ? tool->GetToolKind() : 0u;
    };
    ASSERT_TRUE(settleUntil([&] { return toolKind() == ToolKinds::PaintBucket; })) << "the tool box's bucket";

    D2DViewBitmap& set = view->GetPrivate()->currentSet();
    const QPoint middle = view->widget()->rect().center();
    const SIMD::PointF at = view->GetPrivate()->ClientToImage(SIMD::PointF(float(middle.x()), float(middle.y())));
    const auto pixel = [&] {
        std::uint32_t value = 0;
        set.image.GetPixelInMask(value, SIMD::Point(std::int32_t(at.x()), std::int32_t(at.y())), -1);
        return value;
    };
    pen.tap(view->widget(), middle);
    EXPECT_TRUE(settleUntil([&] { return pixel() == 0xFF209040u; })) << "the tip's tap fills";

    // The side button on the fill picks its colour.
    const SIMD::Bgr24u selectWas = Property::theProp.toolOptions.select.get();
    Property::theProp.toolOptions.select.set(SIMD::Bgr24u::fromRgb(0xF0, 0x10, 0x10));
    pen.tap(view->widget(), middle + QPoint(40, 20), Qt::MiddleButton);
    EXPECT_TRUE(settleUntil([&] { return Property::theProp.toolOptions.select.get() == fill; }))
        << "the side button picks the colour";
    EXPECT_EQ(toolKind(), ToolKinds::PaintBucket);

    // File > Save, by pen.
    QMenuBar* menuBar = frame->d().menuBar.menuBar();
    ASSERT_NE(menuBar, nullptr);
    QAction* file = nullptr;
    for (QAction* action : menuBar->actions())
        if (action->text() == QStringLiteral("ファイル(&F)"))
            file = action;
    ASSERT_NE(file, nullptr);
    pen.tap(menuBar, menuBar->actionGeometry(file).center());
    ASSERT_TRUE(settleUntil([&] { return file->menu()->isVisible(); })) << "the pen opens File";
    QAction* save = nullptr;
    for (QAction* action : file->menu()->actions())
        if (CMenu::commandOf(action) == 57603)
            save = action;
    ASSERT_NE(save, nullptr);
    pen.tap(file->menu(), file->menu()->actionGeometry(save).center());
    EXPECT_TRUE(settleUntil([&] { return !set.IsModified(); })) << "File > Save";
    const QImage saved(cut.paint("a0001.png").toQString());
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.pixel(int(at.x()), int(at.y())), 0xFF209040u);
    grab(QStringLiteral("paint-job-by-pen"));

    // A tap on a tab of the pane's strip shows that tab.
    CutTabWnd& tabs = pane->tabWnd();
    ASSERT_GE(tabs.GetTabsNum(), 2);
    const int other = tabs.GetActiveTab() == 1 ? 0 : 1;
    pen.tap(tabs.tabBar(), tabs.tabBar()->tabRect(other).center());
    EXPECT_TRUE(settleUntil([&] { return tabs.GetActiveTab() == other; })) << "the pane's tab strip";
    Property::theProp.toolOptions.paint.set(paintWas);
    Property::theProp.toolOptions.select.set(selectWas);
}

// A save takes the modified mark off the cut list's row as it takes it off
// the view's title: a save of all documents as the build's question does
// (inside the build's command, and through whole builds), as the menu's
// command does, while the pane is hidden or shows another page, and a save
// of the one image. The row is read once the frame's messages and the
// pane's timers have run, with no refresh of the list in between.
TEST_F(CutPaneInFrame, ASaveTakesTheModifiedMarkOffTheCutListsRow)
{
    struct Case {
        const char* name;
        std::function<void(TolmiDocument&)> save;
    };
    CutTabWndPrivate& p = pane->tabWnd().d();
    // A build started, its question answered yes, run to its end with the
    // frame's clock going on.
    const auto buildWith = [&](const std::function<void()>& start) {
        boxAnswer = [](const QString&, unsigned) { return IDYES; };
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { clock.advance(50); });
        ticker.start(1);
        start();
        for (int i = 0; i < 400 && (!theApp.cutQueue.empty() || !theApp.batchCutDir.empty()); ++i)
            Kestrova::Test::settleEvents(5);
        ticker.stop();
        boxAnswer = nullptr;
    };
    const Case cases[] = {
        {"save all, paint page", [](TolmiDocument&) { theApp.SaveAllDocuments(); }},
        {"the build's question answered yes, inside its command",
         [&](TolmiDocument&) {
             boxAnswer = [](const QString&, unsigned) { return IDYES; };
             // As the build's command is routing: the pane's timers wait.
             const bool was = MainFrame::routingCommand;
             MainFrame::routingCommand = true;
             int closeAll = 0;
             EXPECT_EQ(theApp.PrepareDocumentsForJob(closeAll), 1);
             // The build's own dialogs run their loops inside the command.
             Kestrova::Test::settleEvents(10);
             clock.advance(100);
             Kestrova::Test::settleEvents(10);
             MainFrame::routingCommand = was;
             boxAnswer = nullptr;
         }},
        {"a build of the cut, its question answered yes",
         [&](TolmiDocument&) {
             CellData cels(cut.dir().filePath(QStringLiteral("cut")));
             ASSERT_TRUE(cels.add(cut.paint("a0001.png")));
             const bool updateOnly = false, autoClose = true, openAfter = false;
             buildWith([&] { theApp.StartBuildCut(updateOnly, cels, autoClose, openAfter); });
         }},
        {"build and open the cel of the active image",
         [&](TolmiDocument&) {
             buildWith([&] {
                 frame->OnCmdMsg(ID_BUILD_AND_OPEN_CEL_IMAGE, CN_COMMAND, nullptr, nullptr);
                 Kestrova::Test::settleEvents(10);
             });
             Kestrova::Test::settleEvents(50);
             EXPECT_NE(theApp.FindOpenDocument(cut.cel("a0001.tif")), nullptr) << "the build ran and opened its cel";
         }},
        {"save all while the pane is hidden",
         [&](TolmiDocument&) {
             pane->ShowPane(false, false, false);
             Kestrova::Test::settleEvents(20);
             clock.advance(100);
             theApp.SaveAllDocuments();
             Kestrova::Test::settleEvents(20);
             clock.advance(100);
             Kestrova::Test::settleEvents(20);
             pane->ShowPane(true, false, true);
         }},
        {"save all while the pane shows its palette page",
         [&](TolmiDocument&) {
             p.SelectPage(CutTabWndPrivate::paletteKind, true);
             Kestrova::Test::settleEvents(20);
             clock.advance(100);
             theApp.SaveAllDocuments();
             Kestrova::Test::settleEvents(20);
             clock.advance(100);
             Kestrova::Test::settleEvents(20);
             p.SelectPage(CutTabWndPrivate::paintKind, true);
         }},
        {"save all routed as a command",
         [&](TolmiDocument&) { frame->OnCmdMsg(ID_FILE_SAVE_ALL, CN_COMMAND, nullptr, nullptr); }},
        {"save of the one image", [](TolmiDocument& document) { document.DoFileSave(); }},
    };
    writeImage(cut.line("a0001.png"), 0, 64, 48, 0xFFFFFFFFu);
    writeImage(cut.cel("a0001.tif"), 2, 64, 48, 0xFF3080C0u);
    // Messages and keys reach the windows through the program's loop hooks.
    RunLoop::install(theApp);
    struct Uninstall {
        ~Uninstall() { RunLoop::uninstall(); }
    } uninstall;
    pane->OpenCut(fos::wpath_class(cut.dir().filePath(QStringLiteral("cut"))));
    Kestrova::Test::settleEvents(30);
    ListCtrl& rows = p.view.listWindow().list();
    const auto rowText = [&] { return rows.GetItemCount() == 1 ? rows.GetItemText(0, 0) : QStringLiteral("(no row)"); };
    // The frame's posted messages, then the pane's timers that follow them.
    const auto settle = [&] {
        Kestrova::Test::settleEvents(10);
        clock.advance(100);
        Kestrova::Test::settleEvents(10);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.SelectPage(CutTabWndPrivate::paintKind, true);
        Kestrova::Test::settleEvents(20);
        TolmiDocument* document = openChangedPaint();
        ASSERT_NE(document, nullptr);
        ASSERT_TRUE(document->IsModified());
        settle();
        ASSERT_TRUE(rowText().contains(u'*')) << qPrintable(rowText()) << ": the changed image is marked";

        c.save(*document);
        EXPECT_FALSE(document->IsModified());
        EXPECT_FALSE(document->GetTitle().contains(u'*'));
        settle();
        EXPECT_FALSE(rowText().contains(u'*')) << qPrintable(rowText());
        grab(QStringLiteral("cut-list-after-save"));
        theApp.CloseAllDocuments(false);
        Kestrova::Test::settleEvents(20);
    }
}

// The build's save-all question answered yes: the build's own dialog then
// runs inside the command, while the frame's and the pane's timers wait.
// Every place that shows the modified mark (the view's tab, the frame's
// title, the cut list's row) loses it when the save ends, not when that
// dialog closes.
TEST_F(CutPaneInFrame, TheBuildsSaveAllTakesEveryMarkOffBeforeItsCommandEnds)
{
    RunLoop::install(theApp);
    struct Uninstall {
        ~Uninstall() { RunLoop::uninstall(); }
    } uninstall;
    pane->OpenCut(fos::wpath_class(cut.dir().filePath(QStringLiteral("cut"))));
    Kestrova::Test::settleEvents(30);
    CutTabWndPrivate& p = pane->tabWnd().d();
    p.SelectPage(CutTabWndPrivate::paintKind, true);
    Kestrova::Test::settleEvents(20);
    ListCtrl& rows = p.view.listWindow().list();
    const auto rowText = [&] { return rows.GetItemCount() == 1 ? rows.GetItemText(0, 0) : QStringLiteral("(no row)"); };
    const auto title = [&] { return frame->widget()->windowTitle(); };
    const auto settle = [&] {
        Kestrova::Test::settleEvents(10);
        clock.advance(100);
        Kestrova::Test::settleEvents(10);
    };
    TolmiDocument* document = openChangedPaint();
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(document->IsModified());
    settle();
    ASSERT_TRUE(rowText().contains(u'*')) << qPrintable(rowText());
    ASSERT_TRUE(title().contains(u'*')) << qPrintable(title());

    boxAnswer = [](const QString&, unsigned) { return IDYES; };
    const bool was = MainFrame::routingCommand;
    MainFrame::routingCommand = true;
    int closeAll = 0;
    EXPECT_EQ(theApp.PrepareDocumentsForJob(closeAll), 1);
    boxAnswer = nullptr;
    // As the build's dialog turns its loop inside the command.
    settle();
    const QString shownTitle = title(), shownRow = rowText(), shownTab = document->GetTitle();
    grab(QStringLiteral("marks-inside-the-builds-command"));
    MainFrame::routingCommand = was;
    EXPECT_FALSE(document->IsModified());
    EXPECT_FALSE(shownTab.contains(u'*')) << qPrintable(shownTab);
    EXPECT_FALSE(shownTitle.contains(u'*')) << qPrintable(shownTitle);
    EXPECT_FALSE(shownRow.contains(u'*')) << qPrintable(shownRow);
}

// セル名の変更 with the cut's paint image open in a view, as a user goes:
// A ticked by its box, its new name typed after a double click, Return,
// 開始, はい to the box of the open views. The view closes, the cel is
// renamed, and no item editor is left to a view that let it go.
TEST_F(CutPaneInFrame, ARenameWithItsDrawingOpenClosesTheViewAndRenames)
{
    writeImage(cut.line("a0001.png"), 0, 64, 48, 0xFF000000u);
    pane->OpenCut(fos::wpath_class(cut.dir().filePath(QStringLiteral("cut"))));
    Kestrova::Test::settleEvents(30);
    const fos::wpath_class image = cut.paint("a0001.png");
    theApp.OpenImageFiles({image});
    Kestrova::Test::settleEvents(30);
    ASSERT_NE(theApp.FindOpenDocument(image), nullptr);
    std::vector<QString> boxes;
    boxAnswer = [&](const QString& text, unsigned) {
        boxes.push_back(text);
        return int(IDYES);
    };
    std::vector<QString> warnings;
    static std::vector<QString>* kept = nullptr;
    kept = &warnings;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg && kept)
                kept->push_back(text);
        });
    // The dialog's road, one step a turn once the step before has shown;
    // the fixture's clock runs the window timers.
    int step = 0;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* d = dynamic_cast<CutRenameCellsDlg*>(CWnd::FromWidget(QApplication::activeModalWidget()));
        if (!d || !d->celNameList || !Kestrova::Test::waitUntilManaged(d->widget()))
            return;
        QAbstractItemView* names = d->celNameList->view();
        const QRect row = names->visualRect(names->model()->index(0, 0));
        const auto clickAt = [names](QPoint at, bool twice) {
            QCursor::setPos(names->viewport()->mapToGlobal(at));
            QTest::mouseClick(names->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            if (twice) {
                QTest::mousePress(names->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                QMouseEvent dbl(QEvent::MouseButtonDblClick, at, names->viewport()->mapToGlobal(at), Qt::LeftButton,
                                Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(names->viewport(), &dbl);
                QTest::mouseRelease(names->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            }
        };
        switch (step) {
        case 0:
            clickAt(QPoint(row.left() + d->celNameList->checkZoneWidth / 2, row.center().y()), false);
            ++step;
            break;
        case 1:
            if (!d->celNameList->GetCheck(0))
                return;
            clickAt(QPoint(row.left() + d->celNameList->checkZoneWidth + 8, row.center().y()), true);
            ++step;
            break;
        case 2:
            clock.advance(5); // the edit starts 5 ms after the click
            if (!d->LabelEditor())
                return;
            QTest::keyClicks(d->LabelEditor(), QStringLiteral("B"));
            QTest::keyClick(d->LabelEditor(), Qt::Key_Return);
            ++step;
            break;
        case 3:
            if (d->celNameList->GetItemText(0, 0) != QStringLiteral("B"))
                return;
            QTest::mouseClick(d->GetDlgItem(IDOK)->widget(), Qt::LeftButton);
            ++step;
            break;
        default: break;
        }
    });
    driver.start(20);
    pane->tabWnd().d().view.listWindow().RunCelDialog(ID_CUT_RENAME_CEL);
    driver.stop();
    Kestrova::Test::settleEvents(30);
    qInstallMessageHandler(previous);
    kept = nullptr;
    EXPECT_EQ(step, 4) << "the road went to 開始";
    EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [](const QString& t) {
        return t.startsWith(QStringLiteral("ビューが開かれています"));
    })) << "the open view was asked about";
    EXPECT_EQ(theApp.FindOpenDocument(image), nullptr) << "its view closed";
    EXPECT_TRUE(fos::is_regular(fos::wpath_class(cut.dir().filePath(QStringLiteral("cut/_Paint/B/B0001.png")))));
    for (const QString& text : warnings)
        EXPECT_FALSE(text.contains(QStringLiteral("Editor"))) << text.toStdString();
}
