#include "archive/crc32.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ZYT_CRC_FOLDING 1
#endif

namespace {

// Eight bytes per step through eight tables; byte-wise it is the plain table loop.
uint32_t Crc32Slices(uint32_t crc, const uint8_t* bytes, uint32_t n) {
  const CrcSliceTables& t = CrcSlices;
  for (; n >= 8; n -= 8, bytes += 8) {
    uint32_t lo = crc ^ (uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
                         uint32_t{bytes[3]} << 24);
    crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
          t[3][bytes[4]] ^ t[2][bytes[5]] ^ t[1][bytes[6]] ^ t[0][bytes[7]];
  }
  const std::array<uint32_t, 256>& table = CrcTable;
  for (uint32_t i = 0; i < n; i++) crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

#if ZYT_CRC_FOLDING
// CRC-32 by folding with the carry-less multiply (PCLMULQDQ), the method Intel published
// for CRC computation ("Fast CRC Computation for Generic Polynomials Using PCLMULQDQ
// Instruction"). A CRC is the remainder of the message, as a polynomial over GF(2), modulo
// the CRC polynomial P. Four 128-bit accumulators run over 64 bytes per step: multiplying an
// accumulator by x^(512) mod P (split in two 64-bit halves, each multiplied by its own
// constant) moves it 64 bytes further along without changing the remainder, and the next 64
// bytes are added (XOR). At the end the four fold into one, one 128-bit value folds to 64
// bits, and a Barrett reduction gives the 32-bit remainder. The constants below are those
// powers of x modulo P in the bit-reflected form of this CRC (least significant bit first).
constexpr uint64_t Fold512[2] = {0x154442bd4, 0x1c6e41596};  // x^(4*128+32), x^(4*128-32) mod P
constexpr uint64_t Fold128[2] = {0x1751997d0, 0x0ccaa009e};  // x^(128+32), x^(128-32) mod P
constexpr uint64_t Fold64 = 0x163cd6124;                     // x^64 mod P
constexpr uint64_t Barrett[2] = {0x1db710641, 0x1f7011641};  // P and floor(x^64 / P)

// a * (k's low half) XOR a's high half * (k's high half): one 128-bit fold.
[[gnu::target("pclmul,sse4.1")]] inline __m128i Fold(__m128i a, __m128i k) {
  return _mm_xor_si128(_mm_clmulepi64_si128(a, k, 0x00), _mm_clmulepi64_si128(a, k, 0x11));
}

// Continues crc over n bytes, n a multiple of 16 and at least 64.
[[gnu::target("pclmul,sse4.1")]] uint32_t Crc32Folding(uint32_t crc, const uint8_t* bytes,
                                                       uint32_t n) {
  auto load = [](const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  __m128i x0 = _mm_xor_si128(load(bytes), _mm_cvtsi32_si128(static_cast<int>(crc)));
  __m128i x1 = load(bytes + 16);
  __m128i x2 = load(bytes + 32);
  __m128i x3 = load(bytes + 48);
  bytes += 64;
  n -= 64;

  const __m128i k512 =
      _mm_set_epi64x(static_cast<int64_t>(Fold512[1]), static_cast<int64_t>(Fold512[0]));
  for (; n >= 64; n -= 64, bytes += 64) {
    x0 = _mm_xor_si128(Fold(x0, k512), load(bytes));
    x1 = _mm_xor_si128(Fold(x1, k512), load(bytes + 16));
    x2 = _mm_xor_si128(Fold(x2, k512), load(bytes + 32));
    x3 = _mm_xor_si128(Fold(x3, k512), load(bytes + 48));
  }

  const __m128i k128 =
      _mm_set_epi64x(static_cast<int64_t>(Fold128[1]), static_cast<int64_t>(Fold128[0]));
  __m128i x = _mm_xor_si128(Fold(x0, k128), x1);
  x = _mm_xor_si128(Fold(x, k128), x2);
  x = _mm_xor_si128(Fold(x, k128), x3);
  for (; n >= 16; n -= 16, bytes += 16) x = _mm_xor_si128(Fold(x, k128), load(bytes));

  // 128 bits to 64: the low half times x^(128-32) mod P, added to the high half.
  const __m128i low32 = _mm_setr_epi32(-1, 0, -1, 0);
  x = _mm_xor_si128(_mm_clmulepi64_si128(x, k128, 0x10), _mm_srli_si128(x, 8));
  // 64 bits to 32 plus: the low 32 bits times x^64 mod P, added to the rest.
  const __m128i k64 = _mm_cvtsi64_si128(static_cast<int64_t>(Fold64));
  x = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x, low32), k64, 0x00), _mm_srli_si128(x, 4));
  // Barrett reduction: the quotient estimate from floor(x^64 / P), times P, cancels all but
  // the remainder.
  const __m128i p =
      _mm_set_epi64x(static_cast<int64_t>(Barrett[1]), static_cast<int64_t>(Barrett[0]));
  __m128i q = _mm_clmulepi64_si128(_mm_and_si128(x, low32), p, 0x10);
  q = _mm_clmulepi64_si128(_mm_and_si128(q, low32), p, 0x00);
  return static_cast<uint32_t>(_mm_extract_epi32(_mm_xor_si128(x, q), 1));
}

bool HaveCarrylessMultiply() {
  static const bool have = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
  return have;
}
#endif

}  // namespace

uint32_t Crc32Update(uint32_t crc, const uint8_t* bytes, uint32_t n) {
#if ZYT_CRC_FOLDING
  if (n >= 64 && HaveCarrylessMultiply()) {
    uint32_t whole = n & ~15u;
    crc = Crc32Folding(crc, bytes, whole);
    bytes += whole;
    n -= whole;
  }
#endif
  return Crc32Slices(crc, bytes, n);
}

uint32_t Crc32(const uint8_t* bytes, uint32_t n) {
  return ~Crc32Update(0xFFFFFFFFu, bytes, n);
}

uint32_t Crc32Portable(uint32_t crc, const uint8_t* bytes, uint32_t n) {
  return Crc32Slices(crc, bytes, n);
}
