#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "shared/libcxxutil/containers/node_iterator.h"
#include "shared/text/sort.h"

// The doubly linked list under `UTList` and `UTStringList`. A node has `next`, `prev` and the value that `kValue`
// names, and comes from `new`. The list owns its nodes, but never what a pointer value points to.
//
// Range-for visits the values. To remove while walking, follow `head()` and `next`, and go on with what `erase`
// returns. Wherever a position is passed, null is the end of the list.
template <typename NodeType, auto kValue>
class UTListBase {
 public:
  using Node = NodeType;
  using value_type = std::remove_reference_t<decltype(std::declval<Node&>().*kValue)>;
  using iterator = NodeIterator<Node, kValue>;
  using const_iterator = NodeIterator<const Node, kValue>;

  constexpr UTListBase() = default;
  UTListBase(const UTListBase& other) { appendValues(&other); }
  UTListBase(UTListBase&& other) noexcept { splice(nullptr, &other); }
  UTListBase& operator=(UTListBase other) noexcept {
    clear();
    splice(nullptr, &other);
    return *this;
  }
  ~UTListBase() { clear(); }

  // Null when the list is empty.
  Node* head() const { return head_; }
  Node* tail() const { return tail_; }
  int count() const { return count_; }
  bool empty() const { return count_ == 0; }

  iterator begin() { return iterator(head_); }
  iterator end() { return {}; }
  const_iterator begin() const { return const_iterator(head_); }
  const_iterator end() const { return {}; }

  // Take over a node and return it.
  Node* linkBack(Node* node) { return linkBefore(nullptr, node); }
  Node* linkFront(Node* node) { return linkBefore(head_, node); }
  Node* linkBefore(Node* position, Node* node) {
    linkChain(position, node, node, 1);
    return node;
  }

  // Hands a node back to the caller, with its own links as they were.
  void unlink(Node* node) {
    linkAfter(node->prev) = node->next;
    linkBackFrom(node->next) = node->prev;
    --count_;
  }

  // Frees a node and returns the one that followed.
  Node* erase(Node* node) {
    Node* next = node->next;
    unlink(node);
    delete node;
    return next;
  }

  // Erases up to, not including, `last`, and returns that.
  Node* eraseRange(Node* first, Node* last) {
    while (first != last) first = erase(first);
    return last;
  }

  void clear() { eraseRange(head_, nullptr); }

  // Do nothing to an empty list.
  void popFront() {
    if (head_) erase(head_);
  }
  void popBack() {
    if (tail_) erase(tail_);
  }

  // Erases every node that holds `value`, which is a copy because it may come from one of them.
  void removeValue(value_type value) {
    for (Node* node = head_; node;) node = node->*kValue == value ? erase(node) : node->next;
  }

  // Erases the first node that holds `value`; false when there is none.
  bool removeFirst(const value_type& value) {
    Node* node = findValue(value);
    if (!node) return false;
    erase(node);
    return true;
  }

  // Cuts each run of equal values to its first node.
  void removeAdjacentDuplicates() {
    for (Node* node = head_; node;) {
      node = node->prev && node->prev->*kValue == node->*kValue ? erase(node) : node->next;
    }
  }

  // The first node that holds `value`, or null.
  Node* findValue(const value_type& value) const {
    Node* node = head_;
    while (node && node->*kValue != value) node = node->next;
    return node;
  }
  bool contains(const value_type& value) const { return findValue(value) != nullptr; }

  // The first node after `start` (null: from the head) for which predicate(node, argument) holds, or null.
  template <typename Argument, typename Predicate>
  Node* findIf(const Node* start, const Argument& argument, Predicate predicate) const {
    Node* node = start ? start->next : head_;
    while (node && !predicate(node, argument)) node = node->next;
    return node;
  }

  // Copy the values of `other`, which may be null or this list.
  void appendValues(const UTListBase* other) {
    if (!other) return;
    const Node* node = other->head_;
    for (int left = other->count_; left > 0; --left, node = node->next) linkBack(new Node(*node));
  }
  void assignValues(const UTListBase* other) {
    if (other == this) return;
    clear();
    appendValues(other);
  }

  // Moves all nodes of another list before `position`.
  void splice(Node* position, UTListBase* other) {
    if (other->empty()) return;
    linkChain(position, std::exchange(other->head_, nullptr), std::exchange(other->tail_, nullptr),
              std::exchange(other->count_, 0));
  }

  void reverse() {
    for (Node* node = head_; node; node = node->prev) std::swap(node->next, node->prev);
    std::swap(head_, tail_);
  }

  // Reorders the nodes. `compare` gets the addresses of two node pointers.
  void sort(bool stable, void* context, GenCompare compare) {
    if (count_ < 2) return;
    std::vector<Node*> nodes;
    nodes.reserve(count_);
    for (; head_; unlink(head_)) nodes.push_back(head_);
    (stable ? gen_msort : gen_qsort)(context, nodes.data(), nodes.size(), sizeof(Node*), compare, nullptr);
    for (Node* node : nodes) linkBack(node);
  }

  // The comparator that orders integers and pointers as unsigned numbers.
  static int compareValues(void* /*context*/, const void* a, const void* b) {
    const uint64_t first = asWord(valueInSlot(a));
    const uint64_t second = asWord(valueInSlot(b));
    return (first > second) - (first < second);
  }

  // The comparator whose context is a ValueCompare.
  using ValueCompare = int (*)(value_type a, value_type b);
  static int compareValuesWith(void* context, const void* a, const void* b) {
    return reinterpret_cast<ValueCompare>(context)(valueInSlot(a), valueInSlot(b));
  }

 private:
  // The links that lead on from a node in either direction; from null they lead into the list.
  Node*& linkAfter(Node* node) { return node ? node->next : head_; }
  Node*& linkBackFrom(Node* node) { return node ? node->prev : tail_; }

  void linkChain(Node* position, Node* first, Node* last, int count) {
    first->prev = std::exchange(linkBackFrom(position), last);
    linkAfter(first->prev) = first;
    last->next = position;
    count_ += count;
  }

  static const value_type& valueInSlot(const void* slot) { return *static_cast<Node* const*>(slot)->*kValue; }

  static uint64_t asWord(value_type value) {
    if constexpr (std::is_pointer_v<value_type>) {
      return reinterpret_cast<uintptr_t>(value);
    } else {
      return static_cast<std::make_unsigned_t<value_type>>(value);
    }
  }

  Node* head_ = nullptr;
  Node* tail_ = nullptr;
  int count_ = 0;
};
