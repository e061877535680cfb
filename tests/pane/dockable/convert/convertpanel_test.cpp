// The three convert panes in the real main frame: their ids and commands,
// the shared dockable item, the bar's text button, the tabs they hold,
// the question before the frame closes and the recovery save; a grab of
// each kind at targets 0 and 4.
#include "pane/dockable/convert/convertpanel.h"

#include "pane/dockable/convert/convertdata.h"
#include "pane/dockable/convert/convertdatawnd.h"
#include "pane/dockable/convert/converttabview.h"
#include "pane/dockable/convert/converttabwnd.h"

#include "d2d/d2dresource/frame_calls.h"
#include "frame_window/frame_fixture.h"
#include "support/image_view_templates.h"

#include "afx/cmd/cmd_ui.h"
#include "common/file/file.h"
#include "common/property/convert_panel.h"
#include "common/strings/string_table.h"
#include "resource_ids.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QWheelEvent>

using namespace Kestrova;
using namespace Kestrova::FrameTest;

namespace {

// Runs each test against the real main frame with cleared convert settings, and answers message
// boxes from a queue so that no test waits for a user.
class ConvertPanes : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        // The three pane sections and the shared one are cleared before start(), because the frame
        // restores its panes from them. Entries left by an earlier test would otherwise come back
        // as extra tabs.
        for (int k = 0; k < 3; ++k)
            Property::convertPanelSection(k).reset();
        Property::convertPanelsSection().reset();
        // Queued answers are used front first. With none left, the low four bits of the type
        // decide: a plain OK box gets IDOK, whatever icon flags it carries, and any other box gets
        // IDNO. MB_YESNO with a question icon is 0x24, masked to 4, so it gets IDNO.
        boxAnswer = [this](const QString&, unsigned type) {
            if (answers.empty())
                return int((type & 0xF) == MB_OK ? IDOK : IDNO);
            const int a = answers.front();
            answers.erase(answers.begin());
            return a;
        };
        ASSERT_TRUE(start());
    }
    void TearDown() override
    {
        // Lowers the modified flag of every open table before the base teardown, so a test's edits
        // raise no question there. All three panes must still be found at this point, since the
        // pointers are used unchecked.
        for (ConvertPanel* p : panes())
            for (ConvertTabView* v : p->tabWnd().views())
                v->data().modified = false;
        FrameFixture::TearDown();
        // Cleared again after the base teardown, so that whatever the frame stored on its way down
        // is cleared too.
        for (int k = 0; k < 3; ++k)
            Property::convertPanelSection(k).reset();
        Property::convertPanelsSection().reset();
    }
    // Looks the panes up by toggle command, in the order of their kinds, so index and kind agree.
    // The result has three entries even when a lookup or cast fails, and the failed one is null.
    // The pointers belong to the current frame, so a test that makes a new frame has to call this
    // again.
    std::vector<ConvertPanel*> panes() const
    {
        std::vector<ConvertPanel*> out;
        for (UINT command : {33171u, 33172u, 33173u})
            out.push_back(dynamic_cast<ConvertPanel*>(frame->FindPaneByCommand(command)));
        return out;
    }
    void show(ConvertPanel* pane)
    {
        // The events are run at once, so the show and its layout are done before a test reads
        // visibility or geometry.
        frame->GetDockingManager().ShowPane(pane, true, false, true);
        QApplication::processEvents();
    }

    std::vector<int> answers;
    // A fresh folder for each test, removed with the fixture.
    QTemporaryDir dir;
};

