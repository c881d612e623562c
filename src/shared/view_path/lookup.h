#pragma once

// Finding a name in the nodes of the view path. The caller frees every text; a null name gives null or -1.

enum ViewAccessKind : int {
  kViewRead = 0,      // look the file up in the nodes
  kViewModify = 1,    // copy it into node 1 first
  kViewWriteNew = 2,  // use node 1 as it is
};

// The name that an open uses. Null, with errno set, when a file to be modified cannot be copied into node 1.
[[nodiscard]] char* V_resolve(const char* name, int kind);

// The part of `name` below node 1, "." for node 1 itself; null when it lies elsewhere.
[[nodiscard]] char* V_node_relative(const char* name);

// With the nodes taken as pairs: the first existing file that is to the second of a pair what `name` is to the first.
// Without one, the absolute name.
[[nodiscard]] char* V_paired_lookup(const char* name);

// The counterpart in node 1 of a name in any node; null when it lies in none.
[[nodiscard]] char* V_to_node1(const char* name);

// The counterpart in the next lower node, when it exists there; else null.
[[nodiscard]] char* V_in_next_node(const char* name);

// Copies a file of a lower node into node 1: 0, or -1 with no partial file left.
[[nodiscard]] int V_copy_to_node1(const char* name);

// Creates one level of directory in node 1: 0 or -1.
[[nodiscard]] int V_mkdir_node1(const char* dir);
