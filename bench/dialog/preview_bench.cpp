// The preview window on a 4K PNG: a first show beside the wrapper's load of
// the same file; a show from its slot with its paint beside a QPainter
// drawing the image into a client of the same size; and the colour
// conversion preview with 16 keys beside the wrapper's load and
// ReplaceColorMap of the same image.
#include "d2d/d2dbmpwnd.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "lib/image/view_bitmap.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

using namespace Kestrova;

constexpr int width = 3840, height = 2160, keyCount = 16;

// Sixteen colour bands of distinct, non-trace colours.
QRgb bandColour(int i) { return qRgb(20 + i * 13, 200 - i * 11, 90 + i * 7); }

struct BenchImages {
    BenchImages()
    {
        QImage image(width, height, QImage::Format_ARGB32);
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x)
                row[x] = bandColour((x / 240 + y / 540) % keyCount);
        }
        // Inside a cut's paint tree: the conversion preview converts only
        // an image that could be edited.
        const QString folder = dir.filePath(QStringLiteral("cut/_Paint/A"));
        QDir().mkpath(folder);
        first = folder + QStringLiteral("/A0001.png");
        second = folder + QStringLiteral("/A0002.png");
        image.save(first);
        image.save(second);
        picture = image;
    }
    QTemporaryDir dir;
    QString first;
    QString second;
    QImage picture;
};

BenchImages& images()
{
    static BenchImages b;
    return b;
}

// A preview window of 800 x 600 shown offscreen.
struct Preview {
    Preview()
    {
        wnd.Create(nullptr, 512);
        wnd.widget()->setParent(&parent);
        wnd.widget()->setGeometry(0, 0, 800, 600);
        parent.resize(800, 600);
        parent.show();
        QApplication::processEvents();
    }
    ~Preview() { wnd.DestroyWindow(); }
    QWidget parent;
    D2DBmpWnd wnd;
};

const SIMD::PointF& fitCentre()
{
    static const SIMD::PointF centre(-1.0f, -1.0f);
    return centre;
}

void BM_ShowImageFirst(benchmark::State& state)
{
    Preview p;
    const fos::wpath_class path(images().first);
    for (auto _ : state) {
        p.wnd.Clear();
        benchmark::DoNotOptimize(p.wnd.ShowImage(path, fitCentre(), 0.0f));
    }
}
BENCHMARK(BM_ShowImageFirst)->Unit(benchmark::kMillisecond);

void BM_WrapperLoad(benchmark::State& state)
{
    const fos::wpath_class path(images().first);
    for (auto _ : state) {
        ViewBitmap bitmap;
        bitmap.Load(path, nullptr, nullptr);
        benchmark::DoNotOptimize(bitmap.HasBitmap());
    }
}
BENCHMARK(BM_WrapperLoad)->Unit(benchmark::kMillisecond);

// Two files in their slots, shown in turn and painted.
void BM_ShowImageFromSlot(benchmark::State& state)
{
    Preview p;
    const fos::wpath_class a(images().first), b(images().second);
    p.wnd.ShowImage(a, fitCentre(), 0.0f);
    p.wnd.ShowImage(b, fitCentre(), 0.0f);
    bool turn = false;
    for (auto _ : state) {
        p.wnd.ShowImage(turn ? a : b, fitCentre(), 0.0f);
        p.wnd.widget()->repaint();
        turn = !turn;
    }
}
BENCHMARK(BM_ShowImageFromSlot)->Unit(benchmark::kMillisecond);

void BM_PainterDrawImage(benchmark::State& state)
{
    const QImage& picture = images().picture;
    QImage client(800, 600, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&client);
        painter.drawImage(QRectF(0, 75, 800, 450), picture);
        painter.end();
        benchmark::DoNotOptimize(client.constBits());
    }
}
BENCHMARK(BM_PainterDrawImage)->Unit(benchmark::kMillisecond);

D2DBmpWnd::ColorTable sixteenKeys()
{
    D2DBmpWnd::ColorTable table;
    for (int i = 0; i < keyCount; ++i) {
        const QRgb from = bandColour(i);
        table.emplace(PaletteColor::fromRgb(qRed(from), qGreen(from), qBlue(from)),
                      PaletteColor::fromRgb(255 - qRed(from), 255 - qGreen(from), 255 - qBlue(from)));
    }
    return table;
}

void BM_ShowConvertPreview(benchmark::State& state)
{
    Preview p;
    const fos::wpath_class path(images().first);
    p.wnd.SetReplaceColors(sixteenKeys());
    for (auto _ : state) {
        // A fresh conversion each time: the cached copy is dropped.
        p.wnd.Clear();
        p.wnd.previewPaths.clear();
        p.wnd.changedRects.clear();
        benchmark::DoNotOptimize(p.wnd.ShowConvertPreview(path));
    }
}
BENCHMARK(BM_ShowConvertPreview)->Unit(benchmark::kMillisecond);

void BM_LoadAndReplaceColorMap(benchmark::State& state)
{
    const fos::wpath_class path(images().first);
    const std::map<std::uint32_t, std::uint32_t> keys = ToPixelColorMap(sixteenKeys());
    for (auto _ : state) {
        ViewBitmap bitmap;
        bitmap.Load(path, nullptr, nullptr);
        benchmark::DoNotOptimize(bitmap.ReplaceColorMap(keys));
    }
}
BENCHMARK(BM_LoadAndReplaceColorMap)->Unit(benchmark::kMillisecond);

} // namespace
