#include "platform/module.h"

#include <dlfcn.h>
#include <link.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/posix/native_path.h"

// The linker defines these for each module that has the section.
extern "C" {
[[gnu::weak, gnu::visibility("hidden")]] extern std::byte __start_gswitch[];
[[gnu::weak, gnu::visibility("hidden")]] extern std::byte __stop_gswitch[];
}

namespace platform {
namespace {

// Stands for the loader's last message, which comes without a code.
constexpr int kLoaderError = ELIBACC;
char loader_message[256];

template <typename Result>
Result withError(Result result) {
  const char* message = dlerror();
  if (message) std::strncpy(loader_message, message, sizeof loader_message - 1);
  errno = result ? 0 : kLoaderError;
  return result;
}

std::string resolved(const char* native) {
  std::error_code ignored;
  return fromNativePath(std::filesystem::canonical(native, ignored).string());
}

}  // namespace

void* loadLibrary(const char* path) {
  const std::string native = toNativePath(path ? path : "");
  // To the loader, the empty name is the program itself.
  return withError(native.empty() ? nullptr : dlopen(native.c_str(), RTLD_NOW | RTLD_LOCAL));
}

void* findExport(void* library, const char* name) {
  return withError(library && name ? dlsym(library, name) : nullptr);
}

bool freeLibrary(void* library) { return withError(library && dlclose(library) == 0); }

std::string libraryErrorText(uint32_t code) {
  return code == kLoaderError && *loader_message ? loader_message : std::strerror(static_cast<int>(code));
}

std::string executablePath() { return resolved("/proc/self/exe"); }

OwnModule findOwnModule() {
  Dl_info info{};
  link_map* module = nullptr;
  if (!dladdr1(loader_message, &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP)) {
    return {.path = {}, .cannot_enumerate = true};
  }
  const std::string path = *module->l_name ? resolved(module->l_name) : executablePath();
  return {.path = path, .cannot_name = path.empty()};
}

std::span<std::byte> switchSection() { return {__start_gswitch, __stop_gswitch}; }

}  // namespace platform
