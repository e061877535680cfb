// Helpers shared by the raster tests: catching assertion reports, and
// running a block with a given worker count.
#pragma once

#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/error/raster_assert.h"
#include "lib/simd/image/base/image_source.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace RasterTest {

struct AssertionReport {
    std::string condition;
    std::string file;
    int line = 0;
};

// Collects the assertion reports made while it lives.
class AssertionCatcher {
public:
    AssertionCatcher()
    {
        previous_ = SIMD::setAssertionHook(&AssertionCatcher::record);
        reports().clear();
    }
    ~AssertionCatcher() { SIMD::setAssertionHook(previous_); }
    AssertionCatcher(const AssertionCatcher&) = delete;
    AssertionCatcher& operator=(const AssertionCatcher&) = delete;

    static std::vector<AssertionReport>& reports()
    {
        static std::vector<AssertionReport> all;
        return all;
    }

private:
    static void record(const char* condition, const char* file, int line)
    {
        reports().push_back({condition, file, line});
    }
    SIMD::AssertionHook previous_;
};

// Sets the worker count for its lifetime and restores it afterwards.
class WorkerCount {
public:
    explicit WorkerCount(int count) : saved_(SIMD::coreCount().load()) { SIMD::setCoreCount(count); }
    ~WorkerCount() { SIMD::setCoreCount(saved_); }
    WorkerCount(const WorkerCount&) = delete;
    WorkerCount& operator=(const WorkerCount&) = delete;

private:
    int saved_;
};

// The text of the std::invalid_argument that f throws, or "" when it throws
// none.
template <class F>
std::string invalidArgumentText(F&& f)
{
    try {
        f();
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return {};
}

// The pixels of an image, row by row, width pixels each.
template <class Pixel>
std::vector<Pixel> pixelsOf(const SIMD::Raster::ImageSource<Pixel, 1>& image)
{
    std::vector<Pixel> all;
    for (std::int32_t y = 0; y < image.height(); ++y)
        all.insert(all.end(), image.row(y), image.row(y) + image.width());
    return all;
}

} // namespace RasterTest
