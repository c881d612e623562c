/*
 * Supplies fake listeners that write their callbacks into one shared list, so a test can compare
 * the order of calls across several objects. A test sets the public fields to choose what a fake
 * answers when the loop asks, and sets an action to change the loop from inside a callback.
 */
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "shared/libcxxutil/event_loop/idle_notifier.h"

// Every callback of a test, in order.
using Calls = std::vector<std::string>;

// What the fakes share: each callback is noted as "<name>" or "<name>.<event>", and then runs `then`.
struct Recorder {
  Recorder(Calls* calls, std::string name) : calls(calls), name(std::move(name)) {}

  // The note is written before the action runs, so calls made by nested passes come after it in
  // the list. The copy also lets an action replace or clear `then` while it is running.
  void note(const std::string& event = "") {
    calls->push_back(event.empty() ? name : name + "." + event);
    // A copy, because it may delete this object.
    if (const auto action = then) action();
  }

  // Not owned; the list must outlive every fake that writes to it.
  Calls* calls;
  std::string name;
  std::function<void()> then;
};

struct FakeTimer : TimerListener, Recorder {
  using Recorder::Recorder;

  void timerExpired(int) override { note(); }
  bool firesInNestedLoops() override { return nested; }

  bool nested = true;
};

struct FakeSocketListener : SocketListener, Recorder {
  using Recorder::Recorder;

  bool usesSocket() override { return fd != platform::kNoSocket; }
  int getFD() override { return fd; }
  bool wantsRead() override { return read; }
  bool wantsWrite() override { return write; }
  bool wantsExcept() override { return except; }
  bool hasPending() override { return pending; }
  bool isDead() override { return dead; }
  bool restoreBlocking() override { return blocking; }
  void handleRead() override { note("read"); }
  void handleWrite() override { note("write"); }
  void handleExcept() override { note("except"); }
  void handlePending() override { note("pending"); }
  void handleDead() override { note("dead"); }

  // With this default the listener has no socket, and setting a descriptor is enough to make it a
  // socket listener.
  int fd = platform::kNoSocket;
  bool read = false;
  bool write = false;
  bool except = false;
  bool pending = false;
  bool dead = false;
  bool blocking = false;
};
