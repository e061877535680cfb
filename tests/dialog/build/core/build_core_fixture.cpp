/*
 * Makes the input images for build tests, sets up a BuildCore over them and reads written images
 * back for comparison. The write functions save PNG files and remember their paths, cells() turns
 * these paths into a cell list, and core() joins that list with a section and the state kept in a
 * Worker. Images therefore have to be written before core() is called, because the list is made at
 * that moment. On the checking side, readPages gives the pixels of each frame and sourceOver works
 * out the blended value to expect.
 */
#include "dialog/build/core/build_core_fixture.h"

#include "os/image/bitmap_source.h"

#include <gtest/gtest.h>

namespace BuildCoreTest {

// The frame count comes from the information on frame 0, then each frame is loaded by its index.
// Pixels are stored row by row, so (x, y) is found at y * width + x.
std::vector<Page> readPages(const fos::wpath_class& path)
{
    std::vector<Page> pages;
    WIC::Data first;
    WIC::GetFileInfo(first, path, 0);
    for (std::uint32_t i = 0; i < first.frameCount; ++i) {
        WIC::Data info;
        WIC::GetFileInfo(info, path, i);
        ImgOption option;
        option.frameIndex = i;
        ViewBitmap image;
        // Asking for 32-bit BGRA gives one 32-bit value per pixel, whatever format the file uses.
        image.Load(path, &option, &GUID_WICPixelFormat32bppBGRA);
        Page page;
        page.name = QString::fromStdU16String(info.source->frame().comment());
        page.width = image.image.source().width();
        page.height = image.image.source().height();
        for (int y = 0; y < page.height; ++y)
            for (int x = 0; x < page.width; ++x)
                page.pixels.push_back(*image.image.source().pixel(x, y));
        pages.push_back(std::move(page));
    }
    return pages;
}

// The slash is stored along with the extra part, so an empty argument adds nothing to a path.
CelFixture::CelFixture(const QString& deeper) : deeper_(deeper.isEmpty() ? QString() : QLatin1Char('/') + deeper)
{
    File::makeFolder(cut(), File::Bound::usersOwnFile());
}

void CelFixture::writeFile(const fos::wpath_class& path, const QImage& image) const
{
    File::makeFolder(path.parent_path(), File::Bound::usersOwnFile());
    // A failing ASSERT leaves only this function, which is why it returns void; the caller still
    // goes on and records the path.
    ASSERT_TRUE(image.save(path.toQString(), "PNG"));
}

// The callback gives 0xRRGGBB; the alpha bits are set here.
void CelFixture::writePaint(int w, int h, const std::function<std::uint32_t(int, int)>& paint, const char* cel)
{
    QImage image(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, paint(x, y) | 0xFF000000u);
    writeFile(paintPath(cel), image);
    cels_.push_back(paintPath(cel));
}

void CelFixture::writeLine(int w, int h, const std::function<std::uint8_t(int, int)>& line, const char* cel)
{
    QImage image(w, h, QImage::Format_Grayscale8);
    // Written through scanLine row by row, because QImage pads its rows to four bytes and a flat
    // index would drift for other widths.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.scanLine(y)[x] = line(x, y);
    writeFile(linePath(cel), image);
    cels_.push_back(linePath(cel));
}

CellData CelFixture::cells() const
{
    CellData cells(cut());
    for (const fos::wpath_class& p : cels_)
        cells.add(p);
    return cells;
}

// The core works with the Worker's own mutexes and status, so w has to live longer than the
// returned object.
std::unique_ptr<BuildCore> CelFixture::core(Worker& w, const BuildSection& section, int index)
{
    const CellData list = cells();
    return std::make_unique<BuildCore>(w.textMutex, w.status, w.previewMutex, w.preview, w.firstCel, list, index,
                                       section, running, w.error, w.mainFrame, nullptr);
}

BuildSection CelFixture::section(std::vector<EffectParam> effects) const
{
    BuildSection s(useLine, QStringLiteral("Celvane/1.6/Build"), {}, cut() / "Build.ini");
    if (effects.empty())
        effects.push_back(paintEffect());
    s.setEffect(effects);
    return s;
}

// The edit runs last and can override the colour and the ok flag. The kind must be one that has
// select parameters, as the pointer is used unchecked.
EffectParam effectOf(EffectParamID kind, SIMD::Bgr24u colour, const std::function<void(EffectSelectParam&)>& edit)
{
    EffectParam e(kind);
    EffectSelectParam& p = *e.selectParam();
    p.ok = true;
    p.color = colour;
    if (edit)
        edit(p);
    return e;
}

EffectParam paintEffect(std::vector<Property::EffectConvertParam::Convert> converts)
{
    EffectParam e(Property::EffectConvert);
    e.convertParam()->converts = std::move(converts);
    return e;
}

// Blends s over d in whole numbers. Half-transparent white 0x80FFFFFF over opaque black keeps
// alpha 255 and moves each channel by (255 * 128 + 255) / 256 = 128, which gives 0xFF808080. Over
// black with alpha 128 the alpha becomes 128 + 64 = 192 and the step (65280 + 192) / 384 = 170.
std::uint32_t sourceOver(std::uint32_t d, std::uint32_t s)
{
    const std::uint32_t sA = s >> 24, dA = d >> 24;
    // Has to come before the division further down: with dA above 0, outA cannot be 0.
    if (dA == 0)
        return s;
    if (sA == 0)
        return d;
    const std::uint32_t outA = dA + ((255 - dA) * sA + 255) / 256;
    std::uint32_t out = outA << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const int sx = int(s >> shift & 0xFF), dx = int(d >> shift & 0xFF);
        const std::uint32_t diff = std::uint32_t(std::abs(sx - dx));
        const std::uint32_t m = dA == 255 ? (diff * sA + 255) / 256 : (2 * diff * sA + outA) / (2 * outA);
        // The step is computed from the absolute difference and given its direction here, so
        // lighter and darker sources round alike.
        const int x = sx >= dx ? dx + int(m) : dx - int(m);
        out |= std::uint32_t(x) << shift;
    }
    return out;
}

} // namespace BuildCoreTest
