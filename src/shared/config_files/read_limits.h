#pragma once

#include <cstddef>

// How deep blocks, dotted paths, expressions and macros may nest.
constexpr int kMaxNesting = 1000;
// How deep includes may nest; each level holds a file open.
constexpr int kMaxIncludeDepth = 200;

// Keeps a small file from costing unbounded time or memory. Text that a file holds is free; what macros and repeated
// includes make of it is charged here. The first limit that is broken ends the read.
class ReadLimits {
 public:
  // Starts the allowance of a new line.
  void startLine() { line_cost_ = 0; }

  // Each is false once any limit is broken.
  // One step of expansion, which handles `bytes` bytes.
  [[nodiscard]] bool chargeExpansion(size_t bytes) {
    line_cost_ += kStepCost + bytes;
    read_cost_ += kStepCost + bytes;
    return require(line_cost_ <= kMaxLineCost && read_cost_ <= kMaxReadCost,
                   "macros or repeated includes expand to too much text");
  }
  [[nodiscard]] bool chargeFile() { return require(++files_ <= kMaxFiles, "too many included files"); }
  [[nodiscard]] bool checkMacroDepth(size_t depth) { return require(depth <= kMaxNesting, "macros nested too deeply"); }
  [[nodiscard]] bool require(bool within_limit, const char* message) {
    if (!within_limit) breach(message);
    return !broken_;
  }

  void breach(const char* message) {
    if (!broken_) broken_ = message;
  }
  // The message of the limit that was broken, or null.
  const char* broken() const { return broken_; }

 private:
  static constexpr size_t kStepCost = 16;
  static constexpr size_t kMaxLineCost = size_t{1} << 20;
  static constexpr size_t kMaxReadCost = size_t{64} << 20;
  static constexpr int kMaxFiles = 50'000;

  size_t line_cost_ = 0;
  size_t read_cost_ = 0;
  int files_ = 0;
  const char* broken_ = nullptr;
};
