// The per-cel build: whole attempts on a fixture cut read back page by
// page, and the steps called one by one on the attempt's images.
#include "dialog/build/core/build_core_fixture.h"
#include "lib/simd/image/class/build/build_test_cels.h"

#include "common/strings/text.h"
#include "frame_window/mainframe.h"
#include "lib/simd/image/base/raster_operation/noise/noise.h"
#include "resource_ids.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <sys/resource.h>

#include <thread>

namespace BuildCoreTest {
namespace {

// The probe points in the tests rest on this size and on the split at column 12: (3, 8) is colour
// A, (20, 8) colour B and (3, 0) white. Changing either moves expected values in many tests.
constexpr int W = 24, H = 16;
// Each colour exists in two byte orders that must be changed together. Colour A is 0xFFC86432 as a
// pixel and 0x003264C8 as a setting, so one cannot stand in for the other.
const std::uint32_t colourA = argb(200, 100, 50), colourB = argb(30, 160, 90), white = 0xFFFFFFFFu;
const SIMD::Bgr24u bgrA = bgr(200, 100, 50), bgrB = bgr(30, 160, 90);

// Left of column 12 colour A, right colour B, the top two rows white.
std::uint32_t twoColours(int x, int y) { return y < 2 ? white : x < 12 ? colourA : colourB; }
// A dark line down column 12 on white.
std::uint8_t oneLine(int x, int) { return x == 12 ? 40 : 255; }

// The composite a reader expects: the layer pages laid last to first over
// transparent.
std::vector<std::uint32_t> composeReference(const std::vector<Page>& pages)
{
    // Page 0 is the written composite and lends only its size here. The list must hold at least
    // that page, and the layer pages must be no smaller, because they are indexed by the same i.
    std::vector<std::uint32_t> out(pages[0].pixels.size(), 0);
    // Counting up lays page 1, the section's last effect, at the bottom and leaves the first
    // effect on top.
    for (std::size_t p = 1; p < pages.size(); ++p)
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = sourceOver(out[i], pages[p].pixels[i]);
    return out;
}

std::vector<QString> names(const std::vector<Page>& pages)
{
    std::vector<QString> out;
    for (const Page& p : pages)
        out.push_back(p.name);
    return out;
}

// Reading pixel by pixel, row after row, keeps row padding out of the comparison. The size is not
// part of the result, so compare only masks known to have the same shape.
std::vector<std::uint8_t> bytesOf(const ViewBitmap8& mask)
{
    std::vector<std::uint8_t> out;
    const auto& s = mask.image.source();
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            out.push_back(*s.pixel(x, y));
    return out;
}

// The attempt's images loaded, so that its build size is set.
struct Loaded {
    // Members are built in declaration order, core first and then the two images, and only after
    // that does the body load into them. The tests then hand line and paint back to single steps
    // or change them in place.
    Loaded(CelFixture& f, Worker& w, const BuildSection& s) : core(f.core(w, s))
    {
        core->loadLineAndPaint(line, paint);
    }
    std::unique_ptr<BuildCore> core;
    ViewBitmap line, paint;
};

// ---------------------------------------------------------------- runs

TEST(BuildCoreRun, PaintLayerAloneGivesCompositeEqualToPaint)
{
    CelFixture f;
    f.writePaint(W, H, twoColours);
    Worker w;
    ASSERT_TRUE(f.run(w, f.section())) << w.error.toStdString();
    const auto pages = readPages(f.cellPath());
    ASSERT_EQ(names(pages), (std::vector<QString>{"Comp.", "Paint"}));
    for (const Page& p : pages) {
        EXPECT_EQ(p.width, W);
        EXPECT_EQ(p.height, H);
    }
    // One opaque layer over transparent gives that layer again, so the two pages must match in
    // each pixel.
    EXPECT_EQ(pages[0].pixels, pages[1].pixels);
    EXPECT_EQ(pages[1].at(3, 8), colourA);
    // Worker starts this flag at 1, so a 0 here can only come from the run.
    EXPECT_EQ(w.firstCel, 0);
}

TEST(BuildCoreRun, EveryEffectKindComposesLastToFirst)
{
    CelFixture f;
    f.writePaint(W, H, twoColours);
    f.writeLine(W, H, oneLine);
    const auto texture = f.cut() / "tex.png";
    QImage tile(5, 3, QImage::Format_RGB888);
    // One colour over the whole tile makes the expected pixel independent of where the 5 x 3 grid
    // falls on the cel.
    tile.fill(QColor(10, 20, 30));
    f.writeFile(texture, tile);
    const auto section = f.section({
        paintEffect(),
        effectOf(Property::EffectLine, bgr(0, 0, 0), [](EffectSelectParam& p) { p.background = true; }),
        effectOf(Property::EffectGaussian, bgrA, [](EffectSelectParam& p) { p.opacity = 200; }),
        effectOf(Property::EffectMotionBlur, bgrB, [](EffectSelectParam& p) { p.motionBlurDim = 4; }),
        effectOf(Property::EffectGradient, bgrB, [](EffectSelectParam& p) { p.gradientAngle = 90; }),
        effectOf(Property::EffectNoise, bgrA,
                 [](EffectSelectParam& p) {
                     p.noise.has = true;
                     // This lies inside the limits of 1 to 1000. The values 0 and 1001 give a
                     // plain layer, as the noise range test further down checks.
                     p.noise.range = 300;
                 }),
        effectOf(Property::EffectTexture, bgrA,
                 [](EffectSelectParam& p) {
                     p.hasSelect = true;
                     p.selects.push_back({bgrB, 0, true});
                     // A bare file name is enough because relative texture paths resolve from the
                     // cut folder, where the tile was written.
                     p.texture.path = "tex.png";
                 }),
    });
    Worker w;
    ASSERT_TRUE(f.run(w, section)) << w.error.toStdString();
    const auto pages = readPages(f.cellPath());
    // The page numbers used below follow from this order: of seven effects, the one at index i
    // lands on page 7 - i. Texture, index 6, is page 1 and Line, index 1, is page 6.
    EXPECT_EQ(names(pages), (std::vector<QString>{"Comp.", "Texture", "Noise", "Gradient", "MotionBlur", "Gaussian",
                                                  "Line", "Paint"}));
    for (const Page& p : pages) {
        EXPECT_EQ(p.width, W) << p.name.toStdString();
        EXPECT_EQ(p.height, H) << p.name.toStdString();
    }
    EXPECT_EQ(pages[0].pixels, composeReference(pages));
    // The texture covers colour B only, in its own colours.
    EXPECT_EQ(pages[1].at(20, 8), argb(10, 20, 30));
    EXPECT_EQ(pages[1].at(3, 8) >> 24, 0u);
    // The line layer takes the line's darkness as its alpha.
    EXPECT_EQ(pages[6].at(12, 8) >> 24, 255u - 40u);
    // White is level 255, so its alpha is 255 - 255 = 0 and the layer stays clear beside the line.
    EXPECT_EQ(pages[6].at(3, 8) >> 24, 0u);
}

// The paint modes reach the engine: on a cel of many regions, trace lines
// and ink lines, the split fill, the mid-paint fill and no paint mode each
// give their own paint layer.
TEST(BuildCoreRun, PaintModesReachTheEngine)
{
    struct Case {
        const char* what;
        bool paint, mid;
    };
    const Case cases[] = {{"split", true, false}, {"mid-paint", true, true}, {"no paint mode", false, false}};
    const BuildTest::Cel cel = BuildTest::generatedCel(5, 64, 48);
    std::vector<std::vector<std::uint32_t>> layers;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CelFixture f;
        // The alpha is forced to 255, so the paint image is opaque whatever the generated pixel
        // holds there.
        f.writePaint(64, 48, [&](int x, int y) { return cel.paint.at(x, y) | 0xFF000000u; });
        f.writeLine(64, 48, [&](int x, int y) { return std::uint8_t(cel.line.at(x, y) & 0xFF); });
        auto section = f.section();
        section.setIsPaint(c.paint);
        section.setIsPaintMid(c.mid);
        Worker w;
        ASSERT_TRUE(f.run(w, section)) << w.error.toStdString();
        const auto pages = readPages(f.cellPath());
        ASSERT_EQ(names(pages), (std::vector<QString>{"Comp.", "Paint"}));
        // Comparing with every earlier layer covers all three pairs of modes, not just neighbours
        // in the table.
        for (const auto& earlier : layers)
            EXPECT_NE(pages[1].pixels, earlier) << "a mode of its own";
        layers.push_back(pages[1].pixels);
    }
}

TEST(BuildCoreRun, ConversionsChainAndSetOpacity)
{
    CelFixture f;
    f.writePaint(W, H, twoColours);
    const SIMD::Bgr24u c = bgr(90, 10, 250);
    Worker w;
    // Conversions run in list order on pixels that earlier ones have already changed. If each
    // looked at the original paint instead, (3, 8) would stop at colour B with opacity 255.
    ASSERT_TRUE(f.run(w, f.section({paintEffect({{bgrA, bgrB, 255, true}, {bgrB, c, 128, true}})})))
        << w.error.toStdString();
    const auto pages = readPages(f.cellPath());
    // A became B and then, with B, C at opacity 128.
    EXPECT_EQ(pages[1].at(3, 8), argb(90, 10, 250, 128));
    EXPECT_EQ(pages[1].at(20, 8), argb(90, 10, 250, 128));
}

TEST(BuildCoreRun, StopAnswersTrueAndWritesNothing)
{
    CelFixture f;
    f.writePaint(W, H, twoColours);
    // Zero is the stop signal. It is set before the run starts, so the attempt has to notice it
    // before it writes.
    f.running = 0;
    Worker w;
    // A stopped attempt is not a failure, so true does not prove that a file was written. A failed
    // attempt answers false and leaves its text in error.
    EXPECT_TRUE(f.run(w, f.section()));
    EXPECT_FALSE(fos::exists(f.cellPath()));
    EXPECT_TRUE(w.error.isEmpty());
}

TEST(BuildCoreRun, FailingStepGivesMessageThenTrailInnermostFirst)
{
    CelFixture f;
    f.writePaint(W, H, twoColours);
    Worker w;
    const auto section = f.section({paintEffect(), effectOf(Property::EffectTexture, bgrA, [](EffectSelectParam& p) {
                                        // Colour A is on the cel, so the failure cannot be put
                                        // down to an empty selection.
                                        p.hasSelect = true;
                                        p.selects.push_back({bgrA, 0, true});
                                        p.texture.path = "missing.png";
                                    })});
    EXPECT_FALSE(f.run(w, section));
    EXPECT_FALSE(fos::exists(f.cellPath()));
    // The error text is the message, a CR LF, and then the trail of steps. An index above 0 also
    // proves that the message is not empty.
    const qsizetype split = w.error.indexOf(QStringLiteral("\r\n"));
    ASSERT_GT(split, 0) << w.error.toStdString();
    EXPECT_TRUE(w.error.left(split).contains(QStringLiteral("missing.png"))) << w.error.toStdString();
    // textureLayer's step, then assembleLayers'.
    const QStringList trail = w.error.mid(split + 2).split(QStringLiteral("-> "), Qt::SkipEmptyParts);
    // Each step is followed by an arrow, so a trail of two reads like "x-> y-> ". Splitting it
    // leaves an empty tail, which SkipEmptyParts drops, and the count is 2.
    ASSERT_EQ(trail.size(), 2) << w.error.toStdString();
    EXPECT_TRUE(w.error.endsWith(QStringLiteral("-> ")));
}

TEST(BuildCoreRun, LineAndPaintOfDifferentSizesFailNamingBoth)
{
    CelFixture f;
    f.writePaint(W, H, twoColours);
    // One extra column is the smallest mismatch: 25 x 16 against 24 x 16. The attempt must refuse
    // it and not crop or scale either image to fit.
    f.writeLine(W + 1, H, oneLine);
    Worker w;
    EXPECT_FALSE(f.run(w, f.section()));
    EXPECT_FALSE(fos::exists(f.cellPath()));
    EXPECT_TRUE(w.error.contains(QStringLiteral("24 x 16"))) << w.error.toStdString();
    EXPECT_TRUE(w.error.contains(QStringLiteral("25 x 16")));
    EXPECT_TRUE(w.error.contains(f.linePath().toQString()));
    EXPECT_TRUE(w.error.contains(f.paintPath().toQString()));
}

TEST(BuildCoreRun, BothImagesMissingIsALoadError)
{
    CelFixture f;
    f.writePaint(W, H, twoColours);
    // Removing the file leaves its folder in place, so only the picture is gone. No line image was
    // written either, hence both are missing.
    QFile::remove(f.paintPath().toQString());
    Worker w;
    EXPECT_FALSE(f.run(w, f.section()));
    EXPECT_TRUE(w.error.contains(QStringLiteral("Load error Line and Paint!"))) << w.error.toStdString();
}

TEST(BuildCoreRun, FolderThatCannotBeMadeGivesItsMessage)
{
    CelFixture f;
    f.writePaint(W, H, twoColours);
    // A file where the cel tree should be.
    QFile block((f.cut() / "_Cell").toQString());
    // An empty file is enough: a directory cannot be created below a path component that is a
    // regular file.
    ASSERT_TRUE(block.open(QIODevice::WriteOnly));
    block.close();
    Worker w;
    EXPECT_FALSE(f.run(w, f.section()));
    const QString folder = f.cellPath().parent_path().toQString();
    // The whole text is compared, so nothing may follow the folder message. A failing step, in
    // contrast, adds a CR LF and its trail.
    EXPECT_EQ(w.error,
              QStringLiteral("(") + f.cellPath().toQString() + QStringLiteral(") : ") + to_wstring1(13048, folder));
    EXPECT_FALSE(fos::exists(f.cellPath()));
}

TEST(BuildCoreRun, HiddenLayerIsNeitherNamedComposedNorSaved)
{
    CelFixture f;
    f.writePaint(W, H, twoColours);
    // A noise layer limited to a colour the cel does not hold.
    const auto section = f.section({paintEffect(), effectOf(Property::EffectNoise, bgrA, [](EffectSelectParam& p) {
                                        // The select list is what hides the layer. Without one, a
                                        // noise effect in an absent colour still gives a layer, as
                                        // AbsentColourGivesNoBlurLayerButANoiseLayer checks.
                                        p.hasSelect = true;
                                        p.selects.push_back({bgr(1, 2, 3), 0, true});
                                    })});
    Worker w;
    ASSERT_TRUE(f.run(w, section)) << w.error.toStdString();
    const auto pages = readPages(f.cellPath());
    EXPECT_EQ(names(pages), (std::vector<QString>{"Comp.", "Paint"}));
    EXPECT_EQ(pages[0].pixels, pages[1].pixels);
}

TEST(BuildCoreRun, TwoLineEffectsTakeDifferentLines)
{
    CelFixture f;
    f.writePaint(W, H, twoColours);
    // Lines at columns 5 (over A) and 18 (over B).
    f.writeLine(W, H, [](int x, int) -> std::uint8_t { return x == 5 || x == 18 ? 0 : 255; });
    // The inner lambda captures both colours by value, so the edit function does not refer to this
    // call's parameters.
    const auto lineOver = [](SIMD::Bgr24u colour, SIMD::Bgr24u limit) {
        return effectOf(Property::EffectLine, colour, [=](EffectSelectParam& p) {
            p.hasSelect = true;
            p.background = true;
            p.selects.push_back({limit, 0, true});
        });
    };
    const auto section = f.section({paintEffect(), lineOver(bgr(255, 0, 255), bgrA), lineOver(bgr(0, 0, 255), bgrB)});
    Worker w;
    ASSERT_TRUE(f.run(w, section)) << w.error.toStdString();
    const auto pages = readPages(f.cellPath());
    ASSERT_EQ(names(pages), (std::vector<QString>{"Comp.", "Line", "Line", "Paint"}));
    // Page 1 is the second line effect, page 2 the first.
    EXPECT_EQ(pages[2].at(5, 8), argb(255, 0, 255));
    // Each layer must also be clear at the other effect's line. Without these probes, a layer that
    // ignored its colour limit and drew both lines would pass.
    EXPECT_EQ(pages[2].at(18, 8) >> 24, 0u);
    EXPECT_EQ(pages[1].at(18, 8), argb(0, 0, 255));
    EXPECT_EQ(pages[1].at(5, 8) >> 24, 0u);
}

TEST(BuildCoreRun, EightWorkersWriteWhatOneWrites)
{
    constexpr int cels = 8;
    const char* folders[cels] = {"A", "B", "C", "D", "E", "F", "G", "H"};
    CelFixture f;
    for (int i = 0; i < cels; ++i) {
        // Every cel gets its own picture, so a mix-up between workers shows in the pixels. Cel i
        // changes colour at column 12 - i and has its line at 3 + i; for i = 7 these are columns 5
        // and 10.
        f.writePaint(
            W, H, [i](int x, int y) { return twoColours(x + i, y); }, folders[i]);
        f.writeLine(
            W, H, [i](int x, int) -> std::uint8_t { return x == 3 + i ? 30 : 255; }, folders[i]);
    }
    const auto section = f.section(
        {paintEffect(), effectOf(Property::EffectLine, bgr(0, 0, 0), [](EffectSelectParam& p) { p.background = true; }),
         effectOf(Property::EffectGaussian, bgrA)});
    const CellData list = f.cells();
    ASSERT_EQ(list.size(), cels);
    std::vector<std::vector<Page>> serial(cels);
    Worker one;
    for (int i = 0; i < cels; ++i) {
        ASSERT_TRUE(f.run(one, section, i)) << one.error.toStdString();
        serial[std::size_t(i)] = readPages(list.cellPath(i));
        // The serial result is deleted once it is read. Otherwise a thread that wrote nothing
        // would pass on the file left behind.
        QFile::remove(list.cellPath(i).toQString());
    }
    // One status text and preview shared by all, as the job shares them.
    Worker shared;
    // The vector has its full size before any thread starts and is never resized afterwards. Each
    // thread writes only its own element, so no lock is needed.
    std::vector<QString> errors(cels);
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int i = 0; i < cels; ++i)
        threads.emplace_back([&, i] {
            // Worker has a single firstCel and a single error with no mutex for them, so every
            // thread passes its own pair. The status text and the preview come with mutexes and
            // are shared.
            std::uint8_t firstCel = 1;
            BuildCore core(shared.textMutex, shared.status, shared.previewMutex, shared.preview, firstCel, list, i,
                           section, f.running, errors[std::size_t(i)], shared.mainFrame, nullptr);
            if (!core.runBuild())
                ++failures;
        });
    // All threads must have ended before the results are read and before the locals they captured
    // by reference go out of scope. The threads only count failures, and the checks run here.
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    for (int i = 0; i < cels; ++i) {
        const auto pages = readPages(list.cellPath(i));
        // This must stop the test on a mismatch, because the loop below uses p to index the serial
        // pages too.
        ASSERT_EQ(pages.size(), serial[std::size_t(i)].size());
        for (std::size_t p = 0; p < pages.size(); ++p)
            EXPECT_EQ(pages[p].pixels, serial[std::size_t(i)][p].pixels) << i << " " << p;
    }
    // The serial runs used the preview in one, so a bitmap here can only come from the threads.
    EXPECT_TRUE(shared.preview.HasBitmap());
}

