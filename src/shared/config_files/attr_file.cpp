#include "shared/config_files/attr_file.h"

#include <cstring>
#include <string>

#include "shared/config_files/attr_lexer.h"
#include "shared/config_files/attr_parser.h"
#include "shared/config_files/attr_writer.h"
#include "shared/core/messages.h"
#include "shared/directories/install_directories.h"
#include "shared/directories/program_directory.h"

ut_attr_file::ut_attr_file(const char* name, ut_config_hooks* hooks, bool owns_hooks)
    : ut_attr_node("", &included_files_),
      source_name_(name),
      hooks_(hooks),
      owned_hooks_(owns_hooks ? hooks : nullptr) {
  definePredefinedMacros();
}

void ut_attr_file::definePredefinedMacros() {
  defineMacro("_VARNO_DIR", gen_getinstalldir(kInstallIde));
  defineMacro("__VARNO_DIR__", gen_getinstalldir(kInstallIde));
  defineMacro("__VARNO_DEFAULTS_DIR__", gen_getdefaultconfigdir(kInstallIde));
  defineMacro("__VARNO_TARGET_DIR__", gen_gettargetdir());
  defineMacro("__TOOLS_DIR__", gen_getinstalldir(kInstallTools));
  defineMacro("__TARGET_DIR__", gen_gettargetdir());
  defineMacro("__TOOLS_DEFAULTS_DIR__", gen_getdefaultconfigdir(kInstallTools));
  defineMacro("__VARNO_HOST__", gen_gethostplatform());
  if (gen_in_source_tree()) defineMacro("__VARNO_WIN32_DEV_HOST__", "1");
}

bool ut_attr_file::readInto(const char* path, ut_attr_node* node) {
  if (!HookCaller(hooks_).includeFilter(nullptr, path, 0)) return true;

  ut_attr_lexer lexer(/*fatal_errors=*/false, /*word_mode=*/true, &macros_, hooks_);
  if (!lexer.openMain(path)) {
    open_failed_ = true;
    return false;
  }
  const bool whole = parseAttrStatements(lexer, syntax_, node) && !lexer.failed();
  if (!whole) parse_error_ = true;
  included_files_.append(lexer.openedFiles());
  if (import_macros_) macros_.merge(lexer.preprocessorMacros());
  return whole;
}

bool ut_attr_file::write(const char* path) const {
  FILE* file = HookCaller(hooks_).open(path, "wt");
  if (!file) return false;
  const bool written = writeTo(file);
  if (std::fclose(file) == 0 && written) return true;
  gen_error("failed when writing %s", path);
  return false;
}

bool ut_attr_file::writeTo(FILE* file) const {
  writeAttrTree(*this, file, syntax_.stringsOnly, HookCaller(hooks_));
  return !std::ferror(file);
}

void ut_attr_file::defineMacroText(const char* text) {
  const char* equals = text ? std::strchr(text, '=') : nullptr;
  if (equals) {
    macros_.define(UTString(std::string_view(text, equals)), equals + 1);
  } else {
    defineMacro(text, nullptr);
  }
}

void ut_attr_file::defineMacroInt(const char* name, int value) { defineMacro(name, std::to_string(value).c_str()); }

void ut_attr_file::defineMacrosFrom(const ut_attr_node* node) {
  if (!node) return;
  for (const ut_attr* a = node->firstAttr(); a; a = node->nextAttr(a)) defineMacro(attrName(a), attrString(a));
}

void ut_attr_file::mergeMacros(const ut_attr_file* other) {
  if (other) macros_.merge(&other->macros_);
}

const char* ut_attr_file::macroValue(const char* name, bool report) const {
  const char* value = macros_.lookup(name);
  if (!value && report) gen_error("macro not defined(%s) ...", name ? name : "");
  return value;
}
