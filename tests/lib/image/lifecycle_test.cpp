// The wrapper model and lifecycle: start values, memory figures, rectangle
// lists, Create's checks and options, Destroy, CopyFrom, Swap (its masks
// and view-mode colours follow the exchanged state), view modes and their
// protection, and the one trace name a failing call leaves (also while a
// thread ends).
#include "support/image_test_support.h"

#include "common/product/product.h"
#include "lib/simd/image/base/raster_operation/rect_list.h"

#include <gtest/gtest.h>

#include <thread>

using namespace imagetest;
using Kestrova::ImgOption;
using Kestrova::ViewBitmap;
using Kestrova::ViewBitmap8;

namespace {

// Checks what a wrapper holds after it is made, created, copied, swapped, switched between view
// modes or destroyed, and what a failing call leaves behind. The seven colours below are the set
// that view mode 1 puts into the 32-bit wrapper's view-mode, protected and selected colours, so
// the copy, swap and mode tests compare against them. Failures are caught through thrownBy, which
// yields the message and the trace names. The last test repeats a failing Create from a
// thread-local destructor, handing its result back through a global pointer.
const std::set<std::uint32_t> traceColors = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFF00FFFFu,
                                             0xFFFF00FFu, 0xFFFFFF00u, 0xFF000000u};

} // namespace

TEST(Lifecycle, StartValuesAndFigures)
{
    ViewBitmap w;
    EXPECT_EQ(w.eraseValue, 0u);
    EXPECT_EQ(w.maskOffValue, 0u);
    EXPECT_EQ(w.maskOnValue, 0xFFFFFFFFu);
    EXPECT_EQ(w.viewMode, 3);
    EXPECT_EQ(w.selectionState, 0u);
    EXPECT_EQ(w.maskMode, 1);
    EXPECT_FALSE(w.HasBitmap());
    // The figure drops to 0 once the wrapper is complete. With true the mask counts too: 16
    // without an image, 12 with an image but no selection, 0 after SelectAll. With false the image
    // alone is enough.
    EXPECT_EQ(w.CheckParts(true), 16u);
    EXPECT_EQ(w.CheckParts(false), 4u);
    EXPECT_EQ(w.BytesPerPixel(false), 4u);
    EXPECT_EQ(w.BytesPerPixel(true), 8u);
    ViewBitmap8 w8;
    EXPECT_EQ(w8.maskOnValue, 255);
    EXPECT_EQ(w8.viewMode, 3);

    w.Create(10, 10, nullptr);
    EXPECT_EQ(w.CheckParts(true), 12u);
    EXPECT_EQ(w.CheckParts(false), 0u);
    w.SelectAll();
    EXPECT_EQ(w.CheckParts(true), 0u);

    w.SetPath("a/b.png");
    // Passing the wrapper its own path must leave the text whole, even though source and target
    // are the same string.
    w.SetPath(w.path);
    EXPECT_EQ(w.path, "a/b.png");

    // The invalid rectangle in the middle is dropped, so two of three remain in their order, and
    // the single rect stays at its default.
    const SIMD::Raster::RectList list(
        std::vector<SIMD::Rect>{SIMD::Rect(1, 2, 3, 4), SIMD::Rect(), SIMD::Rect(5, 6, 7, 8)});
    EXPECT_EQ(list.type, 2);
    EXPECT_EQ(list.rect, SIMD::Rect());
    EXPECT_EQ(list.rects, (std::vector<SIMD::Rect>{SIMD::Rect(1, 2, 3, 4), SIMD::Rect(5, 6, 7, 8)}));
}

TEST(Lifecycle, CreateChecksAndOptions)
{
    const std::uint32_t largest = std::uint32_t(Kestrova::key_Celvane_MaxBitmapPixel);
    struct Case {
        std::uint32_t width, height;
        const char* error;
    };
    // Each side is checked on its own and the limit itself is allowed: largest x 1 passes, while
    // largest + 1 fails on either side.
    const std::vector<Case> cases = {
        {0, 5, "width == 0"},
        {5, 0, "height == 0"},
        {largest + 1, 1, "MaxBitmapPixel < width"},
        {1, largest + 1, "MaxBitmapPixel < height"},
        {largest, 1, ""},
    };
    for (const Case& c : cases) {
        ViewBitmap w;
        // Gives the wrapper an image first, so the check below also shows that a refused Create
        // drops the old image and does not keep it.
        w.Create(4, 4, nullptr);
        const Thrown thrown = thrownBy([&] { w.Create(c.width, c.height, nullptr); });
        EXPECT_EQ(thrown.what, c.error);
        EXPECT_EQ(w.HasBitmap(), thrown.what.empty()) << "a failed check leaves no image";
        if (!thrown.what.empty()) {
            EXPECT_TRUE(thrown.invalidArgument);
            EXPECT_EQ(thrown.trace, QStringList{"ImgBase"});
        }
    }

    ViewBitmap w;
    w.viewMode = 2;
    w.Create(SIMD::Size(3, 2), nullptr);
    EXPECT_EQ(w.viewMode, 2) << "no option keeps the mode";
    ImgOption option;
    option.viewMode = 1;
    option.fillImage = true;
    option.fillValue = 0x12345678u;
    w.Create(5, 3, &option);
    EXPECT_EQ(w.viewMode, 1);
    EXPECT_EQ(option.viewMode, 1);
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 5; ++x)
            ASSERT_EQ(pixelAt(w, x, y), 0x12345678u);
    ViewBitmap8 w8;
    w8.Create(5, 3, &option);
    // The 8-bit wrapper keeps only the low byte of the fill value, 0x78 of 0x12345678. Row 2,
    // column 4 is the last pixel of the 5 x 3 image.
    EXPECT_EQ(w8.image.source().row(2)[4], 0x78);

    // An invalid mode in the option throws after the pixels are made.
    option.viewMode = 4;
    EXPECT_EQ(thrownBy([&] { w.Create(2, 2, &option); }).what, "ViewModeMax <= viewMode");
}