TEST(BuildCoreRun, WrittenCelImageIsAnnouncedToTheMainFrame)
{
    struct Receiver : CWnd {
        std::vector<std::u16string> got;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam, const MessagePayload* payload) override
        {
            // The path is taken from the payload while the message is being handled and kept as a
            // string of its own, so it can be checked after the event loop has returned.
            if (message == WM_FILE_CHANGED)
                got.push_back(dynamic_cast<const PathsPayload*>(payload)->path);
            return CWnd::WindowProc(message, wParam, lParam, payload);
        }
    };
    // Runs the event loop for about 5 ms, so that queued events reach the receiver before its
    // messages are counted.
    const auto pump = [] {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    };
    Receiver receiver;
    ASSERT_TRUE(receiver.CreateEx(new QWidget));
    // A path of any length, past what an atom holds.
    for (const QString& deeper : {QString(), QString(150, QLatin1Char('d')) + "/" + QString(150, QLatin1Char('e'))}) {
        // The long case adds two folder names of 150 characters and a slash, 301 in all. Each name
        // stays below the usual limit of 255 for a single name while the whole path gets long.
        CelFixture f(deeper);
        f.writePaint(W, H, twoColours);
        Worker w;
        ASSERT_TRUE(f.run(w, f.section()));
        // The run above had a null window handle. Since exactly one message is expected after both
        // runs, this also checks that a run without a main frame announces nothing.
        w.mainFrame = receiver.GetSafeHwnd();
        ASSERT_TRUE(f.run(w, f.section())) << w.error.toStdString();
        pump();
        ASSERT_EQ(receiver.got.size(), 1u);
        EXPECT_EQ(receiver.got[0], f.cellPath().toQString().toStdU16String());
        // Guards the test's own setup: the folders alone take the long case past 300 characters.
        // The short case has to stay within 300, which supposes a temporary folder with a short
        // path.
        EXPECT_EQ(f.cellPath().toQString().size() > 300, !deeper.isEmpty());
        // The receiver outlives the fixture of each pass, so it is emptied to let the next pass
        // count from zero.
        receiver.got.clear();
    }
    receiver.DestroyWindow();
}

