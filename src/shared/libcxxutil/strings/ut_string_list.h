#pragma once

#include "shared/libcxxutil/containers/ut_list_base.h"
#include "shared/libcxxutil/strings/ut_string.h"
#include "shared/text/sort.h"

struct UTStringListNode {
  UTString text;
  UTStringListNode* next = nullptr;
  UTStringListNode* prev = nullptr;
};

// A list of strings, which share their texts with those they were made from. Null and empty strings count as equal.
// Wherever another list is passed by pointer, null stands for an empty one.
class UTStringList : public UTListBase<UTStringListNode, &UTStringListNode::text> {
 public:
  UTStringList() = default;
  explicit UTStringList(const UTStringList* other) { append(other); }

  // A copy that the caller deletes; null for null.
  [[nodiscard]] static UTStringList* clone(const UTStringList* other);
  void assign(const UTStringList* other) { assignValues(other); }
  void append(const UTStringList* other) { appendValues(other); }

  // Each adds one node and returns it; several texts are concatenated. A null `position` is the end of the list.
  Node* insertBefore(Node* position, const UTString& s) { return linkBefore(position, new Node{s}); }
  Node* insertBefore(Node* position, const char* s) { return insertBefore(position, UTString(s)); }
  Node* pushBack(const UTString& s) { return insertBefore(nullptr, s); }
  Node* pushBack(const char* a, const char* b = nullptr, const char* c = nullptr);
  Node* pushFront(const UTString& s) { return insertBefore(head(), s); }
  Node* pushFront(const char* a, const char* b = nullptr, const char* c = nullptr);

  // Returns the node that followed.
  Node* remove(Node* node) { return erase(node); }
  void removeAll(const char* s) { removeValue(s); }
  void removeAll(const UTString& s) { removeValue(s); }
  void removeAllOf(const UTStringList* other);

  // The first node with an equal string, or null.
  Node* find(const char* s) const;
  Node* find(const Node* node) const { return findValue(node->text); }

  bool operator==(const UTStringList& other) const;

  // `compare` gets a null context and the addresses of two `UTString`s. The strings move and the nodes stay. With
  // `unique`, each run of equal strings is then cut to one, and as many nodes as that saves go from the tail.
  void sort(bool stable, bool unique, GenCompare compare);
  // The comparator for strcmp order.
  static int compareStrings(void* context, const void* a, const void* b);

  // Appends the strings to `out`, with `separator` (optional) between them and after any text that `out` had.
  void join(const char* separator, UTString* out) const;
  // Appends the non-empty fields of `text` between any of the characters of `separators`.
  void split(const UTString& separators, const UTString& text);
};
