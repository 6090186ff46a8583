#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ctext/CTextLayout.h"
#include "ctext/TableForm.h"
#include "rules/FileKind.h"
#include "stream/LineSink.h"
#include "stream/ProgressPacer.h"
#include "stream/SourceReader.h"
#include "stream/Sweep.h"

namespace brontel {

// The array name when none is given: the window's first Name, and the CLI's default.
inline constexpr std::string_view kDefaultArrayName = "File1";

// The optional forms of the C text; the default gives the one fixed format.
struct CArrayStyle {
  std::string includePrefix = "..\\";  // stands before the library header's name
  std::string section;                 // empty: no section attribute
  std::uint64_t align = 0;             // 0: no aligned attribute
  TableForm form = TableForm::List;
  std::string assetPath;  // Incbin and Embed: the asset as the compiler is to find it
  // A header declares the pair: the C text declares the table and the descriptor first, with C
  // linkage under C++ as in the header, so that C and C++ on every ABI link them alike.
  bool externTable = false;
  // objcopy -I binary's _binary_X_start, _end and _size for this path as typed; none: not defined.
  std::optional<std::string> binarySymbols;
};

// What a header says of the asset besides its names: its byte count and its CRC-32.
struct AssetFacts {
  std::uint64_t byteCount = 0;
  std::uint32_t crc32 = 0;
};

// The header written beside a C file: "logo.c" gives "logo.h", "logo" gives "logo.h".
std::string headerBeside(std::string_view cFile);

// Appends the whole C text for the source to the listing: header, include block, the array of
// byte rows and the descriptor structure. Returns the number of bytes read.
std::uint64_t WriteCArray(SourceReader& source, std::string_view extension,
                          std::string_view displayName, std::string_view arrayName,
                          LineSink& listing, ProgressPacer& pacer, const CArrayStyle& style = {});

// Appends a header for the C text of a source: include guard, the same include block, the
// declarations of the table, its byte count and the descriptor, its CRC-32, and for C++20 a span.
void writeCHeader(std::string_view extension, std::string_view displayName,
                  std::string_view arrayName, const AssetFacts& facts, LineSink& header,
                  const CArrayStyle& style = {});

// The parts of a header that a bundle's header shares: the author block first, and then for
// each asset its include block, its file data block and its declarations.
void writeAuthorBlock(LineSink& listing);
void writeAssetDeclarations(std::string_view extension, std::string_view displayName,
                            std::string_view arrayName, const AssetFacts& facts, LineSink& header,
                            const CArrayStyle& style);
// The declarations between "#ifdef __cplusplus" "extern "C" {" and its end, which give them C
// linkage under C++.
void writeExternC(LineSink& listing, std::initializer_list<std::string_view> declarations);
// The C++20 block that gives each array name's NAME_Span, outside any extern "C" block; C and
// older C++ skip it.
void writeSpans(std::span<const std::string> arrayNames, LineSink& header);

// The binary-to-C sweep.
class CArrayWriter : public Sweep {
 public:
  explicit CArrayWriter(CArrayStyle style = {}) : style_(std::move(style)) {}
  void run(const SweepContext& context) override;
  // The byte count of the last run.
  std::uint64_t byteCount() const noexcept { return byteCount_; }

 private:
  CArrayStyle style_;
  std::uint64_t byteCount_ = 0;
};

}  // namespace brontel
