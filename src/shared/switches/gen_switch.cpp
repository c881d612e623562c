#include "shared/switches/gen_switch.h"

#include <algorithm>
#include <map>

#include "platform/module.h"
#include "shared/core/allocation.h"
#include "shared/core/fatal.h"
#include "shared/switches/switch_sources.h"
#include "shared/text/ascii.h"
#include "shared/text/compare.h"

GEN_SWITCH(SampleGSwitch, false);

namespace {

constexpr uint64_t kBuckets = 8419;

bool section_registered = false;
bool startup_finished = false;

// The canonical records by bucket, which is the order in which they are listed.
std::multimap<uint64_t, GSwitch*>& db() {
  static std::multimap<uint64_t, GSwitch*> records;
  return records;
}

uint64_t bucketOf(std::string_view name) {
  uint64_t hash = 0;
  for (const char c : name) hash = hash * 37 + toAsciiLower(c);
  return hash % kBuckets;
}

void checkSameDefinition(const GSwitch& again, const GSwitch& first) {
  const auto fold = [](char c) { return c == '/' ? '\\' : toAsciiLower(c); };
  if (!std::ranges::equal(viewOf(again.file), viewOf(first.file), {}, fold, fold)) {
    gen_fatal(1, "Error: GSwitch %s is defined in multiple files (%s, %s)\n", again.name, again.file, first.file);
  } else if (again.line != first.line) {
    gen_fatal(1, "Error: GSwitch %s is defined on multiple lines of the same file: %s#(%d,%d)\n", again.name,
              first.file, again.line, first.line);
  }
}

// The canonical record; null, after `complaint`, for one that has missed start-up.
GSwitch* canonicalOf(GSwitch* gsw, const char* complaint) {
  if (!gsw->registered) {
    gen_switch_register_section();
    if (startup_finished) {
      gen_error(complaint, gsw->name);
      return nullptr;
    }
    gen_switch_register(gsw);
  }
  GEN_ASSERT_TEXT(gsw->real_switch_ptr, "gsw->real_switch_ptr != ((void *)0)");
  return gsw->real_switch_ptr;
}

}  // namespace

bool gen_switch_get(GSwitch* gsw) {
  GSwitch* real = canonicalOf(gsw, "Unregistered switch %s is being used after switch initialization is complete.\n");
  if (!real) return true;
  real->used_before_init |= !startup_finished;
  real->used = true;
  return real->value;
}

void gen_switch_set(GSwitch* gsw, bool value) {
  GSwitch* real =
      canonicalOf(gsw, "Unregistered switch %s is being modified after switch initialization is complete.\n");
  if (!real) return;
  if (real->used_before_init) {
    gen_warning("Attempting to modify switch %s that was used before being initialized.\n", real->name);
  }
  warnIfSwitchWasUsed(*real);
  assignSwitch(*real, value, kSwitchRuntime);
}

GSwitch* gen_switch_find(const char* name) {
  GEN_ASSERT_TEXT(name, "name != ((void *)0)");
  for (auto [entry, end] = db().equal_range(bucketOf(viewOf(name))); entry != end; ++entry) {
    if (gen_strequal(entry->second->name, name)) return entry->second;
  }
  return nullptr;
}

void gen_switch_list(int* num_switches, GSwitch*** gsw_array) {
  GEN_ASSERT_TEXT(num_switches, "num_switches != ((void *)0)");
  GEN_ASSERT_TEXT(gsw_array, "gsw_array != ((void *)0)");
  GEN_ASSERT_TEXT(*num_switches == 0, "found == *num_switches");
  *gsw_array = gen_alloc<GSwitch*>(db().size());
  for (const auto& [bucket, gsw] : db()) (*gsw_array)[(*num_switches)++] = gsw;
}

const char* gen_switch_source_name(const GSwitch* gsw) {
  constexpr const char* kNames[] = {"Compiled In",  "Environment Variable", "GSW File",
                                    "Command Line", "Command Line Arg",     "Runtime"};
  const size_t source = (gsw->real_switch_ptr ? gsw->real_switch_ptr : gsw)->source;
  return source < std::size(kNames) ? kNames[source] : "Unknown";
}

void gen_switch_register(GSwitch* gsw) {
  GEN_ASSERT_TEXT(gsw, "gsw != ((void *)0)");
  if (gsw->registered) return;
  if (startup_finished)
    return gen_fatal(1, "Switch %s being registered after initialization is complete.\n", gsw->name);
  gsw->registered = true;
  gsw->real_switch_ptr = gen_switch_find(gsw->name);
  if (gsw->real_switch_ptr) return checkSameDefinition(*gsw, *gsw->real_switch_ptr);

  db().emplace(bucketOf(gsw->name), gsw);
  gsw->real_switch_ptr = gsw;
  applySwitchSources(*gsw);
}

void gen_switch_register_section() {
  if (std::exchange(section_registered, true)) return;
  const std::span<std::byte> section = platform::switchSection();
  for (GSwitch& gsw : std::span(reinterpret_cast<GSwitch*>(section.data()), section.size() / sizeof(GSwitch))) {
    if (gsw.name) gen_switch_register(&gsw);
  }
}

void assignSwitch(GSwitch& canonical, bool value, GSwitchSource source) {
  if (std::exchange(canonical.value, value) != value) canonical.source = source;
}

void warnIfSwitchWasUsed(const GSwitch& canonical) {
  if (canonical.used) gen_warning("Changing switch %s which has been used in the past.\n", canonical.name);
}

void finishSwitchStartup() { startup_finished = true; }
bool switchStartupFinished() { return startup_finished; }
