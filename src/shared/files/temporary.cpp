#include "shared/files/temporary.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "shared/core/environment.h"
#include "shared/core/host_info.h"
#include "shared/core/long_lived.h"
#include "shared/directories/create.h"
#include "shared/files/error_number.h"
#include "shared/files/open.h"
#include "shared/paths/components.h"
#include "shared/paths/extensions.h"
#include "shared/paths/join.h"
#include "shared/paths/path_syntax.h"
#include "shared/text/ascii.h"
#include "shared/text/duplicate.h"
#include "shared/view_path/operations.h"
#include "shared/view_path/raw_operations.h"

const char* (*gen_tmpdir_hook)(const char*) = gen_tmpdir;

namespace {

constexpr uint32_t kMaxCounter = 0xfffff;
constexpr size_t kProcessIdDigits = 7;
constexpr size_t kMaxBaseLength = std::string_view("tw_XXXXXXXxxxx.").size();

GEN_LONG_LIVED std::string chosen_directory;
constinit uint32_t name_counter = 0;

const char* chooseDirectory(const char* fallback) {
  for (const char* dir : {gen_getenv_nonempty("TMP"), gen_getenv_nonempty("TEMP"), fallback}) {
    if (V_access_read(dir, platform::kAccessExecute | platform::kAccessWrite) == 0) return dir;
  }
  return V_raw_access("\\", platform::kAccessExists) == 0 ? "\\" : gen_curdir_name();
}

std::string base32(uint32_t value, size_t min_digits) {
  constexpr std::string_view kDigits = "0123456789abcdefghijklmnopqrstuv";
  std::string digits;
  for (; value != 0 || digits.size() < min_digits; value /= kDigits.size()) {
    digits.insert(digits.begin(), kDigits[value % kDigits.size()]);
  }
  return digits;
}

uint32_t nextCounter() { return name_counter = name_counter % kMaxCounter + 1; }

// One of the names that are made together. Once it has been found free, it stays as it is.
class WantedName {
 public:
  // A buffer for it was sized for `sized_for`, the caller's directory, which may differ from `dir`.
  WantedName(const char* dir, const char* ext, const char* sized_for)
      : ext_(viewOf(withoutLeadingDot(ext))), room_(viewOf(sized_for).size() + 1 + kMaxBaseLength + ext_.size()) {
    if (const char* imposed = gen_getenv_nonempty("BUILDER_TEMPORARY_NAME")) {
      std::string base = joinPath(dir, imposed).get();
      counter_prefix_.assign(base.c_str(), gen_lastcomponent(base.c_str()));
      imposed_base_ = base.ends_with('.') ? base : base + '.';
    } else {
      counter_prefix_ = joinPath(dir, ("tw_" + base32(gen_getpid(), kProcessIdDigits)).c_str()).get();
    }
  }

  bool settleOnImposed() { return imposed_base_ && settleOn(*imposed_base_); }
  bool settleOnCounter(uint32_t counter) { return settleOn(counter_prefix_ + base32(counter, 1) + '.'); }

  // Whether the name, when one was found, fits into a caller's `buffer` of the documented size.
  bool fitsInto(const char* buffer) const { return !buffer || !name_ || name_->size() <= room_; }

  // Writes the name into `buffer`, or for null into a new one. Null when no free name was found or it does not fit.
  char* handOver(char* buffer) const {
    if (!name_ || !fitsInto(buffer)) return nullptr;
    return buffer ? std::strcpy(buffer, name_->c_str()) : newCString(*name_);
  }

 private:
  bool settleOn(const std::string& base) {
    if (!name_ && !gen_exists((base + ext_).c_str())) name_ = base + ext_;
    return name_.has_value();
  }

  std::string ext_;
  size_t room_;  // without the NUL
  std::string counter_prefix_;
  std::optional<std::string> imposed_base_;
  std::optional<std::string> name_;
};

// Tries base after base until every name is settled, in order; a null one is not wanted.
void settle(std::initializer_list<WantedName*> names) {
  const auto all_settle = [&](auto attempt) {
    return std::ranges::all_of(names, [&](WantedName* name) { return !name || attempt(*name); });
  };
  if (all_settle([](WantedName& name) { return name.settleOnImposed(); })) return;
  for (uint32_t tries = 0; tries < kMaxCounter; ++tries) {
    if (all_settle([counter = nextCounter()](WantedName& name) { return name.settleOnCounter(counter); })) return;
  }
}

// The names of `gen_tmpname_in` in `dir`, for buffers that were sized for `sized_for`.
char* namesIn(const char* dir, const char* sized_for, char* buf1, const char* ext1, char* buf2, const char* ext2,
              char* buf3, const char* ext3) {
  WantedName first(dir, ext1, sized_for);
  WantedName second(dir, ext2, sized_for);
  WantedName third(dir, ext3, sized_for);
  settle({&first, buf2 ? &second : nullptr, buf3 ? &third : nullptr});
  if (!first.fitsInto(buf1) || !second.fitsInto(buf2) || !third.fitsInto(buf3)) return nullptr;
  if (buf2) second.handOver(buf2);
  if (buf3) third.handOver(buf3);
  return first.handOver(buf1);
}

// Fills the end of `pattern` with digits of the process id and the counter, so that it names nothing that exists.
bool fillPattern(char* pattern, size_t digits_at) {
  constexpr size_t kProcessDigits = 2;
  constexpr size_t kCounterDigits = 4;
  const std::string process = base32(gen_getpid(), kProcessIdDigits).substr(kProcessIdDigits - kProcessDigits);
  for (uint32_t tries = 0; tries < kMaxCounter; ++tries) {
    std::strcpy(pattern + digits_at, (process + base32(nextCounter(), kCounterDigits)).c_str());
    if (!gen_exists(pattern)) return true;
  }
  return false;
}

}  // namespace

