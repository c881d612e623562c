#include "platform/module.h"

#include <windows.h>
// This one needs the other first.
#include <psapi.h>

#include <algorithm>
#include <cstring>

// The linker's name for the start of this module's image.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace platform {
namespace {

constexpr size_t kMostModules = 512;
constexpr DWORD kLongestPath = 32768;

std::string pathOf(HMODULE module) {
  std::string path(kLongestPath, '\0');
  const DWORD length = GetModuleFileNameA(module, path.data(), kLongestPath);
  return path.substr(0, length < kLongestPath ? length : 0);
}

bool holdsThisCode(HMODULE module) {
  MODULEINFO info{};
  return GetModuleInformation(GetCurrentProcess(), module, &info, sizeof info) &&
         reinterpret_cast<uintptr_t>(&holdsThisCode) - reinterpret_cast<uintptr_t>(info.lpBaseOfDll) < info.SizeOfImage;
}

}  // namespace

void* loadLibrary(const char* path) { return LoadLibraryA(path); }

void* findExport(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

bool freeLibrary(void* library) { return FreeLibrary(static_cast<HMODULE>(library)); }

std::string libraryErrorText(uint32_t code) {
  char text[512];
  return {text, FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                               sizeof text, nullptr)};
}

std::string executablePath() { return pathOf(nullptr); }

OwnModule findOwnModule() {
  HMODULE modules[kMostModules];
  DWORD bytes = 0;
  if (!EnumProcessModules(GetCurrentProcess(), modules, sizeof modules, &bytes))
    return {.path = {}, .cannot_enumerate = true};

  const std::span listed(modules, std::min(bytes / sizeof(HMODULE), kMostModules));
  const auto own = std::ranges::find_if(listed, holdsThisCode);
  if (own == listed.end()) return {.path = {}, .too_many_modules = listed.size() == kMostModules};
  const std::string path = pathOf(*own);
  return {.path = path, .cannot_name = path.empty()};
}

std::span<std::byte> switchSection() {
  constexpr char kName[IMAGE_SIZEOF_SHORT_NAME] = "gswitch";
  // As a number, since the compiler takes the image to end with its first header.
  const auto image = reinterpret_cast<uintptr_t>(&__ImageBase);
  auto* headers = reinterpret_cast<IMAGE_NT_HEADERS*>(image + __ImageBase.e_lfanew);
  for (const IMAGE_SECTION_HEADER& section :
       std::span(IMAGE_FIRST_SECTION(headers), headers->FileHeader.NumberOfSections)) {
    if (std::memcmp(section.Name, kName, sizeof kName) != 0) continue;
    return {reinterpret_cast<std::byte*>(image + section.VirtualAddress), section.Misc.VirtualSize};
  }
  return {};
}

}  // namespace platform
