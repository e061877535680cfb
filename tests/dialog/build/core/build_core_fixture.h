// A cut with one cel in a temporary folder for the per-cel build tests: an
// 8-bit grey line PNG and a 24-bit paint PNG drawn by the test, the job's
// shared objects, a section made in the test, one BuildCore per attempt,
// and the written cel image read back page by page.
#pragma once

#include "common/cut/cell_data.h"
#include "common/file/file.h"
#include "common/fos/wpath.h"
#include "common/property/build_section.h"
#include "common/wic/wic.h"
#include "dialog/build/build_core.h"
#include "lib/image/view_bitmap.h"

#include <QImage>
#include <QTemporaryDir>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace BuildCoreTest {

using namespace Kestrova;
using Property::BuildSection;
using Property::EffectParam;
using Property::EffectParamID;
using Property::EffectSelectParam;

// Colours as the settings hold them and as packed pixels.
inline SIMD::Bgr24u bgr(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return SIMD::Bgr24u(std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16);
}
inline std::uint32_t argb(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255)
{
    return std::uint32_t(a) << 24 | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b;
}

struct Page {
    QString name;
    std::int32_t width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y * width + x)]; }
};

// Every page of a written file, in file order.
std::vector<Page> readPages(const fos::wpath_class& path);

// The job's shared objects for one worker.
struct Worker {
    std::mutex textMutex;
    QString status;
    std::mutex previewMutex;
    ViewBitmap preview;
    std::uint8_t firstCel = 1;
    QString error;
    HWND mainFrame = nullHwnd;
};

class CelFixture {
public:
    // deeper: folders between the temporary folder and the cut.
    explicit CelFixture(const QString& deeper = {});

    // A paint image of w x h: paint(x, y) gives its packed colour.
    void writePaint(int w, int h, const std::function<std::uint32_t(int, int)>& paint, const char* cel = "A");
    // A line image of w x h grey levels.
    void writeLine(int w, int h, const std::function<std::uint8_t(int, int)>& line, const char* cel = "A");
    void writeFile(const fos::wpath_class& path, const QImage& image) const;

    fos::wpath_class cut() const { return fos::wpath_class(dir_.path() + deeper_) / "cut"; }
    fos::wpath_class cellPath(const char* cel = "A") const { return cut() / "_Cell" / cel / "a001.tif"; }
    fos::wpath_class paintPath(const char* cel = "A") const { return cut() / "_Paint" / cel / "a001.png"; }
    fos::wpath_class linePath(const char* cel = "A") const { return cut() / "_Line" / cel / "a001.png"; }
    CellData cells() const;

    // One attempt at the cel with index in cells().
    std::unique_ptr<BuildCore> core(Worker& worker, const BuildSection& section, int index = 0);
    bool run(Worker& worker, const BuildSection& section, int index = 0)
    {
        return core(worker, section, index)->runBuild();
    }

    // A section with these effects (the paint layer alone when empty).
    BuildSection section(std::vector<EffectParam> effects = {}) const;

    std::atomic<std::uint8_t> running{1};
    bool useLine = true;

private:
    QTemporaryDir dir_;
    QString deeper_;
    std::vector<fos::wpath_class> cels_;
};

// An effect of kind with colour, adjusted by edit.
EffectParam effectOf(EffectParamID kind, SIMD::Bgr24u colour,
                     const std::function<void(EffectSelectParam&)>& edit = nullptr);
EffectParam paintEffect(std::vector<Property::EffectConvertParam::Convert> converts = {});

// Source-over of straight colours, one pixel.
std::uint32_t sourceOver(std::uint32_t destination, std::uint32_t source);

} // namespace BuildCoreTest