const char* gen_tmpdir(const char* fallback) {
  if (fallback || chosen_directory.empty()) {
    const char* dir = chooseDirectory(fallback);
    if (chosen_directory != dir) chosen_directory = dir;
  }
  return chosen_directory.c_str();
}

char* gen_tmpname_in(const char* dir, char* buf1, const char* ext1, char* buf2, const char* ext2, char* buf3,
                     const char* ext3) {
  return namesIn(dir, dir, buf1, ext1, buf2, ext2, buf3, ext3);
}

char* gen_tmpnames(const char* dir, char* buf1, const char* ext1, char* buf2, const char* ext2, char* buf3,
                   const char* ext3) {
  const OwnedString wanted(gen_strdup(dir));  // it may be the very text that the hook replaces
  const char* used = gen_tmpdir_hook(dir);
  return namesIn(used, wanted ? wanted.get() : used, buf1, ext1, buf2, ext2, buf3, ext3);
}

char* gen_tmpname(const char* dir, char* buf, const char* ext) {
  return gen_tmpnames(dir, buf, ext, nullptr, nullptr, nullptr, nullptr);
}

char* gen_tmpname2(const char* dir, char* buf, const char* ext, const char* dir2, const char* ext2) {
  // Either may be the very text that the hook replaces.
  const OwnedString wanted(gen_strdup(dir));
  const OwnedString second_dir(gen_strdup(dir2));
  const char* first_dir = gen_tmpdir_hook(dir);
  WantedName first(first_dir, ext, wanted ? wanted.get() : first_dir);
  WantedName second(second_dir ? second_dir.get() : first_dir, ext2, nullptr);
  settle({&first, &second});
  return first.handOver(buf);
}

char* gen_tmpname_beside(const char* path, const char* ext) {
  if (!path) return gen_tmpname(nullptr, nullptr, ext);
  return gen_tmpname_in(OwnedString(gen_dirname(path)).get(), nullptr, ext, nullptr, nullptr, nullptr, nullptr);
}

char* gen_tmpdirname(const char* dir) {
  constexpr std::string_view kDigits = "abcdefghijklmnopqrstuvwxyz0123456789";
  const char* parent = gen_tmpdir_hook(dir);
  for (const char high : kDigits) {
    for (const char low : kDigits) {
      char name[sizeof "tw0000aa"];
      std::snprintf(name, sizeof name, "tw%04X%c%c", static_cast<uint16_t>(gen_getpid()), high, low);
      OwnedString path = joinPath(parent, name);
      if (gen_statbuf status; gen_stat64(path.get(), &status) != 0) return path.release();
    }
  }
  return nullptr;
}

char* gen_mktmpdir(const char* dir, int mode) {
  OwnedString path(gen_tmpdirname(dir));
  return gen_mkdir_raw(path.get(), mode) == 0 ? path.release() : nullptr;
}

int gen_mkstemp(char* pattern) {
  constexpr std::string_view kPlaceholder = "XXXXXX";
  constexpr int kTries = 3;
  constexpr int kCreateExclusively = platform::kOpenReadWrite | platform::kOpenCreate | platform::kOpenExclusive;
  if (!viewOf(pattern).ends_with(kPlaceholder)) {
    errno = EINVAL;
    return -1;
  }
  const size_t digits_at = std::strlen(pattern) - kPlaceholder.size();
  for (int i = 0; i < kTries && fillPattern(pattern, digits_at); ++i) {
    const int descriptor = gen_open_direct(pattern, kCreateExclusively, kPrivateFileMode);
    if (descriptor >= 0) return descriptor;
  }
  kPlaceholder.copy(pattern + digits_at, kPlaceholder.size());
  return -1;
}

FILE* gen_mkstemp_fopen(char* pattern, const char* mode) {
  const int descriptor = mode ? gen_mkstemp(pattern) : -1;
  if (descriptor < 0) return nullptr;
  if (FILE* stream = platform::streamOfDescriptor(descriptor, mode)) return stream;

  const auto kept = keepErrno();
  platform::closeFile(descriptor);
  std::ignore = V_raw_remove(pattern);
  return nullptr;
}
