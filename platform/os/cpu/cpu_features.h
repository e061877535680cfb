// Processor features that decide which build of the main module can run.
#pragma once

namespace Kestrova::OS {

// The feature bits the level choice reads, and what the operating system
// enables: a vector instruction set is usable only when the processor has it
// and the system saves its registers (OSXSAVE, XGETBV).
struct CpuFeatures {
    bool sse2 = false;       // leaf 1 EDX bit 26
    bool sse41 = false;      // leaf 1 ECX bit 19
    bool avx = false;        // leaf 1 ECX bit 28
    bool fma = false;        // leaf 1 ECX bit 12
    bool osxsave = false;    // leaf 1 ECX bit 27
    bool leaf7 = false;      // the maximum basic leaf is at least 7
    bool avx2 = false;       // leaf 7 sub-leaf 0 EBX bit 5
    bool osSseState = false; // XCR0 bit 1
    bool osAvxState = false; // XCR0 bit 2
};

// Reads the features of the processor this runs on.
CpuFeatures detectCpuFeatures();

// The highest usable level: 3 AVX2 (with FMA), 2 AVX, 1 SSE4.1, 0 SSE2,
// -1 none. AVX and AVX2 also need leaf 7 to exist and the system to enable
// the SSE and AVX register state.
int cpuLevelOf(const CpuFeatures& features);

// The level of the processor this runs on, detected once.
int currentCpuLevel();

// "SSE2", "SSE4", "AVX", "AVX2"; a negative level counts as 0.
const char* cpuLevelName(int level);

} // namespace Kestrova::OS
