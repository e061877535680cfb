// The undo steps: the stored difference and its size, applying, the checks
// before an apply, conversion between the two kinds, and what closing a
// step leaves behind.
#include "support/undo_test_support.h"

#include "lib/simd/coordinate/open_mp.h"
#include "os/memory/shared_memory.h"
#include "undo/undodata.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace undotest;
using Kestrova::SharedView;
using Kestrova::UndoData;
using Kestrova::UndoStorage;
using Kestrova::ViewBitmap;

namespace {

// A different value for neighbouring pixels, so that a shifted row or column shows up. before(1,
// 0) is 0x01010101, before(0, 1) is 0x00F0E0D1 and before(1, 1) is their XOR, 0x01F1E1D0. The
// products are unsigned, so they wrap instead of overflowing.
std::uint32_t before(std::int32_t x, std::int32_t y)
{
    return std::uint32_t(x * 0x01010101u) ^ std::uint32_t(y * 0x00F0E0D1u);
}

// The stored bytes of a step, read through a view of its storage.
std::vector<std::uint8_t> storedBytes(UndoData& step)
{
    SharedView view(step.shared_);
    EXPECT_EQ(view.Map(0, 0, Kestrova::FILE_MAP_READ), S_OK);
    // Copied out while the view is mapped, as the pointers are of no use after Unmap().
    std::vector<std::uint8_t> bytes(view.GetData(), view.GetData() + view.size());
    view.Unmap();
    return bytes;
}

// Runs each test twice: with false the step is stored in memory, with true in the scratch folder.
// cur starts as the edited image and old as the one before the edit.
class Step : public UndoTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        // The base comes first: it makes the scratch folder that useFolder() refers to, and it
        // sets memory storage, which would undo a choice made earlier.
        UndoTest::SetUp();
        if (GetParam())
            useFolder();
        else
            useMemory();
        // Odd sizes, a rectangle away from the corner.
        fillImage(cur, 37, 23, before);
        fillImage(old, 37, 23, before);
        // Edits only inside rect and skips the pixels whose x + y is a multiple of 3, so the
        // stored difference has zero and non-zero values side by side. The top bit is clear in the
        // before() values used here, so setting it makes sure that a written pixel really differs.
        for (std::int32_t y = 3; y <= 17; ++y)
            for (std::int32_t x = 5; x <= 33; ++x)
                if ((x + y) % 3 != 0)
                    *cur.image.source().pixel(x, y) = 0x80000000u | std::uint32_t(x * 977 + y * 131);
        edited = pixelsOf(cur);
    }

    ViewBitmap cur, old;
    std::vector<std::uint32_t> edited;
    std::int64_t changeTime = 777;
    // Left, top, right and bottom, all inclusive: 33 - 5 + 1 = 29 pixels wide and 17 - 3 + 1 = 15
    // high, the sizes that the tests count with.
    const SIMD::Rect rect{5, 3, 33, 17};
};

