#pragma once

// A consumer that the event loop drives. Every pass asks the questions afresh and then calls the handlers, in the
// order read, except, write, pending, dead. A handler may add, remove and delete listeners, its own included.
class SocketListener {
 public:
  virtual ~SocketListener() = default;

  // True: readiness comes from the socket `getFD`. False: wanting something counts as being ready for it.
  virtual bool usesSocket() = 0;
  virtual int getFD() = 0;
  // For a listening socket, a client to accept counts as readable.
  virtual bool wantsRead() = 0;
  virtual bool wantsWrite() = 0;
  // Out-of-band data.
  virtual bool wantsExcept() { return false; }
  // Work is buffered that needs no socket event, so the pass must not block.
  virtual bool hasPending() = 0;
  virtual bool isDead() = 0;
  // Waiting on a socket makes it non-blocking; true has that undone after each wait.
  virtual bool restoreBlocking() { return false; }

  virtual void handleRead() = 0;
  virtual void handleWrite() = 0;
  virtual void handleExcept() {}
  virtual void handlePending() = 0;
  virtual void handleDead() = 0;
};