TEST(BuildCoreRun, FailedWriteKeepsTheOldCelImage)
{
    CelFixture f;
    f.writePaint(W, H, twoColours);
    Worker w;
    ASSERT_TRUE(f.run(w, f.section()));
    QFile file(f.cellPath().toQString());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray old = file.readAll();
    file.close();
    // A new paint and a file size limit that the new file passes midway.
    f.writePaint(W * 4, H * 4, [](int x, int y) { return argb(std::uint8_t(x * 7), std::uint8_t(y * 13), 5); });
    // Passing the file size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored, the write returns an error instead and the build can report it.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    // Only the soft limit is lowered. The hard limit stays as it was, so the old soft limit can be
    // put back without special rights.
    small.rlim_cur = rlim_t(old.size() / 2);
    setrlimit(RLIMIT_FSIZE, &small);
    const bool built = f.run(w, f.section());
    // The limit and the signal handler belong to the whole process, so both are restored before
    // any check. A failed assertion leaves the function early and would otherwise carry them into
    // later tests.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(built);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Byte equality rules out a file that was truncated or half overwritten as well as one that
    // was replaced.
    EXPECT_EQ(file.readAll(), old);
}

// An image that is to be used and does not load fails the attempt, and
// the cel image of the last build stays as it was: a line image of a cut
// with lines that is gone or no picture, a paint image that is no picture.
TEST(BuildCoreRun, AnImageThatDoesNotLoadFailsAndKeepsTheLastCel)
{
    enum class Broken { LineGone, LineNoPicture, PaintNoPicture };
    const struct {
        Broken broken;
        const char* name;
    } cases[] = {{Broken::LineGone, "line gone"},
                 {Broken::LineNoPicture, "line no picture"},
                 {Broken::PaintNoPicture, "paint no picture"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CelFixture f;
        f.writePaint(W, H, twoColours);
        f.writeLine(W, H, oneLine);
        Worker w;
        ASSERT_TRUE(f.run(w, f.section())) << w.error.toStdString();
        QFile cel(f.cellPath().toQString());
        ASSERT_TRUE(cel.open(QIODevice::ReadOnly));
        const QByteArray old = cel.readAll();
        cel.close();
        const fos::wpath_class broken = c.broken == Broken::PaintNoPicture ? f.paintPath() : f.linePath();
        QFile file(broken.toQString());
        if (c.broken == Broken::LineGone) {
            ASSERT_TRUE(file.remove());
        } else {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The file exists and can be read, but its ten bytes are no image. This separates a
            // failed decode from a missing file, and the two are expected to give different
            // reasons.
            file.write("no picture");
            file.close();
        }
        Worker again;
        // The core keeps the section it is given for its whole run.
        const auto section = f.section();
        // The core is held in a variable because trail() and unloaded() are read after the run.
        // CelFixture::run drops its core as soon as it returns.
        const auto core = f.core(again, section);
        EXPECT_FALSE(core->runBuild());
        EXPECT_TRUE(again.error.contains(broken.toQString())) << again.error.toStdString();
        EXPECT_FALSE(core->trail().isEmpty());
        // Exactly one entry: the image that still loads must not be listed. The two checks below
        // index the list, so a wrong count has to stop the test.
        ASSERT_EQ(core->unloaded().size(), 1u);
        EXPECT_EQ(core->unloaded()[0].path, broken);
        EXPECT_EQ(core->unloaded()[0].reason,
                  c.broken == Broken::LineGone ? to_wstring(24598) : to_wstring(IDS_IMAGE_NOT_AN_IMAGE_FILE));
        ASSERT_TRUE(cel.open(QIODevice::ReadOnly));
        EXPECT_EQ(cel.readAll(), old);
    }
}

// ---------------------------------------------------------- loads

TEST(BuildCoreLoad, MissingImageIsMadeFromTheOther)
{
    {
        CelFixture f;
        f.writeLine(W, H, oneLine);
        Worker w;
        Loaded l(f, w, f.section());
        ASSERT_TRUE(l.paint.HasBitmap());
        EXPECT_EQ(l.core->width(), W);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                ASSERT_EQ(*l.paint.image.source().pixel(x, y), white);
    }
    {
        CelFixture f;
        f.writePaint(W, H, [](int x, int) { return x == 7 ? 0xFF000000u : colourA; });
        auto section = f.section();
        // With this setting the line is taken from the black pixels of the paint. Black column 7
        // stays black in the line, while column 8 in colour A becomes white.
        section.setIsLineFromPaint(true);
        Worker w;
        Loaded l(f, w, section);
        ASSERT_TRUE(l.line.HasBitmap());
        EXPECT_EQ(*l.line.image.source().pixel(7, 3), 0xFF000000u);
        EXPECT_EQ(*l.line.image.source().pixel(8, 3), white);
    }
}

TEST(BuildCoreLoad, LineLevelsMoveTheMeanToTheNode)
{
    struct Case {
        const char* what;
        std::uint8_t level; // the line's level; the rest is white
        std::int32_t node;
        std::uint8_t want;
    };
    // Each image has one level besides white, so the mean is that level: 40 with node 100 gives a
    // shift of 60 and a result of 100. White must stay out of the mean. Counted in, one column of
    // 40 among 23 of 255 would give about 246, and the shift of -146 would push the line down to
    // 0.
    const Case cases[] = {
        {"moved to the node", 40, 100, 100},
        {"clamped at 254, never white", 200, 255, 254},
        {"clamped at 0", 100, 0, 0},
        {"all white: no levels to move", 255, 10, 255},
    };
    for (const Case& c : cases) {
        CelFixture f;
        f.writeLine(W, H, [&](int x, int) -> std::uint8_t { return x == 12 ? c.level : 255; });
        auto section = f.section();
        section.setIsLineHist(true);
        section.setLineHistNode(c.node);
        Worker w;
        Loaded l(f, w, section);
        l.core->normalizeLineLevels(l.line);
        EXPECT_EQ(*l.line.image.source().pixel(12, 5), argb(c.want, c.want, c.want, 255)) << c.what;
        // The white ground must not take the shift, or the area without lines would darken along
        // with them.
        EXPECT_EQ(*l.line.image.source().pixel(3, 5), white) << c.what;
    }
}

// ------------------------------------------------- areas and layers

TEST(BuildCoreLayers, ColourRegionsAndTheirMasks)
{
    CelFixture f;
    f.writePaint(W, H, twoColours);
    Worker w;
    Loaded l(f, w, f.section());
    CRgn region;
    // A none-flagged colour picks the transparent pixels.
    ViewBitmap clear;
    clear.CopyFrom(l.paint, true);
    *clear.image.source().pixel(4, 4) = 0;
    ASSERT_TRUE(l.core->colourRegion(region, clear, SIMD::Bgr24u::none(), 0));
    RECT box{};
    region.GetRgnBox(&box);
    // The right edge of a RECT is exclusive, so 4 to 5 is the single column 4.
    EXPECT_EQ(box.left, 4);
    EXPECT_EQ(box.right, 5);
    // Colour A lies left of column 12 and the image border does not
    // shrink it: 11 columns keep one, 12 leave nothing.
    CRgn thin, gone;
    ASSERT_TRUE(l.core->colourRegion(thin, l.paint, bgrA, -11));
    thin.GetRgnBox(&box);
    EXPECT_EQ(box.right, 1);
    EXPECT_FALSE(l.core->colourRegion(gone, l.paint, bgrA, -12));
    // A whole-image area shrinks to the inset rectangle.
    ViewBitmap flat;
    flat.Create(W, H, nullptr);
    FillImageMasked(flat, colourA);
    CRgn inset;
    // Here the image border does count, unlike for colour A above. Taking 2 from each side of 24 x
    // 16 leaves 20 x 12, a box from (2, 2) to (22, 14).
    ASSERT_TRUE(l.core->colourRegion(inset, flat, bgrA, -2));
    inset.GetRgnBox(&box);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.top, 2);
    EXPECT_EQ(box.right, W - 2);
    EXPECT_EQ(box.bottom, H - 2);

    EffectSelectParam p;
    p.color = bgrA;
    // A value other than 0 and 255 shows that the mask holds the effect's opacity and not just a
    // set or clear flag.
    p.opacity = 77;
    ViewBitmap8 mask;
    ASSERT_TRUE(l.core->effectMask(mask, p, l.paint));
    EXPECT_EQ(*mask.image.source().pixel(3, 8), 77);
    EXPECT_EQ(*mask.image.source().pixel(20, 8), 0);
    EXPECT_EQ(*mask.image.source().pixel(3, 0), 0);

    // Select lists: all invalid answers false and keeps the outside value.
    p.selects = {{SIMD::Bgr24u::none(), 0, true}, {bgrB, 0, false}};
    // The rectangle starts inverted, with left and top at their largest and right and bottom at 0.
    // Any pixel found then pulls every side to a real position.
    SIMD::Rect bounds(W - 1, H - 1, 0, 0);
    // The mask still holds the 77s from effectMask, so nines everywhere show that the step refills
    // it even when it answers false. One entry is out for its none colour, the other for its
    // cleared flag.
    EXPECT_FALSE(l.core->selectListMask(mask, bounds, p, 9, 200, l.paint));
    EXPECT_EQ(bytesOf(mask), std::vector<std::uint8_t>(W * H, 9));
    p.selects.push_back({bgrB, 0, true});
    ASSERT_TRUE(l.core->selectListMask(mask, bounds, p, 9, 200, l.paint));
    // These bounds are inclusive, unlike the region boxes above: columns 12 to 23 and rows 2 to
    // 15.
    EXPECT_EQ(bounds.left(), 12);
    EXPECT_EQ(bounds.top(), 2);
    EXPECT_EQ(bounds.right(), W - 1);
    EXPECT_EQ(bounds.bottom(), H - 1);
    EXPECT_EQ(*mask.image.source().pixel(20, 8), 200);
}

