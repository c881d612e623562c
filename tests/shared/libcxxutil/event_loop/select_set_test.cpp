/*
 * Checks a socket set that is filled, waited on and then queried. The kinds of readiness are bits
 * that can be combined when adding and when asking. Adding builds up the set for the next wait,
 * after which the same set holds the results.
 */
#include "shared/libcxxutil/event_loop/select_set.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>

#include "support/loopback.h"

namespace {

constexpr gen_timeval kPatience = gen_timeval::fromMs(kPatienceMs);
// Zero seconds and microseconds, which makes the call poll; a null timeout sets no limit instead.
constexpr gen_timeval kNoWait;

TEST(SelectSet, KindsOfOneSocketAccumulateUntilTheNextUse) {
  const TestConnection connection;
  const int fd = connection.server.fd();
  connection.client.send("x");
  connection.server.awaitReadable();

  gen_selectset set;
  gen_select_zero(&set);
  gen_select_add(fd, &set, 1);
  gen_select_add(connection.client.fd(), &set, 1);
  gen_select_add(fd, &set, 2 | 4);
  // The count is per kind, not per socket: one socket is both readable and writable. The other was
  // added for reading only and has no data.
  EXPECT_EQ(gen_select(&set, nullptr), 2);
  // Asking for all three bits returns those that are set: 1 for reading plus 2 for writing.
  EXPECT_EQ(gen_select_isset(fd, &set, 7), 3);
  EXPECT_EQ(gen_select_isset(fd, &set, 2), 2);
  EXPECT_EQ(gen_select_isset(connection.client.fd(), &set, 7), 0);

  EXPECT_EQ(connection.server.receive(), "x");
  gen_select_zero(&set);
  gen_select_add(fd, &set, 1);
  EXPECT_EQ(gen_select(&set, &kNoWait), 0);
  EXPECT_EQ(gen_select_isset(fd, &set, 7), 0);
}

TEST(SelectSet, TakesMoreSocketsThanASystemSet) {
  const std::array<TestConnection, 70> connections;
  gen_selectset set;
  for (const TestConnection& connection : connections) gen_select_add(connection.server.fd(), &set, 1);
  // Only the socket added last gets data, so a set that dropped sockets past some capacity would
  // miss it.
  connections.back().client.send("x");

  EXPECT_EQ(gen_select(&set, &kPatience), 1);
  for (const TestConnection& connection : connections) {
    EXPECT_EQ(gen_select_isset(connection.server.fd(), &set, 7), &connection == &connections.back() ? 1 : 0);
  }
}

TEST(SelectSet, AnEmptySetSleeps) {
  gen_selectset set;
  // 60000 microseconds are 60 ms, and the check below accepts a sleep somewhat shorter than that.
  const gen_timeval timeout{.seconds = 0, .microseconds = 60000};
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(gen_select(&set, &timeout), 0);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40));
}

}  // namespace
