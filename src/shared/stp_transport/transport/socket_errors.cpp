#include "shared/stp_transport/transport/socket_errors.h"

#include <cstdarg>
#include <cstdio>

#include "platform/socket.h"
#include "shared/core/program.h"
#include "shared/format/printf.h"

namespace {

struct FailureTexts {
  int error;
  const char* read;
  const char* write;
};

// An error record owns no text, so each reason is joined to both prefixes at compile time.
#define READ_PREFIX "[handleRead] read failed, closing connection, caused by: "
#define WRITE_PREFIX "[handleWrite]: "
#define REASON(text) READ_PREFIX text, WRITE_PREFIX text

constexpr FailureTexts kKnownFailures[] = {
    {platform::kSocketInterrupted, REASON("Call cancelled")},
    {platform::kSocketAccessDenied, REASON("Cannot broadcast")},
    {platform::kSocketBadPointer, REASON("Page fault")},
    {platform::kSocketInvalidArgument, REASON("Socket is not bound")},
    {platform::kSocketInProgress, REASON("Call in progress")},
    {platform::kSocketNotASocket, REASON("Not a valid socket")},
    {platform::kSocketMessageTooLong, REASON("Too big for message-type socket")},
    {platform::kSocketNotSupported, REASON("Operation not supported")},
    {platform::kSocketNetworkDown, REASON("Network subsystem has failed")},
    {platform::kSocketNetworkReset, REASON("Keep-alive failed")},
    {platform::kSocketConnectionAborted, REASON("Virtual circuit terminated")},
    {platform::kSocketConnectionReset, REASON("Virtual circuit reset")},
    {platform::kSocketNoBuffers, REASON("No buffer space is available")},
    {platform::kSocketNotConnected, REASON("Not connected")},
    {platform::kSocketShutDown, REASON("The socket has been shut down")},
    {platform::kSocketTimedOut, REASON("Low-level timeout failure")},
    {platform::kSocketHostUnreachable, REASON("Host unreachable")},
    {platform::kSocketNotInitialised, REASON("WSA not initialized")},
};
constexpr FailureTexts kOtherFailure = {0, READ_PREFIX "Unknown error type", WRITE_PREFIX "write failed"};

const FailureTexts& textsFor(int error) {
  for (const FailureTexts& texts : kKnownFailures) {
    if (texts.error == error) return texts;
  }
  return kOtherFailure;
}

}  // namespace

const char* readFailureText(int error) { return textsFor(error).read; }

const char* writeFailureText(int error) { return textsFor(error).write; }

const char* connectFailureText(int error) {
  switch (error) {
    case platform::kSocketAddressInUse: return "[ConnectToServer]: address in use";
    case platform::kSocketConnectionRefused: return "[ConnectToServer]: connection refused";
    case platform::kSocketNotInitialised: return "[ConnectToServer]: WSA not initialized";
    default: return "[ConnectToServer]: connection failed";
  }
}

void stp_errprintf(const char* format, ...) {
  gen_fprintf(stderr, "%s: ", gen_getprogname());
  va_list arguments;
  va_start(arguments, format);
  gen_vfprintf(stderr, format, arguments);
  va_end(arguments);
}
