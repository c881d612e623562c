#pragma once

#include <cstdint>
#include <utility>
#include <variant>

#include "shared/libcxxutil/strings/ut_string.h"

enum ut_attr_kind : uint8_t {
  kAttrString = 0,
  kAttrInt32 = 1,
  kAttrStringList = 2,
  kAttrInt32List = 3,
  kAttrInt64 = 4,
};

// The name of a kind in messages; "" for a value that is no kind.
const char* ut_attr_kind_name(ut_attr_kind kind);

struct ut_attr_str_elem {
  ut_attr_str_elem* next = nullptr;
  const char* text = nullptr;
};

struct ut_attr_int_elem {
  ut_attr_int_elem* next = nullptr;
  int32_t value = 0;
};

// Owns a chain of list elements, and their texts.
template <typename Element>
class AttrList {
 public:
  AttrList() = default;
  // A copy of the chain that starts at `first`.
  explicit AttrList(const Element* first);
  AttrList(const AttrList& other) : AttrList(other.first_) {}
  AttrList(AttrList&& other) noexcept
      : first_(std::exchange(other.first_, nullptr)), tail_(std::exchange(other.tail_, nullptr)) {}
  AttrList& operator=(AttrList other) noexcept {
    std::swap(first_, other.first_);
    std::swap(tail_, other.tail_);
    return *this;
  }
  ~AttrList();

  // Null for an empty list.
  const Element* first() const { return first_; }
  // Adds a copy of this one element.
  void append(const Element& element);

 private:
  Element* first_ = nullptr;
  Element* tail_ = nullptr;
};

using AttrStringList = AttrList<ut_attr_str_elem>;
using AttrInt32List = AttrList<ut_attr_int_elem>;
extern template class AttrList<ut_attr_str_elem>;
extern template class AttrList<ut_attr_int_elem>;

// One named value. The name and a text value may be the null string.
struct ut_attr {
  using Value = std::variant<UTString, int32_t, AttrStringList, AttrInt32List, int64_t>;  // in the order of the kinds

  ut_attr_kind kind() const { return static_cast<ut_attr_kind>(value.index()); }

  UTString name;
  Value value;
};
