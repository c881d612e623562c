#include "shared/stp_transport/endpoint/foreground.h"

#include "platform/foreground_window.h"

namespace {

int refusals = 0;

}  // namespace

void stp_set_foreground() { platform::setForegroundWindow(); }

void stp_allow_foreground() {
  if (platform::allowAnyForegroundWindow() == platform::ForegroundGrant::kRefused) ++refusals;
}

int stp_foreground_refusals() { return refusals; }
