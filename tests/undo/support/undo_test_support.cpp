/*
 * Builds, reads and edits test images pixel by pixel, and gives each undo test known settings to
 * start from. SetUp() clears faults and spare sections, makes a scratch folder, and chooses a
 * limit of 10 and memory storage. A test then picks another kind through the use methods, which
 * write the global properties undoInMemory and undoFolder. TearDown() resets those properties and
 * deletes the folder. The error helpers read the global error window, which SetUp() empties.
 */
#include "support/undo_test_support.h"

#include "common/error/error_msg_dlg.h"
#include "common/property/main.h"
#include "support/undo_faults.h"
#include "undo/undomanager.h"

#include <algorithm>
#include <filesystem>
#include <random>

namespace undotest {

using Kestrova::Property::theProp;

void fillImage(Kestrova::ViewBitmap& image, std::int32_t width, std::int32_t height,
               const std::function<std::uint32_t(std::int32_t, std::int32_t)>& pixel)
{
    Kestrova::ImgOption option;
    image.Create(SIMD::Size(width, height), &option);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            *image.image.source().pixel(x, y) = pixel(x, y);
}

std::uint32_t pixelAt(const Kestrova::ViewBitmap& image, std::int32_t x, std::int32_t y)
{
    return *image.image.source().pixel(x, y);
}

std::vector<std::uint32_t> pixelsOf(const Kestrova::ViewBitmap& image)
{
    std::vector<std::uint32_t> pixels;
    const auto& source = image.image.source();
    for (std::int32_t y = 0; y < source.height(); ++y)
        for (std::int32_t x = 0; x < source.width(); ++x)
            pixels.push_back(*source.pixel(x, y));
    return pixels;
}

void paint(Kestrova::ViewBitmap& image, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
           std::uint32_t value)
{
    const auto& source = image.image.source();
    // Both corners belong to the rectangle: 0, 0, 2, 2 sets nine pixels. For a rectangle wholly
    // outside the image the loops make no turn.
    for (std::int32_t y = std::max(top, 0); y <= std::min(bottom, source.height() - 1); ++y)
        for (std::int32_t x = std::max(left, 0); x <= std::min(right, source.width() - 1); ++x)
            *source.pixel(x, y) = value;
}

std::vector<std::string> folderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void UndoTest::SetUp()
{
    // Comes first so that a failure left armed by an earlier test cannot hit the calls made below.
    clearFaults();
    // Spare sections of earlier tests would spare a test's section calls.
    Kestrova::SharedFile::ReleaseSpareSections();
    // The random number in the name keeps test programs that run at the same time out of each
    // other's folder.
    std::random_device random;
    folder_ = (std::filesystem::temp_directory_path() / ("celvane-undo-test-" + std::to_string(random()))).string();
    std::filesystem::create_directories(folder_);
    setLimit(10);
    useMemory();
    Kestrova::undoEnabled = true;
    Kestrova::theErrDlg.entries().clear();
    errorsAtStart_ = 0;
}

void UndoTest::TearDown()
{
    // Disarmed before the clean-up, which makes system calls of its own.
    clearFaults();
    theProp.mainSection.undoCount.reset();
    theProp.mainSection.undoInMemory.reset();
    theProp.mainSection.undoFolder.reset();
    theProp.mainSection.undoDataExists.reset();
    Kestrova::undoEnabled = true;
    std::error_code ignored;
    // A test may have taken rights from the folder, and its entries can only be deleted once the
    // owner has them back. Both calls take an error code, so a failure here does not throw.
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(folder_, ignored);
}

void UndoTest::setLimit(std::int32_t limit) { theProp.mainSection.undoCount.set(limit); }

void UndoTest::useMemory()
{
    theProp.mainSection.undoInMemory.set(true);
    theProp.mainSection.undoFolder.set(Kestrova::fos::wpath_class());
}

void UndoTest::useFolder()
{
    theProp.mainSection.undoInMemory.set(false);
    theProp.mainSection.undoFolder.set(Kestrova::fos::wpath_class(QString::fromStdString(folder_)));
}

void UndoTest::useMemoryWithFolder()
{
    theProp.mainSection.undoInMemory.set(true);
    theProp.mainSection.undoFolder.set(Kestrova::fos::wpath_class(QString::fromStdString(folder_)));
}

void UndoTest::useNothing()
{
    theProp.mainSection.undoInMemory.set(false);
    theProp.mainSection.undoFolder.set(Kestrova::fos::wpath_class());
}

std::size_t UndoTest::errorCount() const { return Kestrova::theErrDlg.entries().size() - errorsAtStart_; }

// Gives 0 when the window has no entry, so a test can compare the id without asking errorCount()
// first.
unsigned UndoTest::lastErrorId() const
{
    std::uint64_t generation = 0;
    const auto entries = Kestrova::theErrDlg.entries().from(0, generation);
    return entries.empty() ? 0 : entries.back().id;
}

QString UndoTest::lastErrorText() const
{
    std::uint64_t generation = 0;
    const auto entries = Kestrova::theErrDlg.entries().from(0, generation);
    return entries.empty() ? QString() : entries.back().text;
}

} // namespace undotest
