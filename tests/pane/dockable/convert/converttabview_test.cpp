// One tab of a convert pane: its layout of the editor and the refreshes
// after table operations.
#include "pane/dockable/convert/converttabview.h"

#include "common/property/frame_settings.h"
#include "convert_fixture.h"
#include "frame_window/support/icon_bundles.h"
#include "pane/dockable/convert/convertdatawnd.h"
#include "pane/toolbar/d2dspoitcolorwnd.h"

#include <QImage>
#include <QWidget>

namespace ConvertTest {
namespace {

// Drives a ConvertTabView by direct calls, over a cut folder that holds the painted cel A. Each
// test makes its view on the fixture's shared cut and kind, creates it under the host window, and
// compares what the view reports with its table data and its editor. The views are locals of the
// tests, so they are gone before the cut and kind whose addresses they were given.
struct Host : CWnd {
    Host() { CreateEx(new QWidget, nullptr, 0); }
};

class ConvertTabViewTest : public ConvertFixture {
protected:
    void SetUp() override
    {
        ConvertFixture::SetUp();
        TestIcons::listBundles({IconDLL(0).iconSize});
        Property::frameSettings().panelIconSize.set(0);
        paintCels({"A"});
        // Assigned after paintCels, so the path is made over a folder that already holds the cel.
        cut = CutPath(cutDir());
    }
    Host host;
    CutPath cut;
    int kind = 1;
};

TEST_F(ConvertTabViewTest, FirstSizeAddsOneRow)
{
    ConvertTabView view(&cut, &kind, QStringLiteral("新規1"));
    view.OnSize(0, 100, 100); // before the editor exists
    EXPECT_EQ(view.layoutRows(), 0);
    ASSERT_TRUE(view.Create(&host));
    EXPECT_TRUE(view.created());
    view.widget()->resize(500, 400);
    view.OnSize(0, 500, 400);
    EXPECT_EQ(view.layoutRows(), 1);
    EXPECT_EQ(view.editor().widget()->geometry(), QRect(0, 0, 500, 400));
    view.widget()->resize(420, 300);
    view.OnSize(0, 420, 300);
    // The first size after Create added the row; a later one adds none, while the editor still
    // goes from 500x400 to 420x300.
    EXPECT_EQ(view.layoutRows(), 1);
    EXPECT_EQ(view.editor().widget()->size(), QSize(420, 300));
}

TEST_F(ConvertTabViewTest, TableOperationsRefreshTheEditor)
{
    ConvertTabView view(&cut, &kind, QStringLiteral("新規1"));
    ASSERT_TRUE(view.Create(&host));
    ASSERT_TRUE(view.NewTable());
    EXPECT_EQ(view.GetName(), QStringLiteral("新規1"));
    const fos::wpath_class file = root() / "t1.tolmi_convert";
    ASSERT_TRUE(view.SaveAs(file));
    EXPECT_EQ(view.GetName(), QStringLiteral("t1.tolmi_convert"));
    EXPECT_TRUE(view.HasPath());

    // An insert appends the other file's rows and keeps the path; the list
    // shows them.
    const int rows = view.data().table.count();
    // The view inserts the very file it was saved to, so n rows become 2n.
    EXPECT_TRUE(view.InsertTables(file));
    EXPECT_EQ(view.data().table.count(), 2 * rows);
    EXPECT_EQ(view.editor().m_tableList.GetItemCount(), 2 * rows);
    EXPECT_EQ(view.GetPath(), file);
    EXPECT_FALSE(view.InsertTables(root() / "missing.tolmi_convert"));
    EXPECT_EQ(view.data().table.count(), 2 * rows);

    view.ClearPath();
    EXPECT_FALSE(view.HasPath());

    ConvertTabView other(&cut, &kind, QString());
    ASSERT_TRUE(other.Create(&host));
    // A failed open returns false and leaves the view able to open the next file.
    EXPECT_FALSE(other.Open(root() / "missing.tolmi_convert"));
    EXPECT_TRUE(other.Open(file));
    EXPECT_EQ(other.GetName(), QStringLiteral("t1.tolmi_convert"));
    EXPECT_FALSE(other.IsModified());
}

} // namespace
} // namespace ConvertTest
