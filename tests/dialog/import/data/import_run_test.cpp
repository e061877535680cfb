// The import of one drawing on fixture cuts of real PNG and JPEG scans:
// identical files at any worker count, the failures and their texts, the
// trace log, the overwrite rule and the preview steps.
#include "dialog/import/data/import_data.h"
#include "dialog/import/data/import_run.h"

#include "../import_test_support.h"

#include "afx/cmd/message_types.h"
#include "afx/wnd/wnd.h"
#include "common/cut/cut_path.h"
#include "common/file/file.h"
#include "common/product/product.h"
#include "common/property/main.h"
#include "common/strings/text.h"
#include "frame_window/mainframe.h"
#include "lib/simd/image/base/raster_operation/rotate/rotate.h"
#include "lib/simd/image/class/image_argb32.h"
#include "support/cut_swap.h"
#include "support/scoped_variable.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

using namespace Kestrova;
using ImportTest::Scratch;

namespace {

// One worker's run parameters, with the cell and the number they walk.
struct RunParams {
    // params points at this object's own cell and number. Changing number therefore redirects the
    // next run, and a copy of this object would still point into the original.
    explicit RunParams(QString& errors, std::FILE* log = nullptr) : params(errors, log)
    {
        params.cell = &cell;
        params.number = &number;
    }
    std::int32_t cell = 0, number = 0;
    ImportRunParams params;
};

// A scan: black strokes, a red stroke, a grey stroke, specks of dust.
void writeScan(const QString& path, int seed, int width = 96, int height = 72)
{
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(QPen(QColor(20, 20, 20), 2));
    p.drawRect(4 + seed % 5, 4, width - 12, height - 12);
    p.drawLine(4, height / 2, width / 2 + seed, height / 2);
    p.setPen(QPen(QColor(250, 30, 30), 2));
    p.drawLine(10, 10, width - 20, height - 20 - seed);
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.drawLine(width / 3, 8, width / 3, height - 8);
    // The painter has to finish before the image is changed directly and saved.
    p.end();
    // The speck sits at x = 60 and at y = 20 to 26, so a scan must be at least 61 pixels wide and
    // 27 high.
    img.setPixel(60, 20 + seed % 7, qRgb(0, 0, 0));
    img.save(path, path.endsWith(QStringLiteral(".jpg")) ? "JPEG" : "PNG");
}

// Images of one worker, as the job names them: one for the scan and its
// corrections, one for paint to line.
struct WorkerImages {
    // The bitmaps stand before images because the initializer below names them. The first six
    // image roles share one bitmap and the next four share another, so an early stage cannot be
    // inspected after a run. The preview tests pass ten separate bitmaps for that reason.
    ViewBitmap first, second, workA, workB;
    ViewBitmap8 lineWork, lineScratch;
    ImportRunImages images{first,  first,  first,    first,       first, first, second, second,
                           second, second, lineWork, lineScratch, workA, workB, {},     {}};
};

class ImportRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Property::theProp.importOption.reset();
        Property::theProp.mainSection.reset();
        // No default cells, so that the cell A added by makeCutAt is cells[0], which all the tests
        // index.
        Property::theProp.mainSection.defaultCellNames.set({});
        // The lower-case names expected below, such as a002.png for cell A, are formed under this
        // setting.
        Property::theProp.mainSection.fileNamePrefixCase.set(1);
    }
    void TearDown() override
    {
        Property::theProp.importOption.reset();
        Property::theProp.mainSection.reset();
    }

    // A cut with cell A of count drawings (PNG and JPEG alternating), take 2.
    std::unique_ptr<ImportData> makeCut(const QString& name, int count) { return makeCutAt(scratch.path(name), count); }
    // The cut and its scans lie apart: the scans go to one folder under the scratch root, whatever
    // the cut's own path is. Two cuts made in one test therefore read the very same source files.
    std::unique_ptr<ImportData> makeCutAt(const fos::wpath_class& cut, int count)
    {
        File::makeFolder(cut, File::Bound::usersOwnFile());
        auto job = std::make_unique<ImportData>(cut);
        job->data.AddCell(QStringLiteral("A"));
        ImportCell& c = job->data.cells[0];
        c.InsertEntries(0, count);
        for (int i = 0; i < count; ++i) {
            const QString file = scratch.root() + QStringLiteral("/scans/a%1.%2").arg(i).arg(i % 2 ? "jpg" : "png");
            // A second cut reuses the scan already written, which makes a byte comparison between
            // the two cuts meaningful.
            if (!QFile::exists(file)) {
                QDir().mkpath(scratch.root() + QStringLiteral("/scans"));
                writeScan(file, i);
            }
            c.entries[std::size_t(i)].source.path = fos::wpath_class(file);
            // Both flags are set, so each drawing asks for a line image and a paint image.
            c.entries[std::size_t(i)].flags = ImportFlagLine | ImportFlagPaint;
        }
        // The suffix becomes part of the output folder, giving A.R2 for cell A.
        job->data.takeSuffix = QStringLiteral(".R2");
        job->data.switches.retake = 2;
        job->data.switches.options.repairOn = true;
        return job;
    }

    // Runs every drawing of cell 0 over workers threads; answers the
    // error texts joined.
    static QString runJob(ImportData& job, int workers, CWnd* window = nullptr)
    {
        // Each worker has its own images, error text and status, while the run flag and the folder
        // lock are shared. The results of the single drawings are not returned: a caller learns of
        // a failure from the joined text, in worker order.
        const int count = int(job.data.cells[0].entries.size());
        std::atomic<std::uint8_t> run{1};
        std::mutex folderLock;
        // Sized once before any thread starts, because each worker's parameters are given a
        // reference to its element. Growing the vector later would move the strings, and since no
        // two workers share one, they need no lock.
        std::vector<QString> errors(static_cast<std::size_t>(workers));
        std::vector<std::thread> threads;
        const auto body = [&](int w) {
            WorkerImages images;
            std::mutex statusLock;
            QString status;
            ImportRunParams params(errors[std::size_t(w)], nullptr, &run, &folderLock, &statusLock, &status);
            params.window = window;
            std::int32_t cell = 0, number = 0;
            params.cell = &cell;
            params.number = &number;
            // Workers take the drawings in strides. With 10 drawings and 8 workers, worker 0 runs
            // 0 and 8, worker 1 runs 1 and 9, and the other six run one each.
            for (int i = w; i < count; i += workers) {
                number = i;
                job.runImportImage(images.images, params, nullptr);
            }
        };
        // A single worker runs on the calling thread, which is also the thread that owns the
        // window when a test passes one.
        if (workers == 1)
            body(0);
        else {
            for (int w = 0; w < workers; ++w)
                threads.emplace_back(body, w);
            // All threads must end before the errors are read and before the locals they borrow go
            // out of scope.
            for (std::thread& t : threads)
                t.join();
        }
        QString all;
        for (const QString& e : errors)
            all += e;
        return all;
    }

    // A file that cannot be opened reads as empty, so two missing files would compare equal.
    // Callers comparing two outputs have to check for content first.
    QByteArray read(const fos::wpath_class& path) const
    {
        QFile f(path.toQString());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    // The test framework builds a new fixture object for each test, so no test sees another's cuts
    // or scans.
    Scratch scratch;
};

