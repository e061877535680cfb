// Panes that show in the real main frame take their room from the frame's
// client area: the window keeps its size, its smallest size does not
// follow the docked panes, and the panes that share a side share its
// height without covering each other, each keeping what its rows need and
// the panes that show pictures taking the rest.
#include "frame_fixture.h"

#include "common/os/font.h"
#include "d2d/d2dnaviwnd.h"
#include "pane/dockable/build/build_panel.h"
#include "pane/dockable/build/build_panel_private.h"
#include "pane/dockable/checker/CheckerPanel.h"
#include "pane/dockable/color/colorpanel.h"
#include "pane/dockable/navigator/NavigatorPanel.h"
#include "pane/dockable/palette/palettepanel.h"
#include "pane/toolbar/d2dspoitcolorwnd.h"
#include "support/event_pump.h"
#include "support/image_set_fixture.h"

#include "afx/doc/doc_manager.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QEventLoop>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "resource_ids.h"

namespace Kestrova::FrameTest {
namespace {

class PaneRoom : public FrameFixture {};

TEST_F(PaneRoom, ShowingTheCheckerKeepsTheWindowSize)
{
    ASSERT_TRUE(start());
    frame->widget()->resize(960, 600);
    QApplication::processEvents();
    const QSize before = frame->widget()->size();
    ASSERT_EQ(before, QSize(960, 600));
    EXPECT_LE(frame->widget()->minimumSize().height(), 300) << "the docked panes' heights add up to more";
    CheckerPanel& checker = *frame->d().checkerPanel;
    QMainWindow* window = frame->mainWindow();
    int rightWidth = 0;
    for (QDockWidget* dock : window->findChildren<QDockWidget*>())
        if (dock->isVisible() && !dock->isFloating() && window->dockWidgetArea(dock) == Qt::RightDockWidgetArea)
            rightWidth = dock->width();
    ASSERT_GT(rightWidth, 0) << "panes stand on the right at a first start";
    ASSERT_NE(window->centralWidget(), nullptr);
    const int centralWidth = window->centralWidget()->width();
    checker.ShowPane(true, false, true);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(frame->widget()->size(), before);
    std::vector<QDockWidget*> shown;
    for (QDockWidget* dock : window->findChildren<QDockWidget*>())
        if (dock->isVisible() && !dock->isFloating())
            shown.push_back(dock);
    ASSERT_GE(shown.size(), 3u);
    for (QDockWidget* a : shown) {
        EXPECT_LE(a->geometry().bottom(), window->height()) << a->objectName().toStdString();
        for (QDockWidget* b : shown) {
            if (a != b) {
                EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                    << a->objectName().toStdString() << " covers " << b->objectName().toStdString();
            }
        }
    }
    ASSERT_NE(window->centralWidget(), nullptr);
    // The checker joins the right-hand panes at their width.
    EXPECT_EQ(checker.dockWidget()->width(), rightWidth);
    EXPECT_EQ(window->centralWidget()->width(), centralWidth);
    grab(QStringLiteral("checker-shown"));
}

// A frame narrower than its two sides' panes (the first size on a 640 x 480
// screen is 426 px wide): the sides narrow in proportion instead of one
// covering the other, and widen again with the window.
TEST_F(PaneRoom, TheSidesNeverCoverEachOtherInANarrowWindow)
{
    ASSERT_TRUE(start());
    QMainWindow* window = frame->mainWindow();
    const auto docked = [window] {
        std::vector<QDockWidget*> shown;
        for (QDockWidget* dock : window->findChildren<QDockWidget*>())
            if (dock->isVisible() && !dock->isFloating())
                shown.push_back(dock);
        return shown;
    };
    const auto sides = [&](Qt::DockWidgetArea area) {
        int count = 0;
        for (QDockWidget* dock : docked())
            count += window->dockWidgetArea(dock) == area;
        return count;
    };
    for (const QSize size : {QSize(960, 600), QSize(426, 320), QSize(960, 600)}) {
        frame->widget()->resize(size);
        Kestrova::Test::settleEvents(20);
        ASSERT_GT(sides(Qt::LeftDockWidgetArea), 0) << "a pane stands at each side at a first start";
        ASSERT_GT(sides(Qt::RightDockWidgetArea), 0);
        for (QDockWidget* a : docked()) {
            EXPECT_LE(a->geometry().right(), window->width()) << a->objectName().toStdString();
            for (QDockWidget* b : docked()) {
                if (a != b) {
                    EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                        << size.width() << ": " << a->objectName().toStdString() << " covers "
                        << b->objectName().toStdString();
                }
            }
        }
        if (size.width() == 960) {
            for (QDockWidget* dock : docked())
                EXPECT_GE(dock->width(), 238) << "the whole width again: " << dock->objectName().toStdString();
        }
        grab(QStringLiteral("sides-%1").arg(size.width()));
    }
}

} // namespace
} // namespace Kestrova::FrameTest

