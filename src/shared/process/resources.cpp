#include "shared/process/resources.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/process.h"
#include "platform/system.h"
#include "shared/core/environment.h"
#include "shared/core/fatal.h"
#include "shared/core/host_info.h"
#include "shared/switches/gen_switch.h"

GEN_SWITCH(HostProcessorsEnvVariable, true);

int gen_num_host_processors() {
  const char* setting = gen_switch_get(&HostProcessorsEnvVariable) ? gen_getenv("TWK_NUM_HOST_PROCESSORS", "") : "";
  const long long wanted = std::strtoll(setting, nullptr, 0);
  return wanted > 0 ? static_cast<int>(std::min<long long>(wanted, INT_MAX)) : platform::processorCount();
}

void gen_set_cpu_time_limit(uint64_t seconds) {
  using enum platform::CpuLimitFailure;
  const std::string job = "TWK_SET_CPU_TIME_LIMIT_" + std::to_string(gen_getpid());
  switch (platform::limitCpuTime(job.c_str(), seconds)) {
    case kNone: return;
    case kCreate: return gen_fatal(1, "could not create a job object");
    case kAssign: return gen_fatal(1, "could not assign process to a job object");
    case kQuery: return gen_fatal(1, "could not query information of job object: %d", platform::lastError());
    case kSet: return gen_fatal(1, "could not set information of job object: %d", platform::lastError());
  }
}
