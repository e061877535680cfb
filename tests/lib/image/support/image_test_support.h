// Shared helpers of the image wrapper tests: region failures injected on
// demand, regions read back as boolean pixel grids, wrappers with given
// pixels, and the error lines and trace names an exception leaves.
#pragma once

#include "afx/draw/rgn.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/report.h"
#include "lib/image/view_bitmap.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace imagetest {

// The region and memory calls the wrappers make, failing on demand: the
// call `after` calls from now fails (0: the next one) with ENOMEM, once.
enum class Call { CreateRectRgn, CombineRgn, ExtCreateRegion, GetRegionData, GlobalAlloc };
void failCall(Call call, int after = 0);
void clearFaults();
// Blocks of global memory allocated and not yet freed.
std::int64_t liveGlobalBlocks();

// A pixel grid of width x height, row by row: 1 where set.
struct Grid {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> cells;
    bool outside = false; // the region reaches beyond the grid

    Grid(std::int32_t w, std::int32_t h, std::uint8_t value = 0) : width(w), height(h), cells(std::size_t(w * h), value)
    {
    }
    std::uint8_t& at(std::int32_t x, std::int32_t y) { return cells[std::size_t(y * width + x)]; }
    std::uint8_t at(std::int32_t x, std::int32_t y) const { return cells[std::size_t(y * width + x)]; }
    bool any() const;
    friend bool operator==(const Grid& a, const Grid& b) { return a.cells == b.cells && a.outside == b.outside; }
};

// The pixels of region (none without a handle).
Grid gridOf(const CRgn& region, std::int32_t width, std::int32_t height);
Grid gridOf(HRGN region, std::int32_t width, std::int32_t height);
// The region of the set cells (no handle when none is set).
void regionOf(CRgn& region, const Grid& grid);
// A region of exclusive rectangles.
void regionOfRects(CRgn& region, const std::vector<RECT>& rects);

// A 32-bit wrapper of width x height whose pixel (x, y) is pixel(x, y).
void fillWrapper(Kestrova::ImgBase32& wrapper, std::int32_t width, std::int32_t height,
                 const std::function<std::uint32_t(std::int32_t, std::int32_t)>& pixel);
std::uint32_t pixelAt(const Kestrova::ImgBase32& wrapper, std::int32_t x, std::int32_t y);
std::uint32_t maskAt(const Kestrova::ImgBase32& wrapper, std::int32_t x, std::int32_t y);

// The error window's entries added since construction, and the trace of
// the exception a call throws.
class ErrorLines {
public:
    ErrorLines();
    std::size_t count() const;
    QString lastText() const;
    unsigned lastId() const;

private:
    std::size_t start_;
};

struct Thrown {
    std::string what;  // empty when nothing was thrown
    QStringList trace; // trace names, outermost first
    bool invalidArgument = false;
};
Thrown thrownBy(const std::function<void()>& call);

// A fresh folder under the system's temporary folder, removed afterwards.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

} // namespace imagetest
