// The tab strip of a convert pane: opening, labels, closing with the
// question about modified tables, and the stored tabs.
#include "pane/dockable/convert/converttabwnd.h"

#include "common/property/frame_settings.h"
#include "convert_fixture.h"
#include "frame_window/support/icon_bundles.h"
#include "pane/dockable/convert/convertdatawnd.h"
#include "pane/dockable/convert/converttabview.h"

#include "main/celvane_app.h"
#include "main/recent_file_lists.h"

#include "afx/cmd/cmd_ui.h"
#include "common/ui/file_dialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QScrollBar>
#include <QWidget>

#include <optional>
#include <utility>

namespace ConvertTest {
namespace {

// Runs a ConvertTabWnd through opening, labelling, closing, saving and restoring its tabs, with
// real table files written under the fixture's root. Message boxes and file dialogs are answered
// from queues the tests fill beforehand, so a queue has to be set before the call that asks.
// Stored tabs are checked through the settings section of the fixture's kind, which RestoreState
// reads and SaveState rewrites. Two tests also replace members of the global theApp and put them
// back themselves.
struct Host : CWnd {
    Host() { CreateEx(new QWidget, nullptr, 0); }
};

class ConvertTabWndTest : public ConvertFixture {
protected:
    void SetUp() override
    {
        ConvertFixture::SetUp();
        TestIcons::listBundles({IconDLL(0).iconSize});
        Property::frameSettings().panelIconSize.set(0);
        tabs = std::make_unique<ConvertTabWnd>(&cut, &kind);
        // A fatal failure here keeps the test body from running on a strip without a window.
        ASSERT_TRUE(tabs->Create(&host));
        tabs->widget()->resize(500, 500);
    }
    // A saved table file of the kind.
    fos::wpath_class table(const char* name)
    {
        ConvertData data(nullptr, kind);
        data.NewTable();
        const fos::wpath_class path = root() / name;
        // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function
        // returning a path cannot do.
        EXPECT_TRUE(data.SaveAs(path));
        return path;
    }
    QString label(int i) const
    {
        QString text;
        tabs->GetTabLabel(i, text);
        return text;
    }
    Property::ConvertPanelSection& section() { return Property::convertPanelSection(kind); }

