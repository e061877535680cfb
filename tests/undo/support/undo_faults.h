// System calls of the undo storage, failing on demand (ELF interposition in
// the test program): from the call `after` matching calls from now on,
// `times` calls fail with error. getrandom can be fed fixed bytes for the named fallback.
#pragma once

#include <cstdint>
#include <vector>

namespace undotest {

enum class Call { MemfdCreate, Openat, Ftruncate, Fallocate, MmapShared, Count };
void failCall(Call call, int error, int after = 0, int times = 1);
void clearFaults();
// The next getrandom calls fill their buffers from these draws, one draw
// per call, each byte repeated; afterwards the system answers.
void feedRandom(std::vector<std::uint8_t> draws);

} // namespace undotest
