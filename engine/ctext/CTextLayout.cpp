/*
 * Turns the line templates of the C text into output and reads table names back out of finished
 * lines, with the same constants serving both ways. renderTemplate sends each pattern to a body
 * callback, drops it, or passes it through fillSlots to the sink. In the other direction,
 * tableOfDeclaration strips its own wrapping and leaves the rest to tableOfHead. The functions
 * share no mutable state, and the names they find are views into the caller's line, valid only as
 * long as that text.
 */
#include "ctext/CTextLayout.h"

#include <algorithm>

#include "rules/CSyntax.h"
#include "stream/LineSink.h"
#include "text/TextJoin.h"

namespace brontel {

namespace CTextLayout {

namespace {

// The body that `pattern` stands for, where it is only "{name}"; null for any other line.
const TemplateBody* bodyOf(std::string_view pattern, std::initializer_list<TemplateBody> bodies) {
  // A lone "{" or "}" fails one of the two tests, so a pattern that gets past here has at least
  // two characters and the size - 2 below cannot wrap.
  if (!pattern.starts_with('{') || !pattern.ends_with('}')) return nullptr;
  const std::string_view name = pattern.substr(1, pattern.size() - 2);
  const auto body = std::find_if(bodies.begin(), bodies.end(),
                                 [&](const TemplateBody& b) { return b.name == name; });
  return body == bodies.end() ? nullptr : body;
}

// Whether `pattern` names a slot that is absent.
bool namesAbsent(std::string_view pattern, std::initializer_list<TemplateSlot> values) {
  return std::any_of(values.begin(), values.end(), [&](const TemplateSlot& slot) {
    return !slot.present && pattern.find(joinText({"{", slot.name, "}"})) != std::string_view::npos;
  });
}

}  // namespace

std::string fillSlots(std::string_view pattern, std::initializer_list<TemplateSlot> values) {
  std::string line;
  std::size_t at = 0;
  for (std::size_t open = pattern.find('{'); open != std::string_view::npos;
       open = pattern.find('{', open + 1)) {
    const std::size_t close = pattern.find('}', open);
    if (close == std::string_view::npos) break;
    const std::string_view name = pattern.substr(open + 1, close - open - 1);
    const auto value = std::find_if(values.begin(), values.end(),
                                    [&](const TemplateSlot& slot) { return slot.name == name; });
    // Leaving `at` alone keeps the unknown text for a later append, and the search resumes one
    // character on. So in "{{table}, {size}}" the first brace yields the unknown name "{table",
    // and the second then yields "table".
    if (value == values.end()) continue;
    line.append(pattern.substr(at, open - at)).append(value->value);
    at = close + 1;
    // Resuming after the slot in the pattern means a filled-in value is never searched for slots,
    // even if it contains braces.
    open = close;
  }
  line.append(pattern.substr(at));
  return line;
}

void renderTemplate(std::span<const std::string_view> lines,
                    std::initializer_list<TemplateSlot> values, LineSink& sink,
                    std::initializer_list<TemplateBody> bodies) {
  for (const std::string_view pattern : lines) {
    if (const TemplateBody* body = bodyOf(pattern, bodies)) {
      body->make();
    } else if (!namesAbsent(pattern, values)) {
      sink.append(fillSlots(pattern, values));
    }
  }
}

std::string tableHead(std::string_view table) {
  return joinText({kTableType, table, kTableBrackets});
}

std::string tableDeclaration(std::string_view table) {
  return joinText({kExtern, tableHead(table), kDeclarationEnd});
}

// For "const uint8_t logo_Table[] = {" with the end " = {", `brackets` is 4 and the result is
// "logo_Table". Text between the brackets and the end, such as an attribute, is accepted.
std::string_view tableOfHead(std::string_view line, std::string_view end) {
  if (!line.starts_with(kTableType) || !line.ends_with(end)) return {};
  const std::string_view rest = line.substr(kTableType.size());
  const std::size_t brackets = rest.find(joinText({kTableSuffix, kTableBrackets}));
  if (brackets == std::string_view::npos || brackets == 0) return {};
  const std::string_view name = rest.substr(0, brackets);
  if (!std::all_of(name.begin(), name.end(), CSyntax::isIdentifierChar)) return {};
  return rest.substr(0, brackets + kTableSuffix.size());
}

std::string_view tableOfDeclaration(std::string_view line) {
  if (!line.starts_with(kExtern) || !line.ends_with(kDeclarationEnd)) return {};
  line.remove_prefix(kExtern.size());
  line.remove_suffix(kDeclarationEnd.size());
  const std::string_view table = tableOfHead(line, kTableBrackets);
  // The lengths add up only when nothing stands between the name's brackets and the end, so a
  // declaration with extra text there gives empty.
  return table.size() + kTableType.size() + kTableBrackets.size() == line.size()
             ? table
             : std::string_view();
}

}  // namespace CTextLayout

GeneratedNames::GeneratedNames(std::string_view arrayName)
    : descriptor(arrayName),
      table(joinText({arrayName, CTextLayout::kTableSuffix})),
      size(joinText({arrayName, "_SIZE"})),
      crc(joinText({arrayName, "_CRC32"})),
      span(joinText({arrayName, "_Span"})),
      guard(joinText({"BRONTEL_", arrayName, "_H"})) {}

namespace {

std::string objcopyStem(std::string_view path) {
  std::string stem(path);
  for (char& c : stem) {
    // Spelled-out ranges keep the result independent of the locale; each byte of a multibyte
    // character becomes its own "_".
    const bool alphanumeric =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!alphanumeric) c = '_';
  }
  return stem;
}

}  // namespace

BinarySymbols::BinarySymbols(std::string_view path) {
  const std::string stem = joinText({"_binary_", objcopyStem(path)});
  start = stem + "_start";
  end = stem + "_end";
  size = stem + "_size";
}

}  // namespace brontel
