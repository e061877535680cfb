// The preview window offscreen over PNG files in a temporary cut: slots
// kept per file and compared exactly, a missing file, Clear, the grey
// empty window, and the colour-conversion preview's converted copies,
// handed out while the source file stays as it was.
#include "d2d/d2dbmpwnd.h"

#include "afx/app/winapp.h"
#include "common/error/error_msg_dlg.h"
#include "common/strings/string_table.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "lib/image/view_bitmap.h"
#include "pane/dockable/navigator/NavigatorBar.h"
#include "pane/dockable/wnd/ScaleSlider.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Kestrova;

namespace {

struct PreviewFixture {
    PreviewFixture()
    {
        parent.resize(240, 180);
        EXPECT_TRUE(wnd.Create(nullptr, 512));
        wnd.widget()->setParent(&parent);
        wnd.widget()->setGeometry(0, 0, 240, 180);
        parent.show();
        QCoreApplication::processEvents();
        previousBox = AfxSetMessageBoxHook([this](const QString& text, const QString&, unsigned) {
            boxes << text;
            return int(IDOK);
        });
    }
    ~PreviewFixture()
    {
        AfxSetMessageBoxHook(previousBox);
        wnd.DestroyWindow();
    }
    fos::wpath_class png(const QString& name, QRgb colour, int w = 40, int h = 30) const
    {
        const QString dir = tmp.path() + QStringLiteral("/cut/_Paint/A");
        QDir().mkpath(dir);
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(colour);
        for (int x = 0; x < 10; ++x)
            image.setPixel(x, 0, qRgb(0, 0, 255));
        image.save(dir + u'/' + name);
        return fos::wpath_class(dir + u'/' + name);
    }
    QImage grab(const char* name)
    {
        const QImage image = wnd.widget()->grab().toImage();
        const QString dir = QDir::tempPath() + QStringLiteral("/celvane-view-grabs");
        QDir().mkpath(dir);
        image.save(dir + u'/' + QString::fromLatin1(name) + QStringLiteral(".png"));
        return image;
    }
    QTemporaryDir tmp;
    QWidget parent;
    D2DBmpWnd wnd;
    QStringList boxes;
    AfxMessageBoxHook previousBox;
};

// Centre (-1, -1) and scale 0: fit.
const SIMD::PointF& fitPoint()
{
    static const SIMD::PointF point(-1.0f, -1.0f);
    return point;
}
const float fitScale = 0.0f;

} // namespace

TEST(D2DBmpWnd, SlotsPerFileMissingFilesAndClear)
{
    PreviewFixture f;
    EXPECT_FALSE(f.wnd.HasImage());
    EXPECT_EQ(f.wnd.GetScale(), 1.0f);
    EXPECT_EQ(f.grab("preview_empty").pixel(120, 90), qRgb(200, 200, 200));

    const auto a = f.png(QStringLiteral("A0001.png"), qRgb(255, 0, 0));
    const auto b = f.png(QStringLiteral("A0002.png"), qRgb(0, 255, 0));
    ASSERT_TRUE(f.wnd.ShowImage(a, fitPoint(), fitScale));
    EXPECT_TRUE(f.wnd.HasImage());
    EXPECT_TRUE(f.wnd.ready);
    ASSERT_TRUE(f.wnd.ShowImage(b, fitPoint(), fitScale));
    EXPECT_EQ(f.wnd.viewData.contexts.size(), 2u);
    // Shown again: its slot is chosen, nothing is read.
    ASSERT_TRUE(f.wnd.ShowImage(a, fitPoint(), fitScale));
    EXPECT_EQ(f.wnd.viewData.contexts.size(), 2u);
    EXPECT_EQ(f.wnd.viewData.currentIndex, 0u);
    const QImage shown = f.grab("preview_red");
    EXPECT_EQ(shown.pixel(120, 90), qRgb(255, 0, 0));

    // A missing file keeps what is shown.
    EXPECT_FALSE(f.wnd.ShowImage(fos::wpath_class(f.tmp.path() + QStringLiteral("/none.png")), fitPoint(), fitScale));
    EXPECT_EQ(f.wnd.viewData.currentSet().path, a);

    f.wnd.Clear();
    EXPECT_FALSE(f.wnd.HasImage());
    EXPECT_EQ(f.wnd.viewData.contexts.size(), 1u);
    EXPECT_EQ(f.grab("preview_cleared").pixel(120, 90), qRgb(200, 200, 200));
}

