#pragma once

// The user's configuration directories, kept by the library. With `create` the directory is made; its name is
// returned even when that fails. An optional `*error` is then a text that the caller frees, and otherwise null.

// TWK_VAL_CFG_DIR, or "TWK" in the application-data directory.
const char* gen_getuserconfigdir_base(bool create, char** error);

// "v" and the major version number, in that.
const char* gen_getuserconfigdir(bool create, char** error);

// Replaces the base directory, unless `path` is null or empty. TWK_VAL_CFG_DIR still comes first.
void gen_set_user_config_dir(const char* path);

// Forgets both, and also the IDE's configuration and defaults directories and the target directory.
void gen_reset_user_config_dirs();