TEST(BuildCoreLayers, NoiseRangeOutsideItsLimitsMakesThePlainLayer)
{
    CelFixture f;
    f.writePaint(W, H, twoColours);
    Worker w;
    Loaded l(f, w, f.section());
    for (std::int16_t range : {std::int16_t(0), std::int16_t(1001)}) {
        EffectSelectParam p;
        p.color = bgrA;
        p.noise = {true, range, 0};
        ViewBitmap8 mask;
        ASSERT_TRUE(l.core->effectMask(mask, p, l.paint));
        ViewBitmap layer;
        l.core->colourLayer(layer, mask, p);
        ASSERT_TRUE(layer.HasBitmap()) << range;
        EXPECT_EQ(*layer.image.source().pixel(3, 8), colourA) << range;
        // Outside the mask only the alpha is 0 and the colour bytes remain, here 0x00C86432.
        // Comparing such a pixel with 0 would fail.
        EXPECT_EQ(*layer.image.source().pixel(20, 8), colourA & 0x00FFFFFFu) << range;
    }
}

TEST(BuildCoreLayers, SecondStoreKeepsTheFirst)
{
    CelFixture f;
    f.writePaint(W, H, twoColours);
    Worker w;
    Loaded l(f, w, f.section());
    LayerTable table;
    ViewBitmap first, second;
    first.CopyFrom(l.paint, true);
    second.Create(3, 3, nullptr);
    // Storing takes the bitmap out of the source when the slot is free. With slot 2 already taken,
    // the second call leaves both the slot and its own source alone; the 3 x 3 size would give an
    // overwrite away.
    l.core->storeLayer(table, 2, first);
    l.core->storeLayer(table, 2, second);
    EXPECT_FALSE(first.HasBitmap());
    EXPECT_TRUE(second.HasBitmap());
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[2].bitmap->image.source().width(), W);
    EXPECT_TRUE(table[2].visible);
}

