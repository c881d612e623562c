#include "driver_copy.h"

#include <gtest/gtest.h>

#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <link.h>
#endif

#include "platform/module.h"
#include "shared/startup/shared_library.h"
#include "support/stderr_of.h"

DriverCopy::DriverCopy() { std::filesystem::copy_file(DRIVER_FILE, dir_.native(name_)); }

DriverCopy::~DriverCopy() { EXPECT_TRUE(!handle_ || twk_close_shared_library(handle_)); }

std::string DriverCopy::open() {
  return stderrOf([&] { handle_ = twk_open_shared_library(path().c_str(), 0); });
}

std::string DriverCopy::load() {
  return stderrOf([&] { handle_ = platform::loadLibrary(path().c_str()); });
}

std::string DriverCopy::stateOf(std::string_view name) const {
  if (!handle_) return "not loaded";
  for (const GSwitch& gsw : switches()) {
    if (gsw.name && gsw.name == name) return (gsw.value ? "1 " : "0 ") + std::string(gen_switch_source_name(&gsw));
  }
  return "absent";
}

#ifdef _WIN32

std::span<const GSwitch> DriverCopy::switches() const {
  auto* image = static_cast<char*>(handle_);
  auto* headers = reinterpret_cast<IMAGE_NT_HEADERS*>(image + static_cast<IMAGE_DOS_HEADER*>(handle_)->e_lfanew);
  for (const auto& section : std::span(IMAGE_FIRST_SECTION(headers), headers->FileHeader.NumberOfSections)) {
    if (std::memcmp(section.Name, "gswitch", sizeof section.Name) != 0) continue;
    return {reinterpret_cast<GSwitch*>(image + section.VirtualAddress), section.Misc.VirtualSize / sizeof(GSwitch)};
  }
  return {};
}

#else

// The section table is not loaded, so it comes from the file.
std::span<const GSwitch> DriverCopy::switches() const {
  link_map* module = nullptr;
  dlinfo(handle_, RTLD_DI_LINKMAP, &module);
  const std::string file = dir_.read(name_);
  const auto* header = reinterpret_cast<const Elf64_Ehdr*>(file.data());
  const std::span sections(reinterpret_cast<const Elf64_Shdr*>(&file[header->e_shoff]), header->e_shnum);
  for (const Elf64_Shdr& section : sections) {
    if (std::strcmp(&file[sections[header->e_shstrndx].sh_offset + section.sh_name], "gswitch") != 0) continue;
    return {reinterpret_cast<GSwitch*>(module->l_addr + section.sh_addr), section.sh_size / sizeof(GSwitch)};
  }
  return {};
}

#endif