TEST_P(Step, StoresTheXorRowByRowAndAppliesItBothWays)
{
    // The constructor already takes the old time as timeBefore_ and puts a new one into
    // changeTime; Capture() then stores the pixels.
    UndoData step(&cur, &old, &changeTime, rect);
    EXPECT_EQ(step.timeBefore_, 777);
    EXPECT_EQ(changeTime, step.timeAfter_);
    ASSERT_TRUE(step.Capture()) << step.TakeLog().toStdString();
    EXPECT_EQ(step.storage_, GetParam() ? UndoStorage::TempFile : UndoStorage::PageFile);
    EXPECT_FALSE(step.unchanged_);
    EXPECT_EQ(step.bytesPerLine_, 29 * 4);
    EXPECT_EQ(step.bytesBitmap_, 29 * 4 * 15);
    // 29 * 4 = 116 bytes a row, 15 rows make 1740, and 4 more bytes at the end give 1744.
    EXPECT_EQ(step.mem_size_, std::uint64_t(29 * 4 * 15 + 4));
    struct stat status {};
    // Asks the system about the descriptor itself, so the real file size is compared and not only
    // the step's own record of it.
    ASSERT_EQ(::fstat(step.shared_.handle(), &status), 0);
    EXPECT_EQ(std::uint64_t(status.st_size), step.mem_size_);
    if (GetParam()) {
        EXPECT_EQ(status.st_mode & 0777, 0600u);
    }

    const auto bytes = storedBytes(step);
    ASSERT_EQ(bytes.size(), step.mem_size_);
    for (std::int32_t y = 0; y < 15; ++y)
        for (std::int32_t x = 0; x < 29; ++x) {
            std::uint32_t stored;
            // Copied into an integer because the bytes need not be aligned for one. The stored
            // rows are packed at the rectangle's width, while edited has the image's 37 pixels a
            // row, so stored pixel (0, 0) is edited[3 * 37 + 5].
            std::memcpy(&stored, bytes.data() + y * 29 * 4 + x * 4, 4);
            ASSERT_EQ(stored, edited[std::size_t((y + 3) * 37 + x + 5)] ^ before(x + 5, y + 3)) << x << "," << y;
        }
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.end() - 4, bytes.end()), std::vector<std::uint8_t>(4, 0));
    EXPECT_EQ(pixelsOf(old), edited); // old_ follows cur_ inside the rectangle (everything differs only there)

    // XOR is its own inverse, so one stored difference serves both ways: the first Apply() brings
    // back the original in both images, the second the edit.
    ASSERT_TRUE(step.Apply()) << step.TakeLog().toStdString();
    std::vector<std::uint32_t> original;
    for (std::int32_t y = 0; y < 23; ++y)
        for (std::int32_t x = 0; x < 37; ++x)
            original.push_back(before(x, y));
    EXPECT_EQ(pixelsOf(cur), original);
    EXPECT_EQ(pixelsOf(old), original);
    ASSERT_TRUE(step.Apply());
    EXPECT_EQ(pixelsOf(cur), edited);
    EXPECT_EQ(pixelsOf(old), edited);
    EXPECT_TRUE(step.TakeLog().isEmpty());
}

TEST_P(Step, AnUnchangedEditLeavesThePreviousImageAlone)
{
    // Undoes the fixture's edit, so nothing differs inside rect. The mark painted into old ends at
    // (2, 2), before rect begins at (5, 3); it would be lost if Capture() copied the whole of cur
    // over old.
    fillImage(cur, 37, 23, before);
    paint(old, 0, 0, 2, 2, 0x12345678u); // outside the rectangle
    const auto oldPixels = pixelsOf(old);
    UndoData step(&cur, &old, &changeTime, rect);
    ASSERT_TRUE(step.Capture());
    EXPECT_TRUE(step.unchanged_);
    EXPECT_EQ(pixelsOf(old), oldPixels);
}

TEST_P(Step, ASmallerImageRefusesTheApply)
{
    UndoData step(&cur, &old, &changeTime, rect);
    ASSERT_TRUE(step.Capture());
    // 20 x 10 cannot hold a rectangle that reaches to (33, 17). The comparison of pixels below
    // shows that the refusal comes before any write.
    fillImage(cur, 20, 10, before);
    const auto pixels = pixelsOf(cur);
    EXPECT_FALSE(step.Apply());
    // The log quotes the failed condition word for word, so renaming anything in that condition
    // changes this text too.
    EXPECT_TRUE(step.TakeLog().contains(QStringLiteral("!cur_.GetPixmap().isValid(rect_)")));
    EXPECT_EQ(pixelsOf(cur), pixels);
}

