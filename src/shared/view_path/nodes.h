#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shared/core/allocation.h"

// The state of the view-path layer, for the layer itself and for the file functions that must know its names.
struct ViewPathNodes {
  std::vector<std::string> nodes;             // full path names, node 1 first
  std::optional<std::string> alternate_root;  // node 1 as it was written, when that differs
  std::string working_directory;
  bool active = false;
  bool slow = true;
  bool paired = false;
  bool debug = false;
  bool ignore_alternate_root = false;
  bool loaded = false;  // the environment is read only once
};
extern ViewPathNodes gen_viewpath_nodes;

// A copy of `name`; while the layer is active, with node 1 in place of a leading "^".
[[nodiscard]] OwnedString expandNode1Prefix(const char* name);

// The counterparts of a name of node 1 in the lower nodes, in order; none for any other name.
std::vector<OwnedString> namesInLowerNodes(const char* name);

// Whether errno, after a failure, says that there is no such file.
bool failedAsMissing();

// Creates the directory that `name` lies in when node 1 lacks it and a lower node has it.
enum class ParentInNode1 { kPresent, kCreated, kUnavailable };
ParentInNode1 provideParentInNode1(const char* name);
