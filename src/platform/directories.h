#pragma once

#include <memory>
#include <optional>
#include <string>

// Directories and the names in them. A failure is -1, with errno set. No path may be null.
namespace platform {

[[nodiscard]] std::optional<std::string> currentDirectory();
[[nodiscard]] int changeDirectory(const char* path);

// `path` with its drive, with backslashes and without "." and ".." components. The file need not exist.
[[nodiscard]] std::optional<std::string> fullPathName(const char* path);

[[nodiscard]] int makeDirectory(const char* path);

// Removes an empty directory, or a link to a directory as a link.
[[nodiscard]] int removeDirectory(const char* path);

// Refuses a directory and a read-only file.
[[nodiscard]] int removeFile(const char* path);

// Refuses to replace another file.
[[nodiscard]] int renameFile(const char* from, const char* to);

// Renames and replaces a file `to` in one step, so that `to` always names the old file or the new one. Refuses to
// replace a directory or a read-only file.
[[nodiscard]] int replaceFile(const char* from, const char* to);

// Renames and replaces `to` in one transaction. False, with nothing changed, also where there are no transactions.
[[nodiscard]] bool replaceFileTransacted(const char* from, const char* to);

struct DirectoryEntry {
  std::string name;
  bool is_directory = false;  // also for a link to one
};

// The entries of one directory, "." and ".." among them, in the system's order.
class DirectoryListing {
 public:
  explicit DirectoryListing(const char* path);
  ~DirectoryListing();
  DirectoryListing(const DirectoryListing&) = delete;
  DirectoryListing& operator=(const DirectoryListing&) = delete;

  // The next entry, valid until the next call; null from the end on.
  const DirectoryEntry* next();

  // Whether the listing ended because the directory could not be read.
  bool failed() const { return failed_; }

 private:
  struct Search;
  std::unique_ptr<Search> search_;  // null after the end
  DirectoryEntry entry_;
  bool failed_ = false;
};

}  // namespace platform
