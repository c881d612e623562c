// The notifier's socket pass and its dispatch step.
#include <algorithm>
#include <cstdio>
#include <utility>

#include "shared/libcxxutil/event_loop/idle_notifier.h"
#include "shared/libcxxutil/event_loop/pass_log.h"
#include "shared/switches/gen_switch.h"

using platform::kExceptional;
using platform::kReadable;
using platform::kWritable;
using platform::WaitResult;
using platform::WindowMessage;

// On: a handle that stays signalled cannot keep the sockets from being tested.
GEN_SWITCH(FixSocketActivityStarvation, true);
// On: the last handle of a wait is served like the others.
GEN_SWITCH(FixNotifySocketActivityObjectSignal, true);

namespace {

constexpr int kAnyReadiness = kReadable | kWritable | kExceptional;

struct ReadinessHandler {
  platform::Readiness kind;
  void (SocketListener::*handle)();
};

// In the order in which they are called.
constexpr ReadinessHandler kHandlers[] = {
    {kReadable, &SocketListener::handleRead},
    {kExceptional, &SocketListener::handleExcept},
    {kWritable, &SocketListener::handleWrite},
};

int wantedBy(SocketListener& listener) {
  int wanted = 0;
  if (listener.wantsWrite()) wanted |= kWritable;
  if (listener.wantsExcept()) wanted |= kExceptional;
  if (listener.wantsRead()) wanted |= kReadable;
  return wanted;
}

int eventsFor(int wanted) {
  int events = platform::kCloseEvent;
  if (wanted & kWritable) events |= platform::kWriteEvent;
  if (wanted & kExceptional) events |= platform::kOutOfBandEvent;
  if (wanted & kReadable) events |= platform::kReadEvent | platform::kAcceptEvent;
  return events;
}

}  // namespace

void IdleNotifier::notifySocketActivity(int ms, bool dispatch, bool nested_timers) {
  static PassLog log("void IdleNotifier::notifySocketActivity(signed int, bool, bool)");
  const LogBlock block = log.enter();

  if (dispatch) {
    if (dispatchReady()) return;
    if (gen_switch_get(&FixSocketActivityStarvation) && dispatchObjects()) ms = 0;
  } else if (hasReadyListeners()) {
    ms = 0;
  }
  if (ms > 0) {
    if (const int delay = nextTimerDelay(nested_timers); delay >= 0) ms = std::min(ms, delay);
  }
  if (!dispatch && ms <= 0 && !_alwaysPoll) return;

  const auto walk = sockets_.beginWalk();
  if (_sockwin == noWindow()) createWindow();
  std::vector<platform::Socket> to_restore;
  bool ready = armSockets(&to_restore);
  ready |= awaitEvents(ready ? 0 : ms, to_restore);
  dispatchWindowMessages();
  // A notification only ends the wait: what is ready is asked of the sockets themselves.
  ready |= testReadiness();
  if (dispatch && ready) dispatchReady();
}

bool IdleNotifier::armSockets(std::vector<platform::Socket>* to_restore) {
  bool ready = false;
  sockets_.forEach([&](SocketListener& listener, size_t i) {
    const int wanted = wantedBy(listener);
    ready |= listener.hasPending();
    if (!wanted) return;
    if (listener.usesSocket()) {
      if (listener.restoreBlocking()) to_restore->push_back(listener.getFD());
      platform::requestSocketMessages(listener.getFD(), _sockwin, WindowMessage::kSocket, eventsFor(wanted));
    } else {
      sockets_[i].flags.ready |= wanted;
      ready = true;
    }
  });
  return ready;
}

bool IdleNotifier::awaitEvents(int ms, const std::vector<platform::Socket>& to_restore) {
  const ObjectWaits waits = activeObjects();
  const WaitResult result = platform::waitForEvents(waits.handles, ms);
  restoreSockets(to_restore);
  return takeWaitResult(result, waits);
}

IdleNotifier::ObjectWaits IdleNotifier::activeObjects() {
  // Not a walk, whose end could move the entries that `indices` names.
  ObjectWaits waits;
  for (size_t i = 0; i < objects_.size(); ++i) {
    ObjectListener* listener = objects_[i].listener;
    if (!listener || !listener->isActive()) continue;
    waits.indices.push_back(i);
    waits.handles.push_back(listener->getHandle());
  }
  return waits;
}

