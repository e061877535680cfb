// The names of the processor levels the raster library is compiled for, as
// the numbers CELVANE_SIMD_LEVEL takes in each build (cmake/CelvaneSimd.cmake):
// a level's code is chosen with `#if CELVANE_SIMD_LEVEL >= CELVANE_SIMD_AVX`.
// The build warns of an undefined name in `#if` (-Wundef), so a file that
// uses a name without this header fails instead of reading it as 0.
#pragma once

#ifndef CELVANE_SIMD_LEVEL
#error "CELVANE_SIMD_LEVEL must name the level this build is compiled for"
#endif

#define CELVANE_SIMD_SSE2 0
#define CELVANE_SIMD_SSE41 1
#define CELVANE_SIMD_AVX 2
#define CELVANE_SIMD_AVX2 3
