/*
 * Turns pixel grids into regions and back, fills images from a pixel function, and records what a
 * call logs or throws. A grid travels as a packed RGNDATA buffer holding one unit rectangle for
 * each set cell; a region is read back by painting its rectangles into an empty grid, so tests
 * compare plain cells instead of rectangle lists. Error entries are read relative to the log's
 * length when the reader was built, which keeps earlier tests' entries out.
 */
#include "support/image_test_support.h"

#include <QTemporaryDir>

#include <cstring>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace imagetest {

bool Grid::any() const
{
    for (std::uint8_t c : cells)
        if (c)
            return true;
    return false;
}

Grid gridOf(HRGN region, std::int32_t width, std::int32_t height)
{
    Grid grid(width, height);
    if (!region)
        return grid;
    // The first call, without a buffer, asks for the size in bytes; the second fills a buffer of
    // just that size.
    const std::uint32_t size = GetRegionData(region, 0, nullptr);
    std::vector<unsigned char> bytes(size);
    GetRegionData(region, size, reinterpret_cast<RGNDATA*>(bytes.data()));
    RGNDATAHEADER header;
    std::memcpy(&header, bytes.data(), sizeof header);
    for (std::uint32_t i = 0; i < header.nCount; ++i) {
        RECT r;
        // Rectangles follow the 32-byte header at 16 bytes each, so rectangle 2 starts at byte 64.
        // Copying avoids reading a RECT through a byte pointer.
        std::memcpy(&r, bytes.data() + 32 + 16 * std::size_t(i), 16);
        for (std::int32_t y = r.top; y < r.bottom; ++y)
            for (std::int32_t x = r.left; x < r.right; ++x) {
                // A pixel beyond the grid is flagged, not written. The grid's comparison includes
                // the flag, so a region that is too large cannot pass as equal.
                if (x < 0 || y < 0 || x >= width || y >= height)
                    grid.outside = true;
                else
                    grid.at(x, y) = 1;
            }
    }
    return grid;
}

Grid gridOf(const CRgn& region, std::int32_t width, std::int32_t height)
{
    return gridOf(region.GetSafeHandle(), width, height);
}

void regionOfRects(CRgn& region, const std::vector<RECT>& rects)
{
    std::vector<unsigned char> bytes(32 + 16 * rects.size());
    const RGNDATAHEADER header{32, RDH_RECTANGLES, std::uint32_t(rects.size()), std::uint32_t(16 * rects.size()), {}};
    std::memcpy(bytes.data(), &header, 32);
    if (!rects.empty())
        std::memcpy(bytes.data() + 32, rects.data(), 16 * rects.size());
    // Any old handle is dropped before the new one is attached. ASSERT_TRUE returns from this
    // helper alone, so the calling test carries on after a failure here.
    region.DeleteObject();
    ASSERT_TRUE(region.Attach(
        ExtCreateRegion(nullptr, std::uint32_t(bytes.size()), reinterpret_cast<const RGNDATA*>(bytes.data()))));
}

// Right and bottom are exclusive, so cell (2, 3) becomes the rectangle {2, 3, 3, 4}. Neighbouring
// cells are not merged.
void regionOf(CRgn& region, const Grid& grid)
{
    std::vector<RECT> rects;
    for (std::int32_t y = 0; y < grid.height; ++y)
        for (std::int32_t x = 0; x < grid.width; ++x)
            if (grid.at(x, y))
                rects.push_back(RECT{x, y, x + 1, y + 1});
    region.DeleteObject();
    if (!rects.empty())
        regionOfRects(region, rects);
}

void fillWrapper(Kestrova::ImgBase32& wrapper, std::int32_t width, std::int32_t height,
                 const std::function<std::uint32_t(std::int32_t, std::int32_t)>& pixel)
{
    wrapper.Create(std::uint32_t(width), std::uint32_t(height), nullptr);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            wrapper.image.source().row(y)[x] = pixel(x, y);
}

std::uint32_t pixelAt(const Kestrova::ImgBase32& wrapper, std::int32_t x, std::int32_t y)
{
    return wrapper.image.source().row(y)[x];
}

std::uint32_t maskAt(const Kestrova::ImgBase32& wrapper, std::int32_t x, std::int32_t y)
{
    return wrapper.mask.source().row(y)[x];
}

ErrorLines::ErrorLines() : start_(Kestrova::theErrDlg.entries().size()) {}

std::size_t ErrorLines::count() const { return Kestrova::theErrDlg.entries().size() - start_; }

QString ErrorLines::lastText() const
{
    std::uint64_t generation = 0;
    const auto entries = Kestrova::theErrDlg.entries().from(start_, generation);
    return entries.empty() ? QString() : entries.back().text;
}

unsigned ErrorLines::lastId() const
{
    std::uint64_t generation = 0;
    const auto entries = Kestrova::theErrDlg.entries().from(start_, generation);
    return entries.empty() ? 0 : entries.back().id;
}

// Runs the call and keeps the text and trace of what it throws. The invalid_argument handler must
// stand before the std::exception one, its base, or the flag would never be set. Types without a
// handler here, such as int, pass on to the caller.
Thrown thrownBy(const std::function<void()>& call)
{
    Thrown thrown;
    try {
        call();
    } catch (const std::invalid_argument& e) {
        thrown.what = e.what();
        thrown.invalidArgument = true;
        thrown.trace = Kestrova::ErrorReport::takeTrace();
    } catch (const std::exception& e) {
        thrown.what = e.what();
        thrown.trace = Kestrova::ErrorReport::takeTrace();
    } catch (const char* text) {
        thrown.what = text;
        thrown.trace = Kestrova::ErrorReport::takeTrace();
    } catch (long hr) {
        thrown.what = "HRESULT " + std::to_string(hr);
        thrown.trace = Kestrova::ErrorReport::takeTrace();
    }
    return thrown;
}

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "celvane-image-XXXXXX").string();
    // mkdtemp rewrites the X characters in place, hence the writable string. On failure the path
    // stays empty, and the destructor then removes nothing.
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    if (!path_.empty())
        std::filesystem::remove_all(path_, ignored);
}

} // namespace imagetest
