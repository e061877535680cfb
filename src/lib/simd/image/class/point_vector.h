// A point buffer of fixed capacity: the queue and the result list of the
// pixel walks. The owner chooses the capacity (a walk queues each pixel of
// its walk area at most once, so the area's pixel count is enough) and the
// array never grows.
#pragma once

#include <cstddef>
#include <cstdint>

namespace SIMD::Raster {

// One pixel position of a walk, y growing downwards.
struct WalkPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const WalkPoint&, const WalkPoint&) = default;
};

class point_vector {
public:
    // Room for capacity + 1 points, left unwritten until pushed. An
    // allocation failure passes on.
    explicit point_vector(std::uint64_t capacity);
    virtual ~point_vector();

    point_vector(const point_vector&) = delete;
    point_vector& operator=(const point_vector&) = delete;

    // Appends at the end. A full buffer is an impossible state: it is
    // reported as an assertion and the point is dropped.
    void push(const WalkPoint& point);
    WalkPoint at(std::uint64_t idx) const;
    void clear() { size_ = 0; }

    std::uint64_t size() const { return size_; }
    std::uint64_t capacity() const { return p_size_; }

    const WalkPoint* begin() const;
    const WalkPoint* end() const;

private:
    WalkPoint* p_ = nullptr;
    std::uint64_t p_size_ = 0;
    std::uint64_t size_ = 0;
};

} // namespace SIMD::Raster
