// Shared helpers of the undo tests: images with given pixels, the undo
// settings set for one test and put back afterwards, a scratch folder, and
// the error window's entries added during a test.
#pragma once

#include "lib/image/view_bitmap.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace undotest {

// A 32-bit image of width x height whose pixel (x, y) is pixel(x, y).
void fillImage(Kestrova::ViewBitmap& image, std::int32_t width, std::int32_t height,
               const std::function<std::uint32_t(std::int32_t, std::int32_t)>& pixel);
std::uint32_t pixelAt(const Kestrova::ViewBitmap& image, std::int32_t x, std::int32_t y);
// Every pixel, row by row.
std::vector<std::uint32_t> pixelsOf(const Kestrova::ViewBitmap& image);
// Sets the pixels of rect (clipped to the image) to value.
void paint(Kestrova::ViewBitmap& image, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
           std::uint32_t value);

// Names in a folder, sorted.
std::vector<std::string> folderEntries(const std::string& folder);

// Sets the undo settings (limit, in memory, a scratch folder or none) for a
// test, clears the error window and every fault, and puts all back after.
class UndoTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void setLimit(std::int32_t limit);
    // The memory kind, or the folder kind in the scratch folder.
    void useMemory();
    void useFolder();
    // undoInMemory on, but a folder set (the fallback of a failed section).
    void useMemoryWithFolder();
    void useNothing(); // folder kind without a folder

    const std::string& folder() const { return folder_; }
    std::size_t errorCount() const;
    unsigned lastErrorId() const;
    QString lastErrorText() const;

private:
    std::string folder_;
    std::size_t errorsAtStart_ = 0;
};

} // namespace undotest