TEST(D2DBmpWnd, AMissingFileInAnEmptyWindowIsReportedUnderTheLoad)
{
    PreviewFixture f;
    theErrDlg.entries().clear();
    const fos::wpath_class missing(f.tmp.path() + QStringLiteral("/none.png"));
    EXPECT_FALSE(f.wnd.ShowImage(missing, fitPoint(), fitScale));
    EXPECT_FALSE(f.wnd.HasImage());
    std::uint64_t generation = 0;
    const auto entries = theErrDlg.entries().from(0, generation);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].id, 6832u);
    EXPECT_TRUE(entries[0].text.startsWith(LoadStringToWstr(6899) + u'\n')) << entries[0].text.toStdString();
    EXPECT_TRUE(entries[0].text.contains(missing.toQString()));
    EXPECT_EQ(f.grab("preview_missing").pixel(120, 90), qRgb(200, 200, 200));
}

TEST(D2DBmpWnd, NavigatorBarAndSliderFollowTheView)
{
    PreviewFixture f;
    CWnd host;
    ASSERT_TRUE(host.CreateEx(new QWidget(&f.parent), nullptr, 7));
    ASSERT_TRUE(f.wnd.CreateNavigatorBar(&host, 3312));
    ASSERT_TRUE(f.wnd.CreateScaleSlider(&host, 3313));
    EXPECT_EQ(f.wnd.boundView, f.wnd.view.get());
    QComboBox* combo = GetToolBarComboBox(f.wnd.navigatorBar.get(), D2DBmpWnd::zoomComboCommand);
    ASSERT_NE(combo, nullptr);

    // A 40 x 30 image fitted into 240 x 180: six times.
    ASSERT_TRUE(f.wnd.ShowImage(f.png(QStringLiteral("A0001.png"), qRgb(255, 0, 0)), fitPoint(), fitScale));
    EXPECT_EQ(combo->currentText(), FormatZoomPercent(f.wnd.GetScale()));
    EXPECT_FLOAT_EQ(f.wnd.scaleSlider->privatePart()->currentZoom, f.wnd.GetScale());

    // The bar's buttons reach the view through the window's commands.
    f.wnd.OnCmdMsg(D2DBmpWnd::zoom100Command, 0, nullptr, nullptr);
    EXPECT_FLOAT_EQ(f.wnd.GetScale(), 1.0f);
    EXPECT_EQ(combo->currentText(), QStringLiteral("100.0 %"));
    EXPECT_FLOAT_EQ(f.wnd.scaleSlider->privatePart()->currentZoom, 1.0f);
    combo->setEditText(QStringLiteral("200"));
    f.wnd.OnCmdMsg(D2DBmpWnd::zoomComboCommand, 0, nullptr, nullptr);
    EXPECT_FLOAT_EQ(f.wnd.GetScale(), 2.0f);
    f.wnd.OnCmdMsg(D2DBmpWnd::fitWindowCommand, 0, nullptr, nullptr);
    EXPECT_GT(f.wnd.GetScale(), 4.0f);
    host.widget()->setGeometry(0, 120, 240, 60);
    f.wnd.navigatorBar->widget()->setGeometry(0, 0, 120, 26);
    f.wnd.scaleSlider->widget()->setGeometry(120, 0, 120, 26);
    host.widget()->show();
    QCoreApplication::processEvents();
    const QString dir = QDir::tempPath() + QStringLiteral("/celvane-view-grabs");
    EXPECT_TRUE(f.parent.grab().toImage().save(dir + QStringLiteral("/preview_navigator.png")));

    f.wnd.DestroyNavigatorBar();
    f.wnd.DestroyScaleSlider();
    EXPECT_EQ(f.wnd.navigatorBar, nullptr);
    f.wnd.DestroyWindow();
    EXPECT_EQ(f.wnd.boundView, nullptr);
    host.DestroyWindow();
}