TEST_P(Step, ConvertingKeepsTheBytesAndClosingLeavesNothing)
{
    // Listed before the step exists, to compare with after the conversion and again after closing.
    const auto entries = folderEntries(folder());
    UndoData step(&cur, &old, &changeTime, rect);
    ASSERT_TRUE(step.Capture());
    const auto bytes = storedBytes(step);
    EXPECT_TRUE(step.ConvertStorage()); // same kind: nothing to do
    EXPECT_EQ(storedBytes(step), bytes);
    // ConvertStorage() takes no argument: it goes by the current settings, so switching them to
    // the other kind is what makes the next call move the bytes.
    if (GetParam())
        useMemory();
    else
        useFolder();
    ASSERT_TRUE(step.ConvertStorage()) << step.TakeLog().toStdString();
    EXPECT_EQ(step.storage_, GetParam() ? UndoStorage::PageFile : UndoStorage::TempFile);
    EXPECT_EQ(storedBytes(step), bytes);
    ASSERT_TRUE(step.Apply());
    EXPECT_EQ(pixelsOf(cur)[0], before(0, 0));
    EXPECT_EQ(pixelsOf(cur)[std::size_t(3 * 37 + 6)], before(6, 3));
    EXPECT_EQ(folderEntries(folder()), entries); // unnamed files only
    step.Close();
    EXPECT_EQ(step.storage_, UndoStorage::None);
    EXPECT_FALSE(step.shared_.IsOpen());
    // With its storage gone the step refuses both calls by returning false.
    EXPECT_FALSE(step.Apply());
    EXPECT_FALSE(step.ConvertStorage());
    step.Close(); // closing without storage does nothing
    EXPECT_EQ(folderEntries(folder()), entries);
}

