#pragma once

#include "shared/logging/halyx_records.h"

// The link to the host's log. Any thread may write, each into its own context; register before any does.

extern "C" {
int HALYX_GetSharedLibraryLoggingVersion();
// May be called again, to replace the callbacks.
void HALYX_SharedLibraryRegistrationCallbackV2(const halyx_log_registration* registration);
}

// The older form of registration.
void halyx_client_register_v1(halyx_log_context* (*create_thread_context)(),
                              void (*query_thread_key)(uint32_t**, HalyxContextGetter*));

// The callbacks in force; all null before registration.
extern halyx_log_registration halyx_host;

// The calling thread's context, which the host makes on first use; null when it does not.
halyx_log_context* halyx_client_thread_context();

// Hands a record to the host's writer, or else encodes it. `data` is the value or the text, and `depth` a scope's.
void halyx_client_write(const char* category, const void* data, uint32_t type, uint32_t depth);

// For instrumented functions: records with the caller's address, or with `value` in its place.
void halyx_client_enter_hook();
void halyx_client_exit_hook();
void halyx_client_exit_value(uint32_t value);
