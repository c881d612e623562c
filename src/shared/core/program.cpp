#include "shared/core/program.h"

#include "shared/core/allocation.h"
#include "shared/core/long_lived.h"
#include "shared/text/duplicate.h"

namespace {

// First to be made and so last to go: any static destructor may still write a message.
GEN_LONG_LIVED OwnedString program_name;
GEN_LONG_LIVED OwnedString program_path;

}  // namespace

const char* gen_getprogname() { return program_name.get(); }
void gen_setprogname(const char* name) { program_name.reset(gen_strdup(name)); }
const char* recordedProgramPath() { return program_path.get(); }
void recordProgramPath(const char* path) { program_path.reset(gen_strdup(path)); }
