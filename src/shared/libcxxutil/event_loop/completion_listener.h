#pragma once

#include <cstdint>

// The receiver of an asynchronous operation whose completion routine calls `IdleNotifier::signalCompletion`.
class CompletionListener {
 public:
  virtual ~CompletionListener() = default;

  // The key under which the completion is signalled.
  virtual uint64_t getHandle() = 0;
  virtual void completed() = 0;
  // Called from the completion routine, ahead of `completed`.
  virtual void setResult(uint64_t value) = 0;
  // False has the event loop hold `completed` back.
  virtual bool isReady() = 0;
  virtual uint64_t getRequestId() = 0;
};
