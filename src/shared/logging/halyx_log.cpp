#include "shared/logging/halyx_log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "shared/core/varargs.h"
#include "shared/format/printf.h"

constinit halyx_log_scope halyx_stack_scope = {"Stack"};

namespace {

using enum HalyxType::Code;

constexpr uint32_t kSecond = 1;
constexpr int kLongestText = 16384;

void write(const char* category, const void* data, uint32_t type) { halyx_client_write(category, data, type, 0); }

struct HostFree {
  void operator()(void* block) const {
    if (halyx_host.free) halyx_host.free(block);
  }
};

template <typename T>
using HostBlock = std::unique_ptr<T, HostFree>;

// Null when the host gives no memory.
template <typename T>
HostBlock<T> hostAlloc(size_t count) {
  return HostBlock<T>(halyx_host.alloc ? static_cast<T*>(halyx_host.alloc(count, sizeof(T))) : nullptr);
}

// Formats, and calls `log` with the text; with null when nobody would see it.
template <typename Log>
void withText(const char* format, va_list arguments, Log log) {
  if (!halyx_log_is_registered()) return log(nullptr);
  if (format && std::strcmp(format, "%s") == 0) {
    COPY_OF_ARGUMENTS(cursor, arguments);
    return log(va_arg(cursor, const char*));
  }
  const ScopedValue keep_errno(errno, errno);
  char start[128];
  const int needed = gen_vsnprintf(start, sizeof start, format, arguments);
  if (needed >= 0 && needed < std::ssize(start)) return log(start);

  const size_t size = (needed < 0 ? kLongestText : std::min(needed, kLongestText)) + 1;
  const HostBlock<char> whole = hostAlloc<char>(size);
  if (whole) gen_vsnprintf(whole.get(), size, format, arguments);
  log(whole ? whole.get() : start);
}

}  // namespace

void halyx_log_int32(const char* category, int32_t value) { write(category, &value, kInt32); }
void halyx_log_int32_alt(const char* category, int32_t value) { write(category, &value, kInt32Alt); }
void halyx_log_float(const char* category, float value) { write(category, &value, kFloat); }
void halyx_log_int64(const char* category, int64_t value) { write(category, &value, kInt64); }
void halyx_log_int64_alt(const char* category, int64_t value) { write(category, &value, kInt64Alt); }
void halyx_log_double(const char* category, double value) { write(category, &value, kDouble); }
void halyx_log_string(const char* category, const char* text) { write(category, text, kText); }

void halyx_log_printf(const char* category, const char* format, ...) {
  VARIABLE_ARGUMENTS(arguments, format);
  halyx_log_vprintf(category, format, arguments);
}

void halyx_log_vprintf(const char* category, const char* format, va_list arguments) {
  withText(format, arguments, [&](const char* text) { halyx_log_string(category, text); });
}

void halyx_log2_int32(const char* category, int32_t value) { write(category, &value, kInt32 + kSecond); }
void halyx_log2_int32_alt(const char* category, int32_t value) { write(category, &value, kInt32Alt + kSecond); }
void halyx_log2_float(const char* category, float value) { write(category, &value, kFloat + kSecond); }
void halyx_log2_int64(const char* category, int64_t value) { write(category, &value, kInt64 + kSecond); }
void halyx_log2_int64_alt(const char* category, int64_t value) { write(category, &value, kInt64Alt + kSecond); }
void halyx_log2_double(const char* category, double value) { write(category, &value, kDouble + kSecond); }
void halyx_log2_string(const char* category, const char* text) { write(category, text, kText + kSecond); }

void halyx_log2_printf(const char* category, const char* format, ...) {
  VARIABLE_ARGUMENTS(arguments, format);
  halyx_log2_vprintf(category, format, arguments);
}

void halyx_log2_vprintf(const char* category, const char* format, va_list arguments) {
  withText(format, arguments, [&](const char* text) { halyx_log2_string(category, text); });
}

void halyx_log_marker(int32_t value, int set) { write(nullptr, &value, set ? kMarkerSet : kMarkerCleared); }

void halyx_scope_enter(halyx_log_scope* scope, const char* text) {
  if (scope) halyx_client_write(scope->category, text, kScopeEnter, ++scope->depth);
}

void halyx_scope_enter_printf(halyx_log_scope* scope, const char* format, ...) {
  VARIABLE_ARGUMENTS(arguments, format);
  halyx_scope_enter_vprintf(scope, format, arguments);
}

void halyx_scope_enter_vprintf(halyx_log_scope* scope, const char* format, va_list arguments) {
  withText(format, arguments, [&](const char* text) { halyx_scope_enter(scope, text); });
}

void halyx_scope_exit(halyx_log_scope* scope) { halyx_scope_exit_text(scope, nullptr); }

void halyx_scope_exit_text(halyx_log_scope* scope, const char* text) {
  if (scope && scope->depth > 0) halyx_client_write(scope->category, text, kScopeExit, scope->depth--);
}

void halyx_scope_exit_printf(halyx_log_scope* scope, const char* format, ...) {
  VARIABLE_ARGUMENTS(arguments, format);
  halyx_scope_exit_vprintf(scope, format, arguments);
}

void halyx_scope_exit_vprintf(halyx_log_scope* scope, const char* format, va_list arguments) {
  withText(format, arguments, [&](const char* text) { halyx_scope_exit_text(scope, text); });
}

halyx_log_scope* halyx_scope_create(const char* name) {
  HostBlock<halyx_log_scope> scope = name ? hostAlloc<halyx_log_scope>(1) : nullptr;
  HostBlock<char> category = scope ? hostAlloc<char>(std::strlen(name) + 1) : nullptr;
  if (!category) return nullptr;
  scope->category = std::strcpy(category.release(), name);
  return scope.release();
}

void halyx_scope_destroy(halyx_log_scope* scope) {
  if (!scope || !halyx_host.free) return;
  halyx_host.free(const_cast<char*>(scope->category));
  halyx_host.free(scope);
}
