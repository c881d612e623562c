/*
 * Ends the process through a replaceable hook, and keeps the flag that tells a first exit from a
 * nested one.
 */
#include "shared/core/exit.h"

#include <cstdlib>
#include <utility>

#include "shared/core/allocation.h"

namespace {

bool exiting = false;

}  // namespace

void (*gen_exit_hook)(int, const char*) = gen_exit;
int (*gen_crash_reason)(const char*, int) = [](const char*, int) { return 0; };
void (*gen_crash_dump)(int*, const char*) = [](int* dump, const char*) {
  if (dump) *dump = 0;
};

void gen_exit(int code, const char* /*reason*/) {
  // An exit handler that exits again must not re-enter `std::exit`, which is undefined.
  if (std::exchange(exiting, true)) std::_Exit(code);
  gen_alloc_hooks.free = gen_noop_free;
  std::exit(code);
}

bool gen_is_exiting() { return exiting; }

void gen_exit0() { gen_exit_hook(0, nullptr); }

void gen_noop_free(void* /*block*/) {}
