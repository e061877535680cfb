// The rotation set-up: sines, sizes, translations, lane copies and edge
// lines against the worked values; the weights of the 4 x 4 types; the
// worked pixels of the reference's rules (the kernels equal the reference,
// rotate_test.cpp).
#include "lib/simd/image/base/raster_operation/rotate/rotate.h"
#include "lib/simd/image/base/raster_operation/rotate/rotation_setup.h"
#include "rotation_probe.h"
#include "rotation_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

using namespace SIMD::Raster;

// The stride passed is three more than the width, so a set-up that confused the two would show in
// the lane copies: 103 against 100.
struct Built {
    RotationSetup s;
    Built(float angle, int w, int h, bool expand) { buildRotationSetup(s, angle, SIMD::Size(w, h), expand, w + 3); }
};

// Compares with EXPECT_EQ because a cosine of 90 degrees taken through float radians comes out
// near -4e-8 instead of 0, which would tilt every row slightly.
TEST(RotationSetup, SinesAreExactAtRightAngles)
{
    struct Row {
        float angle, cosA, sinA;
    };
    for (const Row& r : {Row{0, 1, 0}, Row{90, 0, 1}, Row{180, -1, 0}, Row{270, 0, -1},
                         Row{45, 0.70710677f, 0.70710677f}, Row{30, 0.86602539f, 0.5f}}) {
        const Built b(r.angle, 10, 10, true);
        EXPECT_EQ(b.s.cosA, r.cosA) << r.angle;
        EXPECT_EQ(b.s.sinA, r.sinA) << r.angle;
        // The inverse of a rotation is its transpose, so the same -sinA stands in the XY place of
        // the forward matrix and in the YX place of the inverse.
        EXPECT_EQ(b.s.fwdXY, -r.sinA);
        EXPECT_EQ(b.s.invYX, -r.sinA);
    }
    // EXPECT_EQ takes 0 and -0 as equal; only the sign bit shows that fwdXY is -0 at angle 0.
    EXPECT_TRUE(std::signbit(Built(0, 4, 4, true).s.fwdXY));
}

// Without expand the destination keeps the source size. With it, the size is close to w|cos| +
// h|sin| but is not that sum rounded to nearest: 100 x 50 at 45 degrees has the sum 106.07 and
// gives 106, yet the height of 200 x 100 at 1 degree has the sum 103.48 and gives 104.
TEST(RotationSetup, DestinationSizes)
{
    struct Row {
        float angle;
        int w, h;
        bool expand;
        int dw, dh;
    };
    for (const Row& r :
         {Row{45, 100, 50, true, 106, 106}, Row{45, 100, 50, false, 100, 50}, Row{30, 640, 480, true, 794, 736},
          Row{1, 200, 100, true, 202, 104}, Row{0.01f, 100, 100, true, 101, 101}, Row{90, 100, 50, true, 50, 100},
          Row{270, 100, 50, true, 50, 100}, Row{90, 100, 50, false, 100, 50}, Row{45, 2, 2, true, 3, 3},
          Row{33, 1, 1, true, 1, 1}, Row{180, 7, 3, true, 7, 3}}) {
        const Built b(r.angle, r.w, r.h, r.expand);
        EXPECT_EQ(b.s.dstSize.width(), r.dw) << r.angle << " " << r.w << "x" << r.h;
        EXPECT_EQ(b.s.dstSize.height(), r.dh) << r.angle << " " << r.w << "x" << r.h;
    }
}

