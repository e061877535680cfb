// planStripes and the stripe driver: the plan table (equal stripes, the
// last one taking the remainder, a first row other than 0), untouched
// entries, and every stripe run once, inline for one stripe.
#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/coordinate/scan_line.h"
#include "lib/simd/coordinate/stripe_plan.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Sets coreCount for one test and restores it afterwards.
struct CoreCountScope {
    // The old count is read before the request replaces it, because members are initialized ahead
    // of the body.
    explicit CoreCountScope(std::int32_t request) : saved(SIMD::coreCount().load()) { SIMD::setCoreCount(request); }
    // Stores the saved value directly, without passing through the clamping of setCoreCount again.
    ~CoreCountScope() { SIMD::coreCount().store(saved); }
    std::int32_t saved;
};

TEST(StripePlan, PlanTable)
{
    struct Case {
        std::int32_t largest, cores, top, rows;
        std::vector<std::pair<std::int32_t, std::int32_t>> stripes;
    };
    // For 20 rows from row 10 over 8 parts, 20 / 8 gives 2 rows each: seven stripes cover 10 to 23
    // and the last takes 24 to 29, six rows.
    std::vector<Case> cases = {
        {1, 8, 0, 600, {{0, 599}}},
        {128, 8, 0, 1003, {}},
        {128, 8, 0, 5, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {128, 8, 10, 20, {{10, 11}, {12, 13}, {14, 15}, {16, 17}, {18, 19}, {20, 21}, {22, 23}, {24, 29}}},
        {3, 8, 0, 10, {{0, 2}, {3, 5}, {6, 9}}},
    };
    // 1003 / 8 is 125, so seven stripes end at row 874 and the last one runs from 875 to 1002,
    // which is 128 rows.
    for (std::int32_t i = 0; i < 7; ++i)
        cases[1].stripes.push_back({125 * i, 125 * i + 124});
    cases[1].stripes.push_back({875, 1002});
    for (const Case& c : cases) {
        const CoreCountScope scope(c.cores);
        // The request may have been clamped, and the table holds only for the exact count. The
        // skip leaves the whole test, not just this case.
        if (SIMD::coreCount().load() != c.cores)
            GTEST_SKIP() << "the run time offers fewer than " << c.cores << " threads";
        // A fresh array for each case, so that the entry past the count cannot hold a stripe of
        // the case before.
        SIMD::ScanY stripes[SIMD::maxParts];
        const std::int32_t n = SIMD::planStripes(stripes, c.largest, c.top, c.rows);
        // Stops the test on a mismatch, since the loop below indexes the expected stripes with n.
        ASSERT_EQ(n, std::int32_t(c.stripes.size())) << c.rows << " rows from " << c.top;
        for (std::int32_t i = 0; i < n; ++i) {
            EXPECT_EQ(stripes[i].top(), c.stripes[i].first) << "stripe " << i;
            EXPECT_EQ(stripes[i].bottom(), c.stripes[i].second) << "stripe " << i;
        }
        // Entries past the count keep the empty band.
        EXPECT_EQ(stripes[n].top(), 0);
        EXPECT_EQ(stripes[n].bottom(), -1);
    }
}

TEST(StripePlan, DriverRunsEveryStripeOnceAndRethrowsOnTheCaller)
{
    const CoreCountScope scope(8);
    for (const bool parallel : {false, true}) {
        const SIMD::StripePlan plan(parallel, 3, 1000);
        // One stripe is expected exactly when the plan is serial or just one worker is available.
        EXPECT_EQ(plan.count() == 1, !parallel || SIMD::coreCount().load() == 1);
        // Indexed by absolute row: 3 to 1002 are in the plan, 0 to 2 must stay at 0. The counters
        // are atomic because stripes may run on different threads.
        std::vector<std::atomic<int>> rows(1003);
        const auto caller = std::this_thread::get_id();
        std::atomic<bool> inline_ = true;
        plan.run([&](const SIMD::ScanY& stripe, std::int32_t i) {
            // Comparing addresses shows that the callback gets the plan's own stripe and the index
            // that belongs to it.
            EXPECT_EQ(&stripe, &plan.stripe(i));
            if (std::this_thread::get_id() != caller)
                inline_ = false;
            for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y)
                ++rows[y];
        });
        for (std::int32_t y = 0; y < 1003; ++y)
            EXPECT_EQ(rows[y].load(), y < 3 ? 0 : 1) << "row " << y;
        if (plan.count() == 1) {
            EXPECT_TRUE(inline_.load());
        }
        // The last stripe may run on another thread, so this passes only if run hands the
        // exception over to the thread that called it.
        EXPECT_THROW(plan.run([&](const SIMD::ScanY&, std::int32_t i) {
            if (i == plan.count() - 1)
                throw std::runtime_error("stripe");
        }),
                     std::runtime_error);
    }
}

} // namespace
