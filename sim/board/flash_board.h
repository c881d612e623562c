#pragma once

#include <deque>
#include <string_view>

#include "board/board.h"
#include "board/flash_cells.h"

namespace sim {

// A board with flash, which tests can look into and make misbehave.
class FlashBoard : public Board {
 public:
  using Board::Board;

  struct Defects {
    bool never_done = false;             // the controller, or the system ROM, stays busy
    int failed_stores = 0;               // this many words of TCM code flash array A fail first, with the error bit
    int failed_stores_b = 0;             // and of array B
    std::optional<uint32_t> refused_at;  // the system ROM answers `refusal` to whatever covers this address
    uint32_t refusal = 0;
  };
  Defects defects;

  // The memories, the code flash first.
  std::deque<FlashCells>& flash() { return flash_; }

  // The memory that holds these bytes, or null.
  FlashCells* flashAt(uint64_t address, uint64_t bytes = 1);

 protected:
  FlashCells& addFlash(uint32_t base, const std::vector<FlashCells::Sectors>& layout) {
    return flash_.emplace_back(base, layout);
  }

 private:
  std::deque<FlashCells> flash_;
};

// The simulated parts, all of which chips/flash/flash_chips_dor4aze.odb describes.
std::vector<std::string_view> boardNames();

// A board with erased flash; null for an unknown name.
std::unique_ptr<FlashBoard> makeBoard(std::string_view name);

// The directory to name to the driver for that database.
std::string chipDirectory();

}  // namespace sim
