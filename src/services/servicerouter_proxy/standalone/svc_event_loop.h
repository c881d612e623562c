#pragma once

#include "services/servicerouter_proxy/standalone/loop_hooks.h"

// The main loop of a program that is a service process of its own. It serves connections and timers and, when all its
// exit conditions agree, asks the router to let it go. It owns none of its hooks, and a change to them during a pass
// takes effect in the next.
class Svc_EventLoop {
 public:
  using ExitFunction = bool (*)();  // true agrees to exit
  using Function = void (*)();
  using SleepFunction = int (*)();

  // Starts with the exit conditions that have been registered so far.
  Svc_EventLoop() : exit_conditions_(registeredExitConditions()) {}
  virtual ~Svc_EventLoop();

  // Returns true, once a connection to the router has existed and gone, or the router client has been shut down.
  virtual bool run();

  virtual bool shouldExit();
  virtual bool iterate();

  // In milliseconds: from the loop's own SleepTime, else its function, else the current SleepTime, else 1000.
  virtual int sleepTime();

  // Adding appends and returns true. Removing takes the first occurrence, and says whether there was one.
  bool addExitCondition(ExitCondition* condition) { return exit_conditions_.pushBack(condition); }
  bool removeExitCondition(ExitCondition* condition) { return exit_conditions_.removeFirst(condition); }
  bool addExitFunction(ExitFunction function) { return exit_functions_.pushBack(function); }
  bool removeExitFunction(ExitFunction function) { return exit_functions_.removeFirst(function); }
  bool addCleanupObject(CleanupObject* object) { return cleanup_objects_.pushBack(object); }
  bool addCleanupFunction(Function function) { return cleanup_functions_.pushBack(function); }
  bool addLoopAction(LoopAction* action) { return loop_actions_.pushBack(action); }
  bool removeLoopAction(LoopAction* action) { return loop_actions_.removeFirst(action); }
  bool addLoopFunction(Function function) { return loop_functions_.pushBack(function); }
  bool removeLoopFunction(Function function) { return loop_functions_.removeFirst(function); }

  void setSleepTime(SleepTime* sleep_time) { sleep_time_ = sleep_time; }
  void setSleepFunction(SleepFunction function) { sleep_function_ = function; }

 private:
  UTList<ExitCondition*> exit_conditions_;
  UTList<ExitFunction> exit_functions_;
  UTList<CleanupObject*> cleanup_objects_;
  UTList<Function> cleanup_functions_;
  UTList<LoopAction*> loop_actions_;
  UTList<Function> loop_functions_;
  SleepTime* sleep_time_ = nullptr;
  SleepFunction sleep_function_ = nullptr;
};
