// HexText's forms 16 bytes a step, built for processors with SSSE3; HexText asks first.
#include <tmmintrin.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "ctext/HexText.h"

namespace brontel {

namespace HexText {

namespace {

// For each 16 characters of a layout of `width` characters a byte, where the digit pairs come
// from: the shuffle of the pairs of bytes 0 to 7, that of bytes 8 to 15, and the constant
// characters; 0x80 takes nothing.
struct Shuffles {
  alignas(16) std::uint8_t low[16], high[16], fixed[16];
};

template <std::size_t Width, std::size_t Chars>
constexpr std::array<Shuffles, Chars / 16> makeShuffles(const char (&pattern)[Width + 1],
                                                        std::size_t digitAt) {
  std::array<Shuffles, Chars / 16> table{};
  for (std::size_t p = 0; p < Chars; ++p) {
    Shuffles& s = table[p / 16];
    const std::size_t lane = p % 16, byte = p / Width, field = p % Width;
    s.low[lane] = s.high[lane] = 0x80;
    s.fixed[lane] = 0;
    if (field == digitAt || field == digitAt + 1) {
      // The pairs hold "H L" of bytes 0..7 in one vector, of bytes 8..15 in the other.
      const std::uint8_t index = static_cast<std::uint8_t>((byte % 8) * 2 + (field - digitAt));
      (byte < 8 ? s.low : s.high)[lane] = index;
    } else {
      s.fixed[lane] = static_cast<std::uint8_t>(pattern[field]);
    }
  }
  return table;
}

using CTextLayout::kDigitsAt;
using CTextLayout::kEntryChars;
constexpr auto kRow = makeShuffles<kEntryChars, kRowChars>(CTextLayout::kEntry, kDigitsAt);
constexpr auto kEscape =
    makeShuffles<kEscapeChars, kRowBytes * kEscapeChars>(CTextLayout::kEscapeEntry, kDigitsAt);

// The digit pairs of 16 bytes: "H L" of bytes 0 to 7, and of bytes 8 to 15.
inline void pairs(const std::uint8_t* bytes, __m128i& low, __m128i& high) {
  const __m128i digits =
      _mm_setr_epi8('0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F');
  const __m128i nibble = _mm_set1_epi8(0x0F);
  const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  const __m128i h = _mm_shuffle_epi8(digits, _mm_and_si128(_mm_srli_epi16(in, 4), nibble));
  const __m128i l = _mm_shuffle_epi8(digits, _mm_and_si128(in, nibble));
  low = _mm_unpacklo_epi8(h, l);
  high = _mm_unpackhi_epi8(h, l);
}

template <std::size_t N>
inline void put(char* at, const std::array<Shuffles, N>& table, __m128i low, __m128i high) {
  for (std::size_t k = 0; k < N; ++k) {
    const Shuffles& s = table[k];
    const __m128i v = _mm_or_si128(
        _mm_load_si128(reinterpret_cast<const __m128i*>(s.fixed)),
        _mm_or_si128(
            _mm_shuffle_epi8(low, _mm_load_si128(reinterpret_cast<const __m128i*>(s.low))),
            _mm_shuffle_epi8(high, _mm_load_si128(reinterpret_cast<const __m128i*>(s.high)))));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 16 * k), v);
  }
}

// For reading `Chars` characters of entries of `Width`: which characters must equal the pattern
// (with an "X" of it read in either case), and where the digits of bytes 0 to 7 and 8 to 15 come
// from in each 16 characters of the text.
template <std::size_t Chars>
struct Reading {
  alignas(16) std::uint8_t expected[Chars], mask[Chars], fold[Chars];
  alignas(16) std::uint8_t low[Chars / 16][16], high[Chars / 16][16];
  bool lowFrom[Chars / 16], highFrom[Chars / 16];  // which vectors give any digit
};

template <std::size_t Width, std::size_t Chars>
constexpr Reading<Chars> makeReading(const char (&pattern)[Width + 1], std::size_t digitAt) {
  Reading<Chars> r{};
  for (std::size_t k = 0; k < Chars / 16; ++k) {
    for (std::size_t lane = 0; lane < 16; ++lane) r.low[k][lane] = r.high[k][lane] = 0x80;
  }
  for (std::size_t p = 0; p < Chars; ++p) {
    const std::size_t byte = p / Width, field = p % Width;
    if (field == digitAt || field == digitAt + 1) {
      // Pair slot (byte % 8) * 2 + 0 or 1 of the low or high digits takes text character p.
      const std::size_t slot = (byte % 8) * 2 + (field - digitAt);
      (byte < 8 ? r.low : r.high)[p / 16][slot] = static_cast<std::uint8_t>(p % 16);
      (byte < 8 ? r.lowFrom : r.highFrom)[p / 16] = true;
    } else {
      const bool folds = pattern[field] == 'X';
      r.expected[p] = static_cast<std::uint8_t>(folds ? 'x' : pattern[field]);
      r.mask[p] = 0xFF;
      r.fold[p] = folds ? 0x20 : 0;
    }
  }
  return r;
}

// Each slot of `low` and `high` above names at most one text character: the shuffles of the
// text's vectors are ORed together, since a slot that another vector fills is 0x80 there.
constexpr auto kRowReading =
    makeReading<kEntryChars, kRowChars>(CTextLayout::kEntryRead, kDigitsAt);
constexpr auto kEscapeReading =
    makeReading<kEscapeChars, kRowBytes * kEscapeChars>(CTextLayout::kEscapeEntry, kDigitsAt);

inline __m128i load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }

