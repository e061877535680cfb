// The sheet's movies: the images of a frame, the background modes and the
// stretch of a composed frame, the scaled pass, the whole-sheet movie read
// back with ffprobe and ffmpeg (raw and compressed), the encoder's format
// and lifetime, and the mended run: a cancel or a failure leaves the old
// movie and plays nothing.
#include "common/error/error_msg_dlg.h"
#include "common/error/progress_dlg.h"
#include "common/os/desktop.h"
#include "common/property/playback.h"
#include "common/strings/string_table.h"
#include "main/celvane_app.h"
#include "movie_support.h"
#include "os/video/avi_writer.h"
#include "time_sheet/movie_encoder.h"
#include "time_sheet/time_sheet_document.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFileInfo>
#include <QUrl>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cstring>

using namespace Kestrova;
using namespace Kestrova::Test;

namespace {

const QColor red(255, 0, 0), green(0, 200, 0), blue(0, 0, 255), grey(128, 128, 128);

QRgb pixelOf(const CBitmapRenderTarget& target, int x, int y) { return target.surface()->image.pixel(x, y); }

std::vector<QString> leaves(const std::vector<fos::wpath_class>& paths)
{
    std::vector<QString> out;
    for (const auto& p : paths)
        out.push_back(p.filename().toQString());
    return out;
}

std::uint32_t code(const char* text) { return OS::Video::fourCC(text[0], text[1], text[2], text[3]); }

} // namespace

TEST(MovieFrames, CollectFrameImagesTable)
{
    MovieCut cut;
    for (const char* stem : {"a001", "a002"})
        cut.image("_Paint", "A", stem, red, 4, 3);
    for (const char* stem : {"b001", "b003"})
        cut.image("_Paint", "B", stem, blue, 4, 3);
    TimeSheetData sheet(nullptr);
    addLayers(sheet, cut.cut(), {{"A", "h,1,h,2,e,h"}, {"B", "3,h,1"}});
    struct Case {
        std::int32_t frame;
        bool oneLayer, materials;
        std::int32_t layer;
        std::vector<QString> images;
    } cases[] = {
        {0, false, false, 0, {"b003.png"}},             // holds at the top show nothing
        {1, false, false, 0, {"a001.png", "b003.png"}}, // bottom layer first
        {3, false, false, 0, {"a002.png", "b001.png"}}, // a hold repeats the cel above
        {4, false, false, 0, {"b001.png"}},             // an empty cell
        {9, true, false, 1, {"b001.png"}},              // one layer past its end: its last cell
        {2, true, false, 0, {"a001.png"}},
        {4, true, false, 0, {}},
        {0, true, true, 0, {"a001.png"}}, // material 1
        {1, true, true, 0, {"a002.png"}},
        {2, true, true, 1, {"b003.png"}}, // material 3 of B
        {5, true, true, 0, {}},           // past the last number
        {0, true, false, 7, {}},          // no such layer
    };
    for (const Case& c : cases) {
        std::vector<fos::wpath_class> paths;
        const bool any = sheet.CollectFrameImages(paths, c.frame, c.oneLayer, c.materials, c.layer);
        EXPECT_EQ(leaves(paths), c.images) << c.frame << c.oneLayer << c.materials << c.layer;
        EXPECT_EQ(any, !c.images.empty());
    }
    const_cast<TimeSheetLayer&>(sheet.GetLayer(1)).SetHidden(true);
    std::vector<fos::wpath_class> paths;
    sheet.CollectFrameImages(paths, 1, false, false, 0);
    EXPECT_EQ(leaves(paths), std::vector<QString>{"a001.png"}) << "a hidden layer is left out";
}

