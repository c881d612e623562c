/*
 * Starts services over loopback hosts and drives their entry points from outside, including the
 * cases where the host disappears in the middle of a call. A start gives a handle, which the other
 * entry points take; packets then reach the driver through driveIdle, through the notify callback
 * or through the process-wide event loop. The Shutdown tests drop the host from inside one of its
 * own callbacks. Their destructor checks that the driver was in the end destroyed.
 */
#include "services/flash/entry_points.h"

#include "services/flash/idle_conn_retry_handler.h"
#include "services/flash/scripted_host.h"
#include "shared/libcxxutil/event_loop/idle_notifier.h"
#include "support/fresh_process.h"
#include "support/host_log.h"
#include "support/stderr_of.h"

namespace {

using testing::HasSubstr;

void runEventLoop() { IdleNotifier::getGlobal()->notifySocketActivity(0, true, true); }

TEST(Handles, CountUpUntilTheLastServiceHasGone) {
  EchoService echo;
  LoopbackHost first, second;
  EXPECT_EQ(first.start("echo"), 1);
  EXPECT_EQ(second.start("Echo"), -1);
  // The failed start has used up no handle, so this is 2. Handle 1 is not given out again while
  // the second service lives, hence 3 below; once both are gone the count starts again at 1.
  EXPECT_EQ(second.start("echo"), 2);
  first.shutDown();
  shutdownService(1);
  driveIdle(1);
  EXPECT_EQ(negotiate(1), 0);
  EXPECT_EQ(first.start("echo"), 3);

  first.shutDown();
  second.shutDown();
  shutdownService(2);
  driveIdle(2);
  EXPECT_EQ(negotiate(2), 0);
  EXPECT_EQ(first.start("echo"), 1);
}

TEST(Initialize, AFailureLeavesNoCellsBehind) {
  LoopbackHost host;
  EXPECT_EQ(host.start("echo"), -1);

  struct Failing : FlashDriver_ServerCreator {
    STPSpecClass* create(STPTransport*, int, int) override { return nullptr; }
  } failing;
  const FlashDriver_ServiceFactory factory(&failing, "failing");
  // The cast makes the three elements deduce to one type; a bare nullptr would not compile in this
  // list.
  for (const char* name : {"failing", "unknown", static_cast<const char*>(nullptr)}) {
    EXPECT_EQ(host.start(name), -1);
    EXPECT_THAT(host.service, testing::FieldsAre(nullptr, nullptr, nullptr, nullptr, nullptr, 0));
  }
}

TEST(Initialize, NeedsNoLibraryPath) {
  inFreshProcess([] {
    EchoService echo;
    LoopbackHost host;
    EXPECT_EQ(host.start("echo", nullptr), 1);
  });
}

TEST(Initialize, NeedsTheStaticInitialisers) {
  EchoService echo;
  LoopbackHost host;
  const ScopedValue not_run(sharedObjectInitCalled, false);
  EXPECT_THAT(stderrOf([&] { EXPECT_EQ(host.start("echo"), -1); }), HasSubstr("_init not called in shared object.\n"));
}

using Driving = ConnectedTest;

TEST_F(Driving, TheHostIsWokenOnlyForOutputThatItHasNotTaken) {
  int wakes = 0;
  host.on_wake = [&] { ++wakes; };
  host.request("get_detect_rank");
  EXPECT_EQ(wakes, 0);

  host.on_notify = [] {};
  // With a notify callback that takes nothing, the reply stays in the queue and the host is woken
  // for it, once: driving the service again does not repeat the wake-up.
  host.request("get_flash_type");
  EXPECT_EQ(wakes, 1);
  driveIdle(host.handle);
  EXPECT_EQ(wakes, 1);
  EXPECT_EQ(host.nextPacket().value().body, "ftype:0x2 ");
}

TEST_F(Driving, TheNotifyCallbackAndTheEventLoopDeliverToo) {
  int32_t sequence = host.write({}, "get_flash_type");
  host.notifyService();
  EXPECT_EQ(host.replyBody(sequence), "ftype:0x2 ");

  host.on_wake = [&] { sequence = host.write({}, "get_agent_size"); };
  runEventLoop();
  EXPECT_EQ(host.replyBody(sequence), "size:0x300 ");
}

TEST_F(Driving, TheIdleHandlerRunsTheEventLoopUntilTheConnectionIsDown) {
  IdleConnRetryHandler* handler = host.driver->idleRetryHandler();
  EXPECT_EQ(handler->getLimit(), 10000);
  handler->setLimit(RetryHandler::kNoLimit);

  host.answer = [](const auto&) { return std::nullopt; };
  // The call itself gets no answer, so the reply can come only from this callback, which runs
  // while the retry handler turns the event loop.
  host.on_wake = [&] { host.write(host.replyTo(host.calls.back().header), "version:3"); };
  uint32_t version = 0;
  host.driver->send_svc_flash_version(&version, handler, nullptr);
  EXPECT_EQ(version, 3U);

  EXPECT_TRUE(handler->retryOp());
  host.driver->disconnect();
  const HostLog host_log;
  EXPECT_FALSE(handler->retryOp());
  EXPECT_THAT(host_log.texts("retryOp"), testing::ElementsAre("bool IdleConnRetryHandler::retryOp(): Connection down"));
}

// After a shutdown from inside a callback the host is gone, with its cells: the sanitizers see any later use of them.
class Shutdown : public testing::Test {
 protected:
  Shutdown() {
    host->driver->on_destroy = [this] { destroyed = true; };
  }
  ~Shutdown() override { EXPECT_TRUE(destroyed); }

