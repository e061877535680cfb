// The cut pane's own eyedropper page when its cut closes, on the real main
// frame offscreen: closing the cut closes the page's reference tabs (and
// leaves the frame's five eyedropper panes alone), and opening the cut
// again reopens the tabs its project file kept.
#include "pane/dockable/cut/cutpanel.h"

#include "frame_window/frame_fixture.h"

#include "afx/doc/recent_file_list.h"
#include "main/recent_file_lists.h"
#include "pane/dockable/cut/cuttabwnd.h"
#include "pane/dockable/cut/cuttabwnd_private.h"
#include "pane/dockable/spoit/spoitpanel.h"
#include "pane/dockable/spoit/spoittabwnd.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <memory>
#include <utility>

#include <gtest/gtest.h>

namespace Kestrova::FrameTest {
namespace {

class SpoitCutClose : public FrameFixture {
protected:
    // The recent-folder list is swapped in before the frame starts, so a cut opened by the test is
    // recorded in the fixture's own list.
    void SetUp() override
    {
        recentList =
            std::make_unique<CRecentFileList>(0, QStringLiteral("Recent Cut Folders"), QStringLiteral("File%d"), 16);
        oldList = std::exchange(theApp.recentCutFolders, recentList.get());
        FrameFixture::SetUp();
        // A reference stored in a section by an earlier test would come back as an extra tab and
        // upset the counts.
        for (int i = 0; i < 5; ++i)
            Property::spoitPanelSection(i).clear();
        ASSERT_TRUE(start());
        frame->widget()->resize(1100, 760);
        pane = frame->GetCutPanel();
        ASSERT_NE(pane, nullptr);
        cutRoot = tmp.filePath(QStringLiteral("cut"));
        picture = png(QStringLiteral("cut/_Paint/A/a0001.png"), qRgb(0x40, 0xA0, 0x40));
        reference = png(QStringLiteral("reference.png"), qRgb(0xE0, 0x60, 0x70));
    }
    // The order matters: the cut and the frame's pane are closed while their windows still exist,
    // and the application's list pointer is put back only after the frame is down. The fixture's
    // own list is freed later still, with the members, when nothing points at it.
    void TearDown() override
    {
        if (pane && pane->GetSafeHwnd() != nullHwnd)
            pane->CloseCut();
        if (SpoitPanel* framePane = frame ? frame->GetSpoitPanel(0) : nullptr)
            framePane->CloseAllTabs();
        FrameFixture::TearDown();
        theApp.recentCutFolders = oldList;
        recentListSections()[1]->path.reset();
    }
    fos::wpath_class png(const QString& relative, QRgb colour) const
    {
        const QString file = tmp.filePath(relative);
        // QImage::save does not create folders, so the nested path for the cut's picture has to be
        // made first.
        QDir().mkpath(QFileInfo(file).path());
        QImage image(64, 36, QImage::Format_ARGB32);
        image.fill(colour);
        image.save(file, "PNG");
        return fos::wpath_class(file);
    }
    SpoitPanel& cutReferencePage() const { return pane->tabWnd().d().referencePanel; }

    QTemporaryDir tmp;
    QString cutRoot;
    fos::wpath_class picture;
    fos::wpath_class reference;
    std::unique_ptr<CRecentFileList> recentList;
    CRecentFileList* oldList = nullptr;
    CutPanel* pane = nullptr;
};

} // namespace

TEST_F(SpoitCutClose, ClosingTheCutClosesItsReferenceTabsAndReopeningRestoresThem)
{
    SpoitPanel* framePane = frame->GetSpoitPanel(0);
    ASSERT_NE(framePane, nullptr);
    ASSERT_TRUE(framePane->OpenImageFile(reference));

    pane->OpenCut(fos::wpath_class(cutRoot));
    ASSERT_TRUE(pane->OpenDroppedImage(picture));
    ASSERT_TRUE(pane->OpenDroppedImage(reference));
    // This reference is taken once and read again after the close and the reopening, so the page's
    // tab window has to be the same object throughout.
    SpoitTabWnd& cutTabs = cutReferencePage().tabWnd();
    ASSERT_EQ(cutTabs.GetTabsNum(), 2);

    pane->CloseCut();
    EXPECT_EQ(cutTabs.GetTabsNum(), 0) << "the cut's reference images go with it";
    EXPECT_TRUE(cutTabs.views().empty());
    EXPECT_EQ(cutTabs.activeView(), nullptr);
    EXPECT_EQ(framePane->tabWnd().GetTabsNum(), 1) << "the frame's panes belong to no cut";
    // The stored list is checked as well as the tabs, since closing the cut must not rewrite the
    // section of a frame pane.
    EXPECT_EQ(Property::spoitPanelSection(0).size(), 1);

    // No image is opened by hand this time, so both tabs can only come from what was saved with
    // the cut.
    pane->OpenCut(fos::wpath_class(cutRoot));
    EXPECT_EQ(cutTabs.GetTabsNum(), 2) << "the project file kept the tabs";
}

} // namespace Kestrova::FrameTest