TEST(MovieFrames, BackgroundModesAndTheComposedStretch)
{
    MovieCut cut;
    cut.image("_Cell", "A", "a001", green, 8, 4);
    cut.image("_Cell", "B", "b001", red, 4, 2);
    cut.image("_Cell", "C", "c001", blue, 4, 4, 2); // lower half transparent
    TimeSheetData sheet(nullptr);
    addLayers(sheet, cut.cut(), {{"A", "1,e"}, {"B", "1,e"}, {"C", "e,1"}});
    sheet.SetImageKind(2); // cel images keep their alpha
    SheetFrameRenderer renderer(sheet);
    CBitmapRenderTarget target;
    ASSERT_TRUE(target.createPixels(D2D1::SizeU(16, 8)));
    const D2D1_RECT_F rect = D2D1::RectF(0, 0, 16, 8);

    // Two sizes: the 8 x 4 canvas stretched twice over the frame.
    ASSERT_EQ(renderer.RenderFrame(target, rect, 0, true, MakeMovieBackground(2), {}), QString());
    EXPECT_EQ(pixelOf(target, 1, 1), red.rgba());
    EXPECT_EQ(pixelOf(target, 6, 2), red.rgba());
    EXPECT_EQ(pixelOf(target, 9, 1), green.rgba());
    EXPECT_EQ(pixelOf(target, 2, 6), green.rgba());

    // Frame 1: only C's upper half; the rest is the background.
    const MovieBackground checker = MakeMovieBackground(0);
    ASSERT_EQ(renderer.RenderFrame(target, rect, 1, true, checker, {}), QString());
    EXPECT_EQ(pixelOf(target, 3, 1), blue.rgba());
    EXPECT_EQ(pixelOf(target, 0, 7), checker.checkerColor1 | 0xFF000000u) << "first checker cell";
    EXPECT_NE(checker.checkerColor1, checker.checkerColor2);

    const MovieBackground plain = MakeMovieBackground(1);
    ASSERT_EQ(renderer.RenderFrame(target, rect, 1, true, plain, {}), QString());
    const QColor fill = QColor::fromRgbF(plain.fillColor[0], plain.fillColor[1], plain.fillColor[2]);
    EXPECT_EQ(pixelOf(target, 0, 7), fill.rgba());

    ASSERT_EQ(renderer.RenderFrame(target, rect, 1, true, MakeMovieBackground(2), {}), QString());
    EXPECT_EQ(qAlpha(pixelOf(target, 0, 7)), 0) << "mode 2 keeps the images' alpha";
    ASSERT_EQ(renderer.RenderFrame(target, rect, 1, false, plain, {}), QString());
    EXPECT_EQ(qAlpha(pixelOf(target, 0, 7)), 0) << "no background painted";

    // A mode that paints nothing ends the frame without an error text.
    EXPECT_EQ(renderer.RenderFrame(target, rect, 1, true, MakeMovieBackground(7), {}), QString());
}

TEST(MovieFrames, ScaledFrameShowsThePlainColourUnderItsTransparentPart)
{
    QImage scaled(6, 4, QImage::Format_ARGB32_Premultiplied);
    scaled.fill(Qt::transparent);
    for (int x = 0; x < 6; ++x)
        scaled.setPixel(x, 0, blue.rgba());
    CBitmapRenderTarget output;
    ASSERT_TRUE(output.createPixels(D2D1::SizeU(6, 4)));
    const MovieBackground plain = MakeMovieBackground(1);
    ASSERT_EQ(DrawScaledFrame(output, D2D1::RectF(0, 0, 6, 4), scaled, plain), QString());
    const QColor fill = QColor::fromRgbF(plain.fillColor[0], plain.fillColor[1], plain.fillColor[2]);
    EXPECT_EQ(pixelOf(output, 2, 0), blue.rgba());
    EXPECT_EQ(pixelOf(output, 2, 3), fill.rgba());

    // The stream's rows: bottom-up, straight alpha or BGR padded to 4.
    QImage picture(3, 2, QImage::Format_ARGB32_Premultiplied);
    picture.fill(qPremultiply(qRgba(200, 100, 50, 128)));
    picture.setPixel(0, 0, qRgba(1, 2, 3, 255));
    MovieFrame frame;
    ConvertMovieFrame(picture, 32, frame);
    EXPECT_EQ(frame.stride, 12u);
    EXPECT_EQ((std::vector<int>(frame.rows.begin() + 12, frame.rows.begin() + 16)), (std::vector<int>{3, 2, 1, 255}))
        << "the top row is the last";
    EXPECT_NEAR(frame.rows[2], 200, 2) << "straight colour";
    EXPECT_EQ(frame.rows[3], 128);
    ConvertMovieFrame(picture, 24, frame);
    EXPECT_EQ(frame.stride, 12u);
    EXPECT_EQ(frame.rows[12], 3);
}

