// The scalar reference of the extent searches, shared by their tests: the
// forms table of the 88 entries, the per-pixel predicate with the column
// grain placed from a rectangle's top-row address as the column walk
// places blocks, and sparse pixels that make the grain visible.
#pragma once

#include "lib/simd/image/base/raster_operation/extent/extent_search.h"
#include "lib/simd/image/base/raster_operation/extent/extent_search_in_mask.h"

#include "lib/simd/support/kernel_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace ExtentTest {

using namespace SIMD::Raster;
using RasterTest::Grid;
using Image8 = ImageSource8;
using Image32 = ImageSource32;

// The direction decides the kind of the answer, a row for Bottom and Top and a column for Left and
// Right, and which of two answers survives a merge; see keepsLarger.
enum class Dir { Bottom, Left, Right, Top };

// The images a form reads: the searched image and the second image, 8-bit
// and 32-bit.
struct Images {
    // The pointers are borrowed, so the images must outlive this struct. A form dereferences just
    // the pointers its lambda names; the others may stay null.
    Image8* target8 = nullptr;
    Image32* target32 = nullptr;
    const Image8* second8 = nullptr;
    const Image32* second32 = nullptr;
    // The mask has the width of the searched image, not of the tested one: forms on target8 read
    // mask8, even with a 32-bit second image, and forms on target32 read mask32.
    const Image8* mask8 = nullptr; // the mask images of the InMask forms
    const Image32* mask32 = nullptr;
};

// One row of the forms tables: the call under test and the flags from which reference() works out
// the expected answer. The flags must describe what the wrapped function does; a wrong flag makes
// the test compare against the answer of another form.
struct Form {
    // The key for formNamed, which compares the full string.
    const char* name;
    Dir dir;
    // The predicate compares its equality result with this flag, so one expression serves both
    // kinds of form.
    bool equal;      // selects equal pixels, else differing ones
    // Read for Left and Right only. The row searches leave reference() before the flag is looked
    // at, so its value in Bottom and Top rows has no effect.
    bool exact;      // left and right report the exact column
    // Also fixes the grain of the inexact columns: a 32-byte block holds 32 pixels of one byte or
    // 8 pixels of four.
    int targetBytes; // 1 or 4
    // Differs from targetBytes only where an 8-bit image is searched by the pixels of a 32-bit
    // second image; there it is 4 against 1.
    int keyBytes;    // width of the tested pixel
    // Decides whether the placement point is used at all; forms without it ignore the point.
    bool second;     // tests the second image's paired pixel
    // When set, compareOf ignores the mask argument and takes every bit of the tested pixel.
    bool plain;      // whole pixels, no channel mask
    // Value and mask travel as 32-bit numbers for all forms and are cut to the function's own
    // types inside the lambda. The lambdas capture nothing, which is what lets them convert to
    // this plain function pointer.
    std::int32_t (*run)(Images&, std::uint32_t value, std::uint32_t mask, const RectList&, const SIMD::Point&);
};

