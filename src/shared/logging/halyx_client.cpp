#include "shared/logging/halyx_client.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/system.h"
#include "shared/core/scope_guard.h"

constinit halyx_log_registration halyx_host;

namespace {

constexpr int kInterfaceVersion = 4;
constexpr uint8_t kFirstVersionWithWriter = 3;
constexpr size_t kMostCategoryWords = 64;
constexpr size_t kMostTextWords = 4096;

struct ThreadKey {
  bool queried = false;
  uint32_t* index = nullptr;
  HalyxContextGetter getter = nullptr;
} thread_key;

halyx_log_context* findContext() {
  if (!thread_key.index) return nullptr;
  if (thread_key.getter) return thread_key.getter(*thread_key.index);
  return static_cast<halyx_log_context*>(platform::threadLocalValue(*thread_key.index));
}

[[gnu::noinline]] halyx_log_context* createContext() {
  halyx_log_context* context = halyx_host.createThreadContext ? halyx_host.createThreadContext() : nullptr;
  if (!context) return nullptr;
  if (!thread_key.queried && halyx_host.queryThreadKey) {
    const ScopedValue keep_errno(errno, errno);
    halyx_host.queryThreadKey(&thread_key.index, &thread_key.getter);
    thread_key.queried = true;
  }
  context->busy = false;
  return context;
}

// Every record looks its context up, so the lookup is inline in the writer and only making a context is a call.
[[gnu::always_inline]] inline halyx_log_context* threadContext() {
  halyx_log_context* context = findContext();
  return context ? context : createContext();
}

// One record on its way into the thread's buffer; its type ends it. It is false, and dropped, when there is no context
// or the thread is in the middle of another.
class Record {
 public:
  [[gnu::always_inline]] explicit Record(uint32_t type) : type_(type) {
    const ScopeGuard keep_error([code = platform::lastError()] { platform::setLastError(code); });
    halyx_log_context* context = threadContext();
    if (!context || context->busy) return;
    context_ = context;
    context->busy = true;
    if (context->cur > context->limit) context->wrap = std::exchange(context->cur, context->start);
    next_ = context->cur;
    putTimeStamp();
  }

  ~Record() {
    if (!context_) return;
    put(type_);
    context_->cur = next_;
    context_->busy = false;
  }

  explicit operator bool() const { return context_; }

  void put(uint32_t word) { *next_++ = word; }

  void putWords(const void* data, size_t words) {
    std::memcpy(next_, data, words * sizeof *next_);
    next_ += words;
  }

  // Up to the word with the NUL. Returns the bytes that it took.
  uint32_t putString(const char* text, size_t most_words) {
    if (!text) return 0;
    // A C string ends, so it is measured whole: for the short texts of most records that is quicker than a bound.
    const std::string_view kept = std::string_view(text).substr(0, most_words * sizeof *next_ - 1);
    const size_t words = kept.size() / sizeof *next_ + 1;
    next_[words - 1] = 0;
    std::memcpy(next_, kept.data(), kept.size());
    next_ += words;
    return words * sizeof *next_;
  }

 private:
  void putTimeStamp() {
    const uint64_t now = platform::timeStampCounter();
    if (now >> 32 != context_->tscHigh) {
      put(std::exchange(context_->tscHigh, now >> 32));
      put(HalyxType::kClockHigh);
    }
    put(static_cast<uint32_t>(now));
  }

  uint32_t type_;
  halyx_log_context* context_ = nullptr;
  uint32_t* next_ = nullptr;
};

// Kept out of line, so that a call with nobody listening costs no more than its tests.
[[gnu::noinline]] void encode(const char* category, const void* data, uint32_t type, uint32_t depth) {
  Record record(type);
  if (!record) return;
  if (type == HalyxType::kMarkerSet || type == HalyxType::kMarkerCleared) return record.putWords(data, 1);

  const uint32_t category_bytes = record.putString(category, kMostCategoryWords);
  if (type >= HalyxType::kInt32 && type < HalyxType::kScopeEnter) {
    record.putWords(data, type < HalyxType::kInt64 ? 1 : 2);
    return record.put(category_bytes);
  }
  record.put(record.putString(static_cast<const char*>(data), kMostTextWords) << 16 | category_bytes);
  if (type == HalyxType::kScopeEnter || type == HalyxType::kScopeExit) record.put(depth);
}

void encodeAddress(uint32_t type, uint64_t address) {
  if (Record record{type}) record.putWords(&address, 2);
}

void encodeHook(uint32_t type, const void* caller) {
  if (halyx_host.hookFlag) *halyx_host.hookFlag = 1;
  encodeAddress(type, reinterpret_cast<uintptr_t>(caller));
}

}  // namespace

int HALYX_GetSharedLibraryLoggingVersion() { return kInterfaceVersion; }

// An older record is shorter, so it is read field by field.
void HALYX_SharedLibraryRegistrationCallbackV2(const halyx_log_registration* registration) {
  if (!registration) return;
  halyx_client_register_v1(registration->createThreadContext, registration->queryThreadKey);
  halyx_host.hookFlag = registration->hookFlag;
  halyx_host.free = registration->free;
  halyx_host.alloc = registration->alloc;
  if (registration->version >= kFirstVersionWithWriter) halyx_host.writeRecord = registration->writeRecord;
}

void halyx_client_register_v1(halyx_log_context* (*create_thread_context)(),
                              void (*query_thread_key)(uint32_t**, HalyxContextGetter*)) {
  // The key of other callbacks may no longer exist.
  if (query_thread_key != halyx_host.queryThreadKey) thread_key = {};
  halyx_host.createThreadContext = create_thread_context;
  halyx_host.queryThreadKey = query_thread_key;
}

halyx_log_context* halyx_client_thread_context() { return threadContext(); }

void halyx_client_write(const char* category, const void* data, uint32_t type, uint32_t depth) {
  if (halyx_host.writeRecord) {
    halyx_host.writeRecord(category, data, type, depth);
  } else if (halyx_host.createThreadContext) {
    encode(category, data, type, depth);
  }
}

[[gnu::noinline]] void halyx_client_enter_hook() { encodeHook(HalyxType::kFunctionEnter, __builtin_return_address(0)); }
[[gnu::noinline]] void halyx_client_exit_hook() { encodeHook(HalyxType::kFunctionExit, __builtin_return_address(0)); }
void halyx_client_exit_value(uint32_t value) { encodeAddress(HalyxType::kFunctionExit, value); }
