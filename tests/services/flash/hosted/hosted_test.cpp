// The built library as a debugger meets it: by file name, through its exports and the loopback cells.

#include "support/hosted.h"

#include <gmock/gmock.h>

#include "support/scripted_target.h"

namespace {

using sim::Body;
using sim::Fields;
using sim::HostCall;

// The CRC-32 of 32 zero bytes.
constexpr uint64_t kCrcOfBlock = 0x190A55AD;

struct Session {
  explicit Session(sim::Library& library, const std::set<std::string>& lacking = {})
      : host(library, target, "dor4azeFlash_so", lacking), bank(host.debugger().addBank(0x1000)) {
    bank.blocks[0] = {.bytes = 32};
  }

  sim::Result<uint64_t> crc() { return host.blockCrc(bank, 0); }

  ScriptedTarget target;
  sim::Host host;
  sim::Bank& bank;
};

class Hosted : public testing::TestWithParam<Build> {
 protected:
  void SetUp() override {
    if (isMissing(GetParam())) GTEST_SKIP() << "the DLL is not built";
    library_ = loadDriver(GetParam());
  }

  std::unique_ptr<sim::Library> library_;
};

TEST_P(Hosted, CanBeUsedShutDownUnloadedAndLoadedAgain) {
  for (int round = 0; round < 3; ++round) {
    {
      Session session(*library_);
      EXPECT_EQ(session.host.connection().handle(), 1);
      EXPECT_EQ(session.crc().value, kCrcOfBlock);
    }
    library_.reset();
    library_ = loadDriver(GetParam());
  }
  EXPECT_EQ(library_->initializeService("dor4azeFlash", {}), -1);
}

TEST_P(Hosted, TracesToTheHostsLog) {
  std::string log;
  EXPECT_EQ(library_->registerLogging([&](std::string_view, std::string_view text) { log.append(text).append("|"); }),
            4);
  EXPECT_EQ(Session(*library_).crc().value, kCrcOfBlock);
  library_.reset();
  for (const char* line :
       {"FlashDriver[2,1]::msg_block_crc|", "RECV: block_crc: bi:0xba00000000, block:0x0, einfo_set:0x1",
        "SEND: get_ti: bi:0xba00000000", "REPLY: block_crc: einfo:{id:0x0 str:\"\"}, crc:0x190a55ad"}) {
    EXPECT_THAT(log, testing::HasSubstr(line));
  }
}

TEST_P(Hosted, TakesARequestByItsName) {
  Session session(*library_);
  session.host.connection().by_name = true;
  EXPECT_EQ(session.crc().value, kCrcOfBlock);
}

TEST_P(Hosted, AHostCallWithoutAProperAnswerIsAnError) {
  EXPECT_EQ(Session(*library_, {"svc_flash_version"}).crc().value, kCrcOfBlock);
  EXPECT_EQ(Session(*library_, {"target_readarray8"}).crc().error,
            (sim::Error{-1, "[send]: sending a message the other side does not support"}));

  Session session(*library_);
  session.host.on_call = [](HostCall& call) {
    if (call.name == "target_readarray8") call.shorten_to = 60;
  };
  EXPECT_EQ(session.crc().error.id, -1);
}

TEST_P(Hosted, ARequestNestsInAHostCallAndASecondServiceStandsApart) {
  Session outer(*library_);
  Session inner(*library_);
  EXPECT_EQ(inner.host.connection().handle(), 2);
  inner.target.memory[0x1000] = 1;

  std::vector<uint64_t> crcs;
  bool nested = false;
  outer.host.on_call = [&](HostCall& call) {
    if (call.name != "f2_block_size" || std::exchange(nested, true)) return;
    call.withhold = true;
    const Body request = Body().u64("bi", outer.bank.handle).u32("block", 0).u32("einfo_set", 1);
    outer.host.connection().post("block_crc", request, [&](const Fields& reply) {
      crcs.push_back(reply.number("crc"));
      outer.host.connection().answerWithheld(Body().u32("size", 32));
    });
  };
  crcs.push_back(outer.crc().value);
  EXPECT_THAT(crcs, testing::ElementsAre(kCrcOfBlock, kCrcOfBlock));

  outer.host.connection().shutdown();
  EXPECT_NE(inner.crc().value, kCrcOfBlock);
}

TEST_P(Hosted, AWaitForAWithheldAnswerEndsWithTheService) {
  // Also in the poll of an erase, which would otherwise go on.
  for (const char* doomed : {"get_ti", "target_read"}) {
    Session session(*library_);
    session.host.on_call = [&](HostCall& call) {
      if (call.name != doomed) return;
      call.withhold = true;
      session.host.connection().shutdown();
    };
    session.bank.set_up = true;
    EXPECT_THROW(session.host.erase(session.bank, 0), std::runtime_error);
  }
  EXPECT_EQ(Session(*library_).crc().value, kCrcOfBlock);
}

INSTANTIATE_TEST_SUITE_P(, Hosted, testing::ValuesIn(allBuilds()), [](const auto& test) { return nameOf(test.param); });

}  // namespace
