// The selection against a boolean pixel grid: the combine modes with and
// without a region or a selection, invert, select all, growth and shrink,
// hand-out, the builders from pixels, the bounding Rect, and region
// failures (their tags, one error line, the old region kept by a shrink).
#include "support/image_test_support.h"

#include <gtest/gtest.h>

using namespace imagetest;
using Kestrova::ViewBitmap;

namespace {

constexpr std::int32_t W = 10, H = 8;

// Right and bottom are exclusive, as in RECT: (1, 1, 6, 5) sets 5 columns by 4 rows, 20 cells.
Grid rectGrid(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b)
{
    Grid g(W, H);
    for (std::int32_t y = t; y < b; ++y)
        for (std::int32_t x = l; x < r; ++x)
            g.at(x, y) = 1;
    return g;
}

// The model for region arithmetic: op 0 is and, 1 is or, 2 is exclusive or, 3 is a without b. The
// order of the operands matters only for 3.
Grid combined(const Grid& a, const Grid& b, int op)
{
    Grid out(W, H);
    for (std::size_t i = 0; i < out.cells.size(); ++i) {
        const bool x = a.cells[i], y = b.cells[i];
        out.cells[i] = op == 0 ? x && y : op == 1 ? x || y : op == 2 ? x != y : x && !y;
    }
    return out;
}

// An image whose four quarters have four different colours. The low byte is the product of a
// column factor and a row factor, so pixel (7, 6) gets 2 * 3 = 6.
struct Wrapper : ViewBitmap {
    Wrapper()
    {
        fillWrapper(*this, W, H,
                    [](std::int32_t x, std::int32_t y) { return 0xFF000000u | (x < 5 ? 1u : 2u) * (y < 4 ? 1u : 3u); });
    }
};

Grid selectionOf(const ViewBitmap& wrapper) { return gridOf(wrapper.selection, W, H); }

} // namespace

TEST(Selection, CombineModesFollowTheTable)
{
    // S and R have 20 cells apiece and overlap in 4, at columns 4 to 5 and rows 3 to 4. Their
    // union therefore has 36 cells and their exclusive or 32, so the modes give distinct results.
    const Grid s = rectGrid(1, 1, 6, 5);
    const Grid r = rectGrid(4, 3, 9, 7);
    const Grid whole = rectGrid(0, 0, W, H);
    const Grid none(W, H);
    enum { Gone = -1 };
    struct Case {
        std::int16_t mode;
        // Expected selections: R given with S, R given without S, no R with S.
        Grid withBoth, onlyRegion, onlySelection;
    };
    // Mode 0 intersects, 1 replaces, 2 is R without S, 3 is S without R, 4 joins, 5 is exclusive
    // or, and 6 is the image without R. Other values leave the selection alone. Without a region,
    // 0 and 1 clear the selection, 2 clears it as well, and 6 selects the whole image.
    const std::vector<Case> cases = {
        {0, combined(s, r, 0), none, none},
        {1, r, r, none},
        {2, combined(r, s, 3), r, none},
        {3, combined(s, r, 3), none, s},
        {4, combined(s, r, 1), r, s},
        {5, combined(s, r, 2), r, s},
        {6, combined(whole, r, 3), combined(whole, r, 3), whole},
        {7, s, none, s},
        {-1, s, none, s},
    };
    for (const Case& c : cases) {
        for (int form = 0; form < 4; ++form) {
            // form 3: neither a region nor a selection.
            const bool haveRegion = form < 2, haveSelection = form == 0 || form == 2;
            // A new object for each pass, since the call changes the selection and the mask.
            Wrapper w;
            if (haveSelection)
                regionOf(w.selection, s);
            CRgn region;
            if (haveRegion)
                regionOf(region, r);
            const bool result = w.CombineSelection(region, c.mode);
            // With neither a region nor a selection, only mode 6 has something to select.
            const Grid expected = form == 0   ? c.withBoth
                                  : form == 1 ? c.onlyRegion
                                  : form == 2 ? c.onlySelection
                                              : (c.mode == 6 ? whole : none);
            EXPECT_EQ(selectionOf(w), expected) << "mode " << c.mode << " form " << form;
            // The result tells whether a selection remains, not whether it changed: mode 7 with S
            // returns true and alters nothing.
            EXPECT_EQ(result, expected.any()) << "mode " << c.mode << " form " << form;
            EXPECT_EQ(w.selection.GetSafeHandle() != nullptr, expected.any()) << "no empty region is kept";
            // The mask follows the selection in mask mode 1.
            EXPECT_EQ(w.mask.source().isValid(), expected.any());
        }
    }
}