    Host host;
    CutPath cut;
    int kind = 1;
    // Declared last and so destroyed first, while the host, cut and kind it was given are still
    // alive.
    std::unique_ptr<ConvertTabWnd> tabs;
};

TEST_F(ConvertTabWndTest, SameFileTwiceActivatesItsTab)
{
    const auto a = table("alpha.tolmi_convert"), b = table("beta.tolmi_convert");
    ASSERT_TRUE(tabs->OpenTable(a, 0));
    ASSERT_TRUE(tabs->OpenTable(b, 0));
    EXPECT_EQ(tabs->GetActiveTab(), 1);
    // a already sits in tab 0, so the call succeeds without a third tab and moves the active tab
    // from 1 back to 0.
    EXPECT_TRUE(tabs->OpenTable(a, 0));
    EXPECT_EQ(tabs->GetTabsNum(), 2);
    EXPECT_EQ(tabs->GetActiveTab(), 0);
    EXPECT_EQ(tabs->activeView()->GetPath(), a);
    EXPECT_FALSE(tabs->OpenTable(root() / "missing.tolmi_convert", 0));
    // Saving onto a file open in a tab is refused.
    EXPECT_FALSE(tabs->SaveTableAs(b));
    // The refusal is also told to the user in a box, not by the return value alone.
    EXPECT_TRUE(saw(6388));
}

TEST_F(ConvertTabWndTest, LabelModes)
{
    ASSERT_TRUE(tabs->OpenTable(table("abcde.tolmi_convert"), 0));
    // A positive mode n keeps the first n characters of the file name without its extension, a
    // negative one the last n, and 0 the whole name: for abcde, 2 gives ab and -3 gives cde.
    const struct {
        int mode;
        const char* label;
    } cases[] = {{2, "ab"}, {-3, "cde"}, {0, "abcde"}};
    for (const auto& c : cases) {
        tabs->SetTabLabelMode(c.mode);
        EXPECT_EQ(label(0), QString::fromUtf8(c.label));
    }
    tabs->activeView()->data().modified = true;
    tabs->SetTabLabelMode(3);
    // The star is added after the cut and does not count towards it: mode 3 leaves abc, then the
    // star follows.
    EXPECT_EQ(label(0), QStringLiteral("abc*"));
}

TEST_F(ConvertTabWndTest, CloseAllAsksForModifiedTables)
{
    ASSERT_TRUE(tabs->OpenTable(table("a.tolmi_convert"), 0));
    ASSERT_TRUE(tabs->OpenTable(table("b.tolmi_convert"), 0));
    ASSERT_TRUE(tabs->OpenTable(table("c.tolmi_convert"), 0));
    tabs->views()[0]->data().modified = true;
    tabs->views()[2]->data().modified = true;
    // One answer is enough for two modified tables: the cancel ends the questions, so a is never
    // asked about and one box is counted.
    answers = {IDCANCEL};
    tabs->CloseAllTabs();
    // b closed unasked; c asked first and cancelled: a and c stay.
    ASSERT_EQ(tabs->GetTabsNum(), 2);
    EXPECT_EQ(boxes.size(), 1u);
    answers = {IDNO, IDNO};
    tabs->CloseAllTabs();
    EXPECT_EQ(tabs->GetTabsNum(), 0);
    // With no tab left the active view is null, so callers have to check it.
    EXPECT_EQ(tabs->activeView(), nullptr);
}

TEST_F(ConvertTabWndTest, RestoreState)
{
    // Every stored file missing: one new table.
    section().add(root() / "gone1.tolmi_convert", 0);
    section().add(root() / "gone2.tolmi_convert", 0);
    // The counter supplies the number in the title of the next new table, here 4.
    section().newTableCounter.set(4);
    tabs->RestoreState();
    ASSERT_EQ(tabs->GetTabsNum(), 1);
    EXPECT_EQ(label(0), QStringLiteral("新規4"));
    EXPECT_EQ(section().size(), 2) << "the stored list stays until the next change";
    // Saving rewrites the list from the open tabs. The one open tab has no path, so the two stored
    // entries become none.
    tabs->SaveState();
    EXPECT_EQ(section().size(), 0) << "an untitled table is not stored";

    // A stored index past the tabs leaves the last opened one active.
    const auto a = table("a.tolmi_convert"), b = table("b.tolmi_convert");
    section().clear();
    section().add(a, 0);
    section().add(b, 0);
    section().setActiveTab(5);
    // The untitled tab from the first half is still open here; the count of 2 afterwards shows
    // that a restore replaces the open tabs instead of adding to them.
    tabs->RestoreState();
    ASSERT_EQ(tabs->GetTabsNum(), 2);
    EXPECT_EQ(tabs->GetActiveTab(), 1);
    tabs->SaveState();
    EXPECT_EQ(section().size(), 2);
    // The save writes the real index 1 over the stored 5.
    EXPECT_EQ(section().activeTab(), 1);
}

// A recovery save stores the tabs without reading their lists' scroll
// positions; an ordinary save keeps them.
TEST_F(ConvertTabWndTest, ARecoverySaveStoresTheTabsAtTheTop)
{
    ConvertData data(nullptr, kind);
    data.NewTable();
    // Each row gets its own pair of colours, and 200 of them are more than the 500 pixel high
    // strip can show at once.
    for (std::uint32_t i = 0; i < 200; ++i)
        data.table.AddRow(0x10000u + i, 0x20000u + i, true, true);
    const fos::wpath_class path = root() / "long.tolmi_convert";
    ASSERT_TRUE(data.SaveAs(path));
    ASSERT_TRUE(tabs->OpenTable(path, 0));
    tabs->widget()->show();
    QApplication::processEvents();
    QScrollBar* bar = tabs->activeView()->editor().m_tableList.view()->verticalScrollBar();
    // Without a scroll range the position would stay 0, and the recovery case below would pass
    // without testing anything.
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    // The ordinary save comes first, so the recovery save has to replace a stored positive
    // position, not merely leave an empty one alone.
    const struct {
        bool recovering;
        bool scrolled;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        const bool before = std::exchange(theApp.recoveryRunning, c.recovering);
        tabs->SaveState();
        // Put back before the assertions, since a failing ASSERT leaves the function and the
        // global flag would stay changed for later tests.
        theApp.recoveryRunning = before;
        fos::wpath_class stored;
        std::int32_t scroll = -1;
        ASSERT_TRUE(section().get(0, stored, scroll));
        EXPECT_EQ(stored, path);
        EXPECT_EQ(scroll > 0, c.scrolled) << "recovering " << c.recovering << ", scroll " << scroll;
    }
}

// A save as and an open through the dialogs, the recent list they fill,
// and an entry whose file went away.
TEST_F(ConvertTabWndTest, DialogsAndRecentList)
{
    CRecentFileList* list = CreateRecentFileList(*recentListSections()[6], 16);
    ASSERT_NE(list, nullptr);
    CRecentFileList* before = std::exchange(theApp.recentConvertTables1, list);
    std::vector<QString> chosen;
    std::vector<QString> titles;
    auto previous =
        Dialog::setFileDialogHook([&](const Dialog::FileRequest& request) -> std::optional<Dialog::FileAnswer> {
            titles.push_back(request.title);
            // An empty queue acts as a cancelled dialog; otherwise each queued path answers one
            // request and is then removed.
            if (chosen.empty())
                return std::nullopt;
            Dialog::FileAnswer answer;
            answer.paths = {chosen.front()};
            chosen.erase(chosen.begin());
            return answer;
        });

    ASSERT_TRUE(tabs->NewTable());
    EXPECT_FALSE(tabs->SaveTable()) << "untitled: the save asks for a name, cancelled";
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0], LoadStringToWstr(3185) + LoadStringToWstr(6274));
    const fos::wpath_class saved = root() / "s.tolmi_convert";
    chosen = {saved.toQString()};
    tabs->activeView()->data().modified = true;
    EXPECT_TRUE(tabs->SaveTable());
    EXPECT_TRUE(fos::is_regular(saved));
    ASSERT_GE(list->GetSize(), 1);
    EXPECT_EQ(fos::wpath_class((*list)[0]), saved);

