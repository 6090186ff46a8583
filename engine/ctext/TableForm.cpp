/*
 * Maps the table forms to their names and back by scanning one constant array, which also carries
 * the help texts, so a new form needs an entry there to be found by name.
 */
#include "ctext/TableForm.h"

#include <array>

namespace brontel {

namespace {
constexpr std::array kNames = {
    TableFormName{"list", TableForm::List, "the default: rows of \"0xAB,\" entries"},
    TableFormName{"string", TableForm::String,
                  "string literals: GCC, Clang; MSVC only up to 64 KiB"},
    TableFormName{"incbin", TableForm::Incbin,
                  "the assembler reads INPUT: GCC, Clang, Arm Compiler 6; ELF, COFF, Mach-O"},
    TableFormName{"embed", TableForm::Embed, "C23 #embed of INPUT"},
};
}  // namespace

std::span<const TableFormName> tableFormNames() { return kNames; }

// The match is exact, letter case included; an unknown name gives nullopt.
std::optional<TableForm> tableFormNamed(std::string_view name) {
  for (const TableFormName& entry : kNames) {
    if (entry.name == name) return entry.form;
  }
  return std::nullopt;
}

// A form without an entry in kNames gives an empty view.
std::string_view nameOf(TableForm form) {
  for (const TableFormName& entry : kNames) {
    if (entry.form == form) return entry.name;
  }
  return {};
}

bool readsAssetFile(TableForm form) {
  return form == TableForm::Incbin || form == TableForm::Embed;
}

}  // namespace brontel