TEST(BuildCoreLayers, MaskedEightBitNoise)
{
    ViewBitmap8 image;
    image.Create(40, 30, nullptr);
    // A middle grey leaves room for the noise to move a pixel up or down.
    image.Fill(128);
    CRgn half;
    half.CreateRectRgn(0, 0, 20, 30);
    ASSERT_TRUE(image.CombineSelection(half, RegionReplace));
    // A fixed seed repeats the same noise on each run, so the count below cannot vary by chance.
    SIMD::Raster::seedNoiseRandom(1);
    image.AddNoise(1000);
    int changed = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const std::uint8_t v = *image.image.source().pixel(x, y);
            // The region's right edge is exclusive, so column 20 is the first one outside the
            // selection and must be untouched.
            if (x >= 20)
                ASSERT_EQ(v, 128) << x << "," << y;
            else
                changed += v != 128;
        }
    EXPECT_GT(changed, 100);
    // The image method rejects a range above 1000 by throwing, while colourLayer answers the same
    // value with a plain layer. An image without a bitmap throws even for a valid range.
    EXPECT_THROW(image.AddNoise(1001), std::invalid_argument);
    ViewBitmap8 empty;
    EXPECT_THROW(empty.AddNoise(10), std::invalid_argument);
}

// ------------------------------------ blurs, noise and conversions

