/*
 * Logs, writes and reads the structured values that ServiceRouter messages carry: string lists,
 * number arrays and plugin records. When reading or writing a list field, RouterBody opens the
 * enclosing group and the functions here handle the contents. Lists of strings and of records
 * share one layout, two counts and then a data field for each element, while a number array has a
 * single count and one block of numbers. The readers take an announced count as an upper limit and
 * store the number of elements really found.
 */
#include "services/servicerouter_proxy/interface/router_records.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "services/servicerouter_proxy/interface/router_body.h"
#include "shared/text/duplicate.h"

namespace {

using namespace service_router;

// Within a list, both sides use our numbers for these two.
constexpr Tag kCount = "count";
constexpr Tag kData = "data";

template <typename Element>
void logList(STPLog* log, std::span<Element> elements) {
  printField(log, "{", kCount, static_cast<uint32_t>(elements.size()));
  log->append(" data:");
  for (const Element& element : elements) {
    printValue(log, element);
    log->append(", ");
  }
  log->append("}");
}

// The count goes out twice because getElements reads it twice; the two must change together.
void putCounts(STPMessage* message, int32_t count) {
  stp_bmsg_put_u32(message, kCount.number, count);
  stp_bmsg_put_u32(message, kCount.number, count);
}

// Reads up to the announced number of elements, and stops at the first for which `read` gives nothing.
template <typename Element, typename Read>
std::vector<Element> getElements(STPReceivedMessage* message, const STPSpecClass* endpoint, Read read) {
  constexpr int kSmallestField = 8;
  // The first count goes unused, but only reading it keeps the search in order.
  stp_bmsg_get_u32(message, endpoint->peerTag(kCount.number));
  const auto announced = static_cast<int32_t>(stp_bmsg_get_u32(message, kCount.number));
  // The announced count is cut to what the rest of the window could hold: with 1000 announced and
  // 40 bytes left, at most 40 / 8 = 5 elements are read. A negative count stays negative, and as
  // std::ssize is signed too, the loop then does not run.
  const int count = std::min(announced, (message->window_end - message->in_order_offset) / kSmallestField);
  std::vector<Element> elements;
  while (std::ssize(elements) < count) {
    std::optional<Element> element = read();
    if (!element) break;
    elements.push_back(std::move(*element));
  }
  return elements;
}

}  // namespace

SRStringList::SRStringList(std::span<const char* const> strings)
    : count(static_cast<int32_t>(strings.size())), data(gen_alloc<char*>(strings.size())) {
  std::ranges::transform(strings, data.get(), gen_strdup);
}

// Swapping hands the old contents to `other`, whose destructor frees them; a moved-from list thus
// holds the target's former strings and need not be empty.
SRStringList& SRStringList::operator=(SRStringList&& other) noexcept {
  std::swap(count, other.count);
  std::swap(data, other.data);
  return *this;
}

// The strings are freed first, while the array that points to them still exists; members such as
// `data` are destroyed after this body.
SRStringList::~SRStringList() { std::ranges::for_each(strings(), gen_free); }

void SRStringList_log(const SRStringList* list, STPLog* log) { logList(log, list->strings()); }

void SRStringList_put(const SRStringList* list, STPMessage* message) {
  putCounts(message, list->count);
  for (const char* text : list->strings()) stp_bmsg_put_string(message, kData.number, text);
}

void SRStringList_get(SRStringList* list, STPReceivedMessage* message, const STPSpecClass* endpoint) {
  *list = SRStringList(getElements<const char*>(message, endpoint, [&]() -> std::optional<const char*> {
    // The search must come first, since getStringRef reads the field that it has found. These
    // pointers are only borrowed; the SRStringList constructor makes the copies that the list
    // keeps.
    if (findTag(message, kData.number) == 0) return std::nullopt;
    return message->storage.getStringRef();
  }));
}

void SRU32Array_log(const SRU32Array* array, STPLog* log) { logList(log, array->values()); }

void SRU32Array_put(const SRU32Array* array, STPMessage* message) {
  stp_bmsg_put_u32(message, kCount.number, array->count);
  stp_bmsg_put_counted_array(message, kData.number, array->data.get(), array->count, sizeof(uint32_t));
}

