#pragma once

#include <functional>

#include "shared/libcxxutil/containers/splay_tree.h"

// An ordered set; pointers order by address. `contains`, `erase`, `clear` and iteration are those of `SplayTree`.
template <typename T>
class UTSplaySet : public SplayTree<T, T, std::identity> {
 public:
  // False when the key is present already.
  bool insert(const T& key) {
    if (this->contains(key)) return false;
    this->insertAtRoot(key);
    return true;
  }
  bool insert(const T* key) { return insert(*key); }
};
