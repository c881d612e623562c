// The chip database in the directories that the host names, and the blocks that the driver makes of it on a board.

#include <fstream>
#include <optional>
#include <sstream>

#include "rig.h"
#include "support/temp_dir.h"

namespace {

using Selection = sim::Host::Selection;

constexpr uint32_t kR100Code = 0x01000000;
constexpr uint32_t kM100Code = 0x10000000;
constexpr const char* kFile = "/flash/flash_chips_dor4aze.odb";

std::string boardsDatabase() {
  std::ifstream file(sim::chipDirectory() + kFile, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

class ChipDatabase : public testing::TestWithParam<Build> {
 protected:
  void SetUp() override {
    if (isMissing(GetParam())) GTEST_SKIP() << "the DLL is not built";
    library_ = loadDriver(GetParam());
  }

  // A new board of that name, with its flash erased, and the bank at `base` detected.
  sim::Bank& detect(const char* board, uint32_t base) {
    board_ = sim::makeBoard(board);
    host_.emplace(*library_, *board_);
    sim::Bank& bank = host_->debugger().addBank(base);
    EXPECT_TRUE(host_->detect(bank).detected);
    return bank;
  }

  // As a debugger asks, naming all three directories whether the file is there or not.
  Selection find(const sim::Bank& bank) {
    host_->debugger().console.clear();
    return host_->findChip(bank, {dir_.path("user"), dir_.path("site"), dir_.path("default")});
  }

  void write(const std::string& directory, const std::string& text) { dir_.write(directory + kFile, text); }

  // The block takes an image that fills it, and the flash holds it.
  void expectProgrammable(sim::Bank& bank, uint32_t block) {
    const sim::Block geometry = bank.block(block);
    const sim::Bytes image = pattern(geometry.bytes);
    sim::Programmer programmer(*host_, "");
    EXPECT_NO_THROW(programmer.write(bank, block, image));
    const uint64_t address = bank.addressOf(block);
    const sim::FlashCells* cells = board_->flashAt(address, image.size());
    ASSERT_NE(cells, nullptr);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), &cells->contents()[address - cells->base()]));
  }

  std::unique_ptr<sim::Library> library_;
  std::unique_ptr<sim::FlashBoard> board_;
  std::optional<sim::Host> host_;
  TempDir dir_;
};

// The boards' database in the user's and the site's directory, as an installation may have it.
TEST_P(ChipDatabase, TwoCopiesOfTheDatabaseDefineEachBlockOnce) {
  write("user", boardsDatabase());
  write("site", boardsDatabase());
  const struct {
    const char* board;
    uint32_t base;
    size_t blocks;
    uint32_t last_main;  // the last block of the main array, which ends it
    uint32_t main_bytes;
  } layouts[] = {{"r100", kR100Code, 7, 6, 3 * 0x8000 + 4 * 0x2000},
                 {"m100", kM100Code, 3 + 4 + 1 + 8, 6, 3 * 0x8000 + 4 * 0x2000}};
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.board);
    sim::Bank& bank = detect(layout.board, layout.base);
    EXPECT_EQ(find(bank), (Selection{true, true, true}));
    EXPECT_EQ(bank.blocks.size(), layout.blocks);
    const sim::Block last = bank.block(layout.last_main);
    EXPECT_EQ(last.offset + last.bytes, layout.main_bytes);
    expectProgrammable(bank, layout.last_main);
  }
}

TEST_P(ChipDatabase, AnEmptyRunLeavesTheItemsAfterIt) {
  write("user", R"(dor4aze_chips {
                     r100_code {
                       cpu_name = "SIM-R100"; sysidr = 0x20000100; base = 0x01000000
                       small_a_off = 0x18000; small_b_off = 0x1C000
                       geometry { { count = 3; size = "32KB" } { count = 0; size = 0 } { count = 4; size = "8KB" } }
                     }
                   })");
  sim::Bank& bank = detect("r100", kR100Code);
  EXPECT_EQ(find(bank), (Selection{true, true, true}));
  EXPECT_EQ(bank.blocks.size(), 7u);
  EXPECT_EQ(bank.block(6).offset, 3 * 0x8000u + 3 * 0x2000u);
  expectProgrammable(bank, 6);
}

// A first request that finds no database, for want of a directory or of the file, does not stop the next from
// finding one.
TEST_P(ChipDatabase, ADatabaseThatWasNotThereIsLookedForAgain) {
  sim::Bank& bank = detect("r100", kR100Code);
  const std::string none = "!Warning: No chip definitions found for DOR4AZE flash\n";
  EXPECT_EQ(host_->findChip(bank, {}), (Selection{false, true, false}));
  EXPECT_EQ(host_->debugger().console, none);
  EXPECT_EQ(find(bank), (Selection{false, true, false}));
  EXPECT_EQ(host_->debugger().console, none);

  write("site", boardsDatabase());
  EXPECT_EQ(find(bank), (Selection{true, true, true}));
  EXPECT_EQ(host_->debugger().console, "Detected SIM-R100 Module\n");
  EXPECT_EQ(bank.blocks.size(), 7u);
}

TEST_P(ChipDatabase, ADeviceNarrowerThanItsChipGetsNoBlocks) {
  write("default", boardsDatabase());
  const struct {
    uint32_t device_bits;
    bool device_bits_fail;
    const char* warning;
  } cases[] = {{8, false, "!Warning: A device of 8 bits cannot hold chips of 16 bits; the bank has no erase blocks\n"},
               {32, true, "!Warning: A device of 0 bits cannot hold chips of 16 bits; the bank has no erase blocks\n"}};
  for (const auto& narrow : cases) {
    SCOPED_TRACE(narrow.warning);
    sim::Bank& bank = detect("r100", kR100Code);
    bank.device_bits = narrow.device_bits;
    bank.chip_bits = 16;
    host_->on_call = [&](sim::HostCall& call) {
      if (narrow.device_bits_fail && call.name == "get_device_bits") call.failure = "no";
    };
    EXPECT_EQ(find(bank), (Selection{true, true, false}));
    EXPECT_EQ(host_->debugger().console, std::string(narrow.warning) + "Detected SIM-R100 Module\n");
    EXPECT_TRUE(bank.blocks.empty());
  }
}

// A record of fewer words than detection fills cannot be matched, nor stored back without losing what it lacks.
TEST_P(ChipDatabase, ABankWhoseRecordTheHostDoesNotGiveIsLeftAndTheUserTold) {
  write("user", boardsDatabase());
  sim::Bank& bank = detect("r100", kR100Code);
  const std::vector<uint32_t> detected = bank.arch_info;
  host_->on_call = [&](sim::HostCall& call) {
    if (call.name == "get_arch_info") {
      call.answer = sim::Body().counted("arch_info", std::vector(detected.begin(), detected.begin() + 12));
    }
  };
  EXPECT_EQ(find(bank), (Selection{false, true, false}));
  EXPECT_EQ(host_->debugger().console, "!The host gave no record of the flash bank\n");
  EXPECT_EQ(bank.arch_info, detected);
  EXPECT_TRUE(bank.blocks.empty());
}

INSTANTIATE_TEST_SUITE_P(, ChipDatabase, testing::ValuesIn(allBuilds()),
                         [](const auto& test) { return std::string(nameOf(test.param)); });

}  // namespace
