// A library that runs the event loop, as the driver does inside a host.
#include "shared/libcxxutil/event_loop/idle_notifier.h"

// One pass that waits, so that the loop opens its hidden window.
extern "C" void waitOnce() { IdleNotifier::getGlobal()->notifySocketActivity(0, true, false); }