TEST_F(ImportRunTest, OneAndEightWorkersWriteTheSameFiles)
{
    // Ten drawings over eight workers makes the split uneven, so that two workers process a second
    // drawing with images already used once.
    auto one = makeCut(QStringLiteral("one"), 10);
    auto eight = makeCut(QStringLiteral("eight"), 10);
    EXPECT_TRUE(runJob(*one, 1).isEmpty());
    EXPECT_TRUE(runJob(*eight, 8).isEmpty());
    const fos::wpath_class line = one->data.GetLinePath(0, 1);
    // Index 1 gives number 002, and the output is a PNG although the scan at index 1 is a JPEG.
    EXPECT_EQ(line.parent_path().leaf().str() + u'/' + line.leaf().str(), QStringLiteral("A.R2/a002.png"));
    for (int i = 0; i < 10; ++i) {
        for (const bool isLine : {false, true}) {
            const fos::wpath_class a = isLine ? one->data.GetLinePath(0, i) : one->data.GetPaintPath(0, i);
            const fos::wpath_class b = isLine ? eight->data.GetLinePath(0, i) : eight->data.GetPaintPath(0, i);
            const QByteArray bytes = read(a);
            // Without this check, an image missing from both cuts would pass as identical.
            ASSERT_FALSE(bytes.isEmpty()) << a.toQString().toStdString();
            EXPECT_EQ(bytes, read(b)) << a.toQString().toStdString();
        }
    }
    // The line image is grey, the paint image holds only trace colours.
    const QImage lineImage(one->data.GetLinePath(0, 0).toQString());
    EXPECT_TRUE(lineImage.isGrayscale());
    const QImage paintImage(one->data.GetPaintPath(0, 0).toQString());
    // Each channel has to be fully off or fully on. The scan's red of (250, 30, 30) and any
    // blended edge colour would fail here.
    for (int y = 0; y < paintImage.height(); ++y)
        for (int x = 0; x < paintImage.width(); ++x) {
            const QRgb c = paintImage.pixel(x, y);
            for (int v : {qRed(c), qGreen(c), qBlue(c)})
                ASSERT_TRUE(v == 0 || v == 255) << x << "," << y;
        }
}

TEST_F(ImportRunTest, AFailedPaintSaveMakesNoLineImage)
{
    auto job = makeCut(QStringLiteral("cut"), 1);
    // A file where the paint folder should be: the folder cannot be made.
    const fos::wpath_class paintFolder = job->data.GetPaintPath(0, 0).parent_path();
    // Only the parent is created as a folder, so that the blocking file can be put under the paint
    // folder's own name.
    File::makeFolder(paintFolder.parent_path(), File::Bound::usersOwnFile());
    // The scratch helper takes a path relative to its root, so the root and the following slash
    // are cut off.
    scratch.file(paintFolder.toQString().mid(scratch.root().size() + 1), "x");
    QString errors;
    RunParams worker(errors);
    ImportRunParams& params = worker.params;
    WorkerImages images;
    EXPECT_FALSE(job->runImportImage(images.images, params, nullptr));
    EXPECT_TRUE(errors.contains(to_wstring(4289))) << errors.toStdString();
    // The paint image comes first, and its failure has to end the drawing. Otherwise a line image
    // would be left without its partner.
    EXPECT_FALSE(fos::exists(job->data.GetLinePath(0, 0)));
}

// A throw in the driver itself (here the frame is wider than any image may
// be) is reported with the title of the drawing that failed, the one the
// job writes into its error file, never with the drawing before it.
TEST_F(ImportRunTest, AnErrorOfTheDriverNamesTheDrawingThatFailed)
{
    auto job = makeCut(QStringLiteral("cut"), 2);
    QString errors;
    RunParams worker(errors);
    ImportRunParams& params = worker.params;
    WorkerImages images;
    // The first drawing has to succeed, so that the worker has an earlier title it could wrongly
    // report.
    ASSERT_TRUE(job->runImportImage(images.images, params, nullptr)) << errors.toStdString();
    const QString done = CutPath::toTitle(job->data.GetPaintPath(0, 0)).str();
    const QString failing = CutPath::toTitle(job->data.GetPaintPath(0, 1)).str();
    // If both titles were equal, the two checks on the error text below would contradict each
    // other.
    ASSERT_NE(done, failing);

    worker.number = 1;
    // One pixel above the permitted width is enough to make the driver throw. The height is small
    // and valid, so the width alone is at fault.
    images.images.frameSize = SIMD::Size(key_Celvane_MaxBitmapPixel + 1, 8);
    EXPECT_FALSE(job->runImportImage(images.images, params, nullptr));
    EXPECT_TRUE(errors.contains(failing)) << errors.toStdString();
    EXPECT_FALSE(errors.contains(done)) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("MaxBitmapPixel < width"))) << errors.toStdString();
}

