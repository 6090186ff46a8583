/*
 * Builds the C text that holds a source's bytes: WriteCArray writes the definition, WriteCHeader
 * the matching declarations. Both look up their texts by the file extension and share the block
 * helpers, so the type name in both agrees as long as they get the same extension. The bytes pass
 * once from the source through ByteRowWriter into the listing. The byte count is known only after
 * that, which is why WriteCHeader takes it as a parameter.
 */
#include "CArrayWriter.h"

#include <string>

#include "ByteRowWriter.h"
#include "Contact.h"

namespace brontel {

namespace {

constexpr std::string_view kSeparator =
    "//--------------------------------------------------------------";

// Joins the parts in order. The views may point to temporaries such as std::to_string(...), which
// live until the full expression ends, so the call has to stay in the expression that makes them.
std::string concat(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text += part;
  return text;
}

void appendAuthorBlock(LineSink& listing) {
  listing.append(kSeparator);
  listing.append("// Autor    : QK");
  listing.append(concat({"// EMail    : ", kAuthorEmail}));
  listing.append(concat({"// Web      : ", kWebAddress}));
  listing.append(kSeparator);
  listing.append("");
  listing.append("");
}

// Writes six lines, or none where the kind has no include file. The prefix goes directly before
// the file name, so a directory in it must bring its own slash.
void appendIncludeBlock(LineSink& listing, const FileKindTexts& texts, const CArrayStyle& style) {
  if (texts.includeFile.empty()) return;
  listing.append(kSeparator);
  listing.append("// Includes");
  listing.append(kSeparator);
  listing.append(concat({"#include \"", style.includePrefix, texts.includeFile, "\""}));
  listing.append("");
  listing.append("");
}

void appendFileDataBlock(LineSink& listing, std::string_view displayName) {
  listing.append(kSeparator);
  listing.append("// File-Daten");
  listing.append(concat({"// erstellt von QK mit Brontel ", kVersion}));
  listing.append(concat({"// Source-File : ", displayName}));
  listing.append(kSeparator);
}

// Gives the text between "[]" and " = {", with its own leading space, or nothing where neither a
// section nor an alignment is set. With section ".rodata" and align 4 it is `
// __attribute__((section(".rodata"), aligned(4)))`.
std::string tableAttribute(const CArrayStyle& style) {
  std::string parts;
  if (!style.section.empty()) parts = concat({"section(\"", style.section, "\")"});
  if (style.align != 0) {
    if (!parts.empty()) parts += ", ";
    parts += concat({"aligned(", std::to_string(style.align), ")"});
  }
  return parts.empty() ? std::string() : concat({" __attribute__((", parts, "))"});
}

}  // namespace

std::uint64_t WriteCArray(SourceReader& source, std::string_view extension,
                          std::string_view displayName, std::string_view arrayName,
                          LineSink& listing, ProgressPacer& pacer, const CArrayStyle& style) {
  const FileKindTexts& texts = textsOf(fileKindOf(extension));
  const std::uint64_t expected = source.expectedSize();
  // Rounds up, so that a partly filled last row counts: with 16 entries a row, 33 bytes give 48 /
  // 16 = 3 rows.
  const std::uint64_t rows =
      (expected + ByteRowWriter::kEntriesPerRow - 1) / ByteRowWriter::kEntriesPerRow;
  // The 30 are the fixed lines: 7 of the author block, 6 of the include block, 5 of the file data,
  // the table's head and 11 after the rows. The array name is counted three times because it
  // appears in the table's head, the structure's head and its first member.
  listing.reserve(static_cast<std::size_t>(rows + 30),
                  static_cast<std::size_t>(expected * ByteRowWriter::kEntryChars + 1024 +
                                           displayName.size() + 3 * arrayName.size()));

  appendAuthorBlock(listing);
  appendIncludeBlock(listing, texts, style);
  appendFileDataBlock(listing, displayName);
  listing.append(concat({"const uint8_t ", arrayName, "_Table[]", tableAttribute(style), " = {"}));

  pacer.start(expected);
  ByteRowWriter rowWriter(listing);
  for (auto chunk = source.next(); !chunk.empty(); chunk = source.next()) rowWriter.add(chunk);
  // Has to come before the closing brace, so that an unfinished last row still lands inside the
  // table.
  rowWriter.finish();
  // Taken after the loop, so the structure states what was read, even where the expected size was
  // different.
  const std::uint64_t size = source.position();

  listing.append("};");
  listing.append("");
  listing.append("");
  listing.append(kSeparator);
  listing.append(texts.heading);
  listing.append(kSeparator);
  listing.append(concat({texts.typeName, " ", arrayName, " = {"}));
  listing.append(concat({"  ", arrayName, "_Table, ", texts.tableComment}));
  listing.append(concat({"  ", std::to_string(size), ",         // Anzahl der Bytes"}));
  listing.append("};");
  listing.append("");
  return size;
}

// The count must be the one WriteCArray returned for the same array, or the _SIZE macro and the
// structure's size field disagree. An array named logo gets the guard BRONTEL_logo_H.
void WriteCHeader(std::string_view extension, std::string_view displayName,
                  std::string_view arrayName, std::uint64_t byteCount, LineSink& header,
                  const CArrayStyle& style) {
  const FileKindTexts& texts = textsOf(fileKindOf(extension));
  const std::string guard = concat({"BRONTEL_", arrayName, "_H"});
  appendAuthorBlock(header);
  header.append(concat({"#ifndef ", guard}));
  header.append(concat({"#define ", guard}));
  header.append("");
  header.append("#include <stdint.h>");
  header.append("");
  header.append("");
  appendIncludeBlock(header, texts, style);
  appendFileDataBlock(header, displayName);
  header.append(concat(
      {"#define ", arrayName, "_SIZE ", std::to_string(byteCount), "  // Anzahl der Bytes"}));
  header.append(concat({"extern const uint8_t ", arrayName, "_Table[];"}));
  header.append(concat({"extern ", texts.typeName, " ", arrayName, ";"}));
  header.append("");
  header.append(concat({"#endif  // ", guard}));
}

void CArrayWriter::run(const SweepContext& context) {
  // If the sweep throws, byteCount_ keeps its earlier value.
  byteCount_ = WriteCArray(context.source, context.extension, context.displayName,
                           context.arrayName, context.listing, context.pacer, style_);
}

}  // namespace brontel
