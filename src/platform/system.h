#pragma once

#include <cstddef>
#include <cstdint>

// Clocks, the calling thread and the running process.
namespace platform {

// Milliseconds since the system started; it wraps.
uint32_t tickCount();
// The same in 64 bits, which do not wrap.
uint64_t tickCount64();
// The wall clock in units of 100 ns since 1601.
uint64_t wallClock();
uint64_t timeStampCounter();

void sleepMs(uint32_t ms);
void yieldProcessor();

// The system's code for why the thread's last call failed. On Linux it is errno.
uint32_t lastError();
void setLastError(uint32_t code);

// What the thread has stored in a slot of thread-local storage.
void* threadLocalValue(uint32_t index);

// One write to standard error that uses no buffer and no heap.
void writeStandardError(const char* text, size_t length);

int processId();
bool isProcessAlive(int pid);
bool setLowPriority(bool low);

// Asks for normal memory priority, unless the process has a priority class of its own.
void setNormalMemoryPriority();

// Files that are opened without a mode are binary from now on.
void setBinaryFileMode();

}  // namespace platform
