// Compiled once per level with the level's flags (tests/CMakeLists.txt).
#include "lib/simd/block/block_probe.h"

#include "lib/simd/block/block32.h"
#include "lib/simd/block/block32_int32.h"

namespace BlockProbe {

using namespace SIMD::Block;

// The qualified name is needed in spite of the using directive, because this namespace's own
// function of the same name hides the helper from ordinary lookup. The pointer needs eight
// readable floats but no alignment.
float horizontalSumF32(const float* lanes) { return SIMD::Block::horizontalSumF32(loadUnalignedF32(lanes)); }

// Both inputs are loaded before the store, so out may be the same array as a or b.
void addF32(const float* a, const float* b, float* out)
{
    storeUnalignedF32(out, SIMD::Block::addF32(loadUnalignedF32(a), loadUnalignedF32(b)));
}

void subF32(const float* a, const float* b, float* out)
{
    storeUnalignedF32(out, SIMD::Block::subF32(loadUnalignedF32(a), loadUnalignedF32(b)));
}

void mulF32(const float* a, const float* b, float* out)
{
    storeUnalignedF32(out, SIMD::Block::mulF32(loadUnalignedF32(a), loadUnalignedF32(b)));
}

// The size alone does not decide it, since a pair of 16-byte registers also takes 32 bytes; the
// level has to offer the wide register too.
bool floatBlockIsOneRegister() { return sizeof(BlockF32) == 32 && CELVANE_SIMD_LEVEL >= CELVANE_SIMD_AVX; }

// The key is copied to all lanes, compared, and the mask searched. The explicit template argument
// sets the lane width, so the result is an index from 0 to 31.
std::int32_t firstLaneEqual8(const std::uint8_t* lanes, std::uint8_t key)
{
    return firstSelectedLane<std::uint8_t>(equalLanes<std::uint8_t>(loadUnaligned(lanes), broadcast(key)));
}

std::int32_t lastLaneEqual8(const std::uint8_t* lanes, std::uint8_t key)
{
    return lastSelectedLane<std::uint8_t>(equalLanes<std::uint8_t>(loadUnaligned(lanes), broadcast(key)));
}

// The same 32 bytes taken as eight lanes: the result is a word index from 0 to 7, not a byte
// offset.
std::int32_t firstLaneEqual32(const std::uint32_t* lanes, std::uint32_t key)
{
    return firstSelectedLane<std::uint32_t>(equalLanes<std::uint32_t>(loadUnaligned(lanes), broadcast(key)));
}

std::int32_t lastLaneEqual32(const std::uint32_t* lanes, std::uint32_t key)
{
    return lastSelectedLane<std::uint32_t>(equalLanes<std::uint32_t>(loadUnaligned(lanes), broadcast(key)));
}

std::int32_t countLanesEqual32(const std::uint32_t* lanes, std::uint32_t key)
{
    return countEqualLanes32(loadUnaligned(lanes), broadcast(key));
}

void premultiplyByAlphaPlusOne(const std::uint32_t* pixels, std::uint32_t* out)
{
    storeUnaligned(out, SIMD::Block::premultiplyByAlphaPlusOne(loadUnaligned(pixels)));
}

float madd(float a, float b, float c) { return SIMD::Block::madd(a, b, c); }

void maddF32(const float* a, const float* b, const float* c, float* out)
{
    storeUnalignedF32(out, SIMD::Block::maddF32(loadUnalignedF32(a), loadUnalignedF32(b), loadUnalignedF32(c)));
}

// Halves go to the even neighbour, so 2.5 gives 2 and 1.5 gives 2, where truncation gives 1.
std::int32_t roundToInt32(float value) { return SIMD::Block::roundToInt32(value); }

std::int32_t truncateToInt32(float value) { return SIMD::Block::truncateToInt32(value); }

void roundToLanes32(const float* lanes, std::int32_t* out)
{
    storeUnaligned(out, SIMD::Block::roundToLanes32(loadUnalignedF32(lanes)));
}

// Holds the result in byte range: 255.5 rounds to 256 and is held at 255, while -1.5 and NaN end
// at 0.
void roundToByteLanes32(const float* lanes, std::int32_t* out)
{
    storeUnaligned(out, SIMD::Block::roundToByteLanes32(loadUnalignedF32(lanes)));
}

} // namespace BlockProbe