TEST(MovieEncoderFormat, FillBitmapInfoHeaderAndTheEncodersLifetime)
{
    struct Case {
        std::int32_t background;
        const char* codec;
        std::uint16_t bits;
        std::uint32_t row;
    } cases[] = {
        {0, "DIB ", 32, 404},
        {2, "FMP4", 32, 404},
        {0, "FMP4", 24, 304},
        {1, "MJPG", 24, 304},
    };
    for (const Case& c : cases) {
        MovieSettings s;
        s.background = c.background;
        s.codec = code(c.codec);
        s.frameSize = SIMD::Size(101, 7);
        BITMAPINFOHEADER h;
        EXPECT_EQ(s.FillBitmapInfoHeader(h), c.row) << c.codec;
        EXPECT_EQ(h.biBitCount, c.bits) << c.codec << c.background;
        EXPECT_EQ(h.biSizeImage, c.row * 7);
        EXPECT_EQ(h.biHeight, 7) << "positive: bottom-up";
        EXPECT_EQ(h.biPlanes, 1);
    }
    MovieSettings zero;
    zero.codec = 0;
    BITMAPINFOHEADER h;
    zero.FillBitmapInfoHeader(h);
    EXPECT_EQ(h.biBitCount, 32) << "code 0 is uncompressed";

    MovieCut dir;
    MovieEncoder never;
    never.Close();
    never.Close();
    EXPECT_FALSE(never.IsOpen());
    EXPECT_EQ(never.WriteBitmap(0, 1, nullptr), QStringLiteral("wicBitmap is null"));
    MovieFrame empty;
    EXPECT_EQ(never.WriteBitmap(0, 1, &empty), LoadStringToWstr(6608));

    MovieSettings s;
    s.frameSize = SIMD::Size(8, 4);
    const fos::wpath_class first = dir.root() / fos::wpath_class("first.avi");
    const fos::wpath_class second = dir.root() / fos::wpath_class("second.avi");
    MovieEncoder encoder;
    ASSERT_EQ(encoder.Open(first, File::Bound::held(dir.root()), 2, s), QString());
    ASSERT_EQ(encoder.Open(second, File::Bound::held(dir.root()), 2, s), QString())
        << "opening again drops the first movie";
    EXPECT_FALSE(fos::exists(fos::status(first)));
    EXPECT_FALSE(fos::exists(fos::status(second))) << "nothing in place before the commit";
    EXPECT_EQ(encoder.Commit(), QString());
    EXPECT_TRUE(fos::exists(fos::status(second)));
    EXPECT_FALSE(encoder.IsOpen());

    // A code no encoder here takes: 18499 with the reason; the old file stays.
    writeBytes(first, "old movie");
    s.codec = code("x.2 ");
    const QString text = encoder.Open(first, File::Bound::held(dir.root()), 2, s);
    EXPECT_TRUE(text.startsWith(LoadStringToWstr(18499) + u'\n')) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("no encoder for the code"))) << text.toStdString();
    EXPECT_EQ(fileBytes(first), QByteArray("old movie"));
    EXPECT_EQ(GetCompressorName(code("x.2 ")), LoadStringToWstr(18433));
    EXPECT_EQ(GetCompressorName(kMovieCodecDib), LoadStringToWstr(18433));
    EXPECT_EQ(GetCompressorName(code("FMP4")), QStringLiteral("MPEG-4 part 2"));
}

namespace {

// C001 with layers A (bottom, full frame) and B (upper half), 8 frames whose
// last change falls at total - 2.
struct WholeSheet {
    WholeSheet()
    {
        cut.image("_Cell", "A", "a001", red, 192, 108);
        cut.image("_Cell", "A", "a002", green, 192, 108);
        cut.image("_Cell", "B", "b001", blue, 192, 108, 54);
        cut.image("_Cell", "B", "b003", grey, 192, 108, 54);
        addLayers(sheet, cut.cut(), {{"A", "1,h,h,2,h,h,h,h"}, {"B", "1,h,h,h,h,h,3,h"}});
        sheet.SetImageKind(2);
        sheet.movie().frameSize = SIMD::Size(1920, 1080);
        sheet.UpdateSheetSize();
        unsigned refusal = 0;
        movie = WholeSheetMoviePath(cut.cut() / fos::wpath_class("C001.tolmi_ts"), sheet, refusal);
    }
    // The picture in effect at each frame: (top, bottom) colours.
    std::vector<std::pair<QColor, QColor>> expected{{blue, red},   {blue, red},   {blue, red},   {blue, green},
                                                    {blue, green}, {blue, green}, {grey, green}, {grey, green}};
    MovieCut cut;
    TimeSheetData sheet{nullptr};
    fos::wpath_class movie;
};

} // namespace

