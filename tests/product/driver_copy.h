#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "shared/switches/gen_switch.h"
#include "support/temp_dir.h"

// The built library in a directory of its own, where a test may put a ".gsw" file beside it.
class DriverCopy {
 public:
  DriverCopy();
  ~DriverCopy();

  void writeGswFile(std::string_view text) const { dir_.write("dor4azeFlash_so.gsw", text); }
  std::string path() const { return dir_.path(name_); }

  // With the hand-over of switches, or as a host that knows of none does it. Both return the warnings.
  std::string open();
  std::string load();

  void* handle() const { return handle_; }

  // The value and the source of a switch, such as "1 GSW File", read out of the loaded image.
  std::string stateOf(std::string_view name) const;

 private:
  std::span<const GSwitch> switches() const;

  TempDir dir_;
  std::string name_ = std::filesystem::path(DRIVER_FILE).filename().string();
  void* handle_ = nullptr;
};
