#pragma once

#include <utility>

#include "shared/libcxxutil/containers/ut_list_base.h"

template <typename T>
struct UTListNode {
  UTListNode* next = nullptr;
  UTListNode* prev = nullptr;
  T value{};
};

// A doubly linked list of integers, pointers or records. Most of its operations are those of `UTListBase`.
template <typename T>
class UTList : public UTListBase<UTListNode<T>, &UTListNode<T>::value> {
 public:
  using Node = UTListNode<T>;

  // Each adds one node and returns it.
  Node* pushBack(T value) { return this->linkBack(new Node{.value = std::move(value)}); }
  Node* pushFront(T value) { return this->linkFront(new Node{.value = std::move(value)}); }
};