TEST(BuildCoreEffects, BlurLevelsPickGaussianOrBoxes)
{
    CelFixture f;
    f.writePaint(W, H, twoColours);
    Worker w;
    Loaded l(f, w, f.section());
    EffectSelectParam p;
    p.color = bgrA;
    // The radius is 0.062 * level + 1, and boxes take over from 10. Level 145 gives 9.99 and 146
    // gives 10.052, one on each side of the switch; level 2 gives the small radius 1.124.
    for (std::int16_t level : {std::int16_t(145), std::int16_t(146), std::int16_t(2)}) {
        ViewBitmap8 mask, direct;
        ASSERT_TRUE(l.core->effectMask(mask, p, l.paint));
        // The copy has to be made before blurMask, which works in place and would leave no
        // unblurred mask to compare with.
        direct.CopyFrom(mask, true);
        l.core->blurMask(mask, level);
        const float radius = 0.062f * level + 1;
        if (radius >= 10.0f)
            direct.image.boxFilter8(radius, 5);
        else
            direct.image.gaussianFilter8(radius, false);
        EXPECT_EQ(bytesOf(mask), bytesOf(direct)) << level;
    }
    // The motion blur's angle 0 runs along -90 degrees.
    p.motionBlurDim = 5;
    LayerTable table;
    l.core->motionBlurEffect(table, 0, p, l.paint);
    ViewBitmap8 direct;
    ASSERT_TRUE(l.core->effectMask(direct, p, l.paint));
    SIMD::Raster::motionBlur8(direct.image, 5, -90.0f, 0, false);
    ASSERT_EQ(table.count(0), 1u);
    ViewBitmap8 alpha;
    // The blurred mask ends up as the alpha of the stored layer, so that channel is what is
    // compared with the direct blur.
    SIMD::Raster::ImageARGB32::extractAlpha(table[0].bitmap->image, alpha.image);
    EXPECT_EQ(bytesOf(alpha), bytesOf(direct));
}

