#pragma once

#include <cstddef>
#include <vector>

#include "shared/core/scope_guard.h"

// Listeners, each with its `Flags`, that may come and go while they are being called. Removal leaves a hole, and the
// holes are filled only when the outermost walk ends: during a walk an index keeps its meaning. A reference to an
// entry does not survive a call to a listener, because the table may grow.
template <typename Listener, typename Flags>
class ListenerTable {
 public:
  struct Entry {
    Listener* listener = nullptr;  // null in a hole
    Flags flags{};
  };

  // Holes included.
  size_t size() const { return entries_.size(); }
  Entry& operator[](size_t index) { return entries_[index]; }

  void append(Listener* listener) { entries_.push_back({.listener = listener}); }

  // Turns each of the listener's entries into a hole; false when it has none.
  bool remove(const Listener* listener) {
    bool found = false;
    for (Entry& entry : entries_) {
      if (!listener || entry.listener != listener) continue;
      entry = {};
      found = true;
    }
    return found;
  }

  // A walk lasts as long as the result lives.
  [[nodiscard]] auto beginWalk() {
    ++depth_;
    return ScopeGuard([this] {
      if (--depth_ == 0) compact();
    });
  }

  // Calls `visit(listener, index)` for each entry, also for those that are appended meanwhile.
  template <typename Visit>
  void forEach(Visit visit) {
    const auto walk = beginWalk();
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (Listener* listener = entries_[i].listener) visit(*listener, i);
    }
  }

  // The first listener for which `matches(listener, index)` holds, or null.
  template <typename Matches>
  Listener* findIf(Matches matches) {
    const auto walk = beginWalk();
    for (size_t i = 0; i < entries_.size(); ++i) {
      Listener* listener = entries_[i].listener;
      if (listener && matches(*listener, i)) return listener;
    }
    return nullptr;
  }

 private:
  // The last entry moves into each hole.
  void compact() {
    for (size_t i = 0; i < entries_.size(); ++i) {
      while (i < entries_.size() && !entries_[i].listener) {
        entries_[i] = entries_.back();
        entries_.pop_back();
      }
    }
  }

  std::vector<Entry> entries_;
  int depth_ = 0;
};
