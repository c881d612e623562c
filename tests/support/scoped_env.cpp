#include "support/scoped_env.h"

#include <cstdlib>
#include <utility>

ScopedEnv::ScopedEnv(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
  if (const char* previous = std::getenv(name_.c_str())) previous_ = previous;
  set(value);
}

ScopedEnv::~ScopedEnv() { set(previous_); }

void ScopedEnv::set(const std::optional<std::string>& value) const {
#ifdef _WIN32
  _putenv_s(name_.c_str(), value.value_or("").c_str());
#else
  value ? setenv(name_.c_str(), value->c_str(), 1) : unsetenv(name_.c_str());
#endif
}
