#pragma once

#include "shared/libcxxutil/containers/ut_list.h"

// What a program can hook into `Svc_EventLoop`. A constructor's `true` registers the object for the whole process.

// Has a say in when the loop ends. Registration is for good, so a registered condition must outlive every loop.
class ExitCondition {
 public:
  explicit ExitCondition(bool register_globally = false);
  virtual ~ExitCondition() = default;

  virtual bool okToExit() = 0;
  // Overrules those that do not agree.
  virtual bool exitNow() = 0;
};

// Work for every pass. It must stay alive until the end of the pass in which it is removed.
class LoopAction {
 public:
  explicit LoopAction(bool register_globally = false);
  virtual ~LoopAction();

  virtual void act() = 0;

 private:
  bool registered_ = false;
};

// How long a pass may wait.
class SleepTime {
 public:
  explicit SleepTime(bool make_current = false);
  virtual ~SleepTime();

  virtual int milliseconds() = 0;

 private:
  bool current_ = false;
};

// Is told when its loop is destroyed.
class CleanupObject {
 public:
  virtual ~CleanupObject() = default;
  virtual void cleanup() = 0;
};

void registerExitCondition(ExitCondition* condition);
const UTList<ExitCondition*>& registeredExitConditions();

void registerLoopAction(LoopAction* action);
// Removes every occurrence.
void unregisterLoopAction(LoopAction* action);
const UTList<LoopAction*>& registeredLoopActions();

void setCurrentSleepTime(SleepTime* sleep_time);
// Null when there is none.
SleepTime* currentSleepTime();