// The table is built once, on the first call, and lives until the program ends, so references to
// its rows stay valid. As the function is inline, all translation units share the same table.
inline const std::vector<Form>& allForms()
{
    // The order in a row is name, direction, equal, exact, targetBytes, keyBytes, second, plain,
    // call. The flags equal and exact are written as 0 and 1 right before the two byte widths, so
    // four bare numbers follow each other: 0, 1, 1, 4 means differing pixels, exact, 8-bit
    // searched image, 32-bit tested pixels.
    static const std::vector<Form> forms{
        {"findBottom8", Dir::Bottom, 0, 1, 1, 1, false, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) {
             // The casts keep the low byte of value and mask. The reference reaches the same
             // numbers in compareOf, so 0x12345678 is 0x78 on both sides.
             return findBottom8(*i.target8, std::uint8_t(v), std::uint8_t(m), l);
         }},
        {"findBottomPlain8", Dir::Bottom, 0, 1, 1, 1, false, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) {
             // The unnamed parameter is the mask. The plain flag of this row tells the reference
             // to ignore it as well.
             return findBottomPlain8(*i.target8, std::uint8_t(v), l);
         }},
        {"findBottom", Dir::Bottom, 0, 1, 4, 4, false, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) {
             // At 32 bits neither argument is cut, so a mask such as 0x00FFFFFF is really partial
             // here, unlike in the 8-bit rows.
             return findBottom(*i.target32, v, m, l);
         }},
        {"findBottomPlain", Dir::Bottom, 0, 1, 4, 4, false, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) {
             return findBottomPlain(*i.target32, v, l);
         }},
        {"findLeft8", Dir::Left, 0, 0, 1, 1, false, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) {
             // exact is 0, so the answer may be the start of the 32-byte block that holds the
             // match. In an 8-bit image whose rectangle starts at an aligned column 0, a match in
             // column 37 is reported as 32, provided the block up to column 63 fits into the
             // rectangle.
             return findLeft8(*i.target8, std::uint8_t(v), std::uint8_t(m), l);
         }},
        {"findLeftPlain8", Dir::Left, 0, 0, 1, 1, false, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) {
             return findLeftPlain8(*i.target8, std::uint8_t(v), l);
         }},
        {"findLeft", Dir::Left, 0, 0, 4, 4, false, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) {
             return findLeft(*i.target32, v, m, l);
         }},
        {"findLeftPlain", Dir::Left, 0, 0, 4, 4, false, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) {
             return findLeftPlain(*i.target32, v, l);
         }},
        {"findRight8", Dir::Right, 0, 0, 1, 1, false, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) {
             // The mirror case reports the last column of the block. For a 150-pixel 8-bit row
             // starting on a 32-byte boundary, column 37 becomes 63, while column 140 lies after
             // the last full block and stays 140.
             return findRight8(*i.target8, std::uint8_t(v), std::uint8_t(m), l);
         }},
        {"findRightPlain8", Dir::Right, 0, 0, 1, 1, false, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) {
             return findRightPlain8(*i.target8, std::uint8_t(v), l);
         }},
        {"findRight", Dir::Right, 0, 0, 4, 4, false, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) {
             return findRight(*i.target32, v, m, l);
         }},
        {"findRightPlain", Dir::Right, 0, 0, 4, 4, false, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) {
             return findRightPlain(*i.target32, v, l);
         }},
        {"findTop8", Dir::Top, 0, 1, 1, 1, false, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) {
             // Rows have no grain, so the top and bottom rows of this table carry exact = 1
             // throughout.
             return findTop8(*i.target8, std::uint8_t(v), std::uint8_t(m), l);
         }},
        {"findTopPlain8", Dir::Top, 0, 1, 1, 1, false, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) {
             return findTopPlain8(*i.target8, std::uint8_t(v), l);
         }},
        {"findTop", Dir::Top, 0, 1, 4, 4, false, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) {
             return findTop(*i.target32, v, m, l);
         }},
        {"findTopPlain", Dir::Top, 0, 1, 4, 4, false, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) {
             return findTopPlain(*i.target32, v, l);
         }},
        {"findBottomExact8", Dir::Bottom, 0, 1, 1, 1, false, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) {
             // The flags equal those of findBottom8: for rows the Exact family must give the same
             // answers as the grained one. The two families differ in their left and right rows.
             return findBottomExact8(*i.target8, std::uint8_t(v), std::uint8_t(m), l);
         }},
        {"findBottomExactPlain8", Dir::Bottom, 0, 1, 1, 1, false, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) {
             return findBottomExactPlain8(*i.target8, std::uint8_t(v), l);
         }},
        {"findBottomExact", Dir::Bottom, 0, 1, 4, 4, false, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) {
             return findBottomExact(*i.target32, v, m, l);
         }},
        {"findBottomExactPlain", Dir::Bottom, 0, 1, 4, 4, false, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) {
             return findBottomExactPlain(*i.target32, v, l);
         }},
        {"findLeftExact8", Dir::Left, 0, 1, 1, 1, false, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) {
             // Compared with findLeft8 only the exact flag changes, which makes the reference skip
             // the block step and report the matching column itself.
             return findLeftExact8(*i.target8, std::uint8_t(v), std::uint8_t(m), l);
         }},
        {"findLeftExactPlain8", Dir::Left, 0, 1, 1, 1, false, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) {
             return findLeftExactPlain8(*i.target8, std::uint8_t(v), l);
         }},
        {"findLeftExact", Dir::Left, 0, 1, 4, 4, false, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) {
             return findLeftExact(*i.target32, v, m, l);
         }},
        {"findLeftExactPlain", Dir::Left, 0, 1, 4, 4, false, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) {
             return findLeftExactPlain(*i.target32, v, l);
         }},
        {"findRightExact8", Dir::Right, 0, 1, 1, 1, false, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) {
             return findRightExact8(*i.target8, std::uint8_t(v), std::uint8_t(m), l);
         }},
        {"findRightExactPlain8", Dir::Right, 0, 1, 1, 1, false, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) {
             return findRightExactPlain8(*i.target8, std::uint8_t(v), l);
         }},
        {"findRightExact", Dir::Right, 0, 1, 4, 4, false, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) {
             return findRightExact(*i.target32, v, m, l);
         }},
        {"findRightExactPlain", Dir::Right, 0, 1, 4, 4, false, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) {
             return findRightExactPlain(*i.target32, v, l);
         }},
        {"findTopExact8", Dir::Top, 0, 1, 1, 1, false, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) {
             return findTopExact8(*i.target8, std::uint8_t(v), std::uint8_t(m), l);
         }},
        {"findTopExactPlain8", Dir::Top, 0, 1, 1, 1, false, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) {
             return findTopExactPlain8(*i.target8, std::uint8_t(v), l);
         }},
        {"findTopExact", Dir::Top, 0, 1, 4, 4, false, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) {
             return findTopExact(*i.target32, v, m, l);
         }},
        {"findTopExactPlain", Dir::Top, 0, 1, 4, 4, false, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) {
             return findTopExactPlain(*i.target32, v, l);
         }},
        {"findBottomEqual8", Dir::Bottom, 1, 1, 1, 1, false, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) {
             // From here equal is 1: pixels that match the value under the mask are what is
             // searched for, no longer those that differ.
             return findBottomEqual8(*i.target8, std::uint8_t(v), std::uint8_t(m), l);
         }},
        {"findBottomEqualPlain8", Dir::Bottom, 1, 1, 1, 1, false, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) {
             return findBottomEqualPlain8(*i.target8, std::uint8_t(v), l);
         }},
        {"findBottomEqual", Dir::Bottom, 1, 1, 4, 4, false, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) {
             return findBottomEqual(*i.target32, v, m, l);
         }},
        {"findBottomEqualPlain", Dir::Bottom, 1, 1, 4, 4, false, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) {
             return findBottomEqualPlain(*i.target32, v, l);
         }},
        {"findLeftEqual8", Dir::Left, 1, 0, 1, 1, false, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) {
             // The Equal searches of this table report blocks for left and right, as the first
             // family does. Their InMask counterparts in maskedForms are exact.
             return findLeftEqual8(*i.target8, std::uint8_t(v), std::uint8_t(m), l);
         }},
        {"findLeftEqualPlain8", Dir::Left, 1, 0, 1, 1, false, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) {
             return findLeftEqualPlain8(*i.target8, std::uint8_t(v), l);
         }},
        {"findLeftEqual", Dir::Left, 1, 0, 4, 4, false, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) {
             return findLeftEqual(*i.target32, v, m, l);
         }},
        {"findLeftEqualPlain", Dir::Left, 1, 0, 4, 4, false, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) {
             return findLeftEqualPlain(*i.target32, v, l);
         }},
        {"findRightEqual8", Dir::Right, 1, 0, 1, 1, false, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) {
             return findRightEqual8(*i.target8, std::uint8_t(v), std::uint8_t(m), l);
         }},
        {"findRightEqualPlain8", Dir::Right, 1, 0, 1, 1, false, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) {
             return findRightEqualPlain8(*i.target8, std::uint8_t(v), l);
         }},
        {"findRightEqual", Dir::Right, 1, 0, 4, 4, false, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) {
             return findRightEqual(*i.target32, v, m, l);
         }},
        {"findRightEqualPlain", Dir::Right, 1, 0, 4, 4, false, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) {
             return findRightEqualPlain(*i.target32, v, l);
         }},
        {"findTopEqual8", Dir::Top, 1, 1, 1, 1, false, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) {
             return findTopEqual8(*i.target8, std::uint8_t(v), std::uint8_t(m), l);
         }},
        {"findTopEqualPlain8", Dir::Top, 1, 1, 1, 1, false, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) {
             return findTopEqualPlain8(*i.target8, std::uint8_t(v), l);
         }},
        {"findTopEqual", Dir::Top, 1, 1, 4, 4, false, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) {
             return findTopEqual(*i.target32, v, m, l);
         }},
        {"findTopEqualPlain", Dir::Top, 1, 1, 4, 4, false, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) {
             return findTopEqualPlain(*i.target32, v, l);
         }},
        {"findBottomOtherA8", Dir::Bottom, 0, 1, 1, 1, true, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) {
             // From here second is true: the lambda passes the placement point on, and the pixel
             // that is compared comes from the second image. The searched image matters for its
             // size, its row addresses and the width of the mask.
             return findBottomOtherA8(*i.target8, std::uint8_t(v), std::uint8_t(m), l, *i.second8, o);
         }},
        {"findBottomOtherA8Plain", Dir::Bottom, 0, 1, 1, 1, true, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) {
             // In these names 8 stands before Plain, unlike findBottomPlain8. formNamed compares
             // whole names, so the difference matters.
             return findBottomOtherA8Plain(*i.target8, std::uint8_t(v), l, *i.second8, o);
         }},
        {"findBottomOtherA", Dir::Bottom, 0, 1, 1, 4, true, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) {
             // The value keeps 32 bits while the mask is a byte. Mask 0x0F tests the low four bits
             // of the 32-bit pixel; mask 0xFF counts as trivial, so all 32 bits are compared, not
             // only the low byte.
             return findBottomOtherA(*i.target8, std::uint32_t(v), std::uint8_t(m), l, *i.second32, o);
         }},
        {"findBottomOtherAPlain", Dir::Bottom, 0, 1, 1, 4, true, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) {
             return findBottomOtherAPlain(*i.target8, std::uint32_t(v), l, *i.second32, o);
         }},
        {"findBottomOtherB8", Dir::Bottom, 1, 1, 1, 1, true, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) {
             // The OtherB rows differ from the OtherA rows in the equal flag: A looks for
             // second-image pixels that differ from the value, B for those that equal it.
             return findBottomOtherB8(*i.target8, std::uint8_t(v), std::uint8_t(m), l, *i.second8, o);
         }},
        {"findBottomOtherB8Plain", Dir::Bottom, 1, 1, 1, 1, true, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) {
             return findBottomOtherB8Plain(*i.target8, std::uint8_t(v), l, *i.second8, o);
         }},
        {"findBottomOtherBMixed", Dir::Bottom, 1, 1, 1, 4, true, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) {
             // The equal counterpart of findBottomOtherA, with the same widths: 8-bit searched
             // image, 32-bit tested pixels and a byte-wide mask.
             return findBottomOtherBMixed(*i.target8, std::uint32_t(v), std::uint8_t(m), l, *i.second32, o);
         }},
        {"findBottomOtherBMixedPlain", Dir::Bottom, 1, 1, 1, 4, true, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) {
             return findBottomOtherBMixedPlain(*i.target8, std::uint32_t(v), l, *i.second32, o);
         }},
        {"findBottomOtherB", Dir::Bottom, 1, 1, 4, 4, true, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) {
             // A 32-bit searched image with a second image occurs in the B rows of this table
             // only; the A rows all search an 8-bit image.
             return findBottomOtherB(*i.target32, std::uint32_t(v), std::uint32_t(m), l, *i.second32, o);
         }},
        {"findBottomOtherBPlain", Dir::Bottom, 1, 1, 4, 4, true, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) {
             return findBottomOtherBPlain(*i.target32, std::uint32_t(v), l, *i.second32, o);
         }},
        {"findLeftOtherA8", Dir::Left, 0, 0, 1, 1, true, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) {
             return findLeftOtherA8(*i.target8, std::uint8_t(v), std::uint8_t(m), l, *i.second8, o);
         }},
        {"findLeftOtherA8Plain", Dir::Left, 0, 0, 1, 1, true, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) {
             return findLeftOtherA8Plain(*i.target8, std::uint8_t(v), l, *i.second8, o);
         }},
        {"findLeftOtherA", Dir::Left, 0, 0, 1, 4, true, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) {
             // The grain follows the searched image, not the tested one. Blocks are 32 columns
             // wide here although the compared pixels have four bytes each.
             return findLeftOtherA(*i.target8, std::uint32_t(v), std::uint8_t(m), l, *i.second32, o);
         }},
        {"findLeftOtherAPlain", Dir::Left, 0, 0, 1, 4, true, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) {
             return findLeftOtherAPlain(*i.target8, std::uint32_t(v), l, *i.second32, o);
         }},
        {"findLeftOtherB8", Dir::Left, 1, 0, 1, 1, true, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) {
             return findLeftOtherB8(*i.target8, std::uint8_t(v), std::uint8_t(m), l, *i.second8, o);
         }},
        {"findLeftOtherB8Plain", Dir::Left, 1, 0, 1, 1, true, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) {
             return findLeftOtherB8Plain(*i.target8, std::uint8_t(v), l, *i.second8, o);
         }},
        {"findLeftOtherBMixed", Dir::Left, 1, 0, 1, 4, true, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) {
             return findLeftOtherBMixed(*i.target8, std::uint32_t(v), std::uint8_t(m), l, *i.second32, o);
         }},
        {"findLeftOtherBMixedPlain", Dir::Left, 1, 0, 1, 4, true, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) {
             return findLeftOtherBMixedPlain(*i.target8, std::uint32_t(v), l, *i.second32, o);
         }},
        {"findLeftOtherB", Dir::Left, 1, 0, 4, 4, true, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) {
             return findLeftOtherB(*i.target32, std::uint32_t(v), std::uint32_t(m), l, *i.second32, o);
         }},
        {"findLeftOtherBPlain", Dir::Left, 1, 0, 4, 4, true, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) {
             // With a 32-bit searched image the blocks are 8 columns wide. If the rectangle starts
             // at column 10 and the row at a 32-byte boundary, a match in column 23 is reported as
             // 16, the start of the first full block.
             return findLeftOtherBPlain(*i.target32, std::uint32_t(v), l, *i.second32, o);
         }},
        {"findRightOtherA8", Dir::Right, 0, 0, 1, 1, true, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) {
             return findRightOtherA8(*i.target8, std::uint8_t(v), std::uint8_t(m), l, *i.second8, o);
         }},
        {"findRightOtherA8Plain", Dir::Right, 0, 0, 1, 1, true, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) {
             return findRightOtherA8Plain(*i.target8, std::uint8_t(v), l, *i.second8, o);
         }},
        {"findRightOtherA", Dir::Right, 0, 0, 1, 4, true, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) {
             return findRightOtherA(*i.target8, std::uint32_t(v), std::uint8_t(m), l, *i.second32, o);
         }},
        {"findRightOtherAPlain", Dir::Right, 0, 0, 1, 4, true, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) {
             // As in findRightOtherA, a 32-column block is reported by its last column; the unused
             // mask is the only difference between the two rows.
             return findRightOtherAPlain(*i.target8, std::uint32_t(v), l, *i.second32, o);
         }},
        {"findRightOtherB8", Dir::Right, 1, 0, 1, 1, true, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) {
             return findRightOtherB8(*i.target8, std::uint8_t(v), std::uint8_t(m), l, *i.second8, o);
         }},
        {"findRightOtherB8Plain", Dir::Right, 1, 0, 1, 1, true, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) {
             return findRightOtherB8Plain(*i.target8, std::uint8_t(v), l, *i.second8, o);
         }},
        {"findRightOtherBMixed", Dir::Right, 1, 0, 1, 4, true, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) {
             return findRightOtherBMixed(*i.target8, std::uint32_t(v), std::uint8_t(m), l, *i.second32, o);
         }},
        {"findRightOtherBMixedPlain", Dir::Right, 1, 0, 1, 4, true, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) {
             return findRightOtherBMixedPlain(*i.target8, std::uint32_t(v), l, *i.second32, o);
         }},
        {"findRightOtherB", Dir::Right, 1, 0, 4, 4, true, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) {
             return findRightOtherB(*i.target32, std::uint32_t(v), std::uint32_t(m), l, *i.second32, o);
         }},
        {"findRightOtherBPlain", Dir::Right, 1, 0, 4, 4, true, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) {
             return findRightOtherBPlain(*i.target32, std::uint32_t(v), l, *i.second32, o);
         }},
        {"findTopOtherA8", Dir::Top, 0, 1, 1, 1, true, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) {
             return findTopOtherA8(*i.target8, std::uint8_t(v), std::uint8_t(m), l, *i.second8, o);
         }},
        {"findTopOtherA8Plain", Dir::Top, 0, 1, 1, 1, true, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) {
             return findTopOtherA8Plain(*i.target8, std::uint8_t(v), l, *i.second8, o);
         }},
        {"findTopOtherA", Dir::Top, 0, 1, 1, 4, true, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) {
             // The flags repeat those of findBottomOtherA apart from the direction, so the same
             // rows qualify and only the end from which they are looked for changes.
             return findTopOtherA(*i.target8, std::uint32_t(v), std::uint8_t(m), l, *i.second32, o);
         }},
        {"findTopOtherAPlain", Dir::Top, 0, 1, 1, 4, true, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) {
             return findTopOtherAPlain(*i.target8, std::uint32_t(v), l, *i.second32, o);
         }},
        {"findTopOtherB8", Dir::Top, 1, 1, 1, 1, true, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) {
             return findTopOtherB8(*i.target8, std::uint8_t(v), std::uint8_t(m), l, *i.second8, o);
         }},
        {"findTopOtherB8Plain", Dir::Top, 1, 1, 1, 1, true, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) {
             return findTopOtherB8Plain(*i.target8, std::uint8_t(v), l, *i.second8, o);
         }},
        {"findTopOtherBMixed", Dir::Top, 1, 1, 1, 4, true, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) {
             return findTopOtherBMixed(*i.target8, std::uint32_t(v), std::uint8_t(m), l, *i.second32, o);
         }},
        {"findTopOtherBMixedPlain", Dir::Top, 1, 1, 1, 4, true, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) {
             return findTopOtherBMixedPlain(*i.target8, std::uint32_t(v), l, *i.second32, o);
         }},
        {"findTopOtherB", Dir::Top, 1, 1, 4, 4, true, false,
         [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) {
             // The casts to 32 bits change nothing here; they keep the shape of the neighbouring
             // rows, where the cast of the mask does cut it.
             return findTopOtherB(*i.target32, std::uint32_t(v), std::uint32_t(m), l, *i.second32, o);
         }},
        {"findTopOtherBPlain", Dir::Top, 1, 1, 4, 4, true, true,
         [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) {
             return findTopOtherBPlain(*i.target32, std::uint32_t(v), l, *i.second32, o);
         }},
    };
    return forms;
}

