// Ellipse rows: for row y, with single-precision arithmetic in this order,
//   d  = |(bottomEdge - y) * (topEdge - y)|
//   hw = sqrt(d) * ratio
//   left = round(centerX - hw), right = round(centerX + hw)
// rounding to nearest with halves to even. Inside the rows d is
// (y - top + 0.5) * (bottom + 0.5 - y), the half-width rule
// hw = a * sqrt(1 - ((y - cy) / h)^2). Four rows are computed at once; a
// row's run depends only on y, so the grouping changes nothing.
#include "lib/simd/coordinate/ellipse.h"

#include <algorithm>
#include <cstddef>

#include <emmintrin.h>

namespace SIMD {

namespace {

constexpr std::int32_t wrapAdd(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// x + count - 1.
constexpr std::int32_t lastOf(std::int32_t first, std::int32_t count) { return wrapAdd(wrapAdd(first, count), -1); }

TypeXmmF broadcast(float value) { return TypeXmmF(value, value, value, value); }

template <class Run>
Run makeRun(std::int32_t left, std::int32_t row, std::int32_t right);

template <>
ScanLine makeRun<ScanLine>(std::int32_t left, std::int32_t row, std::int32_t right)
{
    return ScanLine(left, row, right);
}

template <>
Rect makeRun<Rect>(std::int32_t left, std::int32_t row, std::int32_t right)
{
    return Rect(left, row, right, row);
}

} // namespace

Ellipse::Ellipse() : Rect(coordinateInit.laneMaskAll) { computeParameters(); }

Ellipse::Ellipse(const Rect& rect)
    : Rect(coordinateInit.laneMaskAll, rect.left(), rect.top(), rect.right(), rect.bottom())
{
    computeParameters();
}

Ellipse::Ellipse(const Point& topLeft, const Size& size)
    : Rect(coordinateInit.laneMaskAll, topLeft.x(), topLeft.y(), lastOf(topLeft.x(), size.width()),
           lastOf(topLeft.y(), size.height()))
{
    computeParameters();
}

Ellipse::Ellipse(const Point& topLeft, const Point& bottomRight)
    : Rect(coordinateInit.laneMaskAll, topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y())
{
    computeParameters();
}

Ellipse::Ellipse(const std::int32_t& x, const std::int32_t& y, const std::int32_t& w, const std::int32_t& h)
    : Rect(coordinateInit.laneMaskAll, x, y, lastOf(x, w), lastOf(y, h))
{
    computeParameters();
}

void Ellipse::set(const Rect& rect)
{
    value_ = TypeXmmI(rect.left(), rect.top(), rect.right(), rect.bottom());
    computeParameters();
}

void Ellipse::set(const Ellipse& ellipse)
{
    value_ = ellipse.value_;
    computeParameters();
}

void Ellipse::set(const Point& topLeft, const Size& size)
{
    value_ = TypeXmmI(topLeft.x(), topLeft.y(), lastOf(topLeft.x(), size.width()), lastOf(topLeft.y(), size.height()));
    computeParameters();
}

void Ellipse::set(const Point& topLeft, const Point& bottomRight)
{
    value_ = TypeXmmI(topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y());
    computeParameters();
}

void Ellipse::set(const std::int32_t& x, const std::int32_t& y, const std::int32_t& w, const std::int32_t& h)
{
    value_ = TypeXmmI(x, y, lastOf(x, w), lastOf(y, h));
    computeParameters();
}

void Ellipse::computeParameters()
{
    // An invalid ellipse gets parameters too (possibly infinite or NaN);
    // no rows are ever produced from them.
    const float w = static_cast<float>(width());
    const float h = static_cast<float>(height());
    const float left = static_cast<float>(this->left());
    const float top = static_cast<float>(this->top());
    const float a = (w - 1.0f) / 2.0f;
    const float halfH = h / 2.0f;
    private_.centerX = broadcast(a + left);
    private_.ratio = broadcast(a * (1.0f / halfH));
    private_.bottomEdge = broadcast((halfH * 2.0f + top) - 0.5f);
    private_.topEdge = broadcast(top - 0.5f);
}

template <class Run>
bool Ellipse::fillRuns(std::vector<Run>& runs, const ScanY& band) const
{
    if (!isValid() || !band.isValid())
        return false;
    const std::int32_t first = band.top();
    // In 64 bits: a band may span more rows than a 32-bit count holds.
    const std::size_t count =
        static_cast<std::size_t>(static_cast<std::int64_t>(band.bottom()) - static_cast<std::int64_t>(first) + 1);
    runs.assign(count, Run());

    const __m128 centerX = _mm_load_ps(private_.centerX.data());
    const __m128 ratio = _mm_load_ps(private_.ratio.data());
    const __m128 bottomEdge = _mm_load_ps(private_.bottomEdge.data());
    const __m128 topEdge = _mm_load_ps(private_.topEdge.data());
    const __m128 signMask = _mm_load_ps(coordinateInit.floatSignMask.data());
    const __m128i rowSteps = _mm_setr_epi32(0, 1, 2, 3);

    alignas(16) std::int32_t lefts[4];
    alignas(16) std::int32_t rights[4];
    alignas(16) std::int32_t rows[4];
    for (std::size_t i = 0; i < count; i += 4) {
        // Rows past the band in the last group wrap harmlessly and are
        // dropped.
        const __m128i rowsI = _mm_add_epi32(
            _mm_set1_epi32(wrapAdd(first, static_cast<std::int32_t>(static_cast<std::uint32_t>(i)))), rowSteps);
        const __m128 y = _mm_cvtepi32_ps(rowsI);
        const __m128 product = _mm_mul_ps(_mm_sub_ps(bottomEdge, y), _mm_sub_ps(topEdge, y));
        const __m128 halfWidth = _mm_mul_ps(_mm_sqrt_ps(_mm_andnot_ps(signMask, product)), ratio);
        // Round to nearest, halves to even (the default rounding mode).
        _mm_store_si128(reinterpret_cast<__m128i*>(lefts), _mm_cvtps_epi32(_mm_sub_ps(centerX, halfWidth)));
        _mm_store_si128(reinterpret_cast<__m128i*>(rights), _mm_cvtps_epi32(_mm_add_ps(centerX, halfWidth)));
        _mm_store_si128(reinterpret_cast<__m128i*>(rows), rowsI);
        const std::size_t inGroup = std::min<std::size_t>(4, count - i);
        for (std::size_t k = 0; k < inGroup; ++k)
            runs[i + k] = makeRun<Run>(lefts[k], rows[k], rights[k]);
    }
    return true;
}

bool Ellipse::scanLines(std::vector<ScanLine>& runs, const ScanY& band) const { return fillRuns(runs, band); }

bool Ellipse::scanLines(std::vector<Rect>& runs, const ScanY& band) const { return fillRuns(runs, band); }

bool Ellipse::scanLines(std::vector<ScanLine>& runs) const { return fillRuns(runs, ScanY(bounds())); }

bool Ellipse::scanLines(std::vector<Rect>& runs) const { return fillRuns(runs, ScanY(bounds())); }

std::vector<ScanLine> Ellipse::scanLines() const
{
    std::vector<ScanLine> runs;
    fillRuns(runs, ScanY(bounds()));
    return runs;
}

std::vector<ScanLine> Ellipse::scanLines(const ScanY& band) const
{
    std::vector<ScanLine> runs;
    fillRuns(runs, band);
    return runs;
}

} // namespace SIMD
