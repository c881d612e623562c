#include <cstdint>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <vector>

#include "host/library.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace sim {
namespace {

#ifdef _WIN32
void* openModule(const char* path) { return LoadLibraryA(path); }
void closeModule(void* module) { FreeLibrary(static_cast<HMODULE>(module)); }
void* findExport(void* module, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}
#else
void* openModule(const char* path) { return dlopen(path, RTLD_NOW | RTLD_LOCAL); }
void closeModule(void* module) { dlclose(module); }
void* findExport(void* module, const char* name) { return dlsym(module, name); }
#endif

using Callback = void (*)(int);
using InitializeService = int64_t(const char*, int*, int*, int*, char**, Callback, int, int**, int**, int**, char***,
                                  Callback*, int*, Callback, int, const char*);

// Both halves of one loopback pair.
struct Loopback {
  void write(std::string_view bytes) {
    if (length == 0) buffer.clear();
    buffer += bytes;
    data = buffer.data();
    length += static_cast<int>(bytes.size());
    capacity = static_cast<int>(buffer.size());
  }

  std::string buffer;
  int start = 0;
  int length = 0;
  int capacity = 0;
  char* data = nullptr;

  int* service_start = nullptr;
  int* service_length = nullptr;
  int* service_capacity = nullptr;
  char** service_data = nullptr;
  Callback service_notify = nullptr;
  int service_id = 0;

  int id = 0;
  Library::Receiver receiver;
};

// The callbacks carry only a number.
std::map<int, Loopback*> loopbacks_by_id;

void takeServiceOutput(int id) {
  const auto found = loopbacks_by_id.find(id);
  if (found == loopbacks_by_id.end() || *found->second->service_length == 0) return;
  const Loopback& loopback = *found->second;
  const std::string bytes(*loopback.service_data + *loopback.service_start, *loopback.service_length);
  *loopback.service_length = 0;
  *loopback.service_start = 0;
  loopback.receiver(bytes);
}

Library::LogSink log_sink;

struct LogRegistration {
  uint8_t version = 4;
  void* (*create_thread_context)() = [] { return static_cast<void*>(nullptr); };
  void (*query_thread_key)(uint32_t**, void**) = [](uint32_t**, void**) {};
  uint8_t* hook_flag = nullptr;
  void (*free)(void*) = std::free;
  void* (*alloc)(size_t, size_t) = std::calloc;
  void* unused = nullptr;
  void (*write_record)(const char*, const void*, uint32_t, uint32_t) = nullptr;
};

void writeLogRecord(const char* category, const void* data, uint32_t type, uint32_t) {
  const bool has_text = type == 4 || type == 5 || type == 18 || type == 19;
  if (has_text && data && log_sink) log_sink(category, static_cast<const char*>(data));
}

class LoadedLibrary : public Library {
 public:
  explicit LoadedLibrary(std::string path) : path_(std::move(path)), module_(openModule(path_.c_str()), closeModule) {
    if (!module_) throw std::runtime_error("cannot load " + path_);
  }

  ~LoadedLibrary() override {
    if (logging_) log_sink = nullptr;
    while (!open_.empty()) LoadedLibrary::shutdownService(open_.begin()->first);
  }

  int registerLogging(LogSink sink) override {
    static uint8_t hook_flag = 0;
    const LogRegistration registration{.hook_flag = &hook_flag, .write_record = writeLogRecord};
    log_sink = std::move(sink);
    logging_ = true;
    const int version = entry<int()>("HALYX_GetSharedLibraryLoggingVersion")();
    entry<void(const LogRegistration*)>("HALYX_SharedLibraryRegistrationCallbackV2")(&registration);
    return version;
  }

  int initializeService(const std::string& name, Receiver receiver) override {
    static int last_id = 0;
    Loopback& pair = *all_.emplace_back(std::make_unique<Loopback>());
    pair.id = ++last_id;
    pair.receiver = std::move(receiver);
    const auto handle = static_cast<int>(entry<InitializeService>("initializeService")(
        name.c_str(), &pair.start, &pair.length, &pair.capacity, &pair.data, takeServiceOutput, pair.id,
        &pair.service_start, &pair.service_length, &pair.service_capacity, &pair.service_data, &pair.service_notify,
        &pair.service_id, takeServiceOutput, pair.id, path_.c_str()));
    if (handle > 0) open_[handle] = loopbacks_by_id[pair.id] = &pair;
    return handle;
  }

  bool negotiate(int handle) override { return entry<int(int)>("negotiate")(handle) == 1; }
  void driveIdle(int handle) override { entry<void(int)>("driveIdle")(handle); }

  void shutdownService(int handle) override {
    if (const auto closed = open_.extract(handle)) loopbacks_by_id.erase(closed.mapped()->id);
    entry<void(int)>("shutdownService")(handle);
  }

  void write(int handle, std::string_view bytes) override {
    if (open_.contains(handle)) open_[handle]->write(bytes);
  }

 private:
  template <typename Function>
  Function* entry(const char* name) const {
    void* address = findExport(module_.get(), name);
    if (!address) throw std::runtime_error(path_ + " does not export " + name);
    return reinterpret_cast<Function*>(address);
  }

  std::string path_;
  std::vector<std::unique_ptr<Loopback>> all_;  // a service may be shut down from inside its own receiver
  std::map<int, Loopback*> open_;               // by handle
  bool logging_ = false;
  std::unique_ptr<void, void (*)(void*)> module_;
};

}  // namespace

std::unique_ptr<Library> loadLibrary(const std::string& path) { return std::make_unique<LoadedLibrary>(path); }

}  // namespace sim
