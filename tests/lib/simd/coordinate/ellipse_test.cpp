/*
 * Checks how an ellipse is turned into one inclusive horizontal run per row, over its full height
 * or a band of rows. Small shapes are compared with hand-written run tables, and referenceRun
 * recomputes the rule one row at a time for a sweep over many sizes, positions and bands. Other
 * tests cover what surrounds that: equivalent constructors and setters, copies that keep their own
 * state, output lists resized to fit, and invalid input that leaves a caller's list untouched.
 */
#include "lib/simd/coordinate/ellipse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using SIMD::Ellipse;
using SIMD::Point;
using SIMD::Rect;
using SIMD::ScanLine;
using SIMD::ScanY;
using SIMD::Size;

constexpr std::int32_t U = SIMD::unsetCoordinate;

using Runs = std::vector<std::pair<std::int32_t, std::int32_t>>;

// The row rule, one row at a time in single precision.
ScanLine referenceRun(const Rect& bounds, std::int32_t row)
{
    // For a 5 x 5 ellipse at the origin, a is 2, halfH is 2.5 and ratio is 0.8. Row 0 gives d =
    // 4.5 * 0.5 = 2.25 and hw = 1.5 * 0.8 = 1.2, so the ends 0.8 and 3.2 round to the run 1 to 3.
    const float w = static_cast<float>(bounds.right() - bounds.left() + 1);
    const float h = static_cast<float>(bounds.bottom() - bounds.top() + 1);
    // This is half the distance between the first and last column, not half the width, so a
    // one-pixel-wide ellipse has a = 0 and its runs stay one pixel. halfH keeps the full height
    // and is 0.5 at least for a valid ellipse, which keeps the reciprocal finite.
    const float a = (w - 1.0f) / 2.0f;
    const float halfH = h / 2.0f;
    const float centerX = a + static_cast<float>(bounds.left());
    // Run ends can lie close to a rounding tie, so even an algebraically equal form such as a /
    // halfH could shift an expected end by one pixel.
    const float ratio = a * (1.0f / halfH);
    // Both edges lie half a pixel beyond the outer row centres, so even the first and last rows
    // have a nonzero distance to them.
    const float bottomEdge = (halfH * 2.0f + static_cast<float>(bounds.top())) - 0.5f;
    const float topEdge = static_cast<float>(bounds.top()) - 0.5f;
    const float y = static_cast<float>(row);
    // The product of the distances to the two edges equals halfH squared minus the squared offset
    // from the centre. For rows inside, the factors have opposite signs, so fabs is needed before
    // the square root.
    const float d = std::fabs((bottomEdge - y) * (topEdge - y));
    const float hw = std::sqrt(d) * ratio;
    // nearbyint follows the current rounding mode; under the default one, ties go to the even
    // neighbour, so 2.5 becomes 2.
    const auto round = [](float v) { return static_cast<std::int32_t>(std::nearbyint(v)); };
    return ScanLine(round(centerX - hw), row, round(centerX + hw));
}

Runs leftRight(const std::vector<ScanLine>& runs)
{
    // Rows are dropped here, so tests that care about them check row() separately.
    Runs out;
    for (const ScanLine& run : runs)
        out.emplace_back(run.left(), run.right());
    return out;
}

TEST(Ellipse, RunsOfSmallEllipses)
{
    struct Case {
        std::int32_t w, h;
        Runs runs;
    };
    // The 3 x 7 entry sits close to a tie: its first row reaches 1 - 0.515 = 0.485 and 1 + 0.515 =
    // 1.515, which round to 0 and 2, so even the end rows are full width.
    const Case cases[] = {
        {1, 1, {{0, 0}}},
        {1, 5, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
        {5, 1, {{0, 4}}},
        {11, 2, {{1, 9}, {1, 9}}},
        {2, 2, {{0, 1}, {0, 1}}},
        {3, 3, {{0, 2}, {0, 2}, {0, 2}}},
        {4, 4, {{1, 2}, {0, 3}, {0, 3}, {1, 2}}},
        {5, 5, {{1, 3}, {0, 4}, {0, 4}, {0, 4}, {1, 3}}},
        {7, 3, {{1, 5}, {0, 6}, {1, 5}}},
        {8, 4, {{1, 6}, {0, 7}, {0, 7}, {1, 6}}},
        {3, 7, {{0, 2}, {0, 2}, {0, 2}, {0, 2}, {0, 2}, {0, 2}, {0, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        const Ellipse e(0, 0, c.w, c.h);
        const std::vector<ScanLine> runs = e.scanLines();
        EXPECT_EQ(leftRight(runs), c.runs);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].row(), static_cast<std::int32_t>(i));
            // The row is stored in both y lanes, which lets a run also serve as a rectangle one
            // row high.
            EXPECT_EQ(runs[i].lane(3), static_cast<std::int32_t>(i));
        }
    }
}

TEST(Ellipse, RunsAwayFromTheOrigin)
{
    // Two points are inclusive corners, so 10 to 19 spans ten columns and ten rows.
    const Ellipse e(Point(10, 20), Point(19, 29));
    const Runs expected = {{13, 16}, {11, 18}, {11, 18}, {10, 19}, {10, 19},
                           {10, 19}, {10, 19}, {11, 18}, {11, 18}, {13, 16}};
    const std::vector<ScanLine> runs = e.scanLines();
    EXPECT_EQ(leftRight(runs), expected);
    // This has to be fatal, because front() and back() on an empty list are undefined.
    ASSERT_EQ(runs.size(), 10u);
    EXPECT_EQ(runs.front().row(), 20);
    EXPECT_EQ(runs.back().row(), 29);

    const std::vector<ScanLine> single = Ellipse(7, -3, 1, 1).scanLines();
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].left(), 7);
    EXPECT_EQ(single[0].row(), -3);
    EXPECT_EQ(single[0].right(), 7);
}