TEST(WholeSheetMovie, C001RawMovieReadsBackFrameByFrame)
{
    WholeSheet w;
    EXPECT_EQ(w.movie.filename().toQString(), QString::fromUtf8("C001_AB_24fps_1920×1080_DIB.avi"));
    ASSERT_TRUE(w.sheet.SaveMovie(w.movie, File::Bound::held(w.movie.parent_path()), 0))
        << theErrDlg.TakeAllMessages().toStdString();
    SKIP_WITHOUT_FFMPEG();
    auto p = probe(w.movie);
    EXPECT_EQ(p["codec_name"], "rawvideo");
    EXPECT_EQ(p["codec_tag"], "0x0000");
    EXPECT_EQ(p["pix_fmt"], "bgra");
    EXPECT_EQ(p["r_frame_rate"], "24/1");
    EXPECT_EQ(p["nb_frames"], "8") << "as many frames as the sheet, the last change at total - 2";
    EXPECT_EQ(p["title"], "Time Sheet Movie");
    EXPECT_EQ(strfHeight(w.movie), 1080) << "a positive height: rows bottom-up";
    const auto frames = decodeFrames(w.movie, 1920, 1080);
    ASSERT_EQ(frames.size(), 8u);
    for (std::size_t n = 0; n < frames.size(); ++n) {
        EXPECT_EQ(frames[n].pixel(960, 10), w.expected[n].first.rgba()) << "top of frame " << n;
        EXPECT_EQ(frames[n].pixel(960, 1070), w.expected[n].second.rgba()) << "bottom of frame " << n;
    }
}

TEST(WholeSheetMovie, CompressedRunsReadBackWithinAPsnrBound)
{
    SKIP_WITHOUT_FFMPEG();
    for (const char* codec : {"FMP4", "MJPG"}) {
        WholeSheet w;
        w.sheet.movie().codec = code(codec);
        w.sheet.movie().quality = 9000;
        w.sheet.movie().frameSize = SIMD::Size(192, 108);
        w.sheet.UpdateSheetSize();
        const fos::wpath_class movie = w.cut.root() / fos::wpath_class(QString::fromLatin1(codec) + ".avi");
        ASSERT_TRUE(w.sheet.SaveMovie(movie, File::Bound::held(movie.parent_path()), 0))
            << theErrDlg.TakeAllMessages().toStdString();
        auto p = probe(movie);
        EXPECT_EQ(p["codec_tag_string"], codec);
        EXPECT_EQ(p["nb_frames"], "8") << codec;
        const auto frames = decodeFrames(movie, 192, 108);
        ASSERT_EQ(frames.size(), 8u) << codec;
        for (std::size_t n = 0; n < frames.size(); ++n) {
            QImage want(192, 108, QImage::Format_ARGB32);
            want.fill(w.expected[n].second);
            for (int y = 0; y < 54; ++y)
                for (int x = 0; x < 192; ++x)
                    want.setPixel(x, y, w.expected[n].first.rgba());
            EXPECT_GT(psnr(frames[n], want), 30.0) << codec << " frame " << n;
        }
    }
}

