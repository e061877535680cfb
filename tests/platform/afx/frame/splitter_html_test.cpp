// A static splitter of four views, and the HTML view: pages from the
// resources only, read back; file and network addresses refused.
#include "afx/doc/html_view.h"
#include "afx/frame/splitter.h"

#include "platform/afx/support/afx_fixture.h"

#include <QDir>
#include <QSplitter>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace {

// CreateView is given a runtime class and not an object, so the pane type needs DECLARE_DYNCREATE
// for the splitter to make it. The view adds nothing to CView because the tests look at panes, not
// at content.
struct PlainView : CView {
    DECLARE_DYNCREATE(PlainView)
};
IMPLEMENT_DYNCREATE(PlainView, CView)

TEST(Splitter, StaticPanesHoldTheirViewsAndIdealSizes)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(new QWidget));
    host.widget()->resize(400, 300);
    CSplitterWnd splitter;
    ASSERT_TRUE(splitter.CreateStatic(&host, 2, 2));
    // A grid with no rows is refused. A temporary splitter takes the call, so the one under test
    // keeps its 2 by 2 grid.
    EXPECT_FALSE(CSplitterWnd().CreateStatic(&host, 0, 1));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            ASSERT_TRUE(splitter.CreateView(r, c, RUNTIME_CLASS(PlainView), CSize{}, nullptr));
    // Rows count from 0, so with two rows the index 2 is the first one past the end.
    EXPECT_FALSE(splitter.CreateView(2, 0, RUNTIME_CLASS(PlainView), CSize{}, nullptr));
    EXPECT_NE(splitter.GetPane(1, 1), nullptr);
    // Unequal panes at (0, 1) and (1, 0) show that row and column are not swapped on the way to a
    // slot.
    EXPECT_NE(splitter.GetPane(0, 1), splitter.GetPane(1, 0));
    EXPECT_EQ(splitter.GetPane(2, 2), nullptr);
    splitter.widget()->resize(400, 300);
    host.widget()->show();
    AfxTest::runFor(10);
    // The arguments are index, ideal size and minimum. With 400 by 300 to share, 120 and 100 leave
    // room for the second column and row, so the ideal sizes can be met exactly once RecalcLayout
    // has applied them.
    splitter.SetColumnInfo(0, 120, 40);
    splitter.SetRowInfo(0, 100, 30);
    splitter.RecalcLayout();
    int current = 0, minimum = 0;
    splitter.GetColumnInfo(0, current, minimum);
    EXPECT_EQ(current, 120);
    EXPECT_EQ(minimum, 40);
    splitter.GetRowInfo(0, current, minimum);
    EXPECT_EQ(current, 100);
    splitter.DestroyWindow();
    host.DestroyWindow();
}

TEST(Splitter, AViewMadeOutOfOrderTakesItsOwnSlot)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(new QWidget));
    CSplitterWnd splitter;
    ASSERT_TRUE(splitter.CreateStatic(&host, 1, 3));
    // Column 2 comes first, when columns 0 and 1 have no view yet. Appending views as they arrive
    // would give the order 2, 0, 1 on screen.
    for (int c : {2, 0, 1})
        ASSERT_TRUE(splitter.CreateView(0, c, RUNTIME_CLASS(PlainView), CSize{}, nullptr));
    // The casts rely on the nesting of the widgets: the outer QSplitter holds the rows, and its
    // widget 0 is row 0, itself a QSplitter over that row's columns.
    auto* line = static_cast<QSplitter*>(static_cast<QSplitter*>(splitter.widget())->widget(0));
    ASSERT_EQ(line->count(), 3) << "no place holder is left";
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(line->widget(c), splitter.GetPane(0, c)->widget()) << c;
    splitter.DestroyWindow();
    host.DestroyWindow();
}

TEST(HtmlView, PagesComeFromTheResourcesOnly)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(new QWidget));
    auto* view = new CHtmlView;
    ASSERT_TRUE(view->Create(host.widget(), &host, 1, nullptr));
    ASSERT_TRUE(view->LoadFromResource(QStringLiteral("strings/ja.txt")));
    EXPECT_EQ(view->GetLocationURL(), QStringLiteral("qrc:/celvane/strings/ja.txt"));
    EXPECT_FALSE(view->browser()->toPlainText().isEmpty());
    EXPECT_TRUE(view->GetHtmlDocument().contains(QStringLiteral("<html")));
    EXPECT_FALSE(view->LoadFromResource(QStringLiteral("missing.html")));
    // A path that climbs with ".." must fail like a missing page, and not leave the resource
    // prefix.
    EXPECT_FALSE(view->LoadFromResource(QStringLiteral("../etc/passwd")));
    EXPECT_FALSE(view->Navigate(QStringLiteral("file:///etc/passwd")));
    EXPECT_FALSE(view->Navigate(QStringLiteral("https://example.com/")));
    EXPECT_EQ(view->GetLocationURL(), QStringLiteral("qrc:/celvane/strings/ja.txt"))
        << "a refused address changes nothing";
    // The blank page is the one address here that Navigate accepts, and it replaces the text
    // loaded before.
    EXPECT_TRUE(view->Navigate(QStringLiteral("about:blank")));
    EXPECT_TRUE(view->browser()->toPlainText().isEmpty());
    view->DestroyWindow();
    host.DestroyWindow();
}

} // namespace