TEST_F(ImportRunTest, StartStepsTraceLinesAndCancel)
{
    auto job = makeCut(QStringLiteral("cut"), 2);
    // The temporary file is opened for binary update, so the CR LF line ends reach the search
    // below unchanged.
    std::FILE* log = std::tmpfile();
    ASSERT_NE(log, nullptr);
    QString errors;
    RunParams worker(errors, log);
    ImportRunParams& params = worker.params;
    WorkerImages images;
    // Neither 0 nor 12 starts any work, yet both count as success. The check after the loop proves
    // that no paint image was written.
    for (const std::int32_t start : {0, 12}) {
        params.startStep = start;
        EXPECT_TRUE(job->runImportImage(images.images, params, nullptr)) << start;
    }
    EXPECT_FALSE(fos::exists(job->data.GetPaintPath(0, 0)));
    // Step 1 runs the whole conversion and supplies the checkpoints searched for below.
    params.startStep = 1;
    EXPECT_TRUE(job->runImportImage(images.images, params, nullptr));
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
    // An entry out of range: false, nothing written.
    worker.number = 2;
    // With two drawings the last valid index is 1, so 2 is just past the end.
    EXPECT_FALSE(job->runImportImage(images.images, params, nullptr));
    std::fflush(log);
    // A stream opened for update must be flushed or repositioned between writing and reading.
    std::rewind(log);
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, log)) > 0;)
        text.append(buffer, n);
    std::fclose(log);
    // A row of 38 dashes ending in CR LF has to appear in the trace.
    EXPECT_NE(text.find(std::string(38, '-').append("\r\n")), std::string::npos);
    EXPECT_NE(text.find("importdata_bmp(162)\r\n"), std::string::npos);
    EXPECT_NE(text.find("importdata_cvp(82)\r\n"), std::string::npos);
    EXPECT_NE(text.find("importdata_repair(62)\r\n"), std::string::npos);
    EXPECT_NE(text.find("importdata_tln(149)\r\n"), std::string::npos);
    EXPECT_NE(text.find("importdata_bmp(618)\r\n"), std::string::npos);

    // A cancel reports nothing.
    worker.number = 1;
    // Number 1 is a valid drawing, so only the cleared flag can explain the false result. A caller
    // can tell a cancel from a failure by the error text, which stays empty.
    params.ownRunFlag = 0;
    EXPECT_FALSE(job->runImportImage(images.images, params, nullptr));
    EXPECT_TRUE(errors.isEmpty());

    // Each route of the binarisation option runs its own last scan step
    // and its own line conversion, never the other's: a binarised line
    // image keeps the scan's grey strokes, the black-line conversion only
    // black and white.
    struct Route {
        bool binarize;
        const char* runs[2];
        const char* skipped[2];
        bool greyLines;
    };
    // The first route expects checkpoints scan(110) and tln(149), the second scan(130) and
    // nodig(48). Each lists the other's pair as skipped, so running both conversions fails as
    // surely as running the wrong one.
    const Route routes[] = {
        {true, {"importdata_scan(110)", "importdata_tln(149)"}, {"importdata_scan(130)", "importdata_nodig(48)"}, true},
        {false,
         {"importdata_scan(130)", "importdata_nodig(48)"},
         {"importdata_scan(110)", "importdata_tln(149)"},
         false},
    };
    for (const Route& r : routes) {
        job->data.switches.options.binarize = r.binarize;
        // Both outputs of the previous run are removed. A stale line image could otherwise pass
        // for the result of this route, and there is nothing left to overwrite.
        QFile::remove(job->data.GetPaintPath(0, 0).toQString());
        QFile::remove(job->data.GetLinePath(0, 0).toQString());
        std::FILE* routeLog = std::tmpfile();
        ASSERT_NE(routeLog, nullptr);
        // Each route gets its own log, because one shared trace would contain the checkpoints of
        // both routes after the second pass.
        ImportRunParams route(errors, routeLog);
        worker.number = 0;
        route.cell = &worker.cell;
        route.number = &worker.number;
        route.startStep = 1;
        // New images, so that a route cannot succeed on pixels left by the route before it.
        WorkerImages fresh;
        EXPECT_TRUE(job->runImportImage(fresh.images, route, nullptr)) << r.binarize << errors.toStdString();
        std::fflush(routeLog);
        std::rewind(routeLog);
        std::string trace;
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, routeLog)) > 0;)
            trace.append(buffer, n);
        std::fclose(routeLog);
        for (const char* checkpoint : r.runs)
            EXPECT_NE(trace.find(std::string(checkpoint) + "\r\n"), std::string::npos)
                << r.binarize << ' ' << checkpoint;
        // The skipped names are searched without the line end, which makes this test the stricter
        // one: any occurrence in the trace fails.
        for (const char* checkpoint : r.skipped)
            EXPECT_EQ(trace.find(checkpoint), std::string::npos) << r.binarize << ' ' << checkpoint;
        const QImage line(job->data.GetLinePath(0, 0).toQString());
        ASSERT_FALSE(line.isNull()) << r.binarize;
        bool grey = false;
        for (int y = 0; y < line.height(); ++y)
            for (int x = 0; x < line.width(); ++x) {
                const int v = qGray(line.pixel(x, y));
                // One pixel strictly between 0 and 255 marks the image as grey. The black-line
                // route must not have a single one.
                grey = grey || (v > 0 && v < 255);
            }
        EXPECT_EQ(grey, r.greyLines) << r.binarize;
    }
}

TEST_F(ImportRunTest, LoadCompositesALargerSlipAndFailsOnAnUnreadableSource)
{
    auto job = makeCut(QStringLiteral("cut"), 1);
    ImportCell& c = job->data.cells[0];
    c.InsertParents(0, 1);
    // The slip is 120 x 90 against the drawing's 96 x 72, so the size of the result shows whether
    // it was composited.
    writeScan(scratch.root() + QStringLiteral("/scans/big.png"), 3, 120, 90);
    c.parents[0].path = fos::wpath_class(scratch.root() + QStringLiteral("/scans/big.png"));
    c.entries[0].AddParentLink(0, 0);
    // The composite flag is added to the line and paint flags that makeCut has already set.
    c.entries[0].flags |= ImportFlagComposite;
    ViewBitmap image;
    const std::int32_t cell = 0, entry = 0;
    QString errors;
    // Only the progress object inside these parameters is passed on. It carries the reference to
    // errors, which is how the loader's failure text arrives here.
    ImportRunParams params(errors, nullptr);
    ASSERT_TRUE(job->LoadDrawingImage(image, &cell, &entry, &params.progress, nullptr)) << errors.toStdString();
    // The result takes the size of the larger slip, so nothing of the slip is cropped to the
    // drawing.
    EXPECT_EQ(image.image.source().width(), 120);
    EXPECT_EQ(image.image.source().height(), 90);

    scratch.file(QStringLiteral("scans/big.png"), "not an image");
    EXPECT_FALSE(job->LoadDrawingImage(image, &cell, &entry, &params.progress, nullptr));
    // The image still held the bitmap of the successful load. A failed load has to empty it, or a
    // caller would go on with the previous drawing.
    EXPECT_FALSE(image.HasBitmap());
    EXPECT_FALSE(errors.isEmpty());
}

// Right and bottom are inclusive, so a width of 20 from x = 40 ends at 59. A default rectangle is
// centred: (100 - 20) / 2 = 40 and (80 - 10) / 2 = 35. A frame ending at x = 109 is moved left by
// 10 to end at 99, and one starting at -5 is moved to 0. The size is kept in each of these cases,
// and the return value tells whether the rectangle changed.
TEST_F(ImportRunTest, FitFrameRectTable)
{
    ViewBitmap image;
    image.Create(SIMD::Size(100, 80), nullptr);
    struct Case {
        SIMD::Rect in;
        SIMD::Size size;
        SIMD::Rect out;
        bool changed;
    };
    const Case cases[] = {
        {SIMD::Rect(), SIMD::Size(0, 0), SIMD::Rect(), false},
        {SIMD::Rect(), SIMD::Size(20, 10), SIMD::Rect(40, 35, 59, 44), true},
        {SIMD::Rect(90, 75, 109, 84), SIMD::Size(20, 10), SIMD::Rect(80, 70, 99, 79), true},
        {SIMD::Rect(-5, -5, 14, 4), SIMD::Size(20, 10), SIMD::Rect(0, 0, 19, 9), true},
        {SIMD::Rect(10, 10, 29, 19), SIMD::Size(20, 10), SIMD::Rect(10, 10, 29, 19), false},
        // A frame larger than the image: its top-left at (0, 0).
        {SIMD::Rect(), SIMD::Size(150, 100), SIMD::Rect(0, 0, 149, 99), true},
    };
    for (const Case& c : cases) {
        SIMD::Rect frame = c.in;
        EXPECT_EQ(FitFrameRect(frame, c.size, image), c.changed);
        // For a size of 0 only the return value is checked.
        if (c.size.width() > 0) {
            EXPECT_TRUE(frame == c.out) << frame.left() << "," << frame.top() << "," << frame.right() << ","
                                        << frame.bottom();
        }
    }
}