TEST_F(ConvertPanes, ThreePanesWithTheirIdsTabsAndBarText)
{
    const std::vector<ConvertPanel*> p = panes();
    ASSERT_EQ(p.size(), 3u);
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        // The size check above cannot fail for a missing pane, as panes() pushes a null for it.
        // This check is the one that finds it.
        ASSERT_NE(p[std::size_t(kind)], nullptr);
        // Ids run in step with the kinds: kind 2 has 3186, and its command is 33173.
        EXPECT_EQ(p[std::size_t(kind)]->GetPanelId(), 3184u + UINT(kind));
        EXPECT_EQ(p[std::size_t(kind)]->kind(), kind);
        // The restore opened one new table in every pane.
        EXPECT_EQ(p[std::size_t(kind)]->tabWnd().views().size(), 1u);
        QToolBar* bar = p[std::size_t(kind)]->toolBar().toolBar();
        ASSERT_NE(bar, nullptr);
        const int index = p[std::size_t(kind)]->toolBar().CommandToIndex(33466);
        // Stops the test before GetButton is given an index that stands for no button.
        ASSERT_GT(index, 0);
        EXPECT_EQ(p[std::size_t(kind)]->toolBar().GetButton(index)->m_strText, QStringLiteral("彩色から"));
    }
    EXPECT_EQ(frame->GetConvertPanel1(), p[1]);
    EXPECT_EQ(frame->GetConvertPanel2(), p[2]);

    // Any other kind answers as colour replace.
    CutPath cut;
    // Kind 5 falls back to kind 1, hence 3184 + 1 and 33171 + 1. The pane takes the address of
    // cut, which is declared first and so outlives it.
    ConvertPanel other(&cut, 5);
    EXPECT_EQ(other.GetPanelId(), 3185u);
    EXPECT_EQ(other.GetToggleCommandId(), 33172u);
}

TEST_F(ConvertPanes, OneDockableItemForAllThree)
{
    const std::vector<ConvertPanel*> p = panes();
    show(p[0]);
    // True is the default here, since SetUp has reset the shared section.
    EXPECT_TRUE(Property::convertPanelsSection().dockable.get());
    p[0]->OnCmdMsg(ID_PANE_DOCKABLE, CN_COMMAND, nullptr, nullptr);
    EXPECT_FALSE(Property::convertPanelsSection().dockable.get());
    // The command went to the first pane only. The third reads the shared setting when it
    // refreshes, and an alignment of 0 leaves it no side to dock at.
    p[2]->RefreshPanel();
    EXPECT_EQ(p[2]->GetEnabledAlignment(), 0u) << "the other panes apply it at their refresh";
}

TEST_F(ConvertPanes, CloseAsksAboutModifiedTablesAndRecoverySavesThem)
{
    ConvertPanel* replace = panes()[1];
    ConvertTabWnd& tabs = replace->tabWnd();
    ASSERT_NE(tabs.activeView(), nullptr);
    const fos::wpath_class path = fos::wpath_class(dir.path()) / "r.tolmi_convert";
    // Gives the table a file of its own, which the recovery save later writes to and the reread
    // opens.
    ASSERT_TRUE(tabs.SaveTableAs(path));
    ConvertData& data = tabs.activeView()->data();
    data.table.AddRow(0x302010, 0x605040, true, true);
    // The row goes straight into the table, so the test raises the flag itself. It is lowered
    // again by a save, not by a cancelled close.
    data.modified = true;

    EXPECT_FALSE(replace->IsVisible()) << "hidden at a first start";
    // One answer for one question. A second question would find the queue empty and get IDNO.
    answers = {IDCANCEL};
    frame->OnClose();
    EXPECT_TRUE(frame->GetSafeHwnd() != nullHwnd) << "cancel keeps the frame open";
    EXPECT_TRUE(data.modified);
    EXPECT_TRUE(replace->IsVisible()) << "the pane that asks is shown";

    frame->SaveConvertTables();
    EXPECT_FALSE(data.modified);
    CutPath none;
    // A second ConvertData reads the file back, so the row is proved to be on disk and not just in
    // memory.
    ConvertData reread(&none, 1);
    ASSERT_TRUE(reread.Open(path));
    EXPECT_TRUE(reread.table.ContainsFrom(0x302010));
}