// Names the two runs Memory and Folder in the test output. googletest applies this to the suite's
// tests wherever they are defined, so the one further down runs for both kinds as well.
INSTANTIATE_TEST_SUITE_P(Undo, Step, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Folder" : "Memory"); });

// A step large enough to share its rows out over the workers stores and
// applies the same difference as a small one, on an image whose rows are
// wider than the rectangle.
TEST_P(Step, ALargeStepSharedOutStoresTheSameDifference)
{
    const SIMD::Rect large(1, 1, 638, 158); // 400 KB: parallel
    // These hide the fixture's images of the same names, which are too small for this test.
    ViewBitmap cur, old;
    fillImage(old, 640, 160, before);
    // Every pixel of the image gets the difference x + 7 * y, also outside the rectangle, so a
    // step that reached too far would be noticed.
    fillImage(cur, 640, 160, [](std::int32_t x, std::int32_t y) { return before(x, y) ^ std::uint32_t(x + 7 * y); });
    // Makes sure the image does take the parallel path; with a single core there is nothing to
    // share out, and the test goes on all the same.
    ASSERT_TRUE(cur.image.source().parallelFlag() || SIMD::coreCount().load() == 1);
    const auto edited = pixelsOf(cur);
    std::int64_t time = 0;
    UndoData step(&cur, &old, &time, large);
    ASSERT_TRUE(step.Capture()) << step.TakeLog().toStdString();
    const auto bytes = storedBytes(step);
    for (std::int32_t y = 0; y < large.height(); ++y)
        for (std::int32_t x = 0; x < large.width(); ++x) {
            std::uint32_t stored;
            // A stored row is 638 * 4 = 2552 bytes against 2560 in the image, so a row start
            // worked out from the image's width would land in the wrong place. Stored pixel (0, 0)
            // is image pixel (1, 1), with the difference 1 + 7 = 8.
            std::memcpy(&stored, bytes.data() + (std::size_t(y) * large.width() + x) * 4, 4);
            ASSERT_EQ(stored, std::uint32_t(x + 1 + 7 * (y + 1))) << x << "," << y;
        }
    // Inside the rectangle old has taken over the edit; the one-pixel border around it must keep
    // its former values.
    for (std::int32_t y = 0; y < 160; ++y)
        for (std::int32_t x = 0; x < 640; ++x)
            ASSERT_EQ(*old.image.source().pixel(x, y),
                      large.contains(SIMD::Point(x, y)) ? edited[std::size_t(y * 640 + x)] : before(x, y))
                << x << "," << y;
    ASSERT_TRUE(step.Apply());
    for (std::int32_t y = 0; y < 160; ++y)
        for (std::int32_t x = 0; x < 640; ++x)
            ASSERT_EQ(*cur.image.source().pixel(x, y),
                      large.contains(SIMD::Point(x, y)) ? before(x, y) : edited[std::size_t(y * 640 + x)])
                << x << "," << y;
}

// F_GETFD changes nothing and fails on a closed descriptor. It tells only that the number is in
// use, so the answer fits a certain file only while nothing else has been given the same number.
bool isOpen(int fd) { return ::fcntl(fd, F_GETFD) >= 0; }

// A closed memory section is kept as a spare and the next step takes it,
// whatever its size and bytes.
class SpareSection : public UndoTest {};

TEST_F(SpareSection, ANewStepOverASpareStoresOnlyItsOwnDifference)
{
    const SIMD::Rect rect(5, 3, 33, 17);
    // 116 bytes a row times 15 rows plus 4, that is 1744, the size that a step over rect needs.
    const std::uint64_t stepSize = 29 * 4 * 15 + 4;
    // The same size, larger (its tail pages dropped) and smaller (grown).
    for (const std::uint64_t spareSize : {stepSize, std::uint64_t(64 * 1024), std::uint64_t(100)}) {
        SCOPED_TRACE(spareSize);
        int spareFd = -1;
        {
            Kestrova::SharedFile spare;
            ASSERT_EQ(spare.Create(spareSize, Kestrova::PAGE_READWRITE), S_OK);
            SharedView view(spare);
            ASSERT_EQ(view.Map(0, 0, Kestrova::FILE_MAP_WRITE), S_OK);
            // A pattern that the expected difference does not contain, so bytes left over from the
            // spare show up in the comparisons below.
            std::memset(view.GetData(), 0xAB, std::size_t(view.size()));
            view.Unmap();
            // Noted while the section is open, as the handle belongs to spare, which is destroyed
            // at the end of this block.
            spareFd = spare.handle();
        }
        ASSERT_TRUE(isOpen(spareFd)) << "kept as a spare";

        ViewBitmap cur, old;
        fillImage(old, 37, 23, before);
        // x * y + 1 is never 0 here, so every pixel differs from old; the first stored one is (5,
        // 3), with 5 * 3 + 1 = 16.
        fillImage(cur, 37, 23, [](std::int32_t x, std::int32_t y) { return before(x, y) ^ std::uint32_t(x * y + 1); });
        std::int64_t changeTime = 0;
        UndoData step(&cur, &old, &changeTime, rect);
        ASSERT_TRUE(step.Capture()) << step.TakeLog().toStdString();
        // The same descriptor proves that the spare was taken and no new section made, without
        // which the checks for leftover bytes would prove nothing.
        EXPECT_EQ(step.shared_.handle(), spareFd);
        struct stat status {};
        ASSERT_EQ(::fstat(step.shared_.handle(), &status), 0);
        // Whatever size the spare had, it must now be 1744 bytes, cut down or grown.
        EXPECT_EQ(std::uint64_t(status.st_size), stepSize);
        const auto bytes = storedBytes(step);
        ASSERT_EQ(bytes.size(), stepSize);
        for (std::int32_t y = 0; y < 15; ++y)
            for (std::int32_t x = 0; x < 29; ++x) {
                std::uint32_t stored;
                std::memcpy(&stored, bytes.data() + y * 29 * 4 + x * 4, 4);
                ASSERT_EQ(stored, std::uint32_t((x + 5) * (y + 3) + 1)) << x << "," << y;
            }
        // The last 4 bytes belong to no pixel, so they have to be zeroed separately when the
        // section comes with old content.
        EXPECT_EQ(std::vector<std::uint8_t>(bytes.end() - 4, bytes.end()), std::vector<std::uint8_t>(4, 0));
        ASSERT_TRUE(step.Apply());
        std::vector<std::uint32_t> original;
        // The edit covers the whole image but the step only rect, so applying it restores the
        // inside and leaves the edit everywhere else.
        for (std::int32_t y = 0; y < 23; ++y)
            for (std::int32_t x = 0; x < 37; ++x)
                original.push_back(rect.contains(SIMD::Point(x, y)) ? before(x, y)
                                                                    : before(x, y) ^ std::uint32_t(x * y + 1));
        EXPECT_EQ(pixelsOf(cur), original);
    }
}

// Beyond the image the rows read as zero, as in a new section: an edit
// that changed nothing inside is still unchanged.
TEST_F(SpareSection, ARectangleBeyondTheImageStoresZeroBeyondIt)
{
    const SIMD::Rect rect(30, 20, 40, 25); // 7 x 3 of its 11 x 6 pixels inside
    {
        Kestrova::SharedFile spare;
        // 268 bytes, exactly what the step below needs, so the old content would reach into every
        // part of it.
        ASSERT_EQ(spare.Create(11 * 4 * 6 + 4, Kestrova::PAGE_READWRITE), S_OK);
        SharedView view(spare);
        ASSERT_EQ(view.Map(0, 0, Kestrova::FILE_MAP_WRITE), S_OK);
        std::memset(view.GetData(), 0xAB, std::size_t(view.size()));
    }
    ViewBitmap cur, old;
    fillImage(cur, 37, 23, before);
    fillImage(old, 37, 23, before);
    std::int64_t changeTime = 0;
    UndoData step(&cur, &old, &changeTime, rect);
    ASSERT_TRUE(step.Capture()) << step.TakeLog().toStdString();
    // Of the 66 pixels 45 lie beyond the image. If they kept the spare's 0xAB, the stored bytes
    // would not be all zero although the two images are equal.
    EXPECT_TRUE(step.unchanged_);
    EXPECT_EQ(storedBytes(step), std::vector<std::uint8_t>(11 * 4 * 6 + 4, 0));
}

// At most spareSections are kept, of at most spareBytes together, the
// oldest closed first; a file is never kept; releasing closes them all.
TEST_F(SpareSection, AFewAreKeptAndReleasingClosesThem)
{
    using Kestrova::SharedFile;
    // kept[i] tells whether the section made from sizes[i] is still open after all of them were
    // closed.
    struct Case {
        const char* name;
        std::vector<std::uint64_t> sizes; // sections closed in this order
        std::vector<bool> kept;
    };
    // Rounded up so that two fit into spareBytes and three do not: with 10 bytes a third would be
    // 4, and 3 * 4 = 12 is too much. The third close therefore drops the first section, and the
    // small one still fits beside the other two.
    const std::uint64_t third = SharedFile::spareBytes / 3 + 1;
    // The flags of the first case are written out for six sections, the last four of them kept, so
    // a change of spareSections needs a new list. In the last case the section above the limit is
    // closed at once and does not push out the small spare.
    const Case cases[] = {
        {"count",
         std::vector<std::uint64_t>(SharedFile::spareSections + 2, 4096),
         {false, false, true, true, true, true}},
        {"bytes", {third, third, third, 4096}, {false, true, true, true}},
        {"oversized", {4096, SharedFile::spareBytes + 1}, {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<SharedFile>> files;
        std::vector<int> fds;
        for (const std::uint64_t size : c.sizes) {
            // All sections are made before the first is closed; otherwise a later Create() could
            // take an earlier one as its spare, and two entries would share a descriptor.
            files.push_back(std::make_unique<SharedFile>());
            ASSERT_EQ(files.back()->Create(size, Kestrova::PAGE_READWRITE), S_OK);
            fds.push_back(files.back()->handle());
        }
        for (auto& file : files)
            file->Close();
        for (std::size_t i = 0; i < fds.size(); ++i)
            EXPECT_EQ(isOpen(fds[i]), c.kept[i]) << i;
        // Also lets the next case begin without spares, which would count towards its limits.
        SharedFile::ReleaseSpareSections();
        for (const int fd : fds)
            EXPECT_FALSE(isOpen(fd));
    }

    useFolder();
    const int fd = Kestrova::OS::createTemporaryFile(folder());
    ASSERT_GE(fd, 0);
    {
        SharedFile file;
        // OpenFile() hands the descriptor to file, whose destructor closes it at the end of this
        // block. The size is as small as the sections kept above, so it is being a file that rules
        // it out as a spare.
        ASSERT_EQ(file.OpenFile(fd, 4096, Kestrova::PAGE_READWRITE), S_OK);
    }
    EXPECT_FALSE(isOpen(fd));
}

} // namespace