TEST(D2DBmpWnd, ConvertPreviewShowsAConvertedCopyAndHandsItOut)
{
    PreviewFixture f;
    // Not a trace colour, which the view mode may protect.
    const auto source = f.png(QStringLiteral("A0001.png"), qRgb(200, 100, 50));
    EXPECT_EQ(D2DBmpWnd::PreviewPathOf(source).filename().toQString(), QStringLiteral("A0001$$$.png"));

    // No colours: refused with a box.
    EXPECT_FALSE(f.wnd.ShowConvertPreview(source));
    EXPECT_EQ(f.boxes.size(), 1);

    f.wnd.SetReplaceColors({{PaletteColor::fromRgb(200, 100, 50), PaletteColor::fromRgb(10, 20, 30)}});
    ASSERT_TRUE(f.wnd.ShowConvertPreview(source));
    EXPECT_EQ(f.wnd.viewData.contexts.size(), 1u);
    EXPECT_EQ(f.grab("preview_converted").pixel(120, 90), qRgb(10, 20, 30));
    ASSERT_TRUE(f.wnd.ShowConvertPreview(source));
    EXPECT_EQ(f.wnd.viewData.contexts.size(), 1u);
    ASSERT_EQ(f.wnd.changedRects.count(source), 1u);
    EXPECT_EQ(f.wnd.changedRects.at(source).bottom(), 29);

    std::map<fos::wpath_class, PreviewImage> images;
    f.wnd.TakePreviewImages(images);
    ASSERT_EQ(images.size(), 1u);
    std::unique_ptr<ViewBitmap> taken(images.at(source).bitmap);
    // The converted pixels are handed out, not the source copy.
    ASSERT_TRUE(taken->HasBitmap());
    EXPECT_EQ(*taken->image.source().pixel(20, 20), qRgb(10, 20, 30));
    EXPECT_EQ(images.at(source).changed.bottom(), 29);
    EXPECT_FALSE(f.wnd.HasImage());
    // The file is untouched.
    EXPECT_EQ(QImage(source.toQString()).pixel(20, 20), qRgb(200, 100, 50));
}

TEST(D2DBmpWnd, SelectionOfTheShownImage)
{
    PreviewFixture f;
    f.wnd.SelectRect(SIMD::Rect(0, 0, 4, 4), RegionReplace); // no image: nothing
    EXPECT_FALSE(f.wnd.HasSelection());
    ASSERT_TRUE(f.wnd.ShowImage(f.png(QStringLiteral("A0001.png"), qRgb(255, 0, 0)), fitPoint(), fitScale));
    f.wnd.SelectRect(SIMD::Rect(2, 2, 11, 11), RegionReplace);
    EXPECT_TRUE(f.wnd.HasSelection());
    f.wnd.ClearSelection();
    EXPECT_FALSE(f.wnd.HasSelection());
    // Every pixel but the red ones: the blue run of the top row.
    const std::uint32_t red = *f.wnd.viewData.currentSet().image.image.source().pixel(20, 20);
    f.wnd.SelectExceptColor(red, RegionReplace);
    ASSERT_TRUE(f.wnd.HasSelection());
    CRgn& selection = f.wnd.viewData.currentSet().image.selection;
    const SIMD::Rect bounds = f.wnd.viewData.currentSet().image.RegionBoundingRect(selection.GetSafeHandle());
    EXPECT_EQ(bounds.width(), 10);
    EXPECT_EQ(bounds.height(), 1);
}
