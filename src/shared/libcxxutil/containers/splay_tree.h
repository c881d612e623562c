#pragma once

#include <functional>
#include <utility>

#include "shared/libcxxutil/containers/node_iterator.h"

// The tree under `UTSplaySet` and `UTSplayMap`: a top-down splay tree with unique keys, whose nodes also form a ring
// in key order through a header node. Searching, inserting and erasing take amortised logarithmic time, and a key
// that was just used is found at once. A search reshapes the tree but not the ring, so it is safe during a walk.
//
// `KeyOf` gives the key of an element.
template <typename Key, typename Element, typename KeyOf>
class SplayTree {
 public:
  struct Node {
    Element element{};
    Node* left = nullptr;
    Node* right = nullptr;
    Node* next = this;
    Node* prev = this;
  };
  using value_type = Element;
  using const_iterator = NodeIterator<const Node, &Node::element>;

  constexpr SplayTree() = default;
  ~SplayTree() { clear(); }
  SplayTree(const SplayTree&) = delete;
  SplayTree& operator=(const SplayTree&) = delete;

  int count() const { return count_; }
  bool empty() const { return root_ == nullptr; }

  // The elements in ascending order. Only erasing an element ends the iterators to it.
  const_iterator begin() const { return const_iterator(header_.next); }
  const_iterator end() const { return const_iterator(&header_); }

  bool contains(const Key& key) const { return splay(&key) != header(); }

  // False when `key` is absent.
  bool erase(const Key& key) {
    if (!contains(key)) return false;
    eraseRoot();
    return true;
  }

  void clear() {
    Node* node = header_.next;
    root_ = nullptr;
    header_.next = header_.prev = &header_;
    count_ = 0;
    while (node != &header_) delete std::exchange(node, node->next);
  }

  // What `splay` returns for an absent key. Its `next` is the smallest node and its `prev` the largest.
  const Node* header() const { return &header_; }

  // Brings the node with `key` to the root and returns it. For an absent key the root becomes one of its neighbours.
  // With a `hint`, no other node than that is taken for a match.
  const Node* splay(const Key* key, const Node* hint = nullptr) const {
    if (!root_) return &header_;
    root_ = splaySubtree(root_, *key, hint);
    return direction(*key, hint, root_) == 0 ? root_ : &header_;
  }

  // Erases the node that `splay` has just found.
  void eraseRoot() {
    Node* old_root = root_;
    old_root->prev->next = old_root->next;
    old_root->next->prev = old_root->prev;
    if (old_root->left) {
      // The largest node on the left comes up, and has no right child.
      root_ = splaySubtree(old_root->left, keyOf(old_root), old_root);
      root_->right = old_root->right;
    } else {
      root_ = old_root->right;
    }
    --count_;
    delete old_root;
  }

 protected:
  Element& rootElement() const { return root_->element; }

  // Adds, as the new root, an element whose key `splay` has just failed to find.
  void insertAtRoot(Element element) {
    Node* node = new Node{std::move(element)};
    Node* successor = &header_;
    if (root_ && less(keyOf(root_), keyOf(node))) {
      node->left = root_;
      node->right = std::exchange(root_->right, nullptr);
      successor = root_->next;
    } else if (root_) {
      node->right = root_;
      node->left = std::exchange(root_->left, nullptr);
      successor = root_;
    }
    node->next = successor;
    node->prev = std::exchange(successor->prev, node);
    node->prev->next = node;
    root_ = node;
    ++count_;
  }

 private:
  static const Key& keyOf(const Node* node) { return KeyOf()(node->element); }
  static bool less(const Key& a, const Key& b) { return std::less<Key>()(a, b); }

  // Where the search goes from `node`: left when negative, right when positive.
  static int direction(const Key& key, const Node* hint, const Node* node) {
    if (less(key, keyOf(node))) return -1;
    if (less(keyOf(node), key)) return 1;
    if (!hint || hint == node) return 0;
    return std::less<const Node*>()(hint, node) ? -1 : 1;
  }

  // Returns the new top of the subtree. The nodes passed on the way down gather in a smaller and a larger tree, which
  // become its children.
  static Node* splaySubtree(Node* top, const Key& key, const Node* hint) {
    Node* smaller = nullptr;
    Node* larger = nullptr;
    Node** smaller_edge = &smaller;
    Node** larger_edge = &larger;
    while (const int way = direction(key, hint, top)) {
      Node* Node::*const ahead = way < 0 ? &Node::left : &Node::right;
      Node* Node::*const behind = way < 0 ? &Node::right : &Node::left;
      if (Node* child = top->*ahead; child && direction(key, hint, child) == way) {
        top->*ahead = std::exchange(child->*behind, top);
        top = child;
      }
      if (!(top->*ahead)) break;
      Node**& edge = way < 0 ? larger_edge : smaller_edge;
      *edge = top;
      edge = &(top->*ahead);
      top = top->*ahead;
    }
    *smaller_edge = top->left;
    *larger_edge = top->right;
    top->left = smaller;
    top->right = larger;
    return top;
  }

  mutable Node* root_ = nullptr;
  Node header_;
  int count_ = 0;
};