  std::function<void()> dropHost() {
    return [this] { host.reset(); };
  }

  // The order of these members matters: host is built from echo, and handle is copied from host,
  // because host is null once dropped.
  EchoService echo;
  std::unique_ptr<ScriptedHost> host = std::make_unique<ScriptedHost>(echo);
  int handle = host->handle;
  bool destroyed = false;
};

TEST_F(Shutdown, DuringNegotiation) {
  host->on_notify = dropHost();
  EXPECT_EQ(negotiate(handle), 0);
}

TEST_F(Shutdown, OnTheReplyWithFurtherRequestsQueued) {
  host->connect();
  int operations = 0;
  host->driver->script = [&] { ++operations; };
  host->on_notify = dropHost();
  host->write({}, "reset");
  host->write({}, "reset");
  driveIdle(handle);
  EXPECT_EQ(operations, 1);
}

TEST_F(Shutdown, OnBeingWoken) {
  host->connect();
  host->on_notify = [] {};
  host->on_wake = dropHost();
  host->write({}, "reset");
  driveIdle(handle);
}

TEST_F(Shutdown, FromTheEventLoop) {
  host->on_wake = dropHost();
  runEventLoop();
  runEventLoop();
}

TEST_F(Shutdown, DuringAHostCallFailsThatAndTheFollowingOnes) {
  host->connect();
  einfo first, second;
  host->driver->script = [&] {
    host_target_read(1, 0, 8, &first);
    host_target_write(1, 0, 8, 0, &second);
    EXPECT_EQ(host_get_base_address(1), kInvalidAddress);
    // Dropping the host during the first call does not destroy the driver while its operation is
    // still on the stack; the remaining calls fail at once.
    EXPECT_FALSE(destroyed);
  };
  host->on_notify = dropHost();
  host->write({}, "reset");
  host->notifyService();
  EXPECT_EQ(first.id, -1);
  EXPECT_STRNE(first.str, "");
  EXPECT_EQ(second.id, -1);
  EXPECT_STREQ(second.str, "[send]: physical connection is down");
}

TEST_F(Shutdown, WhileARequestIsHeldBack) {
  host->connect();
  host->answer = [&](const auto&) {
    host->write({.chain = 99}, "reset");
    return "";
  };
  int operations = 0;
  host->driver->script = [&] {
    ++operations;
    host_bank_clear(1);
    // The held-back request must not run after the host has gone. If it did, host would be null
    // here, and the check lets the count fail instead of the test crashing.
    if (host) host->on_notify = dropHost();
    host_bank_clear(1);
  };
  host->write({}, "reset");
  driveIdle(handle);
  EXPECT_EQ(operations, 1);
}

}  // namespace
