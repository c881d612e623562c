// Takes an image through the driver into the code flash of a simulated board. scripts/flash runs it.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

#include "board/flash_board.h"
#include "flash/programmer.h"

namespace {

using namespace sim;

struct Options {
  std::vector<std::string> boards = {"r100", "m100"};
  bool windows = false;
  // When empty, an image is generated.
  std::string image;
};

std::string usage() {
  std::string text = "usage: scripts/flash [--board NAME] [--windows] [IMAGE]\nboards:";
  for (const std::string_view name : boardNames()) text.append(" ").append(name);
  return text;
}

// Naming a board replaces the default pair, and a later --board replaces an earlier one. A second
// image, an unknown option or a --board with nothing behind it throws the usage text. Board names
// are not checked until flash() makes the board.
Options parseOptions(const std::vector<std::string>& arguments) {
  Options options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == "--board" && i + 1 < arguments.size()) {
      options.boards = {arguments[++i]};
    } else if (arguments[i] == "--windows") {
      options.windows = true;
    } else if (!arguments[i].starts_with('-') && !arguments[i].empty() && options.image.empty()) {
      options.image = arguments[i];
    } else {
      throw std::runtime_error(usage());
    }
  }
  return options;
}

// Reads no more than it takes to find that the file is too large.
Bytes readImage(const std::string& path, size_t flash_bytes) {
  std::ifstream file(path, std::ios::binary);
  // The spare byte tells a file that just fits from one that is too large.
  Bytes image(flash_bytes + 1);
  file.read(reinterpret_cast<char*>(image.data()), static_cast<std::streamsize>(image.size()));
  // A file shorter than the buffer sets failbit along with eofbit, which is the normal case, so
  // fail() would be the wrong test here.
  if (!file.is_open() || file.bad()) throw std::runtime_error("cannot read " + path);
  image.resize(file.gcount());
  if (image.empty()) throw std::runtime_error(path + " is empty");
  if (image.size() > flash_bytes) {
    throw std::runtime_error(path + " is larger than the " + std::to_string(flash_bytes) + " bytes of code flash");
  }
  return image;
}

Bytes generateImage(size_t flash_bytes) {
  // For 1 MiB this gives 838860 bytes, no multiple of 512, so the last row is partly filled. The
  // generator starts from its default seed, so each run gets the same bytes.
  Bytes image(flash_bytes * 4 / 5);
  std::ranges::generate(image, std::minstd_rand());
  return image;
}

void flash(Library& library, const std::string& name, const std::string& image_path) {
  const std::unique_ptr<FlashBoard> board = makeBoard(name);
  if (!board) throw std::runtime_error("no board " + name + "\n" + usage());
  FlashCells& cells = board->flash().front();
  // Old data in the cells lets the final comparison catch a block that was not erased or
  // programmed.
  cells.fillWithOldData();
  const Bytes image = image_path.empty() ? generateImage(cells.size()) : readImage(image_path, cells.size());

  Host host(library, *board);
  int calls = 0;
  host.on_call = [&](HostCall&) { ++calls; };
  Programmer programmer(host, chipDirectory());
  Bank& bank = programmer.open(cells.base());
  std::printf("%s: %s", name.c_str(), host.debugger().console.c_str());

  for (const auto& [number, block] : bank.blocks) {
    // Blocks come in order of their numbers, so stopping here relies on offsets that rise with
    // them.
    if (block.offset >= image.size()) break;
    // The last block may get less data than it holds; write() pads the rest.
    const size_t end = std::min<size_t>(block.offset + block.bytes, image.size());
    programmer.write(bank, number, {&image[block.offset], image.data() + end});
    std::printf("  block %u at 0x%08x, %2u KiB: erased, programmed, verified\n", static_cast<unsigned>(number),
                cells.base() + block.offset, block.bytes / 1024);
  }

  // The driver's word is not taken for it.
  if (!std::equal(image.begin(), image.end(), cells.contents().begin())) {
    throw std::runtime_error("the driver reported success, but the flash differs from the image");
  }
  std::printf("  %zu bytes in %d host calls; the flash equals the image\n", image.size(), calls);
}

}  // namespace

int main(int argc, char** argv) try {
  const Options options = parseOptions({argv + 1, argv + argc});
  const auto library = options.windows ? loadThroughRelay(DRIVER_DLL, RELAY_PROGRAM) : loadLibrary(DRIVER_LIBRARY);
  // The first failure throws, so the boards after it are not tried.
  for (const std::string& board : options.boards) flash(*library, board, options.image);
  return EXIT_SUCCESS;
} catch (const std::exception& error) {
  // Progress lines go out first, so they precede the error when both streams share one output.
  std::fflush(stdout);
  std::fprintf(stderr, "flash: %s\n", error.what());
  return EXIT_FAILURE;
}
