#include "router/wire.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace sim::router {
namespace {

constexpr size_t kWord = 4;
constexpr size_t kHeaderLength = 11 * kWord;
constexpr uint32_t kNegotiate = 1;
constexpr uint32_t kFirstRequestId = 100;

// Inside a list both sides use these tags, whatever they have announced.
constexpr uint32_t kListCount = 22;
constexpr uint32_t kListElement = 23;

constexpr int kCodeBits = 8;
enum Code : uint32_t { kString = 0x10, kU8 = 0x21, kU32 = 0x24, kArray = 0x40, kCounted = 0x50, kSizeMask = 0xF };

// A packet with this flag has the low word of a 64-bit value first, else the high word.
constexpr uint32_t kLowWordFirst = 0x200;

std::vector<std::string> wordsOf(const std::string& text) {
  std::istringstream stream(text);
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// Both in byte order, as negotiation needs them. A plugin knows no "_age".
const std::vector<std::string> kTags = wordsOf(
    "_age _exec _onSameHostAsCaller _persistent _pid _pluginID args client_cookie cookie count data direct_connect "
    "direct_connect_addr direct_connect_port envs error_msg errors found hostname is_shared_object localRN "
    "log_full_message my_plugin_id name name_value_pairs num_persistent num_total pluginID plugin_id plugin_info "
    "plugin_pid port remoteRN requesting_plugin_id requesting_plugin_pid rn_list serviceName serviceRN service_name "
    "shared_object_name shutdown_message value wasAccepted wasFound working_dir");
const std::vector<std::string> kRequests = wordsOf(
    "ConnectionAcceptedEvent DebugPlugin DropServiceConnection DumpPluginLog GetConnectedPluginInfo "
    "GetEnvironmentVariable LogMessageEvent NumPersistentServices PersistentService RegisterServiceList ReleaseRN "
    "RequestLocation RequestPluginConnect RequestPluginIdForService RequestPluginLaunch RequestServiceConnection "
    "RequestServiceRouterDisconnect RequestValueOfNameOnPlugin ReserveRNBlock SetEnvironmentVariable SetWorkingDir "
    "ShutdownNow StartPluginEvent ValueOfNameOnPluginResponseEvent");

uint32_t tagOf(std::string_view name) {
  const auto found = std::ranges::find(kTags, name);
  if (found == kTags.end()) throw std::invalid_argument("the router has no field " + std::string(name));
  return static_cast<uint32_t>(found - kTags.begin());
}

size_t wholeWords(size_t size) { return (size + kWord - 1) / kWord * kWord; }

std::string word(size_t value) {
  const auto narrow = static_cast<uint32_t>(value);
  return {reinterpret_cast<const char*>(&narrow), kWord};
}

uint32_t wordAt(std::string_view bytes, size_t offset) {
  uint32_t value = 0;
  bytes.copy(reinterpret_cast<char*>(&value), kWord, offset);
  return value;
}

std::string field(uint32_t tag, Code code, std::string value) {
  if ((code & kSizeMask) == 0) value.insert(0, word(value.size()));
  value.resize(wholeWords(value.size()));
  return word(tag << kCodeBits | code) + value;
}

std::string stringField(uint32_t tag, const char* text) {
  return field(tag, kString, text ? std::string(text, std::strlen(text) + 1) : "");
}

template <typename Visit>
void forEachField(std::string_view bytes, Visit visit) {
  for (size_t at = 0; at < bytes.size() && wordAt(bytes, at) != 0;) {
    const uint32_t head = wordAt(bytes, at);
    const uint32_t size = head & kSizeMask ? head & kSizeMask : wordAt(bytes, at += kWord);
    visit(head >> kCodeBits, head & ((1 << kCodeBits) - 1), bytes.substr(at += kWord, size));
    at += wholeWords(size);
  }
}

std::vector<std::string> valuesOf(uint32_t code, std::string_view value, bool low_word_first) {
  if (value.empty()) return {};
  if (code == kString) return {std::string(value.substr(0, value.size() - 1))};
  if (code != kArray && (code & kSizeMask) == 2 * kWord) {
    const uint64_t first = wordAt(value, 0);
    const uint64_t second = wordAt(value, kWord);
    return {std::to_string(low_word_first ? second << 32 | first : first << 32 | second)};
  }
  if (code != kArray) return {std::to_string(wordAt(value, 0))};
  std::vector<std::string> elements;
  forEachField(value, [&](uint32_t tag, uint32_t, std::string_view element) {
    if (tag == kListElement) elements.emplace_back(element.substr(0, element.size() - 1));
  });
  return elements;
}

}  // namespace

std::optional<Packet> Packet::takeFrom(std::string& stream) {
  if (stream.size() < kHeaderLength) return std::nullopt;
  const auto header = [&](size_t index) { return wordAt(stream, index * kWord); };
  const size_t length = size_t{header(0)} + header(1);
  if (stream.size() < length) return std::nullopt;
  Packet packet = {header(2), header(3), header(4), header(5), header(6), header(7), header(8), header(9), header(10)};
  packet.body = stream.substr(header(0), header(1) - kWord);
  stream.erase(0, length);
  return packet;
}

std::string Packet::bytes() const {
  std::string padded = body;
  padded.resize(wholeWords(body.size()) + kWord);
  std::string header = word(kHeaderLength) + word(padded.size());
  for (const uint32_t value : {sender, receiver, sequence, reply_to, type, id, flags, chain, depth}) {
    header += word(value);
  }
  return header + padded;
}

Packet greeting() {
  std::ostringstream text;
  text << std::hex << "name:router vstamp:\"1\" flags:0x0 tags:(0x" << kTags.size() << " )[ ";
  for (const std::string& tag : kTags) text << tag << ' ';
  text << " ] msgs:(0x" << kRequests.size() << " )[ ";
  uint32_t id = kFirstRequestId;
  for (const std::string& name : kRequests) {
    const bool has_reply = name.starts_with("Get") || name.starts_with("Num");
    text << "{ id:0x" << id++ << " name:" << name << " flags:0x" << (has_reply ? 1 : 2) << "  } ";
  }
  return {.type = Packet::kControl, .id = kNegotiate, .body = text.str() + " ] "};
}

Body& Body::flag(std::string_view name, bool value) {
  bytes_ += field(tagOf(name), kU8, std::string(1, value));
  return *this;
}

Body& Body::number(std::string_view name, uint32_t value) {
  bytes_ += field(tagOf(name), kU32, word(value));
  return *this;
}

Body& Body::text(std::string_view name, const char* value) {
  bytes_ += stringField(tagOf(name), value);
  return *this;
}

Body& Body::texts(std::string_view name, const std::vector<std::string>& values, uint32_t surplus) {
  std::string elements;
  for (const std::string& value : values) elements += stringField(kListElement, value.c_str());
  return list(name, static_cast<uint32_t>(values.size()) + surplus, elements);
}

Body& Body::records(std::string_view name, const std::vector<Body>& values, uint32_t surplus) {
  std::string elements;
  for (const Body& value : values) elements += field(kListElement, kArray, value.bytes());
  return list(name, static_cast<uint32_t>(values.size()) + surplus, elements);
}

Body& Body::numbers(std::string_view name, const std::vector<uint32_t>& values, uint32_t surplus) {
  const std::string count = word(values.size() + surplus);
  std::string data = count;
  for (const uint32_t value : values) data += word(value);
  bytes_ += field(tagOf(name), kArray, field(tagOf("count"), kU32, count) + field(tagOf("data"), kCounted, data));
  return *this;
}

Body& Body::list(std::string_view name, uint32_t count, const std::string& elements) {
  const std::string counts = field(tagOf("count"), kU32, word(count)) + field(kListCount, kU32, word(count));
  bytes_ += field(tagOf(name), kArray, counts + elements);
  return *this;
}

const char* Request::text(const std::string& field) const {
  return fields.at(field).empty() ? nullptr : fields.at(field).front().c_str();
}

Dialect Dialect::of(const Packet& negotiation) {
  Dialect dialect;
  const std::vector<std::string> words = wordsOf(negotiation.body);
  auto next = std::ranges::find(words, ")[") + 1;
  while (*next != "]") dialect.tags.push_back(*next++);
  for (; next != words.end(); ++next) {
    if (next->starts_with("id:")) {
      dialect.events[next[1].substr(std::strlen("name:"))] = std::stoul(next->substr(std::strlen("id:")), nullptr, 0);
    }
  }
  return dialect;
}

Request Dialect::read(const Packet& packet) const {
  Request request;
  request.line = request.name = kRequests.at(packet.id - kFirstRequestId);
  forEachField(packet.body, [&](uint32_t tag, uint32_t code, std::string_view value) {
    const std::vector<std::string>& values = request.fields[tags.at(tag)] =
        valuesOf(code, value, packet.flags & kLowWordFirst);
    request.line += ' ' + tags.at(tag) + '=';
    for (size_t i = 0; i < values.size(); ++i) request.line += (i > 0 ? "," : "") + values[i];
  });
  return request;
}

}  // namespace sim::router
