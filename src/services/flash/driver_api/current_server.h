#pragma once

#include <algorithm>
#include <cstdint>

#include "services/flash/driver_api/driver_api.h"
#include "services/flash/interface/flashdriver_server_impl.h"
#include "shared/core/fatal.h"

// For the sources of this folder: the shapes of a host call whose failure leaves no trace but the preset result.
namespace current_server {

using Server = FlashDriver_server_Impl;

inline Server& server() {
  GEN_ASSERT(current_flash_server);
  return *current_flash_server;
}

// A call that has no output, or that is given its outputs.
template <typename Sender, typename... Arguments>
void tell(Sender sender, const Arguments&... arguments) {
  (server().*sender)(arguments..., nullptr, nullptr);
}

// A call whose last field is its one output.
template <typename Result, typename Sender, typename... Inputs>
Result ask(Sender sender, const Inputs&... inputs) {
  Result result{};
  tell(sender, inputs..., &result);
  return result;
}

template <typename Sender, typename... Inputs>
uint64_t askAddress(Sender sender, const Inputs&... inputs) {
  gadr address;
  tell(sender, inputs..., gadr_set_invalid(&address));
  return gadr_to_u64(address);
}

// Copies as much of a reply's array as `capacity` elements hold.
template <typename Element>
void copyElements(const ArrayField<Element>& array, Element* buffer, int32_t capacity) {
  std::copy_n(array.data.get(), std::clamp(capacity, 0, array.count), buffer);
}

}  // namespace current_server