// The panes hidden at a start build no tables: those stored wait for the
// pane's first show or the first road that needs them. Before that the
// recovery save and an exit's save keep the stored list as it was; a
// table dropped on the hidden pane joins the stored tables, which the
// first show then keeps; and the close's question sees the dropped
// table's change.
TEST_F(ConvertPanes, StoredTablesWaitForTheFirstShowAndTheRoadsThatNeedThem)
{
    const fos::wpath_class stored = fos::wpath_class(dir.path()) / "stored.tolmi_convert";
    const fos::wpath_class dropped = fos::wpath_class(dir.path()) / "dropped.tolmi_convert";
    ASSERT_TRUE(panes()[1]->tabWnd().SaveTableAs(stored));
    // The copy has the same content under another path. Opening the stored path itself would only
    // activate its tab and add none.
    ASSERT_TRUE(QFile::copy(stored.toQString(), dropped.toQString()));
    frame->OnClose();
    ASSERT_EQ(Property::convertPanelSection(1).size(), 1);
    // Stands for a second run of the program. Unlike in SetUp, the sections are not cleared, so
    // the new frame finds what the closed one stored. Pane pointers from before the close must not
    // be used from here on.
    frame = new MainFrame;
    theApp.m_pMainWnd = frame;
    ASSERT_TRUE(start());
    // Lets pending events run first, so that a build put off to the event loop would be caught by
    // the checks below.
    Kestrova::Test::settleEvents(10);
    const std::vector<ConvertPanel*> p = panes();
    for (ConvertPanel* pane : p) {
        EXPECT_FALSE(pane->IsVisible());
        EXPECT_FALSE(pane->tablesBuilt()) << "kind " << pane->kind() << ": built at the start";
    }
    // The list the last run stored, its active tab last.
    const auto storedList = [] {
        std::vector<QString> paths;
        const Property::ConvertPanelSection& section = Property::convertPanelSection(1);
        for (int i = 0; i < section.size(); ++i) {
            fos::wpath_class path;
            std::int32_t scroll = 0;
            if (section.get(i, path, scroll))
                paths.push_back(path.toQString());
        }
        paths.push_back(QString::number(section.activeTab()));
        return paths;
    };
    const std::vector<QString> before = storedList();
    // One path and the active tab's number, which storedList() appends last.
    ASSERT_EQ(before.size(), 2u);

    // The recovery save's steps and an exit's.
    frame->SaveConvertTables();
    frame->SavePanelStates();
    // A pane without built tables has no tabs to list. Had either save written that empty list,
    // the stored path would be gone here.
    EXPECT_EQ(storedList(), before) << "the stored tables kept";
    EXPECT_TRUE(boxes.empty());

    ASSERT_TRUE(p[1]->OpenTableFile(dropped));
    EXPECT_TRUE(p[1]->tablesBuilt());
    show(p[1]);
    ASSERT_TRUE(p[1]->IsVisible());
    ConvertTabWnd& tabs = p[1]->tabWnd();
    // The drop built the stored table first and put its own after it. Showing the pane afterwards
    // must not build the stored one a second time.
    ASSERT_EQ(tabs.views().size(), 2u) << "the stored table and the dropped one";
    EXPECT_EQ(tabs.views()[0]->GetPath(), stored);
    ASSERT_EQ(tabs.activeView(), tabs.views()[1]);
    EXPECT_EQ(tabs.activeView()->GetPath(), dropped);

    ConvertData& data = tabs.activeView()->data();
    data.table.AddRow(0x302010, 0x605040, true, true);
    data.modified = true;
    answers = {IDCANCEL};
    frame->OnClose();
    ASSERT_TRUE(frame->GetSafeHwnd() != nullHwnd) << "cancel keeps the frame open";
    // The stored table is unchanged, so only the dropped one is asked about.
    EXPECT_EQ(boxes.size(), 1u) << "the close asked about the dropped table";
    frame->SaveConvertTables();
    CutPath none;
    ConvertData reread(&none, 1);
    ASSERT_TRUE(reread.Open(dropped));
    EXPECT_TRUE(reread.table.ContainsFrom(0x302010)) << "the recovery save wrote the change";
}