TEST(RotationSetup, TranslationsLaneCopiesAndEdgesAt45Degrees)
{
    const Built b(45, 100, 50, true);
    const RotationSetup& s = b.s;
    // The translations map centre to centre, with the centres taken at (size - 1) / 2: (49.5,
    // 24.5) in the source and (52.5, 52.5) in the 106 x 106 destination. So fwdTX = 52.5 -
    // 0.70710677 x (49.5 - 24.5) = 34.8223, and invTX = 49.5 - 0.70710677 x 105 = -24.7462.
    EXPECT_FLOAT_EQ(s.fwdTX, 34.822330f);
    EXPECT_FLOAT_EQ(s.fwdTY, 0.17409897f);
    EXPECT_FLOAT_EQ(s.invTX, -24.746212f);
    EXPECT_FLOAT_EQ(s.invTY, 24.5f);
    // The order of this list is the index order of coef4 and coef8, forward matrix first; the two
    // must change together.
    const float coefficients[12] = {s.fwdXX, s.fwdXY, s.fwdTX, s.fwdYX, s.fwdYY, s.fwdTY,
                                    s.invXX, s.invXY, s.invTX, s.invYX, s.invYY, s.invTY};
    for (int i = 0; i < 12; ++i) {
        for (int lane = 0; lane < 4; ++lane)
            EXPECT_EQ(s.coef4[i][lane], coefficients[i]);
        for (int lane = 0; lane < 8; ++lane)
            EXPECT_EQ(s.coef8[i][lane], coefficients[i]);
    }
    for (int lane = 0; lane < 8; ++lane) {
        EXPECT_EQ(s.lastColumn8[lane], 99);
        EXPECT_EQ(s.lastRow8[lane], 49);
        EXPECT_EQ(s.srcStride8[lane], 103);
    }
    EXPECT_EQ(s.lastColumn4[3], 99);
    EXPECT_EQ(s.lastRow4[3], 49);
    EXPECT_EQ(s.srcStride4[3], 103);

    // The corner pixels land near (34.82, 0.17), (104.83, 70.18), (0.17, 34.82) and (70.18,
    // 104.83). leftY and rightY are the heights of the leftmost and rightmost of these, where a
    // side's limit passes from its upper line to its lower one. The intercepts belong to y = slope
    // x + intercept: through the top corner with slope -1 that is 0.174 + 34.822 = 34.996.
    const RotatedEdges& e = s.edges;
    ASSERT_TRUE(e.valid);
    EXPECT_FALSE(e.everyColumnChecked);
    EXPECT_FLOAT_EQ(e.invSlopeTL, -1);
    EXPECT_FLOAT_EQ(e.invSlopeTR, 1);
    EXPECT_NEAR(e.leftY, 34.822330f, 1e-5);
    EXPECT_NEAR(e.rightY, 70.177666f, 1e-5);
    EXPECT_NEAR(e.interceptTL, 34.996429f, 1e-4);
    EXPECT_NEAR(e.interceptLB, 34.648232f, 1e-4);
    EXPECT_NEAR(e.interceptTR, -34.648232f, 1e-4);
    EXPECT_NEAR(e.interceptRB, 175.00357f, 1e-4);
    struct Limit {
        int y, left, right;
    };
    // The left crossing is rounded up and the right one down, so the pixel a line passes through
    // counts as edge. Row 10 crosses at 24.996 and 44.648, which gives 25 and 44. Row 35 lies
    // below leftY and uses the lower left line: 35 - 34.648 = 0.352 gives 1. In rows 0 and 105 the
    // two parts overlap and no interior is left.
    for (const Limit& l : {Limit{0, 35, 34}, Limit{10, 25, 44}, Limit{35, 1, 69}, Limit{105, 71, 70}}) {
        const auto limits = e.rowLimits(l.y, 105);
        EXPECT_EQ(limits.leftLast, l.left) << "row " << l.y;
        EXPECT_EQ(limits.rightFirst, l.right) << "row " << l.y;
    }
}