TEST(Lifecycle, DestroyCopyFrom)
{
    ViewBitmap a;
    fillWrapper(a, 6, 4, [](std::int32_t x, std::int32_t y) { return std::uint32_t(x + 10 * y); });
    a.SelectAll();
    // The argument decides about the selection: false removes the image and keeps the region, true
    // removes both.
    a.Destroy(false);
    EXPECT_FALSE(a.HasBitmap());
    EXPECT_NE(a.selection.GetSafeHandle(), nullptr);
    a.Create(6, 4, nullptr);
    a.Destroy(true);
    EXPECT_EQ(a.selection.GetSafeHandle(), nullptr);

    ViewBitmap source;
    fillWrapper(source, 6, 4, [](std::int32_t x, std::int32_t y) { return std::uint32_t(x + 10 * y); });
    source.SetViewMode(1);
    source.image.premultiplied() = true;
    source.path = "source";
    ViewBitmap copy;
    copy.path = "copy";
    copy.CopyFrom(source, true);
    // Pixels hold x + 10 * y, so (5, 3), the last one, must read 35.
    EXPECT_EQ(pixelAt(copy, 5, 3), 35u);
    EXPECT_EQ(copy.viewMode, 1);
    EXPECT_EQ(copy.protectedColors, traceColors);
    // The path is not part of what is copied.
    EXPECT_EQ(copy.path, "copy");
    EXPECT_TRUE(copy.image.premultiplied()) << "the copy's pixels keep their meaning";
    // Copying a wrapper onto itself must not destroy the image before it is read.
    copy.CopyFrom(copy, true);
    EXPECT_TRUE(copy.HasBitmap());

    ViewBitmap empty;
    // The failing copy still costs the target its image, so a caller cannot count on the old
    // pixels after the exception.
    const Thrown thrown = thrownBy([&] { copy.CopyFrom(empty, true); });
    EXPECT_EQ(thrown.what, "!bmp.HasBitmap");
    EXPECT_FALSE(copy.HasBitmap());
}

TEST(Lifecycle, SwapExchangesStateAndRebuildsMasks)
{
    // The two wrappers differ in size, view mode, mask mode, path and premultiplied flag, so any
    // state left behind by the exchange shows up below.
    ViewBitmap a, b;
    fillWrapper(a, 12, 9, [](std::int32_t x, std::int32_t) { return x < 6 ? 0xFFFF0000u : 0xFFFFFFFFu; });
    fillWrapper(b, 20, 5, [](std::int32_t, std::int32_t y) { return y < 2 ? 0xFF000000u : 0xFF123456u; });
    a.SetViewMode(1);
    a.SelectAll();
    a.path = "a";
    a.image.premultiplied() = true;
    b.SelectColor(0xFF123456u);
    b.SetMaskMode(0);
    b.SelectAll();
    b.path = "b";
    a.Swap(b);

    // Regions are not exchanged: both wrappers come out without a selection.
    EXPECT_EQ(a.selection.GetSafeHandle(), nullptr);
    EXPECT_EQ(b.selection.GetSafeHandle(), nullptr);
    EXPECT_EQ(a.path, "b");
    EXPECT_EQ(b.path, "a");
    EXPECT_EQ(a.viewMode, 3);
    EXPECT_EQ(b.viewMode, 1);
    EXPECT_EQ(a.maskMode, 0);
    EXPECT_EQ(b.maskMode, 1);
    EXPECT_EQ(a.image.source().width(), 20);
    EXPECT_FALSE(a.image.premultiplied());
    EXPECT_TRUE(b.image.premultiplied());
    EXPECT_TRUE(a.viewModeColors.empty());
    EXPECT_EQ(b.viewModeColors, traceColors);

    // Each mask equals what a fresh rebuild of the new state gives.
    for (ViewBitmap* w : {&a, &b}) {
        // Builds the expected mask from scratch with the same size, pixels, selected colours and
        // mask mode. UpdateMask has to come last, since it works from the values set before it.
        // The new wrapper has no region, which matches the swapped ones.
        ViewBitmap fresh;
        fresh.Create(std::uint32_t(w->image.source().width()), std::uint32_t(w->image.source().height()), nullptr);
        fresh.image.source().copyPixelsFrom(w->image.source());
        fresh.selectedColors = w->selectedColors;
        fresh.maskMode = w->maskMode;
        fresh.UpdateMask(fresh.image.source().rect());
        ASSERT_EQ(w->mask.source().isValid(), fresh.mask.source().isValid());
        // When neither wrapper has a mask there is nothing to compare.
        if (!fresh.mask.source().isValid())
            continue;
        ASSERT_EQ(w->mask.source().rect(), fresh.mask.source().rect());
        for (std::int32_t y = 0; y < fresh.image.source().height(); ++y)
            for (std::int32_t x = 0; x < fresh.image.source().width(); ++x)
                ASSERT_EQ(maskAt(*w, x, y), maskAt(fresh, x, y)) << x << ", " << y;
    }
}

