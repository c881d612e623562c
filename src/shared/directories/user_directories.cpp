/*
 * Finds the user's name and the home, application-data and working directories when they are asked
 * for, and keeps the answers in file-wide variables. The application-data search goes through a
 * chain of sources and ends by creating a directory near the program. `gen_getcwd` falls back on
 * that search, which may call it in turn, so it stores a provisional name first.
 */
#include "shared/directories/user_directories.h"

#include <cstring>
#include <optional>
#include <string>

#include "platform/directories.h"
#include "platform/environment.h"
#include "shared/core/environment.h"
#include "shared/core/fatal.h"
#include "shared/core/host_info.h"
#include "shared/core/long_lived.h"
#include "shared/directories/cached_path.h"
#include "shared/directories/create.h"
#include "shared/directories/program_directory.h"
#include "shared/files/status.h"
#include "shared/paths/join.h"
#include "shared/paths/path_syntax.h"
#include "shared/text/duplicate.h"

namespace {

// An empty string records that the system gave no name, so it is asked only once.
GEN_LONG_LIVED std::optional<std::string> user_name;
GEN_LONG_LIVED OwnedString home_directory;
GEN_LONG_LIVED OwnedString application_data_directory;

// An array, so that a pointer into it outlasts `gen_forget_cwd`.
constinit char working_directory[4096 + 1] = {};

// Only an existing directory counts, so a stale variable lets the search go on to the next source.
char* directoryNamedBy(const char* variable) {
  const char* value = gen_getenv_nonempty(variable);
  return gen_isdir(value) == 1 ? gen_strdup(value) : nullptr;
}

char* createDirectoryBesideProgram() {
  const char* program_dir = gen_getprogdir();
  if (!program_dir) return nullptr;
  const OwnedString users(gen_pathcat_rel(program_dir, "..\\Users"));
  if (gen_mkdir(users.get(), kDefaultDirectoryMode) != 0) return nullptr;
  const OwnedString user(gen_getusername());
  OwnedString own = joinPath(users.get(), user ? user.get() : "default");
  return gen_mkdir(own.get(), kDefaultDirectoryMode) == 0 ? own.release() : nullptr;
}

char* findApplicationDataDirectory() {
  if (char* dir = gen_os_at_least_xp() ? directoryNamedBy("APPDATA") : nullptr) return dir;
  if (const auto dir = platform::applicationDataDirectory()) return newCString(*dir);
  if (char* dir = directoryNamedBy("USERPROFILE")) return dir;
  return createDirectoryBesideProgram();
}

bool takeAsWorkingDirectory(const char* dir) {
  // The array holds 4096 characters and the terminator: a name of 4096 fits, one of 4097 is
  // refused and leaves the array as it was.
  if (!dir || std::strlen(dir) >= sizeof working_directory) return false;
  std::strcpy(working_directory, dir);
  return true;
}

}  // namespace

char* gen_getusername() {
  if (!user_name) user_name = platform::userName().value_or("");
  return user_name->empty() ? nullptr : newCString(*user_name);
}

const char* gen_gethomedir() {
  return cachedPath(home_directory, [] { return gen_strdup(gen_getenv_nonempty("HOME")); });
}

const char* gen_getappdatadir() { return cachedPath(application_data_directory, findApplicationDataDirectory); }

const char* gen_getcwd() {
  if (working_directory[0] != '\0') return working_directory;
  const auto current = platform::currentDirectory();
  if (current && takeAsWorkingDirectory(current->c_str())) return working_directory;

  // The search for a stand-in may itself ask for the working directory.
  takeAsWorkingDirectory(gen_curdir_name());
  if (!takeAsWorkingDirectory(gen_getappdatadir())) {
    // Otherwise the provisional name would stay behind as if it had been found.
    gen_forget_cwd();
    gen_fatal(1, "Could not get current working directory.");
  }
  return working_directory;
}

// Pointers lent earlier stay valid, but read as empty until `gen_getcwd` fills the array again.
void gen_forget_cwd() { working_directory[0] = '\0'; }
