// The 32-byte blocks of the raster kernels, compiled once per processor
// level, by lane kind: integer lanes (block32_int.h), 16-bit lane arithmetic
// (block32_int16.h) and float lanes (block32_float.h). Every level walks the
// same 32-byte blocks with the same heads, thresholds and tails, so every
// level gives the same pixels.
//
// Holds intrinsics: include it only from .cpp files of src/lib/simd. The
// functions live in a namespace named after the level, so the builds of two
// levels never share a symbol.
#pragma once

#include "lib/simd/block/block32_float.h"
#include "lib/simd/block/block32_int.h"
#include "lib/simd/block/block32_int16.h"
