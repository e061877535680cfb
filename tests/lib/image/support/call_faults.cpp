// Failing region and memory calls on demand. The test program defines the
// region layer's and global memory's entry points itself, so every caller
// (the wrappers, the class library's region object) reaches these first;
// each passes on to the real one (the next definition in load order)
// unless a failure is due.
#include "support/image_test_support.h"

#include "os/memory/global_memory.h"
#include "os/region/region.h"

#include <dlfcn.h>

#include <array>
#include <atomic>
#include <cerrno>

namespace imagetest {

namespace {

// This must equal the number of Call values, since both failCall and failureDue use the enum value
// as an index without a range check.
constexpr std::size_t callCount = 5;
// A negative counter means no failure is armed; 0 means the next call fails.
std::array<std::atomic<int>, callCount> countdown = {-1, -1, -1, -1, -1};
std::atomic<std::int64_t> liveBlocks{0};

// Counts an armed call down by one and is true just for the call that takes the counter from 0 to
// -1. After failCall(call, 2) successive calls see 2, 1 and 0, so the third fails and later ones
// pass until it is armed again.
bool failureDue(Call call)
{
    std::atomic<int>& left = countdown[std::size_t(call)];
    int value = left.load();
    // A failed exchange reloads value, so a change by another thread is seen and the armed test is
    // made again before the next try.
    while (value >= 0) {
        if (left.compare_exchange_weak(value, value - 1))
            return value == 0;
    }
    return false;
}

// RTLD_NEXT skips this definition; calling the function by its plain name would come straight back
// here and recurse. The name must be the mangled one, because dlsym knows nothing of C++
// signatures.
template <class Function>
Function* next(const char* name)
{
    void* symbol = dlsym(RTLD_NEXT, name);
    if (!symbol)
        std::abort();
    return reinterpret_cast<Function*>(symbol);
}

} // namespace

void failCall(Call call, int after) { countdown[std::size_t(call)] = after; }

void clearFaults()
{
    for (auto& left : countdown)
        left = -1;
}

std::int64_t liveGlobalBlocks() { return liveBlocks.load(); }

} // namespace imagetest

using imagetest::Call;
using imagetest::failureDue;

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    static auto* real = imagetest::next<HRGN(int, int, int, int)>("_Z13CreateRectRgniiii");
    if (failureDue(Call::CreateRectRgn)) {
        errno = ENOMEM;
        return nullptr;
    }
    return real(left, top, right, bottom);
}

int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode)
{
    static auto* real = imagetest::next<int(HRGN, HRGN, HRGN, int)>("_Z10CombineRgnP6HRGN__S0_S0_i");
    if (failureDue(Call::CombineRgn)) {
        errno = ENOMEM;
        return ERROR;
    }
    return real(destination, source1, source2, mode);
}

HRGN ExtCreateRegion(const XFORM* transform, std::uint32_t size, const RGNDATA* data)
{
    static auto* real =
        imagetest::next<HRGN(const XFORM*, std::uint32_t, const RGNDATA*)>("_Z15ExtCreateRegionPK5XFORMjPK7RGNDATA");
    if (failureDue(Call::ExtCreateRegion)) {
        errno = ENOMEM;
        return nullptr;
    }
    return real(transform, size, data);
}

std::uint32_t GetRegionData(HRGN region, std::uint32_t size, RGNDATA* data)
{
    static auto* real =
        imagetest::next<std::uint32_t(HRGN, std::uint32_t, RGNDATA*)>("_Z13GetRegionDataP6HRGN__jP7RGNDATA");
    // A size query passes null data and neither fails nor uses up the countdown, so an armed
    // failure hits a call that copies data.
    if (data && failureDue(Call::GetRegionData)) {
        errno = ENOMEM;
        return 0;
    }
    return real(region, size, data);
}

HGLOBAL GlobalAlloc(std::uint32_t flags, std::uint64_t size)
{
    static auto* real = imagetest::next<HGLOBAL(std::uint32_t, std::uint64_t)>("_Z11GlobalAllocjm");
    if (failureDue(Call::GlobalAlloc)) {
        errno = ENOMEM;
        return nullptr;
    }
    HGLOBAL block = real(flags, size);
    if (block)
        ++imagetest::liveBlocks;
    return block;
}

HGLOBAL GlobalFree(HGLOBAL block)
{
    static auto* real = imagetest::next<HGLOBAL(HGLOBAL)>("_Z10GlobalFreeP9HGLOBAL__");
    HGLOBAL left = real(block);
    // A null result means the block was freed. A null block was never counted, so it must not
    // lower the count either.
    if (block && !left)
        --imagetest::liveBlocks;
    return left;
}
