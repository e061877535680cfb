/*
 * Builds frames and toolbars in a test process, loads button images into shared or local image
 * lists, and checks the counts, indices, sizes and pixels that come out. The fixture swaps in its
 * own icon sizes and puts the global state back afterwards, so a size index given to IconDLL has a
 * fixed meaning in the tests. The usual path is to create bars, open a bundle, load the strips
 * into a normal and a disabled list, then lay out the bars so their buttons pick up icons.
 */
#include "frame_window/toolbar_images.h"

#include "afx/res/resources.h"
#include "common/property/main.h"
#include "frame_window/support/icon_bundles.h"
#include "main/celvane_app.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <gtest/gtest.h>

#include <array>

using namespace Kestrova;

namespace {

// The non-separator buttons of a toolbar resource.
std::vector<UINT> commandsOf(UINT idr)
{
    // Ids keep their button order, which is also the order of images in the strip, so a position
    // in this vector doubles as an image index. A zero id marks a separator and takes up no image.
    std::vector<UINT> out;
    for (UINT id : AfxResources().toolbars.at(idr).buttons)
        if (id)
            out.push_back(id);
    return out;
}

// Holds one frame and the bars made on it. The icon sizes, the application palette and the
// CMFCToolBar lists are process-wide, so SetUp saves or clears them, and TearDown restores the
// first two.
class ToolBarImages : public testing::Test {
protected:
    void SetUp() override
    {
        // The copy has to be taken before the overwrite below, or TearDown would restore the test
        // sizes.
        saved_ = std::to_array(iconSizes);
        const int sizes[5] = {16, 20, 24, 32, 40};
        std::copy(std::begin(sizes), std::end(sizes), iconSizes);
        // Only sizes 16 and 24 get a bundle. IconDLL takes an index into iconSizes, so 0 opens 16
        // and 2 opens 24, while 1 (size 20) fails to load.
        TestIcons::listBundles({16, 24});
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->LoadFrame(0));
        frame->setClientWidget(new QLabel(QStringLiteral("client")));
        savedPalette_ = QApplication::palette();
        // The lists are static and would otherwise carry images over from an earlier test.
        CMFCToolBar::GetImages().Clear();
        CMFCToolBar::GetDisabledImages().Clear();
    }
    void TearDown() override
    {
        // The bars were created on the frame, so they go before it is destroyed.
        bars.clear();
        frame->DestroyWindow();
        QApplication::setPalette(savedPalette_);
        std::copy(saved_.begin(), saved_.end(), iconSizes);
        AfxSetCheckedFiles(QString(), {});
        IconDLL::resetForTests();
    }
    ToolBarBase& addBar(UINT idr, UINT idb, UINT idw)
    {
        bars.push_back(std::make_unique<ToolBarBase>(idr, idb, idw, idw));
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function
        // returns a reference. That reference stays valid as the vector grows, since only the
        // unique_ptr moves.
        EXPECT_TRUE(bars.back()->Create(frame));
        return *bars.back();
    }
    // Non-owning pointers in creation order. The order matters: it decides where each bar's images
    // start in a shared list.
    std::vector<ToolBarBase*> barList() const
    {
        std::vector<ToolBarBase*> out;
        for (const auto& bar : bars)
            out.push_back(bar.get());
        return out;
    }
    CFrameWnd* frame = nullptr;
    std::vector<std::unique_ptr<ToolBarBase>> bars;
    std::array<int, 5> saved_{};
    QPalette savedPalette_;
};

} // namespace

