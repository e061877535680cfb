// The wrapper's flood fills, colour changes, replaces and colour tests:
// refused seeds, one-pixel regions, the size limits, the mask and the
// changed flag.
#include "support/image_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using namespace imagetest;
using Kestrova::ViewBitmap;
using Kestrova::ViewBitmap8;

namespace {

// Paints small boards of letters into a wrapper, runs fills and replaces on them, and compares the
// returned rectangle and the board read back as text. paintRows turns letters into the opaque
// colours below and lowers the changed flag; rowsOf turns the pixels back, so an expected board
// fits in one string. Rectangles include both edges, so Rect(0, 3, 0, 3) is a single pixel, and an
// invalid one means that nothing was painted. Several operations may run on the same wrapper, so
// an expected board often builds on the step before it.
constexpr std::uint32_t A = 0xFFFF0000u, B = 0xFF0000FFu, C = 0xFF00FF00u;

// Rows of letters: a, b, c as A, B, C, '.' as 0.
void paintRows(ViewBitmap& w, const std::vector<std::string>& rows)
{
    // The first row sets the width, so rows must not be empty and the other rows need the same
    // length.
    fillWrapper(w, std::int32_t(rows[0].size()), std::int32_t(rows.size()), [&](std::int32_t x, std::int32_t y) {
        switch (rows[std::size_t(y)][std::size_t(x)]) {
        case 'a': return A;
        case 'b': return B;
        case 'c': return C;
        // The lambda's return type is deduced, so this must be unsigned like the colours; a plain
        // 0 would not compile.
        default: return 0u;
        }
    });
    // Lowered after the painting, so a raised flag later on can only come from the operation under
    // test.
    w.image.changed() = false;
}

std::string rowsOf(const ViewBitmap& w)
{
    std::string out;
    for (std::int32_t y = 0; y < w.image.source().height(); ++y) {
        for (std::int32_t x = 0; x < w.image.source().width(); ++x) {
            const std::uint32_t p = pixelAt(w, x, y);
            // Any other colour shows as '?', so a wrong value cannot pass for one of the letters.
            out += p == A ? 'a' : p == B ? 'b' : p == C ? 'c' : p == 0 ? '.' : '?';
        }
        out += '/';
    }
    return out;
}

const std::vector<std::string> board = {
    "aab.a",
    "abb.a",
    "..bbc",
    "a.c.a",
};

} // namespace

TEST(FillOps, BucketFillRefusesAndFills)
{
    ViewBitmap w;
    paintRows(w, board);
    EXPECT_FALSE(w.BucketFill(SIMD::Point(-1, 0), C).isValid());
    EXPECT_FALSE(w.BucketFill(SIMD::Point(0, 0), A).isValid()) << "value equal to the seed's colour";
    EXPECT_FALSE(w.image.changed());
    const SIMD::Rect one = w.BucketFill(SIMD::Point(0, 3), C);
    EXPECT_EQ(one, SIMD::Rect(0, 3, 0, 3));
    EXPECT_TRUE(w.image.changed());
    // The b region holds (2, 0), (1, 1), (2, 1), (2, 2) and (3, 2), hence columns 1 to 3 and rows
    // 0 to 2.
    EXPECT_EQ(w.BucketFill(SIMD::Point(2, 0), C), SIMD::Rect(1, 0, 3, 2));
    EXPECT_EQ(rowsOf(w), "aac.a/acc.a/..ccc/c.c.a/");

    // A mask that refuses the seed; a mask of another size.
    ViewBitmap m;
    paintRows(m, board);
    // Selects columns 3 and 4 only, so the seed (0, 0) is masked off while (4, 0) can be filled.
    m.SelectRect(SIMD::Rect(3, 0, 4, 3), Kestrova::RegionReplace);
    m.image.changed() = false;
    EXPECT_FALSE(m.BucketFill(SIMD::Point(0, 0), C).isValid());
    EXPECT_FALSE(m.image.changed());
    EXPECT_EQ(m.BucketFill(SIMD::Point(4, 0), C), SIMD::Rect(4, 0, 4, 1));
    m.mask.release();
    m.mask.create(SIMD::Size(2, 2));
    // Each mask pixel is on and the seed lies within the 2 x 2 area, so only the differing size
    // can be the reason for the refusal.
    m.mask.source().fill(0xFFFFFFFFu);
    m.image.changed() = false;
    EXPECT_FALSE(m.BucketFill(SIMD::Point(0, 0), B).isValid());
    EXPECT_FALSE(m.image.changed());

    ViewBitmap8 g;
    g.image.create(SIMD::Size(3, 1));
    // The image is one row high, so its three pixels lie next to each other and one copy fills
    // them. The fill covers the two equal values and stops at 7.
    std::memcpy(g.image.source().start(), "\x05\x05\x07", 3);
    g.image.changed() = false;
    EXPECT_EQ(g.BucketFill(SIMD::Point(0, 0), 9), SIMD::Rect(0, 0, 1, 0));
    EXPECT_TRUE(g.image.changed());
}

