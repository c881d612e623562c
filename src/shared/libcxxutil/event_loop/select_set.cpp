#include "shared/libcxxutil/event_loop/select_set.h"

#include <algorithm>
#include <climits>

using platform::SocketInterest;

namespace {

bool bySocket(const SocketInterest& a, const SocketInterest& b) { return a.socket < b.socket; }

int toMs(const gen_timeval* timeout) {
  if (!timeout) return -1;
  const int64_t ms = int64_t{timeout->seconds} * 1000 + timeout->microseconds / 1000;
  return static_cast<int>(std::clamp<int64_t>(ms, 0, INT_MAX));
}

}  // namespace

void gen_select_zero(gen_selectset* set) {
  set->added.clear();
  set->ready.clear();
}

void gen_select_add(int socket, gen_selectset* set, int kinds) {
  set->added.push_back({.socket = socket, .wanted = kinds});
}

int gen_select(gen_selectset* set, const gen_timeval* timeout) {
  set->ready.clear();
  const int result = platform::selectSockets(set->added, toMs(timeout));
  for (const SocketInterest& entry : set->added) {
    if (entry.ready) set->ready.push_back(entry);
  }
  std::sort(set->ready.begin(), set->ready.end(), bySocket);
  return result;
}

int gen_select_isset(int socket, const gen_selectset* set, int mask) {
  auto [entry, end] =
      std::equal_range(set->ready.begin(), set->ready.end(), SocketInterest{.socket = socket}, bySocket);
  int kinds = 0;
  for (; entry != end; ++entry) kinds |= entry->ready;
  return kinds & mask;
}
