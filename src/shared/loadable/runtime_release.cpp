// A loadable library has its own copy of the C++ runtime, which takes 71 KB for exceptions at load and never gives them
// back. A debugger may load and unload the driver many times.

namespace __gnu_cxx {
void __freeres() noexcept;
}

namespace {

// Constructed first, so destroyed last.
[[gnu::init_priority(101)]] const struct RuntimeRelease {
  ~RuntimeRelease() { __gnu_cxx::__freeres(); }
} runtime_release;

}  // namespace