TEST(FillOps, BucketFillFromTakesTheSourcesColour)
{
    ViewBitmap w, src, small;
    paintRows(w, board);
    paintRows(src, {"ccccc", "c...c", ".....", "....."});
    paintRows(small, {"cc"});
    EXPECT_FALSE(w.BucketFillFrom(SIMD::Point(1, 1), src.image).isValid()) << "source holds 0";
    EXPECT_FALSE(w.BucketFillFrom(SIMD::Point(9, 0), src.image).isValid()) << "outside";
    EXPECT_FALSE(w.BucketFillFrom(SIMD::Point(0, 0), small.image).isValid()) << "another size";
    EXPECT_FALSE(w.image.changed());
    // The region comes from the source: its c pixels are the whole top row plus both ends of row
    // 1. The target's own colours do not bound it, so the b at (2, 0) and the empty pixel at (3,
    // 0) are painted too.
    EXPECT_EQ(w.BucketFillFrom(SIMD::Point(0, 0), src.image), SIMD::Rect(0, 0, 4, 1));
    EXPECT_EQ(rowsOf(w), "ccccc/cbb.c/..bbc/a.c.a/");
    EXPECT_TRUE(w.image.changed());
}

TEST(FillOps, ChangeColorLimitsAndPaths)
{
    const std::uint64_t top = std::numeric_limits<std::uint64_t>::max();
    // Regions of a: (0,0)-(1,1) three pixels, (4,0)-(4,1) two, (0,3) one, (4,3) one.
    struct Limits {
        std::uint64_t min, max;
        const char* want;
    };
    const Limits cases[] = {
        {0, 0, "ccb.c/cbb.c/..bbc/c.c.c/"},       // every pixel
        {5, 3, "ccb.c/cbb.c/..bbc/c.c.c/"},       // max <= min: the same
        {2 - 1, top, "ccb.c/cbb.c/..bbc/a.c.a/"}, // at least 2 pixels
        {0, 2 + 1, "aab.c/abb.c/..bbc/c.c.c/"},   // at most 2 pixels
        {2, 5, "ccb.a/cbb.a/..bbc/a.c.a/"},       // 3 or 4 pixels
    };
    for (const Limits& c : cases) {
        ViewBitmap w;
        paintRows(w, board);
        const SIMD::Rect changed = w.ChangeColor(A, C, c.min, c.max);
        EXPECT_EQ(rowsOf(w), c.want) << c.min << " " << c.max;
        EXPECT_TRUE(changed.isValid());
        EXPECT_TRUE(w.image.changed());
    }
    ViewBitmap w;
    paintRows(w, board);
    // The colour does not occur on the board, so the answer is invalid and the flag stays down.
    EXPECT_FALSE(w.ChangeColor(0xFF123456u, C, 0, 0).isValid());
    EXPECT_FALSE(w.image.changed());
}

TEST(FillOps, ChangeColorFromNeverErasesThroughTransparency)
{
    // With min at 0, a max of 0 turns the limits off and 100 turns them on; both must give the
    // same result here.
    for (const std::uint64_t max : {std::uint64_t(0), std::uint64_t(100)}) {
        ViewBitmap w, layer;
        paintRows(w, board);
        paintRows(layer, {".....", ".....", "..ccc", "....."});
        EXPECT_FALSE(w.ChangeColorFrom(SIMD::Point(9, 9), layer, 0, max).isValid()) << max;
        EXPECT_FALSE(w.ChangeColorFrom(SIMD::Point(0, 0), layer, 0, max).isValid()) << max;
        EXPECT_EQ(rowsOf(w), "aab.a/abb.a/..bbc/a.c.a/") << max;
        EXPECT_FALSE(w.image.changed());
        const SIMD::Rect changed = w.ChangeColorFrom(SIMD::Point(2, 2), layer, 0, max);
        EXPECT_TRUE(changed.isValid()) << max;
        // Only (2, 2) and (3, 2) really change, as (4, 2) already holds C. The test therefore asks
        // for a rectangle containing those two and not for an exact one.
        EXPECT_TRUE(changed.contains(SIMD::Rect(2, 2, 3, 2))) << max;
        EXPECT_EQ(rowsOf(w), "aab.a/abb.a/..ccc/a.c.a/") << max;
        EXPECT_TRUE(w.image.changed());
    }
}