namespace Kestrova::FrameTest {
namespace {

// The right-hand side of a 1440 x 900 frame with a cut open: as the checker
// and a palette show beside the build pane and the navigator, each pane
// keeps the height its rows need, the height left goes to the panes that
// show pictures, and a taller window gives them its gain.
class RightSide : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(start());
        frame->widget()->resize(1440, 900);
        Kestrova::Test::settleEvents(20);
        theApp.AddImageTemplates();
        Kestrova::Test::writeImage(cut.paint(QStringLiteral("a0001.png")), 1, 640, 480, 0xFFFFFFFFu);
        // A cut as the new cut wizard leaves it: three drawings with line
        // and paint images, so its build settings start with the line layer.
        if (wizardCut) {
            for (const char* name : {"a0001.png", "a0002.png", "a0003.png"}) {
                Kestrova::Test::writeImage(cut.line(QString::fromLatin1(name)), 0, 640, 480, 0xFFFFFFFFu);
                Kestrova::Test::writeImage(cut.paint(QString::fromLatin1(name)), 1, 640, 480, 0xFFFFFFFFu);
            }
        }
        frame->GetCutPanel()->OpenCut(fos::wpath_class(cut.dir().filePath(QStringLiteral("cut"))));
        Kestrova::Test::settleEvents(50);
    }
    void TearDown() override
    {
        if (CutPanel* pane = frame->GetCutPanel(); pane && pane->GetSafeHwnd() != nullHwnd)
            pane->CloseCut();
        theApp.CloseAllDocuments(false);
        delete theApp.m_pDocManager;
        theApp.m_pDocManager = nullptr;
        FrameFixture::TearDown();
    }
    std::vector<PanelBase*> rightPanes() const
    {
        std::vector<PanelBase*> shown;
        QMainWindow* window = frame->mainWindow();
        for (PanelBase* pane : frame->d().livePanels()) {
            QDockWidget* dock = pane->dockWidget();
            if (dock->isVisible() && !dock->isFloating() && window->dockWidgetArea(dock) == Qt::RightDockWidgetArea)
                shown.push_back(pane);
        }
        return shown;
    }
    // Every pane of the side has at least what its rows need.
    void eachKeepsItsNeed(const char* when) const
    {
        for (PanelBase* pane : rightPanes())
            EXPECT_GE(pane->clientWidget()->height(), pane->GetNeededHeight())
                << when << ": " << pane->GetWindowText().toStdString();
    }
    // The need of a picture pane counts its least picture.
    static int pictureHeight(PanelBase* pane)
    {
        return pane->clientWidget()->height() - pane->GetNeededHeight() + PanelBase::MinimumPictureHeight();
    }

    Kestrova::Test::CutFixture cut;
    bool wizardCut = false;
};

TEST_F(RightSide, PanesKeepWhatTheirRowsNeedAndPicturesTakeTheRest)
{
    BuildPanel* build = frame->d().buildPanel.get();
    NavigatorPanel* navigator = frame->GetNavigatorPanel();
    CheckerPanel* checker = frame->GetCheckerPanel();
    PalettePanel* palette = frame->d().palettePanels.back().get();
    ASSERT_TRUE(build->dockWidget()->isVisible());
    ASSERT_TRUE(navigator->dockWidget()->isVisible());
    // With a cut the build pane's rows include its settings and lists.
    EXPECT_GT(build->GetNeededHeight(), 4 * build->GetCaptionHeight());

    checker->ShowPane(true, false, true);
    Kestrova::Test::settleEvents(50);
    eachKeepsItsNeed("checker shown");
    EXPECT_LE(build->clientWidget()->height(), build->GetNeededHeight()) << "its extra went to the pictures";
    EXPECT_GT(pictureHeight(navigator), 30);
    EXPECT_GT(pictureHeight(checker), 30);

    frame->OnCmdMsg(ID_VIEW_PALETTE_PANE_5, CN_COMMAND, nullptr, nullptr);
    Kestrova::Test::settleEvents(50);
    ASSERT_TRUE(palette->dockWidget()->isVisible());
    ASSERT_EQ(rightPanes().size(), 4u);
    eachKeepsItsNeed("palette shown");
    EXPECT_EQ(palette->clientWidget()->height(), palette->GetNeededHeight()) << "a palette shows no picture";
    // The pictures have what the rows leave of a 900 px screen's side, and
    // no pane covers another.
    for (PanelBase* a : rightPanes())
        for (PanelBase* b : rightPanes())
            if (a != b) {
                EXPECT_FALSE(a->dockWidget()->geometry().intersects(b->dockWidget()->geometry()))
                    << a->GetWindowText().toStdString() << " covers " << b->GetWindowText().toStdString();
            }
    EXPECT_GE(pictureHeight(navigator), 0);
    EXPECT_GE(pictureHeight(checker), 0);
    grab(QStringLiteral("right-side-four-panes"));

    // Taller, the window's gain goes to the pictures.
    const int paletteBefore = palette->dockWidget()->height(), buildBefore = build->dockWidget()->height();
    const int picturesBefore = navigator->dockWidget()->height() + checker->dockWidget()->height();
    frame->widget()->resize(1440, 1200);
    Kestrova::Test::settleEvents(50);
    EXPECT_EQ(palette->dockWidget()->height(), paletteBefore);
    EXPECT_EQ(build->dockWidget()->height(), buildBefore);
    EXPECT_EQ(navigator->dockWidget()->height() + checker->dockWidget()->height(), picturesBefore + 300);
    EXPECT_GT(pictureHeight(navigator), 100);
    EXPECT_GT(pictureHeight(checker), 100);
    grab(QStringLiteral("right-side-taller"));
}

} // namespace
} // namespace Kestrova::FrameTest