// A sheet in a sub-folder "ts" of its cut: the movie's bound is the cut,
// opened and held at the job's start. "ts" swapped for a link to a folder
// holding a same-named movie outside, before the movie is opened or
// between its check and its rename, replaces nothing outside; the cut
// folder itself swapped after the start is not followed either, and its
// movie is refused.
TEST(WholeSheetMovie, ASwappedSheetFolderNeverLeadsOutside)
{
    enum class Swap { SheetFolderFirst, SheetFolderAtTheRename, CutFolder };
    for (const Swap swap : {Swap::SheetFolderFirst, Swap::SheetFolderAtTheRename, Swap::CutFolder}) {
        SCOPED_TRACE(int(swap));
        WholeSheet w;
        w.sheet.movie().frameSize = SIMD::Size(192, 108);
        w.sheet.UpdateSheetSize();
        const fos::wpath_class cutDir = w.cut.cut();
        const fos::wpath_class ts = cutDir / fos::wpath_class("ts");
        ASSERT_TRUE(File::makeFolder(ts, File::Bound::held(cutDir)));
        const fos::wpath_class sheetFile = ts / fos::wpath_class("C001.tolmi_ts");
        unsigned refusal = 0;
        const fos::wpath_class movie = WholeSheetMoviePath(sheetFile, w.sheet, refusal);
        ASSERT_EQ(refusal, 0u);
        // The outside folder looks like the one swapped: a cut with "ts".
        const fos::wpath_class outsideCut = w.cut.root() / fos::wpath_class("outside");
        const fos::wpath_class outsideTs = outsideCut / fos::wpath_class("ts");
        ASSERT_TRUE(File::makeFolder(outsideTs, File::Bound::usersOwnFile()));
        const fos::wpath_class outsideMovie = outsideTs / movie.filename();
        writeBytes(outsideMovie, "outside movie");
        const File::Bound bound = WholeSheetMovieBound(sheetFile, CutPath(cutDir), File::Bound::none());
        const auto exchange = [](const fos::wpath_class& folder, const fos::wpath_class& link) {
            ASSERT_EQ(::rename(folder.c_str(), (folder.toQString() + QStringLiteral(".moved")).toUtf8().constData()),
                      0);
            ASSERT_EQ(::symlink(link.c_str(), folder.c_str()), 0);
        };
        bool swapped = false;
        if (swap == Swap::SheetFolderFirst)
            exchange(ts, outsideTs);
        if (swap == Swap::CutFolder)
            exchange(cutDir, outsideCut);
        if (swap == Swap::SheetFolderAtTheRename)
            OS::testHooks::beforeChange = [&](const std::string&) {
                if (!std::exchange(swapped, true))
                    exchange(ts, outsideTs);
            };
        const bool written = w.sheet.SaveMovie(movie, bound, 0);
        OS::testHooks::beforeChange = nullptr;
        const QString errors = theErrDlg.TakeAllMessages();
        EXPECT_EQ(fileBytes(outsideMovie), QByteArray("outside movie")) << "nothing outside is replaced";
        if (swap == Swap::CutFolder) {
            // The cut's name leads elsewhere now: the movie is refused, and
            // said, in the held cut too.
            EXPECT_FALSE(written);
            EXPECT_TRUE(errors.contains(QStringLiteral("moved or replaced"))) << errors.toStdString();
            EXPECT_FALSE(fos::exists(fos::status(
                fos::wpath_class(cutDir.toQString() + QStringLiteral(".moved/ts/") + movie.filename().toQString()))));
        } else {
            EXPECT_FALSE(written);
            EXPECT_TRUE(errors.contains(QString::fromLocal8Bit(std::strerror(ELOOP))) ||
                        errors.contains(QStringLiteral("symbolic link")) || errors.contains(QStringLiteral("replaced")))
                << errors.toStdString();
        }
    }
}

// A sheet the user saved outside any cut: the movie goes beside it.
TEST(WholeSheetMovie, ASheetOutsideTheCutGetsItsMovieBesideIt)
{
    WholeSheet w;
    w.sheet.movie().frameSize = SIMD::Size(192, 108);
    w.sheet.UpdateSheetSize();
    const fos::wpath_class mine = w.cut.root() / fos::wpath_class("mine");
    ASSERT_TRUE(File::makeFolder(mine, File::Bound::usersOwnFile()));
    const fos::wpath_class sheetFile = mine / fos::wpath_class("C001.tolmi_ts");
    unsigned refusal = 0;
    const fos::wpath_class movie = WholeSheetMoviePath(sheetFile, w.sheet, refusal);
    ASSERT_TRUE(w.sheet.SaveMovie(
        movie, WholeSheetMovieBound(sheetFile, CutPath(w.cut.cut()), OS::Bound::heldWithoutLink(mine.native())), 0))
        << theErrDlg.TakeAllMessages().toStdString();
    EXPECT_TRUE(fos::exists(fos::status(movie)));
}

TEST(WholeSheetMovie, ChecksComeBeforeAnyFile)
{
    MovieCut cut;
    cut.image("_Paint", "A", "a001", red, 8, 4);
    const fos::wpath_class movie = cut.root() / fos::wpath_class("m.avi");
    struct Case {
        std::vector<std::pair<const char*, std::string>> layers;
        unsigned id;
    } cases[] = {{{}, 18484}, {{{"A", "e,e"}}, 18485}, {{{"A", "4,h"}}, 18485}};
    for (const Case& c : cases) {
        TimeSheetData sheet(nullptr);
        addLayers(sheet, cut.cut(), c.layers);
        EXPECT_FALSE(sheet.SaveMovie(movie, File::Bound::held(movie.parent_path()), 0));
        EXPECT_EQ(theErrDlg.TakeAllMessages().contains(LoadStringToWstr(c.id)), true) << c.id;
        EXPECT_FALSE(fos::exists(fos::status(movie)));
    }
    // A size given, but no cel with an image of the shown kind.
    TimeSheetData sheet(nullptr);
    addLayers(sheet, cut.cut(), {{"A", "4,h"}});
    sheet.movie().frameSize = SIMD::Size(8, 4);
    bool cancelled = true;
    EXPECT_EQ(sheet.EncodeMovie(movie, File::Bound::held(movie.parent_path()), 0, cancelled), LoadStringToWstr(18486));
    EXPECT_FALSE(cancelled);
    EXPECT_FALSE(sheet.SaveMovie(fos::wpath_class(), File::Bound::none(), 0));
    EXPECT_TRUE(theErrDlg.TakeAllMessages().contains(LoadStringToWstr(18483)));
}

