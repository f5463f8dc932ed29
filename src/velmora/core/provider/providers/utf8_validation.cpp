#include "velmora/core/provider/providers/utf8_validation.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VELMORA_UTF8_SIMD 1
#endif

namespace velmora {

bool isValidUtf8RunScalar(const unsigned char* p, qsizetype size) {
    const unsigned char* end = p + size;
    while (p < end) {
        const unsigned char c = *p++;
        if (c < 0x80) continue;
        int need = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            need = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            need = 2;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            need = 3;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (end - p < need) return false;
        for (int i = 0; i < need; ++i, ++p) {
            if (*p < low || *p > high) return false;
            low = 0x80;
            high = 0xBF;
        }
    }
    return true;
}

#ifdef VELMORA_UTF8_SIMD

namespace {

// The lookup validation of Keiser and Lemire ("Validating UTF-8 in less than one instruction
// per byte", 2021): three nibble tables classify each byte with the one before it; the bytes
// that must be the second or third continuation are checked apart.
constexpr unsigned char TOO_SHORT = 1 << 0;
constexpr unsigned char TOO_LONG = 1 << 1;
constexpr unsigned char OVERLONG_3 = 1 << 2;
constexpr unsigned char TOO_LARGE = 1 << 3;
constexpr unsigned char SURROGATE = 1 << 4;
constexpr unsigned char OVERLONG_2 = 1 << 5;
constexpr unsigned char TOO_LARGE_1000 = 1 << 6;
constexpr unsigned char OVERLONG_4 = 1 << 6;
constexpr unsigned char TWO_CONTS = 1 << 7;
constexpr unsigned char CARRY = TOO_SHORT | TOO_LONG | TWO_CONTS;

__attribute__((target("ssse3"))) __m128i table(unsigned char a0, unsigned char a1, unsigned char a2,
                                               unsigned char a3, unsigned char a4, unsigned char a5,
                                               unsigned char a6, unsigned char a7, unsigned char a8,
                                               unsigned char a9, unsigned char a10,
                                               unsigned char a11, unsigned char a12,
                                               unsigned char a13, unsigned char a14,
                                               unsigned char a15) {
    return _mm_setr_epi8(char(a0), char(a1), char(a2), char(a3), char(a4), char(a5), char(a6),
                         char(a7), char(a8), char(a9), char(a10), char(a11), char(a12), char(a13),
                         char(a14), char(a15));
}

__attribute__((target("ssse3"))) __m128i byte1HighTable() {
    return table(TOO_LONG, TOO_LONG, TOO_LONG, TOO_LONG, TOO_LONG, TOO_LONG, TOO_LONG, TOO_LONG,
                 TWO_CONTS, TWO_CONTS, TWO_CONTS, TWO_CONTS, TOO_SHORT | OVERLONG_2, TOO_SHORT,
                 TOO_SHORT | OVERLONG_3 | SURROGATE,
                 TOO_SHORT | TOO_LARGE | TOO_LARGE_1000 | OVERLONG_4);
}

__attribute__((target("ssse3"))) __m128i byte1LowTable() {
    return table(CARRY | OVERLONG_3 | OVERLONG_2 | OVERLONG_4, CARRY | OVERLONG_2, CARRY, CARRY,
                 CARRY | TOO_LARGE, CARRY | TOO_LARGE | TOO_LARGE_1000,
                 CARRY | TOO_LARGE | TOO_LARGE_1000, CARRY | TOO_LARGE | TOO_LARGE_1000,
                 CARRY | TOO_LARGE | TOO_LARGE_1000, CARRY | TOO_LARGE | TOO_LARGE_1000,
                 CARRY | TOO_LARGE | TOO_LARGE_1000, CARRY | TOO_LARGE | TOO_LARGE_1000,
                 CARRY | TOO_LARGE | TOO_LARGE_1000, CARRY | TOO_LARGE | TOO_LARGE_1000 | SURROGATE,
                 CARRY | TOO_LARGE | TOO_LARGE_1000, CARRY | TOO_LARGE | TOO_LARGE_1000);
}

__attribute__((target("ssse3"))) __m128i byte2HighTable() {
    return table(TOO_SHORT, TOO_SHORT, TOO_SHORT, TOO_SHORT, TOO_SHORT, TOO_SHORT, TOO_SHORT,
                 TOO_SHORT,
                 TOO_LONG | OVERLONG_2 | TWO_CONTS | OVERLONG_3 | TOO_LARGE_1000 | OVERLONG_4,
                 TOO_LONG | OVERLONG_2 | TWO_CONTS | OVERLONG_3 | TOO_LARGE,
                 TOO_LONG | OVERLONG_2 | TWO_CONTS | SURROGATE | TOO_LARGE,
                 TOO_LONG | OVERLONG_2 | TWO_CONTS | SURROGATE | TOO_LARGE, TOO_SHORT, TOO_SHORT,
                 TOO_SHORT, TOO_SHORT);
}

__attribute__((target("ssse3"))) bool validateVectors(const unsigned char* data, qsizetype size) {
    const __m128i byte1High = byte1HighTable();
    const __m128i byte1Low = byte1LowTable();
    const __m128i byte2High = byte2HighTable();
    const __m128i nibble = _mm_set1_epi8(0x0F);
    // Bytes that start a character longer than what is left of the run.
    const __m128i lastLimits = table(0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                     0xFF, 0xFF, 0xFF, 0xF0 - 1, 0xE0 - 1, 0xC0 - 1);
    __m128i previous = _mm_setzero_si128();
    __m128i error = _mm_setzero_si128();
    __m128i incomplete = _mm_setzero_si128();
    alignas(16) unsigned char tail[16];
    for (qsizetype offset = 0; offset < size; offset += 16) {
        __m128i input;
        if (size - offset >= 16) {
            input = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + offset));
        } else {
            std::memset(tail, 0, sizeof tail);
            std::memcpy(tail, data + offset, size_t(size - offset));
            input = _mm_load_si128(reinterpret_cast<const __m128i*>(tail));
        }
        if (_mm_movemask_epi8(input) == 0) {
            // ASCII: only a character the previous block left open can be wrong.
            error = _mm_or_si128(error, incomplete);
            incomplete = _mm_setzero_si128();
            previous = input;
            continue;
        }
        const __m128i prev1 = _mm_alignr_epi8(input, previous, 15);
        const __m128i highNibblePrev1 = _mm_and_si128(_mm_srli_epi16(prev1, 4), nibble);
        const __m128i lowNibblePrev1 = _mm_and_si128(prev1, nibble);
        const __m128i highNibbleInput = _mm_and_si128(_mm_srli_epi16(input, 4), nibble);
        const __m128i special =
            _mm_and_si128(_mm_and_si128(_mm_shuffle_epi8(byte1High, highNibblePrev1),
                                        _mm_shuffle_epi8(byte1Low, lowNibblePrev1)),
                          _mm_shuffle_epi8(byte2High, highNibbleInput));
        const __m128i prev2 = _mm_alignr_epi8(input, previous, 14);
        const __m128i prev3 = _mm_alignr_epi8(input, previous, 13);
        const __m128i third = _mm_subs_epu8(prev2, _mm_set1_epi8(char(0xE0 - 0x80)));
        const __m128i fourth = _mm_subs_epu8(prev3, _mm_set1_epi8(char(0xF0 - 0x80)));
        const __m128i must23 =
            _mm_and_si128(_mm_or_si128(third, fourth), _mm_set1_epi8(char(0x80)));
        error = _mm_or_si128(error, _mm_xor_si128(must23, special));
        incomplete = _mm_subs_epu8(input, lastLimits);
        previous = input;
    }
    error = _mm_or_si128(error, incomplete);
    return _mm_movemask_epi8(_mm_cmpeq_epi8(error, _mm_setzero_si128())) == 0xFFFF;
}

