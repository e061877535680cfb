// A scan taken the user's way: imported by the import job with the default
// settings into a new cut, its paint image filled as the bucket fills it,
// its cel built by the build job with the settings the cut then has; the
// cel image's composite and its "Line" page are read at the ink of the line
// image.
#include "../../other/job_test_support.h"

#include "common/cut/cell_data.h"
#include "common/file/file.h"
#include "dialog/build/build_msg_dlg.h"
#include "dialog/build/build_options.h"
#include "dialog/build/core/build_core_fixture.h"
#include "dialog/import/data/import_data.h"
#include "dialog/import/import_msg_dlg.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <deque>

using namespace Kestrova;
using namespace JobTest;

namespace {

class ImportedCelBuild : public JobFixture {
protected:
    void SetUp() override
    {
        JobFixture::SetUp();
        Property::theProp.importOption.reset();
        Property::theProp.initialBuildLine.reset();
        Property::theProp.mainSection.defaultCellNames.set({});
    }
    void TearDown() override
    {
        Property::theProp.importOption.reset();
        JobFixture::TearDown();
    }
    fos::wpath_class cut() const { return fos::wpath_class(dir_.path()) / "cut"; }

    QTemporaryDir dir_;
};

// Fills the white area around seed with colour, four-connected, as the
// bucket fills a paint image.
void bucketFill(QImage& image, QPoint seed, QRgb colour)
{
    const QRgb white = qRgb(255, 255, 255);
    std::deque<QPoint> todo{seed};
    while (!todo.empty()) {
        const QPoint p = todo.front();
        todo.pop_front();
        if (!image.rect().contains(p) || (image.pixel(p) | 0xFF000000u) != white)
            continue;
        image.setPixel(p, colour);
        for (QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
            todo.push_back(p + step);
    }
}

} // namespace

TEST_F(ImportedCelBuild, TheBuiltCelShowsTheLinesOfTheImportedScan)
{
    allowWorkers(1, 2);
    // A scan of a closed shape in dark ink on white.
    const QString scan = dir_.path() + QStringLiteral("/a.png");
    {
        QImage img(64, 48, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setPen(QPen(QColor(20, 20, 20), 2));
        p.drawRect(8, 8, 44, 30);
        p.drawLine(8, 8, 52, 38);
        p.end();
        ASSERT_TRUE(img.save(scan, "PNG"));
    }
    File::makeFolder(cut(), File::Bound::usersOwnFile());
    ImportData data(cut());
    data.data.AddCell(QStringLiteral("A"));
    ImportCell& cell = data.data.cells[0];
    cell.InsertEntries(0, 1);
    cell.entries[0].source.path = fos::wpath_class(scan);
    cell.entries[0].flags = ImportFlagLine | ImportFlagPaint;
    {
        ImportMsgDlg job(data, true, nullHwnd);
        ASSERT_EQ(runOnClock(job), IDOK);
    }
    const fos::wpath_class linePath = data.data.GetLinePath(0, 0);
    const fos::wpath_class paintPath = data.data.GetPaintPath(0, 0);
    QImage line(linePath.toQString());
    QImage paint(paintPath.toQString());
    ASSERT_FALSE(line.isNull());
    ASSERT_FALSE(paint.isNull());
    paint = paint.convertToFormat(QImage::Format_RGB32);
    bucketFill(paint, QPoint(40, 14), qRgb(230, 180, 120));
    bucketFill(paint, QPoint(14, 30), qRgb(120, 180, 230));
    ASSERT_TRUE(paint.save(paintPath.toQString(), "PNG"));

    // The build reads the settings the cut's folder then holds.
    {
        BuildOptions seeded(cut());
        seeded.Load();
    }
    ASSERT_TRUE(fos::is_regular(cut() / "Build.ini"));
    BuildOptions options(cut());
    options.Load();
    CellData cels(cut());
    ASSERT_TRUE(cels.addAll());
    ASSERT_EQ(cels.size(), 1);
    {
        BuildMsgDlg job(cels, options, true, nullHwnd);
        ASSERT_EQ(runOnClock(job), IDOK);
        EXPECT_FALSE(job.errorLogWritten());
    }
    using BuildCoreTest::Page;
    const std::vector<Page> pages = BuildCoreTest::readPages(cels.cellPath(0));
    auto page = [&](const char* name) -> const Page* {
        for (const Page& p : pages)
            if (p.name == QLatin1String(name))
                return &p;
        return nullptr;
    };
    const Page* composite = page("Comp.");
    const Page* linePage = page("Line");
    const Page* paintPage = page("Paint");
    ASSERT_TRUE(composite && linePage && paintPage);
    ASSERT_EQ(linePage->width, line.width());
    ASSERT_EQ(linePage->height, line.height());

    // At every ink pixel the line layer is black with at least the opacity
    // of the ink's darkness, and the composite is the line over the paint.
    int ink = 0;
    for (int y = 0; y < line.height(); ++y)
        for (int x = 0; x < line.width(); ++x) {
            const int level = qBlue(line.pixel(x, y));
            if (level == 255)
                continue;
            ++ink;
            SCOPED_TRACE(testing::Message() << "ink at " << x << ", " << y << " level " << level);
            const std::uint32_t drawn = linePage->at(x, y);
            ASSERT_EQ(drawn & 0xFFFFFFu, 0u);
            ASSERT_GE(int(drawn >> 24), 255 - level);
            const std::uint32_t shown = composite->at(x, y);
            ASSERT_EQ(shown, BuildCoreTest::sourceOver(paintPage->at(x, y), drawn));
            ASSERT_LT(qGray(QRgb(shown)), 64);
        }
    EXPECT_GT(ink, 300);
}