namespace Kestrova::FrameTest {
namespace {

// The cut, build, navigator, checker and palette panes at three window
// sizes, the cut pane at the left or on the right with the others: however
// short the right side, the docks stand apart inside the window with their
// captions whole; the navigator (no view) and the checker (no images) show
// nothing, so their picture strips give way before a list of the build
// pane loses its first whole row; where the side has room the lists show
// listRows whole rows each and the effect grid its first row.
struct SideSize {
    QSize window;
    bool cutOnTheRight;
    int listRows;
    // The colour picker shown and docked under the build pane.
    bool pickerUnderBuild = false;
    // The checker and a palette shown beside the panes of a first start.
    bool checkerAndPalette = true;
};

// The fonts the program gives its panes at start-up (the face with
// Japanese glyphs for their contents, the bars and captions), put back
// afterwards for the tests that follow.
class ProgramFonts {
public:
    ProgramFonts() : panel_(OS::Font::g_panel)
    {
        QFont face(OS::Font::faceWithJapanese(QString()));
        face.setPointSize(OS::Font::g_panelPoint);
        for (const char* cls : classes_) {
            kept_.push_back(QApplication::font(cls));
            QApplication::setFont(face, cls);
        }
        OS::Font::g_panel = face;
    }
    ~ProgramFonts()
    {
        OS::Font::g_panel = panel_;
        for (std::size_t i = 0; i < std::size(classes_); ++i)
            QApplication::setFont(kept_[i], classes_[i]);
    }
    ProgramFonts(const ProgramFonts&) = delete;
    ProgramFonts& operator=(const ProgramFonts&) = delete;

private:
    static constexpr const char* classes_[] = {"QMenu", "QMenuBar", "QToolBar", "QStatusBar", "QTabBar", "QDockWidget"};
    QFont panel_;
    std::vector<QFont> kept_;
};

class PanesAtSizes : public RightSide, public testing::WithParamInterface<SideSize> {
protected:
    void SetUp() override
    {
        fonts_.emplace();
        wizardCut = true;
        RightSide::SetUp();
    }
    void TearDown() override
    {
        RightSide::TearDown();
        fonts_.reset();
    }
    // The rows of tiles a list shows whole.
    static int wholeRows(ColorListCtrl& list)
    {
        const QAbstractItemView* view = list.view();
        return view && list.tileHeight > 0 ? view->viewport()->height() / list.tileHeight : 0;
    }
    // A row lies within the viewport from its top to its bottom (a value
    // wider than the grid is cut at its side by design).
    static bool rowWithin(const QRect& item, const QRect& seen)
    {
        return item.top() >= seen.top() && item.bottom() <= seen.bottom();
    }
    // The grid's first row shows whole.
    static bool firstRowWhole(PropertyGridCtrl& grid)
    {
        const QTreeWidget* tree = grid.widget()->findChild<QTreeWidget*>();
        return tree && tree->topLevelItem(0) && tree->isVisible() &&
               rowWithin(tree->visualItemRect(tree->topLevelItem(0)), tree->viewport()->rect());
    }
    // The height of a picture pane's picture: the navigator's window, the
    // checker's tabs below its bars.
    int strip(PanelBase* pane) const
    {
        if (pane == frame->GetNavigatorPanel()) {
            const QWidget* picture = frame->GetNavigatorPanel()->navigatorWindow()->widget();
            return picture->isVisible() ? picture->height() : 0;
        }
        return std::max(0, pane->clientWidget()->height() - pane->layout().FixedHeight());
    }
    // The visible controls of a pane: its client's shown children, cut to
    // the client.
    static std::vector<std::pair<QWidget*, QRect>> visibleControls(PanelBase* pane)
    {
        std::vector<std::pair<QWidget*, QRect>> shown;
        QWidget* client = pane->clientWidget();
        for (QWidget* child : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QRect seen = child->geometry() & client->rect();
            if (child->isVisible() && !child->isWindow() && !seen.isEmpty())
                shown.emplace_back(child, seen);
        }
        return shown;
    }
    // The floors of the docks shown in pane's column (their captions, least
    // rows and tab strips) and the room the column has for them.
    std::pair<int, int> columnFloors(PanelBase* pane) const
    {
        QMainWindow* window = frame->mainWindow();
        QDockWidget* mine = pane->dockWidget();
        const int separator = window->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, window);
        int floors = 0, items = 0;
        for (PanelBase* other : frame->d().livePanels()) {
            QDockWidget* dock = other->dockWidget();
            if (!dock->isVisible() || dock->isFloating() || dock->visibleRegion().isEmpty() ||
                window->dockWidgetArea(dock) != window->dockWidgetArea(mine) || dock->x() != mine->x())
                continue;
            floors += other->GetCaptionHeight() + std::max(0, other->GetLeastHeight());
            ++items;
        }
        for (QTabBar* bar : window->findChildren<QTabBar*>(QString(), Qt::FindDirectChildrenOnly))
            if (bar->isVisible() && bar->x() >= mine->x() && bar->x() < mine->x() + mine->width())
                floors += bar->height();
        return {floors, window->centralWidget()->height() - separator * std::max(0, items - 1)};
    }
    static std::string nameOf(const QWidget* w)
    {
        return (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName())
            .toStdString();
    }
    void checkPanes(const char* when)
    {
        QMainWindow* window = frame->mainWindow();
        std::vector<PanelBase*> shown;
        for (PanelBase* pane : frame->d().livePanels())
            if (pane->dockWidget()->isVisible() && !pane->dockWidget()->isFloating())
                shown.push_back(pane);
        ASSERT_GE(shown.size(), GetParam().checkerAndPalette ? 5u : 3u) << when;
        if (GetParam().cutOnTheRight || GetParam().pickerUnderBuild) {
            ASSERT_EQ(rightPanes().size(), 5u) << when;
        }
        bool starved = false;
        for (PanelBase* a : shown) {
            const std::string what = std::string(when) + ": " + a->GetWindowText().toStdString();
            const QRect place = a->dockWidget()->geometry();
            EXPECT_TRUE(window->rect().contains(place)) << what << " leaves the window";
            EXPECT_GT(a->clientWidget()->y(), 0) << what;
            EXPECT_GE(place.height(), a->GetCaptionHeight()) << what << ": its caption is cut";
            for (PanelBase* b : shown)
                if (a != b) {
                    EXPECT_FALSE(place.intersects(b->dockWidget()->geometry()))
                        << what << " covers " << b->GetWindowText().toStdString();
                }
            // No control of the pane is drawn over another.
            const auto controls = visibleControls(a);
            for (std::size_t i = 0; i < controls.size(); ++i)
                for (std::size_t j = i + 1; j < controls.size(); ++j)
                    EXPECT_FALSE(controls[i].second.intersects(controls[j].second))
                        << what << ": " << nameOf(controls[i].first) << " and " << nameOf(controls[j].first)
                        << " overlap";
            // A pane beside the checker lacks its rows.
            if (!a->TakesExtraHeight() && a->clientWidget()->height() < a->GetNeededHeight() &&
                window->dockWidgetArea(a->dockWidget()) ==
                    window->dockWidgetArea(frame->GetCheckerPanel()->dockWidget()))
                starved = true;
        }
        BuildPanelPrivate& build = frame->d().buildPanel->privatePart();
        const int layerRows = wholeRows(build.layerList), colorRows = wholeRows(build.colorList);
        starved = starved || layerRows < 1 || colorRows < 1;
        NavigatorPanel* navigator = frame->GetNavigatorPanel();
        CheckerPanel* checker = frame->GetCheckerPanel();
        ASSERT_TRUE(checker->IsPictureEmpty()) << when << ": the checker has no images";
        for (PanelBase* picture : {static_cast<PanelBase*>(navigator), static_cast<PanelBase*>(checker)}) {
            if (!picture->dockWidget()->isVisible())
                continue;
            // Where the column holds every floor, each pane keeps its own;
            // where it cannot, each pane shows its floor whole or its caption
            // alone, but for one that takes what none of the others can use.
            const auto [floors, room] = columnFloors(picture);
            if (floors <= room) {
                EXPECT_GE(picture->clientWidget()->height(), picture->GetLeastHeight())
                    << when << ": " << picture->GetWindowText().toStdString() << " keeps its floor";
            } else {
                std::string between;
                int count = 0;
                for (PanelBase* other : shown) {
                    QDockWidget* dock = other->dockWidget();
                    if (window->dockWidgetArea(dock) != window->dockWidgetArea(picture->dockWidget()) ||
                        dock->x() != picture->dockWidget()->x())
                        continue;
                    const int caption = other->GetCaptionHeight(), height = dock->height();
                    if (height > caption + 1 && height < caption + other->GetLeastHeight() - 1) {
                        between += other->GetWindowText().toStdString() + " " + std::to_string(height) + " px; ";
                        ++count;
                    }
                }
                EXPECT_LE(count, 1) << when << ": panes between their captions and floors (" << floors
                                    << " px of floors in " << room << "): " << between;
            }
            // An empty picture holds no more than it shows (the navigator's
            // message whole, at the least picture's height) while a pane
            // lacks its rows.
            if (starved && picture->IsPictureEmpty()) {
                EXPECT_LE(picture->clientWidget()->height(), std::max(picture->GetNeededHeight(), 0))
                    << when << ": " << picture->GetWindowText().toStdString()
                    << " keeps an empty strip while a pane lacks its rows";
                EXPECT_TRUE(strip(picture) == 0 || strip(picture) >= PanelBase::MinimumPictureHeight())
                    << when << ": " << picture->GetWindowText().toStdString() << " shows a cut strip of "
                    << strip(picture);
            }
        }
        // An empty checker keeps no more than its first bar row, with its
        // menu button, while another pane lacks its rows.
        if (starved && checker->dockWidget()->isVisible() &&
            checker->clientWidget()->height() >= checker->GetLeastHeight()) {
            EXPECT_LE(checker->clientWidget()->height(), checker->toolBar().widget()->height())
                << when << ": the empty checker keeps its further bars";
            EXPECT_TRUE(checker->toolBar().widget()->isVisible()) << when;
        }
        if (GetParam().listRows > 0) {
            // The rows asked for, or all a shorter list has.
            const auto asked = [&](ColorListCtrl& list) {
                return std::min(GetParam().listRows, std::max(1, list.view()->model()->rowCount()));
            };
            EXPECT_GE(layerRows, asked(build.layerList)) << when << ": the layer list";
            EXPECT_GE(colorRows, asked(build.colorList)) << when << ": the colour list";
            EXPECT_TRUE(firstRowWhole(build.effectGrid)) << when << ": the effect grid";
        }
        checkBuildRows(when);
        checkLinesWhole(when);
    }
    // The colour picker shows each of its lines whole or not at all, and
    // the cut pane's combos their texts whole.
    void checkLinesWhole(const char* when)
    {
        PanelBase* picker = frame->GetColorPanel();
        if (picker && picker->dockWidget()->isVisible()) {
            const QRect client = picker->clientWidget()->rect();
            for (QWidget* child : picker->clientWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (child->isVisible() && !child->isWindow() && !child->geometry().isEmpty()) {
                    EXPECT_TRUE(client.contains(child->geometry()))
                        << when << ": the picker's " << nameOf(child) << " is cut by its pane";
                }
        }
        for (QComboBox* combo : frame->GetCutPanel()->clientWidget()->findChildren<QComboBox*>())
            if (combo->isVisible() && !combo->geometry().isEmpty()) {
                EXPECT_GE(combo->height(), combo->sizeHint().height())
                    << when << ": the cut pane's combo " << combo->currentText().toStdString() << " is cut";
            }
    }
    // The build pane draws each row whole or not at all: the grids' rows
    // and notes, the lists' tiles, the swatch's caption line; and while a
    // list shows no row, no empty band could give it one.
    void checkBuildRows(const char* when)
    {
        BuildPanel* pane = frame->d().buildPanel.get();
        BuildPanelPrivate& build = pane->privatePart();
        const QRect client = pane->clientWidget()->rect();
        for (PropertyGridCtrl* grid : {&build.effectGrid, &build.colorGrid}) {
            const std::string what =
                std::string(when) + (grid == &build.effectGrid ? ": the effect grid" : ": the colour grid");
            const QWidget* box = grid->widget();
            if (!box->isVisible() || box->geometry().isEmpty())
                continue;
            EXPECT_TRUE(client.contains(box->geometry())) << what << " is cut by the pane";
            const auto* notes = box->findChild<QLabel*>(QStringLiteral("description"));
            if (notes && notes->isVisible()) {
                EXPECT_TRUE(box->rect().contains(notes->geometry())) << what << ": its notes are cut";
                EXPECT_GE(notes->height(), notes->minimumHeight()) << what << ": its notes are cut";
            }
            auto* tree = box->findChild<QTreeWidget*>();
            const int row = grid->HeightForRows(1) - grid->HeightForRows(0);
            ASSERT_TRUE(tree && row > 0) << what;
            EXPECT_EQ(tree->viewport()->height() % row, 0)
                << what << ": " << tree->viewport()->height() << " px for rows of " << row;
            const QRect seen = tree->viewport()->rect();
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                const QRect item = tree->visualItemRect(*it);
                EXPECT_TRUE(!item.intersects(seen) || rowWithin(item, seen))
                    << what << ": the row " << (*it)->text(0).toStdString() << " is cut";
            }
        }
        for (ColorListCtrl* list : {&build.layerList, &build.colorList}) {
            const QAbstractItemView* view = list->view();
            // A list shown without a table (the line layer's colours) still
            // shows whole tiles' room.
            if (view && view->isVisible() && !view->viewport()->geometry().isEmpty()) {
                EXPECT_GT(list->tileHeight, 0) << when << ": a list shown without its tiles' height";
            }
            if (view && view->isVisible() && list->tileHeight > 0) {
                EXPECT_EQ(view->viewport()->height() % list->tileHeight, 0)
                    << when << (list == &build.layerList ? ": the layer list" : ": the colour list")
                    << " cuts a tile: " << view->viewport()->height() << " px for tiles of " << list->tileHeight;
            }
        }
        if (build.colorSwatch->widget()->isVisible()) {
            EXPECT_GE(build.colorSwatch->captionBand().height(), D2DSpoitColorWnd::CaptionLineHeight())
                << when << ": the cut's name above the colour is cut";
        }
        // The height no control and no divider covers.
        std::vector<std::pair<int, int>> spans;
        for (const auto& [control, seen] : visibleControls(pane))
            spans.emplace_back(seen.top(), seen.bottom() + 1);
        for (const CRect& d : build.dividers)
            if (!d.IsRectEmpty())
                spans.emplace_back(d.top, d.bottom);
        std::sort(spans.begin(), spans.end());
        int covered = 0, end = 0;
        for (const auto& [from, to] : spans) {
            covered += std::max(0, to - std::max(from, end));
            end = std::max(end, to);
        }
        const int empty = client.height() - covered;
        // What a list that shows no row lacks for one: the rest of a tile,
        // or its whole block where the block gave way.
        const BlockHeights firstRows = pane->LayoutNeeds(1, 1).blocks;
        const auto lacking = [](ColorListCtrl& list, int block) {
            const QAbstractItemView* view = list.view();
            return view && view->isVisible() && !view->viewport()->geometry().isEmpty()
                       ? list.tileHeight - view->viewport()->height()
                       : block;
        };
        if (wholeRows(build.layerList) < 1) {
            EXPECT_LT(empty, lacking(build.layerList, firstRows.layer))
                << when << ": the layer list shows no row beside " << empty << " empty px";
        }
        // The colour block gives way with the layer block, whose layer it
        // shows.
        if (wholeRows(build.colorList) < 1 && wholeRows(build.layerList) >= 1) {
            EXPECT_LT(empty, lacking(build.colorList, firstRows.color))
                << when << ": the colour list shows no row beside " << empty << " empty px";
        }
    }

