/*
 * Maps table forms to names and back by searching one small table, so both directions agree;
 * readsAssetFile lists its forms separately.
 */
#include "TableForm.h"

#include <array>

namespace brontel {

namespace {
constexpr std::array kNames = {
    TableFormName{"list", TableForm::List},
    TableFormName{"string", TableForm::String},
    TableFormName{"incbin", TableForm::Incbin},
    TableFormName{"embed", TableForm::Embed},
};
}  // namespace

std::span<const TableFormName> tableFormNames() { return kNames; }

// Matches exactly, case included: "list" gives List, "List" gives nullopt.
std::optional<TableForm> tableFormNamed(std::string_view name) {
  for (const TableFormName& entry : kNames) {
    if (entry.name == name) return entry.form;
  }
  return std::nullopt;
}

std::string_view nameOf(TableForm form) {
  for (const TableFormName& entry : kNames) {
    if (entry.form == form) return entry.name;
  }
  // A form without a row has an empty name.
  return {};
}

bool readsAssetFile(TableForm form) {
  return form == TableForm::Incbin || form == TableForm::Embed;
}

}  // namespace brontel
