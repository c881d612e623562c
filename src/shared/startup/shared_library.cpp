#include "shared/startup/shared_library.h"

#include <utility>

#include "platform/module.h"
#include "platform/system.h"
#include "shared/core/messages.h"
#include "shared/format/printf.h"
#include "shared/logging/halyx_log.h"
#include "shared/switches/switch_sources.h"

namespace {

uint32_t last_error = 0;

template <typename Result>
Result keepingError(Result result) {
  last_error = platform::lastError();
  return result;
}

}  // namespace

void* twk_open_shared_library(const char* path, int /*flags*/) {
  const StackScope opening("twk_open_shared_library: %s", path);
  void* library = keepingError(platform::loadLibrary(path));
  if (!library) return nullptr;
  {
    const StackScope switches("twk_open_shared_library: GSwitch_RegisterSharedLibrary");
    GSwitch_RegisterSharedLibrary(path, library);
  }
  // Only the host itself can register logging.
  const StackScope logging("twk_open_shared_library: TWKLog_RegisterSharedLibrary");
  return library;
}

bool twk_close_shared_library(void* library) { return keepingError(platform::freeLibrary(library)); }

void* twk_get_shared_library_func_ptr(void* library, const char* name) {
  const StackScope finding("twk_get_shared_library_func_ptr: %s", name);
  return keepingError(platform::findExport(library, name));
}

void* twk_resolve_shared_library_func(void* library, const char* name) {
  void* function = twk_get_shared_library_func_ptr(library, name);
  if (!function) gen_error("Could not resolve \"%s\"", name);
  return function;
}

const char* twk_shared_library_error() {
  static char text[100];
  const uint32_t code = std::exchange(last_error, 0);
  const std::string known = platform::libraryErrorText(code);
  // The system's text only whole: one that does not fit counts as none.
  if (known.empty() || known.size() >= sizeof text) {
    gen_snprintf(text, sizeof text, "Unknown dynamic library error: %d", code);
  } else {
    gen_snprintf(text, sizeof text, "%s", known.c_str());
  }
  return text;
}
