/*
 * Keeps the process-wide hooks of the event loop: a list of exit conditions, a list of actions and
 * one current sleep time. The lists hold plain pointers and own nothing.
 */
#include "services/servicerouter_proxy/standalone/loop_hooks.h"

namespace {

// Made on first use, so that they outlive the static objects that register.
template <typename Hook>
UTList<Hook*>& registered() {
  static UTList<Hook*> hooks;
  return hooks;
}

SleepTime* current_sleep_time = nullptr;

}  // namespace

ExitCondition::ExitCondition(bool register_globally) {
  if (register_globally) registerExitCondition(this);
}

LoopAction::LoopAction(bool register_globally) : registered_(register_globally) {
  // Only the pointer is stored, as the derived object is not yet constructed and `act` cannot be
  // called on it.
  if (registered_) registerLoopAction(this);
}

LoopAction::~LoopAction() {
  // An action that was added by calling `registerLoopAction` directly is not removed here.
  if (registered_) unregisterLoopAction(this);
}

SleepTime::SleepTime(bool make_current) : current_(make_current) {
  if (current_) setCurrentSleepTime(this);
}

SleepTime::~SleepTime() {
  // Another object may have become current since, and must then stay so.
  if (current_ && current_sleep_time == this) current_sleep_time = nullptr;
}

void registerExitCondition(ExitCondition* condition) { registered<ExitCondition>().pushBack(condition); }
const UTList<ExitCondition*>& registeredExitConditions() { return registered<ExitCondition>(); }

void registerLoopAction(LoopAction* action) { registered<LoopAction>().pushBack(action); }
void unregisterLoopAction(LoopAction* action) { registered<LoopAction>().removeValue(action); }
const UTList<LoopAction*>& registeredLoopActions() { return registered<LoopAction>(); }

void setCurrentSleepTime(SleepTime* sleep_time) { current_sleep_time = sleep_time; }
SleepTime* currentSleepTime() { return current_sleep_time; }
