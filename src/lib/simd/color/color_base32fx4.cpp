// The operations every colour model shares: checks, clamps, the 8-bit form,
// equality, extremes, the hue of a red-green-blue triple, the blends, and
// the bodies of the models' component members and complements.
#include "lib/simd/color/color_base32fx4.h"

#include "lib/simd/color/color_model_support.h"
#include "lib/simd/error/raster_assert.h"

#include <cmath>
#include <cstdint>

namespace SIMD {

namespace {

// Nearest integer to x * 255 with halves to even (the default rounding
// mode), the product in single precision. Like the vector conversion, NaN
// and values outside the int32 range give -2147483648.
std::int32_t to8Of(float x)
{
    const float rounded = std::nearbyint(x * 255.0f);
    if (!(rounded >= -2147483648.0f && rounded < 2147483648.0f))
        return INT32_MIN;
    return static_cast<std::int32_t>(rounded);
}

} // namespace

TypeXmmF ColorBase32fx4::block() const { return TypeXmmF{block_[0], block_[1], block_[2], block_[3]}; }

bool ColorBase32fx4::isValid(const TypeXmmF& block)
{
    for (int i = 0; i < 4; ++i)
        if (block[i] > 1.0f || block[i] < 0.0f)
            return false;
    return true;
}

bool ColorBase32fx4::isValid(const TypeXmmI& vector)
{
    for (int i = 0; i < 4; ++i)
        if (vector[i] > 255 || vector[i] < 0)
            return false;
    return true;
}

void ColorBase32fx4::clamp(TypeXmmF& block)
{
    for (int i = 0; i < 4; ++i) {
        // max first, then min, each written so that NaN falls to 0.
        float x = block[i] > 0.0f ? block[i] : 0.0f;
        block[i] = x < 1.0f ? x : 1.0f;
    }
}

void ColorBase32fx4::clamp8(TypeXmmI& vector)
{
    for (int i = 0; i < 4; ++i) {
        const std::int32_t x = vector[i] > 0 ? vector[i] : 0;
        vector[i] = x < 255 ? x : 255;
    }
}

TypeXmmF ColorBase32fx4::from8(const TypeXmmI& vector)
{
    TypeXmmF block;
    for (int i = 0; i < 4; ++i)
        block[i] = static_cast<float>(vector[i]) / 255.0f;
    return block;
}

TypeXmmI ColorBase32fx4::to8() const { return blockTo8(block()); }

TypeXmmI ColorBase32fx4::blockTo8(const TypeXmmF& block)
{
    TypeXmmI vector;
    for (int i = 0; i < 4; ++i)
        vector[i] = to8Of(block[i]);
    return vector;
}

bool ColorBase32fx4::equals(const TypeXmmF& block) const
{
    for (int i = 0; i < 4; ++i)
        if (!(block_[i] == block[i]))
            return false;
    return true;
}

bool ColorBase32fx4::equals8(const TypeXmmI& vector) const
{
    for (int i = 0; i < 4; ++i)
        if (!(block_[i] == static_cast<float>(vector[i])))
            return false;
    return true;
}

void ColorBase32fx4::clear()
{
    for (int i = 0; i < 4; ++i)
        block_[i] = 0.0f;
}

float ColorBase32fx4::max() const
{
    float m = block_[2] > block_[3] ? block_[2] : block_[3];
    return block_[1] > m ? block_[1] : m;
}

float ColorBase32fx4::min() const
{
    float m = block_[2] < block_[3] ? block_[2] : block_[3];
    return block_[1] < m ? block_[1] : m;
}

std::int32_t ColorBase32fx4::max8() const
{
    const TypeXmmI v = to8();
    std::int32_t m = v[2] > v[3] ? v[2] : v[3];
    return v[1] > m ? v[1] : m;
}

std::int32_t ColorBase32fx4::min8() const
{
    const TypeXmmI v = to8();
    std::int32_t m = v[2] < v[3] ? v[2] : v[3];
    return v[1] < m ? v[1] : m;
}

float ColorBase32fx4::alpha() const { return block_[0]; }

std::int32_t ColorBase32fx4::alpha8() const { return element8(0); }

void ColorBase32fx4::setAlpha(float a) { setChecked(0, a, CELVANE_UNIT_RANGE(a)); }

void ColorBase32fx4::setAlpha8(std::int32_t a) { setChecked8(0, a, CELVANE_BYTE_RANGE(a)); }

std::int32_t ColorBase32fx4::element8(int index) const { return to8Of(block_[index]); }

void ColorBase32fx4::setElement8(int index, std::int32_t n) { block_[index] = static_cast<float>(n) / 255.0f; }

void ColorBase32fx4::store(const TypeXmmF& block)
{
    for (int i = 0; i < 4; ++i)
        block_[i] = block[i];
}

// The models' members.

void ColorBase32fx4::split(const TypeXmmF& block, float& first, float& second, float& third, float& a)
{
    first = block[3];
    second = block[2];
    third = block[1];
    a = block[0];
}

void ColorBase32fx4::split8(const TypeXmmI& vector, std::int32_t& first, std::int32_t& second, std::int32_t& third,
                            std::int32_t& a)
{
    first = vector[3];
    second = vector[2];
    third = vector[1];
    a = vector[0];
}

// Each check works as SIMD_ASSERT does, with the caller's condition text.

void ColorBase32fx4::setChecked(int index, float x, const char* condition)
{
    if (!(0.f <= x && x <= 1.f))
        reportAssertion(condition, __FILE__, __LINE__);
    block_[index] = x;
}

void ColorBase32fx4::setChecked8(int index, std::int32_t n, const char* condition)
{
    if (!(0 <= n && n <= 255))
        reportAssertion(condition, __FILE__, __LINE__);
    setElement8(index, n);
}

void ColorBase32fx4::setAllChecked(float first, float second, float third, float a, const Conditions& conditions)
{
    const float values[4] = {first, second, third, a};
    for (int i = 0; i < 4; ++i)
        if (!(0.f <= values[i] && values[i] <= 1.f))
            reportAssertion(conditions[i], __FILE__, __LINE__);
    store(TypeXmmF{a, third, second, first});
}

void ColorBase32fx4::setAllChecked8(std::int32_t first, std::int32_t second, std::int32_t third, std::int32_t a,
                                    const Conditions& conditions)
{
    const std::int32_t values[4] = {first, second, third, a};
    for (int i = 0; i < 4; ++i)
        if (!(0 <= values[i] && values[i] <= 255))
            reportAssertion(conditions[i], __FILE__, __LINE__);
    store(from8(TypeXmmI{a, third, second, first}));
}

void ColorBase32fx4::assignChecked(const TypeXmmF& block, const char* condition)
{
    if (!isValid(block))
        reportAssertion(condition, __FILE__, __LINE__);
    store(block);
}

void ColorBase32fx4::assignChecked8(const TypeXmmI& vector, const char* condition)
{
    if (!isValid(vector))
        reportAssertion(condition, __FILE__, __LINE__);
    store(from8(vector));
}

TypeXmmF ColorBase32fx4::invertedBlock() const
{
    return TypeXmmF{block_[0], 1.0f - block_[1], 1.0f - block_[2], 1.0f - block_[3]};
}

TypeXmmF ColorBase32fx4::turnedBlock(const char* condition) const
{
    TypeXmmF turned = block();
    turned[3] = turnedHue(turned[3]);
    if (!isValid(turned))
        reportAssertion(condition, __FILE__, __LINE__);
    return turned;
}

void ColorBase32fx4::getTurned(float& h, float& second, float& third, float& a) const
{
    split(block(), h, second, third, a);
    h = turnedHue(h);
}

void ColorBase32fx4::getTurned8(std::int32_t& h, std::int32_t& second, std::int32_t& third, std::int32_t& a) const
{
    split8(to8(), h, second, third, a);
    h = turnedHue8(h);
}

bool ColorBase32fx4::isHueBoundary() const { return block_[2] == 0.0f || block_[2] == 1.0f || block_[1] == 0.0f; }

float ColorBase32fx4::hueOf(float r, float g, float b, float M, float C)
{
    SIMD_ASSERT(0.f <= r && r <= 1.f);
    SIMD_ASSERT(0.f <= g && g <= 1.f);
    SIMD_ASSERT(0.f <= b && b <= 1.f);
    SIMD_ASSERT(0.f <= M && M <= 1.f);
    SIMD_ASSERT(0.f <= C && C <= 1.f);
    float h;
    // Ties go to red before green, green before blue.
    if (r == M) {
        h = (g - b) / C / 6.0f;
        if (!(h >= 0.0f))
            h = h + 1.0f;
    } else if (g == M) {
        h = ((b - r) / C + 2.0f) / 6.0f;
    } else {
        h = ((r - g) / C + 4.0f) / 6.0f;
    }
    if (!(h >= 0.0f))
        return 0.0f;
    return h > 1.0f ? 1.0f : h;
}

void ColorBase32fx4::blend(const TypeXmmF& fore, const TypeXmmF& back)
{
    SIMD_ASSERT(isValid(fore));
    SIMD_ASSERT(isValid(back));
    const float fa = fore[0];
    const float ba = back[0];
    const float k = 1.0f - fa;
    const float ra = fa + ba * k;
    TypeXmmF result = block();
    if (ra > 0.0f) {
        // Over an opaque result the back's own alpha drops out.
        for (int i = 0; i < 4; ++i)
            result[i] = ra == 1.0f ? fa * fore[i] + k * back[i] : (fa * fore[i] + k * back[i] * ba) / ra;
    }
    // A fully transparent result keeps the colour the view held.
    result[0] = ra;
    clamp(result);
    store(result);
}

bool ColorBase32fx4::unblend(const TypeXmmF& color, const TypeXmmF& back)
{
    SIMD_ASSERT(isValid(color));
    SIMD_ASSERT(isValid(back));
    const float ca = color[0];
    const float ba = back[0];
    if (!(ca >= ba))
        return false;
    // Over a transparent back the colour is its own fore; over an opaque
    // one (ca is then 1 as well) the colour itself, opaque, gives it back.
    if (ba == 0.0f || ba == 1.0f) {
        store(color);
        return true;
    }
    const float fa = (ca - ba) / (1.0f - ba);
    // Equal alphas leave only a fully transparent fore, which has no colour
    // that could give the colour back.
    if (!(fa > 0.0f))
        return false;
    TypeXmmF result;
    for (int i = 0; i < 4; ++i)
        result[i] = (ca * color[i] - ba * (1.0f - fa) * back[i]) / fa;
    result[0] = fa;
    clamp(result);
    store(result);
    return true;
}

} // namespace SIMD
