#pragma once

// Waiting for children by their process handles, which stay open. What happens goes into the host's log.

// Called just before a child that did not exit in time is killed.
using ut_wait_callback = void (*)(int handle, const char* name);

// True when the child has exited, or was killed. False when the time has run out and the child is left running,
// and when the wait itself fails (as for a handle that is not open). `name` and `callback` may be null.
bool ut_wait_for_child(int handle, const char* name, int timeout_ms, bool warn_if_no_exit, bool kill_if_no_exit,
                       ut_wait_callback callback);

struct ut_child_wait_record {
  int handle = 0;
  const char* name = nullptr;
  bool exited = false;  // set by the wait
};

// Each child has the whole time to itself.
void ut_wait_for_children(int count, ut_child_wait_record* children, int timeout_ms, bool warn_if_no_exit,
                          bool kill_if_no_exit);

// What both do with the result of `platform::waitFor`: true only for an exit, or a kill after a time-out.
bool ut_wait_for_helper(int handle, const char* name, int wait_result, int timeout_ms, bool warn, bool kill,
                        ut_wait_callback callback);

// The program's name, or a stand-in before start-up.
const char* ut_program_label();