TEST_F(ToolBarImages, SharedListsHoldEveryBarsStripsAndEachCommandTakesItsFirstImage)
{
    // 382 and 128 share commands (undo, redo); 382 comes first.
    ToolBarBase& tools = addBar(382, 4478, 3102);
    ToolBarBase& main = addBar(128, 4224, 59392);
    const IconDLL icons(2);
    ASSERT_TRUE(icons.IsLoaded());
    ASSERT_TRUE(
        LoadSharedToolBarImages(barList(), icons, &CMFCToolBar::GetImages(), &CMFCToolBar::GetDisabledImages()));
    LayOutToolBars(barList());

    const std::vector<UINT> first = commandsOf(382), second = commandsOf(128);
    // Strips are appended whole, so a shared command has two images in the list and is counted
    // twice.
    EXPECT_EQ(CMFCToolBar::GetImages().GetCount(), int(first.size() + second.size()));
    EXPECT_EQ(CMFCToolBar::GetDisabledImages().GetCount(), CMFCToolBar::GetImages().GetCount());
    EXPECT_EQ(CMFCToolBar::GetImages().GetImageSize().cx, 24);
    for (std::size_t i = 0; i < second.size(); ++i) {
        const auto inFirst = std::find(first.begin(), first.end(), second[i]);
        // With 10 commands in the first bar, an unshared command at i = 3 is expected at 13, while
        // one that is also third in the first bar is expected at 2.
        const int expected = inFirst != first.end() ? int(inFirst - first.begin()) : int(first.size() + i);
        EXPECT_EQ(CMFCToolBar::GetDefaultImage(second[i]), expected) << second[i];
    }
    // Laid out, both bars show the images: a button's icon has a disabled
    // look of its own.
    for (ToolBarBase* bar : {&tools, &main})
        for (int i = 0; i < bar->GetCount(); ++i) {
            const CMFCToolBarButton* button = bar->GetButton(i);
            if (button->IsSeparator())
                continue;
            const QIcon icon = button->action()->icon();
            ASSERT_FALSE(icon.isNull()) << button->m_nID;
            const QImage on = icon.pixmap(24, QIcon::Normal).toImage();
            const QImage off = icon.pixmap(24, QIcon::Disabled).toImage();
            EXPECT_NE(on, off) << button->m_nID;
        }

    // Loading again at another size replaces rather than appends.
    const IconDLL small(0);
    ASSERT_TRUE(
        LoadSharedToolBarImages(barList(), small, &CMFCToolBar::GetImages(), &CMFCToolBar::GetDisabledImages()));
    EXPECT_EQ(CMFCToolBar::GetImages().GetCount(), int(first.size() + second.size()));
    EXPECT_EQ(CMFCToolBar::GetImages().GetImageSize().cx, 16);
}

TEST_F(ToolBarImages, DarkThemesWhitenTheNormalImagesOnly)
{
    addBar(128, 4224, 59392);
    const IconDLL icons(0);
    // QPalette derives the other colours from this one button colour; the assertion below confirms
    // that the result counts as dark before anything is loaded.
    QApplication::setPalette(QPalette(QColor(40, 40, 40)));
    ASSERT_TRUE(Property::SetUpData::IsWindowDarkFase());
    CMFCToolBarImages normal, disabled;
    ASSERT_TRUE(LoadSharedToolBarImages(barList(), icons, &normal, &disabled));
    // Both sides are converted to ARGB32 so that pixels and whole images compare in one format.
    const QImage raw = icons.LoadBitmap(128).convertToFormat(QImage::Format_ARGB32);
    // The disabled strip's id is the normal strip's id plus 4096: 128 gives 4224, the second id
    // passed to addBar.
    const QImage rawOff = icons.LoadBitmap(128 + 4096).convertToFormat(QImage::Format_ARGB32);
    const QImage whitened = normal.strip().convertToFormat(QImage::Format_ARGB32);
    const QImage off = disabled.strip().convertToFormat(QImage::Format_ARGB32);
    int transparent = 0;
    for (int y = 0; y < raw.height(); ++y)
        for (int x = 0; x < raw.width(); ++x)
            if (qAlpha(raw.pixel(x, y)) == 0) {
                ++transparent;
                // Opaque white in ARGB: transparent pixels of the normal strip are filled in,
                // while the disabled strip keeps its own value at the same place.
                EXPECT_EQ(whitened.pixel(x, y), 0xFFFFFFFFu);
                EXPECT_EQ(off.pixel(x, y), rawOff.pixel(x, y));
            }
    // Without a transparent pixel the loop would have checked nothing and still passed.
    EXPECT_GT(transparent, 0);

    // A light theme keeps the images as drawn.
    QApplication::setPalette(QPalette(QColor(230, 230, 230)));
    ASSERT_TRUE(LoadSharedToolBarImages(barList(), icons, &normal, &disabled));
    EXPECT_EQ(normal.strip().convertToFormat(QImage::Format_ARGB32), raw);
}

