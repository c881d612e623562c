#include "shared/view_path/view_path.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/directories.h"
#include "platform/environment.h"
#include "shared/core/environment.h"
#include "shared/core/long_lived.h"
#include "shared/core/messages.h"
#include "shared/files/error_number.h"
#include "shared/paths/join.h"
#include "shared/paths/path_syntax.h"
#include "shared/paths/resolve.h"
#include "shared/text/numbers.h"
#include "shared/view_path/canonical.h"
#include "shared/view_path/nodes.h"

GEN_LONG_LIVED ViewPathNodes gen_viewpath_nodes;

namespace {

constexpr size_t kMaxNodes = 128;
constexpr uint32_t kIgnoreAlternateRoot = 0x1;  // a bit of TWK_VP_XSW

constinit ViewPathNodes& state = gen_viewpath_nodes;

// These switches count when they are set at all, even to nothing.
bool isSet(const char* variable) { return platform::environmentValue(variable) != nullptr; }

bool disabledBy(const char* variable, const char* what) {
  if (!isSet(variable)) return false;
  if (state.debug) gen_info("Disabling %s mode \n\tbecause environment variable (%s) is set.", what, variable);
  return true;
}

// Entries end at ':' or ';', but not at the colon of a drive.
std::string takeEntry(std::string_view& list) {
  const bool has_drive = list.size() > 2 && (isAsciiLetter(list[0]) || isAsciiDigit(list[0])) && list[1] == ':' &&
                         isPathSeparator(list[2]);
  const std::string_view entry = list.substr(0, list.find_first_of(":;", has_drive ? 2 : 0));
  list.remove_prefix(std::min(entry.size() + 1, list.size()));
  return std::string(entry);
}

void addNode(const std::string& entry) {
  const std::string& node = state.nodes.emplace_back(OwnedString(gen_getfullpathname(entry.c_str())).get());
  if (state.debug) gen_info("Adding viewpath node %d: %s", static_cast<int>(state.nodes.size()), node.c_str());
  if (state.nodes.size() > 1 || !gen_isabsolute(entry.c_str()) || entry == node) return;

  if (state.debug) gen_info("%s alternate root: %s", state.ignore_alternate_root ? "Ignoring" : "Using", entry.c_str());
  if (!state.ignore_alternate_root) state.alternate_root = entry;
}

void switchOn(bool slow) {
  if (state.debug) gen_info("Viewpathing support is ON (%s).", slow ? "SLOW" : "FAST");
  state.slow = slow;
  if (state.active) return;

  const auto kept = keepErrno();
  V_get_vpath();
  if (state.nodes.empty()) return;
  state.working_directory = platform::currentDirectory().value_or("");
  state.active = true;
}

}  // namespace

void gen_viewpathing(int mode) {
  if (const char* flags = gen_getenv_nonempty("TWK_VP_XSW")) {
    state.ignore_alternate_root = gen_strtoul(flags, nullptr, 10) & kIgnoreAlternateRoot;
  }
  if (isSet("TWK_VP_DEBUG")) state.debug = true;
  if (mode != kViewPathOff && disabledBy("TWK_VP_OFF", "viewpathing")) mode = kViewPathOff;
  if (mode == kViewPathFast && disabledBy("TWK_VP_SLOW", "FAST viewpathing")) mode = kViewPathSlow;

  if (mode == kViewPathSlow || mode == kViewPathFast) return switchOn(mode == kViewPathSlow);
  if (mode != kViewPathOff) gen_error("Illegal viewpath option passed to gen_viewpathing");
  if (state.debug) gen_info("Viewpathing support is OFF.");
  V_free_vpath();
}

void V_get_vpath() {
  if (std::exchange(state.loaded, true)) return;
  std::string_view list = viewOf(V_get_nvpath());
  if (list.empty()) {
    list = gen_getenv("NVSRPATH", "");
    state.paired = !list.empty();
  }
  while (!list.empty() && state.nodes.size() < kMaxNodes) addNode(takeEntry(list));
}

void V_free_vpath() {
  if (!std::exchange(state.active, false)) return;
  state.nodes.clear();
  state.alternate_root.reset();
  state.working_directory.clear();
}

bool V_is_active() { return state.active && !state.nodes.empty(); }

const char* V_get_nvpath() { return gen_getenv_nonempty("NVPATH"); }

char** gen_getviewpathnodes(int* count, const void*, const void*, const void*) {
  gen_error("[gen_getviewpathnodes]: not implemented");
  if (count) *count = 0;
  return nullptr;
}

void V_set_cwd(const char* name) {
  if (viewOf(name).empty()) return;
  state.working_directory = *name == '/' ? name : V_compath(joinPath(state.working_directory.c_str(), name).get());
}
