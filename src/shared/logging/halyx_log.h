#pragma once

#include <cstdarg>
#include <cstdint>

#include "shared/logging/halyx_client.h"

// Records for the host's trace log. Until the host has registered, every call does nothing. A category is never null.

// Whether anybody would see a record; when not, do not prepare one.
inline bool halyx_log_is_registered() { return halyx_host.writeRecord || halyx_host.createThreadContext; }

void halyx_log_int32(const char* category, int32_t value);
void halyx_log_int32_alt(const char* category, int32_t value);
void halyx_log_float(const char* category, float value);
void halyx_log_int64(const char* category, int64_t value);
void halyx_log_int64_alt(const char* category, int64_t value);
void halyx_log_double(const char* category, double value);
void halyx_log_string(const char* category, const char* text);
void halyx_log_printf(const char* category, const char* format, ...);
void halyx_log_vprintf(const char* category, const char* format, va_list arguments);

// The same records as the second family.
void halyx_log2_int32(const char* category, int32_t value);
void halyx_log2_int32_alt(const char* category, int32_t value);
void halyx_log2_float(const char* category, float value);
void halyx_log2_int64(const char* category, int64_t value);
void halyx_log2_int64_alt(const char* category, int64_t value);
void halyx_log2_double(const char* category, double value);
void halyx_log2_string(const char* category, const char* text);
void halyx_log2_printf(const char* category, const char* format, ...);
void halyx_log2_vprintf(const char* category, const char* format, va_list arguments);

void halyx_log_marker(int32_t value, int set);

inline halyx_log_context* halyx_log_thread_context() { return halyx_client_thread_context(); }
inline void halyx_log_reserved() {}

// Records that nest. Each exit carries the depth of its enter. A null scope is ignored, and so is an exit too many.
struct halyx_log_scope {
  const char* category = nullptr;
  uint32_t depth = 0;
};
extern halyx_log_scope halyx_stack_scope;

void halyx_scope_enter(halyx_log_scope* scope, const char* text);
void halyx_scope_enter_printf(halyx_log_scope* scope, const char* format, ...);
void halyx_scope_enter_vprintf(halyx_log_scope* scope, const char* format, va_list arguments);
void halyx_scope_exit(halyx_log_scope* scope);
void halyx_scope_exit_text(halyx_log_scope* scope, const char* text);
void halyx_scope_exit_printf(halyx_log_scope* scope, const char* format, ...);
void halyx_scope_exit_vprintf(halyx_log_scope* scope, const char* format, va_list arguments);

// A scope in the host's memory; null for a null name, or when the host gives none.
[[nodiscard]] halyx_log_scope* halyx_scope_create(const char* name);
void halyx_scope_destroy(halyx_log_scope* scope);

// Keeps `halyx_stack_scope` entered while it lives.
class [[nodiscard]] StackScope {
 public:
  explicit StackScope(const char* text) { halyx_scope_enter(&halyx_stack_scope, text); }
  StackScope(const char* format, const char* text) { halyx_scope_enter_printf(&halyx_stack_scope, format, text); }
  ~StackScope() { halyx_scope_exit(&halyx_stack_scope); }
  StackScope(const StackScope&) = delete;
  StackScope& operator=(const StackScope&) = delete;
};
