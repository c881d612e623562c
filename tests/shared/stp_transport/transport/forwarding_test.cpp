/*
 * Checks that packets addressed to RN 3 are copied from one transport to another while the rest go
 * to the local listeners, and that a slow target slows its source. Router installs itself as the
 * source's hook and picks the target by receiver. When the target's backlog passes a limit, the
 * source stops wanting to read, and it resumes once the target is drained or goes away.
 */
#include "peers.h"

using namespace std::string_literals;
using testing::ElementsAre;

namespace {

// 10 * 1024 * 1024 bytes of backlog, after which a source is no longer read.
constexpr size_t kLimit = 10485760;

// Forwards the packets for RN 3.
class Router : public STPForwardHook {
 public:
  Router(STPTransport& source, STPTransport& target) : target_(target) { source.setForwardHook(this); }
  STPTransport* forwardTarget(int receiver_rn) override { return receiver_rn == 3 ? &target_ : nullptr; }

 private:
  STPTransport& target_;
};

std::string streamOfAtLeast(size_t size) {
  std::string stream;
  // A packet takes 44 + 50,000 = 50,044 bytes, a multiple of four, so no padding is needed between
  // packets. Seeding the body with the id makes swapped packets show.
  for (int id = 0; stream.size() < size; ++id)
    stream += Wire{.receiver = 3, .id = id, .body = pattern(50'000, id)}.bytes();
  return stream;
}

// Pushes a stream beyond the limit through `source` until that stops reading.
void overfill(SocketPeer& source) {
  const std::string stream = streamOfAtLeast(kLimit + 1);
  std::string_view unsent = stream;
  ASSERT_TRUE(repeatUntil([&] { return !source.transport->wantsRead(); },
                          [&] {
                            unsent.remove_prefix(source.sendSome(unsent));
                            source.transport->handleRead(nullptr);
                          }));
}

TEST(Forwarding, CopiesPacketsAsTheyCameAndDispatchesTheRest) {
  CellPeer source, target;
  Router router(*source.transport, *target.transport);
  Recorder recorder(*source.transport);
  // A 32-byte header, an unusual fifth word and one body byte with three of padding: rebuilding
  // the packet from parsed fields instead of copying its 36 bytes would show.
  const std::string odd = words({32, 1, 1, 3, 77, 0, 6, 0}) + "x\0\0\0"s;
  source.feed(odd + Wire{.id = 1}.bytes() + odd);
  EXPECT_EQ(target.drain(), odd + odd);
  EXPECT_THAT(recorder.ids, ElementsAre(1));
}

TEST(Forwarding, WhatATargetGetsWhileItsConnectionIsDownDoesNotReachItsNextOne) {
  CellPeer source, target;
  Router router(*source.transport, *target.transport);
  Recorder recorder(*source.transport);
  target.transport->disconnect(nullptr);
  EXPECT_THAT(source.feed(Wire{.receiver = 3, .id = 1}.bytes() + Wire{.id = 2}.bytes()), IsSuccess());
  EXPECT_THAT(recorder.ids, ElementsAre(2));

  int none = 0;
  char* no_data = nullptr;
  target.transport->attachSharedBuffers(false, &none, &none, &none, &no_data, nullptr, 0);
  EXPECT_EQ(target.drain(), "");
}

TEST(Forwarding, AStreamThatHitsTheLimitIsHeldBackAndLosesNothing) {
  SocketPeer source, sink;
  Router router(*source.transport, *sink.transport);
  UTSplaySet<STPTransport*> transports;
  transports.insert(source.transport.get());
  transports.insert(sink.transport.get());
  int *start, *backlog, *capacity;
  char** data;
  sink.transport->exportWriteBuffer(&start, &backlog, &capacity, &data);

  // Needs both parts: the sockets swallow some of the stream before the sink's backlog can build
  // up to the limit.
  const std::string stream = streamOfAtLeast(kLimit + kMoreThanSocketsHold);
  std::string_view unsent = stream;
  size_t largest_backlog = 0;
  const auto step = [&] {
    unsent.remove_prefix(source.sendSome(unsent));
    STPTransport::serviceFirst(0, transports, nullptr);
    largest_backlog = std::max<size_t>(largest_backlog, *backlog);
  };
  ASSERT_TRUE(repeatUntil([&] { return !source.transport->wantsRead(); }, step));
  for (int pass = 0; pass < 200; ++pass) step();
  ASSERT_TRUE(repeatUntil([&] { return sink.received.size() >= stream.size(); },
                          [&] {
                            step();
                            sink.receiveSome();
                          }));
  EXPECT_TRUE(sink.received == stream);
  EXPECT_GT(largest_backlog, kLimit);
  // The backlog may pass the limit by what was already read, but by less than ten packets of
  // 50,044 bytes.
  EXPECT_LT(largest_backlog, kLimit + 500'000);
}

TEST(Forwarding, ADirectTargetReleasesItsSourceByBeingRead) {
  SocketPeer source;
  CellPeer target;
  Router router(*source.transport, *target.transport);
  overfill(source);
  // Draining only changes the cells; the source has to notice that for itself when asked.
  target.drain();
  EXPECT_TRUE(source.transport->wantsRead());
}

TEST(Forwarding, EitherSideMayGoAwayWhileBlocked) {
  for (const bool target_goes : {true, false}) {
    SocketPeer source, sink;
    Router router(*source.transport, *sink.transport);
    overfill(source);
    (target_goes ? sink : source).transport.reset();
    if (target_goes) {
      EXPECT_TRUE(source.transport->wantsRead());
    }
  }
}

}  // namespace
