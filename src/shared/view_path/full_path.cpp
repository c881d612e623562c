#include "shared/view_path/full_path.h"

#include <cstring>

#include "shared/core/allocation.h"
#include "shared/paths/resolve.h"
#include "shared/text/duplicate.h"
#include "shared/view_path/view_path.h"

char* fullPathUnlessViewed(const char* path) { return V_is_active() ? gen_strdup(path) : gen_getfullpathname(path); }

char* gen_fullpath_into(const char* path, char* buffer) {
  if (!path || !buffer) return nullptr;
  const OwnedString full(fullPathUnlessViewed(path));
  if (std::strlen(full.get()) < kFullPathSize) return std::strcpy(buffer, full.get());
  *buffer = '\0';
  return nullptr;
}