// The 56 searches inside a mask image; exact tells the column grain of the
// left and right forms.
inline const std::vector<Form>& maskedForms()
{
    // The mask image must be set before one of these runs, as each lambda dereferences mask8 or
    // mask32. Only the plain second-image rows have exact = 0; the others report true columns,
    // including the Equal rows, whose unmasked versions are grained.
    static const std::vector<Form> forms{
    {"findBottomExactInMask", Dir::Bottom, 0, 1, 4, 4, false, false, [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) { return findBottomExactInMask(*i.target32, std::uint32_t(v), std::uint32_t(m), l, *i.mask32); }},
    {"findBottomExactPlainInMask", Dir::Bottom, 0, 1, 4, 4, false, true, [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) { return findBottomExactPlainInMask(*i.target32, std::uint32_t(v), l, *i.mask32); }},
    {"findLeftExactInMask", Dir::Left, 0, 1, 4, 4, false, false, [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) { return findLeftExactInMask(*i.target32, std::uint32_t(v), std::uint32_t(m), l, *i.mask32); }},
    {"findLeftExactPlainInMask", Dir::Left, 0, 1, 4, 4, false, true, [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) { return findLeftExactPlainInMask(*i.target32, std::uint32_t(v), l, *i.mask32); }},
    {"findRightExactInMask", Dir::Right, 0, 1, 4, 4, false, false, [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) { return findRightExactInMask(*i.target32, std::uint32_t(v), std::uint32_t(m), l, *i.mask32); }},
    {"findRightExactPlainInMask", Dir::Right, 0, 1, 4, 4, false, true, [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) { return findRightExactPlainInMask(*i.target32, std::uint32_t(v), l, *i.mask32); }},
    {"findTopExactInMask", Dir::Top, 0, 1, 4, 4, false, false, [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) { return findTopExactInMask(*i.target32, std::uint32_t(v), std::uint32_t(m), l, *i.mask32); }},
    {"findTopExactPlainInMask", Dir::Top, 0, 1, 4, 4, false, true, [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) { return findTopExactPlainInMask(*i.target32, std::uint32_t(v), l, *i.mask32); }},
    {"findBottomEqualInMask8", Dir::Bottom, 1, 1, 1, 1, false, false, [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) { return findBottomEqualInMask8(*i.target8, std::uint8_t(v), std::uint8_t(m), l, *i.mask8); }},
    {"findBottomEqualPlainInMask8", Dir::Bottom, 1, 1, 1, 1, false, true, [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) { return findBottomEqualPlainInMask8(*i.target8, std::uint8_t(v), l, *i.mask8); }},
    {"findLeftEqualInMask8", Dir::Left, 1, 1, 1, 1, false, false, [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) { return findLeftEqualInMask8(*i.target8, std::uint8_t(v), std::uint8_t(m), l, *i.mask8); }},
    {"findLeftEqualPlainInMask8", Dir::Left, 1, 1, 1, 1, false, true, [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) { return findLeftEqualPlainInMask8(*i.target8, std::uint8_t(v), l, *i.mask8); }},
    {"findRightEqualInMask8", Dir::Right, 1, 1, 1, 1, false, false, [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) { return findRightEqualInMask8(*i.target8, std::uint8_t(v), std::uint8_t(m), l, *i.mask8); }},
    {"findRightEqualPlainInMask8", Dir::Right, 1, 1, 1, 1, false, true, [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) { return findRightEqualPlainInMask8(*i.target8, std::uint8_t(v), l, *i.mask8); }},
    {"findTopEqualInMask8", Dir::Top, 1, 1, 1, 1, false, false, [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) { return findTopEqualInMask8(*i.target8, std::uint8_t(v), std::uint8_t(m), l, *i.mask8); }},
    {"findTopEqualPlainInMask8", Dir::Top, 1, 1, 1, 1, false, true, [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) { return findTopEqualPlainInMask8(*i.target8, std::uint8_t(v), l, *i.mask8); }},
    {"findBottomEqualInMask", Dir::Bottom, 1, 1, 4, 4, false, false, [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) { return findBottomEqualInMask(*i.target32, std::uint32_t(v), std::uint32_t(m), l, *i.mask32); }},
    {"findBottomEqualPlainInMask", Dir::Bottom, 1, 1, 4, 4, false, true, [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) { return findBottomEqualPlainInMask(*i.target32, std::uint32_t(v), l, *i.mask32); }},
    {"findLeftEqualInMask", Dir::Left, 1, 1, 4, 4, false, false, [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) { return findLeftEqualInMask(*i.target32, std::uint32_t(v), std::uint32_t(m), l, *i.mask32); }},
    {"findLeftEqualPlainInMask", Dir::Left, 1, 1, 4, 4, false, true, [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) { return findLeftEqualPlainInMask(*i.target32, std::uint32_t(v), l, *i.mask32); }},
    {"findRightEqualInMask", Dir::Right, 1, 1, 4, 4, false, false, [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) { return findRightEqualInMask(*i.target32, std::uint32_t(v), std::uint32_t(m), l, *i.mask32); }},
    {"findRightEqualPlainInMask", Dir::Right, 1, 1, 4, 4, false, true, [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) { return findRightEqualPlainInMask(*i.target32, std::uint32_t(v), l, *i.mask32); }},
    {"findTopEqualInMask", Dir::Top, 1, 1, 4, 4, false, false, [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) { return findTopEqualInMask(*i.target32, std::uint32_t(v), std::uint32_t(m), l, *i.mask32); }},
    {"findTopEqualPlainInMask", Dir::Top, 1, 1, 4, 4, false, true, [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) { return findTopEqualPlainInMask(*i.target32, std::uint32_t(v), l, *i.mask32); }},
    {"findBottomOtherAInMask", Dir::Bottom, 0, 1, 1, 4, true, false, [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) { return findBottomOtherAInMask(*i.target8, std::uint32_t(v), std::uint8_t(m), l, *i.second32, o, *i.mask8); }},
    {"findBottomOtherAPlainInMask", Dir::Bottom, 0, 0, 1, 4, true, true, [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) { return findBottomOtherAPlainInMask(*i.target8, std::uint32_t(v), l, *i.second32, o, *i.mask8); }},
    {"findLeftOtherAInMask", Dir::Left, 0, 1, 1, 4, true, false, [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) { return findLeftOtherAInMask(*i.target8, std::uint32_t(v), std::uint8_t(m), l, *i.second32, o, *i.mask8); }},
    {"findLeftOtherAPlainInMask", Dir::Left, 0, 0, 1, 4, true, true, [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) { return findLeftOtherAPlainInMask(*i.target8, std::uint32_t(v), l, *i.second32, o, *i.mask8); }},
    {"findRightOtherAInMask", Dir::Right, 0, 1, 1, 4, true, false, [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) { return findRightOtherAInMask(*i.target8, std::uint32_t(v), std::uint8_t(m), l, *i.second32, o, *i.mask8); }},
    {"findRightOtherAPlainInMask", Dir::Right, 0, 0, 1, 4, true, true, [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) { return findRightOtherAPlainInMask(*i.target8, std::uint32_t(v), l, *i.second32, o, *i.mask8); }},
    {"findTopOtherAInMask", Dir::Top, 0, 1, 1, 4, true, false, [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) { return findTopOtherAInMask(*i.target8, std::uint32_t(v), std::uint8_t(m), l, *i.second32, o, *i.mask8); }},
    {"findTopOtherAPlainInMask", Dir::Top, 0, 0, 1, 4, true, true, [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) { return findTopOtherAPlainInMask(*i.target8, std::uint32_t(v), l, *i.second32, o, *i.mask8); }},
    {"findBottomOtherB8InMask", Dir::Bottom, 1, 1, 1, 1, true, false, [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) { return findBottomOtherB8InMask(*i.target8, std::uint8_t(v), std::uint8_t(m), l, *i.second8, o, *i.mask8); }},
    {"findBottomOtherB8PlainInMask", Dir::Bottom, 1, 0, 1, 1, true, true, [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) { return findBottomOtherB8PlainInMask(*i.target8, std::uint8_t(v), l, *i.second8, o, *i.mask8); }},
    {"findLeftOtherB8InMask", Dir::Left, 1, 1, 1, 1, true, false, [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) { return findLeftOtherB8InMask(*i.target8, std::uint8_t(v), std::uint8_t(m), l, *i.second8, o, *i.mask8); }},
    {"findLeftOtherB8PlainInMask", Dir::Left, 1, 0, 1, 1, true, true, [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) { return findLeftOtherB8PlainInMask(*i.target8, std::uint8_t(v), l, *i.second8, o, *i.mask8); }},
    {"findRightOtherB8InMask", Dir::Right, 1, 1, 1, 1, true, false, [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) { return findRightOtherB8InMask(*i.target8, std::uint8_t(v), std::uint8_t(m), l, *i.second8, o, *i.mask8); }},
    {"findRightOtherB8PlainInMask", Dir::Right, 1, 0, 1, 1, true, true, [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) { return findRightOtherB8PlainInMask(*i.target8, std::uint8_t(v), l, *i.second8, o, *i.mask8); }},
    {"findTopOtherB8InMask", Dir::Top, 1, 1, 1, 1, true, false, [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) { return findTopOtherB8InMask(*i.target8, std::uint8_t(v), std::uint8_t(m), l, *i.second8, o, *i.mask8); }},
    {"findTopOtherB8PlainInMask", Dir::Top, 1, 0, 1, 1, true, true, [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) { return findTopOtherB8PlainInMask(*i.target8, std::uint8_t(v), l, *i.second8, o, *i.mask8); }},
    {"findBottomOtherBMixedInMask", Dir::Bottom, 1, 1, 1, 4, true, false, [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) { return findBottomOtherBMixedInMask(*i.target8, std::uint32_t(v), std::uint8_t(m), l, *i.second32, o, *i.mask8); }},
    {"findBottomOtherBMixedPlainInMask", Dir::Bottom, 1, 0, 1, 4, true, true, [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) { return findBottomOtherBMixedPlainInMask(*i.target8, std::uint32_t(v), l, *i.second32, o, *i.mask8); }},
    {"findLeftOtherBMixedInMask", Dir::Left, 1, 1, 1, 4, true, false, [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) { return findLeftOtherBMixedInMask(*i.target8, std::uint32_t(v), std::uint8_t(m), l, *i.second32, o, *i.mask8); }},
    {"findLeftOtherBMixedPlainInMask", Dir::Left, 1, 0, 1, 4, true, true, [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) { return findLeftOtherBMixedPlainInMask(*i.target8, std::uint32_t(v), l, *i.second32, o, *i.mask8); }},
    {"findRightOtherBMixedInMask", Dir::Right, 1, 1, 1, 4, true, false, [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) { return findRightOtherBMixedInMask(*i.target8, std::uint32_t(v), std::uint8_t(m), l, *i.second32, o, *i.mask8); }},
    {"findRightOtherBMixedPlainInMask", Dir::Right, 1, 0, 1, 4, true, true, [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) { return findRightOtherBMixedPlainInMask(*i.target8, std::uint32_t(v), l, *i.second32, o, *i.mask8); }},
    {"findTopOtherBMixedInMask", Dir::Top, 1, 1, 1, 4, true, false, [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) { return findTopOtherBMixedInMask(*i.target8, std::uint32_t(v), std::uint8_t(m), l, *i.second32, o, *i.mask8); }},
    {"findTopOtherBMixedPlainInMask", Dir::Top, 1, 0, 1, 4, true, true, [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) { return findTopOtherBMixedPlainInMask(*i.target8, std::uint32_t(v), l, *i.second32, o, *i.mask8); }},
    {"findBottomOtherBInMask", Dir::Bottom, 1, 1, 4, 4, true, false, [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) { return findBottomOtherBInMask(*i.target32, std::uint32_t(v), std::uint32_t(m), l, *i.second32, o, *i.mask32); }},
    {"findBottomOtherBPlainInMask", Dir::Bottom, 1, 0, 4, 4, true, true, [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) { return findBottomOtherBPlainInMask(*i.target32, std::uint32_t(v), l, *i.second32, o, *i.mask32); }},
    {"findLeftOtherBInMask", Dir::Left, 1, 1, 4, 4, true, false, [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) { return findLeftOtherBInMask(*i.target32, std::uint32_t(v), std::uint32_t(m), l, *i.second32, o, *i.mask32); }},
    {"findLeftOtherBPlainInMask", Dir::Left, 1, 0, 4, 4, true, true, [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) { return findLeftOtherBPlainInMask(*i.target32, std::uint32_t(v), l, *i.second32, o, *i.mask32); }},
    {"findRightOtherBInMask", Dir::Right, 1, 1, 4, 4, true, false, [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) { return findRightOtherBInMask(*i.target32, std::uint32_t(v), std::uint32_t(m), l, *i.second32, o, *i.mask32); }},
    {"findRightOtherBPlainInMask", Dir::Right, 1, 0, 4, 4, true, true, [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) { return findRightOtherBPlainInMask(*i.target32, std::uint32_t(v), l, *i.second32, o, *i.mask32); }},
    {"findTopOtherBInMask", Dir::Top, 1, 1, 4, 4, true, false, [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) { return findTopOtherBInMask(*i.target32, std::uint32_t(v), std::uint32_t(m), l, *i.second32, o, *i.mask32); }},
    {"findTopOtherBPlainInMask", Dir::Top, 1, 0, 4, 4, true, true, [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) { return findTopOtherBPlainInMask(*i.target32, std::uint32_t(v), l, *i.second32, o, *i.mask32); }},
    };
    return forms;
}

