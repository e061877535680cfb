// The launcher's SHA-256: both paths give libsodium's digest for every tail
// length, start offset and a few large sizes.
#include "sha256.h"

#include <gtest/gtest.h>

#include <sodium.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Kestrova::Launcher;

namespace {

// A xorshift generator with a fixed start value: each run gets the same bytes, so a failure can be
// repeated. The start value must not be zero, because the generator would then yield nothing but
// zeros.
std::vector<unsigned char> pattern(std::size_t size)
{
    std::vector<unsigned char> bytes(size);
    std::uint32_t x = 0x9e3779b9;
    for (unsigned char& b : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // Takes bits 11 to 18 of the state.
        b = static_cast<unsigned char>(x >> 11);
    }
    return bytes;
}

using Path = void (*)(const unsigned char*, std::size_t, unsigned char*);

// The extension path is listed only where the processor has the instructions, so on other machines
// the tests still run with the remaining two.
std::vector<Path> paths()
{
    std::vector<Path> out{Sha256, Sha256Portable};
    if (HasShaExtensions())
        out.push_back(Sha256Extensions);
    return out;
}

} // namespace

// The 56-character text is the case where padding needs a further block: the marker byte and the
// 8-byte length make 56 + 9 = 65, one more than a block holds.
TEST(LauncherSha256, KnownDigests)
{
    struct Case {
        std::string text, digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    for (Path path : paths())
        for (const Case& c : cases) {
            unsigned char digest[sha256Bytes];
            path(reinterpret_cast<const unsigned char*>(c.text.data()), c.text.size(), digest);
            EXPECT_EQ(Sha256Hex(digest), c.digest) << '"' << c.text << '"';
        }
}

TEST(LauncherSha256, EveryTailAndOffsetMatchesLibsodium)
{
    // sodium_init gives 0 the first time and 1 when it has already run, so both count as success.
    ASSERT_GE(sodium_init(), 0);
    // The largest size is 3 MiB and the largest offset 7, so the spare 300 bytes keep each read
    // inside the buffer.
    const std::vector<unsigned char> bytes = pattern((std::size_t(3) << 20) + 300);
    std::vector<std::size_t> sizes;
    // Sizes up to 260 go through every tail length from 0 to 63 several times, after zero to four
    // whole blocks.
    for (std::size_t n = 0; n <= 260; ++n)
        sizes.push_back(n);
    // 65536 + 55 leaves the longest tail that still fits in one block with its padding, 55 + 9 =
    // 64.
    for (std::size_t n : {std::size_t(4096), std::size_t(65535), std::size_t(65536 + 55), std::size_t(3) << 20})
        sizes.push_back(n);
    for (Path path : paths())
        for (std::size_t size : sizes)
            for (std::size_t offset : {0, 1, 7}) {
                // Offsets 1 and 7 start the input off any word boundary, which a path that assumed
                // aligned loads would not survive.
                unsigned char expected[crypto_hash_sha256_BYTES], digest[sha256Bytes];
                crypto_hash_sha256(expected, bytes.data() + offset, size);
                path(bytes.data() + offset, size, digest);
                ASSERT_EQ(std::memcmp(expected, digest, sha256Bytes), 0) << "size " << size << " offset " << offset;
            }
}

TEST(LauncherSha256, FilesAndPipesReadInPieces)
{
    // Regular files around the read buffer (1 MiB), and a pipe whose reads
    // end off the 64-byte blocks, against libsodium over the same bytes.
    ASSERT_GE(sodium_init(), 0);
    const std::vector<unsigned char> bytes = pattern((std::size_t(3) << 20) + 100);
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/sha256_test_XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/file";
    // 1 MiB fills the read buffer exactly, so the end of the file shows only on the next read. 1
    // MiB + 65 leaves one whole block and one byte for the second piece.
    for (const std::size_t size : {std::size_t(0), std::size_t(55), std::size_t(64), std::size_t(1) << 20,
                                   (std::size_t(1) << 20) + 65, (std::size_t(3) << 20) + 7}) {
        // O_TRUNC keeps the bytes of an earlier size out of this one.
        const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(out, 0);
        ASSERT_EQ(::write(out, bytes.data(), size), ssize_t(size));
        ::close(out);
        unsigned char expected[crypto_hash_sha256_BYTES], digest[sha256Bytes];
        crypto_hash_sha256(expected, bytes.data(), size);
        const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        std::uint64_t read = 0;
        ASSERT_TRUE(Sha256File(in, digest, read));
        ::close(in);
        EXPECT_EQ(read, size);
        EXPECT_EQ(std::memcmp(expected, digest, sha256Bytes), 0) << "file of " << size;
    }
    ::unlink(path.c_str());
    ::rmdir(folder);

    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::size_t size = 300001;
    // The writer needs its own thread: 300001 bytes are more than a pipe holds by default, so
    // writing them all before reading would block for good.
    std::thread writer([&] {
        for (std::size_t done = 0; done < size;) {
            // Pieces run from 1000 to 1076 bytes: the first is 1000 and the second 1000 + 1000 %
            // 77 = 1076, neither a multiple of 64. The last is cut to what remains.
            const std::size_t piece = std::min<std::size_t>(1000 + done % 77, size - done);
            const ssize_t n = ::write(ends[1], bytes.data() + done, piece);
            // Leaves the loop on an error but still closes the write end below, without which the
            // reader would never see the end of the data.
            if (n <= 0)
                break;
            done += std::size_t(n);
        }
        ::close(ends[1]);
    });
    unsigned char expected[crypto_hash_sha256_BYTES], digest[sha256Bytes];
    crypto_hash_sha256(expected, bytes.data(), size);
    std::uint64_t read = 0;
    // EXPECT and not ASSERT: returning here would destroy a thread that hasn't been joined, which
    // ends the program.
    EXPECT_TRUE(Sha256File(ends[0], digest, read));
    // Joined before the read end is closed, since a write to a pipe without a reader raises
    // SIGPIPE.
    writer.join();
    ::close(ends[0]);
    EXPECT_EQ(read, size);
    EXPECT_EQ(std::memcmp(expected, digest, sha256Bytes), 0) << "pipe";
}
