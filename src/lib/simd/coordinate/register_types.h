// Register wrappers: value holders of one 16- or 32-byte block aligned to
// its own size, read and written whole as one vector or lane by lane.
// Coordinates, colours and the broadcast constants of operations keep their
// values in them.
//
// The block lives inside the holder (alignas), not on the heap: each holder
// owns its own block, a copy owns a copy, and building one never allocates,
// so it cannot fail inside a worker thread. Holders are trivially copyable
// and can be constant-initialised, which the constant table needs.
//
// No intrinsics here: baseline code includes this header. Vector code loads
// the block with an aligned load from data().
#pragma once

#include <cstddef>
#include <cstdint>

namespace SIMD {

template <class Lane, std::size_t LaneCount>
class RegisterBlock {
public:
    using LaneType = Lane;
    static constexpr std::size_t laneCount = LaneCount;
    static constexpr std::size_t blockBytes = sizeof(Lane) * LaneCount;

    // Zero in every lane.
    constexpr RegisterBlock() = default;

    // One value per lane, lane 0 first (the lowest address).
    template <class... Values>
    requires(sizeof...(Values) == LaneCount) constexpr explicit RegisterBlock(Values... values)
        : lanes_{static_cast<Lane>(values)...}
    {
    }

    constexpr Lane* data() { return lanes_; }
    constexpr const Lane* data() const { return lanes_; }

    constexpr Lane& operator[](std::size_t lane) { return lanes_[lane]; }
    constexpr const Lane& operator[](std::size_t lane) const { return lanes_[lane]; }

private:
    alignas(blockBytes) Lane lanes_[LaneCount]{};
};

// 16 bytes aligned to 16.
class TypeXmmI : public RegisterBlock<std::int32_t, 4> {
public:
    using RegisterBlock::RegisterBlock;
};

class TypeXmmF : public RegisterBlock<float, 4> {
public:
    using RegisterBlock::RegisterBlock;
};

class TypeXmmD : public RegisterBlock<double, 2> {
public:
    using RegisterBlock::RegisterBlock;
};

// 32 bytes aligned to 32.
class TypeYmmI : public RegisterBlock<std::int32_t, 8> {
public:
    using RegisterBlock::RegisterBlock;
};

class TypeYmmF : public RegisterBlock<float, 8> {
public:
    using RegisterBlock::RegisterBlock;
};

class TypeYmmD : public RegisterBlock<double, 4> {
public:
    using RegisterBlock::RegisterBlock;
};

static_assert(sizeof(TypeXmmI) == 16 && alignof(TypeXmmI) == 16);
static_assert(sizeof(TypeXmmF) == 16 && alignof(TypeXmmF) == 16);
static_assert(sizeof(TypeXmmD) == 16 && alignof(TypeXmmD) == 16);
static_assert(sizeof(TypeYmmI) == 32 && alignof(TypeYmmI) == 32);
static_assert(sizeof(TypeYmmF) == 32 && alignof(TypeYmmF) == 32);
static_assert(sizeof(TypeYmmD) == 32 && alignof(TypeYmmD) == 32);

} // namespace SIMD