// The same check over 32-byte vectors: each 128-bit lane looks up its own copy of the tables,
// and the bytes before a vector come from the previous one across the lanes.
__attribute__((target("avx2"))) __m256i wide(__m128i lane) {
    return _mm256_broadcastsi128_si256(lane);
}

template <int N>
__attribute__((target("avx2"))) __m256i before(__m256i input, __m256i previous) {
    return _mm256_alignr_epi8(input, _mm256_permute2x128_si256(previous, input, 0x21), 16 - N);
}

__attribute__((target("avx2"))) bool validateWideVectors(const unsigned char* data,
                                                         qsizetype size) {
    const __m256i byte1High = wide(byte1HighTable());
    const __m256i byte1Low = wide(byte1LowTable());
    const __m256i byte2High = wide(byte2HighTable());
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i lastLimits = _mm256_setr_epi8(
        char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF),
        char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF),
        char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF),
        char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF),
        char(0xFF), char(0xF0 - 1), char(0xE0 - 1), char(0xC0 - 1));
    __m256i previous = _mm256_setzero_si256();
    __m256i error = _mm256_setzero_si256();
    __m256i incomplete = _mm256_setzero_si256();
    alignas(32) unsigned char tail[32];
    for (qsizetype offset = 0; offset < size; offset += 32) {
        __m256i input;
        if (size - offset >= 32) {
            input = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + offset));
        } else {
            std::memset(tail, 0, sizeof tail);
            std::memcpy(tail, data + offset, size_t(size - offset));
            input = _mm256_load_si256(reinterpret_cast<const __m256i*>(tail));
        }
        if (_mm256_movemask_epi8(input) == 0) {
            error = _mm256_or_si256(error, incomplete);
            incomplete = _mm256_setzero_si256();
            previous = input;
            continue;
        }
        const __m256i prev1 = before<1>(input, previous);
        const __m256i special = _mm256_and_si256(
            _mm256_and_si256(_mm256_shuffle_epi8(
                                 byte1High, _mm256_and_si256(_mm256_srli_epi16(prev1, 4), nibble)),
                             _mm256_shuffle_epi8(byte1Low, _mm256_and_si256(prev1, nibble))),
            _mm256_shuffle_epi8(byte2High, _mm256_and_si256(_mm256_srli_epi16(input, 4), nibble)));
        const __m256i third =
            _mm256_subs_epu8(before<2>(input, previous), _mm256_set1_epi8(char(0xE0 - 0x80)));
        const __m256i fourth =
            _mm256_subs_epu8(before<3>(input, previous), _mm256_set1_epi8(char(0xF0 - 0x80)));
        const __m256i must23 =
            _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(char(0x80)));
        error = _mm256_or_si256(error, _mm256_xor_si256(must23, special));
        incomplete = _mm256_subs_epu8(input, lastLimits);
        previous = input;
    }
    error = _mm256_or_si256(error, incomplete);
    return _mm256_testz_si256(error, error);
}

}  // namespace

bool isValidUtf8RunOfWidth(const unsigned char* data, qsizetype size, int width) {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (width >= 32 && avx2) return validateWideVectors(data, size);
    if (width >= 16 && ssse3) return validateVectors(data, size);
    return isValidUtf8RunScalar(data, size);
}

#else

bool isValidUtf8RunOfWidth(const unsigned char* data, qsizetype size, int width) {
    Q_UNUSED(width);
    return isValidUtf8RunScalar(data, size);
}

#endif

bool isValidUtf8Run(const unsigned char* data, qsizetype size) {
    return isValidUtf8RunOfWidth(data, size, 32);
}

}  // namespace velmora
