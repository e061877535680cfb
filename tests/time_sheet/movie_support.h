// Helpers of the movie tests: a cut of small one-colour images, sheets over
// it from short cell texts, ffprobe and ffmpeg read-back (skipped when
// absent), and a renderer that paints a known colour per frame.
#pragma once

#include "afx/app/winapp.h"
#include "common/file/file.h"
#include "os/image/image_writer.h"
#include "support/image_set_fixture.h"
#include "time_sheet/movie_frames.h"
#include "time_sheet/time_sheet_data.h"
#include "time_sheet_test_support.h"

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Kestrova::Test {

// A cut folder whose cels get images of one colour; rows from splitRow
// down are transparent when splitRow >= 0.
class MovieCut {
public:
    // The trash is one of the fixture's own.
    MovieCut() : oldDataHome_(qgetenv("XDG_DATA_HOME"))
    {
        // The member initialiser has already kept the old value, so the variable may be
        // overwritten here. Doing this before reading it would lose what the destructor has to put
        // back.
        qputenv("XDG_DATA_HOME", (root() / fos::wpath_class("data")).toQString().toUtf8());
        File::makeFolder(cut(), File::Bound::usersOwnFile());
    }
    ~MovieCut()
    {
        // A null array means the variable was not set at all, so it is removed again; a variable
        // that was set but empty is not null and gets its empty value back.
        if (oldDataHome_.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", oldDataHome_);
    }
    // A copy's destructor would put the environment back while the other fixture still relies on
    // its own data folder.
    MovieCut(const MovieCut&) = delete;
    MovieCut& operator=(const MovieCut&) = delete;
    fos::wpath_class root() const { return fos::wpath_class(dir_.path()); }
    fos::wpath_class cut(const char* name = "C001") const { return root() / fos::wpath_class(name); }
    fos::wpath_class image(const char* tree, const char* cel, const char* stem, QColor colour, int w, int h,
                           int splitRow = -1, const char* cutName = "C001") const
    {
        const fos::wpath_class folder = cut(cutName) / fos::wpath_class(tree) / fos::wpath_class(cel);
        File::makeFolder(folder, File::Bound::usersOwnFile());
        // The tree name alone picks the format: "_Cell" gives a TIFF, any other tree a PNG.
        const bool tif = QLatin1String(tree) == QLatin1String("_Cell");
        const fos::wpath_class path =
            folder /
            fos::wpath_class(QString::fromLatin1(stem) + (tif ? QStringLiteral(".tif") : QStringLiteral(".png")));
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(colour);
        // With h = 4 and splitRow = 2, rows 2 and 3 become fully transparent. The default of -1
        // fails the loop condition at once and leaves the image whole.
        for (int y = std::max(splitRow, 0); splitRow >= 0 && y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixel(x, y, 0);
        if (!tif) {
            image.save(path.toQString());
            return path;
        }
        // Cel images are 32-bit TIFF with straight alpha, through the codec
        // layer (Qt has no TIFF writer here).
        OS::Image::EncodePage page;
        // The page holds only a pointer into the image's pixels, so the image must stay alive and
        // unchanged until encodeImage returns. Format_ARGB32 lies in memory as B, G, R, A on a
        // little-endian machine, which is why the page is declared BGRA32.
        page.rows = image.constBits();
        page.stride = std::size_t(image.bytesPerLine());
        page.byteSize = std::size_t(image.sizeInBytes());
        page.format = OS::Image::PixelFormat::BGRA32;
        OS::Image::EncodeSettings settings;
        settings.output = OS::Image::PixelFormat::BGRA32;
        const int fd = ::open(path.native().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        OS::Image::ByteSink sink(fd, path.native());
        OS::Image::encodeImage(OS::Image::FileFormat::Tiff, sink, std::uint32_t(w), std::uint32_t(h), {page}, settings);
        ::close(fd);
        return path;
    }

private:
    QTemporaryDir dir_;
    QByteArray oldDataHome_;
};

// Layers of the cut (cel name, cells) written as a paste would.
inline void addLayers(TimeSheetData& sheet, const fos::wpath_class& cut,
                      const std::vector<std::pair<const char*, std::string>>& layers)
{
    // Taken before the inserts, because the paste has to start at the first new layer; layers
    // already in the sheet keep their cells.
    const std::int32_t first = sheet.layerCount();
    TimeSheetClip clip;
    for (const auto& [cel, cells] : layers) {
        sheet.InsertLayerAt(sheet.layerCount(), cut, fos::wpath_class(cel));
        // One column per inserted layer in the same order, so column i of the clip lands on layer
        // first + i.
        clip.columns.push_back(parseColumn(cells));
    }
    TimeSheetData::ParseClipText(TimeSheetData::ClipText(clip));
    sheet.SetSelection(first, 0, first, 0);
    sheet.Paste();
    sheet.ClearSelection();
    // The clip is static and so shared by all sheets; left filled, it would carry over into the
    // next test.
    TimeSheetData::clip().clear();
    sheet.RefreshImages();
}

// Both tools are needed: decodeFrames takes the positions from ffprobe and the pixels from ffmpeg.
inline bool haveFfmpeg()
{
    return !QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty();
}

// GTEST_SKIP returns from the enclosing function, so use this directly in a test body. Checks
// placed before it still run on a machine without the tools.
#define SKIP_WITHOUT_FFMPEG()                                                                                          \
    if (!::Kestrova::Test::haveFfmpeg())                                                                               \
    GTEST_SKIP() << "ffprobe and ffmpeg are not installed (Debian's ffmpeg): the movie is not read back"

inline QByteArray runTool(const QString& tool, const QStringList& arguments)
{
    QProcess p;
    p.start(tool, arguments);
    // Waits up to 120 seconds. A tool that cannot be started gives an empty array, which the
    // callers see as no values or no frames.
    p.waitForFinished(120000);
    return p.readAllStandardOutput();
}

// key=value lines of ffprobe for the video stream and its title.
inline std::map<std::string, std::string> probe(const fos::wpath_class& movie)
{
    // The "nw=1" option drops the section wrappers, leaving plain key=value lines to split.
    const QByteArray out = runTool(
        QStringLiteral("ffprobe"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"), QStringLiteral("v:0"),
         QStringLiteral("-show_entries"),
         QStringLiteral("stream=codec_name,codec_tag,codec_tag_string,pix_fmt,r_frame_rate,nb_frames,width,height:"
                        "stream_tags=title"),
         QStringLiteral("-of"), QStringLiteral("default=nw=1"), movie.toQString()});
    std::map<std::string, std::string> values;
    for (const QByteArray& line : out.split('\n')) {
        const int eq = line.indexOf('=');
        // Blank lines have no '=' and are skipped. The split is at the first '=', so a value may
        // contain more of them, and "TAG:title=x" is stored under "title".
        if (eq > 0)
            values[line.left(eq).replace("TAG:", "").toStdString()] = line.mid(eq + 1).toStdString();
    }
    return values;
}

// Every frame of the movie as straight BGRA, top row first: the decoded
// samples placed at their positions, each shown until the next one (as a
// player shows the empty chunks between them).
inline std::vector<QImage> decodeFrames(const fos::wpath_class& movie, int width, int height)
{
    const QByteArray list =
        runTool(QStringLiteral("ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                 QStringLiteral("v:0"), QStringLiteral("-show_entries"), QStringLiteral("frame=pkt_pts,pkt_dts"),
                 QStringLiteral("-of"), QStringLiteral("csv=p=0"), movie.toQString()});
    std::vector<int> positions;
    for (const QByteArray& line : list.split('\n')) {
        bool ok = false;
        // The last field of the line is the one used; a line whose last field is not a number,
        // such as the blank one at the end, adds no position.
        const int at = line.split(',').back().toInt(&ok);
        if (ok)
            positions.push_back(at);
    }
    // Passthrough stops ffmpeg from repeating or dropping frames to hold a constant rate, which
    // would break the pairing of samples with positions.
    const QByteArray bytes =
        runTool(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"),
                                           movie.toQString(), QStringLiteral("-vsync"), QStringLiteral("passthrough"),
                                           QStringLiteral("-f"), QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"),
                                           QStringLiteral("bgra"), QStringLiteral("pipe:1")});
    std::vector<QImage> samples;
    // Widened before multiplying, to keep large frames out of int overflow. A zero size never
    // enters the loop, which could not advance, and a cut-off last frame is dropped. Each image is
    // copied because it otherwise only points into bytes.
    const qsizetype size = qsizetype(width) * height * 4;
    for (qsizetype at = 0; size > 0 && at + size <= bytes.size(); at += size)
        samples.push_back(QImage(reinterpret_cast<const uchar*>(bytes.constData() + at), width, height, width * 4,
                                 QImage::Format_ARGB32)
                              .copy());
    std::vector<QImage> frames;
    // Without one position per sample the pairing means nothing, so the result is empty and the
    // caller's check of the frame count fails.
    if (samples.size() != positions.size())
        return frames;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Positions 0, 3, 6, 7 give the samples 3, 3, 1 and 1 frames, 8 in all; the last sample is
        // shown for one frame.
        const int end = i + 1 < positions.size() ? positions[i + 1] : positions[i] + 1;
        while (int(frames.size()) < end)
            frames.push_back(samples[i]);
    }
    return frames;
}

// The signed height of the stream format ("strf": size, width, height).
inline std::int32_t strfHeight(const fos::wpath_class& movie)
{
    QFile f(movie.toQString());
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = f.readAll();
    const qsizetype at = bytes.indexOf("strf");
    // The height starts 16 bytes after the tag: 4 for the tag, 4 for the chunk size, 4 for the
    // header's own size and 4 for the width. All 20 bytes must be present; 0 stands for failure.
    if (at < 0 || at + 20 > bytes.size())
        return 0;
    std::int32_t h = 0;
    std::memcpy(&h, bytes.constData() + at + 16, 4);
    return h;
}

// Peak signal-to-noise ratio in decibels over red, green and blue; alpha is ignored. Image b must
// be at least as large as a. A difference of 8 in every channel gives a mean square of 64 and
// about 30.1 dB.
inline double psnr(const QImage& a, const QImage& b)
{
    double sum = 0;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                sum += double(d) * d;
                ++n;
            }
        }
    // Equal images would divide by zero, so they get a fixed high value.
    return sum == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / (sum / n));
}

