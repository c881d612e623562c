#include "support/host_log.h"
#include "support/taken.h"
#include "support/temp_dir.h"
#include "support/working_directory.h"
#include "wired_plugin.h"

namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

SRStringList strings(std::initializer_list<const char*> texts) { return SRStringList(std::span(texts)); }

// The router has our numbers.
class RouterRequests : public WiredPlugin {
 protected:
  RouterRequests() { plugin->negotiateLocal(nullptr); }

  template <typename Sender>
  Packet post(Sender sender, const auto&... fields) {
    STPError error;
    (plugin.get()->*sender)(fields..., true, nullptr, &error);
    EXPECT_STREQ(error.message, "");
    return sent();
  }

  static Packet oneWay(uint32_t id, const std::string& body) { return {id, 0x2, body}; }
};

using P = ServiceRouter_plugin_Impl;

TEST_F(RouterRequests, EachKindOfFieldHasItsBytes) {
  EXPECT_EQ(post(&P::send_DumpPluginLog, 0xAABBCCDD, "abcd", true, nullptr, "", 0x8000000100000002),
            (Packet{3, 0x22,
                    words({0x3F24, 0xAABBCCDD, 0x4910, 5, 0x64636261, 0, 0x5721, 1, 0x5810, 0, 0x2810, 1, 0, 0x2728,
                           0x80000001, 2})}));
  EXPECT_EQ(post(&P::send_RegisterServiceList, strings({"a", nullptr})),
            oneWay(11, words({0x3740, 36, 0x1624, 2, 0x1624, 2, 0x1710, 2, 0x61, 0x1710, 0})));
  EXPECT_EQ(post(&P::send_RegisterServiceList, strings({})), oneWay(11, words({0x3740, 16, 0x1624, 0, 0x1624, 0})));
  EXPECT_EQ(post(&P::send_SetWorkingDir, nullptr), oneWay(25, words({0x5E10, 0})));
  EXPECT_EQ(post(&P::send_RequestLocation), oneWay(15, ""));
  EXPECT_THAT(log.lines,
              ElementsAre(EndsWith("SEND: DumpPluginLog: plugin_id:0xaabbccdd, reason:\"abcd\", trace:1, "
                                   "trace_filename:\"\", history_dir:\"\", history_buf_size:0x8000000100000002\n"),
                          EndsWith("SEND: RegisterServiceList: name_list:{count:0x2 data:\"a\", \"\", }\n"),
                          EndsWith("SEND: RegisterServiceList: name_list:{count:0x0 data:}\n"),
                          EndsWith("SEND: SetWorkingDir: working_dir:\"\"\n"), EndsWith("SEND: RequestLocation: \n")));
}

TEST_F(RouterRequests, EachParameterGoesOutUnderItsTag) {
  const TempDir dir;
  const ScopedWorkingDirectory in_dir(dir.native());
  const char* relative = "x\\..\\work";
  const std::string absolute = str(94, dir.path("work"));

  EXPECT_EQ(post(&P::send_ConnectionAcceptedEvent, 2, 3, true), oneWay(0, u32(81, 2) + u32(74, 3) + u8(15, 1)));
  EXPECT_EQ(post(&P::send_DebugPlugin, "a", true, "b", "c", strings({"d"})),
            oneWay(1, str(65, "a") + u8(30, 1) + str(25, "b") + str(26, "c") + listOf(24, "d")));
  EXPECT_EQ(post(&P::send_DropServiceConnection, 2, 3), oneWay(2, u32(49, 2) + u32(81, 3)));
  EXPECT_EQ(post(&P::send_LogMessageEvent, "a"), oneWay(8, str(52, "a")));
  EXPECT_EQ(post(&P::send_PersistentService, true), oneWay(10, u8(61, 1)));
  EXPECT_EQ(post(&P::send_ReleaseRN, 2), oneWay(12, u32(78, 2)));
  EXPECT_EQ(post(&P::send_RequestPluginConnect, "a", 2, 3), oneWay(16, str(41, "a") + u32(67, 2) + u32(21, 3)));
  EXPECT_EQ(post(&P::send_RequestPluginIdForService, 2, "a", relative, true),
            oneWay(17, u32(21, 2) + str(80, "a") + absolute + u8(85, 1)));
  EXPECT_EQ(post(&P::send_RequestPluginLaunch, strings({"a"}), 2, true, relative),
            oneWay(18, listOf(17, "a") + u32(21, 2) + u8(20, 1) + absolute));
  for (const int on : {0, 1, 2, 3}) {
    EXPECT_EQ(post(&P::send_RequestServiceConnection, "a", 2, strings({"b"}), relative, on == 0, 3, on == 1, on == 2,
                   on == 3, 4),
              oneWay(19, str(80, "a") + u32(72, 2) + listOf(56, "b") + absolute + u8(50, on == 0) + u32(19, 3) +
                             u8(57, on == 1) + u8(20, on == 2) + u8(27, on == 3) + u32(29, 4)));
  }
  EXPECT_EQ(post(&P::send_RequestServiceRouterDisconnect), oneWay(20, ""));
  EXPECT_EQ(post(&P::send_RequestValueOfNameOnPlugin, 2, "a"), oneWay(21, u32(63, 2) + str(54, "a")));
  EXPECT_EQ(post(&P::send_ReserveRNBlock, 2), oneWay(22, u32(22, 2)));
  EXPECT_EQ(post(&P::send_SetEnvironmentVariable, "a", "b"), oneWay(23, str(91, "a") + str(90, "b")));
  EXPECT_EQ(post(&P::send_SetWorkingDir, relative), oneWay(25, absolute));
  EXPECT_EQ(post(&P::send_ShutdownNow, "a"), oneWay(26, str(84, "a")));
  EXPECT_EQ(post(&P::send_StartPluginEvent, 2, true, "a"), oneWay(27, u32(21, 2) + u8(86, 1) + str(32, "a")));
  EXPECT_EQ(post(&P::send_ValueOfNameOnPluginResponseEvent, 2, 3, "a", "b"),
            oneWay(28, u32(75, 2) + u32(63, 3) + str(54, "a") + str(90, "b")));
}

