// The import preview dialog offscreen: its bottom rows by width, the file
// shown only while visible (the hidden call remembers nothing), the kept
// zoom of the next drawing, the colour selection, the rotate-and-trim
// captions and crop, the held selection, the minimum size and the stored
// place. Grabbed to PNG.
#include "dialog/import/importpreviewdlg.h"

#include "afx/frame/window_placement.h"
#include "common/property/main.h"
#include "common/property/window_location.h"
#include "common/strings/string_table.h"
#include "d2d/d2dbmpwnd.h"
#include "d2d/d2dresource/d2dbmpview.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "dialog/import/import_test_support.h"
#include "lib/image/view_bitmap.h"
#include "pane/dockable/navigator/NavigatorBar.h"
#include "pane/dockable/wnd/ScaleSlider.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Kestrova;

namespace {

struct PreviewDialogFixture {
    // Every test starts from a blank stored place, because Create takes its size from this
    // process-wide property and would otherwise inherit what an earlier test left there. The
    // dialog is created here but not shown.
    PreviewDialogFixture()
    {
        Property::theProp.mainSection.previewWindowPos.set(QString());
        EXPECT_TRUE(dlg.Create(nullptr));
    }
    // Writes a one-colour PNG into the temporary directory and returns its path. The top-left
    // pixel is always black, so an image in any other colour has exactly one pixel that differs
    // from its fill.
    fos::wpath_class png(const QString& name, QRgb colour, int w = 40, int h = 30) const
    {
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(colour);
        image.setPixel(0, 0, qRgb(0, 0, 0));
        const QString path = tmp.path() + u'/' + name;
        image.save(path);
        return fos::wpath_class(path);
    }
    // 40 x 30 in (250, 250, 250) with a black top-left pixel.
    const ViewBitmap& bitmap()
    {
        // Loaded on the first call only. Later calls return the same object, so a reference taken
        // by a test stays good as long as the fixture lives.
        if (!memory.HasBitmap())
            memory.Load(png(QStringLiteral("mem.png"), qRgb(250, 250, 250)), nullptr, nullptr);
        EXPECT_TRUE(memory.HasBitmap());
        return memory;
    }
    void show(int w, int h)
    {
        // Sized before it is shown, then the pending events are run so that the layout has settled
        // by the time a test reads widget geometry.
        dlg.widget()->resize(w, h);
        dlg.ShowWindow(true);
        QCoreApplication::processEvents();
    }
    void grab(const char* name)
    {
        // Goes to the system's temporary directory and not to tmp, which is deleted with the
        // fixture, so the pictures can still be looked at after the run.
        const QString dir = QDir::tempPath() + QStringLiteral("/celvane-view-grabs");
        QDir().mkpath(dir);
        dlg.widget()->grab().toImage().save(dir + u'/' + QString::fromLatin1(name) + QStringLiteral(".png"));
    }
    QString caption() const { return dlg.widget()->windowTitle(); }
    D2DBmpWnd& preview() { return *dlg.preview(); }

    QTemporaryDir tmp;
    ViewBitmap memory;
    ImportTest::BoxRecorder boxes;
    // Declared last so that it is destroyed first, while the bitmap, the recorder and the
    // directory it may have been used with still exist.
    ImportPreviewDlg dlg;
};

} // namespace

TEST(ImportPreviewDlg, StartsHiddenWithItsBarsAlongTheBottom)
{
    PreviewDialogFixture f;
    EXPECT_FALSE(f.dlg.IsWindowVisible());
    EXPECT_EQ(f.caption(), QStringLiteral("画像の確認"));
    D2DBmpWnd& preview = f.preview();
    EXPECT_TRUE(preview.view->navigable);
    EXPECT_TRUE(preview.view->wheelZoom);
    ASSERT_NE(preview.navigatorBar, nullptr);
    ASSERT_NE(preview.scaleSlider, nullptr);

    // Wide: one row, the bar on the left at its fixed width.
    f.show(500, 300);
    // The three rectangles are QRects, whose right() and bottom() name the last pixel inside.
    // Adding 1 gives the first pixel of the neighbour, so the equalities below mean touching, with
    // neither gap nor overlap.
    const QRect bar = preview.navigatorBar->widget()->geometry();
    const QRect slider = preview.scaleSlider->widget()->geometry();
    const QRect view = preview.widget()->geometry();
    EXPECT_EQ(bar.top(), slider.top());
    EXPECT_EQ(bar.left(), 0);
    EXPECT_EQ(slider.left(), bar.right() + 1);
    EXPECT_EQ(view.bottom() + 1, bar.top());
    EXPECT_EQ(bar.bottom() + 1, f.dlg.widget()->height());
    // Narrow: the slider lowest, the bar above it.
    f.show(300, 300);
    EXPECT_EQ(preview.scaleSlider->widget()->geometry().bottom() + 1, f.dlg.widget()->height());
    EXPECT_EQ(preview.navigatorBar->widget()->geometry().bottom() + 1, preview.scaleSlider->widget()->geometry().top());
    // In two rows the bar gives up its fixed width and spans the whole dialog.
    EXPECT_EQ(preview.navigatorBar->widget()->width(), 300);
    // Never smaller than 210 x 210 at 100 %.
    EXPECT_EQ(f.dlg.widget()->minimumSize(), QSize(210, 210));
}