TEST_F(ConvertPanes, DroppedTablesAndGrabs)
{
    const std::vector<ConvertPanel*> p = panes();
    const fos::wpath_class path = fos::wpath_class(dir.path()) / "e.tolmi_convert";
    ASSERT_TRUE(p[2]->tabWnd().SaveTableAs(path));
    // The file was saved by the kind 2 pane and is opened by kind 0, so a table file is not tied
    // to the kind that wrote it.
    EXPECT_TRUE(p[0]->OpenTableFile(path));
    EXPECT_EQ(p[0]->tabWnd().views().size(), 2u);
    EXPECT_TRUE(p[0]->OpenTableFile(path)) << "the same file again only activates";
    EXPECT_EQ(p[0]->tabWnd().views().size(), 2u);

    for (int kind = 0; kind < 3; ++kind) {
        ConvertPanel* pane = p[std::size_t(kind)];
        show(pane);
        // Floating frees the pane from the frame's layout, so the size set next holds.
        pane->dockWidget()->setFloating(true);
        pane->dockWidget()->resize(420, 560);
        for (int target : {0, 4}) {
            ConvertDataWnd& editor = pane->tabWnd().activeView()->editor();
            editor.m_targetCombo.SetCurSel(target);
            // Setting a combo's selection from code sends no change notice, so the handler is
            // called by hand.
            editor.OnSelChangeTarget();
            pane->AdjustLayout();
            QApplication::processEvents();
            // The pictures go to the general temp folder, not to dir, so they outlast the test.
            // Only the saving is checked, not what they show.
            const QString out = QDir::tempPath() + QStringLiteral("/celvane-convert-grabs");
            QDir().mkpath(out);
            EXPECT_TRUE(pane->dockWidget()->grab().save(
                out + QStringLiteral("/convert-pane-%1-target-%2.png").arg(kind).arg(target)));
        }
    }
}

// A narrow replace pane over checked cel files: the two bars between the
// table and the cel lists show as raised grips, and a touchpad's small
// wheel turns over the table, forwarded by the pane, add up to lines.
TEST_F(ConvertPanes, SplitterGripsShowAndSmallWheelTurnsAddUp)
{
    ConvertPanel* pane = panes()[1];
    show(pane);
    pane->dockWidget()->setFloating(true);
    pane->dockWidget()->resize(300, 760);
    ConvertTabView& tab = *pane->tabWnd().activeView();
    ConvertDataWnd& editor = tab.editor();
    // Enough rows to overflow the list, which gives the scroll bar a range for the wheel checks.
    for (int i = 0; i < 200; ++i)
        tab.data().table.AddEmptyRow();
    editor.m_targetCombo.SetCurSel(4);
    editor.OnSelChangeTarget();
    editor.Reload({});
    pane->AdjustLayout();
    QApplication::processEvents();

    QWidget* dock = pane->dockWidget();
    const QImage shot = dock->grab().toImage();
    const QString out = QDir::tempPath() + QStringLiteral("/celvane-convert-grabs");
    QDir().mkpath(out);
    shot.save(out + QStringLiteral("/convert-pane-splitters.png"));
    const QPalette& palette = editor.widget()->palette();
    const QRgb light = palette.color(QPalette::Light).rgb(), dark = palette.color(QPalette::Dark).rgb();
    // With equal colours the edge checks below could not tell lit from shaded.
    ASSERT_NE(light, dark);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const CRect& bar = editor.m_splitterRects[std::size_t(i)];
        ASSERT_FALSE(bar.IsRectEmpty()) << "narrow, both bars stand in the table column";
        // The bar's rectangle is in the editor's coordinates and the picture in the dock's, so its
        // corner is mapped over. Using the result as a pixel position holds at a device pixel
        // ratio of 1.
        const QPoint at = editor.widget()->mapTo(dock, QPoint(bar.left, bar.top));
        const int middle = at.x() + bar.Width() / 2;
        // The third row from the bottom, matching the third from the top that at.y() + 2 reads.
        const int bottom = at.y() + bar.Height() - 3;
        EXPECT_EQ(shot.pixel(middle, at.y() + 2), light) << "the grip's lit top edge";
        EXPECT_EQ(shot.pixel(middle, bottom), dark) << "its shaded bottom edge";
        // The grip stops 50 pixels short of the bar's end. In a bar 280 wide its last column is
        // 280 - 51 = 229, with 230 to 279 left free.
        EXPECT_EQ(shot.pixel(at.x() + bar.Width() - 51, at.y() + bar.Height() / 2), dark) << "its shaded right edge";
        EXPECT_NE(shot.pixel(at.x() + 20, bottom), dark) << "50 pixels in from the bar's end";
        EXPECT_NE(shot.pixel(middle, at.y() + bar.Height() / 2), dark) << "a frame, not a filled bar";
    }

    QScrollBar* scroll = editor.m_tableList.view()->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 0);
    const QWidget* list = editor.m_tableList.widget();
    const QPointF over = list->mapToGlobal(QPointF(list->rect().center()));
    const auto turn = [&](int delta) {
        // Sent to the pane, not to the list, with a position over the list's centre, so the
        // scrolling seen below comes from the pane's forwarding.
        QWheelEvent wheel(pane->widget()->mapFromGlobal(over), over, QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(pane->widget(), &wheel);
    };
    // A notch is 120 and moves three lines, so a line takes 40. A turn of 30 stays below that.
    turn(-30);
    EXPECT_EQ(scroll->value(), 0) << "less than a line";
    turn(-30);
    turn(-30);
    turn(-30);
    const int step = std::max(1, scroll->singleStep());
    EXPECT_EQ(scroll->value(), 3 * step) << "four turns of 30 make a notch: three lines";
    turn(-30);
    // The turn before left 30 unused. Once that is dropped, 50 is enough for one line back, from 3
    // to 2. Had it been kept, 30 against 50 would leave 20, and the list would stay at 3.
    turn(50);
    EXPECT_EQ(scroll->value(), 2 * step) << "turning back drops what was left of the other way";
}