// A window standing for the frame: records the file messages and whether
// the target existed when each came.
class RecordingFrame : public CWnd {
public:
    // Nothing is passed to the base class, and every message is answered with 0. The existence
    // check happens during the call, since afterwards it could not tell the state before the write
    // from the state after it.
    LRESULT WindowProc(UINT message, WPARAM, LPARAM, const MessagePayload* payload) override
    {
        // The cast of a null or different payload gives null, so ordinary window messages are not
        // recorded.
        const auto* paths = dynamic_cast<const PathsPayload*>(payload);
        if (paths)
            events.push_back({message, fos::exists(fos::wpath_class(QString::fromStdU16String(paths->path)))});
        return 0;
    }
    struct Event {
        UINT message;
        bool existed;
    };
    std::vector<Event> events;
};

TEST_F(ImportRunTest, OverwriteReleasesTrashesWritesAndReloads)
{
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    // The trash follows XDG_DATA_HOME, so it is moved into the scratch folder. The test can then
    // inspect and break it without touching the user's own trash.
    qputenv("XDG_DATA_HOME", scratch.path(QStringLiteral("data")).toQString().toUtf8());
    File::makeFolder(scratch.path(QStringLiteral("data")), File::Bound::usersOwnFile());
    auto job = makeCut(QStringLiteral("cut"), 1);
    // With line images off, one drawing writes one file, and exactly two messages are expected.
    job->data.switches.withLineImages = false;
    const fos::wpath_class target = job->data.GetPaintPath(0, 0);
    // The old image differs from the new only in letter case.
    File::makeFolder(target.parent_path(), File::Bound::usersOwnFile());
    // The target is a001.png. On a case-sensitive file system A001.PNG is a separate file, so
    // looking only for the exact name would leave both in the folder.
    const QString upper = target.parent_path().toQString() + QStringLiteral("/A001.PNG");
    scratch.file(upper.mid(scratch.root().size() + 1), "old");
    RecordingFrame frame;
    frame.CreateEx(new QWidget);
    EXPECT_TRUE(runJob(*job, 1, &frame).isEmpty());
    // Delivers whatever is still queued before the messages are counted.
    QCoreApplication::processEvents();
    ASSERT_EQ(frame.events.size(), 2u);
    // The release has to come before the file is replaced, so that a window showing it can let go.
    // The change message comes after the write, when the new file can be loaded.
    EXPECT_EQ(frame.events[0].message, UINT(WM_RELEASE_FILE));
    EXPECT_EQ(frame.events[1].message, UINT(WM_FILE_CHANGED));
    EXPECT_TRUE(frame.events[1].existed);
    // Gone from the folder and present in the trash: the old image was moved, neither deleted nor
    // left beside the new one.
    EXPECT_FALSE(fos::exists(fos::wpath_class(upper)));
    EXPECT_TRUE(fos::exists(scratch.path(QStringLiteral("data/Trash/files/A001.PNG"))));

    // A read-only image is kept, with the protection in the error text.
    File::setReadOnly(target, true, File::Bound::usersOwnFile());
    // The bytes are taken before the run, to show that the refused drawing left the file
    // untouched.
    const QByteArray kept = read(target);
    const QString errors = runJob(*job, 1);
    EXPECT_TRUE(errors.contains(to_wstring(9605))) << errors.toStdString();
    EXPECT_EQ(read(target), kept);
    // Made writable again, so that the next failure can come only from the trash.
    File::setReadOnly(target, false, File::Bound::usersOwnFile());

    // A trash that refuses fails the drawing and writes nothing.
    std::filesystem::remove_all(scratch.path(QStringLiteral("data/Trash")).path());
    // A plain file under the trash folder's name prevents the folder from being created.
    scratch.file(QStringLiteral("data/Trash"), "not a folder");
    scratch.file(target.toQString().mid(scratch.root().size() + 1), "old");
    EXPECT_TRUE(runJob(*job, 1).contains(target.toQString()));
    // The old content must survive when it cannot be moved to the trash, since overwriting it
    // would lose the only copy.
    EXPECT_EQ(read(target), QByteArray("old"));
    // A null value means the variable was not set at all, which is different from set but empty,
    // so it is removed instead of assigned.
    if (oldData.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldData);
}

// Preview panes that record their calls.
class RecordingPane : public PreviewPane {
public:
    // Each call is stored as text, with just the arguments the test compares: the tool mode, the
    // first navigation flag, the click flag and the fit flag. Bitmaps, rectangles, colours and
    // scale factors are dropped, so a wrong value there goes unnoticed.
    void Clear() override { calls.push_back("Clear"); }
    void SetToolMode(std::int32_t mode) override { calls.push_back("SetToolMode " + std::to_string(mode)); }
    void SetNavigable(bool n, bool, bool) override { calls.push_back(n ? "SetNavigable on" : "SetNavigable off"); }
    void SetClickReports(bool on) override { calls.push_back(on ? "SetClickReports on" : "SetClickReports off"); }
    void ShowBitmap(ViewBitmap&, float, float, float) override { calls.push_back("ShowBitmap"); }
    void SelectRect(const SIMD::Rect&) override { calls.push_back("SelectRect"); }
    void SelectExceptColor(std::uint32_t) override { calls.push_back("SelectExceptColor"); }
    void ClearSelection() override { calls.push_back("ClearSelection"); }
    void SetScale(float, float, float, bool fit) override { calls.push_back(fit ? "SetScale fit" : "SetScale"); }
    std::vector<std::string> calls;
};

class RecordingTab : public PreviewModeTab {
public:
    // Stores each answer, so a test can check both the value and how often it was given.
    void SetAlreadyBinarizedAllowed(bool allowed) override { answers.push_back(allowed); }
    bool FirstTabShown() const override { return true; }
    std::vector<bool> answers;
};

