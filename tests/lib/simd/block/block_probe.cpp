// Compiled once per level with the level's flags (tests/CMakeLists.txt).
#include "lib/simd/block/block_probe.h"

#include "lib/simd/block/block32.h"

namespace BlockProbe {

using namespace SIMD::Block;

float horizontalSumF32(const float* lanes) { return SIMD::Block::horizontalSumF32(loadUnalignedF32(lanes)); }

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

bool floatBlockIsOneRegister() { return sizeof(BlockF32) == 32 && CELVANE_SIMD_LEVEL >= 2; }

std::int32_t firstLaneEqual8(const std::uint8_t* lanes, std::uint8_t key)
{
    return firstSelectedLane<std::uint8_t>(equalLanes<std::uint8_t>(loadUnaligned(lanes), broadcast(key)));
}

std::int32_t lastLaneEqual8(const std::uint8_t* lanes, std::uint8_t key)
{
    return lastSelectedLane<std::uint8_t>(equalLanes<std::uint8_t>(loadUnaligned(lanes), broadcast(key)));
}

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

void premultiplyPixels(const std::uint32_t* pixels, std::uint32_t* out)
{
    storeUnaligned(out, SIMD::Block::premultiplyPixels(loadUnaligned(pixels)));
}

} // namespace BlockProbe
