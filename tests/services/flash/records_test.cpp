#include <gmock/gmock.h>

#include "services/flash/interface/address_field.h"
#include "services/flash/interface/agent_field.h"
#include "shared/stp_transport/messages/stp_message.h"
#include "support/recording_log.h"

// The forms that no message of the interface uses; the others are tested through the messages.
namespace {

TEST(Records, AnAgentIsReadByItsFieldNames) {
  STPReceivedMessage message(
      "start_addr:{ 0x100000001 } finish_addr:{ 2 } agent_size:3 safe_begin:{ 4 } safe_length:5 "
      "wait_cycle_begin_off:6 wait_cycle_size:7 timeout_ms:8 ");
  AgentField agent;
  agent.read(&message);
  using testing::FieldsAre;
  EXPECT_THAT(agent, FieldsAre(FieldsAre(1, 1), FieldsAre(2, 0), 3, FieldsAre(4, 0), 5, 6, 7, 8));
}

TEST(Records, TheOtherFormsOfAnAddressStartWithTheLowHalf) {
  UTByteBuf body;
  address_field_write_binary_copy(&body, gadr_from_u64(0x1'00002000));
  EXPECT_EQ(body.view(), std::string_view("\x00\x20\x00\x00\x01\x00\x00\x00", 8));

  gadr address;
  address_field_read_binary(&body, &address);
  RecordingLog log;
  log.logStart(nullptr, false);
  address_field_print_hex(&log, &address);
  log.logEnd(nullptr, false);
  EXPECT_THAT(log.lines, testing::ElementsAre("20001\n"));
}

}  // namespace
