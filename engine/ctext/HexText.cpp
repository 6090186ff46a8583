/*
 * Turns bytes into the hex text of the C forms and reads such text back. Where BRONTEL_HEX_SSSE3
 * is defined, the functions without a suffix ask hasSsse3 and pass the work to the SSSE3 or the
 * plain form; otherwise they go straight to the plain one. The plain forms share putEntry for
 * writing and takePlain for reading entries, both driven by the patterns of CTextLayout. Output
 * sizes are not checked here, so the caller must provide the room.
 */
#include "ctext/HexText.h"

#include "text/HexDigits.h"

namespace brontel {

namespace HexText {

#if defined(BRONTEL_HEX_SSSE3)
// The same, 16 bytes a step with SSSE3 (HexTextSsse3.cpp).
void putRowsSsse3(char* at, const std::uint8_t* bytes, std::size_t rows);
void putEscapesSsse3(char* at, const std::uint8_t* bytes, std::size_t count);
bool takeRowSsse3(const char* text, std::uint8_t* out);
bool takeEscapesSsse3(const char* text, std::uint8_t* out);
bool takeDigitsSsse3(const char* text, std::size_t pairs, std::uint8_t* out, std::uint8_t& sum);
std::size_t takeRowLinesSsse3(const char* text, std::size_t size, std::uint8_t* out,
                              std::size_t rows, std::size_t& consumed);
std::size_t takeStringLinesSsse3(const char* text, std::size_t size, std::uint8_t* out,
                                 std::size_t lines, std::size_t& consumed);

namespace {
// Asked at the first use, once the runtime has read the processor's features: a static
// initializer might run before that.
bool hasSsse3() {
  // A local static is initialised once even if several threads arrive together; later calls only
  // read it.
  static const bool ssse3 = __builtin_cpu_supports("ssse3");
  return ssse3;
}
}  // namespace
#endif

namespace {

// One byte as `pattern` writes it: its characters, the two digits where it has "__".
template <std::size_t Size>
char* putEntry(char* at, const char (&pattern)[Size], std::uint8_t byte) {
  // Size counts the pattern's closing null, which must not reach the text, so the loop ends one
  // short of it.
  for (std::size_t f = 0; f + 1 < Size; ++f) {
    if (f == CTextLayout::kDigitsAt) {
      *at++ = HexDigits::kUpper[byte >> 4];
    } else if (f == CTextLayout::kDigitsAt + 1) {
      *at++ = HexDigits::kUpper[byte & 15];
    } else {
      *at++ = pattern[f];
    }
  }
  return at;
}

}  // namespace

void putRowsPlain(char* at, const std::uint8_t* bytes, std::size_t rows) {
  for (std::size_t row = 0; row < rows; ++row) {
    for (std::size_t i = 0; i < kRowBytes; ++i) at = putEntry(at, CTextLayout::kEntry, *bytes++);
    at = CTextLayout::putLineEnd(at);
  }
}

// Takes any count, unlike putEscapes, which is why CTextWriter uses it for the odd bytes of a last
// line.
void putEscapesPlain(char* at, const std::uint8_t* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) at = putEntry(at, CTextLayout::kEscapeEntry, bytes[i]);
}

namespace {

// 16 entries of `Width` characters: `pattern` where it is no '_', then two digits at `digitAt`.
template <std::size_t Width>
bool takePlain(const char* text, const char (&pattern)[Width + 1], std::size_t digitAt,
               std::uint8_t* out) {
  // On false, the entries before the bad one are already in `out`, so its content counts only on
  // true.
  for (std::size_t i = 0; i < kRowBytes; ++i) {
    const char* entry = text + i * Width;
    for (std::size_t f = 0; f < Width; ++f) {
      if (pattern[f] == '_') continue;
      // An "x" of the pattern is "x" or "X" where the pattern says so by an "X".
      const char want = pattern[f] == 'X' ? 'x' : pattern[f];
      // Setting bit 0x20 turns "X" (0x58) into "x" (0x78), and no other character becomes "x" that
      // way.
      const char got = pattern[f] == 'X' ? static_cast<char>(entry[f] | 0x20) : entry[f];
      if (got != want) return false;
    }
    const std::uint8_t high = HexDigits::valueOf(entry[digitAt]);
    const std::uint8_t low = HexDigits::valueOf(entry[digitAt + 1]);
    // One test covers both digits: values up to 15 use only the low four bits, so the OR passes 15
    // just when one of them does.
    if ((high | low) > 15) return false;
    out[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return true;
}

}  // namespace

bool takeRowPlain(const char* text, std::uint8_t* out) {
  return takePlain<CTextLayout::kEntryChars>(text, CTextLayout::kEntryRead, CTextLayout::kDigitsAt,
                                             out);
}

bool takeEscapesPlain(const char* text, std::uint8_t* out) {
  return takePlain<CTextLayout::kEscapeChars>(text, CTextLayout::kEscapeEntry,
                                              CTextLayout::kDigitsAt, out);
}

bool takeDigits(const char* text, std::size_t pairs, std::uint8_t* out, std::uint8_t& sum) {
#if defined(BRONTEL_HEX_SSSE3)
  // The SSSE3 form hands fewer than 16 pairs back to takeDigitsPlain, so that one must not call
  // takeDigits in turn.
  if (hasSsse3()) return takeDigitsSsse3(text, pairs, out, sum);
#endif
  return takeDigitsPlain(text, pairs, out, sum);
}

bool takeDigitsPlain(const char* text, std::size_t pairs, std::uint8_t* out, std::uint8_t& sum) {
  std::uint8_t seen = 0, total = 0;
  for (std::size_t i = 0; i < pairs; ++i) {
    const std::uint8_t high = HexDigits::valueOf(text[2 * i]),
                       low = HexDigits::valueOf(text[2 * i + 1]);
    // Errors are gathered, not acted on at once, so `out` and `sum` are filled even when the
    // result is false. For "F020" the bytes are 0xF0 and 0x20, and the sum 0x110 wraps to 0x10.
    seen |= high | low;
    out[i] = static_cast<std::uint8_t>(high << 4 | low);
    total = static_cast<std::uint8_t>(total + out[i]);
  }
  sum = total;
  return seen <= 15;
}

bool takeRow(const char* text, std::uint8_t* out) {
#if defined(BRONTEL_HEX_SSSE3)
  if (hasSsse3()) return takeRowSsse3(text, out);
#endif
  return takeRowPlain(text, out);
}

std::size_t takeRowLinesPlain(const char* text, std::size_t size, std::uint8_t* out,
                              std::size_t rows, std::size_t& consumed) {
  // Stops at the first line that is not a full row with its line end, and leaves `consumed` at
  // that line's start. A row must have its line end within `size` to be taken.
  return takeRowLinesWith(text, size, out, rows, consumed, takeRowPlain);
}

std::size_t takeRowLines(const char* text, std::size_t size, std::uint8_t* out, std::size_t rows,
                         std::size_t& consumed) {
#if defined(BRONTEL_HEX_SSSE3)
  // Asked once for the whole block, where calling takeRow in a loop would ask again for each row.
  if (hasSsse3()) return takeRowLinesSsse3(text, size, out, rows, consumed);
#endif
  return takeRowLinesPlain(text, size, out, rows, consumed);
}

std::size_t takeStringLinesPlain(const char* text, std::size_t size, std::uint8_t* out,
                                 std::size_t lines, std::size_t& consumed) {
  // A line of 64 bytes takes four calls of the reader. If the third fails, the first 32 bytes are
  // already in `out`, but the line is not counted.
  return takeStringLinesWith(text, size, out, lines, consumed, takeEscapesPlain);
}

std::size_t takeStringLines(const char* text, std::size_t size, std::uint8_t* out,
                            std::size_t lines, std::size_t& consumed) {
#if defined(BRONTEL_HEX_SSSE3)
  if (hasSsse3()) return takeStringLinesSsse3(text, size, out, lines, consumed);
#endif
  return takeStringLinesPlain(text, size, out, lines, consumed);
}

bool takeEscapes(const char* text, std::uint8_t* out) {
#if defined(BRONTEL_HEX_SSSE3)
  if (hasSsse3()) return takeEscapesSsse3(text, out);
#endif
  return takeEscapesPlain(text, out);
}

void putRows(char* at, const std::uint8_t* bytes, std::size_t rows) {
#if defined(BRONTEL_HEX_SSSE3)
  // Both forms must fill exactly kRowLineChars a row, because CTextWriter advances its buffer by
  // that amount whichever one ran.
  if (hasSsse3()) return putRowsSsse3(at, bytes, rows);
#endif
  putRowsPlain(at, bytes, rows);
}

void putEscapes(char* at, const std::uint8_t* bytes, std::size_t count) {
#if defined(BRONTEL_HEX_SSSE3)
  // The SSSE3 loop works in whole steps: a count of 20 would read 32 bytes and write 128
  // characters instead of 80. The plain form would not show that mistake.
  if (hasSsse3()) return putEscapesSsse3(at, bytes, count);
#endif
  putEscapesPlain(at, bytes, count);
}

}  // namespace HexText

}  // namespace brontel
