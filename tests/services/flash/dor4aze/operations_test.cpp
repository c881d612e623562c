/*
 * Sends requests to the driver and compares the replies, including those to functions it does not
 * implement and those for a bank whose record is missing. The transcript of target accesses serves
 * as the second witness: where a request must do nothing, accesses() has to be empty. Many checks
 * run with einfo_set on and off, because without it the driver has to fail silently.
 */
#include "driver_test.h"

namespace {

using sim::Body;
using sim::Error;

using Operations = DriverTest;

TEST_F(Operations, ConstantAnswers) {
  // No bank has been added under this handle, so these answers cannot depend on a record.
  const Body bank = Body().u64("bi", 0);
  EXPECT_EQ(host_.connection().request("get_detect_rank", {}).number("rank"), 60u);
  EXPECT_EQ(host_.connection().request("get_flash_type", bank).number("ftype"), 2u);
  EXPECT_EQ(host_.connection().request("get_agent_size", bank).number("size"), 768u);
  EXPECT_EQ(host_.connection().request("asynchronous_erase", bank).number("async"), 0u);
}

TEST_F(Operations, WhatTheDriverDoesNotDoIsSaidWhenTheHostAsks) {
  const sim::Bank& bank = addBank(0x1000000, {}, {0, 4096});
  for (const auto& [request, text] : {std::pair("block_erase_done", "Unimplemented driver function block erase done"),
                                      {"reset", "Unimplemented driver function reset"},
                                      {"driver_version", "Unimplemented driver function version"},
                                      {"read_array", "Unimplemented driver function read array"},
                                      {"block_erased", "Unimplemented driver function block erased"},
                                      {"blank_map", "Driver function blank map not supported"},
                                      {"verify", "Driver function verify not supported"}}) {
    const Error unimplemented = {5, text};
    host_.einfo_set = true;
    EXPECT_EQ(host_.blockRequest(request, bank, 3).error, unimplemented);
    host_.einfo_set = false;
    // read_array is the exception: it reports its error even when the host did not ask for one.
    EXPECT_EQ(host_.blockRequest(request, bank, 3).error,
              request == std::string("read_array") ? unimplemented : kNoError);
  }
  EXPECT_EQ(accesses(), "");
}

TEST_F(Operations, NothingIsDoneToABankWhoseRecordTheHostDoesNotGive) {
  // The bank itself is complete and usable, so only the withheld record can hold the driver back.
  sim::Bank& bank = addBank(0x10000000, {{kIds, 1}, {kRow, 512}}, {0, 4096, true, 4});
  const Error no_record = {-1, "The host gave no record of the flash bank"};
  const auto record = host_.on_call;
  // The longer answer has 12 words, one fewer than the driver needs.
  for (const std::vector<uint32_t>& answer : {std::vector<uint32_t>{}, std::vector<uint32_t>(12)}) {
    host_.on_call = [&](sim::HostCall& call) {
      if (call.name == "get_arch_info") call.answer = Body().counted("arch_info", answer);
      // Passing the call on keeps the transcript going, without which the check for no accesses
      // would prove nothing.
      record(call);
    };
    for (const bool set_up : {true, false}) {
      bank.set_up = set_up;
      for (const bool einfo_set : {true, false}) {
        host_.einfo_set = einfo_set;
        const Error expected = einfo_set ? no_record : kNoError;
        EXPECT_EQ(host_.erase(bank, 3), expected);
        EXPECT_EQ(host_.copyToFlash(bank, 3, 0x20001300, 0x20001400, 0x10000000), expected);
        EXPECT_EQ(host_.blockCrc(bank, 3).error, expected);
        EXPECT_EQ(host_.blockErased(bank, 3).error, expected);
        EXPECT_EQ(host_.blankMap(bank, 3, 4, 128).error, expected);
        EXPECT_EQ(host_.verify(bank, 3, sim::Bytes(4096)).error, expected);
        EXPECT_EQ(accesses(), "") << answer.size() << set_up << einfo_set;
        // A bank that was not set up before must not be marked as set up after the failure.
        EXPECT_FALSE(bank.set_up && !set_up);
      }
    }
  }
}

// It sets the bank up and nothing else; the data and address of the request go unused.
TEST_F(Operations, ProgramDirectWritesNothing) {
  const Body data = Body().counted("buffer", sim::Bytes(16, 0x5A)).address("start_addr", 0x10000000);
  // One bank at a TCM address and one at a system-ROM address, both with a usable block.
  for (const sim::Bank* bank :
       {&addBank(0x1000000, {}, {0, 4096}), &addBank(0x10000000, {{kIds, 1}, {kRow, 512}}, {0, 4096, true, 4})}) {
    EXPECT_EQ(host_.blockRequest("program_direct", *bank, 3, data).error, kNoError);
  }
  EXPECT_EQ(accesses(), "");
}

TEST_F(Operations, TheDriverIsValidFrom2048BytesOfRam) {
  const Body bank = Body().u64("bi", addBank(0x1000000, {}, {}).handle);
  constexpr const char* kTooLittle = "Insufficient RAM to run the programming agent";
  // 2048 and 2047 are the two sides of the limit. The two largest sizes would be negative as
  // signed 32-bit numbers and must still count as plenty.
  for (const auto& [ram, text] :
       {std::pair(2048u, ""), {2047u, kTooLittle}, {0u, kTooLittle}, {0x80000000u, ""}, {0xFFFFFFFFu, ""}}) {
    target_.facts().ram_bytes = ram;
    const sim::Fields reply = host_.connection().request("driver_valid", bank);
    // An empty text stands for a valid driver, so the flag and the message have to agree.
    EXPECT_EQ(reply.number("valid"), *text == '\0') << ram;
    EXPECT_EQ(reply.string("err_msg"), text) << ram;
  }
}

}  // namespace
