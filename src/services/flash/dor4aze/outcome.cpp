#include "services/flash/dor4aze/outcome.h"

#include <cstdarg>

#include "shared/format/printf.h"

void Outcome::fail(int32_t id, const char* format, ...) {
  if (failed()) return;
  record_.id = id;
  va_list arguments;
  va_start(arguments, format);
  gen_vsnprintf(record_.str, sizeof record_.str, format, arguments);
  va_end(arguments);
}

void Outcome::add(const einfo& step) {
  if (!failed() && step.id != 0) record_ = step;
}
