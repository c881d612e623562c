#pragma once

// Run-time switches: named Booleans with a compiled-in default. The environment, a ".gsw" file and the command line can
// change them, in that order (switch_sources.h). Each module has its own.

enum GSwitchSource : int {
  kSwitchCompiledIn = 0,
  kSwitchEnvironment = 1,
  kSwitchFile = 2,
  kSwitchCommandLine = 3,
  kSwitchCommandLineArg = 4,
  kSwitchRuntime = 5,
};

// The first record of a name to be registered is the canonical one, and holds the state of all.
struct GSwitch {
  const char* name = nullptr;
  bool value = false;
  GSwitch* real_switch_ptr = nullptr;
  bool used = false;
  bool registered = false;
  bool used_before_init = false;
  int source = kSwitchCompiledIn;
  const char* file = nullptr;
  int line = 0;
};

// Defines a switch, at file scope. The records of a module lie side by side in a section of their own.
#define GEN_SWITCH(Name, default_value)                                                             \
  [[gnu::used, gnu::section("gswitch"), gnu::aligned(alignof(GSwitch))]] constinit GSwitch Name = { \
      .name = #Name, .value = default_value, .file = __FILE__, .line = __LINE__}

// Changing one that has been read gets a warning.
bool gen_switch_get(GSwitch* gsw);
void gen_switch_set(GSwitch* gsw, bool value);

// The canonical record of a registered switch, or null. Case does not matter.
GSwitch* gen_switch_find(const char* name);

// All canonical records, in a new array that the caller frees. `*num_switches` must hold 0.
void gen_switch_list(int* num_switches, GSwitch*** gsw_array);

// Where the value came from, such as "Command Line".
const char* gen_switch_source_name(const GSwitch* gsw);

// Two definitions of one name are fatal, and so is a new one after start-up.
void gen_switch_register(GSwitch* gsw);
void gen_switch_register_section();

// For the sources: a change, of which the source is noted only when the value differs; and the end of start-up.
void assignSwitch(GSwitch& canonical, bool value, GSwitchSource source);
void warnIfSwitchWasUsed(const GSwitch& canonical);
void finishSwitchStartup();
bool switchStartupFinished();