TEST_F(ImportRunTest, PreviewStepsDriveTheWindowsAndSaveNothing)
{
    auto job = makeCut(QStringLiteral("cut"), 1);
    // Makes the run keep the repair's intermediate image, which is checked in bitmaps[8] below.
    job->data.switches.options.showIntermediate = true;
    // One bitmap for each role, so that every stage can still be inspected after the run.
    ViewBitmap bitmaps[10];
    ViewBitmap workA, workB;
    ViewBitmap8 lineWork, lineScratch;
    // The frame size is given but its rectangle is left at the default, so the run has to place
    // the frame itself.
    ImportRunImages images{bitmaps[0], bitmaps[1], bitmaps[2],         bitmaps[3],  bitmaps[4], bitmaps[5],
                           bitmaps[6], bitmaps[7], bitmaps[8],         bitmaps[9],  lineWork,   lineScratch,
                           workA,      workB,      SIMD::Size(40, 30), SIMD::Rect()};
    RecordingPane source, paint, line;
    RecordingTab tab;
    bool threeViews = true, wholeView = true;
    std::int32_t emphasis = 2, viewChoice = 0;
    PreviewWindows windows{&source, &paint, &line, &tab, &threeViews, &wholeView, &emphasis, &viewChoice};
    QString errors;
    RunParams worker(errors);
    ImportRunParams& params = worker.params;
    params.preview = true;
    params.previewWindows = &windows;
    ASSERT_TRUE(job->runImportImage(images, params, nullptr)) << errors.toStdString();
    // A preview goes through the same conversion but writes no paint image to the cut.
    EXPECT_FALSE(fos::exists(job->data.GetPaintPath(0, 0)));
    // The PNG scan has few colours: it may be taken as binarised.
    EXPECT_EQ(tab.answers, std::vector<bool>{true});
    // The framed part of the corrected scan is converted.
    EXPECT_EQ(bitmaps[5].image.source().width(), 40);
    EXPECT_EQ(bitmaps[6].image.source().width(), 40);
    EXPECT_TRUE(bitmaps[8].HasBitmap()) << "the repair's intermediate image";
    // The complete lists are compared, so an additional, missing or reordered call fails the test.
    // The source pane receives its bitmap before the frame is selected on it.
    EXPECT_EQ(source.calls,
              (std::vector<std::string>{"Clear", "SetToolMode 0", "ShowBitmap", "SetNavigable off", "SelectRect"}));
    EXPECT_EQ(paint.calls, (std::vector<std::string>{"ClearSelection", "SetToolMode 2", "SetClickReports off",
                                                     "ShowBitmap", "SetScale"}));
    EXPECT_EQ(line.calls, (std::vector<std::string>{"ClearSelection", "SetToolMode 0", "SetClickReports off",
                                                    "ShowBitmap", "SelectExceptColor", "SetScale"}));
    // Start step 7 with a corrected image: only the display again, fitted.
    source.calls.clear();
    // The images keep the results of the first run, which is what a start at step 7 builds on.
    // Only the source pane's list was cleared, and only that list is checked again.
    params.startStep = 7;
    ASSERT_TRUE(job->runImportImage(images, params, nullptr));
    EXPECT_EQ(source.calls, (std::vector<std::string>{"SetNavigable off", "SelectRect", "SetScale fit"}));
}

TEST_F(ImportRunTest, AFrameLargerThanTheDrawingShowsPaperBeyondItsEdges)
{
    // The frame is the pane's size; the 96 x 72 drawing fills only its
    // top-left part. Whatever the framed image held before (a new buffer's
    // bytes, an earlier drawing), the rest is white and the results agree.
    auto job = makeCut(QStringLiteral("cut"), 1);
    const SIMD::Size frame(120, 90);
    const SIMD::Rect drawing(0, 0, 95, 71);
    std::vector<std::uint32_t> paintOf[2];
    // Two different fills stand for old buffer contents. Any pixel the run forgets to write would
    // differ between the two passes.
    const std::uint32_t stale[2] = {0xFF000000u, 0xFF1E1EFAu};
    for (int run = 0; run < 2; ++run) {
        ViewBitmap bitmaps[10];
        ViewBitmap workA, workB;
        ViewBitmap8 lineWork, lineScratch;
        // The framed image is created at the final size beforehand, so the run meets a buffer that
        // already holds stale pixels.
        bitmaps[5].Create(frame, nullptr);
        bitmaps[5].image.source().fill(stale[run]);
        ImportRunImages images{bitmaps[0], bitmaps[1], bitmaps[2], bitmaps[3],  bitmaps[4], bitmaps[5],
                               bitmaps[6], bitmaps[7], bitmaps[8], bitmaps[9],  lineWork,   lineScratch,
                               workA,      workB,      frame,      SIMD::Rect()};
        QString errors;
        RunParams worker(errors);
        ImportRunParams& params = worker.params;
        params.preview = true;
        ASSERT_TRUE(job->runImportImage(images, params, nullptr)) << errors.toStdString();
        const auto& framed = bitmaps[5].image.source();
        ASSERT_EQ(framed.size(), frame);
        int notPaper = 0;
        // Counts wrong pixels outside the drawing, an area of 120 x 90 - 96 x 72 = 3888 pixels.
        // Coordinates inside the drawing are not judged here.
        for (std::int32_t y = 0; y < frame.height(); ++y)
            for (std::int32_t x = 0; x < frame.width(); ++x)
                notPaper += !drawing.contains(SIMD::Point(x, y)) && *framed.pixel(x, y) != 0xFFFFFFFFu;
        EXPECT_EQ(notPaper, 0) << "run " << run;
        // The converted paint image is copied out because the bitmaps end with this pass. The
        // comparison after the loop covers the effect of stale pixels on the conversion too.
        const auto& paint = bitmaps[6].image.source();
        for (std::int32_t y = 0; y < paint.height(); ++y)
            for (std::int32_t x = 0; x < paint.width(); ++x)
                paintOf[run].push_back(*paint.pixel(x, y));
    }
    EXPECT_EQ(paintOf[0], paintOf[1]);
}

