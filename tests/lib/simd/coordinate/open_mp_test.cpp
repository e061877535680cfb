/*
 * Checks how a requested worker count is clamped and how rows are divided among the workers. The
 * upper bound follows the OpenMP thread setting, so the tests with fixed expectations first offer
 * a known number of threads and only then request a count. Both settings outlast the statement
 * that changes them, hence the scoped helpers and the explicit restoring.
 */
#include "lib/simd/coordinate/open_mp.h"

#include "lib/simd/support/raster_test_support.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <string>

namespace {

// Sets the run time's thread count for the calling thread and restores it.
class OfferedThreads {
public:
    // The old setting is read in the initializer, which runs before the body overwrites it.
    explicit OfferedThreads(int n) : saved_(omp_get_max_threads()) { omp_set_num_threads(n); }
    ~OfferedThreads() { omp_set_num_threads(saved_); }

private:
    int saved_;
};

} // namespace

TEST(WorkerCount, StaysWithinOneAndTheOfferedThreads)
{
    const int saved = SIMD::coreCount().load();
    EXPECT_GE(saved, 1);
    EXPECT_LE(saved, 128);
    {
        // With 16 threads offered, requests of 128 and 200 both end at 16, while 0 and -5 are
        // raised to 1.
        OfferedThreads offered(16);
        struct Case {
            int request, expected;
        } cases[] = {{1, 1}, {0, 1}, {-5, 1}, {4, 4}, {16, 16}, {128, 16}, {200, 16}};
        for (const Case& c : cases) {
            SIMD::setCoreCount(c.request);
            EXPECT_EQ(SIMD::coreCount().load(), c.expected) << "request " << c.request;
        }
    }
    {
        // Offering 256 lifts the run time's bound above the fixed one, so a request of 200 meets
        // the limit of 128 alone.
        OfferedThreads offered(256);
        SIMD::setCoreCount(200);
        EXPECT_EQ(SIMD::coreCount().load(), 128);
    }
    // Runs after both scopes have ended, so the saved count is clamped against the original thread
    // setting and not against 16 or 256.
    SIMD::setCoreCount(saved);
}

TEST(WorkerCount, PartitionRows)
{
    // parts is the smallest of workers, h and coreMax, and rowsPerPart is h / parts rounded down:
    // 1003 rows over 8 parts give 125 each and leave 3 over.
    struct Case {
        int workers, h, coreMax, parts, rowsPerPart;
    } cases[] = {
        {8, 1000, 8, 8, 125},  {8, 1003, 8, 8, 125}, {8, 5, 8, 5, 1},  {8, 1000, 3, 3, 333},
        {1, 1000, 8, 1, 1000}, {8, 1, 5, 1, 1},      {16, 7, 4, 4, 1}, {8, 3, 8, 3, 1},
    };
    // Has to come before the worker counts are set, or the case with 16 workers could be clamped
    // lower.
    OfferedThreads offered(16);
    for (const Case& c : cases) {
        RasterTest::WorkerCount workers(c.workers);
        // No valid result is -1, so an output left unwritten would show.
        std::int32_t parts = -1, rows = -1;
        SIMD::partitionRows(parts, rows, c.h, c.coreMax);
        EXPECT_EQ(parts, c.parts) << c.h << " rows, limit " << c.coreMax;
        EXPECT_EQ(rows, c.rowsPerPart) << c.h << " rows, limit " << c.coreMax;
    }
}

TEST(WorkerCount, PartitionOfNothingIsReportedAndGivesNoPart)
{
    RasterTest::AssertionCatcher catcher;
    std::int32_t parts = -1, rows = -1;
    SIMD::partitionRows(parts, rows, 0, 8);
    EXPECT_EQ(parts, 0);
    ASSERT_EQ(RasterTest::AssertionCatcher::reports().size(), 1u);
    EXPECT_EQ(RasterTest::AssertionCatcher::reports()[0].condition, "h > 0 && core_max > 0");
    EXPECT_NE(RasterTest::AssertionCatcher::reports()[0].file.find("open_mp"), std::string::npos);

    // A limit below 1 counts as 1: no division by zero.
    SIMD::partitionRows(parts, rows, 10, 0);
    EXPECT_EQ(parts, 1);
    EXPECT_EQ(rows, 10);
}
