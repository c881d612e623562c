#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "shared/config_files/attr.h"

// The attributes of one node, in the order in which they were added. Names may repeat.
class AttrRecords {
 public:
  std::span<const ut_attr> all() const { return records_; }

  // The first record of that name; null when there is none, and for a null or empty name.
  const ut_attr* find(const char* name) const;
  ut_attr* find(const char* name) { return const_cast<ut_attr*>(std::as_const(*this).find(name)); }

  void add(ut_attr record);
  // Removes the record that `find` gives; false when there is none.
  bool remove(const char* name);

 private:
  using Index = std::unordered_map<std::string_view, size_t>;

  std::vector<ut_attr> records_;
  // Where each name first occurs. Only a node with very many records has one, so that filling it is not quadratic.
  std::unique_ptr<Index> index_;
};