TEST(BuildCoreEffects, AbsentColourGivesNoBlurLayerButANoiseLayer)
{
    CelFixture f;
    f.writePaint(W, H, twoColours);
    const SIMD::Bgr24u absent = bgr(1, 2, 3);
    const auto section =
        f.section({paintEffect(), effectOf(Property::EffectGaussian, absent),
                   effectOf(Property::EffectMotionBlur, absent), effectOf(Property::EffectNoise, absent)});
    Worker w;
    Loaded l(f, w, section);
    LayerTable table;
    l.core->gaussianPass(table, l.paint);
    l.core->motionBlurPass(table, l.paint);
    l.core->noisePass(table);
    ASSERT_EQ(table.size(), 1u);
    // Layers are keyed by the effect's position in the section, not by the order of storing. Noise
    // is the fourth effect and so has key 3, although it is the only layer here.
    ASSERT_EQ(table.count(3), 1u);
    // This pixel is white in the paint, so the noise layer is not limited to places where its
    // colour occurs.
    EXPECT_EQ(*table[3].bitmap->image.source().pixel(0, 0), argb(1, 2, 3));
}

TEST(BuildCoreEffects, ConversionOpacityMask)
{
    CelFixture f;
    f.writePaint(W, H, twoColours);
    const SIMD::Bgr24u whiteBgr = bgr(255, 255, 255);
    const auto section = f.section({paintEffect(
        {{bgrA, bgr(9, 9, 9), 255, true}, {whiteBgr, bgr(8, 8, 8), 255, true}, {bgrB, bgr(7, 7, 7), 255, false}})});
    Worker w;
    Loaded l(f, w, section);
    ViewBitmap8 opacity;
    l.core->convertPaint(l.paint, opacity);
    // Painted pixels 0, white 255 (a conversion from white keeps it).
    EXPECT_EQ(*opacity.image.source().pixel(3, 8), 0);
    EXPECT_EQ(*opacity.image.source().pixel(3, 0), 255);
    EXPECT_EQ(*l.paint.image.source().pixel(3, 8), argb(9, 9, 9));
    // The pixel is no longer white, yet its opacity entry is 255. The mask therefore goes by the
    // paint before conversion; judged by the result, (8, 8, 8) would count as painted and give 0.
    EXPECT_EQ(*l.paint.image.source().pixel(3, 0), argb(8, 8, 8));
    // A conversion that is switched off changes nothing.
    EXPECT_EQ(*l.paint.image.source().pixel(20, 8), colourB);
}

// -------------------------------------- gradient, line and texture

