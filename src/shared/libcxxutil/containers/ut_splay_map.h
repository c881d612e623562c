#pragma once

#include <utility>

#include "shared/libcxxutil/containers/splay_tree.h"

template <typename K, typename V>
struct UTSplayMapEntry {
  K key{};
  V value{};

  struct KeyOf {
    const K& operator()(const UTSplayMapEntry& entry) const { return entry.key; }
  };
};

// An ordered map. `contains`, `erase`, `clear` and iteration, over {key, value} entries, are those of `SplayTree`.
// A value stays where it is until its entry is erased.
template <typename K, typename V>
class UTSplayMap : public SplayTree<K, UTSplayMapEntry<K, V>, typename UTSplayMapEntry<K, V>::KeyOf> {
 public:
  // The value of `key`, or null.
  V* find(const K& key) { return this->contains(key) ? &this->rootElement().value : nullptr; }
  const V* find(const K& key) const { return this->contains(key) ? &this->rootElement().value : nullptr; }

  // False, with the old value kept, when the key is present already.
  bool insert(const K& key, V value) {
    if (this->contains(key)) return false;
    this->insertAtRoot({key, std::move(value)});
    return true;
  }

  // The value of `key`, which starts as V() when the key is new.
  V& findOrInsert(const K& key) {
    insert(key, V());
    return this->rootElement().value;
  }
};
