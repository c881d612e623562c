#pragma once

#include <compare>

class STPReceivedMessage;

// The route of a received packet, under which listeners register.
struct STPListenerKey {
  int sender_rn = 0;
  int receiver_rn = 0;
  int type = 0;

  friend auto operator<=>(const STPListenerKey&, const STPListenerKey&) = default;
};

// Receives the packets of a route from a transport.
class ResponseListener {
 public:
  // Borrows `packet` for the call; `exclusive` says that nobody else will see it. False asks the transport to hold the
  // packet and offer it again later. It may send, wait, remove listeners and drop references.
  virtual bool handleMessage(STPReceivedMessage* packet, bool exclusive) = 0;

  virtual const char* getName() = 0;
  virtual const char* getMessageName(STPReceivedMessage* packet) = 0;

  // The connection has ended, and the transport has dropped the packets of this listener's route that were held for
  // later. It may drop references and remove listeners.
  virtual void delayedDropped() {}

 protected:
  ~ResponseListener() = default;
};
