// The colour lists of the real main frame used by keys alone: a palette
// pane's colour list and a convert pane's colour table, each reached by Tab
// from the combo above it, show where the keyboard is by a focus frame on
// their current item, and an arrow key moves that frame; the frame goes
// when the keyboard leaves.
#include "frame_fixture.h"

#include "pane/dockable/build/build_panel.h"
#include "pane/dockable/convert/convertdatawnd.h"
#include "pane/dockable/convert/convertpanel.h"
#include "pane/dockable/convert/converttabview.h"
#include "pane/dockable/convert/converttabwnd.h"
#include "pane/dockable/palette/colordata.h"
#include "pane/dockable/palette/colordatawnd.h"
#include "pane/dockable/palette/palettepanel.h"
#include "pane/dockable/palette/palettetabview.h"
#include "pane/dockable/palette/palettetabwnd.h"
#include "support/event_pump.h"
#include "support/focus_frame.h"
#include "support/loop_hooks.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <functional>
#include <vector>

namespace Kestrova::FrameTest {
namespace {

// The item inside its focus frame's place.
QImage insideOf(QAbstractItemView* items, int item)
{
    const QRect rect = items->visualRect(items->model()->index(item, 0)).adjusted(3, 3, -3, -3);
    return items->viewport()->grab(rect).toImage().convertToFormat(QImage::Format_RGB32);
}

// The items that show the focus frame.
std::vector<int> framedItems(QAbstractItemView* items)
{
    std::vector<int> out;
    for (int item = 0; item < items->model()->rowCount(); ++item)
        if (Kestrova::Test::showsFocusFrame(items, item))
            out.push_back(item);
    return out;
}

class ColorListsByKeys : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(start());
        frame->widget()->resize(1200, 850);
        Kestrova::Test::settleEvents(20);
    }
    // The pane alone in its column, so that its list has room to show.
    void show(CDockablePane& pane)
    {
        frame->d().buildPanel->ShowPane(false, false, false);
        frame->d().navigatorPanel->ShowPane(false, false, false);
        pane.ShowPane(true, false, true);
        Kestrova::Test::settleEvents(20);
        frame->widget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame->widget()));
        // Away from the lists, whose items would be drawn hot under the
        // pointer.
        QCursor::setPos(frame->widget()->mapToGlobal(QPoint(frame->widget()->width() / 2, 60)));
        Kestrova::Test::settleEvents(10);
    }
    // Tab from the combo above the list takes the keyboard to the list,
    // which frames its current item; the arrow key next moves the frame to
    // the item it makes current. atTab, when given, looks at the list once
    // Tab has reached it.
    void tabInAndMove(QWidget* combo, QAbstractItemView* items, Qt::Key next, const QString& name,
                      const std::function<void(int current)>& atTab = {})
    {
        ASSERT_GE(items->model()->rowCount(), 3);
        combo->setFocus(Qt::OtherFocusReason);
        Kestrova::Test::settleEvents(10);
        ASSERT_EQ(QApplication::focusWidget(), combo);
        EXPECT_TRUE(framedItems(items).empty()) << "no frame before the list has the keyboard";
        QWindow* window = frame->widget()->windowHandle();

        QTest::keyClick(window, Qt::Key_Tab);
        Kestrova::Test::settleEvents(10);
        ASSERT_EQ(QApplication::focusWidget(), items) << "Tab reaches the list";
        const int current = items->currentIndex().row();
        ASSERT_GE(current, 0) << "the list has a current item";
        EXPECT_EQ(framedItems(items), std::vector<int>{current});
        if (atTab)
            atTab(current);

        QTest::keyClick(window, next);
        Kestrova::Test::settleEvents(10);
        const int moved = items->currentIndex().row();
        ASSERT_NE(moved, current) << "the key moves the current item";
        ASSERT_GE(moved, 0);
        EXPECT_EQ(framedItems(items), std::vector<int>{moved});
        grab(name);

        // The frame goes with the keyboard.
        combo->setFocus(Qt::OtherFocusReason);
        Kestrova::Test::settleEvents(10);
        EXPECT_TRUE(framedItems(items).empty());
    }
};

TEST_F(ColorListsByKeys, ThePaletteListFramesItsCurrentColour)
{
    const Kestrova::Test::LoopHooks hooks;
    QTemporaryDir folder;
    const fos::wpath_class path(folder.filePath(QStringLiteral("Shadow.kpl")));
    ColorData data;
    ColorGroup& skin = data.GetGroup(data.FindOrAddGroup(QStringLiteral("Skin")));
    skin.AddEntry(0x3264C8u, QStringLiteral("skin"));
    skin.AddEntry(0xC8780Au, QStringLiteral("Blue-1"));
    skin.AddEntry(0xD28214u, QStringLiteral("blue-2"));
    ASSERT_TRUE(data.SaveTo(path));
    PalettePanel& pane = *frame->d().palettePanels.at(0);
    ASSERT_TRUE(pane.OpenPaletteFile(path));
    show(pane);
    ASSERT_NE(pane.tabWnd().activeView(), nullptr);
    ColorDataWnd& list = pane.tabWnd().activeView()->listWnd();
    QAbstractItemView* items = list.items().view();
    ASSERT_NE(items, nullptr);
    ASSERT_TRUE(items->isVisible());
    ASSERT_GE(items->viewport()->height(), 40);
    // The tiles stand in a row: Right is the next colour.
    tabInAndMove(list.combo().widget(), items, Qt::Key_Right, QStringLiteral("palette-list-focus-by-keys"));
    // The next frame restores no tab of a file that goes with the folder.
    pane.CloseAllTabs();
    Kestrova::Test::settleEvents(20);
}

TEST_F(ColorListsByKeys, TheConvertTableFramesItsCurrentRow)
{
    const Kestrova::Test::LoopHooks hooks;
    ConvertPanel& pane = *frame->d().convertPanels.at(0);
    show(pane);
    ASSERT_NE(pane.tabWnd().activeView(), nullptr) << "a pane starts with a new table";
    ConvertDataWnd& table = pane.tabWnd().activeView()->editor();
    QAbstractItemView* items = table.m_tableList.view();
    ASSERT_NE(items, nullptr);
    ASSERT_TRUE(items->isVisible());
    ASSERT_GE(items->viewport()->height(), 40);
    // A new table's rows are alike. The current row is not selected yet:
    // inside its frame it shows as the others do, without the style's own
    // focus frame from the view's drawing under the row's.
    ASSERT_TRUE(table.m_tableList.GetSelectedItemData().empty());
    tabInAndMove(table.m_targetCombo.widget(), items, Qt::Key_Down, QStringLiteral("convert-table-focus-by-keys"),
                 [&](int current) {
                     const int other = current == 0 ? 1 : 0;
                     EXPECT_TRUE(insideOf(items, current) == insideOf(items, other))
                         << "row " << current << " differs from row " << other << " inside its frame";
                 });
}

} // namespace
} // namespace Kestrova::FrameTest
