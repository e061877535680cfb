/*
 * Computes SHA-256 with the processor's SHA instructions or with libsodium, as HasShaExtensions
 * decides for Sha256 and Sha256File. On the instruction path the eight state words start as
 * initialState, compressExtensions folds whole blocks into them, and finishExtensions pads what is
 * left and writes the digest. compressExtensions makes no test of its own, so it may run only
 * where the processor has the instructions.
 */
#include "sha256.h"

#include <sodium.h>

#include <cerrno>
#include <cpuid.h>
#include <cstdint>
#include <cstring>
#include <immintrin.h>
#include <unistd.h>
#include <vector>

namespace Kestrova::Launcher {

namespace {

constexpr std::uint32_t roundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// Compresses blocks 64-byte blocks into state (a .. h). The extensions keep
// the state as ABEF and CDGH; each group of four rounds takes four message
// words, and from group 4 on a group's words come from the four before it
// (sha256msg1, the shifted sum, sha256msg2).
__attribute__((target("sha,sse4.1"))) void compressExtensions(std::uint32_t* state, const unsigned char* data,
                                                              std::size_t blocks)
{
    // Message words are big-endian: the bytes 61 62 63 80 must become the word 0x61626380.
    const __m128i byteOrder = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    // Register names read from the high lane to the low: the load gives d c b a and the shuffle c
    // d a b. abef and cdgh then each join one half of cdab to one half of efgh, the layout the
    // round instruction expects.
    __m128i cdab = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0xB1);
    __m128i efgh = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
    for (; blocks > 0; --blocks, data += 64) {
        const __m128i abefStart = abef, cdghStart = cdgh;
        __m128i w[4];
        for (int g = 0; g < 16; ++g) {
            __m128i& words = w[g & 3];
            if (g < 4) {
                words = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * g)), byteOrder);
            } else {
                // In group 4, words still holds W0 to W3, shifted is W9 to W12 and last is W12 to
                // W15; the result, W16 to W19, overwrites the oldest group.
                const __m128i& last = w[(g - 1) & 3];
                const __m128i shifted = _mm_alignr_epi8(last, w[(g - 2) & 3], 4);
                words = _mm_sha256msg2_epu32(_mm_add_epi32(_mm_sha256msg1_epu32(words, w[(g - 3) & 3]), shifted), last);
            }
            __m128i message =
                _mm_add_epi32(words, _mm_loadu_si128(reinterpret_cast<const __m128i*>(roundConstants + 4 * g)));
            // Each instruction does two rounds with the low two words of message and returns the
            // new ABEF, while the old ABEF serves as the next CDGH. After the pair, both variables
            // again hold what their names say.
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, message);
            message = _mm_shuffle_epi32(message, 0x0E);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, message);
        }
        abef = _mm_add_epi32(abef, abefStart);
        cdgh = _mm_add_epi32(cdgh, cdghStart);
    }
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}

} // namespace

bool HasShaExtensions()
{
    static const bool has = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        // SSSE3 is tested too, for the byte shuffle and the byte align. These bits must be read
        // before the leaf 7 query overwrites c.
        if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_SSE4_1) || !(c & bit_SSSE3))
            return false;
        if (!__get_cpuid_count(7, 0, &a, &b, &c, &d))
            return false;
        return (b & bit_SHA) != 0;
    }();
    return has;
}

void Sha256Portable(const unsigned char* data, std::size_t size, unsigned char* digest)
{
    crypto_hash_sha256(digest, data, size);
}

namespace {

// The tail (rest < 64 bytes), the 0x80 byte and the bit length of total
// bytes fill one or two blocks; then the digest.
void finishExtensions(std::uint32_t* state, const unsigned char* tail, std::size_t rest, std::uint64_t total,
                      unsigned char* digest)
{
    unsigned char last[128] = {};
    if (rest > 0)
        std::memcpy(last, tail, rest);
    last[rest] = 0x80;
    // The 0x80 byte and the 8 length bytes need 9 places: a rest of 55 just fills one block, while
    // 56 needs a second.
    const std::size_t lastBlocks = rest < 56 ? 1 : 2;
    const std::uint64_t bits = total * 8;
    // The length is stored big-endian at the end of the last block: a total of 3 bytes is 24 bits,
    // so byte 63 becomes 0x18.
    for (int i = 0; i < 8; ++i)
        last[lastBlocks * 64 - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
    compressExtensions(state, last, lastBlocks);
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 4; ++j)
            digest[4 * i + j] = static_cast<unsigned char>(state[i] >> (24 - 8 * j));
}

constexpr std::uint32_t initialState[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                           0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

} // namespace

void Sha256Extensions(const unsigned char* data, std::size_t size, unsigned char* digest)
{
    std::uint32_t state[8];
    std::memcpy(state, initialState, sizeof state);
    const std::size_t whole = size / 64;
    compressExtensions(state, data, whole);
    finishExtensions(state, data + whole * 64, size - whole * 64, size, digest);
}

// Hashing starts at the descriptor's current position and on success leaves it at the end of the
// file, which is why OpenVerified rewinds before handing the descriptor on.
bool Sha256File(int fd, unsigned char* digest, std::uint64_t& size)
{
    // Whole blocks go to the hash as they arrive; fewer than 64 bytes wait
    // at the front of the buffer for the next read.
    const bool extensions = HasShaExtensions();
    std::uint32_t state[8];
    std::memcpy(state, initialState, sizeof state);
    crypto_hash_sha256_state portable;
    crypto_hash_sha256_init(&portable);
    std::vector<unsigned char> buffer(std::size_t(1) << 20);
    std::size_t held = 0;
    size = 0;
    for (;;) {
        // held is below 64 here, so the space asked for is never zero and an answer of 0 means the
        // end of the file.
        const ssize_t n = ::read(fd, buffer.data() + held, buffer.size() - held);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        size += std::uint64_t(n);
        held += std::size_t(n);
        // A first read of 100 bytes passes on 64 and moves 36 to the front. At the end, whole
        // covers those 36 for libsodium, while whole / 64 is 0 and finishExtensions takes them on
        // the other path.
        const std::size_t whole = n == 0 ? held : held / 64 * 64;
        if (extensions) {
            compressExtensions(state, buffer.data(), whole / 64);
            if (n == 0) {
                finishExtensions(state, buffer.data() + whole / 64 * 64, held - whole / 64 * 64, size, digest);
                return true;
            }
        } else {
            crypto_hash_sha256_update(&portable, buffer.data(), whole);
            if (n == 0) {
                crypto_hash_sha256_final(&portable, digest);
                return true;
            }
        }
        std::memmove(buffer.data(), buffer.data() + whole, held - whole);
        held -= whole;
    }
}

void Sha256(const unsigned char* data, std::size_t size, unsigned char* digest)
{
    if (HasShaExtensions())
        Sha256Extensions(data, size, digest);
    else
        Sha256Portable(data, size, digest);
}

// Lower case matters because OpenVerified compares this text exactly with the manifest's.
std::string Sha256Hex(const unsigned char* digest)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * sha256Bytes);
    for (std::size_t i = 0; i < sha256Bytes; ++i) {
        out += digits[digest[i] >> 4];
        out += digits[digest[i] & 15];
    }
    return out;
}

} // namespace Kestrova::Launcher
