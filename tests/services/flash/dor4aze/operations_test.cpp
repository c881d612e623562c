#include "driver_test.h"

namespace {

using sim::Body;
using sim::Error;

using Operations = DriverTest;

TEST_F(Operations, ConstantAnswers) {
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
    EXPECT_EQ(host_.blockRequest(request, bank, 3).error,
              request == std::string("read_array") ? unimplemented : kNoError);
  }
  EXPECT_EQ(accesses(), "");
}

TEST_F(Operations, TheDriverIsValidFrom2048BytesOfRam) {
  const Body bank = Body().u64("bi", addBank(0x1000000, {}, {}).handle);
  for (const auto& [ram, text] : {std::pair(2048u, ""), {2047u, "Insufficient RAM to run the programming agent"}}) {
    target_.facts().ram_bytes = ram;
    const sim::Fields reply = host_.connection().request("driver_valid", bank);
    EXPECT_EQ(reply.number("valid"), ram == 2048);
    EXPECT_EQ(reply.string("err_msg"), text);
  }
}

}  // namespace
