#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace sim {

// A service library as a debugger holds it: its exports, and the loopback cells of each service. Destroying it unloads
// the library.
class Library {
 public:
  // Takes what a service has written. It runs inside the library and may call back into it.
  using Receiver = std::function<void(std::string_view bytes)>;
  using LogSink = std::function<void(std::string_view category, std::string_view text)>;

  virtual ~Library() = default;

  // Registers logging; `sink` gets the records that have a text. Returns the library's logging version.
  virtual int registerLogging(LogSink sink) = 0;

  // The new service's handle, or -1.
  virtual int initializeService(const std::string& name, Receiver receiver) = 0;
  virtual bool negotiate(int handle) = 0;
  virtual void driveIdle(int handle) = 0;
  virtual void shutdownService(int handle) = 0;

  // Appends to the host's cells, where the service finds the bytes when it next looks.
  virtual void write(int handle, std::string_view bytes) = 0;
};

// Loads the library into this process; throws when it cannot.
std::unique_ptr<Library> loadLibrary(const std::string& path);

// On Linux: loads the DLL into the relay, under Wine; throws when it cannot.
std::unique_ptr<Library> loadThroughRelay(const std::string& dll_path, const std::string& relay_path);

}  // namespace sim