TEST(FillOps, ReplacesAndColourTests)
{
    ViewBitmap w;
    paintRows(w, board);
    w.SelectRect(SIMD::Rect(0, 0, 2, 3), Kestrova::RegionReplace);
    w.image.changed() = false;
    // Inside the mask only.
    EXPECT_EQ(w.ReplaceColor(A, C), SIMD::Rect(0, 0, 1, 3));
    EXPECT_EQ(rowsOf(w), "ccb.a/cbb.a/..bbc/c.c.a/");
    // The pairs apply in one pass: a C that becomes B is not turned on into A by the first pair.
    EXPECT_EQ(w.ReplaceColorMap({{B, A}, {C, B}}), SIMD::Rect(0, 0, 2, 3));
    EXPECT_EQ(rowsOf(w), "bba.a/baa.a/..abc/b.b.a/");
    EXPECT_EQ(w.ReplaceColorInRect(SIMD::Rect(0, 0, 0, 0), B, C), SIMD::Rect(0, 0, 0, 0));
    // ReplaceOtherColors ignores the mask.
    EXPECT_EQ(w.ReplaceOtherColors(A, 0), SIMD::Rect(0, 0, 4, 3));
    EXPECT_EQ(rowsOf(w), "..a.a/.aa.a/..a../....a/");

    ViewBitmap other;
    paintRows(other, {"bbbbb", ".....", ".....", "....."});
    w.image.changed() = false;
    // Writes C where the other image holds B, whatever colour stood here before: (2, 0) was A. The
    // other's top row is all B, but the mask ends the change at column 2.
    EXPECT_EQ(w.ReplaceWhereOther(B, C, other, SIMD::Point(0, 0)), SIMD::Rect(0, 0, 2, 0));
    EXPECT_EQ(rowsOf(w), "ccc.a/.aa.a/..a../....a/");

    std::set<Kestrova::PaletteColor> scratch;
    EXPECT_TRUE(w.ContainsAnyColor({B, C}));
    EXPECT_FALSE(w.ContainsAnyColor({}));
    w.ReplaceColorInRect(SIMD::Rect(0, 0, 4, 3), C, A);
    // With the selection gone the next replace sees the whole image, so no C outside the mask
    // could be missed.
    w.ClearSelection();
    w.ReplaceColor(C, A);
    EXPECT_FALSE(w.ContainsAnyColor({C})) << "the last pixels of a colour were painted over";
    EXPECT_TRUE(w.ContainsAnyPaletteColor({Kestrova::PaletteColor::fromRgb(255, 0, 0)}, scratch));
    EXPECT_EQ(scratch.size(), 1u);
    ViewBitmap none;
    // Without an image the test answers false and does not throw.
    EXPECT_FALSE(none.ContainsAnyColor({A}));

    // Extraction: with no selected colours every unkept pixel is cleared.
    ViewBitmap e;
    paintRows(e, board);
    const SIMD::Rect cleared = e.ExtractColors({A}, 0);
    EXPECT_TRUE(cleared.isValid());
    EXPECT_EQ(rowsOf(e), "aa..a/a...a/...../a...a/");
}

TEST(FillOps, EightBitReplaces)
{
    ViewBitmap8 w, other;
    for (ViewBitmap8* g : {&w, &other})
        g->image.create(SIMD::Size(4, 1));
    std::memcpy(w.image.source().start(), "\x01\x02\x01\x03", 4);
    std::memcpy(other.image.source().start(), "\x09\x00\x09\x09", 4);
    EXPECT_EQ(w.ReplaceColorInRect(SIMD::Rect(0, 0, 3, 0), 1, 5), SIMD::Rect(0, 0, 2, 0));
    // The rectangle covers columns 0 and 1, and the other image holds 9 only in the first of them,
    // so one pixel becomes 7. The row is then 7, 2, 5, 3.
    EXPECT_EQ(w.ReplaceWhereOther(SIMD::Rect(0, 0, 1, 0), 9, 7, other, SIMD::Point(0, 0)), SIMD::Rect(0, 0, 0, 0));
    EXPECT_EQ(w.ReplaceOtherColors(5, 0), SIMD::Rect(0, 0, 3, 0));
    // memcmp compares all four bytes; a string comparison would stop at the leading zero.
    EXPECT_EQ(std::memcmp(w.image.source().start(), "\x00\x00\x05\x00", 4), 0);
}

TEST(FillOps, AnInvalidImageRaisesOneTrace)
{
    ViewBitmap none, other;
    paintRows(other, {"aa"});
    // Either answer is accepted, an empty rectangle or an exception, but an exception must leave
    // exactly one trace name.
    for (const auto& call : std::vector<std::function<void()>>{
             [&] { none.ReplaceWhereOther(A, B, other, SIMD::Point(0, 0)); },
             [&] { none.ChangeColorFrom(SIMD::Point(0, 0), other, 0, 5); },
         }) {
        const Thrown thrown = thrownBy(call);
        if (thrown.what.empty())
            continue; // the operation answers the empty Rect for an image without buffer
        EXPECT_EQ(thrown.trace, QStringList{"ImgBase"}) << thrown.what;
    }
}
