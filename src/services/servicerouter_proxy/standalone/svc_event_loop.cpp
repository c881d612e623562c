/*
 * Runs a program's hooks and the idle notifier for as long as the router connection is alive. Each
 * pass of `run` calls `iterate`, then asks `shouldExit`; agreement does not end the loop but makes
 * it ask the router to disconnect.
 */
#include "services/servicerouter_proxy/standalone/svc_event_loop.h"

#include <algorithm>

#include "services/servicerouter_proxy/client/servicerouter_proxy.h"
#include "shared/core/clock.h"
#include "shared/libcxxutil/event_loop/idle_notifier.h"
#include "shared/libcxxutil/event_loop/ticks.h"

namespace {

constexpr int kDefaultSleepMs = 1000;
constexpr int kAskAgainMs = 30000;

// For walking a list whose elements may change it.
template <typename T>
UTList<T> snapshot(const UTList<T>& list) {
  return list;
}

}  // namespace

Svc_EventLoop::~Svc_EventLoop() {
  for (CleanupObject* object : snapshot(cleanup_objects_)) object->cleanup();
  for (const Function function : snapshot(cleanup_functions_)) function();
}

bool Svc_EventLoop::run() {
  // Since the exit conditions last agreed: whether the router has been asked to let go, and when.
  bool asked = false;
  int asked_at = 0;
  while (ServiceRouter_Proxy::instance() && ServiceRouter_Proxy::instance()->isRouterAlive()) {
    iterate();
    if (!shouldExit()) {
      asked = false;
    } else if (ServiceRouter_Proxy::instance() && (!asked || ticksBetween(asked_at, ut_tick_ms()) > kAskAgainMs)) {
      ServiceRouter_Proxy::instance()->disconnect(nullptr);
      asked = true;
      asked_at = ut_tick_ms();
    }
  }
  return true;
}

bool Svc_EventLoop::shouldExit() {
  bool all_agree = true;
  for (ExitCondition* condition : snapshot(exit_conditions_)) {
    // One such condition settles it, even after others have disagreed.
    if (condition->exitNow()) return true;
    if (!condition->okToExit()) all_agree = false;
  }
  // With no conditions and no functions this is true.
  return all_agree && std::ranges::all_of(snapshot(exit_functions_), [](ExitFunction agrees) { return agrees(); });
}

bool Svc_EventLoop::iterate() {
  for (LoopAction* action : snapshot(loop_actions_)) action->act();
  for (const Function function : snapshot(loop_functions_)) function();
  for (LoopAction* action : snapshot(registeredLoopActions())) action->act();

  if (IdleNotifier* notifier = IdleNotifier::getGlobal()) {
    notifier->notifyIdle(/*nested=*/false);
    notifier->notifyTimers(/*nested=*/false);
    notifier->notifySocketActivity(sleepTime(), /*dispatch=*/true, /*nested_timers=*/true);
  }
  return true;
}

int Svc_EventLoop::sleepTime() {
  // The loop's own object comes first, then its function, then the process-wide object, and last
  // one second.
  if (sleep_time_) return sleep_time_->milliseconds();
  if (sleep_function_) return sleep_function_();
  return currentSleepTime() ? currentSleepTime()->milliseconds() : kDefaultSleepMs;
}
