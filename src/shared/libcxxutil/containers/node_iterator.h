/*
 * Lets range-for walk any linked nodes while exposing one member of each; equality compares node
 * addresses, so a walk ends at whichever node or null the container gives as its end.
 */
#pragma once

#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>

// Walks nodes along their `next` links and shows the member `kValue` of each.
template <typename Node, auto kValue>
class NodeIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using difference_type = std::ptrdiff_t;
  using reference = decltype(std::declval<Node&>().*kValue);
  using value_type = std::remove_cvref_t<reference>;
  using pointer = std::add_pointer_t<reference>;

  NodeIterator() = default;
  explicit NodeIterator(Node* node) : node_(node) {}

  reference operator*() const { return node_->*kValue; }
  pointer operator->() const { return &**this; }
  NodeIterator& operator++() {
    node_ = node_->next;
    return *this;
  }
  // The successor is read before the exchange, and the returned iterator keeps the old node.
  NodeIterator operator++(int) { return NodeIterator(std::exchange(node_, node_->next)); }
  bool operator==(const NodeIterator&) const = default;

 private:
  Node* node_ = nullptr;
};
