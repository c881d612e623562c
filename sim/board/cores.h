#pragma once

#include <map>
#include <string>

namespace sim {

// A processor that the emulator can be.
struct Core {
  int architecture = 0;
  int mode = 0;
  int model = -1;  // the emulator's default when negative
  bool big_endian = false;
  bool thumb = false;
  std::map<std::string, int> registers;  // the debugger's names and the emulator's numbers
};

Core cortexR5(bool big_endian = false);
Core cortexM0();
Core mips32(bool big_endian);
Core powerPc(bool big_endian);
Core coldFire();
Core aarch64();

}  // namespace sim