TEST(Selection, CombiningTheSelectionsOwnRegionChangesNothing)
{
    Wrapper w;
    regionOf(w.selection, rectGrid(2, 2, 4, 4));
    // Mode 5 of a region with itself would be empty, so the call has to notice that the argument
    // is its own member. It returns false here even though a selection remains.
    EXPECT_FALSE(w.CombineSelection(w.selection, 5));
    EXPECT_EQ(selectionOf(w), rectGrid(2, 2, 4, 4));
    ViewBitmap empty;
    CRgn region;
    regionOf(region, rectGrid(0, 0, 2, 2));
    EXPECT_FALSE(empty.CombineSelection(region, 1)) << "no image";
}

TEST(Selection, InvertSelectAllAndClear)
{
    Wrapper w;
    // No selection counts as nothing selected, so its inverse is the whole image.
    EXPECT_TRUE(w.InvertSelection());
    EXPECT_EQ(selectionOf(w), rectGrid(0, 0, W, H));
    // Returns true although no selection is left, unlike CombineSelection, whose result follows
    // what remains.
    EXPECT_TRUE(w.InvertSelection());
    EXPECT_EQ(w.selection.GetSafeHandle(), nullptr) << "the whole image inverted is nothing";
    regionOf(w.selection, rectGrid(3, 2, 5, 6));
    EXPECT_TRUE(w.InvertSelection());
    EXPECT_EQ(selectionOf(w), combined(rectGrid(0, 0, W, H), rectGrid(3, 2, 5, 6), 3));
    w.SelectAll();
    EXPECT_EQ(selectionOf(w), rectGrid(0, 0, W, H));
    EXPECT_TRUE(w.mask.source().isValid());
    w.ClearSelection();
    EXPECT_EQ(w.selection.GetSafeHandle(), nullptr);
    EXPECT_FALSE(w.mask.source().isValid());
}

TEST(Selection, GrowAndShrink)
{
    Wrapper w;
    w.SelectAll();
    EXPECT_TRUE(w.ShrinkSelection(1));
    // A selection of the whole image loses one pixel on all four sides: (0, 0, 10, 8) becomes (1,
    // 1, 9, 7).
    EXPECT_EQ(selectionOf(w), rectGrid(1, 1, 9, 7));

    // Twice the distance reaching the height leaves nothing.
    for (const std::int32_t d : {4, 5, 10}) {
        // Selected afresh on each pass, because the shrink before it left no selection and a
        // shrink without one returns false.
        w.SelectAll();
        EXPECT_TRUE(w.ShrinkSelection(d));
        EXPECT_EQ(w.selection.GetSafeHandle(), nullptr) << d;
    }
    w.SelectAll();
    // Twice 3 is 6, below the height 8, so two rows remain: 3 and 4.
    EXPECT_TRUE(w.ShrinkSelection(3));
    EXPECT_EQ(selectionOf(w), rectGrid(3, 3, 7, 5));

    // Only unselected pixels inside the image erode: not the border.
    regionOf(w.selection, rectGrid(0, 0, 6, H));
    // The unselected columns 6 to 9 grow by 1 and take column 5. The other three sides lie on the
    // image border and keep their pixels.
    EXPECT_TRUE(w.ShrinkSelection(1));
    EXPECT_EQ(selectionOf(w), rectGrid(0, 0, 5, H));

    // Growth stays inside the image.
    regionOf(w.selection, rectGrid(8, 6, 10, 8));
    // Left and top move from 8 and 6 to 6 and 4; right and bottom would reach 12 and 10 and are
    // cut to 10 and 8.
    EXPECT_TRUE(w.GrowSelection(2));
    const Grid grown = selectionOf(w);
    EXPECT_FALSE(grown.outside);
    EXPECT_EQ(grown, rectGrid(6, 4, 10, 8));

    ViewBitmap noSelection;
    fillWrapper(noSelection, W, H, [](std::int32_t, std::int32_t) { return 0u; });
    // An image alone is not enough: without a selection both calls return false.
    EXPECT_FALSE(noSelection.GrowSelection(1));
    EXPECT_FALSE(noSelection.ShrinkSelection(1));
}

TEST(Selection, HandOut)
{
    Wrapper w;
    regionOf(w.selection, rectGrid(2, 1, 7, 3));
    CRgn copy;
    // The target already holds a region, which the hand-out has to replace.
    ASSERT_TRUE(copy.CreateRectRgn(0, 0, 1, 1));
    EXPECT_TRUE(w.GetSelectionRegion(copy, false));
    EXPECT_EQ(gridOf(copy, W, H), rectGrid(2, 1, 7, 3));
    EXPECT_EQ(selectionOf(w), rectGrid(2, 1, 7, 3));
    // Equal pixels but separate handles: the caller owns its copy, and deleting it does not touch
    // the selection.
    EXPECT_NE(copy.GetSafeHandle(), w.selection.GetSafeHandle());
    // The region was written straight into the member, past the methods that keep the mask in
    // step, so the mask is brought up to date by hand. Otherwise the check after the move could
    // pass on a mask that was not there before.
    w.UpdateMask(w.image.source().rect());
    ASSERT_TRUE(w.mask.source().isValid());
    CRgn moved;
    EXPECT_TRUE(w.GetSelectionRegion(moved, true));
    EXPECT_EQ(gridOf(moved, W, H), rectGrid(2, 1, 7, 3));
    EXPECT_EQ(w.selection.GetSafeHandle(), nullptr);
    EXPECT_FALSE(w.mask.source().isValid()) << "the mask follows the moved-out selection";
    // The move left nothing to hand out.
    EXPECT_FALSE(w.GetSelectionRegion(moved, false));
}