void IdleNotifier::restoreSockets(const std::vector<platform::Socket>& sockets) {
  for (platform::Socket socket : sockets) {
    platform::requestSocketMessages(socket, _sockwin, WindowMessage::kSocket, 0);
    platform::setSocketBlocking(socket, true);
  }
}

bool IdleNotifier::takeWaitResult(const WaitResult& result, const ObjectWaits& waits) {
  switch (result.reason) {
    case WaitResult::kSignalled:
      if (result.index + 1 < waits.handles.size() || gen_switch_get(&FixNotifySocketActivityObjectSignal)) {
        objects_[waits.indices[result.index]].flags = true;
        return true;
      }
      [[fallthrough]];
    case WaitResult::kInput:
      if (message_handler_) message_handler_(_sockwin);
      break;
    case WaitResult::kFailed: std::fprintf(stderr, "Wait failed: %s\n", result.failure.c_str()); break;
    case WaitResult::kProcedureCalled:
    case WaitResult::kTimedOut: break;
  }
  return false;
}

bool IdleNotifier::testReadiness() {
  bool ready = false;
  const auto mark = [&](size_t i, int kinds) {
    sockets_[i].flags.ready |= kinds;
    ready |= kinds != 0;
  };

  gen_select_zero(&select_set_);
  sockets_.forEach([&](SocketListener& listener, size_t i) {
    const int wanted = wantedBy(listener);
    ready |= listener.hasPending();
    if (!wanted) return;
    if (listener.usesSocket()) {
      gen_select_add(listener.getFD(), &select_set_, wanted);
    } else {
      mark(i, wanted);
    }
  });

  constexpr gen_timeval kNoWait;
  if (gen_select(&select_set_, &kNoWait) <= 0) return ready;
  sockets_.forEach([&](SocketListener& listener, size_t i) {
    if (listener.usesSocket()) mark(i, gen_select_isset(listener.getFD(), &select_set_, kAnyReadiness));
  });
  return ready;
}

bool IdleNotifier::dispatchReady() {
  bool called = false;
  sockets_.forEach([&](SocketListener&, size_t i) { called |= dispatchSocket(i); });
  if (!gen_switch_get(&FixSocketActivityStarvation)) called |= dispatchObjects();
  return called;
}

// Any handler may delete the listener, so the entry is looked at afresh before each step.
bool IdleNotifier::dispatchSocket(size_t index) {
  bool called = false;
  const auto listener = [&] { return sockets_[index].listener; };
  const auto call = [&](void (SocketListener::*handle)()) {
    (listener()->*handle)();
    called = true;
  };

  for (const auto& [kind, handle] : kHandlers) {
    if (!listener() || !(sockets_[index].flags.ready & kind)) continue;
    sockets_[index].flags.ready &= ~kind;
    call(handle);
  }
  if (listener() && listener()->hasPending()) call(&SocketListener::handlePending);
  if (listener() && listener()->isDead()) call(&SocketListener::handleDead);
  return called;
}

bool IdleNotifier::dispatchObjects() {
  bool called = false;
  objects_.forEach([&](ObjectListener& listener, size_t i) {
    if (!std::exchange(objects_[i].flags, false)) return;
    listener.signalled();
    called = true;
  });
  completions_.forEach([&](CompletionListener& listener, size_t i) {
    if (!completions_[i].flags || !listener.isReady()) return;
    completions_[i].flags = false;
    listener.completed();
    called = true;
  });
  return called;
}

bool IdleNotifier::hasReadyListeners() {
  const auto is_ready = [&](SocketListener& listener, size_t i) {
    return sockets_[i].flags.ready || listener.hasPending() || listener.isDead();
  };
  return sockets_.findIf(is_ready) != nullptr;
}

bool IdleNotifier::hasPendingListeners() {
  return sockets_.findIf([](SocketListener& listener, size_t) { return listener.hasPending(); }) != nullptr;
}
