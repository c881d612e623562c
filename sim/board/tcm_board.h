#pragma once

#include "board/flash_board.h"

namespace sim {

enum class CodeSectors {
  kInterleaved,  // large; arrays A and B take turns every 8 bytes, and each of the four words is erased apart
  kLarge,        // large, array A alone; even and odd words are erased apart
  kSmallA,       // as kLarge, but small
  kSmallB,
  kUniform,  // erased whole
};

enum class WorkFlash {
  kEeprom,           // command cycles; every word is written twice
  kSharedEeprom,     // the rest have a sequencer: plain stores, and a register to erase
  kNarrow,           // 32 bits at a time
  kNarrowBehindMpu,  // the same, but a store that is not strongly ordered is lost
  kWide,             // 64 bits at a time
};

// The part whose erase register has one bit for each block.
inline constexpr uint32_t kOneHotSysidr = 0x10000100;

struct TcmPart {
  struct Region {
    CodeSectors kind;
    uint32_t count;
    uint32_t bytes;
  };

  uint32_t sysidr = 0;
  bool second_register_bank = false;
  uint32_t code_base = 0;
  uint32_t code_mirror = 0;  // when not 0, the code flash is changed only there; commands go to either
  std::vector<Region> code;
  uint32_t work_base = 0;
  WorkFlash work = WorkFlash::kEeprom;
};

// A Cortex-R5 with the TCM flash controller. A wrong command cycle does nothing, a busy array hears nothing, and a
// write to flash that is not enabled is a bus error.
class TcmBoard : public FlashBoard {
 public:
  explicit TcmBoard(TcmPart part);

  // "drbar", "dracr" and "drsr" are those of the region that "rgnr" selects; "region1.drbar" and so on name them
  // directly.
  uint64_t readRegister(const std::string& name) override;
  void writeRegister(const std::string& name, uint64_t value) override;
  void run(uint64_t start, const std::vector<uint64_t>& breakpoints, uint32_t timeout_ms) override;

 private:
  // Where an array listens for the two unlock words, within the address bits that it decodes.
  struct CommandPort {
    uint32_t mask;
    uint32_t unlock1;
    uint32_t unlock2;
  };

  enum class Command { kNone, kProgram, kErase };

  struct Array {
    // Follows the command cycles; says when this write is the one that programs or erases.
    Command decode(const CommandPort& port, uint32_t offset, uint32_t value);
    uint32_t poll(bool never_done);
    void start();

    int cycle = 0;
    int busy_polls = 0;
    bool error = false;
  };

  // A register block whose settings can change only after its key was written to offset 0.
  struct Registers {
    bool write(uint32_t offset, uint32_t value);

    uint32_t key = 0;
    bool unlocked = false;
    std::map<uint32_t, uint32_t> values;
  };

  std::string regionRegister(const std::string& name);
  void addSystemController();
  void addControllers();
  void addMemories();
  bool writeCode(uint32_t offset, uint32_t value, bool writable);
  bool writeWork(uint32_t offset, uint32_t value);
  bool workIsEnabled();
  void storeThroughSequencer(uint32_t offset, uint32_t value);
  bool eraseThroughSequencer(uint32_t request);
  CodeSectors kindAt(uint32_t offset) const;

  const TcmPart part_;
  FlashCells& code_;
  FlashCells& work_;
  bool system_unlocked_ = false;
  bool flash_strongly_ordered_ = false;
  Registers code_registers_;
  Registers work_registers_;
  Array array_a_;
  Array array_b_;
  Array work_array_;
  std::optional<std::pair<uint32_t, uint32_t>> latched_;  // offset and word of a store that awaits its second half
};

}  // namespace sim
