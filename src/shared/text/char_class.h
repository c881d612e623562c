#pragma once

// Character classes for tokenizers. Each function looks at the low 8 bits of its characters only.

enum gen_token_class_codes : int {
  kTokenNone = 0,  // the end of the text, or not of the class asked for
  kTokenWord = 1,
  kTokenWhite = 2,
  kTokenSemicolon = 3,
  kTokenComma = 4,
  kTokenParenthesis = 5,  // an opening one, and the character after it; so too the next three
  kTokenBrace = 6,
  kTokenBracket = 7,
  kTokenBackslash = 8,
  kTokenOperator = 9,
  kTokenComment = 10,
  kTokenEmptyPair = 12,  // either half of (), {} or []
  kTokenOther = 13,
};

// The class of `c` between its neighbours. Backslashes and comment delimiters are told apart only when asked for.
gen_token_class_codes gen_token_class(int prev, int c, int next, bool backslash_special, bool comments);

// kTokenWhite for tab, line feed and space (not for carriage return), else 0.
gen_token_class_codes gen_charclass_white(int c);

// kTokenOperator for ! & * + - / : < = > and |, else 0.
gen_token_class_codes gen_charclass_op(int c);

enum CharClass : int { kCharEnd = -1, kCharWord = 0, kCharWhite = 2, kCharOther = 3 };

// A coarser classification; word characters are those of `gen_isidentchar` and '_'.
CharClass gen_charclass(int c);

// '/' or '\'.
bool gen_isslash(int c);

// An ASCII letter or digit, '$' or a byte above 127; not '_'.
bool gen_isidentchar(int c);

enum LetterCase : int { kAllUpperCase = 0, kAllLowerCase = 1, kMixedCase = 2, kNoLetters = 3 };

// The case of the ASCII letters in `s`, which may be null.
LetterCase gen_strcase_kind(const char* s);
