#include "shared/config_files/attr_records.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kMostRecordsToScan = 64;

}  // namespace

const ut_attr* AttrRecords::find(const char* name) const {
  if (!name || !*name) return nullptr;
  if (index_) {
    const auto entry = index_->find(name);
    return entry == index_->end() ? nullptr : &records_[entry->second];
  }
  const auto record = std::find_if(records_.begin(), records_.end(),
                                   [&](const ut_attr& a) { return std::strcmp(a.name.c_str(), name) == 0; });
  return record == records_.end() ? nullptr : &*record;
}

void AttrRecords::add(ut_attr record) {
  records_.push_back(std::move(record));
  if (records_.size() <= kMostRecordsToScan) return;

  // The keys view the names' texts, which stay in place when the records move.
  const size_t first_new = index_ ? records_.size() - 1 : 0;
  if (!index_) index_ = std::make_unique<Index>();
  for (size_t i = first_new; i < records_.size(); ++i) index_->emplace(records_[i].name.view(), i);
}

bool AttrRecords::remove(const char* name) {
  const ut_attr* record = find(name);
  if (!record) return false;
  index_.reset();
  records_.erase(records_.begin() + (record - records_.data()));
  if (records_.empty()) records_.shrink_to_fit();
  return true;
}
