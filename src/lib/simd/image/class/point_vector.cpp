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

} // namespace

point_vector::point_vector(std::uint64_t capacity) : p_(new WalkPoint[arrayLength(capacity)]()), p_size_(capacity) {}

point_vector::~point_vector() { delete[] p_; }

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
