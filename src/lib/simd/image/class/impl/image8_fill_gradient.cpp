// Image8::fillGradient: the key pixels become a linear gradient along an
// angle. Multiples of 180 degrees run along the rows, other multiples of 90
// along the columns, every other angle along the lines w = row - tan x
// column. Single precision, each operation rounded on its own.
#include "lib/simd/image/class/image8.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

namespace SIMD::Raster {

namespace {

// A view of the image's buffer that owns nothing; at() checks no range and returns a writable
// pixel.
struct Plane {
    std::int32_t width, height;
    std::uint8_t* start;
    std::int32_t stride;
    std::uint8_t& at(std::int32_t x, std::int32_t y) const { return start[std::int64_t(y) * stride + x]; }
};

// A ramp value as a byte: truncated toward zero.
std::uint8_t truncatedByte(float v)
{
    // Written as a negation so that a value that is not a number also gives 0. Both range tests
    // come before the cast, which is undefined for a float outside the integer's range.
    if (!(v > -1.0f))
        return 0;
    if (v >= 256.0f)
        return 255;
    return std::uint8_t(std::int32_t(v));
}

// A rectangle with an INT_MIN edge or reversed edges counts as no area; the gradient then takes
// its extent from the key pixels.
bool areaIsValid(const SIMD::Rect& a)
{
    return a.left() != INT_MIN && a.top() != INT_MIN && a.right() != INT_MIN && a.bottom() != INT_MIN &&
           a.right() >= a.left() && a.bottom() >= a.top();
}

// The right-angle paths on positions 0 .. N - 1 of one axis: rows
// (alongRows) or columns. towardLow: the first value lies at the low end
// (up, or left).
bool fillGradientAxis(const Plane& image, std::uint8_t first, std::uint8_t second, bool alongRows, bool towardLow,
                      std::int32_t minimumWidth, std::int32_t lastPosition, std::uint8_t key, const SIMD::Rect& area)
{
    // p runs along the gradient and q across it, so one body serves rows and columns.
    const std::int32_t n = alongRows ? image.height : image.width;
    const std::int32_t across = alongRows ? image.width : image.height;
    auto pixel = [&](std::int32_t p, std::int32_t q) -> std::uint8_t& {
        return alongRows ? image.at(q, p) : image.at(p, q);
    };
    std::int32_t lo = INT_MAX, hi = INT_MIN;
    if (areaIsValid(area)) {
        // The area only places the ramp and is not clipped, so lo and hi may lie outside the
        // image. Key pixels outside the area are still painted below.
        lo = alongRows ? area.top() : area.left();
        hi = alongRows ? area.bottom() : area.right();
    } else {
        for (std::int32_t p = 0; p < n; ++p)
            for (std::int32_t q = 0; q < across; ++q)
                if (pixel(p, q) == key) {
                    lo = std::min(lo, p), hi = std::max(hi, p);
                    break;
                }
    }
    // No key pixel, or a single position, leaves no length for a ramp.
    if (lo == INT_MAX || hi == INT_MIN || lo == hi)
        return false;

    // low and high name positions, not brightness: with towardLow the small positions get second
    // and the large ones first.
    const std::uint8_t low = towardLow ? second : first, high = towardLow ? first : second;
    // Widening tries the end of the first value first.
    if (std::int64_t(hi) - lo < minimumWidth) {
        const bool highOnBorder = hi == n - 1, lowOnBorder = lo == 0;
        const bool pushHigh = towardLow ? highOnBorder : (!lowOnBorder && highOnBorder);
        const bool pushLow = towardLow ? (!highOnBorder && lowOnBorder) : lowOnBorder;
        // An end on the image border is moved outward and the other end stays. With neither on the
        // border the range grows about its centre: 10 to 20 with a minimum width of 30 becomes 0
        // to 30.
        if (pushHigh)
            hi = std::int32_t(std::int64_t(lo) + minimumWidth);
        else if (pushLow)
            lo = std::int32_t(std::int64_t(hi) - minimumWidth);
        else {
            lo = std::int32_t((std::int64_t(lo) + hi - minimumWidth) / 2);
            hi = std::int32_t(std::int64_t(lo) + minimumWidth);
        }
    }
    // lastPosition is the percentage of the range that the ramp takes, measured from the end
    // holding the first value. For 10 to 60 and 40 the ramp is 20 long, so with towardLow lo moves
    // to 40 and everything up to there gets second.
    const std::int64_t ramp = (std::int64_t(hi) - lo) * lastPosition / 100;
    if (towardLow)
        lo = std::int32_t(hi - ramp);
    else
        hi = std::int32_t(lo + ramp);
    if (lo == hi)
        return false;

    // From 0 at position 10 to 255 at position 15 the step is 51, so position 11 gets 51 and
    // position 14 gets 204.
    const float step = (float(high) - float(low)) / float(std::int64_t(hi) - lo);
    float v = float(low);
    if (lo < 0)
        v = v + step * float(-std::int64_t(lo));
    for (std::int32_t p = 0; p < n; ++p) {
        std::uint8_t value;
        if (p <= lo) {
            value = low;
        } else if (p < hi) {
            // The value is carried from one position to the next, so the positions must be visited
            // in order; multiplying instead could round to other bytes.
            v = v + step;
            value = truncatedByte(v);
        } else {
            value = high;
        }
        for (std::int32_t q = 0; q < across; ++q) {
            std::uint8_t& px = pixel(p, q);
            if (px == key)
                px = value;
        }
    }
    return true;
}

bool fillGradientAngled(const Plane& image, std::uint8_t first, std::uint8_t second, std::int32_t angle,
                        std::int32_t minimumWidth, std::int32_t lastPosition, std::uint8_t key, const SIMD::Rect& area)
{
    // The tangent stays finite because the caller sends multiples of 90 degrees to the axis path.
    const float rad = float(angle) * 3.1415927f / 180.0f;
    const float tangent = std::tan(rad), cosine = std::cos(rad);

    // The extent: the area clipped to the image, or the key pixels' box.
    std::int32_t left = 0, top = 0, right = -1, bottom = -1;
    if (areaIsValid(area)) {
        // Clipping keeps at() inside the buffer. An area wholly outside the image leaves the loops
        // empty, and the function returns false.
        left = std::max(area.left(), 0), top = std::max(area.top(), 0);
        right = std::min(area.right(), image.width - 1), bottom = std::min(area.bottom(), image.height - 1);
    } else {
        left = top = INT_MAX, right = bottom = INT_MIN;
        for (std::int32_t y = 0; y < image.height; ++y)
            for (std::int32_t x = 0; x < image.width; ++x)
                if (image.at(x, y) == key) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
    }
    auto lineOf = [&](std::int32_t x, std::int32_t y) { return float(y) - tangent * float(x); };

    float o = FLT_MAX, t = -FLT_MAX;
    bool lowOnBorder = false, highOnBorder = false;
    for (std::int32_t y = top; y <= bottom; ++y)
        for (std::int32_t x = left; x <= right; ++x) {
            if (image.at(x, y) != key)
                continue;
            // Pixels with equal w share one value: at 45 degrees (3, 5) and (4, 6) both lie on w =
            // 2, up to rounding.
            const float w = lineOf(x, y);
            const bool border = x == 0 || y == 0 || x == image.width - 1 || y == image.height - 1;
            // The comparison is strict, so of several pixels on the extreme line the first one
            // scanned decides the border flag.
            if (w < o)
                o = w, lowOnBorder = border;
            if (w > t)
                t = w, highOnBorder = border;
        }
    if (o == FLT_MAX || t == -FLT_MAX || o == t)
        return false;

    // w is measured down a column; the cosine turns that into the distance across the lines. At 60
    // degrees a span of 20 in w is about 10 pixels.
    const float d = std::fabs((t - o) * cosine);
    const float m = float(minimumWidth), lastShare = float(lastPosition);
    const std::int32_t a = angle < 0 ? -angle : angle;
    std::uint8_t low, high;
    auto widen = [&](bool firstEndOnBorder, bool otherEndOnBorder, bool firstAtHigh) {
        // Converts the minimum width back to units of w: span 20, distance 10 and minimum 15 give
        // 30.
        const float len = (t - o) * (m / d);
        if (firstEndOnBorder) {
            if (firstAtHigh)
                t = o + len;
            else
                o = t - len;
        } else if (otherEndOnBorder) {
            if (firstAtHigh)
                o = t - len;
            else
                t = o + len;
        } else {
            o = ((t + o) - len) / 2;
            t = o + len;
        }
    };
    if (a <= 90 || a >= 270) {
        low = second, high = first;
        if ((t - o) < m)
            widen(highOnBorder, lowOnBorder, true);
        // The end with the first value stays at t and o moves up: from 0 to 50 with a share of 40,
        // o becomes 30, and lines up to 30 get second.
        o = t - ((t - o) * lastShare) / 100;
    } else {
        low = first, high = second;
        if (d < m)
            widen(lowOnBorder, highOnBorder, false);
        t = o + ((t - o) * lastShare) / 100;
    }

    // With lastPosition 0 the two ends meet; each w then takes low or high below and the slope is
    // not used.
    const float slope = (float(high) - float(low)) / (t - o), base = float(low);
    // Only key pixels within the extent are painted, so a valid area also limits the writing here,
    // unlike on the axis path.
    for (std::int32_t y = top; y <= bottom; ++y)
        for (std::int32_t x = left; x <= right; ++x) {
            std::uint8_t& px = image.at(x, y);
            if (px != key)
                continue;
            const float w = lineOf(x, y);
            px = w <= o ? low : w >= t ? high : truncatedByte(base + slope * (w - o));
        }
    return true;
}

} // namespace

bool Image8::fillGradient(const std::uint8_t& first, const std::uint8_t& second, const std::int32_t& angle,
                          const std::int32_t& minimumWidth, const std::int32_t& lastPosition, const std::uint8_t& key,
                          const SIMD::Rect& area)
{
    if (!source_.isValid())
        return false;
    const Plane image{source_.width(), source_.height(), source_.start(), source_.stridePixels()};
    bool wrote;
    // At 0 degrees first lies at the bottom and at 180 at the top; at 90 it lies on the left, at
    // 270 and -90 on the right.
    if (angle % 180 == 0)
        wrote = fillGradientAxis(image, first, second, true, angle % 360 == 0, minimumWidth, lastPosition, key, area);
    else if (angle % 90 == 0)
        wrote = fillGradientAxis(image, first, second, false, angle > 0 ? angle % 270 == 0 : angle % 270 != 0,
                                 minimumWidth, lastPosition, key, area);
    else
        wrote = fillGradientAngled(image, first, second, angle, minimumWidth, lastPosition, key, area);
    // The paths return false only before their first write, so the flag stays as it was when no
    // gradient was made.
    if (wrote)
        changed_ = true;
    return wrote;
}

} // namespace SIMD::Raster