TEST(ImportPreviewDlg, AFileIsShownOnlyWhileTheDialogIsVisible)
{
    PreviewDialogFixture f;
    const auto a = f.png(QStringLiteral("A0001.png"), qRgb(255, 0, 0));
    // Hidden: emptied, nothing loaded, the path not taken as shown.
    f.dlg.ShowFile(a, nullptr);
    EXPECT_FALSE(f.preview().HasImage());
    f.show(400, 300);
    // The same path as in the hidden call. Had that call recorded it as shown, the check for a
    // repeated path would skip the load here and no image would appear.
    f.dlg.ShowFile(a, nullptr);
    ASSERT_TRUE(f.preview().HasImage());
    // The caption: an empty base text, two spaces and the path.
    EXPECT_EQ(f.caption(), QStringLiteral("  [") + a.toQString() + u']');
    // The same path again loads nothing; Clear forgets it.
    const std::size_t slotCount = f.preview().viewData.contexts.size();
    f.dlg.ShowFile(a, nullptr);
    EXPECT_EQ(f.preview().viewData.contexts.size(), slotCount);
    f.dlg.Clear();
    EXPECT_FALSE(f.preview().HasImage());
    // Clear leaves an empty caption; it does not bring back the title the dialog was created with.
    EXPECT_EQ(f.caption(), QString());
    f.dlg.ShowFile(a, nullptr);
    EXPECT_TRUE(f.preview().HasImage());
    f.grab("import_preview_file");
}

TEST(ImportPreviewDlg, TheNextDrawingKeepsTheUsersZoomUntilFitted)
{
    PreviewDialogFixture f;
    f.show(400, 300);
    // All three drawings have the same size, so the scale fitted for the first can be compared
    // with the one fitted for the third.
    const auto a = f.png(QStringLiteral("A0001.png"), qRgb(255, 0, 0), 80, 60);
    const auto b = f.png(QStringLiteral("A0002.png"), qRgb(0, 255, 0), 80, 60);
    const auto c = f.png(QStringLiteral("A0003.png"), qRgb(0, 0, 255), 80, 60);
    f.dlg.ShowFile(a, nullptr);
    const float fitted = f.preview().GetScale();
    // The command goes in through the dialog, so this also covers its being passed on to the
    // preview.
    f.dlg.OnCmdMsg(D2DBmpWnd::zoom100Command, 0, nullptr, nullptr);
    ASSERT_EQ(f.preview().GetScale(), 1.0f);
    f.dlg.ShowFile(b, nullptr);
    EXPECT_EQ(f.preview().GetScale(), 1.0f);
    // Fitting is chosen while the second drawing is shown, and the check is made on the third, so
    // it is the fit mode that must carry over and not just a scale.
    f.dlg.OnCmdMsg(D2DBmpWnd::fitWindowCommand, 0, nullptr, nullptr);
    f.dlg.ShowFile(c, nullptr);
    EXPECT_FLOAT_EQ(f.preview().GetScale(), fitted);
}

