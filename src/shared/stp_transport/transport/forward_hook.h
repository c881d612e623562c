#pragma once

class STPTransport;

// Chooses the received packets that a transport passes on unread.
class STPForwardHook {
 public:
  // The transport to which packets for `receiver_rn` are copied; null to have them dispatched here.
  virtual STPTransport* forwardTarget(int receiver_rn) = 0;

 protected:
  ~STPForwardHook() = default;
};