// Searches allForms first and maskedForms second and returns a reference into those static tables,
// which stays valid for the whole run. The name must match completely, including the order of
// Plain and 8.
inline const Form& formNamed(const std::string& name)
{
    for (const Form& f : allForms())
        if (name == f.name)
            return f;
    for (const Form& f : maskedForms())
        if (name == f.name)
            return f;
    // ADD_FAILURE marks the test as failed but does not leave the function, so a reference still
    // has to be returned. The first row serves for that, and results computed with it mean
    // nothing.
    ADD_FAILURE() << "no form " << name;
    return allForms().front();
}

// A rectangle with inclusive edges in 64 bits. The width matters because rectangle edges, list
// offsets and placements are added up before they are clipped.
struct Area {
    std::int64_t left, top, right, bottom;
    // Equal edges are valid, as they describe one column or one row.
    bool valid() const { return left <= right && top <= bottom; }
};

// Areas that do not meet give crossed edges, not an error: columns 0 to 9 and 20 to 29 give left
// 20 and right 9. The caller has to test valid() before using the result.
inline Area intersect(const Area& a, const Area& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// For these two directions the outermost match has the largest coordinate, for Left and Top the
// smallest.
inline bool keepsLarger(Dir d) { return d == Dir::Bottom || d == Dir::Right; }

// Combines the answers of several rectangles into one. INT_MIN marks an extent that is still
// unset, so the first answer is taken in any direction. For Top, the answers 12, 20 and 5 in turn
// leave 12, 12 and 5.
inline void merge(std::int32_t& extent, std::int64_t found, Dir d)
{
    if (extent == INT_MIN || (keepsLarger(d) ? found > extent : found < extent))
        extent = std::int32_t(found);
}

// The compare of a form: the bits taken of the tested pixel and the value
// they must equal (or differ from). Trivial masks and the plain forms take
// every bit; an 8-bit mask over 32-bit pixels takes low-byte bits.
struct Compare {
    // value holds no bit outside mask. A stray bit there would make the test (pixel & mask) ==
    // value impossible to meet.
    std::uint32_t mask, value;
};

// Turns the value and mask given to a form into the comparison the reference makes. Two widths
// take part: the mask is cut to the searched pixel's width, while a full comparison covers the
// tested pixel's width.
inline Compare compareOf(const Form& f, std::uint32_t value, std::uint32_t mask)
{
    const std::uint32_t maskOnes = f.targetBytes == 1 ? 0xFFu : 0xFFFFFFFFu;
    const std::uint32_t keyOnes = f.keyBytes == 1 ? 0xFFu : 0xFFFFFFFFu;
    // The cut must come before the tests for a trivial mask. For an 8-bit image 0x00FFFFFF becomes
    // 0xFF, which then counts as all ones; uncut it would be taken for a partial mask.
    mask &= maskOnes;
    // Mask 0 is treated as all ones, not as "compare nothing". The result uses keyOnes, so a byte
    // mask of 0xFF over 32-bit tested pixels compares all 32 bits.
    if (f.plain || mask == 0 || mask == maskOnes)
        return {keyOnes, value & keyOnes};
    // With mask 0x0F and value 0x12345678 this gives {0x0F, 0x08}: the pixel's low four bits must
    // equal 8.
    return {mask, value & mask};
}

// The reference of one form. tested is the grid whose pixels are compared:
// the searched image's own, or the second image's, placed by at as
// offsetOf places it. Blocks are placed from target's own row addresses.
//
// With a mask grid (the InMask forms) a pixel counts only where the mask
// pixel at its own position has every bit set, and the work is clipped to
// the mask's size.
template <class Pixel, class Key>
std::int32_t reference(const Form& f, const ImageSource<Pixel, 1>& target, const Grid<Key>& tested, const Compare& c,
                       const RectList& list, const SIMD::Point& at, const Grid<Pixel>* maskGrid = nullptr)
{
    // Both types with a single rectangle read the placement point in a different way from the
    // lists of rectangles; see the computation of sx and sy.
    const bool single = list.type == RectList::OneRect || list.type == RectList::OneRectWithOffset;
    const SIMD::Point o = RasterTest::listOffsetOf(list);
    // The distance from a searched pixel to the tested one. It stays 0 for forms that test the
    // searched image itself.
    std::int64_t sx = 0, sy = 0;
    if (f.second) {
        // With one rectangle, at is the second-image pixel paired with the rectangle's own
        // top-left corner: at (0, 0) and left 10 give sx = -10, so column 23 is tested at column
        // 13. With a list of rectangles at is the distance itself. The list's offset is not
        // subtracted, so a moved single rectangle pairs its moved corner with at plus that offset.
        sx = single ? std::int64_t(at.x()) - list.rect.left() : at.x();
        sy = single ? std::int64_t(at.y()) - list.rect.top() : at.y();
    }
    // Decides whether one searched position counts. It does no bounds checks: x and y must come
    // from the clipped area below, which keeps all three reads inside their grids.
    const auto qualifies = [&](std::int64_t x, std::int64_t y) {
        // The mask is read at the searched position, without the displacement. The outer cast is
        // needed for 8-bit pixels: ~ works on int and gives -1, which a byte promoted to int never
        // equals.
        if (maskGrid && maskGrid->at(std::int32_t(x), std::int32_t(y)) != Pixel(~Pixel(0)))
            return false;
        const Key p = tested.at(std::int32_t(x + sx), std::int32_t(y + sy));
        // The inner test asks for equality, the outer one whether that is what the form selects. A
        // pixel that differs gives false, which qualifies when equal is false.
        return ((p & c.mask) == c.value) == f.equal;
    };
    // The number of pixels in a 32-byte block of the searched image: 32 for one byte, 8 for four.
    const std::int64_t width = 32 / f.targetBytes;
    std::int32_t extent = INT_MIN;
    // Each rectangle is searched by itself and its answer merged afterwards. That matters for the
    // grained forms, since their blocks depend on the clipped edges of the rectangle at hand.
    for (const SIMD::Rect& r : RasterTest::rectsOf(list)) {
        if (!r.isValid())
            continue;
        // The offset is widened before the addition, so the sum cannot overflow int. The moved
        // rectangle is then clipped to the searched image.
        Area a = intersect({r.left() + std::int64_t(o.x()), r.top() + std::int64_t(o.y()),
                            r.right() + std::int64_t(o.x()), r.bottom() + std::int64_t(o.y())},
                           {0, 0, target.width() - 1, target.height() - 1});
        // The tested grid's bounds are moved back into searched coordinates, so that x + sx stays
        // between 0 and tested.width - 1. With sx = -10 and a width of 64 this allows columns 10
        // to 73.
        a = intersect(a, {-sx, -sy, tested.width - 1 - sx, tested.height - 1 - sy});
        if (maskGrid)
            a = intersect(a, {0, 0, maskGrid->width - 1, maskGrid->height - 1});
        // A rectangle that was clipped away contributes nothing. Leaving here also guarantees the
        // grained code a top row that exists in the image.
        if (!a.valid())
            continue;
        if (f.dir == Dir::Bottom || f.dir == Dir::Top) {
            // Rows are visited from the searched edge inwards, down from the top or up from the
            // bottom, so the first row with a hit is the outermost one of this rectangle.
            for (std::int64_t i = 0; i <= a.bottom - a.top; ++i) {
                const std::int64_t y = f.dir == Dir::Top ? a.top + i : a.bottom - i;
                bool hit = false;
                // One qualifying pixel settles the row, so the scan stops there; which column it
                // was does not matter.
                for (std::int64_t x = a.left; x <= a.right && !hit; ++x)
                    hit = qualifies(x, y);
                if (hit) {
                    merge(extent, y, f.dir);
                    // Ends the walk through this rectangle only. The following rectangles may
                    // still hold a row further out, which merge then prefers.
                    break;
                }
            }
            // Row searches are finished here and never reach the block step, which is why exact
            // has no effect on them.
            continue;
        }
        // A negative column means no match yet. That is unambiguous, as the area was clipped to
        // columns of 0 and above.
        std::int64_t column = -1;
        // The condition on column stops the walk after the first column with a match, counted from
        // the searched edge. Within that column the inner loop runs on, but can only store the
        // same x again.
        for (std::int64_t i = 0; i <= a.right - a.left && column < 0; ++i) {
            const std::int64_t x = f.dir == Dir::Left ? a.left + i : a.right - i;
            for (std::int64_t y = a.top; y <= a.bottom; ++y)
                if (qualifies(x, y))
                    column = x;
        }
        if (column < 0)
            continue;
        // The inexact forms report the edge of a full block that holds the match, and the exact
        // column where no full block does. The steps below rebuild that from the found column.
        if (!f.exact) {
            // Alignment is taken from the top row of the clipped area and applied to all its rows,
            // even if the stride gives lower rows another alignment. Using the row of the match
            // instead would place the blocks differently for such images.
            const auto topRow = reinterpret_cast<std::uintptr_t>(target.row(std::int32_t(a.top)));
            // True where a pixel of the top row begins on a 32-byte boundary.
            const auto aligned = [&](std::int64_t x) { return (topRow + std::uintptr_t(x * f.targetBytes)) % 32 == 0; };
            if (f.dir == Dir::Left) {
                // Blocks for the left search begin at the first aligned column. If there is none,
                // first ends at a.right + 1 and the column stays exact.
                std::int64_t first = a.left;
                while (first <= a.right && !aligned(first))
                    ++first;
                // A match before the first aligned column belongs to no full block and keeps its
                // exact column.
                if (column >= first) {
                    // The integer division rounds down to the start of the block. With first = 8,
                    // blocks of 8 and a match in column 21, this is 8 + 13 / 8 * 8 = 16.
                    const std::int64_t start = first + (column - first) / width * width;
                    // The block must fit into the area as a whole. In the example above it ends at
                    // column 23; with a right edge of 22 the answer would stay 21.
                    if (start + width - 1 <= a.right)
                        column = start;
                }
            } else {
                // The right search counts its blocks back from the right, so it needs the last
                // column whose successor is aligned. With an aligned row and a right edge of 50,
                // column 48 is aligned and last becomes 47.
                std::int64_t last = a.right;
                // Without any boundary in the area the loop ends at a.left - 1. No match can lie
                // that far left, so the column stays exact.
                while (last >= a.left && !aligned(last + 1))
                    --last;
                // Matches to the right of the last boundary lie in the ragged end of the row and
                // are reported exactly.
                if (column <= last) {
                    // Rounds up to the end of the block. With last = 47 and blocks of 8, a match
                    // in column 36 gives 47 - 11 / 8 * 8 = 39.
                    const std::int64_t end = last - (last - column) / width * width;
                    // The counterpart of the fit test for the left search: a block that would
                    // begin before a.left is not a full one, so the exact column is kept.
                    if (end - width + 1 >= a.left)
                        column = end;
                }
            }
        }
        // The column is merged after rounding, so the final answer can be a block edge from one
        // rectangle set against an exact column from another.
        merge(extent, column, f.dir);
    }
    return extent;
}

// The pixels of one check: searched and second images of both widths, the
// value and channel masks the forms are run with.
struct Pixels {
    // The order of these four grids is relied on by sparsePixels, which fills them by position.
    // Searched and second grids of one width have the same type, so the compiler would not notice
    // a swap.
    Grid<std::uint8_t> target8, second8;
    Grid<std::uint32_t> target32, second32;
};

// Mostly the value with rare other pixels (sparse for the differs forms),
// or mostly others with rare values (sparse for the equal forms); the
// others share the value's low byte now and then, so partial masks see
// both answers.
template <class T>
Grid<T> sparseGrid(RasterTest::Random& random, std::int32_t w, std::int32_t h, T value, bool rareValue, int rarity)
{
    Grid<T> grid(w, h);
    for (T& p : grid.pixels) {
        // True for about one pixel in rarity, which must not be 0.
        const bool rare = random() % rarity == 0;
        // The same three draws are made for each pixel, whatever their outcome. One seed therefore
        // marks the same pixels as rare for either setting of rareValue.
        T other = T(random());
        // About a third of the other pixels take over the value's low byte, so they equal the
        // value under mask 0x0F but differ from it as whole 32-bit pixels. In an 8-bit grid the
        // low byte is the whole pixel, so there such a pixel equals the value outright.
        if (random() % 3 == 0)
            other = T((other & ~T(0xFF)) | (value & 0xFF));
        // With rareValue set, the rare pixels get the value and the rest something else; without
        // it the two are exchanged.
        p = rare == rareValue ? value : other;
    }
    return grid;
}

// Draws the four grids of one check from a single random sequence. The 8-bit grids use the value's
// low byte, which is also what the 8-bit forms compare with.
inline Pixels sparsePixels(RasterTest::Random& random, std::int32_t w, std::int32_t h, std::uint32_t value,
                           bool rareValue, int rarity)
{
    // The items of a braced list are evaluated from left to right, so the grids use the sequence
    // in a fixed order and one seed gives the same pixels each time. Searched and second image are
    // separate draws and differ, so a form that read the wrong one would be noticed.
    return {sparseGrid<std::uint8_t>(random, w, h, std::uint8_t(value), rareValue, rarity),
            sparseGrid<std::uint8_t>(random, w, h, std::uint8_t(value), rareValue, rarity),
            sparseGrid<std::uint32_t>(random, w, h, value, rareValue, rarity),
            sparseGrid<std::uint32_t>(random, w, h, value, rareValue, rarity)};
}

} // namespace ExtentTest
