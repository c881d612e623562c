#pragma once

#include <list>
#include <string>

#include "shared/switches/gen_switch.h"

// Where switches get their values: "TWK_GSW_Name=1" in the environment, "Name 1" in the module's ".gsw" file, and the
// arguments "-TWKXName" (on) and "-TWKZName" (off), or "-TWKArgX" and "-TWKArgZ", which mind no unknown name. What an
// argument sets is handed on to child processes and to the libraries that this module loads.

// Applies the first two to a record that has just become canonical.
void applySwitchSources(GSwitch& canonical);

// Ends start-up, once: applies the switch arguments before any "--", and removes them from the vector.
void gen_switch_init_end(int* argc, char*** argv);

// A change after start-up, which is handed on like an argument. With `quiet`, an unknown name is handed on too.
bool gen_switch_set_by_name(const char* name, bool value, bool quiet);

// What is handed on, in order and in the "-TWKArg" form.
const std::list<std::string>& gen_switch_remembered_args();

// Replaces `*argv` by a new array with copies of those behind its first element, and returns how many. The caller
// frees the array and the copies; the other strings are the old ones.
int gen_switch_insert_remembered_args(int* argc, char*** argv, bool release_old);

// How a loaded library gets the switch arguments of its loader, and how the loader gives them.
extern "C" void GSwitch_SORegistrationCallback(const char* argv0, int argc, char** argv);
void GSwitch_RegisterSharedLibrary(const char* file_name, void* library);
