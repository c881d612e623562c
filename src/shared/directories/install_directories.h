#pragma once

// The directories of the installation. A `const char*` result is found once and kept by the library; the caller
// frees a `char*`.

// Any other type gives null, and one warning for each function.
enum InstallType : int {
  kInstallTools = 2,
  kInstallToolsAlt = 3,  // found as the tools are, but kept apart
  kInstallIde = 4,
};

// The program directory, or the one that it redirects to.
const char* gen_getinstalldir(unsigned type);

// "config" and "defaults" in the install directory, or their places in a development tree.
const char* gen_getinstallconfigdir(unsigned type);
const char* gen_getideconfigdir();
const char* gen_getsitedefaultconfigdir(unsigned type);
const char* gen_getdefaultconfigdir(int type);

// Likewise "target", of the tools.
const char* gen_gettargetdir();

// Forgets the IDE's configuration and defaults directories and the target directory.
void forgetIdeAndTargetDirectories();

// "win64", and true.
const char* gen_gethostplatform();
bool gen_host_is_64bit();

// Whether the marker file of such an installation is there; each asks once.
bool gen_is_rtos_install();
bool gen_is_ide_install();

// In an RTOS installation, names the tools directory unless it is known, and forgets the directories found in the
// old one. True when `path` is that directory now.
[[nodiscard]] bool gen_set_tools_installdir(const char* path);

// "TWK_REDIRECT_TOOLS_PATH"
const char* gen_redirect_tools_envname();

// Where ".redirect_tools" in `dir` points or, unless `ignore_env`, that variable does. Null without the file.
[[nodiscard]] char* gen_read_tools_redirect(const char* dir, bool ignore_env);

// `name` in `dir` (null: the tools directory) or, when asked and it is a program there, in "host64" below that.
[[nodiscard]] char* gen_tools_file(const char* name, const char* dir, bool prefer_host64);

// The installation's sequence number, from a file in its defaults directory or else that of "v50".
int gen_sequence_number();
int gen_sequence_for_tag(const char* tag);