TEST(Ellipse, EveryFormOfConstructionAndSetGivesTheSameCoordinates)
{
    const Rect bounds(10, 20, 19, 29);
    const Ellipse forms[] = {Ellipse(bounds), Ellipse(Point(10, 20), Size(10, 10)),
                             Ellipse(Point(10, 20), Point(19, 29)), Ellipse(10, 20, 10, 10)};
    const std::vector<ScanLine> expected = Ellipse(bounds).scanLines();
    for (const Ellipse& e : forms) {
        EXPECT_TRUE(e == bounds);
        EXPECT_EQ(leftRight(e.scanLines()), leftRight(expected));
        EXPECT_TRUE(e.bounds() == bounds);
    }
    // The shape alternates between 3 x 3 and 10 x 10 with every set below, so a setter that did
    // nothing, or left the run computation on the earlier shape, would fail the next comparison.
    Ellipse changed(0, 0, 3, 3);
    const Ellipse copy = changed;
    changed.set(Point(10, 20), Size(10, 10));
    EXPECT_EQ(leftRight(changed.scanLines()), leftRight(expected));
    changed.set(copy);
    EXPECT_EQ(leftRight(changed.scanLines()), leftRight(copy.scanLines()));
    changed.set(bounds);
    EXPECT_EQ(leftRight(changed.scanLines()), leftRight(expected));
    changed.set(0, 0, 3, 3);
    EXPECT_EQ(leftRight(changed.scanLines()), (Runs{{0, 2}, {0, 2}, {0, 2}}));
    changed.set(Point(10, 20), Point(19, 29));
    EXPECT_EQ(leftRight(changed.scanLines()), leftRight(expected));
    // The copy kept its own parameters.
    EXPECT_EQ(leftRight(copy.scanLines()), (Runs{{0, 2}, {0, 2}, {0, 2}}));
    // Starting from a default ellipse, assignment must bring over whatever scanLines needs, not
    // just the lanes.
    Ellipse assigned;
    assigned = changed;
    EXPECT_EQ(leftRight(assigned.scanLines()), leftRight(expected));
}

TEST(Ellipse, BandsAndOutputLists)
{
    const Ellipse e(0, 0, 5, 5);
    // The filler is longer than the answer and unlike any expected run, so leftovers would be
    // noticed.
    std::vector<ScanLine> runs(10, ScanLine(9, 9, 9));
    // A band names absolute rows and includes both ends, so 1 to 2 yields two runs.
    ASSERT_TRUE(e.scanLines(runs, ScanY(1, 2)));
    ASSERT_EQ(runs.size(), 2u);
    const std::int32_t expected[2][4] = {{0, 1, 4, 1}, {0, 2, 4, 2}};
    for (int i = 0; i < 2; ++i)
        for (int lane = 0; lane < 4; ++lane)
            EXPECT_EQ(runs[i].lane(lane), expected[i][lane]);

    // A list that held more runs holds exactly the new ones.
    std::vector<ScanLine> own(10);
    ASSERT_TRUE(Ellipse(0, 0, 4, 4).scanLines(own));
    EXPECT_EQ(leftRight(own), (Runs{{1, 2}, {0, 3}, {0, 3}, {1, 2}}));

    std::vector<Rect> rects(3);
    // The rectangle form writes left, row, right, row, and here the list has to grow from 3
    // entries to 4.
    ASSERT_TRUE(Ellipse(0, 0, 4, 4).scanLines(rects));
    ASSERT_EQ(rects.size(), 4u);
    EXPECT_TRUE(rects[1] == Rect(0, 1, 3, 1));
    EXPECT_TRUE(rects[3] == Rect(1, 3, 2, 3));
    // The reversed x values 99 and -99 play no part in the band, which selects rows 2 and 3.
    ASSERT_TRUE(Ellipse(0, 0, 4, 4).scanLines(rects, ScanY(Rect(99, 2, -99, 3))));
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_TRUE(rects[0] == Rect(0, 2, 3, 2));

    EXPECT_EQ(leftRight(e.scanLines(ScanY(4, 4))), (Runs{{1, 3}}));
}

