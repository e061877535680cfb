// What every colour model of four single-precision floats shares: the view
// over a 16-byte block owned by somebody else, validity tests, clamps, the
// 8-bit form, equality, the extremes of the colour components and blends.
//
// Element order in every model: element 3 the first component (red, cyan,
// hue), element 2 the second, element 1 the third, element 0 alpha.
//
// The 8-bit form of x is the integer nearest to x * 255 (single precision),
// halves to even; the way back is n / 255. Setters assert their ranges and
// never clamp; conversions and blends clamp their results to 0..1.
#pragma once

#include "lib/simd/coordinate/register_types.h"

#include <array>
#include <cstdint>

namespace SIMD {

class ColorBase32fx4 {
public:
    // block: four floats aligned to 16 bytes, owned by the caller.
    explicit ColorBase32fx4(float* block) : block_(block) {}

    // The block this view works on.
    float* data() const { return block_; }
    // A copy of the four elements.
    TypeXmmF block() const;

    // True when no element is above 1 and none below 0 (NaN passes).
    static bool isValid(const TypeXmmF& block);
    // True when no element is above 255 and none below 0.
    static bool isValid(const TypeXmmI& vector);
    // Each element to 0..1; NaN becomes 0.
    static void clamp(TypeXmmF& block);
    // Each element to 0..255.
    static void clamp8(TypeXmmI& vector);
    // The four floats n / 255.
    static TypeXmmF from8(const TypeXmmI& vector);
    // The 8-bit form of the four elements.
    TypeXmmI to8() const;

    // IEEE equality of all four elements.
    bool equals(const TypeXmmF& block) const;
    // All four elements equal the integers taken as floats, unscaled.
    bool equals8(const TypeXmmI& vector) const;
    void clear();

    // Extremes of the three colour components; alpha is ignored.
    float max() const;
    float min() const;
    std::int32_t max8() const;
    std::int32_t min8() const;

    float alpha() const;
    std::int32_t alpha8() const;
    void setAlpha(float a);
    void setAlpha8(std::int32_t a);

    // Hue 0..1 of r, g, b with largest value M and chroma C (C not 0).
    static float hueOf(float r, float g, float b, float M, float C);
    // The view becomes fore laid over back; either may be this view's block.
    void blend(const TypeXmmF& fore, const TypeXmmF& back);
    // The view becomes the fore colour that, laid over back, gives color.
    // False, view unchanged, when no such colour exists.
    bool unblend(const TypeXmmF& color, const TypeXmmF& back);

protected:
    float element(int index) const { return block_[index]; }
    std::int32_t element8(int index) const;
    void setElement8(int index, std::int32_t n);
    void store(const TypeXmmF& block);
    // The 8-bit form of any block.
    static TypeXmmI blockTo8(const TypeXmmF& block);

    // The shared bodies of the models' named members. Components go in
    // model order: first, second, third (elements 3, 2, 1), then alpha.
    // A failed range check is reported with the condition text the caller
    // passes (written with its own parameter's name); the value is then
    // written as given.
    using Conditions = std::array<const char*, 4>;
    static void split(const TypeXmmF& block, float& first, float& second, float& third, float& a);
    static void split8(const TypeXmmI& vector, std::int32_t& first, std::int32_t& second, std::int32_t& third,
                       std::int32_t& a);
    void setChecked(int index, float x, const char* condition);
    void setChecked8(int index, std::int32_t n, const char* condition);
    void setAllChecked(float first, float second, float third, float a, const Conditions& conditions);
    void setAllChecked8(std::int32_t first, std::int32_t second, std::int32_t third, std::int32_t a,
                        const Conditions& conditions);
    void assignChecked(const TypeXmmF& block, const char* condition);
    void assignChecked8(const TypeXmmI& vector, const char* condition);

    // Component models: each component x becomes 1 - x (255 - n in the
    // 8-bit form), alpha stays.
    float inverted(int index) const { return 1.0f - element(index); }
    std::int32_t inverted8(int index) const { return 255 - element8(index); }
    TypeXmmF invertedBlock() const;
    // The three components exactly equal.
    bool componentsEqual() const { return element(3) == element(2) && element(2) == element(1); }

    // Hue models (hue in element 3): the hue half a turn away, and the
    // block or the components with it. turnedBlock reports a result out of
    // range with condition.
    static float turnedHue(float h) { return h >= 0.5f ? h - 0.5f : h + 0.5f; }
    static std::int32_t turnedHue8(std::int32_t h) { return h >= 128 ? h - 128 : h + 128; }
    TypeXmmF turnedBlock(const char* condition) const;
    void getTurned(float& h, float& second, float& third, float& a) const;
    void getTurned8(std::int32_t& h, std::int32_t& second, std::int32_t& third, std::int32_t& a) const;
    // Saturation (element 2) exactly 0 or 1, or the third component exactly 0.
    bool isHueBoundary() const;

private:
    float* block_;
};

} // namespace SIMD
