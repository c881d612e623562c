#pragma once

#include <windows.h>

#include "platform/handles.h"

namespace platform {

// Widening keeps the sign, so kNoHandle is INVALID_HANDLE_VALUE.
inline HANDLE toNative(Handle handle) { return LongToHandle(handle); }
inline Handle fromNative(HANDLE handle) { return handle ? HandleToLong(handle) : kNoHandle; }

}  // namespace platform