    // The window at the case's size with its panes where the case puts
    // them.
    void arrange()
    {
        const SideSize size = GetParam();
        frame->widget()->resize(size.window);
        Kestrova::Test::settleEvents(20);
        BuildPanel* buildPane = frame->d().buildPanel.get();
        if (size.cutOnTheRight) {
            ASSERT_TRUE(frame->GetCutPanel()->DockToWindow(buildPane, CBRS_ALIGN_TOP));
            Kestrova::Test::settleEvents(20);
        }
        if (size.pickerUnderBuild) {
            // A first start shows it as a tab beside the cut pane.
            ASSERT_TRUE(frame->GetColorPanel()->DockToWindow(buildPane, CBRS_ALIGN_BOTTOM));
            frame->GetColorPanel()->ShowPane(true, false, true);
            Kestrova::Test::settleEvents(20);
        }
        // Shown as the user shows them, from the view menu's pane list.
        if (size.checkerAndPalette) {
            frame->OnCmdMsg(ID_VIEW_CHECKER_PANE, CN_COMMAND, nullptr, nullptr);
            frame->OnCmdMsg(ID_VIEW_PALETTE_PANE_5, CN_COMMAND, nullptr, nullptr);
        }
        Kestrova::Test::settleEvents(50);
    }

private:
    std::optional<ProgramFonts> fonts_;
};

TEST_P(PanesAtSizes, NeverCoverEachOther)
{
    const SideSize size = GetParam();
    arrange();
    if (HasFatalFailure())
        return;
    const QString name = QStringLiteral("panes-%1x%2%3")
                             .arg(size.window.width())
                             .arg(size.window.height())
                             .arg(size.cutOnTheRight       ? QStringLiteral("-cut-right")
                                  : size.pickerUnderBuild  ? QStringLiteral("-picker")
                                  : size.checkerAndPalette ? QString()
                                                           : QStringLiteral("-first-panes"));
    grab(name);
    checkPanes("a cut open");
    std::vector<std::pair<PanelBase*, int>> before;
    for (PanelBase* pane : frame->d().livePanels())
        if (pane->dockWidget()->isVisible() && !pane->dockWidget()->isFloating())
            before.emplace_back(pane, pane->dockWidget()->height());
    // A paint image open: the navigator shows it and keeps its least
    // picture, the others still stand apart.
    const QString image = cut.paint(QStringLiteral("a0001.png")).toQString();
    CDocument* paint = theApp.OpenDocumentFile(image);
    ASSERT_NE(paint, nullptr);
    Kestrova::Test::settleEvents(50);
    ASSERT_FALSE(frame->GetNavigatorPanel()->IsPictureEmpty());
    grab(name + QStringLiteral("-paint"));
    checkPanes("a paint image open");
    // Closed again, the side is shared as it was before the image opened.
    paint->OnCloseDocument();
    Kestrova::Test::settleEvents(50);
    ASSERT_TRUE(frame->GetNavigatorPanel()->IsPictureEmpty());
    grab(name + QStringLiteral("-closed"));
    checkPanes("the paint image closed");
    for (const auto& [pane, height] : before)
        EXPECT_NEAR(pane->dockWidget()->height(), height, 2)
            << "the paint image closed: " << pane->GetWindowText().toStdString();
    // The program closed with the image open and started again: the panes
    // stand as the image left them, with no image.
    ASSERT_NE(theApp.OpenDocumentFile(image), nullptr);
    Kestrova::Test::settleEvents(50);
    frame->OnClose();
    frame = new MainFrame;
    theApp.m_pMainWnd = frame;
    ASSERT_TRUE(start());
    frame->widget()->resize(size.window);
    Kestrova::Test::settleEvents(20);
    if (theApp.GetCurrentCutDir().empty())
        frame->GetCutPanel()->OpenCut(fos::wpath_class(cut.dir().filePath(QStringLiteral("cut"))));
    Kestrova::Test::settleEvents(50);
    ASSERT_TRUE(frame->GetNavigatorPanel()->IsPictureEmpty());
    grab(name + QStringLiteral("-restarted"));
    checkPanes("after a restart");
}

// The build pane hidden and shown again from the view menu in its column:
// where its floor fits beside the floors above it and the other panes'
// captions it opens whole, however full the column, and a restart gives
// every pane its height.
TEST_P(PanesAtSizes, APaneShownInAFullColumnOpensWholeAndARestartKeepsIt)
{
    const SideSize size = GetParam();
    arrange();
    if (HasFatalFailure())
        return;
    BuildPanel* build = frame->d().buildPanel.get();
    const UINT command = UINT(build->GetDlgCtrlID());
    frame->OnCmdMsg(command, CN_COMMAND, nullptr, nullptr);
    Kestrova::Test::settleEvents(30);
    ASSERT_FALSE(build->dockWidget()->isVisible());
    frame->OnCmdMsg(command, CN_COMMAND, nullptr, nullptr);
    Kestrova::Test::settleEvents(50);
    ASSERT_TRUE(build->dockWidget()->isVisible());
    const QString name = QStringLiteral("panes-%1x%2%3-build-shown")
                             .arg(size.window.width())
                             .arg(size.window.height())
                             .arg(size.cutOnTheRight ? QStringLiteral("-cut-right") : QString());
    grab(name);
    QMainWindow* window = frame->mainWindow();
    const int separator = window->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, window);
    // The floors open in the column's order: the build pane opens whole
    // where the floors above it that fit leave its floor room beside the
    // others' captions.
    const std::vector<PanelBase*> column = rightPanes();
    std::vector<PanelBase*> beside;
    for (PanelBase* pane : column)
        if (pane->dockWidget()->x() == build->dockWidget()->x())
            beside.push_back(pane);
    std::sort(beside.begin(), beside.end(),
              [](PanelBase* a, PanelBase* b) { return a->dockWidget()->y() < b->dockWidget()->y(); });
    int left = window->centralWidget()->height() - separator * int(beside.size() - 1);
    for (PanelBase* pane : beside)
        left -= pane->GetCaptionHeight();
    for (PanelBase* pane : beside) {
        const int floor = std::max(0, pane->GetLeastHeight());
        if (floor > left)
            continue;
        left -= floor;
        if (pane == build) {
            EXPECT_GE(build->clientWidget()->height(), build->GetLeastHeight()) << "the build pane shown";
        }
    }
    checkPanes("the build pane shown");
    std::vector<std::pair<UINT, int>> before;
    for (PanelBase* pane : column)
        before.emplace_back(pane->GetDlgCtrlID(), pane->dockWidget()->height());
    frame->OnClose();
    frame = new MainFrame;
    theApp.m_pMainWnd = frame;
    ASSERT_TRUE(start());
    frame->widget()->resize(size.window * 2 / 3);
    Kestrova::Test::settleEvents(20);
    frame->widget()->resize(size.window);
    Kestrova::Test::settleEvents(20);
    if (theApp.GetCurrentCutDir().empty())
        frame->GetCutPanel()->OpenCut(fos::wpath_class(cut.dir().filePath(QStringLiteral("cut"))));
    Kestrova::Test::settleEvents(50);
    grab(name + QStringLiteral("-restarted"));
    const std::vector<PanelBase*> live = frame->d().livePanels();
    for (const auto& [id, height] : before) {
        const auto again =
            std::find_if(live.begin(), live.end(), [id = id](PanelBase* p) { return p->GetDlgCtrlID() == id; });
        ASSERT_NE(again, live.end());
        EXPECT_NEAR((*again)->dockWidget()->height(), height, 4)
            << "after a restart: " << (*again)->GetWindowText().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PanesAtSizes,
                         // With the cut pane on the right, keeping a whole row
                         // of its own list, a 900 px side cannot also give
                         // the build pane's lists two rows each.
                         testing::Values(SideSize{{960, 600}, false, 0}, SideSize{{960, 600}, true, 0},
                                         SideSize{{1440, 900}, false, 2}, SideSize{{1440, 900}, true, 0},
                                         SideSize{{640, 480}, false, 0}, SideSize{{960, 600}, false, 0, true},
                                         SideSize{{1280, 800}, false, 0},
                                         SideSize{{1280, 800}, false, 2, false, false}),
                         [](const testing::TestParamInfo<SideSize>& info) {
                             return std::to_string(info.param.window.width()) + "x" +
                                    std::to_string(info.param.window.height()) +
                                    (info.param.cutOnTheRight ? "CutOnTheRight" : "") +
                                    (info.param.pickerUnderBuild ? "PickerUnderBuild" : "") +
                                    (info.param.checkerAndPalette ? "" : "FirstPanesOnly");
                         });

// The build pane squeezed by a paint image opened in a crowded column: the
// navigator takes its picture, and the blocks of the build pane give way
// from the grids and the colour block up, so that the kind row and a whole
// row of the layer list stay.
class SqueezedBuildPane : public PanesAtSizes {};

TEST_P(SqueezedBuildPane, KeepsItsLayersBeforeItsColours)
{
    arrange();
    if (HasFatalFailure())
        return;
    const QString image = cut.paint(QStringLiteral("a0001.png")).toQString();
    ASSERT_NE(theApp.OpenDocumentFile(image), nullptr);
    Kestrova::Test::settleEvents(50);
    ASSERT_FALSE(frame->GetNavigatorPanel()->IsPictureEmpty());
    const SideSize size = GetParam();
    grab(QStringLiteral("build-squeezed-%1x%2").arg(size.window.width()).arg(size.window.height()));
    BuildPanel* pane = frame->d().buildPanel.get();
    BuildPanelPrivate& build = pane->privatePart();
    ASSERT_LT(pane->clientWidget()->height(), pane->GetNeededHeight()) << "the build pane is squeezed";
    const QWidget* combo = build.kindCombo.widget();
    EXPECT_TRUE(combo->isVisible() && pane->clientWidget()->rect().contains(combo->geometry()))
        << "the effect-kind combo";
    EXPECT_GE(wholeRows(build.layerList), 1) << "the layer list";
    checkPanes("a paint image open");
}

INSTANTIATE_TEST_SUITE_P(Sizes, SqueezedBuildPane,
                         // A 960 x 600 screen's window maximised below its
                         // title bar, and a little shorter.
                         testing::Values(SideSize{{960, 578}, false, 0}, SideSize{{960, 560}, false, 0}),
                         [](const testing::TestParamInfo<SideSize>& info) {
                             return std::to_string(info.param.window.width()) + "x" +
                                    std::to_string(info.param.window.height());
                         });

} // namespace
} // namespace Kestrova::FrameTest