TEST(Selection, BuildersFromPixels)
{
    // Pixels: 0xFF000001 top-left quarter, ...02 top-right, ...03 bottom-left, ...06 bottom-right.
    Wrapper w;
    CRgn region;
    // With false the region holds the pixels of the given colour, with true all the others,
    // whatever the name suggests.
    EXPECT_TRUE(w.GetRegionExcept(region, 0xFF000001u, false));
    EXPECT_EQ(gridOf(region, W, H), rectGrid(0, 0, 5, 4));
    EXPECT_TRUE(w.GetRegionExcept(region, 0xFF000001u, true));
    EXPECT_EQ(gridOf(region, W, H), combined(rectGrid(0, 0, W, H), rectGrid(0, 0, 5, 4), 3));
    EXPECT_TRUE(w.GetColorsRegion(region, {0xFF000002u, 0xFF000003u}, false));
    EXPECT_EQ(gridOf(region, W, H), combined(rectGrid(5, 0, 10, 4), rectGrid(0, 4, 5, 8), 1));
    // The flag applies to one colour at a time and the results are joined. A pixel of the first
    // colour differs from the second, and the other way round, so the whole image comes out.
    EXPECT_TRUE(w.GetColorsRegion(region, {0xFF000002u, 0xFF000003u}, true));
    EXPECT_EQ(gridOf(region, W, H), rectGrid(0, 0, W, H)) << "the two colours' lists overlap";
    // The fill starts in the bottom right quarter and stops where the colour changes.
    EXPECT_TRUE(w.GetFloodRegion(region, SIMD::Point(7, 6)));
    EXPECT_EQ(gridOf(region, W, H), rectGrid(5, 4, 10, 8));
    // Column 10 is one past the last column, 9.
    EXPECT_FALSE(w.GetFloodRegion(region, SIMD::Point(10, 0)));

    CRgn untouched;
    ASSERT_TRUE(untouched.CreateRectRgn(1, 1, 2, 2));
    // A colour that is not in the image gives false and leaves the caller's region as it was.
    EXPECT_FALSE(w.GetRegionExcept(untouched, 0x12345678u, false));
    EXPECT_EQ(gridOf(untouched, W, H), rectGrid(1, 1, 2, 2));
    EXPECT_FALSE(w.SelectRegionExcept(0x12345678u, 1));
    EXPECT_EQ(w.selection.GetSafeHandle(), nullptr);

    EXPECT_TRUE(w.SelectFloodRegion(SIMD::Point(0, 0), 1));
    // Mode 4 joins the bottom right quarter to the top left one that mode 1 put in place just
    // before.
    EXPECT_TRUE(w.SelectColorsRegion({0xFF000006u}, 4));
    EXPECT_EQ(selectionOf(w), combined(rectGrid(0, 0, 5, 4), rectGrid(5, 4, 10, 8), 1));
    // This Rect has inclusive ends, so it is the whole of row 0, ten pixels wide; mode 3 takes it
    // out of the selection.
    EXPECT_TRUE(w.SelectRect(SIMD::Rect(0, 0, 9, 0), 3));
    EXPECT_EQ(selectionOf(w),
              combined(combined(rectGrid(0, 0, 5, 4), rectGrid(5, 4, 10, 8), 1), rectGrid(0, 0, W, 1), 3));

    // The mask image as a region: set pixels, then unset ones.
    EXPECT_TRUE(w.GetMaskRegion(region, true));
    EXPECT_EQ(gridOf(region, W, H), selectionOf(w));
    EXPECT_TRUE(w.GetMaskRegion(region, false));
    EXPECT_EQ(gridOf(region, W, H), combined(rectGrid(0, 0, W, H), selectionOf(w), 3));
}

