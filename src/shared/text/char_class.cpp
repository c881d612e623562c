/*
 * Sorts characters into token classes from the character itself and, for the finer classes, its
 * two neighbours. gen_token_class narrows its arguments to char, then tokenClass tries the classes
 * in a fixed order, brackets last. The coarser gen_charclass rests on the same identifier and
 * white-space tests, so a change to either reaches both classifications.
 */
#include "shared/text/char_class.h"

#include <algorithm>
#include <string_view>

#include "shared/text/ascii.h"
#include "shared/text/multibyte.h"

namespace {

struct BracketPair {
  char open;
  char close;
  gen_token_class_codes code;
};
constexpr BracketPair kBracketPairs[] = {
    {'(', ')', kTokenParenthesis},
    {'{', '}', kTokenBrace},
    {'[', ']', kTokenBracket},
};

bool isOneOf(int c, std::string_view set) { return set.find(static_cast<char>(c)) != std::string_view::npos; }

// In "()" both characters give kTokenEmptyPair; in "(+" both give kTokenParenthesis. The pairs are
// tried in table order, so in "({" the '{' meets prev == '(' first and gives kTokenParenthesis
// too. A closing bracket that follows no opening one is kTokenOther.
gen_token_class_codes bracketClass(char prev, char c, char next) {
  for (const auto& [open, close, code] : kBracketPairs) {
    if (c == open) return next == close ? kTokenEmptyPair : code;
    if (prev == open) return c == close ? kTokenEmptyPair : code;
  }
  return kTokenOther;
}

gen_token_class_codes tokenClass(char prev, char c, char next, bool backslash_special, bool comments) {
  const auto beside = [&](char neighbour) { return prev == neighbour || next == neighbour; };
  if (c == '\0') return kTokenNone;
  // Comes before the word test so that the letter in "\n" shares the class of its backslash.
  if (backslash_special && (c == '\\' || prev == '\\')) return kTokenBackslash;
  if (gen_charclass(c) == kCharWord) return kTokenWord;
  if (gen_charclass_white(c)) return kTokenWhite;
  switch (c) {
    case '-': return kTokenOperator;
    case '/': return comments && (beside('*') || beside('/')) ? kTokenComment : kTokenOther;
    case '*': return comments && beside('/') ? kTokenComment : kTokenOther;
    // The apostrophe in "don't" joins the word; gen_isidentchar refuses '_', so the one in "a_'b"
    // does not.
    case '\'': return gen_isidentchar(prev) && gen_isidentchar(next) ? kTokenWord : kTokenOther;
    case ';': return kTokenSemicolon;
    case ',': return kTokenComma;
    default: return bracketClass(prev, c, next);
  }
}

}  // namespace

gen_token_class_codes gen_token_class(int prev, int c, int next, bool backslash_special, bool comments) {
  return tokenClass(static_cast<char>(prev), static_cast<char>(c), static_cast<char>(next), backslash_special,
                    comments);
}

gen_token_class_codes gen_charclass_white(int c) { return isOneOf(c, "\t\n ") ? kTokenWhite : kTokenNone; }

gen_token_class_codes gen_charclass_op(int c) { return isOneOf(c, "!&*+-/:<=>|") ? kTokenOperator : kTokenNone; }

CharClass gen_charclass(int c) {
  const auto byte = static_cast<char>(c);
  if (byte == '\0') return kCharEnd;
  if (byte == '_' || gen_isidentchar(c)) return kCharWord;
  return gen_charclass_white(c) ? kCharWhite : kCharOther;
}

bool gen_isslash(int c) { return isOneOf(c, "/\\"); }

bool gen_isidentchar(int c) {
  const auto byte = static_cast<char>(c);
  return isAsciiLetter(byte) || isAsciiDigit(byte) || byte == '$' || gen_ishighbit(c);
}

LetterCase gen_strcase_kind(const char* s) {
  const bool upper = std::ranges::any_of(viewOf(s), isAsciiUpper);
  const bool lower = std::ranges::any_of(viewOf(s), isAsciiLower);
  if (upper) return lower ? kMixedCase : kAllUpperCase;
  return lower ? kAllLowerCase : kNoLetters;
}
