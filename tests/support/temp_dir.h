#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// `native` as the library spells it: with a drive and backslashes on both systems.
std::string libraryPath(const std::filesystem::path& native);

// A new, empty directory that goes away with all its contents. Names within it may use either separator.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The absolute path of `name`, or of the directory itself, for the library.
  std::string path(std::string_view name = "") const { return libraryPath(native(name)); }

  // The same for the standard library.
  std::filesystem::path native(std::string_view name = "") const;

  // Writes exactly these bytes, making directories as needed, and returns `path(name)`.
  std::string write(std::string_view name, std::string_view contents) const;

  // The bytes of a file; throws when it cannot be opened.
  std::string read(std::string_view name) const;

  bool exists(std::string_view name) const { return std::filesystem::exists(native(name)); }

 private:
  std::filesystem::path root_;
};
