#pragma once

// The result of an STP operation.
struct STPError {
  enum Code : int {
    kNone = 0,
    kConnectionError = 1,
    kMisuse = 3,
    kConnectionClosed = 5,
    kTimeout = 7,
    kUnsupportedMessage = 8,  // the peer does not know the message
  };

  bool failed() const { return code != kNone; }

  // Fills a caller's record, which may be null.
  void copyTo(STPError* out) const {
    if (out) *out = *this;
  }

  const char* message = "";  // a static text
  int code = kNone;
};
