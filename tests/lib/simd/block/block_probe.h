// The block helpers of one processor level, reached from the baseline test
// code through plain functions: block_probe.cpp is compiled with the level's
// flags into each level's test program, these declarations carry no
// intrinsics.
#pragma once

#include <cstdint>

namespace BlockProbe {

// Eight float lanes: the fixed-order horizontal sum, and lane by lane sum,
// difference and product into out.
float horizontalSumF32(const float* lanes);
void addF32(const float* a, const float* b, float* out);
void subF32(const float* a, const float* b, float* out);
void mulF32(const float* a, const float* b, float* out);
// True where the float block is one register at this level.
bool floatBlockIsOneRegister();

// The lanes equal to key (32 lanes of 8 bits, or 8 lanes of 32 bits), and the
// first and last of them; -1 for none.
std::int32_t firstLaneEqual8(const std::uint8_t* lanes, std::uint8_t key);
std::int32_t lastLaneEqual8(const std::uint8_t* lanes, std::uint8_t key);
std::int32_t firstLaneEqual32(const std::uint32_t* lanes, std::uint32_t key);
std::int32_t lastLaneEqual32(const std::uint32_t* lanes, std::uint32_t key);
std::int32_t countLanesEqual32(const std::uint32_t* lanes, std::uint32_t key);

// Eight B, G, R, A pixels premultiplied in 16-bit lanes.
void premultiplyByAlphaPlusOne(const std::uint32_t* pixels, std::uint32_t* out);

// The numeric rules: madd scalar and lane by lane (fused at level 3 only),
// the conversion to int32 (halves to even, INT_MIN out of range), and the
// conversion held in 0 .. 255.
float madd(float a, float b, float c);
void maddF32(const float* a, const float* b, const float* c, float* out);
std::int32_t roundToInt32(float value);
std::int32_t truncateToInt32(float value);
void roundToLanes32(const float* lanes, std::int32_t* out);
void roundToByteLanes32(const float* lanes, std::int32_t* out);

} // namespace BlockProbe