TEST(BuildCoreEffects, LineLayerOpacity)
{
    CelFixture f;
    f.writePaint(W, H, twoColours);
    Worker w;
    Loaded l(f, w, f.section());
    ViewBitmap line;
    line.Create(W, H, nullptr);
    // A fully black line has full darkness, so the layer's alpha equals the effect's opacity. For
    // 128 the expected pixel is 0x801EA05A.
    FillImageMasked(line, 0xFF000000u);
    EffectSelectParam p;
    p.color = bgrB;
    for (std::uint8_t opacity : {std::uint8_t(255), std::uint8_t(128)}) {
        p.opacity = opacity;
        ViewBitmap layer;
        ASSERT_TRUE(l.core->lineLayer(layer, p, line));
        EXPECT_EQ(*layer.image.source().pixel(5, 5), (colourB & 0x00FFFFFFu) | std::uint32_t(opacity) << 24);
    }
}

TEST(BuildCoreEffects, GradientRamps)
{
    CelFixture f;
    // Two separate areas of A: columns 0-5 and 14-19; the rest B.
    f.writePaint(W, H, [](int x, int) { return (x < 6 || (x >= 14 && x < 20)) ? colourA : colourB; });
    Worker w;
    Loaded l(f, w, f.section());
    EffectSelectParam p;
    p.color = bgrA;
    p.hasSelect = true;
    p.selects.push_back({bgrA, 0, true});
    p.gradientAngle = 90;
    p.gradientAreaStart = true;
    const auto rowOf = [&](bool separate) {
        p.gradientAreaSeparate = separate;
        ViewBitmap8 mask;
        SIMD::Rect bounds(0, 0, 0, 0);
        // This is EXPECT and not ASSERT because the lambda returns a value, and ASSERT can only be
        // used in functions returning void.
        EXPECT_TRUE(l.core->gradientMask(mask, bounds, p, l.paint));
        std::vector<std::uint8_t> row;
        for (int x = 0; x < W; ++x)
            row.push_back(*mask.image.source().pixel(x, 5));
        return row;
    };
    const auto joined = rowOf(false), separate = rowOf(true);
    // Separate areas each run their own ramp from their own first column.
    EXPECT_EQ(separate[0], separate[14]);
    // Both areas are six columns wide, so columns 5 and 19 are each the last of their area and
    // must have reached the same level.
    EXPECT_EQ(separate[5], separate[19]);
    EXPECT_LT(separate[0], separate[5]);
    // One ramp over both: the second area lies further along it.
    EXPECT_LT(joined[5], joined[14]);
    // Column 8 is colour B, between the two areas. Even a ramp that runs across both must leave
    // the gap at 0.
    EXPECT_EQ(joined[8], 0);
    EXPECT_EQ(separate[8], 0);

    // A negative percentage: no gradient, no layer.
    p.gradientAreaLast = -1;
    ViewBitmap8 mask;
    SIMD::Rect bounds(0, 0, 0, 0);
    EXPECT_FALSE(l.core->gradientMask(mask, bounds, p, l.paint));
    ViewBitmap layer;
    EXPECT_FALSE(l.core->gradientLayer(layer, p, l.paint));
}

TEST(BuildCoreEffects, TextureStencilPlacementAndPaths)
{
    CelFixture f;
    f.writePaint(W, H, twoColours);
    // A 4 x 4 stencil: only its top-left pixel is open.
    QImage stencil(4, 4, QImage::Format_ARGB32);
    stencil.fill(Qt::transparent);
    stencil.setPixel(0, 0, 0xFFFFFFFFu);
    f.writeFile(f.cut() / "stencil.png", stencil);
    Worker w;
    Loaded l(f, w, f.section());
    EffectSelectParam p;
    p.color = bgrB;
    p.hasSelect = true;
    // With alpha set, the tile only decides where the layer is open and the effect's colour fills
    // it. That is why the white stencil pixel shows up as colour B in the last check.
    p.texture.alpha = true;
    p.texture.path = "stencil.png";
    p.texture.pos = Property::TextureParam::Center;
    ViewBitmap layer;
    // Area select finding nothing: no layer.
    p.texture.areaSelect = true;
    p.selects = {{bgr(1, 2, 3), 0, true}};
    EXPECT_FALSE(l.core->textureLayer(layer, p, l.paint));
    // Centred over the whole cel: the tile grid starts at
    // ((23 - 4) / 2) % 4 - 4 = -3 and ((15 - 4) / 2) % 4 - 4 = -3.
    p.texture.areaSelect = false;
    p.selects = {{bgrB, 0, true}};
    // The test's own directory is elsewhere: the path resolves from the cut.
    const auto before = std::filesystem::current_path();
    // The working directory belongs to the whole process. It is moved away so that a lookup
    // relative to it would fail, and it is restored before the assertion, which may leave the
    // function early.
    std::filesystem::current_path("/");
    const bool made = l.core->textureLayer(layer, p, l.paint);
    std::filesystem::current_path(before);
    ASSERT_TRUE(made) << w.error.toStdString();
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // With the grid starting at -3, the open stencil pixel falls on columns 1, 5, 9, 13,
            // 17 and 21 and rows 1, 5, 9 and 13. Limited to colour B, columns 13, 17 and 21 and
            // rows 5, 9 and 13 remain, nine pixels in all.
            const bool open = (x + 3) % 4 == 0 && (y + 3) % 4 == 0 && x >= 12 && y >= 2;
            ASSERT_EQ(*layer.image.source().pixel(x, y) >> 24, open ? 255u : 0u) << x << "," << y;
        }
    EXPECT_EQ(*layer.image.source().pixel(13, 5), colourB);
}

} // namespace
} // namespace BuildCoreTest
