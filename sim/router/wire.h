#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The router's side of the ServiceRouter protocol. Its tags and message ids are not those of a plugin.
namespace sim::router {

inline constexpr uint32_t kRouterRN = 1;
inline constexpr uint32_t kPluginRN = 2;

struct Packet {
  enum Type : uint32_t { kControl = 12, kBinary = 15, kReply = UINT32_MAX };

  // Removes the first packet from `stream`; nothing while it is incomplete.
  static std::optional<Packet> takeFrom(std::string& stream);
  std::string bytes() const;

  uint32_t sender = kRouterRN;
  uint32_t receiver = kPluginRN;
  uint32_t sequence = 1;
  uint32_t reply_to = 0;
  uint32_t type = kBinary;
  uint32_t id = 0;
  uint32_t flags = 0x2;  // no reply
  uint32_t chain = 0;
  uint32_t depth = 0;
  std::string body = {};
};

// The router's half of the negotiation.
Packet greeting();

// The fields of an event or a reply. A text may be null, and a list may announce more than it holds.
class Body {
 public:
  Body& flag(std::string_view name, bool value);
  Body& number(std::string_view name, uint32_t value);
  Body& text(std::string_view name, const char* value);
  Body& texts(std::string_view name, const std::vector<std::string>& values, uint32_t surplus = 0);
  Body& numbers(std::string_view name, const std::vector<uint32_t>& values, uint32_t surplus = 0);
  Body& records(std::string_view name, const std::vector<Body>& values, uint32_t surplus = 0);

  const std::string& bytes() const { return bytes_; }

 private:
  Body& list(std::string_view name, uint32_t count, const std::string& elements);

  std::string bytes_;
};

// A plugin's message. Asking for a field that it lacks throws.
struct Request {
  uint32_t number(const std::string& field) const { return static_cast<uint32_t>(std::stoul(fields.at(field).at(0))); }
  // Null for a null text.
  const char* text(const std::string& field) const;

  std::string name;
  std::map<std::string, std::vector<std::string>> fields;  // numbers in decimal; a null text has no element
  std::string line;                                        // all of it, as "Name number=1 list=a,b null="
};

// The numbers that a plugin has announced.
struct Dialect {
  static Dialect of(const Packet& negotiation);
  Request read(const Packet& packet) const;

  std::vector<std::string> tags;
  std::map<std::string, uint32_t> events;
};

}  // namespace sim::router