TEST_F(ImportRunTest, AFramedPreviewConvertsThePartInsideTheFrame)
{
    // The digitalise page's frame lies in the middle of the 96 x 72 drawing:
    // the framed cut is the drawing's part inside it, and the frame stays
    // where the user put it.
    const SIMD::Rect frame(30, 20, 69, 49);
    // Already binarised scans skip the corrections: the balanced image is
    // never made, and the frame lies on the loaded drawing.
    for (const bool binarize : {true, false}) {
        // The flag is formatted as 1 or 0, so the two passes work in the separate folders cut1 and
        // cut0.
        auto job = makeCut(QStringLiteral("cut%1").arg(binarize), 1);
        job->data.switches.options.binarize = binarize;
        ViewBitmap bitmaps[10];
        ViewBitmap workA, workB;
        ViewBitmap8 lineWork, lineScratch;
        ImportRunImages images{bitmaps[0], bitmaps[1], bitmaps[2],         bitmaps[3], bitmaps[4], bitmaps[5],
                               bitmaps[6], bitmaps[7], bitmaps[8],         bitmaps[9], lineWork,   lineScratch,
                               workA,      workB,      SIMD::Size(40, 30), frame};
        QString errors;
        RunParams worker(errors);
        ImportRunParams& params = worker.params;
        params.preview = true;
        ASSERT_TRUE(job->runImportImage(images, params, nullptr)) << errors.toStdString();
        // The rectangle is read back from images, because the run may change it there.
        EXPECT_EQ(images.frameRect.left(), frame.left()) << binarize;
        EXPECT_EQ(images.frameRect.top(), frame.top()) << binarize;
        EXPECT_EQ(images.frameRect.right(), frame.right()) << binarize;
        EXPECT_EQ(images.frameRect.bottom(), frame.bottom()) << binarize;
        const auto& framed = bitmaps[5].image.source();
        const auto& corrected = bitmaps[4].image.source();
        ASSERT_EQ(framed.size(), SIMD::Size(40, 30));
        int differing = 0;
        // Pixel (x, y) of the framed cut comes from (30 + x, 20 + y), so its last pixel (39, 29)
        // comes from (69, 49). The comparison is exact: the cut is copied, not scaled.
        for (std::int32_t y = 0; y < 30; ++y)
            for (std::int32_t x = 0; x < 40; ++x)
                differing += *framed.pixel(x, y) != *corrected.pixel(frame.left() + x, frame.top() + y);
        EXPECT_EQ(differing, 0) << binarize;
    }
}

} // namespace