TEST(ViewModes, ProtectionFollowsTheMode)
{
    ViewBitmap w;
    fillWrapper(w, 8, 8, [](std::int32_t x, std::int32_t) { return x < 4 ? 0xFFFF0000u : 0xFF808080u; });
    w.SetViewMode(1);
    EXPECT_EQ(w.viewModeColors, traceColors);
    EXPECT_EQ(w.protectedColors, traceColors);
    EXPECT_EQ(w.selectedColors, traceColors);
    w.ProtectColor(0xFF808080u);
    // Setting the mode that is already active returns without rebuilding the colours, which is why
    // the added gray survives here and goes only with the change to mode 3.
    w.SetViewMode(1);
    EXPECT_EQ(w.protectedColors.count(0xFF808080u), 1u) << "the same mode changes nothing";
    w.SetViewMode(3);
    EXPECT_TRUE(w.protectedColors.empty()) << "the user's colour goes too";
    EXPECT_TRUE(w.selectedColors.empty());
    EXPECT_TRUE(w.viewModeColors.empty());

    // Modes 0 to 3 are valid, so 4 and -1 are the nearest refused values. The old mode must
    // survive the exception.
    for (const auto& [mode, text] : {std::pair{4, "ViewModeMax <= viewMode"}, std::pair{-1, "viewMode < 0"}}) {
        // Before C++20 a lambda cannot capture a structured binding, so the mode is copied into m.
        const Thrown thrown = thrownBy([&, m = mode] { w.SetViewMode(m); });
        EXPECT_EQ(thrown.what, text);
        EXPECT_EQ(w.viewMode, 3);
    }
    w.ProtectColor(0xFF808080u);
    // Rebuilds the protection from the current mode. Mode 3 brings no colours of its own, so the
    // gray just added is lost.
    w.ApplyViewModeProtection();
    EXPECT_TRUE(w.protectedColors.empty());

    ViewBitmap8 w8;
    w8.Create(4, 4, nullptr);
    w8.AddProtectedColor(7);
    w8.SetViewMode(1);
    // For 8-bit pixels mode 1 has no colours either, yet the change still clears the protected 7.
    EXPECT_TRUE(w8.protectedColors.empty());
    EXPECT_TRUE(w8.viewModeColors.empty());
}

namespace {

// What a wrapper did in the destructor of a thread-local object.
struct AtThreadEnd {
    bool created = false;
    Thrown thrown;
};
// Set before the thread starts and read in its thread-local destructor, so the object it points to
// must live until the join.
AtThreadEnd* atThreadEnd = nullptr;

struct UsesWrapperAtThreadEnd {
    // Runs after the thread's function has returned. The first Create shows that a wrapper still
    // works then, the second that a failure is still reported.
    ~UsesWrapperAtThreadEnd()
    {
        ViewBitmap w;
        w.Create(4, 4, nullptr);
        atThreadEnd->created = w.HasBitmap();
        atThreadEnd->thrown = thrownBy([&] { w.Create(0, 5, nullptr); });
    }
};

} // namespace

// A wrapper used while its thread ends, after the thread-local objects made
// later than its user are gone (those of the error frames among them): its
// members still run and a failing call still leaves one trace name. The
// same holds for wrappers in statics destroyed after main returns.
TEST(Lifecycle, WrapperUsedWhileItsThreadEnds)
{
    AtThreadEnd result;
    atThreadEnd = &result;
    std::thread([] {
        // Made first, so destroyed after everything the calls below make.
        thread_local UsesWrapperAtThreadEnd late;
        ViewBitmap early;
        early.Create(2, 2, nullptr);
        // join returns only after the thread's thread-local destructors have run, so result is
        // complete when it is read below.
        early.SelectAll();
    }).join();
    atThreadEnd = nullptr;
    EXPECT_TRUE(result.created);
    EXPECT_EQ(result.thrown.what, "width == 0");
    EXPECT_EQ(result.thrown.trace, QStringList{"ImgBase"});
}