    const auto other = table("o.tolmi_convert");
    chosen = {other.toQString()};
    // The command gets its path from the one answer queued above.
    tabs->OnCmdMsg(33458, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(tabs->GetTabsNum(), 2);
    EXPECT_EQ(fos::wpath_class((*list)[0]), other) << "opened files join the list first";

    // The recent entry of the saved table opens it again after a close;
    // one whose file was deleted does nothing and says nothing.
    tabs->CloseAllTabs();
    // Emptied so that the last check on boxes covers only the two recent-list commands.
    boxes.clear();
    // The list now holds o at index 0 and s at index 1; 33440 opens the first entry and 33441 the
    // second.
    tabs->OnCmdMsg(33441, CN_COMMAND, nullptr, nullptr);
    ASSERT_EQ(tabs->GetTabsNum(), 1);
    EXPECT_EQ(tabs->activeView()->GetPath(), saved);
    QFile::remove(other.toQString());
    tabs->OnCmdMsg(33440, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(tabs->GetTabsNum(), 1);
    EXPECT_TRUE(boxes.empty());

    // The hook refers to chosen and titles by reference, so it has to be replaced before they go
    // out of scope.
    Dialog::setFileDialogHook(previous);
    // The application gets its own list back before this one is deleted, so it never points to a
    // freed list.
    theApp.recentConvertTables1 = before;
    delete list;
}

} // namespace
} // namespace ConvertTest
