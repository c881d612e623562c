#pragma once

#include <cstdarg>

#include "shared/core/scope_guard.h"

// Declares `name`, the variable arguments behind the parameter `last`, for the rest of the scope.
#define VARIABLE_ARGUMENTS(name, last) \
  va_list name;                        \
  va_start(name, last);                \
  const ScopeGuard name##_end([&] { va_end(name); })

// Declares `name`, a copy of an argument list, for the rest of the scope.
#define COPY_OF_ARGUMENTS(name, source) \
  va_list name;                         \
  va_copy(name, source);                \
  const ScopeGuard name##_end([&] { va_end(name); })