TEST(WholeSheetMovie, CancelOrFailureLeavesTheOldMovie)
{
    WholeSheet w;
    w.sheet.movie().frameSize = SIMD::Size(192, 108);
    w.sheet.UpdateSheetSize();
    writeBytes(w.movie, "old movie");
    ColourRenderer renderer;
    renderer.colours = {red, green};
    int passes = 0;
    // Cancel at the second pass: nothing more, no error, the old file.
    w.sheet.SetMovieHooks(&renderer, [&](ProgressDlg& progress) {
        if (++passes == 2)
            progress.Cancel();
    });
    theErrDlg.TakeAllMessages();
    EXPECT_FALSE(w.sheet.SaveMovie(w.movie, File::Bound::held(w.movie.parent_path()), 0));
    EXPECT_EQ(theErrDlg.TakeAllMessages(), QString());
    EXPECT_EQ(renderer.rendered, std::vector<std::int32_t>{0});
    EXPECT_EQ(fileBytes(w.movie), QByteArray("old movie"));

    // A failure mid-run: the error under 18672, the old file.
    renderer.rendered.clear();
    renderer.failAt = 3;
    w.sheet.SetMovieHooks(&renderer, nullptr);
    EXPECT_FALSE(w.sheet.SaveMovie(w.movie, File::Bound::held(w.movie.parent_path()), 0));
    const QString errors = theErrDlg.TakeAllMessages();
    EXPECT_TRUE(errors.contains(QStringLiteral("render failed"))) << errors.toStdString();
    EXPECT_TRUE(errors.contains(LoadStringToWstr(18672)));
    EXPECT_EQ(renderer.rendered, (std::vector<std::int32_t>{0, 3}));
    EXPECT_EQ(fileBytes(w.movie), QByteArray("old movie"));

    // A finished run replaces it: samples at the changes and the end.
    renderer.rendered.clear();
    renderer.failAt = -1;
    EXPECT_TRUE(w.sheet.SaveMovie(w.movie, File::Bound::held(w.movie.parent_path()), 0));
    EXPECT_EQ(renderer.rendered, (std::vector<std::int32_t>{0, 3, 6}));
    EXPECT_NE(fileBytes(w.movie).left(4), QByteArray("old "));
    w.sheet.SetMovieHooks(nullptr, nullptr);
}

namespace {

// A sheet titled "held" saved alone at place (below the fixture's root:
// "C001/ts" in its cut, "mine" of its own), its movie's path, an outside
// folder beside it and a link to that folder, which exchange() swaps with
// the sheet's folder, once.
struct LoneSheet {
    explicit LoneSheet(const char* place)
    {
        w.sheet.movie().frameSize = SIMD::Size(192, 108);
        w.sheet.UpdateSheetSize();
        w.sheet.SetTitle(QStringLiteral("held"));
        writeBytes(w.cut.cut() / fos::wpath_class("Cut.ini"), "");
        folder = w.cut.root() / fos::wpath_class(place);
        sheetFile = folder / fos::wpath_class("s.tolmi_ts");
        outside = w.cut.root() / fos::wpath_class("outside");
        link = w.cut.root() / fos::wpath_class("link");
        unsigned refusal = 0;
        movie = WholeSheetMoviePath(sheetFile, w.sheet, refusal);
        made = refusal == 0 && File::makeFolder(folder, File::Bound::usersOwnFile()) &&
               w.sheet.SaveFile(sheetFile, File::Bound::usersOwnFile()) &&
               File::makeFolder(outside, File::Bound::usersOwnFile()) && ::symlink(outside.c_str(), link.c_str()) == 0;
    }
    void exchange()
    {
        if (!std::exchange(exchanged, true))
            ::renameat2(AT_FDCWD, folder.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE);
    }

