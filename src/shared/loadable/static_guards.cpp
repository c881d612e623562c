// The guards of function-local statics, for a loadable library. The C++ runtime's own lock a mutex that the thread
// library sets up once per thread that it did not start itself, with an event and a thread handle that it closes only
// when that thread ends: a host thread that outlives the library keeps them, one pair for each load. These spin
// instead. Statics are set up on the host's thread, so another thread seldom waits, and never for long.

#include <cxxabi.h>

#include <atomic>
#include <thread>

namespace {

// The first byte of a guard says that its static is set up, as the compiler's own check reads it; the second that a
// thread is setting it up.
struct Guard {
  explicit Guard(__cxxabiv1::__guard* guard) : bytes(reinterpret_cast<unsigned char*>(guard)) {}

  std::atomic_ref<unsigned char> done() const { return std::atomic_ref(bytes[0]); }
  std::atomic_ref<unsigned char> busy() const { return std::atomic_ref(bytes[1]); }

  unsigned char* bytes;
};

}  // namespace

namespace __cxxabiv1 {

// 1 when the caller is to set the static up, and then release or abort; 0 when it is set up already.
extern "C" int __cxa_guard_acquire(__guard* guard) {
  const Guard state(guard);
  for (;;) {
    if (state.done().load(std::memory_order_acquire)) return 0;
    unsigned char idle = 0;
    if (state.busy().compare_exchange_weak(idle, 1, std::memory_order_acquire)) {
      if (!state.done().load(std::memory_order_acquire)) return 1;
      state.busy().store(0, std::memory_order_release);
      return 0;
    }
    std::this_thread::yield();
  }
}

extern "C" void __cxa_guard_release(__guard* guard) {
  const Guard state(guard);
  state.done().store(1, std::memory_order_release);
  state.busy().store(0, std::memory_order_release);
}

// The set-up threw: the next caller tries again.
extern "C" void __cxa_guard_abort(__guard* guard) { Guard(guard).busy().store(0, std::memory_order_release); }

}  // namespace __cxxabiv1
