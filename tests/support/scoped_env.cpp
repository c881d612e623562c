#include "support/scoped_env.h"

#include <cstdlib>
#include <utility>

#include "support/system.h"

ScopedEnv::ScopedEnv(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
  if (const char* previous = std::getenv(name_.c_str())) previous_ = previous;
  set(value);
}

ScopedEnv::~ScopedEnv() { set(previous_); }

void ScopedEnv::set(const std::optional<std::string>& value) const { setEnvironmentVariable(name_, value); }