void SRU32Array_get(SRU32Array* array, STPReceivedMessage* message, const STPSpecClass* endpoint) {
  const auto announced = static_cast<int32_t>(stp_bmsg_get_u32(message, endpoint->peerTag(kCount.number)));
  int held = 0;
  array->data.reset(
      static_cast<uint32_t*>(stp_bmsg_get_array(message, endpoint->peerTag(kData.number), &held, sizeof(uint32_t))));
  // With 5 announced and 3 held the count is 3; a negative announcement gives 0, and the next line
  // then drops the array, leaving data null.
  array->count = std::max(0, std::min(announced, held));
  if (array->count == 0) array->data.reset();
}

void ConnectedPluginInfo_log(const ConnectedPluginInfo* info, STPLog* log) {
  printField(log, "{", "_persistent", Flag{info->_persistent});
  printField(log, " ", "_exec", info->_exec.get());
  printField(log, " ", "_pid", info->_pid);
  printField(log, " ", "_pluginID", info->_pluginID);
  printField(log, " ", "_onSameHostAsCaller", Flag{info->_onSameHostAsCaller});
  log->append("}");
}

void ConnectedPluginInfo_put(const ConnectedPluginInfo* info, STPMessage* message) {
  RouterBody::put(message, "_persistent", info->_persistent);
  RouterBody::put(message, "_exec", info->_exec.get());
  RouterBody::put(message, "_pid", info->_pid);
  RouterBody::put(message, "_pluginID", info->_pluginID);
  RouterBody::put(message, "_onSameHostAsCaller", info->_onSameHostAsCaller);
}

void ConnectedPluginInfo_get(ConnectedPluginInfo* info, STPReceivedMessage* message, const STPSpecClass* endpoint) {
  RouterBody::get(endpoint, message, "_persistent", &info->_persistent);
  // _exec owns its string, so reset takes over the new one and frees the one before;
  // RouterBody::get would need a plain char* to write to.
  info->_exec.reset(stp_bmsg_get_string(message, endpoint->peerTag("_exec"_tag.number)));
  RouterBody::get(endpoint, message, "_pid", &info->_pid);
  RouterBody::get(endpoint, message, "_pluginID", &info->_pluginID);
  RouterBody::get(endpoint, message, "_onSameHostAsCaller", &info->_onSameHostAsCaller);
}

void ConnectedPluginInfoList_log(const ConnectedPluginInfoList* list, STPLog* log) {
  logList(log, std::span(list->data));
}

void ConnectedPluginInfoList_put(const ConnectedPluginInfoList* list, STPMessage* message) {
  // `count` is sent while the loop runs over `data`, so the two must agree, as
  // ConnectedPluginInfoList_get leaves them.
  putCounts(message, list->count);
  for (const ConnectedPluginInfo& info : list->data) {
    int element = 0;
    // Each record gets a group of its own, which keeps its fields apart from the same tags in the
    // next record.
    stp_bmsg_put_array_begin(message, &element, kData.number);
    ConnectedPluginInfo_put(&info, message);
    stp_bmsg_put_array_end(message, &element);
  }
}

void ConnectedPluginInfoList_get(ConnectedPluginInfoList* list, STPReceivedMessage* message,
                                 const STPSpecClass* endpoint) {
  list->data = getElements<ConnectedPluginInfo>(message, endpoint, [&] {
    std::optional<ConnectedPluginInfo> info;
    uint64_t outer = 0;
    stp_bmsg_get_group_begin(message, &outer, kData.number);
    // An empty window means that there is no further record: info stays without a value and
    // getElements stops. The group is closed in either case, to match its begin.
    if (message->in_order_offset < message->window_end) ConnectedPluginInfo_get(&info.emplace(), message, endpoint);
    stp_bmsg_get_group_end(message, &outer);
    return info;
  });
  // The count is taken from the records that were read, not from the announced number, which may
  // be larger.
  list->count = static_cast<int32_t>(list->data.size());
}