TEST(RotationSetup, RightAnglesHaveNoEdgesOrCheckEveryColumn)
{
    for (float angle : {0.0f, 180.0f, 90.0f, 270.0f}) {
        const Built b(angle, 100, 50, true);
        // Without valid edges both limits are -1, so the whole row goes to the interior sampler
        // and the background is never used.
        EXPECT_FALSE(b.s.edges.valid) << angle;
        EXPECT_EQ(b.s.edges.rowLimits(7, 99).leftLast, -1);
        EXPECT_EQ(b.s.edges.rowLimits(7, 99).rightFirst, -1);
        EXPECT_EQ(b.s.edges.invSlopeTL, 0);
    }
    const Built quarter(90, 100, 50, true);
    // With these translations the source column is the destination row, and the source row is 49
    // minus the destination column. Positions therefore fall on whole pixels, and destination
    // column 49 reads source row 0.
    EXPECT_EQ(quarter.s.invTX, 0);
    EXPECT_EQ(quarter.s.invTY, 49);
    // Onto the source size the lines do not describe the rotated image:
    // every column is checked.
    for (float angle : {90.0f, 270.0f}) {
        const Built b(angle, 100, 50, false);
        ASSERT_TRUE(b.s.edges.valid);
        EXPECT_TRUE(b.s.edges.everyColumnChecked);
        // leftLast equal to the last column sends the entire row through the edge rule; the
        // interior would start at column 100, past the end.
        EXPECT_EQ(b.s.edges.rowLimits(20, 99).leftLast, 99);
        EXPECT_EQ(b.s.edges.rowLimits(20, 99).rightFirst, -1);
    }
    // One pixel wide or high: corners coincide in pairs, so no corner is
    // the top vertex; lines that still come out valid check every column.
    for (float angle : {1.0f, 30.0f, 45.0f, 100.0f, 200.0f, 300.0f})
        for (bool expand : {false, true})
            for (const auto& [w, h] : {std::pair{1, 9}, std::pair{9, 1}, std::pair{1, 1}}) {
                const Built b(angle, w, h, expand);
                EXPECT_TRUE(!b.s.edges.valid || b.s.edges.everyColumnChecked) << angle << " " << w << "x" << h;
            }
}

TEST(RotationSetup, NormalisedAngles)
{
    struct Row {
        float in, out;
    };
    for (const Row& r : {Row{-90, 270}, Row{450, 90}, Row{720, 0}, Row{-0.00001f, 0}, Row{359.5f, 359.5f},
                         Row{-720.25f, 359.75f}, Row{3.6e10f, std::fmod(3.6e10f, 360.0f)}})
        EXPECT_EQ(normalisedAngle(r.in), r.out) << r.in;
}

TEST(RotationWeights, NormalisedAxisWeights)
{
    using namespace SIMD::Raster::Resample;
    struct Row {
        float (*weight)(float);
        float fraction;
        float w[4];
    };
    const Row rows[] = {
        {cubicWeight, 0.25f, {-0.140625f, 0.890625f, 0.296875f, -0.046875f}},
        {cubicWeight, 0.5f, {-0.125f, 0.625f, 0.625f, -0.125f}},
        {cubicWeight, 0, {0, 1, 0, 0}},
        {lanczos2Weight, 0.25f, {-0.08388f, 0.86861f, 0.23300f, -0.01773f}},
        {lanczos2Weight, 0.5f, {-0.0625f, 0.5625f, 0.5625f, -0.0625f}},
        {spline16Weight, 0.5f, {-0.075f, 0.575f, 0.575f, -0.075f}},
        {spline16Weight, 0.25f, {-0.071875f, 0.853125f, 0.259375f, -0.040625f}},
        {catmullRomWeight, 0.25f, {-0.0703125f, 0.8671875f, 0.2265625f, -0.0234375f}},
        {bSplineWeight, 0.25f, {0.0703125f, 0.6119792f, 0.31510416f, 0.0026041667f}},
        {bSplineWeight, 0, {0.16666667f, 0.6666667f, 0.16666667f, 0}},
        {cubicBSplineWeight, 0, {0.125f, 0.75f, 0.125f, 0}},
    };
    // Coordinates near 10 with a last index of 100 keep the taps 9 to 12 clear of both clamps. The
    // lanczos2 values at 0.25 are written to five decimals, hence their wider tolerance.
    for (const Row& r : rows) {
        float w[4];
        int taps[4];
        RotationTest::axis(10 + r.fraction, r.weight, 100, w, taps);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(w[k], r.w[k], r.weight == lanczos2Weight ? 1e-5 : 1e-6) << r.fraction << " tap " << k;
        EXPECT_EQ(taps[0], 9);
        EXPECT_EQ(taps[3], 12);
    }
    // These are the values before normalising. The two B-spline functions differ at distance 0, 1
    // against 2/3, and meet at 0.5, so a mix-up of the two for type 4 shows best near whole
    // coordinates.
    EXPECT_EQ(cubicBSplineWeight(0), 1.0f);
    EXPECT_EQ(bSplineWeight(0), 0.6666667f);
    EXPECT_EQ(cubicBSplineWeight(0.5f), bSplineWeight(0.5f));
}

