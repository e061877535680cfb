// Dragging entries between colour list windows: moves and copies to another
// group of the same file or to another file, the cases that drop nothing,
// and the windows that follow.
#include "colordatawnd_fixture.h"

#include "afx/wnd/wnd.h"

#include <QDateTime>
#include <QFile>

using namespace Kestrova;
using namespace PaletteTest;

namespace {

// Four windows in a row: skin, hair and third show one file, elsewhere a copy of it. Each is 300
// wide and starts 310 after the last, so a point over one list lies in no other window and the
// drop target is unambiguous.
class ColorDataDragTest : public ColorDataWndTest {
protected:
    void SetUp() override
    {
        ColorDataWndTest::SetUp();
        other = file(QStringLiteral("B.kpl"));
        ASSERT_TRUE(QFile::copy(path, other));
        host.widget()->resize(1240, 260);
        host.widget()->show();
        skin = open(skinAccess, path, 0, 0);
        hair = open(hairAccess, path, 1, 310);
        third = open(thirdAccess, path, 0, 620);
        elsewhere = open(otherAccess, other, 0, 930);
        // Replaces the search for the window under the pointer. The lambda asks hair and elsewhere
        // alone and takes the first that accepts, so skin and third cannot be targets here. It
        // captures this and must be taken out again in TearDown.
        previousFinder = ColorDataWnd::setDropTargetFinder(
            [this](QPoint point, std::int32_t group, const ColorData* list) -> ColorDataWnd* {
                for (ColorDataWnd* w : {hair.get(), elsewhere.get()})
                    if (ColorDataWnd* found = w->FindDropTarget(point, group, list))
                        return found;
                return nullptr;
            });
    }
    void TearDown() override
    {
        // The setter is static, so a finder left in place would outlast this fixture and use its
        // freed windows.
        ColorDataWnd::setDropTargetFinder(previousFinder);
        ColorDataWndTest::TearDown();
    }
    std::unique_ptr<ColorDataWnd> open(ColorDataAccess& access, const QString& file, int group, int x)
    {
        EXPECT_TRUE(access.Open(fos::wpath_class(file)));
        auto w = std::make_unique<ColorDataWnd>(access);
        EXPECT_TRUE(w->Create(&host, 3272));
        w->widget()->setGeometry(x, 0, 300, 260);
        PaletteTabState state;
        state.groupIndex = group;
        w->SetState(state);
        return w;
    }
    // A point over a window's list in the source window's coordinates.
    static QPoint over(ColorDataWnd& source, ColorDataWnd& target)
    {
        // Goes through global coordinates because the two windows have different origins; DragMove
        // and EndDrag take points relative to the source.
        const QWidget* l = target.items().widget();
        return source.widget()->mapFromGlobal(l->mapToGlobal(l->rect().center()));
    }
    static std::vector<QString> groupsOf(const QString& file)
    {
        ColorData reread;
        EXPECT_TRUE(reread.LoadFrom(fos::wpath_class(file)));
        std::vector<QString> out;
        for (const ColorGroup& g : reread.groups)
            out.push_back(g.name + QStringLiteral(":") + QString::number(g.count()));
        return out;
    }
    void drag(ColorDataWnd& from, const QString& entry)
    {
        select(from, entry);
        from.BeginDrag();
        ASSERT_TRUE(from.dragging);
    }

