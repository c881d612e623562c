// The functions that conditions may call.

#include <algorithm>
#include <span>
#include <string_view>

#include "shared/config_files/config_text.h"
#include "shared/config_files/path_macros.h"
#include "shared/config_files/simple_preprocessor.h"
#include "shared/text/compare.h"
#include "shared/view_path/operations.h"

namespace {

constexpr int kReadAccess = 4;

struct Call {
  // The value of the macro that the first argument names.
  const char* macro() const { return preprocessor.lookupMacro(args[0], false); }

  ut_simple_preprocessor_interface& preprocessor;
  const HookCaller& hooks;
  std::span<char*> args;
  bool quiet;
};

uint64_t numberIn(const char* text) { return text ? ut_parse_number(text, nullptr) : 0; }

uint64_t isDefined(const Call& call) { return call.macro() != nullptr; }
uint64_t isTrue(const Call& call) { return numberIn(call.macro()) != 0; }
uint64_t environmentValue(const Call& call) { return numberIn(call.hooks.getValue(call.args[0])); }
uint64_t commandValue(const Call& call) { return numberIn(OwnedString(call.hooks.evalCmd(call.args[0])).get()); }

uint64_t isDefinedToValue(const Call& call) {
  const char* value = call.macro();
  return value && numberIn(value) == numberIn(call.args[1]);
}

uint64_t isNotEmpty(const Call& call) {
  const char* value = call.macro();
  return value && *value;
}

uint64_t fileExists(const Call& call) {
  return V_access(expandPathMacros(call.args[0], call.preprocessor).get(), kReadAccess) == 0;
}

template <bool (*matches)(const char* value, const char* candidate)>
uint64_t matchesAny(const Call& call) {
  const UTString value = call.preprocessor.lookupMacro(call.args[0], !call.quiet);
  return !value.isNull() && std::any_of(call.args.begin() + 1, call.args.end(), [&](const char* candidate) {
    const char* text = call.preprocessor.lookupMacro(candidate, false);
    return matches(value.c_str(), text ? text : candidate);
  });
}

struct Function {
  std::string_view name;
  uint64_t (*compute)(const Call&);
  int arguments;
  bool takes_more = false;
};

constexpr Function kFunctions[] = {
    {"defined", isDefined, 1},
    {"definedtoval", isDefinedToValue, 2},
    {"defined_to_val", isDefinedToValue, 2},
    {"env", environmentValue, 1},
    {"eval_cmd", commandValue, 1},
    {"fileexists", fileExists, 1},
    {"file_exists", fileExists, 1},
    {"istrue", isTrue, 1},
    {"is_true", isTrue, 1},
    {"notempty", isNotEmpty, 1},
    {"streq", matchesAny<gen_streq>, 2, true},
    {"strpref", matchesAny<gen_strprefix>, 2, true},
    {"strprefix", matchesAny<gen_strprefix>, 2, true},
};

}  // namespace

uint64_t simple_preprocessor::callFunction(const char* name, int argc, char** args, bool quiet) {
  const Function* function =
      std::find_if(std::begin(kFunctions), std::end(kFunctions), [&](const Function& f) { return f.name == name; });
  if (function == std::end(kFunctions)) {
    report("unknown function: %s", name);
  } else if (function->takes_more && argc < function->arguments) {
    report("too few arguments %s", name);
  } else if (!function->takes_more && argc != function->arguments) {
    report("too many arguments %s", name);
  } else {
    return function->compute({*this, hooks_, {args, static_cast<size_t>(argc)}, quiet});
  }
  return 0;
}
