#include "support/temp_dir.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

#include "support/system.h"

namespace fs = std::filesystem;

std::string libraryPath(const fs::path& native) {
  std::string path = native.string();
  std::ranges::replace(path, '/', '\\');
  return !kOnWindows && native.is_absolute() ? "Z:" + path : path;
}

TempDir::TempDir() {
  // Fixed before the first test can point TMP somewhere else.
  static const fs::path parent = fs::canonical(fs::temp_directory_path());
  std::random_device random;
  do {
    root_ = parent / ("dor4aze-" + std::to_string(random()));
  } while (!fs::create_directory(root_));
}

TempDir::~TempDir() {
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

fs::path TempDir::native(std::string_view name) const {
  if (name.empty()) return root_;
  std::string relative(name);
  std::ranges::replace(relative, '\\', '/');
  return (root_ / relative).make_preferred();
}

std::string TempDir::write(std::string_view name, std::string_view contents) const {
  fs::create_directories(native(name).parent_path());
  std::ofstream file;
  file.exceptions(std::ios::failbit | std::ios::badbit);
  file.open(native(name), std::ios::binary);
  file << contents;
  return path(name);
}

std::string TempDir::read(std::string_view name) const {
  std::ifstream file;
  file.exceptions(std::ios::failbit);
  file.open(native(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}
