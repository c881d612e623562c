#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "host/host.h"
#include "support/system.h"

// For tests that load the built driver into the stand-in host. They link sim_host and driver_paths.

enum class Build {
  kNative,  // this preset's library, in this process
  kDll,     // from Linux: the DLL, through the relay under Wine
};

inline std::vector<Build> allBuilds() {
  return kOnWindows ? std::vector{Build::kNative} : std::vector{Build::kNative, Build::kDll};
}

inline const char* nameOf(Build build) { return build == Build::kNative ? "native" : "dll"; }

// True when a single preset was built by hand; scripts/test builds the DLL first, and lets no test be skipped for it.
inline bool isMissing(Build build) {
  return build == Build::kDll && !std::getenv("REQUIRE_DLL") && !std::filesystem::exists(RELAY_PROGRAM);
}

inline std::unique_ptr<sim::Library> loadDriver(Build build = Build::kNative) {
  if constexpr (!kOnWindows) {
    if (build == Build::kDll) return sim::loadThroughRelay(DRIVER_DLL, RELAY_PROGRAM);
  }
  return sim::loadLibrary(DRIVER_LIBRARY);
}

namespace sim {
inline void PrintTo(const Error& error, std::ostream* out) { *out << error.id << " \"" << error.text << '"'; }
}  // namespace sim

inline const sim::Error kNoError;
