/*
 * Times how long an attribute file takes to read, for each chip entry, and fails when an entry in
 * a file of 20,000 costs over 1.5 times one in a file of 1,000. The text is generated once per
 * workload and served from memory through the hooks' open callback, so no disk access is timed.
 * Every pass parses it anew and counts the entries.
 */
#include <malloc.h>

#include <climits>
#include <cstdio>
#include <string>

#include "shared/config_files/attr_file.h"
#include "shared/startup/startup.h"
#include "support/ratio.h"

namespace {

constexpr char kEntry[] = R"(  chip_%08x {
    sysidr = 0x%x
    fmidr = 0x0102 # the flash module
    has_she = yes
    cpu_name = "Chip ${FAMILY}"
    geometry {
      { count = 4 size = "8KB" }
      { count = 15 size = "64KB" }
    }
  }
)";

std::string chipDatabase(unsigned entries) {
  constexpr unsigned kScatter = 2654435761;  // names in no order are the hard case for a search tree
  UTString text = "%define FAMILY R5\ndor4aze_chips {\n";
  // The multiplier is odd, so the product, which wraps at 32 bits, gives each entry its own name:
  // entry 1 is chip_9e3779b1 and entry 2 is chip_3c6ef362.
  for (unsigned i = 0; i < entries; ++i) text.appendf(kEntry, i * kScatter, i);
  return std::string(text) + "}\n";
}

unsigned entriesRead(ut_config_hooks& hooks) {
  ut_attr_file document("chips", &hooks, false);
  // A failed read counts as 0, which no workload expects.
  return document.read("chips.odb") ? document.findChild("dor4aze_chips")->childCount(false) : 0;
}

Workload reading(unsigned entries) {
  const auto run = [entries, text = chipDatabase(entries)](benchmark::State& state) mutable {
    ut_config_hooks hooks;
    hooks.user_data = &text;
    hooks.open = [](void* user_data, const char*, const char*) {
      std::string& contents = *static_cast<std::string*>(user_data);
      return fmemopen(contents.data(), contents.size(), "r");
    };
    for (auto _ : state) {
      if (entriesRead(hooks) != entries) state.SkipWithError("the database was not read whole");
    }
  };
  return {"read " + std::to_string(entries) + " chip entries", run, static_cast<double>(entries)};
}

}  // namespace

int main(int argc, char** argv) {
  gen_init(&argc, &argv, 0, 0);
  // Both sizes get the same heap: its pages stay mapped, and it defers no work from one workload to the next.
  mallopt(M_TRIM_THRESHOLD, INT_MAX);
  mallopt(M_MXFAST, 0);
  return checkRatios(
      argc, argv, {{"times the cost of a chip entry in a small file", reading(20'000), reading(1'000), atMost(1.5)}});
}
