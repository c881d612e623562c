#include "shared/directories/program_directory.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "shared/core/environment.h"
#include "shared/core/long_lived.h"
#include "shared/core/messages.h"
#include "shared/core/program.h"
#include "shared/directories/absolute_path.h"
#include "shared/directories/cached_path.h"
#include "shared/directories/user_directories.h"
#include "shared/files/status.h"
#include "shared/files/whole_file.h"
#include "shared/paths/components.h"
#include "shared/paths/join.h"
#include "shared/paths/path_syntax.h"
#include "shared/paths/resolve.h"
#include "shared/text/ascii.h"
#include "shared/text/concatenate.h"

namespace {

GEN_LONG_LIVED OwnedString program_directory;
GEN_LONG_LIVED OwnedString program_file;

OwnedString ifProgram(OwnedString path) { return gen_isprogram(path.get()) == 1 ? std::move(path) : nullptr; }

OwnedString findAlongSearchPath(const char* name) {
  const std::string_view list = gen_getenv("PATH", "");
  for (size_t start = 0; !list.empty() && start <= list.size();) {
    const std::string dir(list.substr(start, list.find(';', start) - start));
    if (OwnedString found = ifProgram(joinPath(dir.c_str(), name))) return found;
    start += dir.size() + 1;
  }
  return nullptr;
}

}  // namespace

void warnOfUnknownProgram(const char* function, bool& warned) {
  if (std::exchange(warned, true)) return;
  gen_warning("%s(): for %s returns NULL\n\tmost likely gen_init() was not called with the correct argv[0] value",
              function, recordedProgramPath());
}

const char* gen_getprogdir() {
  static constinit bool warned = false;
  const char* dir =
      cachedPath(program_directory, [] { return gen_findprogramdir(recordedProgramPath(), false, true); });
  if (!dir) warnOfUnknownProgram("gen_getprogdir", warned);
  return dir;
}

const char* gen_getprogdir2() { return gen_getprogdir(); }

const char* gen_setprogdir(const char* dir) {
  program_directory.reset(gen_getfullpathname(dir));
  return program_directory.get();
}

const char* gen_getprogpath() {
  return cachedPath(program_file, [] { return gen_progdir_file(gen_getprogname()); });
}

char* gen_progdir_file(const char* name) { return gen_pathcat(gen_getprogdir(), name); }

char* gen_findprogram(const char* name, bool try_program_dir, bool resolve) {
  const bool is_bare = gen_is_bare_name(name);
  if (is_bare && try_program_dir) {
    if (OwnedString found = ifProgram(OwnedString(gen_progdir_file(name)))) return found.release();
  }
  OwnedString found = is_bare ? findAlongSearchPath(name) : ifProgram(OwnedString(gen_abspath(name)));
  if (!found || !resolve) return found.release();

  const OwnedString dir(gen_dirname(found.get()));
  return gen_pathcat_free(gen_getfullpathname(dir ? dir.get() : gen_curdir_name()), gen_lastcomponent(found.get()));
}

char* gen_findprogramdir(const char* name, bool try_program_dir, bool resolve) {
  return gen_dirname(OwnedString(gen_findprogram(name, try_program_dir, resolve)).get());
}

void gen_prepend_progdir_to_path() {
  const char* dir = gen_getprogdir();
  if (!dir) return;
  const OwnedString list(gen_strcat_sep(dir, ';', gen_getenv_nonempty("PATH")));
  std::ignore = gen_setenv("PATH", list.get());
}

char* gen_read_redirect(const char* dir, const char* name) {
  return gen_resolve_path(dir, OwnedString(gen_read_first_line(dir, name, nullptr, nullptr)).get());
}

bool gen_dir_in_source_tree(const char* dir) {
  const OwnedString redirect(gen_read_redirect(dir, kHostRedirectFile));
  const auto has = [&](const char* name) { return gen_isdir_in(redirect ? redirect.get() : dir, name) == 1; };
  return !has("target") && !has("defaults") && has("../src/target") && has("../src/configuration");
}

bool gen_in_source_tree() {
  static const bool answer = gen_dir_in_source_tree(gen_getprogdir());
  return answer;
}

bool gen_progdir_in_source_tree() {
  static const bool answer = gen_dir_in_source_tree(gen_getprogdir());
  return answer;
}
