// Whole-sheet movies at 1920 x 1080 with a picture change at every frame:
// the frame loop into an uncompressed and an MPEG-4 movie, beside ffmpeg
// writing the same frames (rawvideo with -c copy, and -c:v mpeg4), and the
// shares of the loop: rendering alone and the conversion alone. 48 frames
// (not 240) keep a raw movie near 400 MB on disk.
#include "common/error/progress_dlg.h"
#include "os/video/avi_writer.h"
#include "time_sheet/movie_encoder.h"
#include "time_sheet/movie_frames.h"
#include "time_sheet/time_sheet_data.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace Kestrova;

namespace {

constexpr int kFrames = 48;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

QTemporaryDir& dir()
{
    static QTemporaryDir d;
    return d;
}

// A plain picture per frame, its colour stepping with the frame.
class StepRenderer : public MovieFrameRenderer {
public:
    QString RenderFrame(CBitmapRenderTarget& target, const D2D1_RECT_F&, std::int32_t frame, bool,
                        const MovieBackground&, const MovieFrameSelection&) override
    {
        target.BeginDraw();
        target.Clear(D2D1::ColorF(FLOAT(frame % 7) / 7, FLOAT(frame % 5) / 5, 0.5f, 1));
        target.EndDraw();
        return {};
    }
};

// One layer entering a new cel at every frame.
TimeSheetData& sheet()
{
    static TimeSheetData s = [] {
        TimeSheetData d(nullptr);
        d.InsertLayerAt(0, fos::wpath_class(), fos::wpath_class());
        auto& layer = const_cast<TimeSheetLayer&>(d.GetLayer(0));
        for (int f = 0; f < kFrames; ++f)
            layer.SetCells(f, f, f + 1, 0);
        return d;
    }();
    return s;
}

void encode(benchmark::State& state, const char* codec)
{
    static StepRenderer renderer;
    TimeSheetData& s = sheet();
    s.SetMovieHooks(&renderer, nullptr);
    MovieSettings settings;
    settings.codec = OS::Video::fourCC(codec[0], codec[1], codec[2], codec[3]);
    settings.frameSize = SIMD::Size(kWidth, kHeight);
    const fos::wpath_class path(dir().filePath(QStringLiteral("bench.avi")));
    for (auto _ : state) {
        MovieEncoder encoder;
        encoder.Open(path, File::Bound::held(path.parent_path()), kFrames, settings);
        const QString text = s.EncodeFrames(nullptr, encoder, settings, settings.frameSize, kFrames, {});
        benchmark::DoNotOptimize(text);
        encoder.Commit();
    }
    QFile::remove(path.toQString());
    state.SetItemsProcessed(state.iterations() * kFrames);
}

void BM_MovieUncompressed(benchmark::State& state) { encode(state, "DIB "); }
void BM_MovieMpeg4(benchmark::State& state) { encode(state, "FMP4"); }

void BM_RenderOnly(benchmark::State& state)
{
    StepRenderer renderer;
    CBitmapRenderTarget target;
    target.createPixels(D2D1::SizeU(kWidth, kHeight));
    for (auto _ : state)
        for (int f = 0; f < kFrames; ++f)
            renderer.RenderFrame(target, D2D1::RectF(0, 0, kWidth, kHeight), f, true, {}, {});
    state.SetItemsProcessed(state.iterations() * kFrames);
}

void BM_ConvertOnly(benchmark::State& state)
{
    QImage picture(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    picture.fill(qRgba(200, 100, 50, 255));
    MovieFrame frame;
    for (auto _ : state)
        for (int f = 0; f < kFrames; ++f)
            ConvertMovieFrame(picture, state.range(0), frame);
    state.SetItemsProcessed(state.iterations() * kFrames);
}

// The same frames written by ffmpeg from a raw file (its reading counts
// against it, as our rendering counts against us).
void ffmpeg(benchmark::State& state, const QStringList& codec)
{
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()) {
        state.SkipWithError("ffmpeg is not installed");
        return;
    }
    const QString raw = dir().filePath(QStringLiteral("frames.raw"));
    {
        QFile f(raw);
        f.open(QIODevice::WriteOnly);
        QByteArray frame(kWidth * kHeight * 4, char(0x80));
        for (int i = 0; i < kFrames; ++i) {
            frame[0] = char(i);
            f.write(frame);
        }
    }
    const QString out = dir().filePath(QStringLiteral("ffmpeg.avi"));
    for (auto _ : state) {
        QProcess::execute(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-y", "-f", "rawvideo", "-pix_fmt",
                                                                "bgra", "-s", "1920x1080", "-r", "24", "-i", raw} +
                                                        codec + QStringList{out});
    }
    QFile::remove(raw);
    QFile::remove(out);
    state.SetItemsProcessed(state.iterations() * kFrames);
}

void BM_FfmpegRawCopy(benchmark::State& state) { ffmpeg(state, {"-c", "copy"}); }
void BM_FfmpegMpeg4(benchmark::State& state) { ffmpeg(state, {"-c:v", "mpeg4", "-q:v", "8", "-bf", "0"}); }

} // namespace

BENCHMARK(BM_MovieUncompressed)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FfmpegRawCopy)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MovieMpeg4)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FfmpegMpeg4)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RenderOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ConvertOnly)->Arg(32)->Arg(24)->Unit(benchmark::kMillisecond)->Iterations(3);
