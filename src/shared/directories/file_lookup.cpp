#include "shared/directories/file_lookup.h"

#include "shared/directories/install_directories.h"
#include "shared/directories/user_config.h"
#include "shared/files/status.h"
#include "shared/paths/extensions.h"
#include "shared/paths/join.h"
#include "shared/text/duplicate.h"
#include "shared/view_path/operations.h"

namespace {

bool isAccessibleFile(const char* path, int mode) { return V_access(path, mode) == 0 && gen_isdir(path) == 0; }

bool isReadable(const OwnedString& path) { return V_access(path.get(), platform::kAccessRead) == 0; }

// One look-up, which is told the directories in their order. Once it is decided it asks for no more of them.
class Search {
 public:
  using Test = bool (*)(const char* path, int mode);

  Search(const char* name, int mode, Test test)
      : name_(name), mode_(mode), test_(test), decided_(!name || gen_isabsolute(name)) {
    if (decided_ && gen_isdir(name) == 0 && test(name, mode)) found_.reset(gen_strdup(name));
  }

  void in(const char* dir) {
    if (decided_ || !dir) return;
    OwnedString candidate = joinPath(dir, name_);
    decided_ = test_(candidate.get(), mode_);
    if (decided_) found_ = std::move(candidate);
  }

  template <typename... Parameters, typename... Arguments>
  void in(const char* (*dir)(Parameters...), Arguments... arguments) {
    if (!decided_) in(dir(arguments...));
  }

  void inEach(const char* const* dirs) {
    for (; dirs && *dirs; ++dirs) in(*dirs);
  }

  void inEach(const char* (*dir_of_type)(unsigned), const int* types) {
    for (; types && *types != 0; ++types) in(dir_of_type, *types);
  }

  void inUserDirectories() {
    in(gen_getuserconfigdir, false, nullptr);
    in(gen_getuserconfigdir_base, false, nullptr);
  }

  char* result() { return found_.release(); }

 private:
  const char* name_;
  int mode_;
  Test test_;
  bool decided_;
  OwnedString found_;
};

}  // namespace

bool gen_file_usable(const char* path, int mode) {
  return V_access(path, mode) == 0 || (mode == platform::kAccessExecute && gen_isprogram(path) == 1);
}

char* gen_find_install_file(const int* types, const char* name, int mode) {
  if (!types) return nullptr;
  Search search(name, mode, gen_file_usable);
  search.inEach(gen_getinstalldir, types);
  return search.result();
}

char* gen_find_config_file(const int* types, bool site_only, const char* name, int mode) {
  return types ? gen_find_config_file_in(types, nullptr, site_only, name, mode) : nullptr;
}

char* gen_find_config_file_in(const int* types, const char* extra_dir, bool site_only, const char* name, int mode) {
  Search search(name, mode, gen_file_usable);
  if (!site_only) search.inUserDirectories();
  search.in(extra_dir);
  if (!site_only) search.inEach(gen_getinstallconfigdir, types);
  search.inEach(gen_getsitedefaultconfigdir, types);
  return search.result();
}

char* gen_find_config_file_ex(const char* name, int mode, bool site_only, const char* const* first_dirs,
                              const char* const* second_dirs, char** error) {
  if (error) *error = nullptr;
  Search search(name, mode, isAccessibleFile);
  if (!site_only) search.inUserDirectories();
  search.inEach(first_dirs);
  if (!site_only) search.in(gen_getideconfigdir);
  search.in(gen_getdefaultconfigdir, kInstallIde);
  search.inEach(second_dirs);
  return search.result();
}

char* gen_config_file_path(const char* dir, const char* name, bool fall_back_to_name, bool check_override) {
  constexpr const char* kExtension = ".cfg";
  if (check_override) {
    OwnedString overriding(gen_replace_ext(OwnedString(gen_pathcat3(dir, "override", name)).get(), kExtension));
    if (isReadable(overriding)) return overriding.release();
  }
  OwnedString common = joinPath(dir, "twk.cfg");
  if (!fall_back_to_name || isReadable(common)) return common.release();
  return gen_replace_ext(joinPath(dir, name).get(), kExtension);
}
