/*
 * Writes the C text of one asset: author block, include, source name, byte table and descriptor.
 * WriteCArray sets the order and pulls the source once, to its end. The list and string forms turn
 * the bytes into table lines as they arrive; the incbin and embed forms only count and digest
 * them, because the assembler or compiler reads the asset file itself. Wording comes from
 * CTextLayout templates, whose slots take values or callbacks that append lines at that place. The
 * header functions share the same helpers and name rules, which keeps declarations and definitions
 * alike.
 */
#include "ctext/CArrayWriter.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#include "Contact.h"
#include "ctext/AssetDigest.h"
#include "ctext/ByteRowWriter.h"
#include "ctext/Crc32.h"
#include "ctext/HexText.h"
#include "ctext/StringRowSink.h"
#include "rules/CSyntax.h"
#include "rules/PathRules.h"
#include "text/TextJoin.h"

namespace brontel {

namespace {

using namespace CTextLayout;

// A kind without an include file gets no block at all, not even an empty one.
void appendIncludeBlock(LineSink& listing, const FileKindTexts& texts, const CArrayStyle& style) {
  if (texts.includeFile.empty()) return;
  renderTemplate(kIncludeTemplate,
                 {{"prefix", style.includePrefix}, {"include", texts.includeFile}}, listing);
}

void appendFileDataBlock(LineSink& listing, std::string_view displayName) {
  renderTemplate(kFileDataTemplate, {{"source", displayName}}, listing);
}

// Joins section and alignment into one attribute. An empty section and an alignment of 0 mean "not
// set"; with neither, the result is empty and the table's head stays bare.
std::string tableAttribute(const CArrayStyle& style) {
  std::string parts;
  if (!style.section.empty()) parts = fillSlots(kSectionAttribute, {{"section", style.section}});
  if (style.align != 0) {
    // The separator belongs only between two parts, so an alignment on its own gets none.
    if (!parts.empty()) parts += kAttributeSeparator;
    parts += fillSlots(kAlignAttribute, {{"align", std::to_string(style.align)}});
  }
  return parts.empty() ? std::string() : fillSlots(kAttributeTemplate, {{"parts", parts}});
}

// The table's declaration before its definition: a const object of C++ has internal linkage
// unless declared extern first. Where a header declares the pair, C++ gives both C linkage,
// as the header does, so that every ABI finds the same names.
void appendTableDeclaration(std::string_view table, std::string_view descriptor,
                            const FileKindTexts& texts, const CArrayStyle& style,
                            LineSink& listing) {
  const std::string declaration = tableDeclaration(table);
  if (!style.externTable) {
    listing.append(declaration);
    return;
  }
  // The descriptor's text is a temporary that the list only views; it lasts until writeExternC
  // returns, which is long enough because the lines are appended during the call.
  writeExternC(listing, {declaration, fillSlots(kDescriptorDeclaration,
                                                {{"type", texts.typeName}, {"name", descriptor}})});
}

// The "\xAB" escapes of up to kStringLineBytes bytes a line. The last line is held back until
// the end so that it can carry the ";".
class StringLines {
 public:
  explicit StringLines(LineSink& listing) : listing_(listing) {}

  // A full line is written only when another byte follows, so finish() still has a line to close,
  // even if the bytes end exactly at a line's limit. How they are split over calls makes no
  // difference.
  void add(std::span<const std::uint8_t> bytes) {
    for (std::uint8_t byte : bytes) {
      if (count_ == kStringLineBytes) {
        line_ += kQuote;
        listing_.append(line_);
        // Keeps just the opening quote, and with it the string's memory for the next line.
        line_.resize(1);
        count_ = 0;
      }
      char escape[kEscapeChars];
      HexText::putEscapesPlain(escape, &byte, 1);
      line_.append(escape, sizeof escape);
      ++count_;
    }
  }
  // Call once, after the last add(). kStringTableEnd closes the literal too, since add() puts a
  // closing quote only on the lines it writes itself. Without any bytes the held line is its
  // opening quote, so an empty source still gives one complete line.
  void finish() {
    line_ += kStringTableEnd;
    listing_.append(line_);
  }