namespace {

// The scan corrections on a 4 x 2 scan, step by step, with the pixels
// worked by hand: a 180-degree turn, trims (inside, partly outside, of
// width 0), brightness 100 (d = (100 x 255 + 500) / 1000 = 26 on each
// channel) and red 5 % (a change of 50 on red: d = 13), the steps that
// have nothing to do, and the line-colour step of an already binarised
// drawing, which changes no pixel.
TEST_F(ImportRunTest, ScanCorrectionsChangeThePixelsAsEachStepSays)
{
    auto job = makeCut(QStringLiteral("cut"), 1);
    using Pixels = std::vector<std::uint32_t>;
    const Pixels scan = {0xFF102030u, 0xFF405060u, 0xFF708090u, 0xFFA0B0C0u,
                         0xFFC0C0C0u, 0xFF808080u, 0xFF404040u, 0xFFF0F8FFu};
    // Computes the expected pixels independently of the image library. Each channel stops at 255:
    // the last pixel's red of 240 plus 26 would be 266. There is no lower limit, so the helper
    // suits only amounts of 0 or more.
    const auto plus = [](const Pixels& in, int r, int g, int b) {
        Pixels out;
        for (std::uint32_t p : in)
            out.push_back(0xFF000000u | std::uint32_t(std::min(255, int((p >> 16) & 0xFF) + r)) << 16 |
                          std::uint32_t(std::min(255, int((p >> 8) & 0xFF) + g)) << 8 |
                          std::uint32_t(std::min(255, int(p & 0xFF) + b)));
        return out;
    };
    using Step = bool (ImportData::*)(ViewBitmap&, ImportProgress&);
    // The tested steps share one signature, so a member pointer can select them. The expected
    // pixels are listed row by row, at the size expected after the step.
    struct Case {
        const char* what;
        Step step;
        std::function<void(ImportOption&)> set;
        int width, height;
        Pixels expected;
    };
    const Case cases[] = {
        {"rotation of 0", &ImportData::ScanRotateTrim,
         [](ImportOption& o) {
             o.rotate = true;
             o.angle = 0;
         },
         4, 2, scan},
        {"a full turn", &ImportData::ScanRotateTrim,
         [](ImportOption& o) {
             o.rotate = true;
             // Angles count hundredths of a degree, so 36000 is a full turn and has to leave the
             // scan exactly as it was, without resampling.
             o.angle = 36000;
         },
         4, 2, scan},
        {"half a turn",
         &ImportData::ScanRotateTrim,
         [](ImportOption& o) {
             o.rotate = true;
             // Half a turn reverses rows and columns together, so the pixel at index i moves to
             // index 7 - i.
             o.angle = 18000;
         },
         4,
         2,
         {scan[7], scan[6], scan[5], scan[4], scan[3], scan[2], scan[1], scan[0]}},
        {"a trim inside",
         &ImportData::ScanRotateTrim,
         [](ImportOption& o) {
             o.trim = true;
             // Columns 1 and 2 of both rows remain. In a row of 4 these are the indices 1, 2, 5
             // and 6.
             o.trimX = 1, o.trimY = 0, o.trimW = 2, o.trimH = 2;
         },
         2,
         2,
         {scan[1], scan[2], scan[5], scan[6]}},
        {"a trim partly outside",
         &ImportData::ScanRotateTrim,
         [](ImportOption& o) {
             o.trim = true;
             // The 10 x 10 area is clipped to the scan: only columns 2 and 3 of row 1 are left, a
             // 2 x 1 image with the indices 6 and 7.
             o.trimX = 2, o.trimY = 1, o.trimW = 10, o.trimH = 10;
         },
         2,
         1,
         {scan[6], scan[7]}},
        {"a trim of width 0", &ImportData::ScanRotateTrim,
         [](ImportOption& o) {
             o.trim = true;
             // An empty trim area means no trim, not an empty image.
             o.trimX = 1, o.trimY = 0, o.trimW = 0, o.trimH = 2;
         },
         4, 2, scan},
        {"white balance 0", &ImportData::ScanWhiteBalance, [](ImportOption& o) { o.whiteBalance = 0; }, 4, 2, scan},
        {"brightness 100", &ImportData::ScanAdjustTone,
         [](ImportOption& o) { o.brightnessOn = true, o.brightnessOrder = 1, o.brightnessValue = 100; }, 4, 2,
         plus(scan, 26, 26, 26)},
        {"red 5 %", &ImportData::ScanAdjustTone,
         [](ImportOption& o) { o.brightnessOn = true, o.brightnessOrder = 1, o.brightnessValue = 0, o.red = 5; }, 4, 2,
         plus(scan, 13, 0, 0)},
        {"brightness numbered 0", &ImportData::ScanAdjustTone,
         [](ImportOption& o) { o.brightnessOn = false, o.brightnessOrder = 0, o.brightnessValue = 100; }, 4, 2, scan},
        {"unsharp amount 0", &ImportData::ScanUnsharpMask,
         [](ImportOption& o) { o.unsharpOn = true, o.unsharpAmount = 0; }, 4, 2, scan},
        {"thresholds 0 and 255", &ImportData::ScanStretchThreshold,
         [](ImportOption& o) {
             o.stretchS = o.stretchV = false;
             o.blackThresholdOn = o.whiteThresholdOn = true;
             // The thresholds sit at the two ends of the channel range, so there is nothing to
             // stretch even though both are switched on.
             o.blackThreshold = 0, o.whiteThreshold = 255;
             o.colorSharpening = false;
         },
         4, 2, scan},
        {"already binarised: brightness skipped", &ImportData::ScanAdjustTone,
         [](ImportOption& o) {
             o.binarize = false;
             // The same settings as the brightness case above, which adds 26. Only the binarize
             // switch differs, so it alone accounts for the unchanged pixels.
             o.brightnessOn = true, o.brightnessOrder = 1, o.brightnessValue = 100;
         },
         4, 2, scan},
        {"already binarised: line colour", &ImportData::ScanLineColor,
         [](ImportOption& o) {
             o.binarize = false;
             o.convertLineToBlack = true;
             // The value has the same digits as the colour part of the first pixel, so the step is
             // not idle merely for want of a matching pixel.
             o.sourceLineColor = 0x102030;
         },
         4, 2, scan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A reference into the job, so the assignments below configure the step that is run.
        ImportOption& o = job->data.switches.options;
        o = ImportOption();
        o.binarize = true;
        // The three tone steps get order number 0, so no default numbering lets one run uninvited.
        // The case's own settings have to come after this.
        o.brightnessOrder = o.contrastOrder = o.sharpnessOrder = 0;
        c.set(o);
        ViewBitmap image;
        image.Create(SIMD::Size(4, 2), nullptr);
        for (int i = 0; i < 8; ++i)
            *image.image.source().pixel(i % 4, i / 4) = scan[std::size_t(i)];
        QString errors;
        ImportRunParams params(errors, nullptr);
        ASSERT_TRUE(((*job).*c.step)(image, params.progress)) << errors.toStdString();
        // The size is asserted before the pixels because the loop reads the image by the expected
        // width and height.
        ASSERT_EQ(image.image.source().width(), c.width);
        ASSERT_EQ(image.image.source().height(), c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                EXPECT_EQ(*image.image.source().pixel(x, y), c.expected[std::size_t(y * c.width + x)]) << x << "," << y;
    }

    // Brightness and contrast: their order numbers decide which runs first,
    // and the two orders give different pixels.
    std::vector<Pixels> results;
    // The first pass runs brightness, then contrast, and the second the reverse. The values are
    // the same in both, so any difference comes from the order.
    for (const auto& [brightness, contrast] : {std::pair{1, 2}, std::pair{2, 1}}) {
        ImportOption& o = job->data.switches.options;
        o = ImportOption();
        o.binarize = true;
        o.sharpnessOrder = 0;
        o.brightnessOn = o.contrastOn = true;
        o.brightnessOrder = brightness, o.brightnessValue = 300;
        o.contrastOrder = contrast, o.contrastValue = 60;
        ViewBitmap image, reference;
        // Both bitmaps start from the same scan: one goes through the job's step, the other
        // through direct calls in the order expected.
        for (ViewBitmap* b : {&image, &reference}) {
            b->Create(SIMD::Size(4, 2), nullptr);
            for (int i = 0; i < 8; ++i)
                *b->image.source().pixel(i % 4, i / 4) = scan[std::size_t(i)];
        }
        QString errors;
        ImportRunParams params(errors, nullptr);
        ASSERT_TRUE(job->ScanAdjustTone(image, params.progress)) << errors.toStdString();
        if (brightness == 1) {
            reference.image.intensityRGB(300);
            reference.image.contrast(60);
        } else {
            reference.image.contrast(60);
            reference.image.intensityRGB(300);
        }
        Pixels got;
        for (int i = 0; i < 8; ++i) {
            got.push_back(*image.image.source().pixel(i % 4, i / 4));
            EXPECT_EQ(got.back(), *reference.image.source().pixel(i % 4, i / 4)) << brightness << " " << i;
        }
        results.push_back(got);
    }
    // If both orders gave the same pixels, the comparisons above could not show that the order
    // numbers are obeyed.
    EXPECT_NE(results[0], results[1]) << "the order numbers change the result";
}

TEST_F(ImportRunTest, ScanRotationInterpolatesBicubically)
{
    // A scan turned by 12.5 degrees: the page is resampled by cubic
    // convolution (rotation type 3), enlarged to the turned outline, with
    // white beyond the scan. Bilinear resampling gives other pixels here.
    auto job = makeCut(QStringLiteral("cut"), 1);
    ImportOption& o = job->data.switches.options;
    o = ImportOption();
    o.rotate = true;
    // 1250 hundredths are the 12.5 degrees passed to the reference rotations below.
    o.angle = 1250;
    ViewBitmap image;
    image.Create(SIMD::Size(33, 21), nullptr);
    SIMD::Raster::ImageARGB32 source(false);
    source.create(SIMD::Size(33, 21));
    for (std::int32_t y = 0; y < 21; ++y)
        for (std::int32_t x = 0; x < 33; ++x) {
            // Red moves by 37 from one column to the next and by 91 from row to row, wrapping at
            // 256. Such sharp jumps make the two interpolation methods give visibly different
            // results.
            const std::uint32_t v = std::uint32_t((x * 37 + y * 91) % 256);
            *source.source().pixel(x, y) = 0xFF000000u | v << 16 | (255 - v) << 8 | std::uint32_t((x * y) % 256);
        }
    image.image.source().copyPixelsFrom(source.source());
    QString errors;
    ImportRunParams params(errors, nullptr);
    ASSERT_TRUE(job->ScanRotateTrim(image, params.progress)) << errors.toStdString();
    SIMD::Raster::ImageARGB32 cubic(false), bilinear(false);
    // Both references use the same angle, flag and white fill, so the method of interpolation is
    // the only difference between them.
    SIMD::Raster::rotateType3(cubic, source, 12.5f, true, 0xFFFFFFFFu);
    SIMD::Raster::rotateType1(bilinear, source, 12.5f, true, 0xFFFFFFFFu);
    const auto& got = image.image.source();
    // The size is compared first, since both references are then read with the coordinates of the
    // result.
    ASSERT_EQ(got.size(), cubic.source().size());
    int fromCubic = 0, fromBilinear = 0;
    for (std::int32_t y = 0; y < got.height(); ++y)
        for (std::int32_t x = 0; x < got.width(); ++x) {
            fromCubic += *got.pixel(x, y) != *cubic.source().pixel(x, y);
            fromBilinear += *got.pixel(x, y) != *bilinear.source().pixel(x, y);
        }
    EXPECT_EQ(fromCubic, 0);
    // Guards the test itself: if the bilinear result agreed as well, the match with the cubic one
    // would not tell which method was used.
    EXPECT_GT(fromBilinear, 0);
}

TEST_F(ImportRunTest, ConversionFailuresNameTheirStepAndBlackLinesKeepOnlyOpaqueBlack)
{
    auto job = makeCut(QStringLiteral("cut"), 1);
    ViewBitmap a, b, small, c, d;
    ViewBitmap8 w8, s8;
    for (ViewBitmap* image : {&a, &b, &c, &d})
        image->Create(SIMD::Size(8, 4), nullptr);
    // Half the width of the other images, so each conversion below receives one image whose size
    // does not fit.
    small.Create(SIMD::Size(4, 4), nullptr);
    w8.Create(SIMD::Size(8, 4), nullptr);
    s8.Create(SIMD::Size(8, 4), nullptr);
    std::FILE* log = std::tmpfile();
    QString errors;
    ImportRunParams params(errors, log);
    struct Case {
        std::function<bool()> run;
        const char* text;
        const char* checkpoint;
    };
    // The lambdas borrow the images, the job and the parameters. Each case pairs the error text
    // shown to the user with the checkpoint its step leaves in the trace.
    const Case cases[] = {
        {[&] { return job->ConvToBlackLine(small, a, params.progress); }, "ConvToBlackLine : invalidate size!",
         "importdata_nodig(52)"},
        {[&] { return job->ConvToCVP(a, small, c, d, params.progress); }, "ConvToCVP : invalidate size!",
         "importdata_cvp(86)"},
        {[&] { return job->ConvToTLN(a, small, c, w8, s8, params.progress); }, "ConvToTLN : invalid size!",
         "importdata_tln(154)"},
        {[&] { return job->ConvToRepairLine(a, small, nullptr, params.progress); },
         "ConvToRepairLine : invalidate size!", "importdata_repair(67)"},
    };
    for (const Case& k : cases) {
        // Cleared for each case, so that a text cannot be credited to the wrong step.
        errors.clear();
        EXPECT_FALSE(k.run());
        EXPECT_TRUE(errors.contains(QString::fromUtf8(k.text))) << errors.toStdString();
    }
    std::fflush(log);
    std::rewind(log);
    std::string text(8192, '\0');
    // Shortened to the number of bytes actually read. At most 8192 bytes of the trace are
    // searched.
    text.resize(std::fread(text.data(), 1, text.size(), log));
    for (const Case& k : cases)
        EXPECT_NE(text.find(k.checkpoint), std::string::npos) << k.checkpoint;

    // Black with alpha below 255 is not opaque black: it turns white.
    a.image.source().fill(0xFFFFFFFFu);
    *a.image.source().pixel(1, 1) = 0xFF000000u;
    *a.image.source().pixel(2, 1) = 0xFE000000u;
    *a.image.source().pixel(3, 1) = 0xFFFF0000u;
    // The destination comes first and the source second. Of the three marked pixels only the fully
    // opaque black one may stay black; red turns white too.
    EXPECT_TRUE(job->ConvToBlackLine(b, a, params.progress));
    EXPECT_EQ(*b.image.source().pixel(1, 1), 0xFF000000u);
    EXPECT_EQ(*b.image.source().pixel(2, 1), 0xFFFFFFFFu);
    EXPECT_EQ(*b.image.source().pixel(3, 1), 0xFFFFFFFFu);

    // Paint sync with growth 0: the grey scan's line stays dark only under
    // the paint image's opaque black, and turns white under its red.
    ImportOption& options = job->data.switches.options;
    options.syncBlack = true;
    // With no growth around the black, even the direct neighbours of the marked pixel must turn
    // white.
    options.syncRegion = 0;
    // Dust removal, constant density and the density change are switched off, so the sync alone
    // decides the pixels.
    options.lineDustOn = false;
    options.constantDensity = false;
    options.lineDensity = 0;
    a.image.source().fill(0xFF404040u);
    // The paint image is red except for one opaque black pixel at (5, 2), the only place where the
    // scan's line may remain.
    c.image.source().fill(0xFFFF0000u);
    *c.image.source().pixel(5, 2) = 0xFF000000u;
    ASSERT_TRUE(job->ConvToTLN(b, a, c, w8, s8, params.progress)) << errors.toStdString();
    // The pixel that remains keeps the scan's grey 0x40 and does not take over the black of the
    // paint image.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(*b.image.source().pixel(x, y), x == 5 && y == 2 ? 0xFF404040u : 0xFFFFFFFFu) << x << "," << y;
    // Closed only here, because params holds this log and is still used by the conversions above.
    std::fclose(log);
}

} // namespace

// The open cut's folder swapped for a link to another cut of the same
// layout, before the import or at its first check: the other cut's
// drawings are neither replaced nor moved to the trash, and the refusal is
// said.
TEST_F(ImportRunTest, AnImportNeverFollowsTheCutFoldersNameElsewhere)
{
    // The two passes cover both moments: a name that already leads elsewhere when the import
    // starts, and one that changes after the import has begun.
    for (const bool beforeTheJob : {true, false}) {
        SCOPED_TRACE(beforeTheJob ? "swapped before the import" : "swapped at its first check");
        Kestrova::Test::CutSwap swap;
        // Sends the trash to a folder under the swap's root, where the test can look into it. The
        // variable is set anew in each pass.
        const ScopedVariable dataHome("XDG_DATA_HOME", (swap.root() + QStringLiteral("/data")).toStdString());
        // The cut is opened while its name still leads to the real folder, and the object stays
        // alive through the whole run.
        CutPath open;
        ASSERT_TRUE(open.openDir(fos::wpath_class(swap.cut())));
        auto job = makeCutAt(fos::wpath_class(swap.cut()), 3);
        // Both cuts hold the drawings the import replaces.
        for (int i = 0; i < 3; ++i)
            for (const fos::wpath_class& image : {job->data.GetLinePath(0, i), job->data.GetPaintPath(0, i)}) {
                // Each file's content is its own path within the cut, so the six images differ
                // from one another and a mix-up would show too.
                const QString relative = image.toQString().mid(swap.cut().size() + 1);
                swap.addToBoth(relative, relative.toUtf8());
            }
        // Taken after both cuts are filled and before the swap, so any later difference comes from
        // the import.
        swap.hashOther();
        if (beforeTheJob)
            swap.swapNow();
        else
            swap.swapAtFirstChange();
        // One worker, so that the import and its first check run on this thread.
        const QString errors = runJob(*job, 1);
        // The hook is global. It is removed before the checks and the next pass, so that it cannot
        // fire outside the import.
        OS::testHooks::beforeChange = nullptr;
        // Proves that the swap took place. If the hook had never fired, the checks that follow
        // would say nothing about the second pass.
        EXPECT_TRUE(swap.swapped());
        EXPECT_TRUE(swap.otherUnchanged()) << swap.otherListing();
        // The trash folder may exist as long as it is empty; only a file inside it means that a
        // drawing was moved.
        EXPECT_FALSE(QDir(swap.root() + QStringLiteral("/data/Trash/files")).exists() &&
                     !QDir(swap.root() + QStringLiteral("/data/Trash/files")).isEmpty())
            << "nothing went to the trash";
        EXPECT_FALSE(errors.isEmpty());
    }
}