// The values of 16 hex digits, with all ones in `valid` where a character is one.
inline __m128i digitValues(__m128i c, __m128i& valid) {
  const __m128i decimal = _mm_sub_epi8(c, _mm_set1_epi8('0'));
  const __m128i isDecimal = _mm_cmpeq_epi8(_mm_min_epu8(decimal, _mm_set1_epi8(9)), decimal);
  const __m128i letter = _mm_sub_epi8(_mm_or_si128(c, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
  const __m128i isLetter = _mm_cmpeq_epi8(_mm_min_epu8(letter, _mm_set1_epi8(5)), letter);
  valid = _mm_or_si128(isDecimal, isLetter);
  return _mm_or_si128(_mm_and_si128(isDecimal, decimal),
                      _mm_and_si128(isLetter, _mm_add_epi8(letter, _mm_set1_epi8(10))));
}

// Takes 16 entries; the reading is a template argument, so that the vectors that give no digit
// cost nothing.
template <const auto& r>
inline bool take(const char* text, std::uint8_t* out) {
  constexpr std::size_t kVectors = sizeof r.lowFrom;
  __m128i v[kVectors];
  __m128i wrong = _mm_setzero_si128();
  for (std::size_t k = 0; k < kVectors; ++k) {
    v[k] = load(text + 16 * k);
    const __m128i folded = _mm_or_si128(v[k], load(r.fold + 16 * k));
    wrong = _mm_or_si128(wrong, _mm_and_si128(_mm_xor_si128(folded, load(r.expected + 16 * k)),
                                              load(r.mask + 16 * k)));
  }
  if (_mm_movemask_epi8(_mm_cmpeq_epi8(wrong, _mm_setzero_si128())) != 0xFFFF) return false;
  __m128i low = _mm_setzero_si128(), high = _mm_setzero_si128();
  for (std::size_t k = 0; k < kVectors; ++k) {
    if (r.lowFrom[k]) low = _mm_or_si128(low, _mm_shuffle_epi8(v[k], load(r.low[k])));
    if (r.highFrom[k]) high = _mm_or_si128(high, _mm_shuffle_epi8(v[k], load(r.high[k])));
  }
  __m128i validLow, validHigh;
  const __m128i lowValues = digitValues(low, validLow);
  const __m128i highValues = digitValues(high, validHigh);
  if (_mm_movemask_epi8(_mm_and_si128(validLow, validHigh)) != 0xFFFF) return false;
  // Each pair "H L" becomes 16 * H + L, and the sixteen of them one byte each.
  const __m128i weights = _mm_set1_epi16(0x0110);
  const __m128i bytes = _mm_packus_epi16(_mm_maddubs_epi16(lowValues, weights),
                                         _mm_maddubs_epi16(highValues, weights));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
  return true;
}

}  // namespace

bool takeRowSsse3(const char* text, std::uint8_t* out) { return take<kRowReading>(text, out); }

bool takeEscapesSsse3(const char* text, std::uint8_t* out) {
  return take<kEscapeReading>(text, out);
}

namespace {

// 16 pairs of digits at `text` to 16 bytes at `out`, which it returns; all ones in `wrong` where
// a character is no digit.
inline __m128i takeSixteen(const char* text, std::uint8_t* out, __m128i& wrong) {
  // The first digit of a pair times 16 plus the second, in 16-bit lanes.
  const __m128i weights = _mm_set1_epi16(0x0110);
  __m128i validFirst, validSecond;
  const __m128i first = digitValues(load(text), validFirst);
  const __m128i second = digitValues(load(text + 16), validSecond);
  const __m128i bytes =
      _mm_packus_epi16(_mm_maddubs_epi16(first, weights), _mm_maddubs_epi16(second, weights));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
  wrong = _mm_or_si128(wrong,
                       _mm_andnot_si128(_mm_and_si128(validFirst, validSecond), _mm_set1_epi8(-1)));
  return bytes;
}

// Sixteen 0x00 then sixteen 0xFF: the 16 bytes from `k` on keep the last k lanes.
alignas(16) constexpr std::uint8_t kLastLanes[32] = {
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

}  // namespace

bool takeDigitsSsse3(const char* text, std::size_t pairs, std::uint8_t* out, std::uint8_t& sum) {
  if (pairs < 16) return takeDigitsPlain(text, pairs, out, sum);
  __m128i wrong = _mm_setzero_si128(), sums = _mm_setzero_si128();
  const __m128i zero = _mm_setzero_si128();
  std::size_t at = 0;
  for (; pairs - at >= 16; at += 16)
    sums = _mm_add_epi64(sums, _mm_sad_epu8(takeSixteen(text + 2 * at, out + at, wrong), zero));
  if (at < pairs) {
    // The rest as the last 16 pairs, which overlap those taken: the same bytes again, counted
    // in the sum once.
    const __m128i last = takeSixteen(text + 2 * (pairs - 16), out + pairs - 16, wrong);
    const __m128i fresh = _mm_and_si128(last, load(kLastLanes + (pairs - at)));
    sums = _mm_add_epi64(sums, _mm_sad_epu8(fresh, zero));
  }
  sum = static_cast<std::uint8_t>(_mm_cvtsi128_si32(_mm_add_epi64(sums, _mm_srli_si128(sums, 8))));
  return _mm_movemask_epi8(wrong) == 0;
}

std::size_t takeStringLinesSsse3(const char* text, std::size_t size, std::uint8_t* out,
                                 std::size_t lines, std::size_t& consumed) {
  return takeStringLinesWith(text, size, out, lines, consumed,
                             [](const char* escapes, std::uint8_t* bytes) {
                               return take<kEscapeReading>(escapes, bytes);
                             });
}

std::size_t takeRowLinesSsse3(const char* text, std::size_t size, std::uint8_t* out,
                              std::size_t rows, std::size_t& consumed) {
  return takeRowLinesWith(
      text, size, out, rows, consumed,
      [](const char* row, std::uint8_t* bytes) { return take<kRowReading>(row, bytes); });
}

void putRowsSsse3(char* at, const std::uint8_t* bytes, std::size_t rows) {
  for (std::size_t row = 0; row < rows; ++row) {
    __m128i low, high;
    pairs(bytes + 16 * row, low, high);
    char* line = at + HexText::kRowLineChars * row;
    put(line, kRow, low, high);
    CTextLayout::putLineEnd(line + HexText::kRowChars);
  }
}

void putEscapesSsse3(char* at, const std::uint8_t* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; i += 16) {
    __m128i low, high;
    pairs(bytes + i, low, high);
    put(at + 4 * i, kEscape, low, high);
  }
}

}  // namespace HexText

}  // namespace brontel
