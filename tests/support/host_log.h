#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shared/core/scope_guard.h"
#include "shared/logging/halyx_client.h"

// Stands in for the host's log while it lives, and keeps the texts, scopes, markers and counters that are written to
// it.
class HostLog {
 public:
  // The texts under one category; of another `type`, such as kScopeEnter, if given.
  std::vector<std::string> texts(std::string_view category, uint32_t type = HalyxType::kText) const {
    std::vector<std::string> found;
    for (const TextRecord& record : texts_) {
      if (record.type == type && record.category == category) found.push_back(record.text);
    }
    return found;
  }

  // The record type and the value of each marker.
  const std::vector<std::pair<int, int>>& markers() const { return markers_; }

  // The category and the value of each `halyx_log_int64` record.
  const std::vector<std::pair<std::string, int64_t>>& counters() const { return counters_; }

 private:
  struct TextRecord {
    uint32_t type = 0;
    std::string category;
    std::string text;
  };

  static void write(const char* category, const void* data, uint32_t type, uint32_t /*depth*/) {
    if (type == HalyxType::kMarkerSet || type == HalyxType::kMarkerCleared) {
      current_->markers_.emplace_back(type, *static_cast<const int32_t*>(data));
    } else if (type == HalyxType::kInt64) {
      current_->counters_.emplace_back(category, *static_cast<const int64_t*>(data));
    } else if (type < HalyxType::kInt32 || type >= HalyxType::kScopeEnter) {
      current_->texts_.push_back({type, category, data ? static_cast<const char*>(data) : ""});
    }
  }

  static inline HostLog* current_ = nullptr;

  mutable std::vector<TextRecord> texts_;
  mutable std::vector<std::pair<int, int>> markers_;
  mutable std::vector<std::pair<std::string, int64_t>> counters_;
  ScopedValue<HostLog*> as_current_{current_, this};
  ScopedValue<halyx_log_registration> registered_{halyx_host,
                                                  halyx_log_registration{.version = 3, .writeRecord = write}};
};
