/*
 * Checks how IconDLL picks its sizes, opens only bundles that match the list of checked files, and
 * hands out toolbar strips from them. Each test sets the file list first and constructs IconDLL
 * afterwards, with an index into the global table iconSizes. The table, the file list, the error
 * entries and the state inside IconDLL are shared by the whole process, so the fixture resets or
 * restores them around each test.
 */
#include "frame_window/icon_dll.h"

#include "afx/res/resources.h"
#include "common/error/error_msg_dlg.h"
#include "frame_window/support/icon_bundles.h"
#include "main/celvane_app.h"
#include "support/event_pump.h"

#include <QDialog>

#include <gtest/gtest.h>

#include <array>

using namespace Kestrova;

namespace {

using TestIcons::listed;

std::size_t entriesOf(unsigned id)
{
    std::uint64_t generation = 0;
    std::size_t count = 0;
    for (const auto& entry : Kestrova::theErrDlg.entries().from(0, generation))
        count += entry.id == id;
    return count;
}

class IconBundles : public testing::Test {
protected:
    void SetUp() override
    {
        saved_ = std::to_array(Kestrova::iconSizes);
        // Refusals are reported once a run, so a test that counts reports has to start from fresh
        // state.
        IconDLL::resetForTests();
        Kestrova::theErrDlg.entries().clear();
    }
    void TearDown() override
    {
        std::copy(saved_.begin(), saved_.end(), Kestrova::iconSizes);
        AfxSetCheckedFiles(QString(), {});
        IconDLL::resetForTests();
        // A refused bundle's report shows the error window: it must not keep
        // the focus from later tests.
        Kestrova::theErrDlg.entries().clear();
        if (Kestrova::theErrDlg.HasWindow())
            Kestrova::theErrDlg.window()->hide();
    }
    std::array<int, 5> saved_{};
};

} // namespace

TEST_F(IconBundles, SizesFollowTheScaledTable)
{
    struct Case {
        std::array<int, 5> sizes;
        int index, icon, button;
    };
    // The last index is past the table and gives its last size, 40. The button's margin follows
    // the table's scale, not the icon: 7 for the table starting at 16, 9 for 20 (7 * 1.25 = 8.75,
    // rounded) and 14 for 32. A 40 pixel icon therefore has a 47 pixel button in one table and a
    // 54 pixel one in another.
    const Case cases[] = {
        {{16, 20, 24, 32, 40}, 0, 16, 23}, {{16, 20, 24, 32, 40}, 4, 40, 47}, {{20, 24, 30, 40, 48}, 2, 30, 39},
        {{32, 40, 48, 64, 80}, 1, 40, 54}, {{16, 20, 24, 32, 40}, 9, 40, 47},
    };
    // No bundle is listed, which shows that the sizes are set even when no bundle can be opened.
    AfxSetCheckedFiles(QStringLiteral(CELVANE_BIN_DIR), {});
    for (const Case& c : cases) {
        std::copy(c.sizes.begin(), c.sizes.end(), Kestrova::iconSizes);
        const IconDLL icons(c.index);
        EXPECT_EQ(icons.iconSize, c.icon);
        EXPECT_EQ(icons.imageSize.cx, c.icon);
        EXPECT_EQ(icons.imageSize.cy, c.icon);
        EXPECT_EQ(icons.buttonSize.cx, c.button) << c.icon;
        EXPECT_EQ(icons.buttonSize.cy, c.button) << c.icon;
    }
}

TEST_F(IconBundles, ListedBundlesOpenAndHoldEachToolbarsStrips)
{
    AfxSetCheckedFiles(QStringLiteral(CELVANE_BIN_DIR), {listed(16), listed(40)});
    for (int index : {0, 4}) {
        const IconDLL icons(index);
        ASSERT_TRUE(icons.IsLoaded()) << icons.iconSize;
        for (const auto& [id, bar] : AfxResources().toolbars) {
            // Entries of 0 have no picture and are not counted. Five other buttons at size 16 make
            // a strip of 80 x 16, and a bar without any still has a strip one icon wide.
            const int buttons =
                int(std::count_if(bar.buttons.begin(), bar.buttons.end(), [](unsigned b) { return b; }));
            const QImage normal = icons.LoadBitmap(id);
            ASSERT_FALSE(normal.isNull()) << id;
            EXPECT_EQ(normal.size(), QSize(icons.iconSize * std::max(1, buttons), icons.iconSize)) << id;
            // The disabled strip is the toolbar's number + 4096, but two
            // panel bars have numbers of their own.
            const unsigned disabled = id == 486 ? 4587 : id == 487 ? 4588 : id + 4096;
            // For bar 486 the usual sum would be 4582, but its strip is 4587.
            EXPECT_EQ(icons.LoadBitmap(disabled).size(), normal.size()) << id;
        }
        EXPECT_TRUE(icons.LoadBitmap(1).isNull());
    }
    EXPECT_EQ(entriesOf(5869), 0u);
}

TEST_F(IconBundles, UnlistedOrChangedBundlesAreRefusedAndReportedOnce)
{
    CheckedFile changed = listed(24);
    // One flipped bit in the digest is enough: the file itself is untouched and its size is
    // listed, yet it must not open.
    changed.sha256[0] = char(changed.sha256[0] ^ 1);
    AfxSetCheckedFiles(QStringLiteral(CELVANE_BIN_DIR), {listed(16), changed});
    const IconDLL unlisted(1);
    EXPECT_FALSE(unlisted.IsLoaded());
    EXPECT_TRUE(unlisted.LoadBitmap(394).isNull());
    const IconDLL wrongDigest(2);
    EXPECT_FALSE(wrongDigest.IsLoaded());
    // A listed bundle still opens after two others were refused.
    EXPECT_TRUE(IconDLL(0).IsLoaded());
    EXPECT_EQ(entriesOf(5869), 1u) << "one report a run";
}

TEST_F(IconBundles, AStripIsDecodedOnceUntilTheEventLoopWaits)
{
    AfxSetCheckedFiles(QStringLiteral(CELVANE_BIN_DIR), {listed(16), listed(24)});
    const unsigned id = AfxResources().toolbars.begin()->first;
    // The IconDLL is a temporary that is gone after this statement, so the decoded strip has to be
    // kept outside the object for the next load to find it. Equal cache keys mean that two QImages
    // share the same data.
    const QImage first = IconDLL(0).LoadBitmap(id);
    ASSERT_FALSE(first.isNull());
    // Another IconDLL of the size (the menus' and the tool bars' at a start)
    // shares the decoded strip; another size has its own.
    EXPECT_EQ(IconDLL(0).LoadBitmap(id).cacheKey(), first.cacheKey()) << "decoded again";
    const QImage larger = IconDLL(2).LoadBitmap(id);
    EXPECT_EQ(larger.height(), 24);
    EXPECT_NE(larger.cacheKey(), first.cacheKey());
    // Once the loop has waited the strips are let go: a later load decodes
    // the same pixels anew.
    Kestrova::Test::pumpEvents(5);
    const QImage later = IconDLL(0).LoadBitmap(id);
    EXPECT_NE(later.cacheKey(), first.cacheKey()) << "kept past the wait";
    // This compares pixels, whereas the key above tells the two decodings apart.
    EXPECT_EQ(later, first);
}
