/*
 * Calls the driver's host_ functions from inside an operation and compares the text sent to the
 * host, the value returned and the error record filled in. The host's answer callback plays the
 * other side, and host.calls keeps the packets that the driver sent. HostCalls::exchange is the
 * path for one such call: it sets the reply, runs the call and checks the packet. The later tests
 * cover failures, tracing, nested and held-back requests, and hosts that lack messages or have not
 * negotiated.
 */
#include <set>

#include "services/flash/scripted_host.h"
#include "shared/stp_transport/transport/stp_retry_handler.h"
#include "support/host_log.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Both handles and the address have bits above the low 32, so that a cut to 32 bits on the way
// would show.
constexpr uint64_t kBi = 0xb'00000001;
constexpr uint64_t kTi = 0xa'00000002;
constexpr uint64_t kAddress = 0x1'20001000;
const std::string kBank = " bi:0xb00000001 ";
const std::string kBlock = kBank + "block:0x3 ";
const std::string kTarget = " ti:0xa00000002 ";
const std::string kPlace = kTarget + "address:{ 0x120001000  } ";

// Checks each call of the driver API against the text that it sends.
class HostCalls : public ConnectedTest {
 protected:
  // Makes `action` send `body` and get `reply`; returns its result.
  template <typename Action>
  auto exchange(const std::string& body, const std::string& reply, Action action) {
    host.calls.clear();
    host.answerWith(reply);
    // The guard runs after action() has produced the result, so it sees the packet that was sent.
    // It has to be a lambda without a result, since ASSERT_EQ returns from its function without a
    // value, which exchange() could not do.
    const ScopeGuard check([&] {
      ASSERT_EQ(host.calls.size(), 1U) << body;
      const auto& [header, sent] = host.calls[0];
      EXPECT_EQ(sent, body);
      EXPECT_EQ(header.flags, 0x41);
      // Message ids count down from kFirstId, so the difference is the index into the table. The
      // added space makes the whole name match and not just a beginning.
      EXPECT_THAT(body, testing::StartsWith(FlashDriver_sendTable[host.kFirstId - header.id].name + std::string(" ")));
      ids_sent.insert(header.id);
    });
    return action();
  }

  void checkBankRecord();
  void checkBlocks();
  void checkTargetFacts();
  void checkTargetAccess();
  void checkDebugger();

  std::set<int> ids_sent;
  einfo error;
};

// EXPECT_SENDS answers with empty text and ignores the result. EXPECT_YIELDS needs parentheses
// around a call followed by a comma and the variable that the call filled.
#define EXPECT_SENDS(call, body) exchange(body, "", [&] { call; })
#define EXPECT_YIELDS(call, body, reply, result) EXPECT_EQ(exchange(body, reply, [&] { return call; }), result)

