// The notifier's life, its registries, and the idle and timer passes.
#include "shared/libcxxutil/event_loop/idle_notifier.h"

#include <array>
#include <cstddef>
#include <span>

#include "shared/core/clock.h"
#include "shared/core/fatal.h"
#include "shared/core/scope_guard.h"
#include "shared/libcxxutil/event_loop/pass_log.h"

namespace {

constinit IdleNotifier* globalNotifier = nullptr;
constinit bool global_notifier_gone = false;

constexpr size_t kIdlersOnStack = 15;

}  // namespace

IdleNotifier* IdleNotifier::getGlobal() {
  if (!globalNotifier && !global_notifier_gone) {
    globalNotifier = new IdleNotifier(true);
    // The host outlives the library, and should not be left with its window.
    static const ScopeGuard at_unload([] { delete globalNotifier; });
  }
  return globalNotifier;
}

IdleNotifier::IdleNotifier(bool global) { GEN_ASSERT(!global || globalNotifier == 0); }

IdleNotifier::~IdleNotifier() {
  if (this == globalNotifier) {
    globalNotifier = nullptr;
    global_notifier_gone = true;
  }
  destroyWindow();
}

void IdleNotifier::addSocketListener(SocketListener* listener) {
  const auto walk = sockets_.beginWalk();
  sockets_.remove(listener);
  sockets_.append(listener);
}

void IdleNotifier::removeSocketListener(SocketListener* listener) {
  const auto walk = sockets_.beginWalk();
  sockets_.remove(listener);
}

void IdleNotifier::addTimer(TimerListener* listener, int interval_ms) {
  timers_.add(listener, interval_ms, ut_tick_ms());
  listener->notifier_ = this;
}

bool IdleNotifier::resetTimer(TimerListener* listener, int interval_ms) {
  if (!removeTimer(listener)) return false;
  addTimer(listener, interval_ms);
  return true;
}

int IdleNotifier::nextTimerDelay(bool nested) const { return timers_.delayToNext(ut_tick_ms(), nested); }

int IdleNotifier::getListenerCount() const {
  return static_cast<int>(idlers_.size() + sockets_.size() + timers_.size());
}

void IdleNotifier::notifyIdle(bool nested) {
  static PassLog log("void IdleNotifier::notifyIdle(bool)");
  const LogBlock block = log.enter();

  const size_t len = idlers_.size();
  std::array<Idler*, kIdlersOnStack> few{};
  std::vector<Idler*> many(len > few.size() ? len : 0);
  const std::span<Idler*> snapshot(many.empty() ? few.data() : many.data(), len);
  for (size_t i = 0; Idler * idler : idlers_) {
    GEN_ASSERT(i < len);
    snapshot[i++] = idler;
  }

  for (Idler* idler : snapshot) {
    if (idlers_.contains(idler) && (!nested || idler->idlesInNestedLoops())) idler->idle(this);
  }
}

void IdleNotifier::notifyTimers(bool nested) {
  static PassLog log("void IdleNotifier::notifyTimers(bool)");
  const LogBlock block = log.enter();
  timers_.fireDue(ut_tick_ms(), nested);
}

void IdleNotifier::iterateInWait(int ms) {
  notifyIdle(false);
  notifyTimers(true);
  notifySocketActivity(ms, true, true);
}
