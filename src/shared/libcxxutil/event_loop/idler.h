#pragma once

class IdleNotifier;

// Something to do in every idle pass of the event loop.
class Idler {
 public:
  virtual void idle(IdleNotifier* notifier) = 0;
  // Whether a nested idle pass calls it too.
  virtual bool idlesInNestedLoops() = 0;

 protected:
  ~Idler() = default;
};
