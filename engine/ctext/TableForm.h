#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace brontel {

// How the C text defines the table. List is the fixed format; the others compile faster.
enum class TableForm {
  List,    // rows of "0xAB," entries
  String,  // string literals of "\xAB" escapes
  Incbin,  // the assembler's .incbin of the asset file
  Embed,   // C23 #embed of the asset file
};

struct TableFormName {
  std::string_view name;
  TableForm form;
  std::string_view help;  // what --help says of it
};

// In the order the help lists them.
std::span<const TableFormName> tableFormNames();
std::optional<TableForm> tableFormNamed(std::string_view name);
std::string_view nameOf(TableForm form);
// Incbin and Embed make the compiler read the asset itself, so they need it as a file on disk.
bool readsAssetFile(TableForm form);

}  // namespace brontel
