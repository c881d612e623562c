#include "platform/directories.h"

#include <direct.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

// A function of a system library, which stays loaded; null when this Windows lacks it.
template <typename Function>
Function* systemFunction(const char* library, const char* name) {
  const HMODULE module = LoadLibraryExA(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  return module ? reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

int failWithLastError() {
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: errno = ENOENT; break;
    case ERROR_NOT_SAME_DEVICE: errno = EXDEV; break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: errno = EEXIST; break;
    default: errno = EACCES; break;
  }
  return -1;
}

}  // namespace

std::optional<std::string> currentDirectory() {
  const std::unique_ptr<char, decltype(&std::free)> directory(_getcwd(nullptr, 0), std::free);
  if (!directory) return std::nullopt;
  return directory.get();
}

int changeDirectory(const char* path) { return _chdir(path); }

std::optional<std::string> fullPathName(const char* path) {
  std::string full(GetFullPathNameA(path, 0, nullptr, nullptr), '\0');
  const DWORD length = GetFullPathNameA(path, static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (length == 0 || length >= full.size()) return std::nullopt;
  full.resize(length);
  return full;
}

int makeDirectory(const char* path) { return _mkdir(path); }

int removeDirectory(const char* path) { return _rmdir(path); }

int removeFile(const char* path) { return std::remove(path); }

int renameFile(const char* from, const char* to) { return std::rename(from, to); }

int replaceFile(const char* from, const char* to) {
  // Not every version of Windows refuses a read-only target by itself.
  const DWORD attributes = GetFileAttributesA(to);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
    errno = EACCES;
    return -1;
  }
  return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) ? 0 : failWithLastError();
}

bool replaceFileTransacted(const char* from, const char* to) {
  using Create = HANDLE WINAPI(SECURITY_ATTRIBUTES*, GUID*, DWORD, DWORD, DWORD, DWORD, wchar_t*);
  using Move = BOOL WINAPI(const char*, const char*, LPPROGRESS_ROUTINE, void*, DWORD, HANDLE);
  using Commit = BOOL WINAPI(HANDLE);
  static Create* const create = systemFunction<Create>("KtmW32", "CreateTransaction");
  static Move* const move = systemFunction<Move>("Kernel32", "MoveFileTransactedA");
  static Commit* const commit = systemFunction<Commit>("KtmW32", "CommitTransaction");
  if (!create || !move || !commit) return false;

  const HANDLE transaction = create(nullptr, nullptr, 0, 0, 0, 0, nullptr);
  if (transaction == INVALID_HANDLE_VALUE) return false;
  const bool moved = move(from, to, nullptr, nullptr, MOVEFILE_REPLACE_EXISTING, transaction) && commit(transaction);
  CloseHandle(transaction);
  return moved;
}

struct DirectoryListing::Search {
  ~Search() {
    if (handle != INVALID_HANDLE_VALUE) FindClose(handle);
  }
  std::string pattern;
  HANDLE handle = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAA found{};
};

DirectoryListing::DirectoryListing(const char* path) : search_(std::make_unique<Search>()) {
  std::string& pattern = search_->pattern = path;
  pattern += pattern.ends_with('\\') || pattern.ends_with('/') ? "*.*" : "\\*.*";
}

DirectoryListing::~DirectoryListing() = default;

const DirectoryEntry* DirectoryListing::next() {
  if (!search_) return nullptr;
  auto& [pattern, handle, found] = *search_;
  const bool stepped = handle == INVALID_HANDLE_VALUE
                           ? (handle = FindFirstFileA(pattern.c_str(), &found)) != INVALID_HANDLE_VALUE
                           : FindNextFileA(handle, &found) != FALSE;
  if (!stepped) {
    // An empty root has not even "." to find.
    failed_ = GetLastError() != ERROR_NO_MORE_FILES && GetLastError() != ERROR_FILE_NOT_FOUND;
    search_.reset();
    return nullptr;
  }
  entry_ = {found.cFileName, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0};
  return &entry_;
}

}  // namespace platform
