/*
 * Describes, as compile-time constants, the messages that pass between a plugin and the router.
 * One list names the fields, one table holds the messages that arrive and another those that go
 * out. A table row gives a message's name, the layout of its fields, its number and its delivery
 * flags. The field names in the layouts are also in the list that `Tag` searches, so code that
 * names a field and the row that lays it out share one vocabulary. An assertion after the tables
 * checks the data while compiling, and nothing here changes at run time.
 */
#pragma once

#include <string_view>

#include "shared/stp_transport/marshalling/message_table.h"

// The plugin's side of the ServiceRouter interface. A tag or a message id is a position in its list. Positions that
// this side has no use for hold the name before them and their number, which keeps the order that negotiation needs
// and is no name of the router's.
namespace service_router {

// The names stand in byte order, with capitals before the underscore and the underscore before
// small letters, so `localRN` (49) precedes `local_only` (50). A name added or dropped in the
// middle shifts the number of every later one. The suffix of a placeholder must equal its own
// position: `port` is 67, and `port.68` to `port.71` fill the next four. The assertion below
// checks how many names there are but not their order, so a misplaced name still compiles.
inline constexpr const char* kTagNames[] = {"_exec",
                                            "_exec.01",
                                            "_exec.02",
                                            "_exec.03",
                                            "_exec.04",
                                            "_exec.05",
                                            "_exec.06",
                                            "_onSameHostAsCaller",
                                            "_persistent",
                                            "_pid",
                                            "_pluginID",
                                            "_pluginID.11",
                                            "_pluginID.12",
                                            "_pluginID.13",
                                            "_pluginID.14",
                                            "accept",
                                            "args",
                                            "argv",
                                            "argv.18",
                                            "client_cookie",
                                            "client_start",
                                            "cookie",
                                            "count",
                                            "data",
                                            "debug_format",
                                            "debugger",
                                            "debugger_opts",
                                            "direct_connect",
                                            "direct_connect_addr",
                                            "direct_connect_port",
                                            "do_debug",
                                            "envs",
                                            "error_message",
                                            "error_msg",
                                            "errors",
                                            "errors.35",
                                            "found",
                                            "found.37",
                                            "found.38",
                                            "history_buf_size",
                                            "history_dir",
                                            "host",
                                            "hostname",
                                            "hostname.43",
                                            "hostname.44",
                                            "is_shared_object",
                                            "is_shared_object.46",
                                            "is_shared_object.47",
                                            "is_shared_object.48",
                                            "localRN",
                                            "local_only",
                                            "log_full_message",
                                            "message",
                                            "my_plugin_id",
                                            "name",
                                            "name_list",
                                            "name_value_pairs",
                                            "no_reuse",
                                            "no_reuse.58",
                                            "num_persistent",
                                            "num_total",
                                            "persistent",
                                            "pluginID",
                                            "plugin_id",
                                            "plugin_info",
                                            "plugin_name",
                                            "plugin_pid",
                                            "port",
                                            "port.68",
                                            "port.69",
                                            "port.70",
                                            "port.71",
                                            "providingPluginID",
                                            "reason",
                                            "remoteRN",
                                            "requesting_plugin_id",
                                            "requesting_plugin_pid",
                                            "requesting_plugin_pid.77",
                                            "rn",
                                            "rn_list",
                                            "serviceName",
                                            "serviceRN",
                                            "service_name",
                                            "shared_object_name",
                                            "shutdown_message",
                                            "startup_if_not_running",
                                            "success",
                                            "trace",
                                            "trace_filename",
                                            "trace_filename.89",
                                            "value",
                                            "variable",
                                            "wasAccepted",
                                            "wasFound",
                                            "working_dir"};

inline constexpr uint32_t kOneWay = STPRowFlag::kOneWay;
// Goes with a layout that holds a `|`: the fields before it belong to the request, those after it
// to the reply. A one-way row has no such mark.
inline constexpr uint32_t kWithReply = STPRowFlag::kExpectsReply;
// The urgent forms add one more flag to the plain ones, so the choice between one-way and reply
// stays visible in the name of the constant.
inline constexpr uint32_t kUrgentOneWay = kOneWay | STPRowFlag::kAlwaysDeliverable;
inline constexpr uint32_t kUrgentWithReply = kWithReply | STPRowFlag::kAlwaysDeliverable;

// Every row is one-way, so an answer to one of these messages goes back as a message of its own.
// `ForwardedRequestValueOfNameOnPlugin`, for example, carries `requesting_plugin_id`, and so does
// `ValueOfNameOnPluginResponseEvent` in the send table. The third column repeats the row's
// position and must change with it. Rows 4 to 6, 12 and 13 are placeholders with an empty layout.
// Within a list, `count` has to come before `data`, whose layout refers back to it for the number
// of elements.
inline constexpr STPMessageTableEntry kReceiveTable[] = {
    {"ConnectionDroppedEvent", "serviceRN:%u4% remoteRN:%u4% ", 0, kUrgentOneWay},
    {"ConnectionReplyEvent",
     "serviceName:%str% localRN:%u4% wasFound:%u1% is_shared_object:%u1% wasAccepted:%u1% serviceRN:%u4% "
     "plugin_id:%u4% plugin_pid:%u4% shared_object_name:%fn% client_cookie:%u4% error_msg:%str% ",
     1, kUrgentOneWay},
    {"ConnectionRequestedEvent",
     "requesting_plugin_id:%u4% requesting_plugin_pid:%u4% serviceRN:%u4% remoteRN:%u4% "
     "name_value_pairs:{count:%u4% data:*(count)[%str%] } direct_connect:%u1% direct_connect_port:%u4% "
     "direct_connect_addr:%str% ",
     2, kUrgentOneWay},
    {"ForwardedRequestValueOfNameOnPlugin", "requesting_plugin_id:%u4% my_plugin_id:%u4% name:%str% ", 3,
     kUrgentOneWay},
    {"ForwardedRequestValueOfNameOnPlugin.04", "", 4, kUrgentOneWay},
    {"ForwardedRequestValueOfNameOnPlugin.05", "", 5, kUrgentOneWay},
    {"ForwardedRequestValueOfNameOnPlugin.06", "", 6, kUrgentOneWay},
    {"LocationEvent", "hostname:%str% port:%u4% ", 7, kUrgentOneWay},
    {"PluginConnectedEvent", "cookie:%u4% pluginID:%u4% errors:%str% ", 8, kUrgentOneWay},
    {"PluginId", "plugin_id:%u4% ", 9, kUrgentOneWay},
    {"PluginIdForServiceReplyEvent", "cookie:%u4% service_name:%str% plugin_id:%u4% found:%u1% ", 10, kUrgentOneWay},
    {"RNBlockReservedEvent", "rn_list:{count:%u4% data:%dar%(count, %u4%) } ", 11, kUrgentOneWay},
    {"RNBlockReservedEvent.12", "", 12, kUrgentOneWay},
    {"RNBlockReservedEvent.13", "", 13, kUrgentOneWay},
    {"RequestLogDump", "reason:%str% trace:%u1% trace_filename:%str% history_dir:%str% history_buf_size:%u8% ", 14,
     kUrgentOneWay},
    {"ShutdownNowEvent", "shutdown_message:%str% ", 15, kUrgentOneWay},
    {"StartLogging", "log_full_message:%u1% ", 16, kUrgentOneWay},
    {"StartPlugin",
     "args:{count:%u4% data:*(count)[%str%] } cookie:%u4% working_dir:%fn% envs:{count:%u4% "
     "data:*(count)[%str%] } ",
     17, kUrgentOneWay},
    {"ValueOfNameOnPluginEvent", "plugin_id:%u4% name:%str% value:%str% ", 18, kUrgentOneWay},
};

// Rows 4, 5 and 9 expect a reply, and they are the ones with a `|`. In rows 4 and 9 nothing stands
// before it, so the request itself has no fields. Rows 6, 7, 13, 14 and 24 are placeholders, but
// an empty layout alone does not mark one: `RequestLocation` (15) and
// `RequestServiceRouterDisconnect` (20) are messages without fields. Some one-way requests carry a
// number that a separate message also has, as `cookie` in `RequestPluginIdForService` and
// `PluginIdForServiceReplyEvent`.
inline constexpr STPMessageTableEntry kSendTable[] = {
    {"ConnectionAcceptedEvent", "serviceRN:%u4% remoteRN:%u4% accept:%u1% ", 0, kOneWay},
    {"DebugPlugin",
     "plugin_name:%str% do_debug:%u1% debugger:%str% debugger_opts:%str% debug_format:{count:%u4% "
     "data:*(count)[%str%] } ",
     1, kOneWay},
    {"DropServiceConnection", "localRN:%u4% serviceRN:%u4% ", 2, kOneWay},
    {"DumpPluginLog",
     "plugin_id:%u4% reason:%str% trace:%u1% trace_filename:%str% history_dir:%str% history_buf_size:%u8% ", 3,
     kUrgentOneWay},
    {"GetConnectedPluginInfo",
     "| plugin_info:{count:%u4% data:*(count)[{_persistent:%u1% _exec:%str% _pid:%u4% _pluginID:%u4% "
     "_onSameHostAsCaller:%u1% }] } ",
     4, kWithReply},
    {"GetEnvironmentVariable", "variable:%str% | value:%str% ", 5, kUrgentWithReply},
    {"GetEnvironmentVariable.06", "", 6, kOneWay},
    {"GetEnvironmentVariable.07", "", 7, kOneWay},
    {"LogMessageEvent", "message:%str% ", 8, kOneWay},
    {"NumPersistentServices", "| num_persistent:%u4% num_total:%u4% ", 9, kWithReply},
    {"PersistentService", "persistent:%u1% ", 10, kOneWay},
    {"RegisterServiceList", "name_list:{count:%u4% data:*(count)[%str%] } ", 11, kOneWay},
    {"ReleaseRN", "rn:%u4% ", 12, kOneWay},
    {"ReleaseRN.13", "", 13, kOneWay},
    {"ReleaseRN.14", "", 14, kOneWay},
    {"RequestLocation", "", 15, kOneWay},
    {"RequestPluginConnect", "host:%str% port:%u4% cookie:%u4% ", 16, kOneWay},
    {"RequestPluginIdForService", "cookie:%u4% serviceName:%str% working_dir:%fn% startup_if_not_running:%u1% ", 17,
     kOneWay},
    {"RequestPluginLaunch", "argv:{count:%u4% data:*(count)[%str%] } cookie:%u4% client_start:%u1% working_dir:%fn% ",
     18, kOneWay},
    {"RequestServiceConnection",
     "serviceName:%str% providingPluginID:%u4% name_value_pairs:{count:%u4% data:*(count)[%str%] } "
     "working_dir:%fn% local_only:%u1% client_cookie:%u4% no_reuse:%u1% client_start:%u1% direct_connect:%u1% "
     "direct_connect_port:%u4% ",
     19, kOneWay},
    {"RequestServiceRouterDisconnect", "", 20, kOneWay},
    {"RequestValueOfNameOnPlugin", "plugin_id:%u4% name:%str% ", 21, kOneWay},
    {"ReserveRNBlock", "count:%u4% ", 22, kOneWay},
    {"SetEnvironmentVariable", "variable:%str% value:%str% ", 23, kOneWay},
    {"SetEnvironmentVariable.24", "", 24, kOneWay},
    {"SetWorkingDir", "working_dir:%fn% ", 25, kOneWay},
    {"ShutdownNow", "shutdown_message:%str% ", 26, kOneWay},
    {"StartPluginEvent", "cookie:%u4% success:%u1% error_message:%str% ", 27, kOneWay},
    {"ValueOfNameOnPluginResponseEvent", "requesting_plugin_id:%u4% plugin_id:%u4% name:%str% value:%str% ", 28,
     kOneWay},
};

// The count is written out so that adding or losing a name by accident stops the build. Whoever
// changes the list on purpose must change the 95 too, and check the suffixes of the placeholders
// that moved.
static_assert(std::size(kTagNames) == 95 && isWellOrdered(kReceiveTable) && isWellOrdered(kSendTable));

// A field, made from its name. A name that the list lacks does not compile.
struct Tag {
  // Searches from position 0 and compares the text, not the pointers: "_pid" fails against 0 to 8
  // and stops at 9. A name that is not found would read past the end of the array, which constant
  // evaluation forbids, hence the compile error. The constructor is not explicit, so a string
  // literal can be passed directly where a `Tag` is expected.
  consteval Tag(const char* name) {
    while (std::string_view(kTagNames[number]) != name) ++number;
  }
  // Returns the list's own pointer, which stays valid for the whole program, so nobody has to free
  // or copy it. Unlike the constructor, this also works at run time.
  operator const char*() const { return kTagNames[number]; }

  // Serves as the search cursor during construction, so it must start at 0. Afterwards it is the
  // field's position, from 0 to 94.
  int number = 0;
};

// The return converts through the constructor above, so `"_pid"_tag` is also number 9 and an
// unknown name fails in the same way. The length is not needed, as the search finds the end of the
// text by its null.
consteval Tag operator""_tag(const char* name, size_t) { return name; }

}  // namespace service_router
