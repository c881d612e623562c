#pragma once

#include <memory>
#include <vector>

// A veto over a wait loop.
class RetryCondition {
 public:
  virtual ~RetryCondition() = default;

  // False stops the loop.
  virtual bool allowRetry() = 0;
};

// The policy of a blocking loop: how one step of waiting is spent, and whether the loop may go on. A loop runs
//
//   start();  do waitStep(); while (!done && retryOp());  finish();
class RetryHandler {
 public:
  static constexpr int kNoLimit = -1;
  static constexpr int kRetryUnitMs = 15000;
  // Added to a number of milliseconds, makes it an argument for the constructor.
  static constexpr int kMillisecondsBias = 1000000;

  // A handler without a time limit.
  RetryHandler() = default;
  // `n` is -1 for one retry unit, 1 to `kMillisecondsBias` for that many units, or `kMillisecondsBias` + milliseconds.
  // Any other value gives a limit that has passed at once.
  explicit RetryHandler(int n);
  virtual ~RetryHandler();
  RetryHandler(const RetryHandler&) = delete;
  RetryHandler& operator=(const RetryHandler&) = delete;

  // Begins a loop: the time limit counts from now.
  virtual void start();
  // Whether the loop may go on: no condition objects and, when there is a time limit, neither it nor the time-to-die
  // has passed.
  virtual bool retryOp();
  virtual void finish() {}
  // Lets the time limit of a running loop count from now.
  virtual void restart();
  virtual void waitStep() = 0;
  virtual bool reservedQuery() { return false; }

  // The caller keeps the condition and uninstalls it. False, with a warning, when it is installed already.
  bool installCondition(RetryCondition* condition);
  // False when it was not installed.
  bool uninstallCondition(RetryCondition* condition);
  // As `installCondition`; on success the handler deletes the condition when it is itself destroyed.
  bool installOwnedCondition(RetryCondition* condition);

  // In milliseconds, or `kNoLimit`.
  int getLimit() const { return limit_ms_; }
  void setLimit(int ms) { limit_ms_ = ms; }

  // Stops every handler that has a time limit once `seconds` have passed from now (`kNoLimit`: never). Returns the
  // tick count.
  static int setTimeToDie(int seconds);
  static bool isTimeToDie();

 private:
  int limit_ms_ = kNoLimit;
  int start_tick_ = -1;
  std::vector<RetryCondition*> installed_;  // newest first
  std::vector<std::unique_ptr<RetryCondition>> owned_;
};
