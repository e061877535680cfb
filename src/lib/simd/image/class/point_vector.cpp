// The fixed-capacity point buffer of the pixel walks.
#include "lib/simd/image/class/point_vector.h"

#include "lib/simd/error/raster_assert.h"

#include <limits>
#include <new>

namespace SIMD::Raster {

namespace {

// capacity + 1 points; the largest capacity would wrap to an empty array.
std::uint64_t arrayLength(std::uint64_t capacity)
{
    if (capacity == std::numeric_limits<std::uint64_t>::max())
        throw std::bad_array_new_length();
    return capacity + 1;
}

std::size_t byteLength(std::uint64_t capacity)
{
    const std::uint64_t length = arrayLength(capacity);
    if (length > std::numeric_limits<std::size_t>::max() / sizeof(WalkPoint))
        throw std::bad_array_new_length();
    return std::size_t(length) * sizeof(WalkPoint);
}

} // namespace

// Uninitialised: only pushed points are ever read, and a walk touches a few
// of the points a whole image's capacity holds, so the rest of the pages are
// never written.
point_vector::point_vector(std::uint64_t capacity)
    : p_(static_cast<WalkPoint*>(::operator new(byteLength(capacity)))), p_size_(capacity)
{
}

point_vector::~point_vector() { ::operator delete(p_); }

void point_vector::push(const WalkPoint& point)
{
    SIMD_ASSERT(size_ < p_size_);
    SIMD_ASSERT(p_);
    if (size_ >= p_size_ || !p_)
        return;
    p_[size_++] = point;
}

WalkPoint point_vector::at(std::uint64_t idx) const
{
    SIMD_ASSERT(p_);
    SIMD_ASSERT(idx < size_);
    if (!p_ || idx >= size_)
        return {};
    return p_[idx];
}

const WalkPoint* point_vector::begin() const
{
    SIMD_ASSERT(p_);
    return p_;
}

const WalkPoint* point_vector::end() const
{
    SIMD_ASSERT(p_);
    return p_ + size_;
}

} // namespace SIMD::Raster
