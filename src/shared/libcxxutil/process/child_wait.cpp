#include "shared/libcxxutil/process/child_wait.h"

#include "platform/process.h"
#include "shared/core/allocation.h"
#include "shared/core/program.h"
#include "shared/format/printf.h"
#include "shared/logging/halyx_log.h"

namespace {

constexpr const char* kCategory = "ut_waitpid";

const char* wordFor(bool flag) { return flag ? "true" : "false"; }

int waitFor(int handle, int timeout_ms) {
  const platform::Waitable process = {handle};
  return platform::waitFor({&process, 1}, /*all=*/false, timeout_ms);
}

}  // namespace

bool ut_wait_for_child(int handle, const char* name, int timeout_ms, bool warn_if_no_exit, bool kill_if_no_exit,
                       ut_wait_callback callback) {
  halyx_log_printf(kCategory, "ut_wait_for_child: pid=%d,name='%s', timeout=%d, warn_if_no_exit=%s, kill_if_no_exit=%s",
                   handle, name, timeout_ms, wordFor(warn_if_no_exit), wordFor(kill_if_no_exit));
  return ut_wait_for_helper(handle, name ? name : "", waitFor(handle, timeout_ms), timeout_ms, warn_if_no_exit,
                            kill_if_no_exit, callback);
}

void ut_wait_for_children(int count, ut_child_wait_record* children, int timeout_ms, bool warn_if_no_exit,
                          bool kill_if_no_exit) {
  halyx_log_printf(kCategory, "ut_wait_for_children: num_children=%d,timeout=%d,warn_if_no_exit=%s,kill_if_no_exit=%s",
                   count, timeout_ms, wordFor(warn_if_no_exit), wordFor(kill_if_no_exit));
  for (int i = 0; i < count; ++i) {
    auto& [handle, name, exited] = children[i];
    halyx_log_printf(kCategory, "ut_wait_for_children: WaitForSingleObject(%d,%d)", handle, timeout_ms);
    const int result = waitFor(handle, timeout_ms);
    halyx_log_printf(kCategory, "ut_wait_for_children: WaitForSingleObject(%d,%d) returns %d", handle, timeout_ms,
                     result);
    exited |= ut_wait_for_helper(handle, name, result, timeout_ms, warn_if_no_exit, kill_if_no_exit, nullptr);
  }
}

bool ut_wait_for_helper(int handle, const char* name, int wait_result, int timeout_ms, bool warn, bool kill,
                        ut_wait_callback callback) {
  if (wait_result == 0) {
    halyx_log_printf(kCategory, "%s (handle=%d) exited", name, handle);
    return true;
  }
  if (wait_result != platform::kWaitTimedOut) {
    // The wait itself failed, so nothing is known of the child.
    halyx_log_printf(kCategory, "%s (handle=%d) wait returned %d", name, handle, wait_result);
    return false;
  }
  if (warn) {
    const OwnedString line(gen_asprintf("%s: %s (handle=%d) took more than %d msecs to shut down%s\n",
                                        ut_program_label(), name, handle, timeout_ms,
                                        kill ? ", terminating process" : ""));
    std::fputs(line.get(), stderr);
    halyx_log_string(kCategory, line.get());
  }
  if (!kill) return false;
  if (callback) callback(handle, name);
  halyx_log_printf(kCategory, "TerminateProcess(%d)", handle);
  platform::terminateProcess(handle);
  return true;
}

const char* ut_program_label() { return gen_getprogname() ? gen_getprogname() : "VARNO"; }