void HostCalls::checkBankRecord() {
  EXPECT_YIELDS(host_get_ti(kBi), "get_ti" + kBank, "ti:0xa00000002", kTi);
  EXPECT_YIELDS(host_get_bi(kTi, -1), "get_bi" + kTarget + "bank:0xffffffff ", "bi:0xb00000001", kBi);
  EXPECT_YIELDS(host_get_base_address(kBi), "get_base_address" + kBank, "base_address:{ 0x120001000 }", kAddress);
  EXPECT_YIELDS(host_get_device_bits(kBi), "get_device_bits" + kBank, "device_bits:32", 32);
  EXPECT_YIELDS(host_get_chip_bits(kBi), "get_chip_bits" + kBank, "chip_bits:16", 16);
  // Nonzero means true even where the low byte is 0, as in 0x100.
  EXPECT_YIELDS(host_is_bank_setup(kBi), "is_bank_setup" + kBank, "setup:0x100", true);
  EXPECT_YIELDS(host_is_shadow_bank(kBi), "is_shadow_bank" + kBank, "shadow:1", true);
  EXPECT_YIELDS(host_unlock_blocks_enabled(kBi), "unlock_blocks_enabled" + kBank, "unlock:1", true);
  EXPECT_SENDS(host_mark_bank_setup(kBi), "mark_bank_setup" + kBank);
  EXPECT_SENDS(host_bank_clear(kBi), "bank_clear" + kBank);
  EXPECT_SENDS(host_set_device_ports(kBi, 4, 2), "set_device_ports" + kBank + "device_width:0x4 chip_width:0x2 ");
  // Byte-sized fields are cut before they are sent: -1 becomes 0xff, and 0x106 in the next call
  // becomes 0x6.
  EXPECT_SENDS(host_set_erased_val(kBi, -1), "set_erased_val" + kBank + "e_val:0xff ");
  EXPECT_SENDS(
      host_set_ebr(kBi, 1, 2, 3, 4, 5, 0x106, 7),
      "set_ebr" + kBank + "i:0x1 offset:0x2 first_block:0x3 block_count:0x4 block_size:0x5 valid:0x6 page_bytes:0x7 ");

  uint32_t words[] = {1, 0xfedcba98};
  EXPECT_SENDS(host_set_arch_info(kBi, words, 2),
               "set_arch_info" + kBank + "arch_info:{ count:0x2 data:(0x2 )[ 0x1 0xfedcba98  ]  } ");
  // The host returns one word for a buffer of two, and just that one is overwritten; words[1] is
  // checked at the end. The next call has the opposite case, three words for a room of two, and
  // the result is 2.
  EXPECT_YIELDS((host_get_arch_info(kBi, words, 2), words[0]), "get_arch_info" + kBank,
                "arch_info:{ count:1 data:(1 )[ 0x12345678 ] }", 0x12345678U);
  uint32_t copied[2] = {};
  EXPECT_YIELDS(host_get_arch_info(kBi, copied, 2), "get_arch_info" + kBank,
                "arch_info:{ count:3 data:(3 )[ 0x1 0x2 0x3 ] }", 2);
  EXPECT_YIELDS(host_get_arch_info(kBi, copied, 2), "get_arch_info" + kBank, "", 0);
  EXPECT_EQ(words[1], 0xfedcba98);
}

void HostCalls::checkBlocks() {
  EXPECT_YIELDS(host_f2_device_size(kBi), "f2_device_size" + kBank, "size:0x80000000", 0x80000000);
  // The result has 16 bits, so 0x12345 comes back as 0x2345; page_bytes below is cut in the same
  // way, 0x10001 to 1.
  EXPECT_YIELDS(host_f2_block_count(kBi), "f2_block_count" + kBank, "count:0x12345", 0x2345);
  EXPECT_YIELDS(host_f2_block_offset(kBi, 3), "f2_block_offset" + kBlock, "offset:7", 7U);
  EXPECT_YIELDS(host_f2_block_address(kBi, 3), "f2_block_address" + kBlock, "address:{ 8 }", 8U);
  EXPECT_YIELDS(host_f2_block_size(kBi, 3), "f2_block_size" + kBlock, "size:9", 9U);
  EXPECT_YIELDS(host_f2_block_valid(kBi, 3), "f2_block_valid" + kBlock, "valid:1", true);
  EXPECT_YIELDS(host_get_page_bytes(kBi, 3), "get_page_bytes" + kBlock, "page_bytes:0x10001", 1);
  EXPECT_YIELDS(host_block_touched(kBi, 3), "block_touched" + kBlock, "touched:1", true);
  EXPECT_YIELDS(host_get_block_erase_timeout_s(kBi), "get_block_erase_timeout_s" + kBank, "timeout_s:20", 20U);
  EXPECT_YIELDS(host_get_timed_block(kBi), "get_timed_block" + kBank, "block:0xffffffff", -1);
  EXPECT_YIELDS(host_block_erase_elapsed_s(kBi, 3), "block_erase_elapsed_s" + kBlock, "elapsed_s:4", 4U);
  EXPECT_SENDS(host_set_block_erase_timeout_s(kBi, 5), "set_block_erase_timeout_s" + kBank + "timeout_s:0x5 ");
  EXPECT_SENDS(host_start_block_timer(kBi, 3), "start_block_timer" + kBlock);

  uint8_t bytes[] = {1, 2, 3};
  int32_t copied = 0;
  EXPECT_YIELDS((host_set_block_buffer(kBi, 3, bytes, 1, &copied), copied),
                "set_block_buffer" + kBlock + "buffer:{ count:0x1 data:(0x1 )[ 0x1  ]  } ", "bytes_copied:1", 1);
  // bytes_copied is passed on as the host states it, 3, although the buffer has room for 2 and
  // gets only 4 and 5. The blank map then replaces just the first byte, which leaves 7, 5, 3.
  EXPECT_YIELDS((host_get_block_buffer(kBi, 3, bytes, 2, &copied), copied), "get_block_buffer" + kBlock,
                "buffer:{ count:3 data:(3 )[ 4 5 6 ] } bytes_copied:3", 3);
  EXPECT_YIELDS((host_get_blank_map(kBi, 3, bytes, 3, &copied), copied), "get_blank_map" + kBlock,
                "buffer:{ count:1 data:(1 )[ 7 ] } bytes_copied:9", 9);
  EXPECT_THAT(bytes, ElementsAre(7, 5, 3));
}

