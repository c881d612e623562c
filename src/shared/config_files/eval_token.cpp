#include "shared/config_files/eval_token.h"

#include <cstring>

#include "shared/config_files/config_text.h"
#include "shared/text/compare.h"

namespace {

using Value = uint64_t;
using Token = ut_eval_token;

constexpr Value kBits = 64;

struct Punctuator {
  const char* text;
  Token::Kind kind;
  int precedence = 0;
  Value (*combine)(Value, Value) = nullptr;
};

// Each stands before any that is its prefix.
constexpr Punctuator kPunctuators[] = {
    {"(", Token::kOpen},
    {")", Token::kClose},
    {",", Token::kComma, 1, [](Value, Value r) -> Value { return r; }},
    {":", Token::kColon, 2},
    {"?", Token::kQuestion, 2},
    {"||", Token::kOr, 3, [](Value l, Value r) -> Value { return l || r; }},
    {"&&", Token::kAnd, 4, [](Value l, Value r) -> Value { return l && r; }},
    {"|", Token::kOtherInfix, 5, [](Value l, Value r) -> Value { return l | r; }},
    {"^", Token::kOtherInfix, 6, [](Value l, Value r) -> Value { return l ^ r; }},
    {"&", Token::kOtherInfix, 7, [](Value l, Value r) -> Value { return l & r; }},
    {"==", Token::kOtherInfix, 8, [](Value l, Value r) -> Value { return l == r; }},
    {"!=", Token::kOtherInfix, 8, [](Value l, Value r) -> Value { return l != r; }},
    {"<<", Token::kOtherInfix, 10, [](Value l, Value r) -> Value { return l << (r % kBits); }},
    {">>", Token::kOtherInfix, 10, [](Value l, Value r) -> Value { return l >> (r % kBits); }},
    {"<=", Token::kOtherInfix, 9, [](Value l, Value r) -> Value { return l <= r; }},
    {">=", Token::kOtherInfix, 9, [](Value l, Value r) -> Value { return l >= r; }},
    {"<", Token::kOtherInfix, 9, [](Value l, Value r) -> Value { return l < r; }},
    {">", Token::kOtherInfix, 9, [](Value l, Value r) -> Value { return l > r; }},
    {"+", Token::kPlus, 11, [](Value l, Value r) -> Value { return l + r; }},
    {"-", Token::kMinus, 11, [](Value l, Value r) -> Value { return l - r; }},
    {"*", Token::kOtherInfix, 12, [](Value l, Value r) -> Value { return l * r; }},
    {"!", Token::kNot, 14},
};

}  // namespace

ut_eval_token ut_eval_token::at(const char* p) {
  p = ut_skip_blanks(p);
  if (*p == '\0') return {kEnd, p, p};
  if (ut_is_ident_start(*p)) return {kName, p, ut_ident_end(p)};
  if (ut_is_quote(*p)) return {kString, p, ut_string_end(p)};
  if (ut_is_digit(*p)) {
    const char* end = nullptr;
    const Value number = ut_parse_sized_number(p, &end);
    return {end == p ? kInvalid : kNumber, p, end, number};
  }
  for (const auto& [text, kind, precedence, combine] : kPunctuators) {
    if (*p == *text && gen_strprefix(p, text)) return {kind, p, p + std::strlen(text), 0, precedence, combine};
  }
  return {kInvalid, p, p};
}