// Tiny negative coordinates are the hard case: -1e-9 has the floor -1, and its fraction rounds to
// exactly 1, so the distances become 2, 1, 0 and 1, each on a knot between pieces.
TEST(RotationWeights, TheKernelsWeightsAreTheSharedFunctionsBits)
{
    // The kernels evaluate the piecewise cubics in double lanes; every
    // level must give the scalar functions' bits, near the knots too.
    std::vector<float> positions = {0.0f, -0.0f, 1.0f, 0.5f, 0.25f, 0.75f, -1e-9f, -2.9802322e-8f, 0.99999994f, 3.0f};
    // Runs from -2 to 2 in steps of about 3.5e-5, so fractions are sampled densely on both sides
    // of zero.
    for (int k = -400000; k < 400000; k += 7)
        positions.push_back(float(k) * 0.0000050000002f);
    for (int type : {3, 4, 5, 6, 9})
        for (bool eightBit : {false, true}) {
            const auto weight = eightBit ? RotationTest::weightOfType<std::uint8_t>(type)
                                         : RotationTest::weightOfType<std::uint32_t>(type);
            int mismatches = 0;
            for (float p : positions) {
                float got[4], want[4];
                int taps[4];
                RotationProbe::axisWeights(type, eightBit, p, got);
                RotationTest::axis(p, weight, 1000, want, taps);
                // memcmp compares bits, so 0 against -0 counts as a mismatch. Every mismatch is
                // counted, but only the first three are printed for each type and pixel class.
                if (std::memcmp(got, want, sizeof got) != 0 && ++mismatches < 4)
                    ADD_FAILURE() << "type " << type << " 8-bit " << eightBit << " at " << p << ": " << got[0] << " "
                                  << got[1] << " " << got[2] << " " << got[3];
            }
            EXPECT_EQ(mismatches, 0) << "type " << type;
        }
}

