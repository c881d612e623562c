#pragma once

#include <set>

#include "host/connection.h"
#include "host/debugger.h"

namespace sim {

// A request's error record.
struct Error {
  explicit operator bool() const { return id != 0; }
  bool operator==(const Error&) const = default;

  int32_t id = 0;
  std::string text;
};

template <typename Value>
struct Result {
  Value value{};
  Error error;
};

// A host call on its way to being answered, for a test to tamper with.
struct HostCall {
  const std::string& name;
  const Fields& fields;

  std::optional<std::string> failure{};  // answer with this error, and do nothing
  std::optional<size_t> shorten_to{};    // cut the reply's text to this length
  std::optional<Body> answer{};          // answer with this, and do nothing
  bool withhold = false;                 // leave it to `Connection::answerWithheld`
};

// A stand-in debugger host with one driver service and one target.
class Host {
 public:
  struct Selection {
    bool detected = false;
    bool algorithms = false;
    bool geometry = false;
    bool operator==(const Selection&) const = default;
  };

  struct Directories {
    std::optional<std::string> user{};
    std::optional<std::string> site{};
    std::optional<std::string> site_default{};
  };

  // `lacking` are host calls that this host does not know.
  Host(Library& library, Target& target, const std::string& service = "dor4azeFlash_so",
       const std::set<std::string>& lacking = {});

  Debugger& debugger() { return debugger_; }
  Connection& connection() { return connection_; }

  // The requests that do work. `Connection::request` sends any other.
  Selection detect(const Bank& bank, const std::optional<std::string>& option = "");
  Selection findChip(const Bank& bank, const Directories& directories);
  uint32_t agentSize(const Bank& bank);
  Error erase(const Bank& bank, uint32_t block);
  Error copyToFlash(const Bank& bank, uint32_t block, uint64_t buffer_start, uint64_t buffer_end, uint64_t address);
  Result<bool> verify(const Bank& bank, uint32_t block, const Bytes& data);
  Result<bool> blockErased(const Bank& bank, uint32_t block);
  Result<Bytes> blankMap(const Bank& bank, uint32_t block, int32_t page_bytes, int32_t map_bytes);
  Result<uint64_t> blockCrc(const Bank& bank, uint32_t block);

  // Any request about a block: `fields` stand between "block" and "einfo_set".
  Result<Fields> blockRequest(const std::string& name, const Bank& bank, uint32_t block, const Body& fields = {});

  bool einfo_set = true;
  std::function<void(HostCall&)> on_call;

 private:
  std::optional<Body> answer(const std::string& name, const Fields& fields);

  Debugger debugger_;
  Connection connection_;
};

}  // namespace sim