TEST(ImportPreviewDlg, SelectExceptColorSelectsThePixelsThatDiffer)
{
    PreviewDialogFixture f;
    f.show(400, 300);
    f.dlg.ShowBitmap(f.bitmap(), QStringLiteral("memory"));
    ASSERT_TRUE(f.preview().HasImage());
    EXPECT_EQ(f.preview().view->toolMode, PreviewHand);
    EXPECT_EQ(f.caption(), QStringLiteral("  [memory]"));
    // 0x00BBGGRR of (250, 250, 250): only the black corner differs.
    f.dlg.SelectExceptColor(0x00FAFAFAu);
    ASSERT_TRUE(f.preview().HasSelection());
    ViewBitmap& image = f.preview().viewData.currentSet().image;
    SIMD::Rect box = image.RegionBoundingRect(image.selection.GetSafeHandle());
    // Edges are inclusive and count from 0, so right 0 and bottom 0 describe the single pixel at
    // the origin.
    EXPECT_EQ(box.right(), 0);
    EXPECT_EQ(box.bottom(), 0);
    // A colour with a high byte stands for 0: every pixel differs.
    f.dlg.SelectExceptColor(0x01FAFAFAu);
    box = image.RegionBoundingRect(image.selection.GetSafeHandle());
    // The last column and row of the 40 x 30 image. The box reaches them whether or not the black
    // corner is itself selected, because its neighbours already stretch it that far.
    EXPECT_EQ(box.right(), 39);
    EXPECT_EQ(box.bottom(), 29);
    // Showing a bitmap again replaces the image, so the selection made above must be gone, and the
    // tool changes from the hand to the bucket test.
    f.dlg.ShowPaintTest(f.bitmap(), QStringLiteral("test"));
    EXPECT_EQ(f.preview().view->toolMode, PreviewBucketTest);
    EXPECT_FALSE(f.preview().HasSelection());
}

TEST(ImportPreviewDlg, RotateAndTrimCaptionsAndCrop)
{
    // The dialog is deliberately not shown here: ShowRotateTrim has to make it visible itself,
    // which is checked after the loop.
    PreviewDialogFixture f;
    const ViewBitmap& source = f.bitmap();
    // Taken from the string table, so the expected captions follow its texts.
    const QString angle = LoadStringToWstr(10496), trim = LoadStringToWstr(10497);
    struct Case {
        bool rotate;
        // In hundredths of a degree: 9000 is captioned as 90.00.
        std::int32_t angle;
        bool trim;
        // Both edges are inclusive: 5 to 14 across and 6 to 25 down give W 14 - 5 + 1 = 10 and H
        // 25 - 6 + 1 = 20.
        SIMD::Rect rect;
        QString caption;
        int width, height;
    };
    // With trim off the rectangle is ignored and the caption says N/A. With trim on but an
    // unusable rectangle the trim part is missing altogether, leaving the separator at the end.
    // The quarter turn swaps 40 x 30 to 30 x 40.
    const Case cases[] = {
        {false, 0, false, SIMD::Rect(0, 0, 9, 9),
         angle + QStringLiteral(" = (N/A), ") + trim + QStringLiteral(" = (N/A)"), 40, 30},
        {false, 0, true, SIMD::Rect(5, 6, 14, 25),
         angle + QStringLiteral(" = (N/A), ") + trim + QStringLiteral(" = [X:5, Y:6, W:10, H:20]"), 10, 20},
        // Outside the image, or one pixel wide: uncropped, no trim part.
        {false, 0, true, SIMD::Rect(50, 50, 60, 60), angle + QStringLiteral(" = (N/A), "), 40, 30},
        {false, 0, true, SIMD::Rect(5, 5, 5, 20), angle + QStringLiteral(" = (N/A), "), 40, 30},
        {true, 9000, false, SIMD::Rect(), angle + QStringLiteral(" = 90.00, ") + trim + QStringLiteral(" = (N/A)"), 30,
         40},
    };
    // All cases share one dialog and one source. The full 40 x 30 after the 10 x 20 crop shows
    // that each call starts from the untouched source and not from the previous result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        f.dlg.ShowRotateTrim(source, c.rotate, c.angle, c.trim, c.rect);
        EXPECT_EQ(f.caption(), c.caption);
        const auto& shown = f.preview().viewData.currentSet().image.image.source();
        EXPECT_EQ(shown.width(), c.width);
        EXPECT_EQ(shown.height(), c.height);
    }
    EXPECT_TRUE(f.dlg.IsWindowVisible());
    EXPECT_EQ(f.preview().view->toolMode, PreviewRectSelect);
    EXPECT_TRUE(f.preview().view->fit);
    f.grab("import_preview_rotate_trim");
}

