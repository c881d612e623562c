#pragma once

#include <cstdint>

// The processors to plan work for: TWK_NUM_HOST_PROCESSORS when that is a positive number, else the machine's.
int gen_num_host_processors();

// Has the system end this process once it has used so much processor time. A failure is fatal.
void gen_set_cpu_time_limit(uint64_t seconds);