// A preview of the replace pane in a paint view: a picked colour joins the
// table, and the end of the preview shows in the pane.
TEST_F(ConvertPanes, PreviewPickAndEnd)
{
    Kestrova::Test::ImageViewTemplates templates;
    const fos::wpath_class file = fos::wpath_class(dir.path()) / "cut" / "_Paint" / "A" / "a001.png";
    // QImage::save makes no folders, so the path has to exist first.
    File::makeFolder(file.parent_path(), File::Bound::usersOwnFile());
    QImage image(6, 4, QImage::Format_RGB32);
    // The fill is written as ARGB, red 0A first. The picks below give the same colour with red in
    // the lowest byte, 0x0C0B0A.
    image.fill(0xFF0A0B0C);
    ASSERT_TRUE(image.save(file.toQString(), "PNG"));
    auto* view = dynamic_cast<PaintView*>(Kestrova::Test::ImageViewTemplates::viewOf(templates.open(file)));
    ASSERT_NE(view, nullptr);

    ConvertPanel* replace = frame->GetConvertPanel1();
    ConvertDataWnd& editor = replace->tabWnd().activeView()->editor();
    replace->TakePickedColor(0x0C0B0A);
    EXPECT_FALSE(editor.m_data->table.ContainsFrom(0x0C0B0A)) << "no preview: not taken";
    editor.OnPreview();
    ASSERT_TRUE(view->IsReplacePreviewOn());
    EXPECT_EQ(editor.m_previewCheck->GetCheck(), 1);
    replace->TakePickedColor(0x0C0B0A);
    EXPECT_TRUE(editor.m_data->table.ContainsFrom(0x0C0B0A));
    frame->GetConvertPanel2()->TakePickedColor(0x0C0B0A);
    EXPECT_FALSE(frame->GetConvertPanel2()->tabWnd().activeView()->data().table.ContainsFrom(0x0C0B0A))
        << "the extract pane has no preview running";
    // The eyedropper's hand-over goes to the pane of the preview's kind.
    FrameCalls::takeConvertColor(false, true, 0x030201);
    EXPECT_FALSE(editor.m_data->table.ContainsFrom(0x030201)) << "an extract preview's pick is not the replace pane's";
    // The same colour was refused just before, so its presence now can only come from this call.
    FrameCalls::takeConvertColor(true, false, 0x030201);
    EXPECT_TRUE(editor.m_data->table.ContainsFrom(0x030201));

    // Ended from the view, not through the pane's check box, so the cleared box shows that the
    // view's end reaches the pane.
    view->EndPreview();
    EXPECT_EQ(editor.m_previewCheck->GetCheck(), 0) << "the pane follows the preview's end";
    editor.m_data->modified = false;
}

} // namespace
