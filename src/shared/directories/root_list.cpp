#include "shared/directories/root_list.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "shared/core/long_lived.h"
#include "shared/core/scope_guard.h"
#include "shared/directories/user_directories.h"
#include "shared/paths/join.h"
#include "shared/paths/normalize.h"
#include "shared/paths/path_syntax.h"
#include "shared/text/compare.h"
#include "shared/text/duplicate.h"
#include "shared/text/string_array.h"
#include "shared/view_path/full_path.h"
#include "shared/view_path/lookup.h"
#include "shared/view_path/view_path.h"

namespace {

constexpr int kMaxEntries = 128;
constexpr int kRoomNeeded = kMaxEntries + 1;
constexpr int kRoomAdded = kMaxEntries + 10;

struct RootList {
  ~RootList() { gen_rootlist_free(); }

  char** roots = nullptr;
  char** written_forms = nullptr;
  int count = 0;
  int capacity = 0;
  int unresolved = 0;
  int use_view_path = 0;
};
GEN_LONG_LIVED RootList gen_root_list;

void release(char*** names, int count) {
  if (*names) gen_strarray_free(names, &count);
}

void makeRoom(char*** roots, char*** written_forms, int start, int* capacity) {
  if (*roots && *written_forms && capacity && *capacity - start >= kRoomNeeded) return;
  const auto grown = [&](char** names) {
    return capacity ? static_cast<char**>(gen_alloc_hooks.realloc(names, (start + kRoomAdded) * sizeof(char*)))
                    : gen_alloc<char*>(start + kRoomNeeded);
  };
  *roots = grown(*roots);
  *written_forms = grown(*written_forms);
  if (capacity) *capacity = start + kRoomAdded;
}

std::vector<std::string> splitEntries(std::string_view text) {
  std::vector<std::string> entries;
  for (size_t start = 0; start <= text.size() && entries.size() < kMaxEntries;) {
    const size_t end = std::min(text.find_first_of(";,", start), text.size());
    std::string& entry = entries.emplace_back(text.substr(start, end - start));
    while (endsWithSeparator(entry)) entry.pop_back();
    start = end + 1;
  }
  return entries;
}

bool isLoneDrive(std::string_view path) { return path.size() == 2 && hasDrivePrefix(path); }

// Windows compares the names below a drive or a network share ignoring case.
bool isWindowsRoot(std::string_view path) { return hasDrivePrefix(path) || networkPrefixLength(path) > 0; }

// The system would take a lone drive, which is what remains of "C:\", for the working directory on that drive.
char* resolvedRoot(const char* entry) { return isLoneDrive(entry) ? gen_strdup(entry) : fullPathUnlessViewed(entry); }

// An empty text leaves no roots.
void releaseAll(char*** roots, char*** written_forms, int start, int* capacity) {
  release(roots, start);
  release(written_forms, start);
  if (capacity) *capacity = 0;
}

// A slot for each entry, when the caller asked for an index map; else null.
int* newIndexMap(size_t entries, int** map, int* map_count) {
  if (!map || !map_count) return nullptr;
  *map_count = static_cast<int>(entries);
  return *map = gen_alloc<int>(entries);
}

// Stores the entries of one text after those that the arrays hold.
class RootFiller {
 public:
  // `merge` puts an entry that equals a stored root in that root's place.
  RootFiller(char** roots, char** written_forms, int start, bool resolve, bool normalise, bool merge)
      : roots_(roots),
        written_forms_(written_forms),
        count_(start),
        resolve_(resolve),
        normalise_(normalise),
        merge_(merge) {}

  // Returns the entry's slot in the index map.
  int add(const char* entry) {
    if (*entry == '\0') return kRootEntryEmpty;
    const int existing = merge_ ? storedIndex(entry) : -1;
    const int index = existing < 0 ? count_++ : existing;
    if (existing >= 0) {
      gen_free(roots_[index]);
      gen_free(written_forms_[index]);
    }
    store(entry, roots_[index], written_forms_[index]);
    return existing < 0 ? kRootEntryNew : existing;
  }

  // Ends both arrays with null and returns the count.
  int finish() {
    roots_[count_] = written_forms_[count_] = nullptr;
    return count_;
  }

 private:
  // The root that names `entry` in another case or with the other separator, or -1.
  int storedIndex(const char* entry) const {
    const auto found =
        std::find_if(roots_, roots_ + count_, [&](const char* root) { return isSamePathText(root, entry); });
    return found == roots_ + count_ ? -1 : static_cast<int>(found - roots_);
  }

  // The absolute name as written is kept only when it differs from the root.
  void store(const char* entry, char*& root, char*& written) const {
    root = resolve_ ? resolvedRoot(entry) : gen_strdup(entry);
    written = gen_isabsolute(entry) && !gen_streq(entry, root) ? gen_strdup(entry) : nullptr;
    if (normalise_) gen_normalize_path(root);
  }

