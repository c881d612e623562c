#pragma once

#include "shared/stp_transport/messages/stp_log.h"

class ServiceRouter_Proxy;

// Sends each line to the router, headed by the time, the program and the connection that it is about.
class ForwardingSTPLog : public STPLog {
 public:
  // It holds no reference on the client.
  explicit ForwardingSTPLog(ServiceRouter_Proxy* client) : client_(client) {}

 protected:
  void beginLine(STPSpecClass* originator) override;
  void writeLine(const char* line) override;

 private:
  ServiceRouter_Proxy* client_ = nullptr;
};