TEST(Ellipse, InvalidEllipsesAndBandsLeaveTheListAlone)
{
    // These cover the default ellipse, each axis reversed by one, and an unset value in the first
    // and last lane.
    const Ellipse invalidEllipses[] = {Ellipse(), Ellipse(Rect(5, 0, 4, 3)), Ellipse(Rect(0, 3, 4, 2)),
                                       Ellipse(Rect(U, 0, 4, 4)), Ellipse(Rect(0, 0, 4, U))};
    for (const Ellipse& e : invalidEllipses) {
        EXPECT_FALSE(e.isValid());
        // The recognisable contents let the checks below tell an untouched list from one that was
        // cleared or refilled. The forms that return a list have no status to give and answer with
        // an empty one.
        std::vector<ScanLine> runs(3, ScanLine(1, 2, 3));
        EXPECT_FALSE(e.scanLines(runs));
        EXPECT_FALSE(e.scanLines(runs, ScanY(0, 2)));
        EXPECT_EQ(runs.size(), 3u);
        EXPECT_EQ(runs[0].right(), 3);
        std::vector<Rect> rects(2);
        EXPECT_FALSE(e.scanLines(rects));
        EXPECT_EQ(rects.size(), 2u);
        EXPECT_TRUE(e.scanLines().empty());
        EXPECT_TRUE(e.scanLines(ScanY(0, 2)).empty());
    }

    const Ellipse e(0, 0, 5, 5);
    // The ellipse is valid here, so a refusal can come just from the band: default, reversed, or
    // unset at either end.
    const ScanY invalidBands[] = {ScanY(), ScanY(3, 2), ScanY(U, 2), ScanY(1, U)};
    for (const ScanY& band : invalidBands) {
        std::vector<ScanLine> runs(3, ScanLine(1, 2, 3));
        EXPECT_FALSE(e.scanLines(runs, band));
        EXPECT_EQ(runs.size(), 3u);
        std::vector<Rect> rects(2);
        EXPECT_FALSE(e.scanLines(rects, band));
        EXPECT_EQ(rects.size(), 2u);
        EXPECT_TRUE(e.scanLines(band).empty());
    }
}

// Every size up to 40 x 40 at a few positions, whole and in bands of every
// length and start (groups of four rows cut anywhere), against the row rule.
TEST(Ellipse, MatchesTheRowRuleEverywhere)
{
    const Point origins[] = {Point(0, 0), Point(-17, 5), Point(1000, -333)};
    for (const Point& origin : origins)
        for (std::int32_t w = 1; w <= 40; ++w)
            for (std::int32_t h = 1; h <= 40; ++h) {
                const Ellipse e(origin, Size(w, h));
                const Rect bounds = e.bounds();
                const std::vector<ScanLine> runs = e.scanLines();
                // A fatal size check guards the indexing that follows, and a mismatch ends the
                // whole test instead of flooding the output.
                ASSERT_EQ(runs.size(), static_cast<std::size_t>(h));
                for (std::int32_t i = 0; i < h; ++i) {
                    // referenceRun expects an absolute row, hence the shift by the top of the
                    // bounds.
                    const ScanLine want = referenceRun(bounds, bounds.top() + i);
                    ASSERT_EQ(runs[i].left(), want.left()) << w << " x " << h << " row " << i;
                    ASSERT_EQ(runs[i].right(), want.right()) << w << " x " << h << " row " << i;
                    ASSERT_EQ(runs[i].row(), want.row());
                    ASSERT_LE(runs[i].left(), runs[i].right());
                    ASSERT_GE(runs[i].left(), bounds.left());
                    ASSERT_LE(runs[i].right(), bounds.right());
                }
                // A height of 40 alone has 820 bands, so the band sweep is kept to widths up to 12
                // at the first origin, the one with x equal to 0.
                if (w > 12 || origin.x() != 0)
                    continue;
                for (std::int32_t first = 0; first < h; ++first)
                    for (std::int32_t last = first; last < h; ++last) {
                        const std::vector<ScanLine> part =
                            e.scanLines(ScanY(bounds.top() + first, bounds.top() + last));
                        ASSERT_EQ(part.size(), static_cast<std::size_t>(last - first + 1));
                        for (std::size_t k = 0; k < part.size(); ++k) {
                            // Bands are compared with the full list, whose runs were checked
                            // against the reference just above; run k of the part must equal run
                            // first + k of the whole.
                            ASSERT_EQ(part[k].left(), runs[first + k].left());
                            ASSERT_EQ(part[k].right(), runs[first + k].right());
                            ASSERT_EQ(part[k].row(), runs[first + k].row());
                        }
                    }
            }
}

} // namespace
