#include "shared/stp_transport/messages/binary_body.h"

#include <gmock/gmock.h>

#include "packets.h"
#include "shared/core/allocation.h"
#include "shared/core/scope_guard.h"
#include "shared/switches/gen_switch.h"
#include "support/stderr_of.h"
#include "support/taken.h"

extern GSwitch FixOutOfOrderSTPTagFinding;

namespace {

using testing::HasSubstr;

constexpr uint32_t kLowWordFirst = 0x200;

STPReceivedMessage received(const Words& body, uint32_t flags = 0) { return receivedWith(bytesOf(body), flags); }

// clang-format off
const Words kScalars = {
    0x0321, 0x7F,
    0x0422, 0xBEEF,
    0x0524, 0xDEADBEEF,
    0x0628, 1, 2,
    0x0734, 0x3FC00000,     // 1.5
    0x0838, 0xC0040000, 0,  // -2.5
    0x0910, 3, 0x6261,      // "ab"
    0x0A10, 0,              // null
};

const Words kRegions = {
    0x0150, 16, 0x0224, 20, 0x0324, 30,
    0x0440, 32, 0x0050, 8, 0x0224, 21,
                0x0040, 8, 0x0224, 22,
    0x0224, 23,
};
// clang-format on

TEST(BinaryWriter, WritesScalars) {
  STPMessage message = outgoing();
  stp_bmsg_put_u8(&message, 3, 0x7F);
  stp_bmsg_put_u16(&message, 4, 0xBEEF);
  stp_bmsg_put_u32(&message, 5, 0xDEADBEEF);
  stp_bmsg_put_u64(&message, 6, 0x100000002);
  stp_bmsg_put_float(&message, 7, 1.5F);
  stp_bmsg_put_double(&message, 8, -2.5);
  stp_bmsg_put_string(&message, 9, "ab");
  stp_bmsg_put_string(&message, 10, nullptr);
  EXPECT_EQ(wordsOf(message, 44), kScalars);
}

TEST(BinaryReader, ReadsScalarsInOrderAndOutOfIt) {
  for (const bool in_order : {true, false}) {
    STPReceivedMessage message = received(kScalars);
    if (!in_order) {
      EXPECT_EQ(findTag(&message, 8), 0x0838);
    }
    EXPECT_EQ(stp_bmsg_get_u8(&message, 3), 0x7F);
    EXPECT_EQ(stp_bmsg_get_u16(&message, 4), 0xBEEF);
    EXPECT_EQ(stp_bmsg_get_u32(&message, 5), 0xDEADBEEF);
    EXPECT_EQ(stp_bmsg_get_u64(&message, 6), 0x100000002u);
    EXPECT_EQ(stp_bmsg_get_float(&message, 7), 1.5F);
    EXPECT_EQ(stp_bmsg_get_double(&message, 8), in_order ? -2.5 : 0);
    EXPECT_EQ(taken(stp_bmsg_get_string(&message, 9)), "ab");
    EXPECT_EQ(stp_bmsg_get_string_ref(&message, 10), nullptr);
    EXPECT_EQ(message.in_order_offset, in_order ? message.window_end : 44);
    EXPECT_EQ(stp_bmsg_get_u32(&message, 11), 0u);
    EXPECT_EQ(findTag(&message, kNoTag), 0);
  }
}

TEST(BinaryWriter, PatchesTheLengthsOfRegions) {
  STPMessage message = outgoing();
  int outer = 0;
  int inner = 0;
  stp_bmsg_put_group_begin(&message, &outer, 1);
  stp_bmsg_put_u32(&message, 2, 20);
  stp_bmsg_put_u32(&message, 3, 30);
  stp_bmsg_put_group_end(&message, &outer);
  stp_bmsg_put_array_begin(&message, &outer, 4);
  stp_bmsg_put_elem_group_begin(&message, &inner);
  stp_bmsg_put_u32(&message, 2, 21);
  stp_bmsg_put_group_end(&message, &inner);
  stp_bmsg_put_elem_array_begin(&message, &inner);
  stp_bmsg_put_u32(&message, 2, 22);
  stp_bmsg_put_array_end(&message, &inner);
  stp_bmsg_put_array_end(&message, &outer);
  stp_bmsg_put_u32(&message, 2, 23);
  EXPECT_EQ(wordsOf(message, 44), kRegions);
}

TEST(BinaryReader, SearchesStayInTheirRegion) {
  STPReceivedMessage message = received(kRegions);
  uint64_t outer = 0;
  uint64_t inner = 0;
  stp_bmsg_get_group_begin(&message, &outer, 1);
  EXPECT_EQ(stp_bmsg_get_u32(&message, 3), 30u);
  EXPECT_EQ(stp_bmsg_get_u32(&message, 2), 20u);
  EXPECT_EQ(stp_bmsg_get_u32(&message, 2), 0u);
  stp_bmsg_get_group_end(&message, &outer);

  stp_bmsg_get_array_begin(&message, &outer, 4);
  stp_bmsg_get_elem_group_begin(&message, &inner);
  EXPECT_EQ(stp_bmsg_get_u32(&message, 2), 21u);
  stp_bmsg_get_group_end(&message, &inner);
  stp_bmsg_get_elem_array_begin(&message, &inner);
  EXPECT_EQ(stp_bmsg_get_u32(&message, 2), 22u);
  stp_bmsg_get_array_end(&message, &inner);
  stp_bmsg_get_array_end(&message, &outer);

  stp_bmsg_get_group_begin(&message, &outer, 99);
  EXPECT_EQ(stp_bmsg_get_u32(&message, 2), 0u);
  stp_bmsg_get_group_end(&message, &outer);
  EXPECT_EQ(stp_bmsg_get_u32(&message, 2), 23u);
}

TEST(BinaryReader, OutOfOrderARepeatedIdLeadsOnOnlyWithTheSwitch) {
  for (const bool marking : {true, false}) {
    const ScopedValue setting(FixOutOfOrderSTPTagFinding.value, marking);
    STPReceivedMessage message = received({0x0124, 0, 0x0224, 10, 0x0224, 11});
    EXPECT_EQ(stp_bmsg_get_u32(&message, 2), 10u);
    EXPECT_EQ(stp_bmsg_get_u32(&message, 2), marking ? 11u : 10u);
  }
}

TEST(BinaryBody, RawArraysAndWideValuesFollowThePacketsWordOrder) {
  const struct {
    uint32_t flags;
    Words body;
  } cases[] = {
      {0, {0x0150, 16, 3, 7, 8, 9, 0x0250, 8, 1, 2, 0x0328, 1, 2}},
      {kLowWordFirst, {0x0150, 20, 3, 4, 7, 8, 9, 0x0250, 12, 8, 2, 1, 0x0328, 2, 1}},
  };
  const Words values = {7, 8, 9};
  const uint64_t wide = 0x100000002;
  for (const auto& [flags, body] : cases) {
    STPMessage sent = outgoing(flags);
    stp_bmsg_put_counted_array(&sent, 1, values.data(), 3, 4);
    stp_bmsg_put_array(&sent, 2, &wide, 1, 8);
    stp_bmsg_put_u64(&sent, 3, wide);
    EXPECT_EQ(wordsOf(sent, 44), body);

    STPReceivedMessage message = received(body, flags);
    int count = 0;
    const Owned<uint32_t> elements(static_cast<uint32_t*>(stp_bmsg_get_array(&message, 1, &count, 4)));
    EXPECT_EQ(Words(elements.get(), elements.get() + count), values);
    std::vector<uint64_t> two = {5, 5};
    stp_bmsg_get_array_into(&message, 2, two.data(), 2, 8);
    EXPECT_EQ(two, (std::vector<uint64_t>{wide, 0}));
    EXPECT_EQ(stp_bmsg_get_u64(&message, 3), wide);
  }
}

TEST(BinaryReader, AnAnnouncedCountIsNotTrustedBeyondItsField) {
  const struct {
    Words body;
    uint32_t flags;
    int count;
  } cases[] = {
      {{0x0150, 12, 0x7FFFFFFF, 7, 8, 0x0224, 9}, 0, 2},
      {{0x0150, 0x7FFFFFFF, 0x7FFFFFFF, 7}, 0, 1},
      {{0x0150, 8, 0x80000000, 7}, 0, 0},
      {{0x0150, 8, 0x7FFFFFFF, /* element size */ 0}, kLowWordFirst, 0},
  };
  for (const auto& [body, flags, expected] : cases) {
    STPReceivedMessage message = received(body, flags);
    int count = -1;
    const Owned<void> elements(stp_bmsg_get_array(&message, 1, &count, 4));
    EXPECT_EQ(count, expected);
  }
}

TEST(BinaryReader, LengthsThatNoWriterProducesReadAsAbsent) {
  for (const uint32_t length : {0xFFFFFFFFu, 0xFFFFFFF8u, 0x80000000u, 0x7FFFFFFFu}) {
    STPReceivedMessage text = received({0x0110, length, 0x61, 0x0224, 5});
    EXPECT_EQ(stp_bmsg_get_u32(&text, 2), 0u);
    EXPECT_EQ(stp_bmsg_get_string_ref(&text, 1), nullptr);
  }

  STPReceivedMessage group = received({0x0150, 0xFFFFFFF8, 0x0224, 5});
  uint64_t saved = 0;
  EXPECT_THAT(stderrOf([&] { stp_bmsg_get_group_begin(&group, &saved, 1); }), HasSubstr("findTag: Length is -8\n"));
  EXPECT_EQ(stp_bmsg_get_u32(&group, 2), 0u);
}

TEST(BinaryReader, APacketMayEndAnywhere) {
  const std::string body = bytesOf({0x0110, 4, 0x636261});
  for (size_t length = 0; length <= body.size(); ++length) {
    STPReceivedMessage message = receivedWith(body.substr(0, length));
    EXPECT_STREQ(stp_bmsg_get_string_ref(&message, 1), length == body.size() ? "abc" : nullptr) << length;
  }
}

}  // namespace
