// With a time of day that is set forward by 100 s whenever it is read, as a clock that is being corrected may be.

#include <ctime>

#include "board/flash_board.h"
#include "flash/programmer.h"
#include "support/hosted.h"

extern "C" time_t time(time_t* result) {
  static time_t now = 1'700'000'000;
  now += 100;
  if (result) *result = now;
  return now;
}

namespace {

TEST(WallClock, AnEraseThatEndsInTimeIsNoTimeout) {
  const time_t before = std::time(nullptr);
  ASSERT_GE(std::time(nullptr) - before, 100) << "the clock of the test is not the one in force";

  const auto library = loadDriver();
  struct Block {
    const char* board;
    uint32_t base;
    uint32_t number;
  };
  // Every erase procedure that waits for the controller.
  for (const auto& [name, base, number] :
       {Block{"r300", 0x019E8000, 1}, Block{"r100", 0xB0440000, 1}, Block{"r300", 0x0E000000, 1},
        Block{"r100", 0x01000000, 1}, Block{"r100", 0x01000000, 5}}) {
    const std::unique_ptr<sim::FlashBoard> board = sim::makeBoard(name);
    sim::Host host(*library, *board);
    sim::Programmer programmer(host, sim::chipDirectory());
    sim::Bank& bank = programmer.open(base);
    EXPECT_EQ(host.erase(bank, number), kNoError) << name << " block " << number << " at 0x" << std::hex << base;
  }
}

}  // namespace