    WholeSheet w;
    fos::wpath_class folder, sheetFile, movie, outside, link;
    bool made = false;
    bool exchanged = false;
};

// The two places of a sheet opened alone.
struct LonePlace {
    const char* name;
    const char* folder; // the sheet's folder, below the fixture's root
};
constexpr LonePlace lonePlaces[] = {{"a sheet in its cut", "C001/ts"}, {"a sheet in a folder of its own", "mine"}};

// The players a movie's end starts, caught instead while alive.
class CaughtPlayers {
public:
    CaughtPlayers()
        : previous_(Property::SetDetachedLauncher([this](const QString&, const QStringList& arguments) {
              started.push_back(arguments);
              return true;
          })),
          previousHook_(OS::setOpenUrlHook([this](const QUrl& url) {
              started.push_back({url.toLocalFile()});
              return true;
          }))
    {
    }
    ~CaughtPlayers()
    {
        Property::SetDetachedLauncher(previous_);
        OS::setOpenUrlHook(previousHook_);
    }
    CaughtPlayers(const CaughtPlayers&) = delete;
    CaughtPlayers& operator=(const CaughtPlayers&) = delete;

    std::vector<QStringList> started;

private:
    Property::DetachedLauncher previous_;
    OS::OpenUrlHook previousHook_;
};

} // namespace

// A sheet opened by itself, with no cut open: it takes its cut from its own
// place (the cut above it) or, in a folder of its own, holds that folder.
// Its folder exchanged for a link to an outside folder holding a movie of
// the same name, between the check and the change, replaces nothing there.
TEST(WholeSheetMovie, ASheetOpenedAloneHoldsItsOwnPlace)
{
    for (const bool beforeTheMovie : {true, false})
        for (const LonePlace& c : lonePlaces) {
            SCOPED_TRACE(std::string(c.name) +
                         (beforeTheMovie ? ", swapped before the movie" : ", swapped at its check"));
            ASSERT_TRUE(theApp.GetCurrentCutDir().empty()) << "no cut is open";
            LoneSheet lone(c.folder);
            ASSERT_TRUE(lone.made);
            const fos::wpath_class outsideMovie = lone.outside / lone.movie.filename();
            writeBytes(outsideMovie, "outside movie");

            TimeSheetDocument document;
            ASSERT_TRUE(document.OnOpenDocument(lone.sheetFile.toQString()));
            if (beforeTheMovie)
                lone.exchange();
            OS::testHooks::beforeChange = [&](const std::string&) { lone.exchange(); };
            CaughtPlayers players;
            document.EncodeAndPlay(2);
            OS::testHooks::beforeChange = nullptr;
            const QString errors = theErrDlg.TakeAllMessages();
            EXPECT_TRUE(lone.exchanged);
            EXPECT_EQ(fileBytes(outsideMovie), QByteArray("outside movie")) << "nothing outside is replaced";
            EXPECT_TRUE(players.started.empty()) << "no movie is played";
            EXPECT_TRUE(errors.contains(QStringLiteral("moved or replaced")) ||
                        errors.contains(QStringLiteral("symbolic link")) ||
                        errors.contains(QString::fromLocal8Bit(std::strerror(ELOOP))))
                << errors.toStdString();
        }
}