// Paints frame n in colours[n] (the last colour past the end); a frame in
// failAt answers an error text instead.
class ColourRenderer : public MovieFrameRenderer {
public:
    std::vector<QColor> colours;
    std::int32_t failAt = -1;
    std::vector<std::int32_t> rendered;
    QString RenderFrame(CBitmapRenderTarget& target, const D2D1_RECT_F&, std::int32_t frame, bool,
                        const MovieBackground&, const MovieFrameSelection&) override
    {
        // Recorded before the failure check, so the list also holds the frame that failed: with
        // failAt = 3 a run can leave 0, 3.
        rendered.push_back(frame);
        if (frame == failAt)
            return QStringLiteral("render failed");
        // With two colours, frame 0 gets the first and frame 3 the second. The list must not be
        // empty, or size() - 1 wraps round.
        const QColor c = colours[std::min<std::size_t>(std::size_t(frame), colours.size() - 1)];
        target.BeginDraw();
        target.Clear(D2D1::ColorF(FLOAT(c.redF()), FLOAT(c.greenF()), FLOAT(c.blueF()), 1));
        return target.EndDraw() == S_OK ? QString() : QStringLiteral("end draw");
    }
};

// Answers the boxes in turn (the last answer from then on) and keeps their
// texts.
class BoxWatch {
public:
    // The text is stored before the answer is picked, so the first box takes answers[0]. Given
    // IDNO, IDYES, the first box gets IDNO and later ones IDYES. At least one answer is needed.
    explicit BoxWatch(std::vector<int> answers = {IDYES})
        : previous_(AfxSetMessageBoxHook([this, answers](const QString& text, const QString&, unsigned) {
              texts.push_back(text);
              return answers[std::min<std::size_t>(std::size_t(texts.size()) - 1, answers.size() - 1)];
          }))
    {
    }
    // The hook captures this object, so it must be gone before the object is. Nested watches have
    // to end in reverse order for the right hook to come back.
    ~BoxWatch() { AfxSetMessageBoxHook(previous_); }
    QStringList texts;

private:
    AfxMessageBoxHook previous_;
};

// Replaces the file's old content. ASSERT_TRUE needs a void function and leaves only this helper,
// so the calling test runs on after a failed open.
inline void writeBytes(const fos::wpath_class& path, const QByteArray& bytes)
{
    QFile f(path.toQString());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace Kestrova::Test
