# The raster library is compiled once per processor level. Each level gets
# its own static library of raster objects; the module builds and the
# per-level test programs link the one of their level.
#
#   level  name    file      flags
#   0      sse2    sse2.so   -msse2
#   1      sse41   sse4.1.so -msse4.1
#   2      avx     avx.so    -mavx
#   3      avx2    avx2.so   -mavx2 -mfma
set(CELVANE_SIMD_LEVELS sse2 sse41 avx avx2)
set(CELVANE_SIMD_sse2_ID 0)
set(CELVANE_SIMD_sse41_ID 1)
set(CELVANE_SIMD_avx_ID 2)
set(CELVANE_SIMD_avx2_ID 3)
set(CELVANE_SIMD_sse2_FLAGS -msse2)
set(CELVANE_SIMD_sse41_FLAGS -msse4.1)
set(CELVANE_SIMD_avx_FLAGS -mavx)
set(CELVANE_SIMD_avx2_FLAGS -mavx2 -mfma)
set(CELVANE_SIMD_sse2_MODULE sse2)
set(CELVANE_SIMD_sse41_MODULE sse4.1)
set(CELVANE_SIMD_avx_MODULE avx)
set(CELVANE_SIMD_avx2_MODULE avx2)