// A sheet saved into another folder (Save As) lives there from then on:
// saved again, it is written where it now lies, and its movie goes beside
// it, both from the sheet in its cut and from a folder of its own.
TEST(WholeSheetMovie, ASheetSavedElsewhereMakesItsMovieAndSavesWhereItNowIs)
{
    struct Case {
        const char* name;
        const char* from; // the sheet's folder, below the fixture's root
        const char* to;
    } cases[] = {{"from its cut to a folder of its own", "C001/ts", "mine"},
                 {"from a folder of its own to another", "mine", "theirs"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(theApp.GetCurrentCutDir().empty()) << "no cut is open";
        WholeSheet w;
        w.sheet.movie().frameSize = SIMD::Size(192, 108);
        w.sheet.UpdateSheetSize();
        writeBytes(w.cut.cut() / fos::wpath_class("Cut.ini"), "");
        const fos::wpath_class from = w.cut.root() / fos::wpath_class(c.from);
        const fos::wpath_class to = w.cut.root() / fos::wpath_class(c.to);
        for (const fos::wpath_class& folder : {from, to})
            ASSERT_TRUE(File::makeFolder(folder, File::Bound::usersOwnFile()));
        const fos::wpath_class sheetFile = from / fos::wpath_class("s.tolmi_ts");
        ASSERT_TRUE(w.sheet.SaveFile(sheetFile, File::Bound::usersOwnFile()));
        TimeSheetDocument document;
        ASSERT_TRUE(document.OnOpenDocument(sheetFile.toQString()));
        const fos::wpath_class saved = to / fos::wpath_class("s.tolmi_ts");
        ASSERT_TRUE(document.DoSave(saved.toQString(), true)) << theErrDlg.TakeAllMessages().toStdString();
        // Saved again where it now is.
        ASSERT_TRUE(::truncate(saved.c_str(), 0) == 0);
        EXPECT_TRUE(document.DoFileSave()) << theErrDlg.TakeAllMessages().toStdString();
        EXPECT_GT(fileBytes(saved).size(), 0);
        unsigned refusal = 0;
        const fos::wpath_class movie = WholeSheetMoviePath(saved, w.sheet, refusal);
        ASSERT_EQ(refusal, 0u);
        CaughtPlayers players;
        document.EncodeAndPlay(2);
        const QString errors = theErrDlg.TakeAllMessages();
        EXPECT_TRUE(fos::exists(fos::status(movie))) << "the movie beside the sheet: " << errors.toStdString();
        EXPECT_FALSE(fos::exists(fos::status(from / movie.filename()))) << "nothing in the old place";
        EXPECT_EQ(players.started.size(), 1u);
    }
}

namespace {

// Every entry below folder with its mode and bytes, to tell that nothing
// there changed, not even a file added.
std::map<std::string, std::string> folderState(const fos::wpath_class& folder)
{
    std::map<std::string, std::string> state;
    QDirIterator it(folder.toQString(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        state[path.toStdString()] =
            QString::number(int(info.permissions()), 16).toStdString() + " " +
            QCryptographicHash::hash(info.isFile() ? fileBytes(fos::wpath_class(path)) : "", QCryptographicHash::Sha256)
                .toHex()
                .toStdString();
    }
    return state;
}

} // namespace

// A sheet opened alone is read through the hold of its place, taken from
// the name given before the read: its folder exchanged for a link to an
// outside folder (holding another sheet of that name and a movie of the
// same name), before the open or between the hold and the read, shows
// nothing of the outside sheet, and neither the movie nor a save changes
// anything there.
TEST(WholeSheetMovie, ASheetIsReadThroughTheHoldOfItsPlace)
{
    for (const bool beforeTheOpen : {true, false})
        for (const LonePlace& c : lonePlaces) {
            SCOPED_TRACE(std::string(c.name) +
                         (beforeTheOpen ? ", exchanged before the open" : ", exchanged at the read"));
            ASSERT_TRUE(theApp.GetCurrentCutDir().empty()) << "no cut is open";
            LoneSheet lone(c.folder);
            ASSERT_TRUE(lone.made);
            TimeSheetData other(lone.w.sheet);
            other.SetTitle(QStringLiteral("outside"));
            ASSERT_TRUE(other.SaveFile(lone.outside / lone.sheetFile.filename(), File::Bound::usersOwnFile()));
            writeBytes(lone.outside / lone.movie.filename(), "outside movie");
            const auto before = folderState(lone.outside);

            if (beforeTheOpen)
                lone.exchange();
            else
                OS::testHooks::beforeRead = [&](const std::string& path) {
                    if (path == lone.sheetFile.native())
                        lone.exchange();
                };
            TimeSheetDocument document;
            const bool opened = document.OnOpenDocument(lone.sheetFile.toQString());
            OS::testHooks::beforeRead = nullptr;
            EXPECT_TRUE(lone.exchanged);
            CaughtPlayers players;
            if (opened) {
                EXPECT_EQ(document.sheet().title(), QStringLiteral("held")) << "the sheet shown is the held one";
                document.EncodeAndPlay(2);
                // An edit, saved under the sheet's own name.
                document.sheet().SetTitle(QStringLiteral("edited"));
                document.DoSave(lone.sheetFile.toQString(), true);
            }
            const QString errors = theErrDlg.TakeAllMessages();
            EXPECT_EQ(folderState(lone.outside), before) << "nothing outside changes: " << errors.toStdString();
            EXPECT_TRUE(players.started.empty()) << "no movie is played";
        }
}
