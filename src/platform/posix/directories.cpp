#include "platform/directories.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/file_status.h"
#include "platform/posix/native_path.h"

namespace platform {
namespace {

int fail(int error) {
  errno = error;
  return -1;
}

// `path`, which has only backslashes, with a drive or a network prefix before it.
std::optional<std::string> anchored(const std::string& path) {
  if (path.starts_with("\\\\")) return path;
  if (path.starts_with('\\')) return "Z:" + path;

  const bool has_drive = path.size() >= 2 && path[1] == ':';
  const std::string rest = has_drive ? path.substr(2) : path;
  if (has_drive && rest.starts_with('\\')) return path;
  if (has_drive && path[0] != 'Z' && path[0] != 'z') return path.substr(0, 2) + '\\' + rest;

  auto directory = currentDirectory();
  if (!directory || rest.empty()) return directory;
  return *directory + '\\' + rest;
}

// The length of "X:" or of "\\host\share".
size_t rootLength(const std::string& path) {
  if (!path.starts_with("\\\\")) return 2;
  const size_t host_end = path.find('\\', 2);
  return host_end == std::string::npos ? path.size() : std::min(path.find('\\', host_end + 1), path.size());
}

}  // namespace

std::optional<std::string> currentDirectory() {
  char buffer[PATH_MAX];
  if (!getcwd(buffer, sizeof buffer)) return std::nullopt;
  return fromNativePath(buffer);
}

int changeDirectory(const char* path) { return chdir(toNativePath(path).c_str()); }

std::optional<std::string> fullPathName(const char* path) {
  std::string written = path;
  std::ranges::replace(written, '/', '\\');
  const auto absolute = written.empty() ? std::nullopt : anchored(written);
  if (!absolute) return std::nullopt;

  const size_t root = rootLength(*absolute);
  std::string full = absolute->substr(0, root);
  for (size_t start = root + 1; start < absolute->size();) {
    const size_t end = std::min(absolute->find('\\', start), absolute->size());
    const std::string component = absolute->substr(start, end - start);
    if (component == "..") {
      full.resize(std::max(full.rfind('\\') == std::string::npos ? root : full.rfind('\\'), root));
    } else if (!component.empty() && component != ".") {
      full += '\\' + component;
    }
    start = end + 1;
  }
  if (absolute->ends_with('\\') || full.size() == 2) full += '\\';
  return full;
}

int makeDirectory(const char* path) { return mkdir(toNativePath(path).c_str(), ACCESSPERMS); }

int removeDirectory(const char* path) {
  const std::string native = toNativePath(path);
  return isLink(path) && kindOfEntry(path) == EntryKind::kDirectory ? unlink(native.c_str()) : rmdir(native.c_str());
}

int removeFile(const char* path) {
  const std::string native = toNativePath(path);
  struct stat status {};
  if (lstat(native.c_str(), &status) != 0) return -1;
  if (S_ISDIR(status.st_mode) || !(status.st_mode & S_IWUSR)) return fail(EACCES);
  return unlink(native.c_str());
}

int renameFile(const char* from, const char* to) {
  const std::string source = toNativePath(from);
  const std::string target = toNativePath(to);
  const int result = renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
  if (result == 0 || (errno != EINVAL && errno != ENOSYS)) return result;

  // Not every file system knows the flag.
  return access(target.c_str(), F_OK) == 0 ? fail(EEXIST) : std::rename(source.c_str(), target.c_str());
}

int replaceFile(const char* from, const char* to) {
  const std::string target = toNativePath(to);
  // As on Windows, a file that may not be written may not be replaced either.
  struct stat status {};
  if (lstat(target.c_str(), &status) == 0 && (S_ISDIR(status.st_mode) || !(status.st_mode & S_IWUSR))) {
    return fail(EACCES);
  }
  return std::rename(toNativePath(from).c_str(), target.c_str());
}

bool replaceFileTransacted(const char* from, const char* to) { return replaceFile(from, to) == 0; }

struct DirectoryListing::Search {
  ~Search() {
    if (directory) closedir(directory);
  }
  DIR* directory = nullptr;
};

DirectoryListing::DirectoryListing(const char* path) : search_(std::make_unique<Search>()) {
  search_->directory = opendir(toNativePath(path).c_str());
  failed_ = !search_->directory;
  if (failed_) search_.reset();
}

DirectoryListing::~DirectoryListing() = default;

const DirectoryEntry* DirectoryListing::next() {
  while (search_) {
    errno = 0;
    const dirent* found = readdir(search_->directory);
    if (!found) {
      failed_ = errno != 0;
      search_.reset();
      break;
    }
    // Above this layer such a name would be the path of another file.
    if (std::strpbrk(found->d_name, "\\:")) continue;

    struct stat status {};
    const bool known = fstatat(dirfd(search_->directory), found->d_name, &status, 0) == 0;
    entry_ = {found->d_name, known && S_ISDIR(status.st_mode)};
    return &entry_;
  }
  return nullptr;
}

}  // namespace platform
