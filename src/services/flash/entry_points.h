#pragma once

#include <cstdint>

#include "services/servicerouter_proxy/hosting/host_func_listener.h"

// How a debugger uses the library. It calls these on one thread at a time, and may do so from inside its own callbacks.
//
// Host and service each write STP packets to a buffer of their own, which the other knows by four cells: the offset of
// the unread bytes, their number, the capacity and the data pointer. The reader takes all unread bytes and sets the
// length and then the start to 0. A writer tells the reader of new bytes by calling its notify callback with its id.
extern "C" {

// Creates the named service and returns its handle, 1 or more. The `host...` arguments describe the host's half of the
// pair, and the other `service...` arguments receive the other half. On failure the result is -1, and they receive
// nothing but null and 0. `libraryPath` is the name under which the library was loaded.
int64_t initializeService(const char* serviceName, int* hostWriteStart, int* hostWriteLength, int* hostWriteCapacity,
                          char** hostWriteData, STPNotifyCallback hostNotify, int hostTransportId,
                          int** serviceWriteStart, int** serviceWriteLength, int** serviceWriteCapacity,
                          char*** serviceWriteData, STPNotifyCallback* serviceNotify, int* serviceTransportId,
                          HostWakeCallback hostWake, int hostId, const char* libraryPath);

// Sends the service's negotiation message and waits for the host's. 1 when that has come, else 0.
int negotiate(int handle);

// Handles what the host has written, and then calls `hostWake` if output is still unread.
void driveIdle(int handle);

// Ends the service. From here on, neither side uses the other's cells or callbacks.
void shutdownService(int handle);
}

// Set by a static initialiser: `initializeService` refuses to work in a library whose initialisers have not run.
extern bool sharedObjectInitCalled;
