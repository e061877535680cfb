// The centred text format and the slot that keeps one per size.
#include "d2d/center_text_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using namespace Kestrova;

namespace {

constexpr FLOAT notANumber = std::numeric_limits<FLOAT>::quiet_NaN();

// A held format that says when it is deleted (a new one may take its
// address, so the address cannot tell).
struct HeldFormat : D2DCenterTextFormat {
    // Made with wrapping on, while the tests ask for none, so the wrapping read back later tells a
    // kept format from a new one.
    HeldFormat(CRenderTarget& target, FLOAT size, bool& deleted)
        : D2DCenterTextFormat(&target, QStringLiteral("Verdana"), size, DWRITE_FONT_WEIGHT_NORMAL,
                              DWRITE_FONT_STYLE_NORMAL, DWRITE_FONT_STRETCH_NORMAL, QStringLiteral("ja-jp"), nullptr,
                              DWRITE_WORD_WRAPPING_WRAP),
          deleted_(deleted)
    {
    }
    ~HeldFormat() override { deleted_ = true; }
    // Refers to a flag in the test, which must outlive the format because the destructor writes to
    // it.
    bool& deleted_;
};

} // namespace

// Starts from a null slot, so the call has to create the format. The target is given no pixels,
// and the format must be valid all the same.
TEST(CenterTextFormat, MadeCentredWithoutAutomaticDestruction)
{
    CBitmapRenderTarget target;
    D2DCenterTextFormat* slot = nullptr;
    const FLOAT size = 18;
    const auto weight = DWRITE_FONT_WEIGHT(950);
    const auto style = DWRITE_FONT_STYLE_ITALIC;
    const auto stretch = DWRITE_FONT_STRETCH_NORMAL;
    const auto wrapping = DWRITE_WORD_WRAPPING_NO_WRAP;
    EXPECT_TRUE(
        EnsureCenterTextFormat(slot, target, QStringLiteral("Caladea"), size, weight, style, stretch, wrapping));
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->IsValid());
    EXPECT_FALSE(slot->IsAutoDestroy()) << "its owner deletes it";
    EXPECT_EQ(slot->GetFontSize(), 18.0f);
    EXPECT_EQ(slot->GetTextAlignment(), DWRITE_TEXT_ALIGNMENT_CENTER);
    EXPECT_EQ(slot->GetParagraphAlignment(), DWRITE_PARAGRAPH_ALIGNMENT_CENTER);
    EXPECT_EQ(slot->GetWordWrapping(), DWRITE_WORD_WRAPPING_NO_WRAP);
    EXPECT_EQ(slot->localeName(), QString()) << "always an empty locale name";
    EXPECT_EQ(slot->fontCollection(), nullptr) << "always the system's fonts";
    // The mask leaves other text flags out of the comparison; both centring bits must be set.
    EXPECT_EQ(slot->textFlags() & (Qt::AlignHCenter | Qt::AlignVCenter), int(Qt::AlignHCenter | Qt::AlignVCenter));
    delete slot;
}

// Each case puts a held format in the slot and asks for another family, weight, style, stretch and
// wrapping. Only a different size may replace it.
TEST(CenterTextFormat, HeldFormatKeptUnlessTheSizeDiffers)
{
    struct Case {
        const char* name;
        FLOAT heldSize;
        bool heldDestroyed; // its text format no longer exists
        FLOAT wanted;
        bool sameObject;
        FLOAT sizeAfter;
        bool validAfter;
    };
    // 12 against 12.001 must replace, so sizes are compared without tolerance. The NaN rows must
    // keep the held format although NaN != 12 is true in C++, so a plain != test would fail them.
    // In the last row 40 differs from 12, yet the destroyed format stays, still reporting size 12
    // and still invalid.
    const Case cases[] = {
        {"same size, other family and wrapping", 12, false, 12, true, 12, true},
        {"another size replaces it", 12, false, 13, false, 13, true},
        {"a fraction apart is another size", 12, false, 12.001f, false, 12.001f, true},
        {"NaN wanted counts as equal", 12, false, notANumber, true, 12, true},
        {"NaN held counts as equal", notANumber, false, 30, true, notANumber, true},
        {"without its text format neither replaced nor rebuilt", 12, true, 40, true, 12, false},
    };
    for (const Case& c : cases) {
        CBitmapRenderTarget target;
        bool deleted = false;
        D2DCenterTextFormat* held = new HeldFormat(target, c.heldSize, deleted);
        if (c.heldDestroyed)
            held->Destroy();
        D2DCenterTextFormat* slot = held;
        const FLOAT wanted = c.wanted;
        const auto weight = DWRITE_FONT_WEIGHT_BOLD;
        const auto style = DWRITE_FONT_STYLE_OBLIQUE;
        const auto stretch = DWRITE_FONT_STRETCH(7);
        const auto wrapping = DWRITE_WORD_WRAPPING_NO_WRAP;
        EXPECT_TRUE(
            EnsureCenterTextFormat(slot, target, QStringLiteral("Caladea"), wanted, weight, style, stretch, wrapping))
            << c.name;
        ASSERT_NE(slot, nullptr) << c.name;
        // The flag is set by the held format's destructor, so it shows a replacement even if the
        // new object has the same address.
        EXPECT_EQ(!deleted, c.sameObject) << c.name;
        if (!deleted) {
            EXPECT_EQ(slot, held) << c.name;
        }
        const FLOAT size = slot->GetFontSize();
        // NaN is unequal even to itself, so an expected NaN has to be checked with isnan.
        EXPECT_TRUE(std::isnan(c.sizeAfter) ? std::isnan(size) : size == c.sizeAfter) << c.name;
        EXPECT_EQ(slot->IsValid(), c.validAfter) << c.name;
        // A kept format ignores the wrapping asked for; a replacement takes it.
        if (c.sameObject)
            EXPECT_EQ(slot->GetWordWrapping(), DWRITE_WORD_WRAPPING_WRAP) << c.name << ": kept as it was made";
        else
            EXPECT_EQ(slot->GetWordWrapping(), DWRITE_WORD_WRAPPING_NO_WRAP) << c.name;
        delete slot; // a replaced format was deleted by the call
    }
}
