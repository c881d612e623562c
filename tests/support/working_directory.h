#pragma once

#include <filesystem>

#include "shared/directories/user_directories.h"

// Makes `dir` the working directory until the end of the scope.
class ScopedWorkingDirectory {
 public:
  explicit ScopedWorkingDirectory(const std::filesystem::path& dir) { change(dir); }
  ~ScopedWorkingDirectory() { change(previous_); }
  ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
  ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

 private:
  static void change(const std::filesystem::path& dir) {
    std::filesystem::current_path(dir);
    gen_forget_cwd();
  }

  std::filesystem::path previous_ = std::filesystem::current_path();
};
