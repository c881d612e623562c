#include "shared/view_path/lookup.h"
#include "shared/view_path/full_path.h"

#include <cerrno>
#include <string_view>
#include <tuple>

#include "shared/core/messages.h"
#include "shared/directories/create.h"
#include "shared/files/copy.h"
#include "shared/files/error_number.h"
#include "shared/files/open.h"
#include "shared/paths/components.h"
#include "shared/paths/join.h"
#include "shared/paths/path_syntax.h"
#include "shared/paths/relations.h"
#include "shared/text/duplicate.h"
#include "shared/view_path/canonical.h"
#include "shared/view_path/nodes.h"
#include "shared/view_path/operations.h"
#include "shared/view_path/raw_operations.h"
#include "shared/view_path/view_path.h"

namespace {

constexpr int kMaxPairedDepth = 3;

constinit const ViewPathNodes& state = gen_viewpath_nodes;

bool exists(const char* name) { return V_raw_access(name, platform::kAccessExists) == 0; }

// A file that is there but cannot be reached still hides those of the nodes below.
bool mayExist(const char* name) { return exists(name) || !failedAsMissing(); }

char* located(OwnedString name) {
  if (state.debug) gen_info("Located file: %s", name.get());
  return name.release();
}

// What follows `node` in `name`, "." for nothing; null when `name` does not lie in `node`.
const char* restBelow(std::string_view node, const char* name) {
  for (const char c : node) {
    if (!isSamePathChar(c, *name++)) return nullptr;
  }
  if (*name != '\0' && !isPathSeparator(*name) && !endsWithSeparator(node)) return nullptr;
  name = skipSeparators(name);
  return *name == '\0' ? "." : name;
}

OwnedString absoluteName(const char* name) {
  return OwnedString(gen_isabsolute(name) ? gen_strdup(name) : gen_pathcat(state.working_directory.c_str(), name));
}

// The name in the first lower node that holds it, or null.
OwnedString findInLowerNodes(const char* name) {
  for (OwnedString& candidate : namesInLowerNodes(name)) {
    if (mayExist(candidate.get())) return std::move(candidate);
  }
  return nullptr;
}

int copyUp(const OwnedDescriptor& source, const char* target) {
  constexpr int kAllWrite = 0222;
  // Exclusive, so that the file which a failure removes is the one made here.
  constexpr int kCreateNew =
      platform::kOpenWriteOnly | platform::kOpenCreate | platform::kOpenExclusive | platform::kOpenBinary;
  gen_statbuf status;
  if (gen_fstat64(source.get(), &status) != 0) return -1;
  OwnedDescriptor copy(V_raw_open(target, kCreateNew, static_cast<int>(status.mode) | kAllWrite));
  if (!copy) return -1;

  const bool copied = copyDescriptor(source.get(), copy.get());
  if (copy.close() && copied) {
    if (state.debug) gen_info("Copied file to %s", target);
    return 0;
  }
  const auto kept = keepErrno();
  if (state.debug) gen_fatal_errno("Unable to copy file to %s", target);
  std::ignore = V_raw_remove(target);
  return -1;
}

}  // namespace

bool failedAsMissing() { return errno == ENOENT || errno == ENOTDIR; }

OwnedString expandNode1Prefix(const char* name) {
  const std::string_view text = viewOf(name);
  if (!V_is_active() || (text != "^" && !text.starts_with("^/"))) return OwnedString(gen_strdup(name));
  return joinPath(state.nodes.front().c_str(), skipSeparators(name + 1));
}

std::vector<OwnedString> namesInLowerNodes(const char* name) {
  std::vector<OwnedString> names;
  const OwnedString relative(V_node_relative(name));
  for (size_t i = 1; relative && i < state.nodes.size(); ++i) {
    names.push_back(joinPath(state.nodes[i].c_str(), relative.get()));
  }
  return names;
}

ParentInNode1 provideParentInNode1(const char* name) {
  const OwnedString parent(gen_dirname(name));
  if (!parent || exists(parent.get())) return ParentInNode1::kPresent;
  const bool created = V_access(parent.get(), platform::kAccessExists) == 0 && V_mkdir_node1(parent.get()) == 0;
  return created ? ParentInNode1::kCreated : ParentInNode1::kUnavailable;
}

char* V_resolve(const char* name, int kind) {
  if (!name || !V_is_active()) return gen_strdup(name);
  if (state.paired) return V_paired_lookup(name);

  OwnedString own = expandNode1Prefix(name);
  if (kind == kViewWriteNew || exists(own.get())) return own.release();

  OwnedString lower = findInLowerNodes(own.get());
  if (kind != kViewModify) return lower ? located(std::move(lower)) : own.release();

  // A new file needs only its directory. For any other, an empty file in node 1 would hide the real one.
  if (!lower) provideParentInNode1(own.get());
  return !lower || V_copy_to_node1(own.get()) == 0 ? own.release() : nullptr;
}

char* V_node_relative(const char* name) {
  if (viewOf(name).empty() || state.nodes.empty()) return nullptr;
  const OwnedString full = absoluteName(name);
  if (!gen_isabsolute(name)) V_compath(full.get());

  const char* rest = restBelow(state.nodes.front(), full.get());
  if (!rest && state.alternate_root) rest = restBelow(*state.alternate_root, full.get());
  return gen_strdup(rest);
}

char* V_paired_lookup(const char* name) {
  if (!name) return nullptr;
  OwnedString full = absoluteName(name);
  for (size_t i = 0; i + 1 < state.nodes.size(); i += 2) {
    const OwnedString relative(gen_relpath(state.nodes[i].c_str(), full.get(), false, kMaxPairedDepth));
    if (!relative) continue;
    OwnedString candidate = joinPath(state.nodes[i + 1].c_str(), relative.get());
    if (mayExist(candidate.get())) return located(std::move(candidate));
  }
  return full.release();
}

char* V_to_node1(const char* name) {
  OwnedString full(fullPathUnlessViewed(expandNode1Prefix(name).get()));
  for (size_t i = 0; full && i < state.nodes.size(); ++i) {
    const char* rest = restBelow(state.nodes[i], full.get());
    if (rest) return i == 0 ? full.release() : gen_pathcat(state.nodes.front().c_str(), rest);
  }
  return nullptr;
}

char* V_in_next_node(const char* name) {
  const OwnedString full(fullPathUnlessViewed(expandNode1Prefix(name).get()));
  for (size_t i = 0; full && i + 1 < state.nodes.size(); ++i) {
    const char* rest = restBelow(state.nodes[i], full.get());
    if (!rest) continue;
    OwnedString candidate = joinPath(state.nodes[i + 1].c_str(), rest);
    if (exists(candidate.get())) return candidate.release();
  }
  return nullptr;
}

int V_copy_to_node1(const char* name) {
  const OwnedString target = expandNode1Prefix(name);
  if (exists(target.get())) return 0;
  if (provideParentInNode1(target.get()) == ParentInNode1::kUnavailable) return -1;
  const OwnedDescriptor source(V_open(target.get(), platform::kOpenReadOnly | platform::kOpenBinary, 0));
  return source ? copyUp(source, target.get()) : -1;
}

int V_mkdir_node1(const char* dir) {
  constexpr int kOpenToAll = 0777;
  const OwnedString name = expandNode1Prefix(dir);
  gen_statbuf status;
  return gen_mkdir(name.get(), gen_stat64(name.get(), &status) == 0 ? static_cast<int>(status.mode) : kOpenToAll);
}
