#include "shared/directories/move.h"

#include <tuple>

#include "platform/directories.h"
#include "platform/file_status.h"
#include "shared/core/host_info.h"
#include "shared/directories/dirwalk.h"
#include "shared/directories/remove.h"
#include "shared/files/copy.h"
#include "shared/files/error_number.h"
#include "shared/files/status.h"
#include "shared/files/temporary.h"
#include "shared/paths/components.h"
#include "shared/paths/join.h"
#include "shared/text/compare.h"

namespace {

bool isFile(const char* path) { return platform::kindOfEntry(path) == platform::EntryKind::kFile; }

// The target steps aside, and comes back when the rename fails. For a target that cannot be replaced in one step.
int renameOverFile(const char* from, const char* to) {
  const OwnedString aside(gen_tmpname_beside(to, "old"));
  if (!aside || platform::renameFile(to, aside.get()) != 0) return -1;
  if (platform::renameFile(from, to) == 0) {
    std::ignore = gen_remove_force(aside.get());
    return 0;
  }
  const auto kept = keepErrno();
  std::ignore = platform::renameFile(aside.get(), to);
  return -1;
}

// For a target that no rename can replace, as Windows keeps one that is open. Its old contents wait beside it until
// the new ones are whole, and stay there when even putting them back fails.
bool copiedInPlace(const char* from, const char* to) {
  if (platform::testAccess(to, platform::kAccessWrite) != 0) return false;
  const OwnedString old(gen_tmpname_beside(to, "old"));
  if (!old || gen_copyfile(to, old.get()) != 0) return false;
  if (gen_copyfile(from, to) == 0) {
    std::ignore = gen_remove_force(old.get());
    return true;
  }
  const auto kept = keepErrno();
  if (gen_copyfile(old.get(), to) == 0) std::ignore = gen_remove_force(old.get());
  return false;
}

// The copy is made beside the target and replaces it only when it is whole, so a failure leaves the old target.
bool copiedOver(const char* from, const char* to) {
  if (gen_isdir(to) != 0) return false;
  const OwnedString fresh(gen_tmpname_beside(to, "new"));
  if (!fresh || gen_copyfile(from, fresh.get()) != 0) return false;
  if (gen_rename(fresh.get(), to) == 0) return true;
  const bool copied = copiedInPlace(fresh.get(), to);
  const auto kept = keepErrno();
  std::ignore = gen_remove_force(fresh.get());
  return copied;
}

}  // namespace

int gen_rename(const char* from, const char* to) {
  if (gen_isdir(from) != 0 || gen_isdir(to) != 0) return -1;
  if (platform::replaceFile(from, to) == 0) return 0;
  if (!isFile(from) || !isFile(to)) return -1;
  return platform::isSameFile(from, to) ? 0 : renameOverFile(from, to);
}

int gen_rename_transacted(const char* from, const char* to) {
  if (from && to && gen_os_at_least_vista() && platform::replaceFileTransacted(from, to)) return 0;
  return gen_rename(from, to);
}

int gen_move(const char* from, const char* to) {
  if (gen_rename(from, to) == 0) return 0;
  if (!copiedOver(from, to)) return -1;
  std::ignore = gen_remove_force(from);  // the file has arrived, even if one of a lower node cannot leave
  return 0;
}

int gen_move_files(const char* source_dir, const char* target_dir, const char* ext) {
  return forEachFile(source_dir, gen_streq(ext, "*") ? nullptr : ext, [&](const char* path) {
    return gen_move(path, joinPath(target_dir, gen_lastcomponent(path)).get()) == 0;
  });
}
