# Compiler settings shared by every target.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # ccache caches a compile that uses a precompiled header only when told
  # that the header's macros and time stamps may be trusted
  # (cmake/CelvanePch.cmake).
  set(CELVANE_CCACHE ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros
    ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${CELVANE_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CELVANE_CCACHE})
endif()

# Raster results are defined to the bit: no contraction of a*b+c into fused
# multiply-adds behind our back, and never fast-math.
add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math)
# An undefined macro in #if reads as 0 without a word; the processor-level
# tests (CELVANE_SIMD_LEVEL >= CELVANE_SIMD_AVX) must not pass that way.
add_compile_options(-Wundef)
# __FILE__ in shipped code names files relative to the source tree, never
# the build machine's folders.
add_compile_options(-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=)

# The x86-64 baseline: everything outside the raster library is compiled for
# it, so that a module build meant for a newer processor still loads and
# refuses with its message.
add_compile_options(-march=x86-64 -mtune=generic)
