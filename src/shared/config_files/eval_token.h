#pragma once

#include <cstdint>

// A token of an integer expression.
struct ut_eval_token {
  enum Kind {
    kEnd,
    kInvalid,  // a character that starts no token
    kName,
    kString,
    kNumber,
    kOpen,
    kClose,
    kColon,
    kQuestion,
    kComma,
    kOr,
    kAnd,
    kPlus,
    kMinus,
    kNot,
    kOtherInfix,
  };

  // The token at `p`, after any blanks.
  static ut_eval_token at(const char* p);

  bool isInfix() const { return combine || kind == kQuestion; }

  Kind kind = kEnd;
  const char* start = nullptr;
  const char* end = nullptr;
  uint64_t number = 0;
  // Of an infix operator: higher binds tighter.
  int precedence = 0;
  uint64_t (*combine)(uint64_t left, uint64_t right) = nullptr;
};
