#include "shared/paths/resolve.h"

#include "platform/directories.h"
#include "shared/paths/path_syntax.h"
#include "shared/text/duplicate.h"

char* gen_getfullpathname(const char* path) {
  if (!path) return nullptr;
  auto full = platform::fullPathName(path);
  if (!full || full->size() >= kFullPathSize) return gen_strdup(path);
  if (full->size() > 2 && hasDrivePrefix(*full)) full->front() = toAsciiUpper(full->front());
  return newCString(*full);
}
