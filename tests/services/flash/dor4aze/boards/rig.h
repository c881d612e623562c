#pragma once

#include <set>
#include <string>
#include <vector>

#include "board/flash_board.h"
#include "flash/programmer.h"
#include "support/hosted.h"

// One block of one kind of bank on a simulated board.
struct BankKind {
  const char* name;
  const char* board;
  uint32_t base;
  uint32_t block;
  const char* option = "";
};

// Between them: every erase procedure, every program loop and every system-ROM agent.
const std::vector<BankKind>& bankKinds();
const BankKind& bankKind(std::string_view name);

sim::Bytes pattern(size_t bytes, unsigned seed = 1);

// A board whose flash is full of old data, with the host attached and the bank detected and matched.
struct Rig {
  using Snapshot = std::vector<sim::Bytes>;

  // `lacking` are host calls that the host does not know.
  Rig(sim::Library& library, const BankKind& kind, const std::set<std::string>& lacking = {});

  uint64_t address() const { return bank.addressOf(block); }
  uint32_t blockBytes() const { return bank.block(block).bytes; }

  // Straight from the cells.
  sim::Bytes flash(uint64_t at, size_t bytes) const;
  sim::Bytes blockContents() const { return flash(address(), blockBytes()); }
  bool isErased(uint64_t at) const;
  Snapshot allFlash() const;
  Snapshot flashOutsideBlock() const;

  [[nodiscard]] sim::Error erase() { return host.erase(bank, block); }
  [[nodiscard]] sim::Error copy(uint64_t to, const sim::Bytes& data) { return programmer.copy(bank, block, to, data); }

  std::unique_ptr<sim::FlashBoard> board;
  sim::Host host;
  sim::Programmer programmer;
  sim::Bank& bank;
  uint32_t block;
};
