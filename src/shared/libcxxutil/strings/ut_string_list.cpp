#include "shared/libcxxutil/strings/ut_string_list.h"

#include <algorithm>
#include <vector>

#include "shared/text/compare.h"

namespace {

UTString concatenated(const char* a, const char* b, const char* c) {
  UTString text;
  text.assignConcat(a, b, c);
  return text;
}

void swapStrings(void* a, void* b, size_t /*size*/) { static_cast<UTString*>(a)->swap(*static_cast<UTString*>(b)); }

}  // namespace

UTStringList* UTStringList::clone(const UTStringList* other) { return other ? new UTStringList(other) : nullptr; }

UTStringListNode* UTStringList::pushBack(const char* a, const char* b, const char* c) {
  return pushBack(concatenated(a, b, c));
}

UTStringListNode* UTStringList::pushFront(const char* a, const char* b, const char* c) {
  return pushFront(concatenated(a, b, c));
}

void UTStringList::removeAllOf(const UTStringList* other) {
  if (!other) return;
  for (Node* node = head(); node;) node = other->find(node) ? erase(node) : node->next;
}

UTStringListNode* UTStringList::find(const char* s) const {
  return findIf(nullptr, s, [](const Node* node, const char* wanted) { return node->text == wanted; });
}

bool UTStringList::operator==(const UTStringList& other) const {
  return count() == other.count() && std::equal(begin(), end(), other.begin());
}

void UTStringList::sort(bool stable, bool unique, GenCompare compare) {
  std::vector<UTString> strings(begin(), end());
  (stable ? gen_msort : gen_qsort)(nullptr, strings.data(), strings.size(), sizeof(UTString), compare, swapStrings);
  // The nodes keep their places and take the strings in order; those left over leave from the tail.
  const auto kept = unique ? std::unique(strings.begin(), strings.end()) : strings.end();
  std::move(strings.begin(), kept, begin());
  for (auto surplus = strings.end() - kept; surplus > 0; --surplus) popBack();
}

int UTStringList::compareStrings(void* /*context*/, const void* a, const void* b) {
  return gen_strcmp(static_cast<const UTString*>(a)->c_str(), static_cast<const UTString*>(b)->c_str());
}

void UTStringList::join(const char* separator, UTString* out) const {
  if (empty() || !out) return;
  // Built apart, because `out` may be one of the strings or hold the separator.
  UTString joined = "";
  for (const Node* node = head(); node; node = node->next) {
    if (node->prev || !out->empty()) joined.append(separator);
    joined.append(node->text);
  }
  joined.view().copy(out->extend(joined.length()), joined.length());
}

void UTStringList::split(const UTString& separators, const UTString& text) {
  const std::string_view all = text;
  for (size_t start = all.find_first_not_of(separators); start != std::string_view::npos;) {
    const std::string_view field = all.substr(start, all.find_first_of(separators, start) - start);
    pushBack(field.size() == all.size() ? text : UTString(field));
    start = all.find_first_not_of(separators, start + field.size());
  }
}