  char** roots_;
  char** written_forms_;
  int count_;
  bool resolve_;
  bool normalise_;
  bool merge_;
};

}  // namespace

int gen_rootlist_parse(const char* text, bool normalise, char*** roots, char*** written_forms, int* as_given,
                       bool resolve, int start, int* capacity, int** map, int* map_count) {
  if (!roots || !written_forms) return 0;
  if (as_given) *as_given = 0;
  if (viewOf(text).empty()) {
    releaseAll(roots, written_forms, start, capacity);
    return 0;
  }

  makeRoom(roots, written_forms, start, capacity);
  const std::vector<std::string> entries = splitEntries(text);
  int* const slots = newIndexMap(entries.size(), map, map_count);
  RootFiller filler(*roots, *written_forms, start, resolve, normalise, /*merge=*/slots && !resolve);
  for (size_t i = 0; i < entries.size(); ++i) {
    const int slot = filler.add(entries[i].c_str());
    if (slots) slots[i] = slot;
    if (as_given && !resolve && slot != kRootEntryEmpty) *as_given = 1;
  }
  return filler.finish();
}

int gen_rootlist_set(const char* text, bool normalise) {
  gen_rootlist_free();
  RootList& list = gen_root_list;
  list.count = gen_rootlist_parse(text, normalise, &list.roots, &list.written_forms, &list.unresolved, true, 0,
                                  &list.capacity, nullptr, nullptr);
  return list.count;
}

int gen_rootlist_add(const char* text, bool normalise, bool keep, int** map, int* map_count) {
  if (!keep) gen_rootlist_free();
  RootList& list = gen_root_list;
  const int start = list.count;
  list.count = gen_rootlist_parse(text, normalise, &list.roots, &list.written_forms, &list.unresolved, false, start,
                                  &list.capacity, map, map_count);
  return list.count - start;
}

void gen_rootlist_free() {
  RootList& list = gen_root_list;
  release(&list.roots, list.count);
  release(&list.written_forms, list.count);
  list.count = list.capacity = 0;
}

int* gen_rootlist_use_viewpath() {
  gen_root_list.use_view_path = 1;
  return &gen_root_list.use_view_path;
}

int gen_rootlist_get(char*** roots, char*** written_forms) {
  if (roots) *roots = gen_root_list.roots;
  if (written_forms) *written_forms = gen_root_list.written_forms;
  return gen_root_list.count;
}

char* gen_rootlist_find(const char* path, int* index) {
  return gen_rootlist_find_in(path, index, gen_root_list.roots, gen_root_list.written_forms, gen_root_list.count, -1);
}

char* gen_rootlist_find_in(const char* path, int* index, char** roots, char** written_forms, int count,
                           int as_given_override) {
  int& unresolved = gen_root_list.unresolved;
  const ScopedValue overridden(unresolved, as_given_override >= 0 ? as_given_override : int{unresolved});
  if (path && gen_root_list.use_view_path && V_is_active()) {
    if (index) *index = 0;
    return V_node_relative(path);
  }
  return gen_rootlist_match(roots, written_forms, count, path, index);
}

char* gen_rootlist_match(char** roots, char** written_forms, int count, const char* path, int* index) {
  if (index) *index = -1;
  if (!path || !roots) return nullptr;
  const OwnedString name(gen_root_list.unresolved || gen_isabsolute(path) ? gen_strdup(path)
                                                                          : gen_pathcat(gen_getcwd(), path));
  for (int i = 0; i < count; ++i) {
    char* rest = gen_path_under_root(roots[i], name.get());
    if (!rest && written_forms) rest = gen_path_under_root(written_forms[i], name.get());
    if (!rest) continue;
    if (index) *index = i;
    return rest;
  }
  return nullptr;
}

char* gen_path_under_root(const char* root, const char* path) {
  if (!root || !path) return nullptr;
  const auto same_char = isWindowsRoot(root) ? isSamePathChar : isSamePathCharInCase;
  size_t same = 0;
  while (root[same] != '\0' && same_char(root[same], path[same])) ++same;
  if (*skipSeparators(root + same) != '\0') return nullptr;

  const char* rest = skipSeparators(path + same);
  if (*rest == '\0') return gen_strdup(".");
  return endsWithSeparator({path, rest}) ? gen_strdup(rest) : nullptr;
}

bool gen_is_drive_path(const char* path) {
  const std::string_view text = viewOf(path);
  if (text.empty() || !isAsciiLetter(text[0])) return false;
  const size_t separator = text.find_first_of(kPathSeparators);
  return isLoneDrive(text) || (separator != std::string_view::npos && text[separator - 1] == ':');
}