TEST_F(RouterRequests, RepliesFillTheOutputs) {
  Answer numbers(this, u32(59, 2) + u32(60, 3));
  uint32_t persistent = 0, total = 0;
  plugin->send_NumPersistentServices(&persistent, &total, &numbers, nullptr);
  EXPECT_EQ(numbers.request, (Packet{9, 0x1}));
  EXPECT_EQ(std::pair(persistent, total), std::pair(2U, 3U));

  for (const bool is_set : {true, false}) {
    Answer text(this, is_set ? str(90, "b") : "");
    char* value = nullptr;
    plugin->send_GetEnvironmentVariable("a", &value, &text, nullptr);
    EXPECT_EQ(text.request, (Packet{5, 0x21, str(91, "a")}));
    EXPECT_EQ(taken(value), is_set ? std::optional<std::string>("b") : std::nullopt);
  }
}

TEST_F(RouterRequests, ThePluginListIsBoundedByWhatTheReplyHoldsAndIsWrittenAsItIsRead) {
  const std::string first = words({0x1740, 41, 0x0821, 1, 0x0010, 2, 0x61, 0x0924, 2, 0x0A24, 3, 0x0721, 0});
  ConnectedPluginInfoList list;
  for (const uint32_t count : {2, 0x7FFFFFFF}) {
    Answer answer(this, array(64, u32(22, count) + u32(22, count) + first + array(23, u8(7, 9))));
    plugin->send_GetConnectedPluginInfo(&list, &answer, nullptr);
    EXPECT_EQ(answer.request, (Packet{4, 0x1}));
    EXPECT_EQ(list.count, 2);
    EXPECT_THAT(log.lines.back(),
                EndsWith("RECV: GetConnectedPluginInfo: plugin_info:{count:0x2 data:"
                         "{_persistent:1 _exec:\"a\" _pid:0x2 _pluginID:0x3 _onSameHostAsCaller:0}, "
                         "{_persistent:0 _exec:\"\" _pid:0x0 _pluginID:0x0 _onSameHostAsCaller:1}, }\n"));
  }

  STPMessage message(1, 2, 15, 0, 0, 0, 0, 0);
  ConnectedPluginInfoList_put(&list, &message);
  EXPECT_EQ(
      padded(std::string(message.storage.view().substr(44))),
      u32(22, 2) + u32(22, 2) + first + words({0x1740, 37, 0x0821, 0, 0x0010, 0, 0x0924, 0, 0x0A24, 0, 0x0721, 1}));
}

TEST_F(WiredPlugin, NothingIsSentBeforeNegotiationAndNoScopeStaysOpen) {
  const HostLog host;
  STPError error;
  uint32_t persistent = 9, total = 9;
  plugin->send_NumPersistentServices(&persistent, &total, nullptr, &error);
  EXPECT_EQ(error.code, 3);
  EXPECT_EQ(persistent + total, 0U);
  EXPECT_EQ(sent().type, 0U);

  plugin->negotiateLocal(nullptr);
  plugin->send_ReleaseRN(1, true, nullptr, nullptr);
  EXPECT_THAT(host.texts("Stack", HalyxType::kScopeEnter), ElementsAre(EndsWith("]::send_ReleaseRN")));
  EXPECT_EQ(host.texts("Stack", HalyxType::kScopeExit).size(), 1U);
}

TEST_F(WiredPlugin, AMessageHasTheRoutersIdButOurFlagsAndTags) {
  plugin->sendNegotiate(true, nullptr, nullptr);
  EXPECT_THAT(sent().body,
              testing::AllOf(testing::StartsWith("name:plugin vstamp:\"1\" flags:0x0 tags:(0x5f )[ _exec "),
                             HasSubstr("{ id:0x11 name:StartPlugin flags:0x12 ")));
  receive({1, 0x2,
           "name:router flags:0x0 tags:(0x2 )[ value variable  ] "
           "msgs:(0x1 )[ { id:0x63 name:GetEnvironmentVariable flags:0x1  }  ] ",
           12});

  Answer answer(this, str(0, "b"));
  char* value = nullptr;
  plugin->send_GetEnvironmentVariable("a", &value, &answer, nullptr);
  EXPECT_EQ(answer.request, (Packet{0x63, 0x21, str(91, "a")}));
  EXPECT_EQ(taken(value), "b");

  STPError error;
  plugin->send_ReleaseRN(1, true, nullptr, &error);
  EXPECT_EQ(error.code, 8);
  EXPECT_EQ(sent().type, 0U);
}

}  // namespace
