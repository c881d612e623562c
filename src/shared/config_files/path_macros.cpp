#include "shared/config_files/path_macros.h"

#include <cstring>
#include <string>

#include "shared/config_files/config_text.h"
#include "shared/directories/install_directories.h"
#include "shared/directories/user_directories.h"
#include "shared/paths/join.h"
#include "shared/text/duplicate.h"

namespace {

// These take the place of retired macros, so that a path that still uses one fails visibly.
constexpr char kRetiredDefaultsDir[] = "MACRO_VARNO_DEFAULTS_DIR_WAS_USED_THIS_IS_BAD_DO_NOT_USE_THIS";
constexpr char kRetiredInstallDir[] = "VARNO_DIR_WAS_USED_THIS_IS_BAD_DO_NOT_USE_THIS";

class PathExpansion {
 public:
  PathExpansion(const char* path, ut_simple_preprocessor_interface& preprocessor, size_t depth)
      : text_(gen_strdup(path)), preprocessor_(preprocessor), depth_(depth) {}

  OwnedString run() && {
    if (preprocessor_.limits().checkMacroDepth(depth_)) {
      if (contains("_DIR")) expandDirectoryMacros();
      while (expandFirstReference()) continue;
    }
    return std::move(text_);
  }

 private:
  bool contains(const char* part) const { return std::strstr(text_.get(), part) != nullptr; }
  const char* macro(const char* name) { return preprocessor_.lookupMacro(name, false); }

  // A null replacement changes nothing.
  void replace(const char* pattern, const char* replacement) {
    if (!replacement) return;
    // The price is paid first: the result could be too large to make.
    size_t size = std::strlen(text_.get());
    for (const char* p = text_.get(); (p = std::strstr(p, pattern)); p += std::strlen(pattern)) {
      size += std::strlen(replacement);
    }
    if (preprocessor_.limits().chargeExpansion(size))
      text_.reset(ut_replace_all(text_.release(), pattern, replacement));
  }

  // The directory of the current file. It is made absolute, or resolving the path would put it in a second time.
  OwnedString currentDirectory() {
    const char* directory = macro("__DIR__");
    return OwnedString(gen_isabsolute(directory ? directory : "") ? gen_strdup(directory)
                                                                  : gen_pathcat_rel(gen_getcwd(), directory));
  }

  void expandDirectoryMacros() {
    replace("${__DIR__}", currentDirectory().get());
    replace("${__OS_DIR__}", macro("__OS_DIR__"));
    if (contains("_VARNO")) {
      const char* target = macro("__VARNO_TARGET_DIR__");
      replace("${__VARNO_TARGET_DIR__}", target ? target : gen_gettargetdir());
      replace("${__VARNO_DEFAULTS_DIR__}", kRetiredDefaultsDir);
      for (const char* use : {"${__VARNO_DIR__}", "${_VARNO_DIR}", "_VARNO_DIR"}) replace(use, kRetiredInstallDir);
    } else if (contains("_TOOLS")) {
      const char* defaults = macro("__TOOLS_DEFAULTS_DIR__");
      replace("${__TOOLS_DEFAULTS_DIR__}", defaults ? defaults : gen_getdefaultconfigdir(kInstallTools));
      const char* tools = macro("__TOOLS_DIR__");
      replace("${__TOOLS_DIR__}", tools ? tools : gen_getinstalldir(kInstallTools));
    }
    replace("${__TARGET_DIR__}", macro("__TARGET_DIR__"));
  }

  // False when no reference has a value, which is so too once a limit is broken.
  bool expandFirstReference() {
    for (const char* p = text_.get(); (p = std::strstr(p, "${")); ++p) {
      const MacroReference reference = macroReferenceAt(p);
      if (!reference || preprocessor_.limits().broken()) return false;
      if (const char* value = preprocessor_.lookupMacroString(UTString(reference.name), false)) {
        replace(std::string(p, reference.end).c_str(), PathExpansion(value, preprocessor_, depth_ + 1).run().get());
        return true;
      }
    }
    return false;
  }

  OwnedString text_;
  ut_simple_preprocessor_interface& preprocessor_;
  size_t depth_;
};

}  // namespace

OwnedString expandPathMacros(const char* path, ut_simple_preprocessor_interface& preprocessor) {
  return PathExpansion(path, preprocessor, 0).run();
}
