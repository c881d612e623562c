#include "shared/libcxxutil/process/change_dir.h"

#include "shared/core/allocation.h"
#include "shared/directories/absolute_path.h"
#include "shared/directories/create.h"
#include "shared/directories/user_directories.h"
#include "shared/text/ascii.h"
#include "shared/view_path/operations.h"

UTChangeDir::UTChangeDir() : saved_directory_(viewOf(gen_getcwd())) {}

UTChangeDir::~UTChangeDir() { static_cast<void>(V_chdir(saved_directory_.c_str())); }

void UTChangeDir::change(const char* directory, bool create) {
  if (!directory) return;
  const OwnedString absolute(gen_abspath(directory));
  // When this fails, so does the change.
  if (create) static_cast<void>(gen_mkdir_recursive(absolute.get(), 0777));
  failed_ = !absolute || V_chdir(absolute.get()) == -1;
}