TEST(RotationWeights, TheBlockWeightsAndTapsAreTheSharedFunctionsBits)
{
    // The block path evaluates only the piece each distance can take: the
    // fractions that round to 0 or 1 and the distances that round to 1 or 2
    // are the cases to get right, and every lane must see them.
    std::vector<float> positions = {0.0f,          -0.0f,          1.0f,        0.5f,      0.25f, 0.75f,
                                    -1e-9f,        -2.9802322e-8f, 0.99999994f, 3.0f,      1e-9f, 5.9604645e-8f,
                                    2.9802322e-8f, 1.0000001f,     7.9999995f,  12.000001f};
    // Steps of about 5.5e-4 from -2 to 2, coarser than in the test above because each position is
    // run through eight lanes and four values of last.
    for (int k = -40000; k < 40000; k += 11)
        positions.push_back(float(k) * 0.000050000002f);
    // Adds each whole number and its three nearest floats on either side. Their spacing grows with
    // size, about 1e-7 near 1 but 2.4e-4 near 2049, so the fractions beside the knots differ from
    // base to base.
    for (float base : {-1.0f, 4.0f, 100.0f, 2049.0f})
        for (int ulps = -3; ulps <= 3; ++ulps) {
            float p = base;
            for (int u = 0; u < std::abs(ulps); ++u)
                p = std::nextafter(p, ulps < 0 ? -1e30f : 1e30f);
            positions.push_back(p);
        }
    // Taps clamped on both sides, bases far outside included.
    const std::vector<float> far = {-3e9f,  -2.1e9f, -1e6f,  -2.5f,   -1.5f, -1,      -0.5f, 1.5f,
                                    996.5f, 997.5f,  998.5f, 999.25f, 1000,  1003.5f, 2e9f};
    // -3e9 lies below the int range, so a base held in 32 bits would not represent it; the
    // reference carries it in long long and clamps its taps to 0.
    positions.insert(positions.end(), far.begin(), far.end());
    // Type 6 is left out because the block probe has no case for it.
    for (int type : {3, 4, 5, 9})
        for (bool eightBit : {false, true})
            for (int last : {1000, 0, 2, 3}) {
                const auto weight = eightBit ? RotationTest::weightOfType<std::uint8_t>(type)
                                             : RotationTest::weightOfType<std::uint32_t>(type);
                int mismatches = 0;
                // Eight rounds, each one lane on, so that every position
                // passes through every lane.
                const std::size_t n = positions.size();
                // first is the start of a run of eight positions and round shifts the window by
                // one: group 9 has first 8 and round 1 and reads positions 9 to 16. The index
                // wraps at n, which fills the last windows and also carries the first positions
                // into the higher lanes.
                for (std::size_t group = 0; group < 8 * ((n + 7) / 8); ++group) {
                    const std::size_t round = group % 8, first = group / 8 * 8;
                    float p[8], got[4][8];
                    int taps[4][8];
                    for (std::size_t i = 0; i < 8; ++i)
                        p[i] = positions[(first + round + i) % n];
                    const int inside = RotationProbe::blockAxisWeights(type, eightBit, p, last, got, taps);
                    // GTEST_SKIP returns from the whole test at the first group, before got and
                    // taps, which that level leaves unwritten, are read.
                    if (inside < 0)
                        GTEST_SKIP() << "no block path at this level";
                    for (int i = 0; i < 8; ++i) {
                        float want[4];
                        int wantTaps[4];
                        RotationTest::axis(p[i], weight, last, want, wantTaps);
                        const long long base = (long long)std::floor(p[i]);
                        // The taps run from base - 1 to base + 2, so all four are inside when base
                        // is at least 1 and base + 2 does not pass last. With last 3 only base 1
                        // qualifies; with last 0 or 2 no base does, and the mask must be empty.
                        bool same = ((inside >> i & 1) != 0) == (base >= 1 && base + 2 <= last);
                        for (int k = 0; k < 4; ++k)
                            same = same && std::memcmp(&got[k][i], &want[k], sizeof(float)) == 0 &&
                                   taps[k][i] == wantTaps[k];
                        if (!same && ++mismatches < 4)
                            ADD_FAILURE()
                                << "type " << type << " 8-bit " << eightBit << " last " << last << " at " << p[i]
                                << " lane " << i << ": " << got[0][i] << " " << got[1][i] << " " << got[2][i] << " "
                                << got[3][i] << " taps " << taps[0][i] << " .. " << taps[3][i];
                    }
                }
                EXPECT_EQ(mismatches, 0) << "type " << type << " last " << last;
            }
}

TEST(RotationRules, EightBitEdgesTruncateWhereTheInteriorRounds)
{
    RasterTest::Grid<std::uint8_t> grid(2, 1);
    grid.at(0, 0) = 0, grid.at(1, 0) = 255;
    // Halfway between 0 and 255 the total is 127.5, which rounds to the even 128 but truncates to
    // 127. The second row needed by the samplers has weight 0, so the height of one does not
    // affect the result.
    EXPECT_EQ(RotationTest::bilinear(grid, {0.5f, 0}, false), 128);
    EXPECT_EQ(RotationTest::bilinear(grid, {0.5f, 0}, true), 128);
    EXPECT_EQ(RotationTest::edge8(grid, {0.5f, 0}, 0), 127);
    // All four taps outside: the background, or one less where the float
    // weights sum just under 1.
    RasterTest::Grid<std::uint8_t> one(1, 1, 0);
    // At whole coordinates both fractions are 0, so one weight is exactly 1 and no rounding loss
    // can occur.
    EXPECT_EQ(RotationTest::edge8(one, {-5, -5}, 255), 255);
    EXPECT_GE(RotationTest::edge8(one, {-5.3f, -5.7f}, 255), 254);
    // 0, 0, 255, 255 at column fraction 0.5 on a whole row: 127.5 gives 128.
    RasterTest::Grid<std::uint8_t> step(6, 3, 0);
    for (int y = 0; y < 3; ++y)
        step.at(3, y) = step.at(4, y) = step.at(5, y) = 255;
    // Column 2.5 takes columns 1 to 4 with the weights -0.125, 0.625, 0.625, -0.125; the two taps
    // of 255 contribute 0.5 x 255 = 127.5.
    EXPECT_EQ(RotationTest::cubic(step, {2.5f, 1}, SIMD::Raster::Resample::cubicWeight), 128);
}

} // namespace