TEST(ImportPreviewDlg, OnlyASelectionOfTwoPixelsOrMoreIsHeldAndTakenOnce)
{
    PreviewDialogFixture f;
    f.show(400, 300);
    f.dlg.ShowRotateTrim(f.bitmap(), false, 0, false, SIMD::Rect());
    D2DBmpWnd& preview = f.preview();
    // One pixel wide (3 to 3) though eight high: both sides need at least two pixels. The
    // preview's notification is called directly, in place of a mouse drag.
    SIMD::Rect thin(3, 3, 3, 10);
    preview.NotifySelection(&thin);
    EXPECT_FALSE(f.dlg.HasSelection());
    SIMD::Rect wide(3, 3, 12, 10);
    preview.NotifySelection(&wide);
    ASSERT_TRUE(f.dlg.HasSelection());
    // The view's unset rectangle keeps what is held.
    SIMD::Rect unset(0, 0, -1, -1);
    preview.NotifySelection(&unset);
    ASSERT_TRUE(f.dlg.HasSelection());
    // Taking hands over the held rectangle and empties the slot, so the second take below returns
    // an invalid one.
    const SIMD::Rect taken = f.dlg.TakeSelection();
    EXPECT_EQ(taken.right(), 12);
    EXPECT_EQ(taken.bottom(), 10);
    EXPECT_FALSE(f.dlg.TakeSelection().isValid());
    EXPECT_FALSE(f.dlg.HasSelection());
}

TEST(ImportPreviewDlg, ItsPlaceIsStoredAndRestored)
{
    QString stored;
    {
        PreviewDialogFixture f;
        f.show(420, 320);
        f.dlg.widget()->move(37, 41);
        QCoreApplication::processEvents();
        // Read while the dialog is still open: moving and sizing it is enough to store the place,
        // without closing it.
        stored = Property::theProp.mainSection.previewWindowPos.get();
        const auto rect = WindowPlacement::parseRect(stored);
        ASSERT_TRUE(rect.has_value());
        EXPECT_EQ(rect->size(), QSize(420, 320));
    }
    EXPECT_FALSE(WindowPlacement::parseRect(QStringLiteral("1,2,0,4")).has_value());
    EXPECT_FALSE(WindowPlacement::parseRect(QStringLiteral("1,2,x,4")).has_value());
    // Set again so that the second dialog starts from exactly the captured text, whatever the
    // first one's teardown left in the property.
    Property::theProp.mainSection.previewWindowPos.set(stored);
    // A bare dialog and not the fixture, whose constructor would blank the stored place before
    // Create could read it.
    ImportPreviewDlg again;
    ASSERT_TRUE(again.Create(nullptr));
    EXPECT_EQ(again.widget()->size(), QSize(420, 320));
}

// The preview beside the wizard: on the first side that holds it, else on
// the roomiest with its width or height cut to the room, never below its
// least size, always inside the screen; a place that covers nothing stays.
TEST(ImportPreviewPlace, BesideTheOwnerInsideTheScreen)
{
    const QRect screen(0, 0, 1440, 900);
    const QSize least(214, 214);
    // The expected places keep a gap of 4 from the owner and line up with its top or left edge.
    // Right: 100 + 600 + 4 = 704. Left: 900 - 4 - 438 = 458. Below: 400 + 4 = 404. In the cut case
    // the right side starts at 304 + 831 + 4 = 1139 and leaves 1440 - 1139 = 301, one more than
    // the 300 on the left, so the width shrinks from 438 to 301.
    const struct {
        const char* what;
        QRect window, owner, expected;
    } cases[] = {
        {"apart already", {1000, 100, 400, 300}, {100, 100, 600, 500}, {1000, 100, 400, 300}},
        {"right of it", {200, 200, 438, 357}, {100, 100, 600, 500}, {704, 100, 438, 357}},
        {"left of it", {900, 200, 438, 357}, {900, 100, 500, 500}, {458, 100, 438, 357}},
        {"below it", {100, 100, 438, 357}, {0, 0, 1440, 400}, {0, 404, 438, 357}},
        {"cut to the room on the right", {400, 200, 438, 357}, {304, 131, 831, 638}, {1139, 131, 301, 357}},
        {"off the screen", {1300, 700, 438, 357}, {100, 100, 600, 500}, {704, 100, 438, 357}},
    };
    for (const auto& c : cases) {
        const QRect placed = PlaceBesideOwner(c.window, c.owner, screen, least);
        EXPECT_EQ(placed, c.expected) << c.what;
        EXPECT_TRUE(screen.contains(placed)) << c.what;
        EXPECT_FALSE(placed.intersects(c.owner)) << c.what;
    }
    // No room anywhere: inside the screen at the least size on the
    // roomiest side.
    const QRect crowded = PlaceBesideOwner({100, 100, 438, 357}, {0, 50, 1440, 800}, screen, least);
    // The owner leaves only 50 pixels above and below it and none beside it, less than the least
    // height of 214. Overlap cannot be avoided, so unlike in the loop it is not checked.
    EXPECT_TRUE(screen.contains(crowded));
    EXPECT_EQ(crowded.height(), 214);
}
