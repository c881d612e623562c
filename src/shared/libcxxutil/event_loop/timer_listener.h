#pragma once

class IdleNotifier;

// The receiver of a periodic timer. Remove its timers before destroying it.
class TimerListener {
 public:
  virtual ~TimerListener() = default;

  // `now` is the tick count of the pass.
  virtual void timerExpired(int now) = 0;
  // Whether it also fires while the program waits inside a handler.
  virtual bool firesInNestedLoops() { return true; }

  // The notifier that last registered a timer for it; null before.
  IdleNotifier* getNotifier() const { return notifier_; }

 private:
  friend class IdleNotifier;

  IdleNotifier* notifier_ = nullptr;
};