TEST(Selection, RegionBoundingRect)
{
    ViewBitmap w;
    CRgn region;
    ASSERT_TRUE(region.CreateRectRgn(2, 3, 12, 8));
    // The exclusive right and bottom, 12 and 8, become the inclusive 11 and 7.
    EXPECT_EQ(w.RegionBoundingRect(region), SIMD::Rect(2, 3, 11, 7));
    // A null region and an empty one share one answer, a Rect whose right and bottom are one less
    // than its left and top.
    EXPECT_EQ(w.RegionBoundingRect(nullptr), SIMD::Rect(0, 0, -1, -1));
    ASSERT_TRUE(region.CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(w.RegionBoundingRect(region), SIMD::Rect(0, 0, -1, -1));
}

TEST(Selection, RegionFailuresGiveTheirTagsAndOneLine)
{
    struct Case {
        const char* name;
        Call call;
        // Passed to failCall to choose which call fails: with 0 the shrink stops at tag 1, with 2
        // it gets as far as tag 3.
        int after;
        std::function<void(ViewBitmap&)> run;
        // Compared as a whole, including the leading exclamation mark that some tags have and
        // others lack.
        const char* tag;
        bool keepsSelection;
    };
    const std::vector<Case> cases = {
        {"invert with a selection", Call::CreateRectRgn, 0, [](ViewBitmap& w) { w.InvertSelection(); },
         "!CreateRectRgn - 1", true},
        {"shrink, the whole image", Call::CreateRectRgn, 0, [](ViewBitmap& w) { w.ShrinkSelection(1); },
         "!CreateRectRgn - 1", true},
        {"shrink, the rest grown", Call::ExtCreateRegion, 0, [](ViewBitmap& w) { w.ShrinkSelection(1); },
         "!impl_GetExpandRgnData", true},
        {"shrink, the whole image again", Call::CreateRectRgn, 2, [](ViewBitmap& w) { w.ShrinkSelection(1); },
         "!CreateRectRgn - 3", true},
        {"grow", Call::ExtCreateRegion, 0, [](ViewBitmap& w) { w.GrowSelection(1); }, "impl_GetExpandRgnData", true},
        {"hand-out", Call::CreateRectRgn, 0,
         [](ViewBitmap& w) {
             CRgn out;
             w.GetSelectionRegion(out, false);
         },
         "!CreateRectRgn - 1", true},
        {"region data", Call::GetRegionData, 0, [](ViewBitmap& w) { w.UpdateMask(w.image.source().rect()); },
         "impl_GetRgnData", true},
        {"builder", Call::ExtCreateRegion, 0,
         [](ViewBitmap& w) {
             CRgn out;
             w.GetRegionExcept(out, 0xFF000001u, false);
         },
         "!impl_GetRgnRects", true},
    };
    const Grid selected = rectGrid(2, 1, 8, 6);
    for (const Case& c : cases) {
        Wrapper w;
        regionOf(w.selection, selected);
        // Made anew for each row, so the single error line counted below belongs to that row's
        // failure.
        const ErrorLines lines;
        // Set only after the selection is built, since building it may use the very call that is
        // to fail.
        failCall(c.call, c.after);
        const Thrown thrown = thrownBy([&] { c.run(w); });
        // Cleared before the selection is read back, so that the check itself does not run into
        // the fault.
        clearFaults();
        EXPECT_EQ(thrown.what, c.tag) << c.name;
        EXPECT_EQ(thrown.trace, QStringList{"ImgBase"}) << c.name;
        EXPECT_EQ(lines.count(), 1u) << c.name;
        EXPECT_EQ(lines.lastId(), 4257u) << c.name;
        if (c.keepsSelection) {
            EXPECT_EQ(selectionOf(w), selected) << c.name;
        }
    }
    // Inverting without a selection names the second creation.
    Wrapper w;
    // The number in a tag names the place in the code, not how many calls were made: here the
    // first creation already reports 2.
    failCall(Call::CreateRectRgn);
    EXPECT_EQ(thrownBy([&] { w.InvertSelection(); }).what, "!CreateRectRgn - 2");
    clearFaults();
}

TEST(Selection, AFailedCombinationKeepsNoEmptySelection)
{
    Wrapper w;
    CRgn region;
    regionOf(region, rectGrid(1, 1, 3, 3));
    const ErrorLines lines;
    failCall(Call::CombineRgn);
    // With no selection to start from, the failed join must not leave behind an empty region that
    // would pass for a selection.
    EXPECT_FALSE(w.CombineSelection(region, 4));
    clearFaults();
    EXPECT_EQ(w.selection.GetSafeHandle(), nullptr);
    EXPECT_EQ(lines.count(), 0u) << "a failed combination is an answer, not a report";
    regionOf(w.selection, rectGrid(5, 5, 7, 7));
    failCall(Call::CombineRgn);
    // Here false comes with a selection still in place: the old one survives the failed join
    // unchanged.
    EXPECT_FALSE(w.CombineSelection(region, 4));
    clearFaults();
    EXPECT_EQ(selectionOf(w), rectGrid(5, 5, 7, 7));
}