 private:
  LineSink& listing_;
  std::string line_ = std::string(1, kQuote);
  std::size_t count_ = 0;
};

// MSVC refuses longer string literals, terminating NUL included.
constexpr std::uint64_t kMsvcStringLimit = 65535;

// Reads the whole source for its size and digest.
std::uint64_t sweepOnly(SourceReader& source, AssetDigest& digest) {
  // An empty chunk is the end of the source, not a pause. The bytes are dropped after the digest
  // has seen them.
  for (auto chunk = source.next(); !chunk.empty(); chunk = source.next()) digest.add(chunk);
  return source.position();
}

// The same words in the assembler's and the compiler's stop.
std::string sizeChanged(std::string_view table) {
  return fillSlots(kSizeChangedTemplate, {{"table", table}});
}

void appendStringTable(SourceReader& source, std::string_view table, const std::string& attribute,
                       LineSink& listing) {
  auto escapeLines = [&] {
    // A listing with string rows of its own takes the raw bytes and is told when they end; any
    // other listing gets finished text lines from StringLines.
    if (StringRowSink* strings = listing.stringRows()) {
      for (auto chunk = source.next(); !chunk.empty(); chunk = source.next())
        strings->addStringBytes(chunk);
      strings->endStrings();
    } else {
      StringLines lines(listing);
      for (auto chunk = source.next(); !chunk.empty(); chunk = source.next()) lines.add(chunk);
      lines.finish();
    }
  };
  renderTemplate(kStringTemplate, {{"head", tableHead(table)}, {"attribute", attribute}}, listing,
                 {{"body", escapeLines}});
  // The 1 is the terminating NUL: 65534 bytes just fit, 65535 bytes need 65536 and add the stop.
  // The test comes after the rendering because the body callback is what reads the source.
  if (source.position() + 1 > kMsvcStringLimit)
    renderTemplate(kMsvcStopTemplate, {{"table", table}}, listing);
}

// What one object format's __asm__ statement is made of.
struct IncbinAsm {
  // Holds only a reference and views, so it is built for one call and not kept. `symbol` is the
  // name as the assembler knows it, which may carry an underscore that `table` lacks.
  const IncbinTarget& target;
  std::string_view table, symbol, section, digest;
  std::uint64_t size;
};

// The __asm__ statement that defines the table for one object format.
void appendIncbinAsm(const IncbinAsm& a, const CArrayStyle& style, LineSink& listing) {
  const std::string count = std::to_string(a.size);
  const std::string align = std::to_string(style.align);
  const std::string path = CSyntax::assemblerString(style.assetPath);
  const std::string changed = sizeChanged(a.table);
  // A third value in a slot is its condition: `align` applies only when it is not 0, `sized` only
  // when the asset has bytes. A target that opens with .pushsection returns to the previous
  // section with .popsection; the others switch with .section and have to go back to .text
  // themselves, or the code after the statement would land in the data section.
  renderTemplate(kIncbinAsmTemplate,
                 {{"digest", a.digest},
                  {"directive", a.target.pushesSection ? ".pushsection" : ".section"},
                  {"section", a.section},
                  {"flags", a.target.sectionFlags},
                  {"symbol", a.symbol},
                  {"elf", "", a.target.elf},
                  {"align", align, style.align != 0},
                  {"path", path},
                  {"sizeCheck", a.target.sizeCheck},
                  {"sized", "", a.size > 0},
                  {"count", count},
                  {"changed", changed},
                  {"sectionEnd", a.target.pushesSection ? ".popsection" : ".text"}},
                 listing);
}

// Writes a branch for each object format, because the format is known only when the C text is
// compiled. A given section name fits either Mach-O or the other two, so the branches it does not
// fit get a stop in place of a table. "__TEXT,__const" stops ELF and COFF, ".rodata.x" stops
// Mach-O, and an empty name stops none.
void appendIncbinTable(std::string_view table, std::uint64_t size, std::string_view digest,
                       const CArrayStyle& style, LineSink& listing) {
  // A Mach-O section is "segment,section"; ELF and COFF sections are plain names.
  const bool machOSection = CSyntax::isMachOSection(style.section);
  // Mach-O and 32-bit x86 COFF put "_" before C names, so there the table t is the symbol _t.
  const std::string underscored = joinText({"_", table});
  auto sectionOf = [&](const IncbinTarget& target) {
    // The default name ends with the table's, which gives each table a section of its own; a
    // section from the style is used unchanged.
    return style.section.empty() ? joinText({target.defaultSection, table}) : style.section;
  };
  const std::string elfSection = sectionOf(kElfIncbin), coffSection = sectionOf(kCoffIncbin);
  // This default has no table name in it, unlike the other two: Mach-O limits a section name to 16
  // characters.
  const std::string machOSectionName =
      style.section.empty() ? std::string(kMachODefaultSection) : style.section;
  auto stop = [&](std::span<const std::string_view> lines) {
    renderTemplate(lines, {{"table", table}}, listing);
  };
  auto elf = [&] {
    if (machOSection) return stop(kIncbinElfSectionStop);
    appendIncbinAsm({kElfIncbin, table, table, elfSection, digest, size}, style, listing);
  };
  auto coff = [&] {
    if (machOSection) return stop(kIncbinElfSectionStop);
    // COFF is written in both spellings, as the underscore depends on the processor that the C
    // text is compiled for.
    renderTemplate(
        kIncbinCoffTemplate, {}, listing,
        {{"underscored",
          [&] {
            appendIncbinAsm({kCoffIncbin, table, underscored, coffSection, digest, size}, style,
                            listing);
          }},
         {"plain", [&] {
            appendIncbinAsm({kCoffIncbin, table, table, coffSection, digest, size}, style, listing);
          }}});
  };
  auto machO = [&] {
    // An empty section is no mismatch: the default above takes its place.
    if (!style.section.empty() && !machOSection) return stop(kIncbinMachOSectionStop);
    appendIncbinAsm({kMachOIncbin, table, underscored, machOSectionName, digest, size}, style,
                    listing);
  };
  renderTemplate(kIncbinTemplate, {{"table", table}}, listing,
                 {{"elf", elf}, {"coff", coff}, {"machO", machO}});
}

// The path goes in as it stands, while the incbin form escapes it: #embed takes a header name, in
// which C has no escape sequences, but an assembler string has them. The expected count follows
// the one-byte rule, so an asset of 0 bytes is checked against 1.
void appendEmbedTable(std::string_view table, std::uint64_t size, std::string_view digest,
                      const std::string& attribute, const CArrayStyle& style, LineSink& listing) {
  // if_empty(0) gives one byte for an empty asset.
  renderTemplate(kEmbedTemplate,
                 {{"digest", digest},
                  {"head", tableHead(table)},
                  {"attribute", attribute},
                  {"path", style.assetPath},
                  {"table", table},
                  {"count", std::to_string(size == 0 ? 1 : size)},
                  {"changed", sizeChanged(table)}},
                 listing);
}

// Gives the table further symbols, named after `path`. The count is the asset's true size, so an
// empty asset has 0 here even where its embed table holds one byte.
void appendBinarySymbols(std::string_view table, std::string_view path, std::uint64_t size,
                         LineSink& listing) {
  const BinarySymbols symbols(path);
  const std::string count = std::to_string(size), underscored = joinText({"_", table});
  // The two variants differ only in the assembler's spelling of the table's name.
  auto statement = [&](std::string_view symbol) {
    renderTemplate(kBinarySymbolsAsmTemplate,
                   {{"start", symbols.start},
                    {"end", symbols.end},
                    {"size", symbols.size},
                    {"symbol", symbol},
                    {"count", count}},
                   listing);
  };
  renderTemplate(
      kBinarySymbolsTemplate, {{"table", table}}, listing,
      {{"underscored", [&] { statement(underscored); }}, {"plain", [&] { statement(table); }}});
}

}  // namespace

// Only the last path component counts: src/a.c gives src/a.h, and v1.2/a gives v1.2/a.h, because
// the dot in the folder is no extension.
std::string headerBeside(std::string_view cFile) {
  std::filesystem::path path = PathRules::toFilesystem(cFile);
  return path.has_extension() ? PathRules::fromFilesystem(path.replace_extension(".h"))
                              : joinText({cFile, ".h"});
}

// Returns the number of bytes read, the same number that the descriptor gets. If reading throws,
// the lines appended so far stay in the listing.
std::uint64_t WriteCArray(SourceReader& source, std::string_view extension,
                          std::string_view displayName, std::string_view arrayName,
                          LineSink& listing, ProgressPacer& pacer, const CArrayStyle& style) {
  const FileKindTexts& texts = textsOf(fileKindOf(extension));
  // Used only to start the pacer; the counts in the text come from what was really read.
  const std::uint64_t expected = source.expectedSize();

  writeAuthorBlock(listing);
  appendIncludeBlock(listing, texts, style);
  appendFileDataBlock(listing, displayName);

  const GeneratedNames names(arrayName);
  const std::string& table = names.table;
  const std::string attribute = tableAttribute(style);
  // Has to come before the first next(), since reading ticks the pacer.
  pacer.start(expected);
  std::uint64_t size = 0;
  // The fixed format declares nothing first; the other forms always do.
  if (style.form != TableForm::List || style.externTable)
    appendTableDeclaration(table, arrayName, texts, style, listing);
  // Each case has to read the source to its end and set `size`, on which the symbols and the
  // descriptor below depend.
  switch (style.form) {
    case TableForm::List:
      renderTemplate(kListTemplate, {{"head", tableHead(table)}, {"attribute", attribute}}, listing,
                     {{"body", [&] {
                         ByteRowWriter rows(listing);
                         for (auto chunk = source.next(); !chunk.empty(); chunk = source.next())
                           rows.add(chunk);
                         rows.finish();
                       }}});
      // Valid only after renderTemplate, whose body callback moves the source forward.
      size = source.position();
      break;
    case TableForm::String:
      appendStringTable(source, table, attribute, listing);
      size = source.position();
      break;
    case TableForm::Incbin: {
      AssetDigest digest;
      // The whole source is read before the first table line, because the digest and the count are
      // part of the table's text. `attribute` is not passed on: the __asm__ statement states
      // section and alignment as directives.
      size = sweepOnly(source, digest);
      appendIncbinTable(table, size, digest.hex(), style, listing);
      break;
    }
    case TableForm::Embed: {
      AssetDigest digest;
      // Same full read first, but this table is an ordinary C definition, so it does take the
      // attribute.
      size = sweepOnly(source, digest);
      appendEmbedTable(table, size, digest.hex(), attribute, style, listing);
      break;
    }
  }
  // Comes after the table, whose symbol it refers to.
  if (style.binarySymbols) appendBinarySymbols(table, *style.binarySymbols, size, listing);

  renderTemplate(kDescriptorTemplate,
                 {{"heading", texts.heading},
                  {"type", texts.typeName},
                  {"name", arrayName},
                  {"table", table},
                  {"comment", texts.tableComment},
                  {"count", std::to_string(size)}},
                 listing);
  return size;
}

void writeAuthorBlock(LineSink& listing) {
  renderTemplate(kAuthorTemplate, {{"email", kAuthorEmail}, {"web", kWebAddress}}, listing);
}

// The views need to last only for this call; the callback appends them, in order, before it
// returns.
void writeExternC(LineSink& listing, std::initializer_list<std::string_view> declarations) {
  renderTemplate(kExternCTemplate, {}, listing,
                 {{"declarations", [&] {
                     for (const std::string_view declaration : declarations)
                       listing.append(declaration);
                   }}});
}

// Serves the header of one asset and that of a bundle. The extension picks the kind as in
// WriteCArray, so the descriptor has the same type in the header as in the C file. The facts are
// written as given, so they have to come from a finished conversion.
void writeAssetDeclarations(std::string_view extension, std::string_view displayName,
                            std::string_view arrayName, const AssetFacts& facts, LineSink& header,
                            const CArrayStyle& style) {
  const FileKindTexts& texts = textsOf(fileKindOf(extension));
  const GeneratedNames names(arrayName);
  appendIncludeBlock(header, texts, style);
  appendFileDataBlock(header, displayName);
  const std::string count = std::to_string(facts.byteCount), crc = Crc32::literal(facts.crc32);
  renderTemplate(
      kDeclarationsTemplate,
      {{"size", names.size}, {"count", count}, {"crc", names.crc}, {"crcValue", crc}}, header,
      {{"externC", [&] {
          writeExternC(header, {tableDeclaration(names.table),
                                fillSlots(kDescriptorDeclaration,
                                          {{"type", texts.typeName}, {"name", arrayName}})});
        }}});
}

// The surrounding template is rendered once for all names, with one span inside it for each.
void writeSpans(std::span<const std::string> arrayNames, LineSink& header) {
  renderTemplate(kSpansTemplate, {}, header,
                 {{"spans", [&] {
                     for (const std::string& arrayName : arrayNames) {
                       const GeneratedNames names(arrayName);
                       renderTemplate(
                           kSpanTemplate,
                           {{"size", names.size}, {"span", names.span}, {"table", names.table}},
                           header);
                     }
                   }}});
}

void writeCHeader(std::string_view extension, std::string_view displayName,
                  std::string_view arrayName, const AssetFacts& facts, LineSink& header,
                  const CArrayStyle& style) {
  const GeneratedNames names(arrayName);
  // writeSpans takes strings, so the view is copied into one, which then passes as a span of
  // length 1.
  const std::string name(arrayName);
  writeAuthorBlock(header);
  renderTemplate(
      kHeaderTemplate, {{"guard", names.guard}}, header,
      {{"declarations",
        [&] { writeAssetDeclarations(extension, displayName, arrayName, facts, header, style); }},
       {"spans", [&] { writeSpans(std::span<const std::string>(&name, 1), header); }}});
}

// The count is stored only on success: if WriteCArray throws, byteCount_ keeps its earlier value.
void CArrayWriter::run(const SweepContext& context) {
  byteCount_ = WriteCArray(context.source, context.extension, context.displayName,
                           context.arrayName, context.listing, context.pacer, style_);
}

}  // namespace brontel
