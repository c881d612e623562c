#include "shared/config_files/attr_node.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "shared/libcxxutil/strings/ut_string_list.h"
#include "shared/text/compare.h"
#include "shared/text/duplicate.h"

namespace {

using SortKeys = std::array<const char*, 3>;

SortKeys sortKeysOf(const ut_attr_node& node, const char* key1, const char* key2, bool fallback) {
  if (!key1) return {node.name()};
  SortKeys keys = {node.getString(key1, nullptr), node.name()};
  if (key2) keys = {keys[0], node.getString(key2, nullptr), node.name()};
  if (fallback && !keys[0]) keys[0] = keys[1];
  return keys;
}

bool sortsBefore(const SortKeys& a, const SortKeys& b, bool ignore_case) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [&](const char* x, const char* y) {
    if (!x || !y) return x != nullptr;
    return (ignore_case ? gen_strcasecmp(x, y) : std::strcmp(x, y)) < 0;
  });
}

}  // namespace

ut_attr_node::ut_attr_node(const char* name) : name_(name) {}

ut_attr_node::ut_attr_node(const char* name, const UTStringList* files)
    : marks{.root = true}, name_(name), document_files_(files) {}

ut_attr_node::~ut_attr_node() {
  while (first_) delete std::exchange(first_, first_->next_);
}

char* ut_attr_node::fullName(bool with_file) const {
  std::string text;
  const ut_attr_node* node = this;
  for (; node->parent_; node = node->parent_) {
    text.insert(0, node->name());
    if (!node->parent_->marks.root) text.insert(0, 1, '.');
  }
  text.insert(0, node->name());

  const UTStringList* files = node->document_files_;
  if (with_file && files && files->count() == 1) text.insert(0, std::string(files->head()->text) + ':');
  return gen_strdup(text.c_str());
}

ut_attr_node* ut_attr_node::findChild(const char* name) const {
  ut_attr_node* const* child = children_.find(name);
  return child ? *child : nullptr;
}

ut_attr_node* ut_attr_node::findPath(const char* a, const char* b) const {
  const ut_attr_node* node = findChild(a);
  return node ? node->findChild(b) : nullptr;
}

ut_attr_node* ut_attr_node::findPath(const char* a, const char* b, const char* c) const {
  const ut_attr_node* node = findPath(a, b);
  return node ? node->findChild(c) : nullptr;
}

ut_attr_node* ut_attr_node::firstChild(bool skip_hidden) const {
  return first_ && skip_hidden && first_->marks.hidden ? first_->nextSibling(true) : first_;
}

ut_attr_node* ut_attr_node::nextSibling(bool skip_hidden) const {
  ut_attr_node* node = next_;
  while (node && skip_hidden && node->marks.hidden) node = node->next_;
  return node;
}

unsigned ut_attr_node::childCount(bool skip_hidden) const {
  unsigned count = 0;
  for (const ut_attr_node* child = firstChild(skip_hidden); child; child = child->nextSibling(skip_hidden)) ++count;
  return count;
}

ut_attr_node* ut_attr_node::addChild(const char* name) { return adopt(std::make_unique<ut_attr_node>(name)); }

ut_attr_node* ut_attr_node::findOrAddChild(const char* name) {
  ut_attr_node* child = findChild(name);
  return child ? child : addChild(name);
}

ut_attr_node* ut_attr_node::replaceChild(const char* name) {
  auto child = std::make_unique<ut_attr_node>(name);  // first, since `name` may be the old child's own
  removeChildNamed(child->name(), true);
  return adopt(std::move(child));
}

ut_attr_node* ut_attr_node::removeChild(ut_attr_node* child, bool destroy) {
  ut_attr_node* previous = nullptr;
  ut_attr_node* node = first_;
  while (node && node != child) previous = std::exchange(node, node->next_);
  if (!node) return child;

  unlink(child, previous);
  children_.erase(child->name_);
  if (!destroy) return child;
  delete child;
  return nullptr;
}

ut_attr_node* ut_attr_node::removeChildNamed(const char* name, bool destroy) {
  return removeChild(findChild(name), destroy);
}

void ut_attr_node::sortChildren(const char* key1, const char* key2, bool ignore_case, bool fallback) {
  struct Entry {
    SortKeys keys;
    ut_attr_node* child;
  };
  std::vector<Entry> entries;
  for (ut_attr_node* child = first_; child; child = child->next_) {
    entries.push_back({sortKeysOf(*child, key1, key2, fallback), child});
  }
  std::sort(entries.begin(), entries.end(),
            [&](const Entry& a, const Entry& b) { return sortsBefore(a.keys, b.keys, ignore_case); });

  first_ = last_ = nullptr;
  for (const Entry& entry : entries) linkAtEnd(entry.child);
}

void ut_attr_node::moveChildrenToFront(const char* name) {
  for (ut_attr_node* previous = first_; previous && previous->next_;) {
    ut_attr_node* child = previous->next_;
    if (gen_streq(child->name(), name)) {
      unlink(child, previous);
      child->next_ = std::exchange(first_, child);
    } else {
      previous = child;
    }
  }
}

ut_attr_node* ut_attr_node::clone() const {
  auto copy = std::make_unique<ut_attr_node>(name());
  copy->marks = marks;
  copy->copyAttrs(this, true);
  copy->copyChildren(*this);
  return copy.release();
}

ut_attr_node* ut_attr_node::addCopyOf(const ut_attr_node* source, bool deep, const char* name) {
  // The copy joins the tree when it is complete: `source` may contain this node.
  auto copy = std::make_unique<ut_attr_node>(name ? name : source->name());
  for (const ut_attr& record : source->attrs_.all()) copy->attrs_.add(record);
  if (deep) copy->copyChildren(*source);
  return adopt(std::move(copy));
}

void ut_attr_node::copyChildren(const ut_attr_node& source) {
  for (const ut_attr_node* child = source.first_; child; child = child->next_) addCopyOf(child, true, nullptr);
}

ut_attr_node* ut_attr_node::adopt(std::unique_ptr<ut_attr_node> child) {
  child->parent_ = this;
  if (!child->name_.empty()) children_.findOrInsert(child->name_) = child.get();
  linkAtEnd(child.release());
  return last_;
}

void ut_attr_node::linkAtEnd(ut_attr_node* child) {
  child->next_ = nullptr;
  (last_ ? last_->next_ : first_) = child;
  last_ = child;
}

void ut_attr_node::unlink(ut_attr_node* child, ut_attr_node* previous) {
  (previous ? previous->next_ : first_) = child->next_;
  if (last_ == child) last_ = previous;
}
