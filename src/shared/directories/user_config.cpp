/*
 * Works out the base and the versioned configuration directory when they are asked for and keeps
 * both names in one shared record, `user_config`. The versioned name is built from the base, so
 * replacing the base replaces the whole record and drops the versioned name with it. A lent
 * pointer lasts only until the record is replaced or reset.
 */
#include "shared/directories/user_config.h"

#include <string>

#include "shared/core/environment.h"
#include "shared/core/long_lived.h"
#include "shared/directories/create.h"
#include "shared/directories/install_directories.h"
#include "shared/directories/user_directories.h"
#include "shared/paths/join.h"
#include "shared/text/ascii.h"
#include "shared/text/concatenate.h"
#include "shared/text/duplicate.h"
#include "shared/version/version.h"

namespace {

struct UserConfig {
  OwnedString base;
  OwnedString versioned;
  bool base_created = false;
  bool environment_adopted = false;
};
GEN_LONG_LIVED UserConfig user_config;

bool createDirectory(const char* dir, char** error) {
  if (gen_mkdir(dir, kDefaultDirectoryMode) == 0) return true;
  if (error) *error = gen_strcat2("Couldn't create user config directory: ", dir);
  return false;
}

// The flag stays false after a failure, so the next request tries again.
void createBaseOnce(char** error) {
  if (!user_config.base_created) user_config.base_created = createDirectory(user_config.base.get(), error);
}

}  // namespace

const char* gen_getuserconfigdir_base(bool create, char** error) {
  if (error) *error = nullptr;
  const char* imposed = gen_getenv_nonempty("TWK_VAL_CFG_DIR");
  if (imposed && !user_config.environment_adopted) {
    // The setter overwrites the whole record, `environment_adopted` included, so the flag can be
    // raised only afterwards; otherwise each call would adopt the variable anew.
    gen_set_user_config_dir(imposed);
    user_config.environment_adopted = true;
  }
  if (!user_config.base) user_config.base = joinPath(gen_getappdatadir(), "TWK");
  if (create) createBaseOnce(error);
  return user_config.base.get();
}

const char* gen_getuserconfigdir(bool create, char** error) {
  if (error) *error = nullptr;
  if (!user_config.versioned) {
    const std::string name = 'v' + std::to_string(gen_version_numbers(nullptr, nullptr));
    user_config.versioned.reset(gen_pathcat_rel(gen_getuserconfigdir_base(false, nullptr), name.c_str()));
  }
  if (create) {
    // A failure here goes unreported; only the versioned directory below fills `error`.
    createBaseOnce(nullptr);
    createDirectory(user_config.versioned.get(), error);
  }
  return user_config.versioned.get();
}

void gen_set_user_config_dir(const char* path) {
  if (!viewOf(path).empty()) user_config = {.base = OwnedString(gen_strdup(path)), .versioned = nullptr};
}

void gen_reset_user_config_dirs() {
  user_config = {};
  forgetIdeAndTargetDirectories();
}
