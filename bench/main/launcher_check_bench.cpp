// The launcher's check of the module build it loads: OpenVerified (the
// file read in 1 MiB pieces, SHA-256 by the processor's SHA extensions
// where it has them) beside libsodium's SHA-256 over read() in 64 KiB
// pieces (the check before), and the two hashes alone over the same bytes
// in memory.
// Argument: the module build's level (0 sse2 .. 3 avx2).
#include "manifest.h"
#include "sha256.h"

#include <benchmark/benchmark.h>

#include <sodium.h>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Kestrova::Launcher;

namespace {

const char* const moduleNames[] = {"sse2.so", "sse4.1.so", "avx.so", "avx2.so"};

std::string modulePath(const benchmark::State& state)
{
    return std::string(CELVANE_BIN_DIR) + "/" + moduleNames[state.range(0)];
}

// libsodium's SHA-256 of the file read in 64 KiB pieces.
std::string readAndHash(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    crypto_hash_sha256_state hash;
    crypto_hash_sha256_init(&hash);
    std::vector<unsigned char> buffer(1 << 16);
    for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;)
        crypto_hash_sha256_update(&hash, buffer.data(), std::size_t(n));
    ::close(fd);
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&hash, digest);
    return Sha256Hex(digest);
}

void sizes(benchmark::internal::Benchmark* b) { b->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime(); }

void BM_LauncherModuleCheck(benchmark::State& state)
{
    if (sodium_init() < 0) {
        state.SkipWithError("libsodium did not start");
        return;
    }
    const std::string path = modulePath(state);
    const ManifestEntry entry{0, readAndHash(path)};
    struct stat st {};
    if (entry.sha256Hex.empty() || ::stat(path.c_str(), &st) != 0) {
        state.SkipWithError("no module build");
        return;
    }
    const ManifestEntry sized{std::uint64_t(st.st_size), entry.sha256Hex};
    for (auto _ : state) {
        const int fd = OpenVerified(path, &sized);
        if (fd < 0) {
            state.SkipWithError("the check refused the module");
            return;
        }
        ::close(fd);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * st.st_size);
    state.counters["extensions"] = HasShaExtensions();
}
BENCHMARK(BM_LauncherModuleCheck)->Apply(sizes);

void BM_LauncherModuleCheckSodiumRead(benchmark::State& state)
{
    if (sodium_init() < 0) {
        state.SkipWithError("libsodium did not start");
        return;
    }
    const std::string path = modulePath(state);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        state.SkipWithError("no module build");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(readAndHash(path));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * st.st_size);
}
BENCHMARK(BM_LauncherModuleCheckSodiumRead)->Apply(sizes);

// The two hashes alone over 16 MiB in memory: 0 libsodium, 1 extensions.
void BM_Sha256InMemory(benchmark::State& state)
{
    if (state.range(0) == 1 && !HasShaExtensions()) {
        state.SkipWithError("no SHA extensions");
        return;
    }
    std::vector<unsigned char> bytes(std::size_t(16) << 20);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 2654435761u >> 13);
    unsigned char digest[sha256Bytes];
    for (auto _ : state) {
        (state.range(0) == 0 ? Sha256Portable : Sha256Extensions)(bytes.data(), bytes.size(), digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
    state.SetLabel(state.range(0) == 0 ? "libsodium" : "SHA extensions");
}
BENCHMARK(BM_Sha256InMemory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