    // Declared before the windows, so that these are destroyed first and do not outlive the host
    // or the access they were made with.
    Host host;
    QString other;
    ColorDataAccess skinAccess{registry}, hairAccess{registry}, thirdAccess{registry}, otherAccess{registry};
    std::unique_ptr<ColorDataWnd> skin, hair, third, elsewhere;
    ColorDataWnd::DropTargetFinder previousFinder;
};

TEST_F(ColorDataDragTest, MoveToAnotherGroupOfTheFileIsOneUndoStep)
{
    // Must exist before the drag begins, as the drag's timer is read and advanced through it.
    AfxTimerClock clock;
    drag(*skin, QStringLiteral("skin"));
    ASSERT_NE(skin->dragImageWindow(), nullptr);
    EXPECT_TRUE(skin->dragImageWindow()->isVisible());
    EXPECT_EQ(skin->dragCursor, 4131u);
    EXPECT_EQ(clock.interval(*skin, ColorDataWnd::dragTimerId), 100u);

    // Over its own list: no drop; over the other group's list: move, with
    // Ctrl copy; the timer follows the key (not held here) within 100 ms.
    skin->DragMove(0, over(*skin, *skin));
    EXPECT_EQ(skin->dragCursor, 4133u);
    skin->DragMove(MK_CONTROL, over(*skin, *hair));
    EXPECT_EQ(skin->dragCursor, 4132u);
    // MK_CONTROL came in as a flag while the real key is up, so the next timer tick finds no Ctrl
    // and turns the copy cursor back into the move cursor.
    clock.advance(100);
    EXPECT_EQ(skin->dragCursor, 4131u);

    skin->EndDrag(0, over(*skin, *hair));
    EXPECT_FALSE(skin->dragging);
    EXPECT_EQ(skin->dragImageWindow(), nullptr);
    EXPECT_EQ(clock.interval(*skin, ColorDataWnd::dragTimerId), 0u);
    EXPECT_EQ(groupsOf(path), (std::vector<QString>{"Skin:2", "Hair:2"}));
    EXPECT_EQ(texts(*skin), (std::vector<QString>{"Blue-1", "blue-2"}));
    EXPECT_EQ(texts(*hair), (std::vector<QString>{"hair", "skin"}));
    EXPECT_EQ(hair->items().GetSelectedTexts(), (std::vector<QString>{"skin"}));
    EXPECT_EQ(texts(*third), (std::vector<QString>{"Blue-1", "blue-2"})) << "a third window of the file follows";

    // One undo step in either window reverses it.
    hair->OnCmdMsg(33354, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(groupsOf(path), (std::vector<QString>{"Skin:3", "Hair:1"}));
    EXPECT_EQ(texts(*third).size(), 3u);
    EXPECT_EQ(hair->groupIndex, 0) << "the step's group: the one the drag started from";

    // With Ctrl at the release: a copy, the source keeps its entry.
    PaletteTabState onHair;
    onHair.groupIndex = 1;
    // The undo took this window to group 0, and a drop lands in the group the target shows, so
    // Hair is chosen again.
    hair->SetState(onHair);
    drag(*skin, QStringLiteral("skin"));
    skin->EndDrag(MK_CONTROL, over(*skin, *hair));
    EXPECT_EQ(groupsOf(path), (std::vector<QString>{"Skin:3", "Hair:2"}));
}

TEST_F(ColorDataDragTest, CancelsAndRefusalsDropNothing)
{
    // B.kpl began as a copy, so the same value serves for both files.
    const std::vector<QString> before = groupsOf(path);
    struct Case {
        const char* what;
        UINT flags;
        bool overOther;
    };
    const Case cases[] = {
        {"right button", MK_RBUTTON, true},
        {"middle button", MK_MBUTTON, true},
        {"own list", 0, false},
    };
    for (const Case& c : cases) {
        drag(*skin, QStringLiteral("skin"));
        const QPoint at = c.overOther ? over(*skin, *elsewhere) : over(*skin, *skin);
        skin->DragMove(c.flags, at);
        // DragMove itself may end the drag when another button is down; EndDrag is called just for
        // a drag still running.
        if (skin->dragging)
            skin->EndDrag(c.flags, at);
        EXPECT_FALSE(skin->dragging) << c.what;
        EXPECT_EQ(groupsOf(path), before) << c.what;
        EXPECT_EQ(groupsOf(other), before) << c.what;
    }
    drag(*skin, QStringLiteral("skin"));
    skin->EndDrag(0, QPoint(-4000, -4000));
    EXPECT_EQ(groupsOf(path), before) << "over no colour list window";

    // The target's file was written elsewhere: its edit is refused, and
    // neither list changes.
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    f.close();
    drag(*skin, QStringLiteral("skin"));
    // Without Ctrl this is a move: were the source entry removed before the target took it, skin
    // would drop to two entries. The refusal must stop both halves.
    skin->EndDrag(0, over(*skin, *elsewhere));
    EXPECT_TRUE(boxWith(6025));
    EXPECT_EQ(groupsOf(path), before);
    EXPECT_EQ(texts(*skin).size(), 3u);
    EXPECT_EQ(texts(*elsewhere).size(), 3u);
}

TEST_F(ColorDataDragTest, CopiesKeepOneOfADuplicateAndAnEmptiedGroupGoes)
{
    drag(*hair, QStringLiteral("hair"));
    // elsewhere shows group 0, so the entry from Hair lands in Skin of the other file: three
    // entries become four and its own Hair keeps one.
    hair->EndDrag(MK_CONTROL, over(*hair, *elsewhere));
    EXPECT_EQ(groupsOf(other), (std::vector<QString>{"Skin:4", "Hair:1"}));
    EXPECT_EQ(groupsOf(path), (std::vector<QString>{"Skin:3", "Hair:1"}));

    // The same entry again: the one there is selected, no second one.
    drag(*hair, QStringLiteral("hair"));
    hair->EndDrag(MK_CONTROL, over(*hair, *elsewhere));
    EXPECT_EQ(groupsOf(other), (std::vector<QString>{"Skin:4", "Hair:1"}));
    EXPECT_EQ(elsewhere->items().GetSelectedTexts(), (std::vector<QString>{"hair"}));

    // A move still takes it from the source, whose group goes.
    drag(*hair, QStringLiteral("hair"));
    // hair was the last entry of its group, so the move removes group 1 and the window shows group
    // 0 with its three entries.
    hair->EndDrag(0, over(*hair, *elsewhere));
    EXPECT_EQ(groupsOf(path), (std::vector<QString>{"Skin:3"}));
    EXPECT_EQ(hair->groupIndex, 0) << "the neighbouring group";
    EXPECT_EQ(texts(*hair).size(), 3u);
}

} // namespace
