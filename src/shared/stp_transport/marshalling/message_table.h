#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "shared/stp_transport/endpoint/stp_interface.h"

// The index of the row with that name. A name that the table lacks does not compile.
consteval int rowIndex(std::span<const STPMessageTableEntry> table, std::string_view name) {
  int index = 0;
  while (table[index].name != name) ++index;
  return index;
}

// Whether the rows are sorted and numbered as negotiation needs them; for a static_assert.
consteval bool isWellOrdered(std::span<const STPMessageTableEntry> table) {
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i].id != static_cast<int>(i)) return false;
    if (i > 0 && std::string_view(table[i - 1].name) >= table[i].name) return false;
  }
  return true;
}
