#include "shared/stp_transport/endpoint/foreground.h"

#include "platform/foreground_window.h"

namespace {

int requests = 0;
int refusals = 0;

}  // namespace

void stp_set_foreground() {
  ++requests;
  platform::setForegroundWindow();
}

int stp_foreground_requests() { return requests; }

void stp_allow_foreground() {
  if (platform::allowAnyForegroundWindow() == platform::ForegroundGrant::kRefused) ++refusals;
}

int stp_foreground_refusals() { return refusals; }
