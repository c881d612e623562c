#include "shared/core/program.h"

#include <cstring>

#include "shared/core/allocation.h"
#include "shared/core/long_lived.h"

namespace {

// The text functions lie above this folder.
char* copyOf(const char* text) { return text ? static_cast<char*>(gen_memdup(text, std::strlen(text) + 1)) : nullptr; }

// First to be made and so last to go: any static destructor may still write a message.
GEN_LONG_LIVED OwnedString program_name;
GEN_LONG_LIVED OwnedString program_path;

}  // namespace

const char* gen_getprogname() { return program_name.get(); }
void gen_setprogname(const char* name) { program_name.reset(copyOf(name)); }
const char* recordedProgramPath() { return program_path.get(); }
void recordProgramPath(const char* path) { program_path.reset(copyOf(path)); }