void HostCalls::checkTargetFacts() {
  EXPECT_YIELDS(host_get_block_alignment(kTi), "get_block_alignment" + kTarget, "block_alignment:8", 8);
  EXPECT_YIELDS(host_get_agent_start_addr(kTi), "get_agent_start_addr" + kTarget, "addr:{ 0x120001000 }", kAddress);
  EXPECT_YIELDS(host_get_target_ram_bytes(kTi), "get_target_ram_bytes" + kTarget, "bytes:4096", 4096U);
  EXPECT_YIELDS(host_is_big_endian(kTi), "is_big_endian" + kTarget, "big_endian:1", true);
  EXPECT_SENDS(host_set_big_endian(kTi, 1), "set_big_endian" + kTarget + "big_endian:0x1 ");
  EXPECT_YIELDS(host_target_ptr_bits(kTi, &error), "target_ptr_bits" + kTarget + "einfo_set:0x1 ", "bits:64", 64);

  const std::string pad = "target_pad_addr32" + kTarget + "addr32:0x20001000 ";
  // A high half of all ones is taken from the host's answer. A high half of 7 is not, and the
  // address comes back as it was given. An address that already has a high half is returned
  // unchanged, although the host is asked about its low 32 bits.
  EXPECT_YIELDS(host_target_pad_addr32(kTi, 0x20001000), pad, "address:{ 0xffffffff20001000 }", 0xffffffff'20001000);
  EXPECT_YIELDS(host_target_pad_addr32(kTi, 0x20001000), pad, "address:{ 0x720001000 }", 0x20001000U);
  EXPECT_YIELDS(host_target_pad_addr32(kTi, kAddress), pad, "address:{ 0xffffffff20001000 }", kAddress);

  char cpu[8] = {};
  // Compares all 8 bytes and not just the text. The long name must be cut to 7 characters and a
  // terminator, and the null string must also wipe out the "cortexr" of the call before.
  const auto cpuString = [&] { return host_get_cpu_string(kTi, cpu, sizeof cpu), std::string(cpu, sizeof cpu); };
  EXPECT_YIELDS(cpuString(), "get_cpu_string" + kTarget, "cpu_string:\"cortexr5f_be\"", std::string("cortexr\0", 8));
  EXPECT_YIELDS(cpuString(), "get_cpu_string" + kTarget, "cpu_string:null", std::string(8, '\0'));
}

void HostCalls::checkTargetAccess() {
  EXPECT_YIELDS(host_target_read(kTi, kAddress, 64, &error), "target_read" + kPlace + "bits:0x40 einfo_set:0x1 ",
                "einfo:{ id:0x0 str:null  } val:0xfedcba9876543210 ", 0xfedcba9876543210);
  EXPECT_SENDS(host_target_write(kTi, kAddress, 8, 5, nullptr),
               "target_write" + kPlace + "bits:0x8 data:0x000000005 einfo_set:0x0 ");
  EXPECT_YIELDS(host_target_regread(kTi, "pc", &error), "target_regread" + kTarget + "regname:\"pc\" einfo_set:0x1 ",
                "val:6", 6U);
  EXPECT_SENDS(host_target_regwrite(kTi, "sp", kAddress, 1, nullptr),
               "target_regwrite" + kTarget + "regname:\"sp\" data:0x120001000 is_addr:0x1 einfo_set:0x0 ");
  EXPECT_YIELDS(host_target_set_bp(kTi, kAddress, 16, &error), "target_set_bp" + kPlace + "bits:0x10 einfo_set:0x1 ",
                "einfo:{ id:0 str:null } id:7", 7U);
  EXPECT_SENDS(host_target_clear_bp(kTi, 7), "target_clear_bp" + kTarget + "bpid:0x7 ");

  // The values have their top bit set, so a sign extension on the way would show as leading f
  // digits.
  uint8_t byte = 0xfe;
  const uint16_t half = 0xfedc;
  const uint32_t word = 0xfedcba98;
  const auto written = [](const std::string& element) {
    return kPlace + "data:{ count:0x1 data:(0x1 )[ " + element +
           "  ]  } instructions:0x1 blockwrite:0x0 einfo_set:0x1 ";
  };
  EXPECT_SENDS(host_target_writearray8(kTi, kAddress, &byte, 1, 1, 0, &error), "target_writearray8" + written("0xfe"));
  EXPECT_SENDS(host_target_writearray16(kTi, kAddress, &half, 1, 1, 0, &error),
               "target_writearray16" + written("0xfedc"));
  EXPECT_SENDS(host_target_writearray32(kTi, kAddress, &word, 1, 1, 0, &error),
               "target_writearray32" + written("0xfedcba98"));
  // The host sends two elements for a size of 1. The surplus one is dropped and is no error,
  // unlike too few elements.
  EXPECT_YIELDS((host_target_readarray8(kTi, kAddress, &byte, 1, &error), byte),
                "target_readarray8" + kPlace + "size:0x1 einfo_set:0x1 ", "data:{ count:2 data:(2 )[ 8 9 ] }", 8);
  EXPECT_EQ(error.id, 0);

  const target_agent agent = {kAddress, 2, 3, 4, 5, 6, 7, 8, true};
  EXPECT_SENDS(host_target_run(kTi, &agent, &error),
               "target_run" + kTarget +
                   "agent:{ start_addr:{ 0x120001000  } finish_addr:{ 0x000000002  } agent_size:0x3 "
                   "safe_begin:{ 0x000000004  } safe_length:0x5 wait_cycle_begin_off:0x6 wait_cycle_size:0x7 "
                   "timeout_ms:0x8  } einfo_set:0x1 ");
}

void HostCalls::checkDebugger() {
  EXPECT_YIELDS(host_svc_flash_version(), "svc_flash_version ", "version:3", 3);
  EXPECT_SENDS(host_print_string(kTi, 2, "a\"\\\n", 1, 0),
               "print_string" + kTarget + R"(bank:0x2 str:"a\"\\\n" error:0x1 verbose_only:0x0 )");
  // The variants without a bank use the same message with bank 0xffffffff, and host_print_message
  // a target of 0 as well.
  EXPECT_SENDS(host_print_string_nobank(kTi, 0, "b", 1),
               "print_string" + kTarget + "bank:0xffffffff str:\"b\" error:0x0 verbose_only:0x1 ");
  EXPECT_SENDS(host_print_message("c"),
               "print_string ti:0x000000000 bank:0xffffffff str:\"c\" error:0x0 verbose_only:0x0 ");
  EXPECT_SENDS(host_set_status_message(nullptr), "set_status_message status:null ");
  EXPECT_SENDS(host_log_message(kTi, ""), "log_message" + kTarget + "str:\"\" ");
}

TEST_F(HostCalls, EachSendsItsFieldsAndReturnsTheAnswer) {
  host.inOperation([&] {
    checkBankRecord();
    checkBlocks();
    checkTargetFacts();
    checkTargetAccess();
    checkDebugger();
  });
  // Counts distinct messages, not calls: the three print functions share one. A new host call with
  // a message of its own has to be added above and raises this number.
  EXPECT_EQ(ids_sent.size(), 54U);
}

TEST_F(HostCalls, TheHostsVerdictOverwritesTheRecord) {
  host.inOperation([&] {
    host.answerWith("einfo:{ id:2 str:\"" + std::string(300, 'x') + "\" } ");
    host_target_write(kTi, 0, 8, 0, &error);
    EXPECT_EQ(error.id, 2);
    EXPECT_EQ(error.str, std::string(255, 'x'));

    host.answerWith("");
    // An answer without einfo resets the record, so that the error of the call before does not
    // linger. Missing values read as 0, not as invalid.
    EXPECT_EQ(host_target_read(kTi, 0, 8, &error), 0U);
    EXPECT_EQ(error.id, 0);
    EXPECT_STREQ(error.str, "");
    EXPECT_EQ(host_get_base_address(kBi), 0U);
  });
}

TEST_F(HostCalls, AShortReadIsAFailure) {
  // The number that counts is that of the elements present, so the second row gives 2 although it
  // claims 4. In the last row the host's own error is kept and not replaced by the message about
  // the length.
  const struct {
    const char* reply;
    int id;
    const char* text;
  } cases[] = {
      {"data:{ count:3 data:(3 )[ 1 2 3 ] } einfo:{ id:0 }", -1, "Target read returned 3 of 4 bytes"},
      {"data:{ count:4 data:(4 )[ 1 2 ] } einfo:{ id:0 }", -1, "Target read returned 2 of 4 bytes"},
      {"", -1, "Target read returned 0 of 4 bytes"},
      {"data:{ count:0 } einfo:{ id:7 str:\"bus error\" }", 7, "bus error"},
  };
  host.inOperation([&] {
    for (const auto& [reply, id, text] : cases) {
      uint8_t bytes[4] = {};
      host.answerWith(reply);
      host_target_readarray8(kTi, 0, bytes, 4, &error);
      EXPECT_EQ(error.id, id) << reply;
      EXPECT_STREQ(error.str, text);
    }
  });
}

TEST_F(HostCalls, OneThatTimesOutIsAFailure) {
  host.answer = [](const auto&) { return std::nullopt; };
  host.driver->setRetryHandler(new TimeoutSTPRetryHandler(host.driver->getTransport(), 1));
  host.inOperation([&] {
    EXPECT_EQ(host_target_ptr_bits(kTi, &error), 0);
    EXPECT_EQ(error.id, -1);
    EXPECT_STREQ(error.str, "[awaitResponse]: reached timeout while waiting to receive response");
    // A call that fails to get an answer yields kInvalidAddress, in contrast to an answer without
    // the field, which yields 0.
    EXPECT_EQ(host_get_base_address(kBi), kInvalidAddress);
    EXPECT_EQ(host_svc_flash_version(), 0);

    // The answer that comes too late is not taken for the next one.
    host.write(host.replyTo(host.calls.back().header), "version:1");
    // The late reply carries the header of the call that gave up, so the next call passes over it
    // and takes its own.
    host.answerWith("version:2");
    EXPECT_EQ(host_svc_flash_version(), 2);
  });
  EXPECT_EQ(host.driver->getCallDepth(), 0);
  EXPECT_EQ(STPTransport::getMessageDepth(), 0);
}

TEST_F(HostCalls, AreTraced) {
  host.inOperation([&] {
    host.driver->setLog(&log);
    host.answerWith("einfo:{ id:0x5 str:\"abc\"  } val:0x000001234 ");
    host_target_read(1, 0x20001000, 32, &error);
    host_set_status_message(nullptr);
    const target_agent agent = {kAddress, 2, 3, 4, 5, 6, 7, 8};
    host_target_run(1, &agent, nullptr);
    // Detached inside the operation, so that what the driver sends and receives afterwards adds no
    // lines to the exact list below.
    host.driver->setLog(nullptr);
  });
  EXPECT_THAT(
      log.lines,
      ElementsAre(
          "SEND: target_read: ti:0x1, address:0000000020001000, bits:0x20, einfo_set:0x1\n",
          "RECV: target_read: einfo:{id:0x5 str:\"abc\"}, val:0x1234\n", "SEND: set_status_message: status:\"\"\n",
          "RECV: set_status_message: \n",
          "SEND: target_run: ti:0x1, agent:{start_addr:0000000120001000 finish_addr:0000000000000002 agent_size:0x3 "
          "safe_begin:0000000000000004 safe_length:0x5 wait_cycle_begin_off:0x6 wait_cycle_size:0x7 timeout_ms:0x8}, "
          "einfo_set:0x0\n",
          "RECV: target_run: einfo:{id:0x5 str:\"abc\"}\n"));
}

TEST_F(HostCalls, ScopesInTheHostsLogAreLeftAlsoOnFailure) {
  const HostLog host_log;
  host.inOperation([&] {
    host_get_ti(kBi);
    host.answer = [&](const auto&) {
      host.driver->disconnect();
      return std::nullopt;
    };
    // The connection goes down while this call waits, and its scope must still be left. The call
    // after it enters no scope, so three entries and three exits remain.
    host_bank_clear(kBi);
    host_mark_bank_setup(kBi);
  });
  EXPECT_THAT(host_log.texts("Stack", HalyxType::kScopeEnter),
              ElementsAre("FlashDriver[2,1]::msg_get_detect_rank", "FlashDriver[2,1]::send_get_ti",
                          "FlashDriver[2,1]::send_bank_clear"));
  EXPECT_EQ(host_log.texts("Stack", HalyxType::kScopeExit).size(), 3U);
}

TEST_F(HostCalls, ARequestMayNestInOneAndMakeItsOwn) {
  std::string nested_reply;
  host.answer = [&](const LoopbackHost::Packet& call) -> std::string {
    if (call.body.starts_with("get_chip_bits")) return "chip_bits:16";
    // The nested request carries the chain of the call it interrupts, one level deeper, and is
    // therefore run at once instead of being held back.
    nested_reply = host.request("get_flash_type bi:5 ", {.chain = call.header.chain, .depth = call.header.depth + 1});
    return "device_bits:32";
  };
  std::vector<int32_t> results;
  host.driver->script = [&] {
    // The script runs twice. The outer reset asks for the device bits; while it waits, the nested
    // request runs the script again, asks for the chip bits and stores 16 before the outer call
    // stores 32.
    results.push_back(host.driver->noted == "reset 0 0 0" ? host_get_device_bits(kBi) : host_get_chip_bits(kBi));
  };
  EXPECT_THAT(host.request("reset"), HasSubstr("einfo:"));
  EXPECT_EQ(nested_reply, "ftype:0x2 ");
  EXPECT_THAT(results, ElementsAre(16, 32));
}

TEST_F(HostCalls, AnUnrelatedRequestWaitsUntilTheOperationIsOver) {
  int32_t unrelated = 0;
  host.answer = [&](const auto&) {
    unrelated = host.write({.chain = 99}, "get_flash_type bi:5 ");
    return "";
  };
  host.inOperation([&] {
    host_bank_clear(kBi);
    // The request has a chain of its own, so it gets no reply until the operation has ended.
    EXPECT_EQ(host.replyBody(unrelated), "(none)");
  });
  EXPECT_EQ(host.replyBody(unrelated), "ftype:0x2 ");
}

using OtherHosts = ServiceTest;

TEST_F(OtherHosts, NothingIsSentBeforeNegotiation) {
  STPError outcome;
  uint32_t size = 7;
  gadr address = gadr_from_u32(7);
  host.driver->send_f2_device_size(kBi, &size, nullptr, &outcome);
  host.driver->send_get_base_address(kBi, &address, nullptr, nullptr);
  EXPECT_EQ(outcome.code, 3);
  EXPECT_EQ(size, 0U);
  EXPECT_EQ(address.lo, 7U);
  EXPECT_TRUE(host.calls.empty());

  host.connect();
  host.driver->send_bank_clear(kBi, nullptr, &outcome);
  EXPECT_EQ(outcome.code, 0);
  EXPECT_STREQ(outcome.message, "");
}

TEST_F(OtherHosts, OneWithoutVersionsIsVersionOne) {
  // The argument names the message that the host lacks; the driver then assumes version 1 and
  // sends nothing.
  host.connect("svc_flash_version");
  host.inOperation([&] { EXPECT_EQ(host_svc_flash_version(), 1); });
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(OtherHosts, AMessageThatTheHostLacksIsAFailure) {
  host.connect("target_run");
  einfo error;
  const target_agent agent;
  host.inOperation([&] { host_target_run(kTi, &agent, &error); });
  EXPECT_EQ(error.id, -1);
  EXPECT_STREQ(error.str, "[send]: sending a message the other side does not support");
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(OtherHosts, OneThatAcceptsUnlistedMessagesGetsThemByName) {
  // With this flag the message goes out although the host has not listed it, under the id kByName
  // instead of one of its own.
  host.connect("svc_flash_version", /*flags=*/1);
  host.answerWith("version:4");
  host.inOperation([&] { EXPECT_EQ(host_svc_flash_version(), 4); });
  EXPECT_EQ(host.calls.at(0).header.id, host.kByName);
}

}  // namespace
