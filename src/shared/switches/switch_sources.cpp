#include "shared/switches/switch_sources.h"

#include <algorithm>
#include <vector>

#include "platform/module.h"
#include "shared/core/allocation.h"
#include "shared/core/environment.h"
#include "shared/core/fatal.h"
#include "shared/switches/gsw_file.h"
#include "shared/text/ascii.h"
#include "shared/text/compare.h"
#include "shared/text/duplicate.h"

namespace {

struct ArgumentForm {
  std::string_view prefix;
  bool value;
  GSwitchSource source;
};

constexpr ArgumentForm kForms[] = {{"-TWKX", true, kSwitchCommandLine},
                                   {"-TWKZ", false, kSwitchCommandLine},
                                   {"-TWKArgX", true, kSwitchCommandLineArg},
                                   {"-TWKArgZ", false, kSwitchCommandLineArg}};

// The entries of the ".gsw" file that no switch has claimed yet.
std::vector<GswEntry>& pending_gsw_list() {
  static std::vector<GswEntry> entries = readGswFile();
  return entries;
}

std::list<std::string>& remembered() {
  static std::list<std::string> arguments;
  return arguments;
}

std::string variableOf(const char* name) { return std::string("TWK_GSW_") + name; }

void handOn(const char* name, bool value) {
  remembered().push_back(std::string(value ? "-TWKArgX" : "-TWKArgZ") + name);
  static_cast<void>(gen_setenv(variableOf(name).c_str(), value ? "1" : "0"));
}

// False for an argument that is none of the switches'.
bool applyArgument(const char* argument) {
  const auto form =
      std::ranges::find_if(kForms, [&](const ArgumentForm& f) { return viewOf(argument).starts_with(f.prefix); });
  if (form == std::end(kForms)) return false;
  const char* name = argument + form->prefix.size();
  if (!*name) {
    gen_warning("No TWK XSwitch name specified, ignoring argument.\n");
    return true;
  }
  GSwitch* gsw = gen_switch_find(name);
  if (gsw) assignSwitch(*gsw, form->value, form->source);
  handOn(name, form->value);
  if (!gsw && form->source == kSwitchCommandLine) gen_warning("No TWK switch found for %s, ignoring\n", name);
  return true;
}

// Pointers into `strings`, with a null behind them.
std::vector<char*> vectorOf(std::list<std::string>& strings) {
  std::vector<char*> vector;
  for (std::string& text : strings) vector.push_back(text.data());
  vector.push_back(nullptr);
  return vector;
}

}  // namespace

void applySwitchSources(GSwitch& canonical) {
  const std::string_view setting = viewOf(gen_getenv(variableOf(canonical.name).c_str(), nullptr));
  if (setting == "0" || setting == "1") assignSwitch(canonical, setting == "1", kSwitchEnvironment);

  bool last = canonical.value;
  std::erase_if(pending_gsw_list(), [&](const GswEntry& entry) {
    const bool claimed = gen_strequal(entry.name.c_str(), canonical.name);
    if (claimed) last = entry.value;
    return claimed;
  });
  assignSwitch(canonical, last, kSwitchFile);
}

void gen_switch_init_end(int* argc, char*** argv) {
  if (switchStartupFinished()) return;
  GEN_ASSERT_TEXT(argv, "argv != ((void *)0)");
  GEN_ASSERT_TEXT(argc, "argc != ((void *)0)");
  gen_switch_register_section();
  for (const GswEntry& entry : std::exchange(pending_gsw_list(), {})) {
    gen_warning("Unknown switch specified in .gsw file: %s\n", entry.name.c_str());
  }

  char** arguments = *argv;
  for (int index = 0; index < *argc && !gen_streq(arguments[index], "--");) {
    if (applyArgument(arguments[index])) {
      *std::copy(arguments + index + 1, arguments + (*argc)--, arguments + index) = nullptr;
    } else {
      ++index;
    }
  }
  finishSwitchStartup();
}

bool gen_switch_set_by_name(const char* name, bool value, bool quiet) {
  if (!switchStartupFinished()) {
    gen_error("Attempted to modify switch by name before initialization is done.\n");
    return false;
  }
  if (!name || !*name) return false;
  if (GSwitch* gsw = gen_switch_find(name)) {
    if (gsw->value != value) warnIfSwitchWasUsed(*gsw);
    assignSwitch(*gsw, value, kSwitchRuntime);
  } else if (!quiet) {
    gen_warning("Unknown switch name %s, ignoring.\n", name);
    return false;
  }
  handOn(name, value);
  return true;
}

const std::list<std::string>& gen_switch_remembered_args() { return remembered(); }

int gen_switch_insert_remembered_args(int* argc, char*** argv, bool release_old) {
  GEN_ASSERT_TEXT(argc, "argc != ((void *)0)");
  GEN_ASSERT_TEXT(argv, "argv != ((void *)0)");
  GEN_ASSERT_TEXT(*argv, "*argv != ((void *)0)");
  GEN_ASSERT(*argc >= 1);
  GEN_ASSERT_TEXT((*argv)[0], "*argv[0] != ((void *)0)");

  const auto inserted = static_cast<int>(remembered().size());
  char** old = std::exchange(*argv, gen_alloc<char*>(*argc + inserted + 1));
  char** next = std::copy_n(old, 1, *argv);
  next = std::ranges::transform(remembered(), next, newCString).out;
  std::copy(old + 1, old + *argc, next);
  if (release_old) gen_free(old);
  *argc += inserted;
  return inserted;
}

void GSwitch_SORegistrationCallback(const char* argv0, int argc, char** argv) {
  std::list<std::string> copies = {std::string(viewOf(argv0))};
  for (int index = 1; argv && index < argc; ++index) copies.emplace_back(viewOf(argv[index]));
  std::vector<char*> vector = vectorOf(copies);
  auto count = static_cast<int>(copies.size());
  char** arguments = vector.data();
  gen_switch_init_end(&count, &arguments);
}

void GSwitch_RegisterSharedLibrary(const char* file_name, void* library) {
  if (!library) return gen_error("GSwitch_RegisterSharedLibrary:No shared object handle passed in.\n");
  const auto callback = reinterpret_cast<decltype(&GSwitch_SORegistrationCallback)>(
      platform::findExport(library, "GSwitch_SORegistrationCallback"));
  if (!callback) return;
  std::list<std::string> copies = remembered();
  copies.emplace_front(gen_switch_module_filename());
  callback(file_name, static_cast<int>(copies.size()), vectorOf(copies).data());
}
