#include "shared/directories/install_directories.h"

#include <array>
#include <utility>

#include "shared/core/allocation.h"
#include "shared/core/environment.h"
#include "shared/core/long_lived.h"
#include "shared/core/messages.h"
#include "shared/core/program.h"
#include "shared/directories/absolute_path.h"
#include "shared/directories/cached_path.h"
#include "shared/directories/program_directory.h"
#include "shared/files/status.h"
#include "shared/files/whole_file.h"
#include "shared/paths/join.h"
#include "shared/paths/relations.h"
#include "shared/text/compare.h"
#include "shared/text/duplicate.h"
#include "shared/text/numbers.h"

namespace {

// Where a directory lies, seen from the install directory.
struct Place {
  const char* installed;
  const char* in_source_tree;

  char* from(const char* dir, bool is_source_tree) const {
    return gen_pathcat(dir, is_source_tree ? in_source_tree : installed);
  }
  char* from(const char* dir) const { return from(dir, gen_dir_in_source_tree(dir)); }
};

constexpr Place kConfig = {"config", "../src/configuration/twk_internal"};
constexpr Place kDefaults = {"defaults", "../src/configuration/defaults"};
constexpr Place kTarget = {"target", "../src/target"};

struct Installation {
  OwnedString root;
  OwnedString config;
  OwnedString defaults;

  void forgetDerived() {
    config.reset();
    defaults.reset();
  }
};

GEN_LONG_LIVED std::array<Installation, kInstallIde - kInstallTools + 1> installations;
GEN_LONG_LIVED OwnedString target_directory;

Installation& installation(unsigned type) { return installations[type - kInstallTools]; }

bool isSupported(unsigned type, const char* function, bool& warned) {
  if (type >= kInstallTools && type <= kInstallIde) return true;
  if (!std::exchange(warned, true)) gen_warning("%s(): Unsupported install type", function);
  return false;
}

}  // namespace

const char* gen_getinstalldir(unsigned type) {
  static constinit bool warned_of_type = false;
  static constinit bool warned_of_null = false;
  if (!isSupported(type, "gen_getinstalldir", warned_of_type)) return nullptr;
  OwnedString& root = installation(type).root;
  if (root) return root.get();

  const char* program_dir = gen_getprogdir();
  root.reset(gen_read_redirect(program_dir, kHostRedirectFile));
  // Such an installation may still be told where its tools are.
  if (type != kInstallIde && gen_is_rtos_install() && !root) return program_dir;
  if (!root) root.reset(gen_strdup(program_dir));
  if (!root) warnOfUnknownProgram("gen_getinstalldir", warned_of_null);
  return root.get();
}

const char* gen_getinstallconfigdir(unsigned type) {
  static constinit bool warned = false;
  if (!isSupported(type, "gen_getinstallconfigdir", warned)) return nullptr;
  return cachedPath(installation(type).config, [&] { return kConfig.from(gen_getinstalldir(type)); });
}

const char* gen_getideconfigdir() {
  return cachedPath(installation(kInstallIde).config,
                    [] { return kConfig.from(gen_getinstalldir(kInstallIde), gen_in_source_tree()); });
}

const char* gen_getsitedefaultconfigdir(unsigned type) {
  static constinit bool warned = false;
  if (!isSupported(type, "gen_getsitedefaultconfigdir", warned)) return nullptr;
  return cachedPath(installation(type).defaults, [&] { return kDefaults.from(gen_getinstalldir(type)); });
}

const char* gen_getdefaultconfigdir(int type) { return gen_getsitedefaultconfigdir(type); }

const char* gen_gettargetdir() {
  return cachedPath(target_directory, [] { return kTarget.from(gen_getinstalldir(kInstallTools)); });
}

void forgetIdeAndTargetDirectories() {
  installation(kInstallIde).forgetDerived();
  target_directory.reset();
}

const char* gen_gethostplatform() { return "win64"; }
bool gen_host_is_64bit() { return true; }

bool gen_is_rtos_install() {
  static const bool marked =
      OwnedString(gen_read_first_line(gen_getinstalldir(kInstallIde), ".rtos_is_quorvex", nullptr, nullptr)) != nullptr;
  return marked;
}

bool gen_is_ide_install() {
  static const bool marked = [] {
    const OwnedString program_dir(gen_findprogramdir(recordedProgramPath(), false, true));
    const OwnedString defaults(kDefaults.from(program_dir.get(), gen_in_source_tree()));
    return gen_exists(joinPath(defaults.get(), ".ide_sequence").get());
  }();
  return marked;
}

bool gen_set_tools_installdir(const char* path) {
  if (!gen_is_rtos_install() || !path) return false;
  Installation& tools = installation(kInstallTools);
  if (tools.root) return gen_samepath(path, tools.root.get());
  tools.root.reset(gen_strdup(path));
  tools.forgetDerived();
  installation(kInstallToolsAlt).forgetDerived();
  target_directory.reset();
  return true;
}

const char* gen_redirect_tools_envname() { return "TWK_REDIRECT_TOOLS_PATH"; }

char* gen_read_tools_redirect(const char* dir, bool ignore_env) {
  const OwnedString line(gen_read_first_line(dir, ".redirect_tools", nullptr, nullptr));
  if (!line) return nullptr;
  return gen_resolve_path(dir, ignore_env ? line.get() : gen_getenv(gen_redirect_tools_envname(), line.get()));
}

char* gen_tools_file(const char* name, const char* dir, bool prefer_host64) {
  if (!dir) dir = gen_getinstalldir(kInstallTools);
  if (prefer_host64) {
    OwnedString preferred(gen_pathcat3(dir, "host64", name));
    if (gen_isprogram(preferred.get()) == 1) return preferred.release();
  }
  return gen_pathcat(dir, name);
}

int gen_sequence_number() {
  static const int number = [] {
    const char* defaults = gen_getdefaultconfigdir(kInstallTools);
    // ".sequence" counts only where ".comp_sequence" is absent, not where it is empty.
    const bool compiled = gen_exists(joinPath(defaults, ".comp_sequence").get());
    const OwnedString line(gen_read_first_line(defaults, compiled ? ".comp_sequence" : ".sequence", nullptr, nullptr));
    const int stated = line ? gen_strtoul_int(line.get(), nullptr, 10) : 0;
    return stated > 0 ? stated : gen_sequence_for_tag("v50");
  }();
  return number;
}

int gen_sequence_for_tag(const char* tag) {
  return gen_streq(tag, "v50") ? 149 : gen_streq(tag, "v54") ? 219 : 1000000;
}
