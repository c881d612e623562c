#include "wired_plugin.h"

namespace {

using testing::ElementsAre;
using testing::EndsWith;

// The router has our numbers.
class RouterEvents : public WiredPlugin {
 protected:
  RouterEvents() { plugin->negotiateLocal(nullptr); }
};

TEST_F(RouterEvents, EachFieldReachesItsParameter) {
  EXPECT_EQ(event(0, u32(81, 1) + u32(74, 2)), "ConnectionDroppedEvent 1 2");
  for (const uint32_t set : {93, 45, 92}) {
    const auto flag = [&](uint32_t tag) { return u8(tag, tag == set ? 0x80 : 0); };
    const std::string flags = set == 93 ? "1 0 0" : set == 45 ? "0 1 0" : "0 0 1";
    EXPECT_EQ(event(1, str(80, "s") + u32(49, 2) + flag(93) + flag(45) + flag(92) + u32(81, 3) + u32(63, 4) +
                           u32(66, 5) + str(83, "lib") + u32(19, 6) + str(33, "why")),
              "ConnectionReplyEvent s 2 " + flags + " 3 4 5 lib 6 why");
  }
  EXPECT_EQ(event(2, u32(75, 2) + u32(76, 3) + u32(81, 4) + u32(74, 5) + listOf(56, "n") + u8(27, 1) + u32(29, 6) +
                         str(28, "far")),
            "ConnectionRequestedEvent 2 3 4 5 [n,] 1 6 far");
  EXPECT_EQ(event(3, u32(75, 1) + u32(53, 2) + str(54, "n")), "ForwardedRequestValueOfNameOnPlugin 1 2 n");
  EXPECT_EQ(event(7, str(42, "far") + u32(67, 1)), "LocationEvent far 1");
  EXPECT_EQ(event(8, u32(21, 1) + u32(62, 2) + str(34, "why")), "PluginConnectedEvent 1 2 why");
  EXPECT_EQ(event(9, u32(63, 0xFFFFFFFE)), "PluginId fffffffe");
  EXPECT_EQ(event(10, u32(21, 2) + str(82, "s") + u32(63, 3) + u8(36, 1)), "PluginIdForServiceReplyEvent 2 s 3 1");
  EXPECT_EQ(event(11, words({0x4F40, 28, 0x1624, 2, 0x1750, 12, 2, 7, 8})), "RNBlockReservedEvent [7,8,]");
  EXPECT_EQ(event(14, str(73, "why") + u8(87, 1) + str(88, "file") + str(40, "dir") + words({0x2728, 0x80000001, 2})),
            "RequestLogDump why 1 file dir 8000000100000002");
  EXPECT_EQ(event(15, words({0x5410, 3, 0x6261})), "ShutdownNowEvent ab");
  EXPECT_EQ(event(16, words({0x3321, 1})), "StartLogging 1");
  EXPECT_EQ(event(17, listOf(16, "arg") + u32(21, 1) + str(94, "dir") + listOf(31, "env")),
            "StartPlugin [arg,] 1 dir [env,]");
  EXPECT_EQ(event(18, u32(63, 1) + str(54, "n") + str(90, "v")), "ValueOfNameOnPluginEvent 1 n v");
  EXPECT_EQ(sent().type, 0U);
}

TEST_F(RouterEvents, AreHandledAndLoggedWithoutAnyOfTheirFields) {
  for (const uint32_t id : {0, 1, 2, 3, 7, 8, 9, 10, 11, 14, 15, 16, 18}) EXPECT_NE(event(id, ""), "") << id;
  EXPECT_EQ(event(17, ""), "StartPlugin [] 0 null []");
  EXPECT_THAT(log.lines.back(), EndsWith("RECV: StartPlugin: args:{count:0x0 data:}, cookie:0x0, working_dir:\"\", "
                                         "envs:{count:0x0 data:}\n"));
}

TEST_F(RouterEvents, BooleansAreLoggedAsTheirValues) {
  event(16, words({0x3321, 0x80}));
  event(10, u32(21, 2) + str(82, "s") + u32(63, 3) + u8(36, 0));
  EXPECT_THAT(log.lines, ElementsAre(EndsWith("RECV: StartLogging: log_full_message:1\n"),
                                     EndsWith("RECV: PluginIdForServiceReplyEvent: cookie:0x2, service_name:\"s\", "
                                              "plugin_id:0x3, found:0\n")));
}

TEST_F(RouterEvents, ListsAreLoggedWithTheirElements) {
  EXPECT_EQ(event(17, words({0x1040, 36, 0x1624, 2, 0x1624, 2, 0x1710, 0, 0x1710, 2, 0x61})),
            "StartPlugin [null,a,] 0 null []");
  event(11, words({0x4F40, 28, 0x1624, 2, 0x1750, 12, 2, 7, 255}));
  EXPECT_THAT(log.lines, ElementsAre(testing::HasSubstr("args:{count:0x2 data:\"\", \"a\", }, cookie:"),
                                     EndsWith("RECV: RNBlockReservedEvent: rn_list:{count:0x2 data:0x7, 0xff, }\n")));
}

TEST_F(RouterEvents, ACountIsBoundedByWhatTheListHolds) {
  for (const uint32_t count : {3U, 0x7FFFFFFFU, 0x80000000U, 0xFFFFFFFFU}) {
    const bool positive = count < 0x80000000;
    const std::string strings = array(16, u32(22, count) + u32(22, count) + str(23, "a") + str(23, "b"));
    EXPECT_EQ(event(17, strings + str(23, "outside") + u32(21, 9)),
              positive ? "StartPlugin [a,b,] 9 null []" : "StartPlugin [] 9 null []");
    EXPECT_EQ(event(11, array(79, u32(22, count) + words({0x1750, 12, 2, 7, 8}))),
              positive ? "RNBlockReservedEvent [7,8,]" : "RNBlockReservedEvent []");
    EXPECT_THAT(event(11, array(79, u32(22, count) + words({0x1750, 12, count, 7, 8})) + u32(21, 9)),
                testing::AnyOf("RNBlockReservedEvent [7,8,]", "RNBlockReservedEvent []"));
  }
  EXPECT_EQ(event(11, array(79, u32(22, 1) + words({0x1750, 12, 2, 7, 8}))), "RNBlockReservedEvent [7,]");
  EXPECT_EQ(event(17, array(16, u32(22, 1) + u32(22, 1) + str(23, "a") + str(23, "b"))), "StartPlugin [a,] 0 null []");
}

TEST_F(RouterEvents, AListKeepsItsElementsAmongFieldsThatWeDoNotKnow) {
  const std::string unknown = u32(200, 7);
  EXPECT_EQ(event(17, unknown + array(16, unknown + u32(22, 2) + u32(22, 2) + str(23, "a") + unknown + str(23, "b"))),
            "StartPlugin [a,b,] 0 null []");
}

TEST_F(RouterEvents, AnUnknownOneIsOnlyLogged) {
  for (const uint32_t id : {4, 19}) {
    EXPECT_EQ(event(id, u32(63, 1)), "");
    EXPECT_THAT(log.lines, testing::Contains(EndsWith("RECV: ServiceRouter_plugin_Impl: Received unknown message ID: " +
                                                      std::to_string(id) + "\n")));
  }
}

TEST_F(WiredPlugin, FieldsAreReadUnderTheRoutersTagsButListElementsUnderOurs) {
  receive({1, 0x2, "name:router flags:0x0 tags:(0x6 )[ args cookie count data envs rn_list  ] msgs:(0x0 )[  ] ", 12});
  const std::string args = array(0, u32(2, 2) + u32(22, 2) + str(23, "a") + str(23, "b"));
  EXPECT_EQ(event(17, args + u32(21, 8) + u32(1, 9) + str(94, "unannounced") + listOf(4, "c")),
            "StartPlugin [a,b,] 9 null [c,]");
  EXPECT_EQ(event(11, array(5, u32(2, 1) + words({0x0350, 8, 1, 7}))), "RNBlockReservedEvent [7,]");
}

}  // namespace
