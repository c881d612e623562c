#pragma once

#include <cstdint>
#include <span>

#include "shared/core/allocation.h"

class STPLog;
class STPMessage;
class STPReceivedMessage;

// A counted array in a message. `data` always holds `count` elements, and is null when there are none.
template <typename Element>
struct ArrayField {
  // The most elements that `allocate` grants: far above any flash block, and little enough to be sent as text.
  static constexpr int32_t kMaxCount = 1 << 24;

  ArrayField() = default;
  // A copy of `n` elements; empty when `n` is not positive.
  ArrayField(const Element* source, int32_t n);

  // Makes this `n` zeros, where `n` may come from the peer: false, and empty, when it is negative or above kMaxCount.
  [[nodiscard]] bool allocate(int32_t n);

  std::span<Element> elements() { return {data.get(), static_cast<size_t>(count)}; }
  std::span<const Element> elements() const { return {data.get(), static_cast<size_t>(count)}; }

  // Both work inside the structure that the caller has opened. Of the "count" field, the length that the array
  // announces and the elements that it really has, `read` takes the smallest.
  void write(STPMessage* message) const;
  void read(STPReceivedMessage* message);

  // {count:0x2 data:0x1, 0x2, }
  void print(STPLog* log) const;

  int32_t count = 0;
  Owned<Element> data;
};

using ByteArrayField = ArrayField<uint8_t>;
using U16ArrayField = ArrayField<uint16_t>;
using U32ArrayField = ArrayField<uint32_t>;

extern template struct ArrayField<uint8_t>;
extern template struct ArrayField<uint16_t>;
extern template struct ArrayField<uint32_t>;