TEST_F(ToolBarImages, RefusalsForMissingBarsListsAndStrips)
{
    ToolBarBase& main = addBar(128, 4224, 59392);
    const IconDLL icons(0);
    CMFCToolBarImages normal, disabled;
    EXPECT_FALSE(LoadToolBarImages(nullptr, icons, false, &normal, &disabled));
    EXPECT_FALSE(LoadToolBarImages(&main, icons, false, nullptr, &disabled));
    EXPECT_FALSE(LoadToolBarImages(&main, icons, false, &normal, nullptr));
    // One null entry refuses the whole call, even though a valid bar comes before it.
    EXPECT_FALSE(LoadSharedToolBarImages({&main, nullptr}, icons, &normal, &disabled));
    // A bar whose strips the bundle does not hold.
    ToolBarBase unknown(128, 9999, 3199, 3199);
    EXPECT_FALSE(LoadToolBarImages(&unknown, icons, false, &normal, &disabled));
    // A bundle that could not be opened holds nothing.
    const IconDLL unopened(1);
    ASSERT_FALSE(unopened.IsLoaded());
    EXPECT_FALSE(LoadSharedToolBarImages({&main}, unopened, &normal, &disabled));

    // One bar's own lists, replaced and then appended to.
    ASSERT_TRUE(LoadToolBarImages(&main, icons, false, &normal, &disabled));
    // The third argument chooses between replacing (false) and appending (true), so the second
    // load doubles both lists.
    const int count = normal.GetCount();
    EXPECT_EQ(count, int(commandsOf(128).size()));
    ASSERT_TRUE(LoadToolBarImages(&main, icons, true, &normal, &disabled));
    EXPECT_EQ(normal.GetCount(), 2 * count);
    EXPECT_EQ(disabled.GetCount(), 2 * count);
}

TEST_F(ToolBarImages, AFrameShowsItsBarsAndMenusWithTheBundlesImages)
{
    CFrameWnd* shown = new CFrameWnd;
    ASSERT_TRUE(shown->LoadFrame(128));
    shown->setClientWidget(new QLabel(QStringLiteral("MDI")));
    CMFCMenuBar menuBar;
    ASSERT_TRUE(menuBar.CreateEx(shown));
    std::vector<std::unique_ptr<ToolBarBase>> own;
    std::vector<ToolBarBase*> list;
    UINT idw = 3300;
    for (UINT idr : {128u, 382u, 394u}) {
        // The strip ids come out as 4224, 4478 and 4490, and the bars take window ids 3300 to
        // 3302.
        own.push_back(std::make_unique<ToolBarBase>(idr, idr + 4096, idw, idw));
        ++idw;
        ASSERT_TRUE(own.back()->Create(shown));
        list.push_back(own.back().get());
    }
    // Two bundles are open at once: 24 pixel images for the bars and 16 pixel ones for the menus,
    // each loaded into its own pair of lists.
    const IconDLL icons(2), menuIcons(0);
    ASSERT_TRUE(LoadSharedToolBarImages(list, icons, &CMFCToolBar::GetImages(), &CMFCToolBar::GetDisabledImages()));
    ASSERT_TRUE(
        LoadSharedToolBarImages(list, menuIcons, &CMFCToolBar::GetMenuImages(), &CMFCToolBar::GetDisabledMenuImages()));
    LayOutToolBars(list);
    // Runs after the menu lists are filled, since the menu items take their icons from them.
    menuBar.UpdateMenuImages();
    shown->widget()->resize(900, 260);
    shown->widget()->show();
    const QImage grab = shown->widget()->grab().toImage();
    const QString folder = QDir::temp().filePath(QStringLiteral("celvane-frame-grabs"));
    QDir().mkpath(folder);
    // The picture is written for viewing by eye; no assertion depends on it.
    grab.save(folder + QStringLiteral("/frame-toolbar-images.png"));
    // The open command's menu item carries the small image of its button.
    QAction* open = nullptr;
    // Searches only the items directly inside each top-level menu, not those in nested submenus.
    for (QAction* top : menuBar.menuBar()->actions())
        if (top->menu())
            for (QAction* item : top->menu()->actions())
                if (CMenu::commandOf(item) == 57601)
                    open = item;
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(open->icon().isNull());
    EXPECT_EQ(CMFCToolBar::GetMenuImages().GetImageSize().cx, 16);
    // Same order as in TearDown: bars first, then the frame they were created on.
    own.clear();
    shown->DestroyWindow();
}
