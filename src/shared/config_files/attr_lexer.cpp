#include "shared/config_files/attr_lexer.h"

#include <algorithm>
#include <cstring>

#include "shared/config_files/config_text.h"
#include "shared/core/scope_guard.h"
#include "shared/text/compare.h"

namespace {

const char* endOfOperator(const char* p) {
  const bool doubled = p[1] == p[0] && std::strchr("&+-|", p[0]);
  const bool assigns = p[1] == '=' && std::strchr("&+-|%*/^", p[0]);
  return p + (doubled || assigns ? 2 : 1);
}

// `p` is at a digit, which belongs to the number even when it is the 0 of a bare "0x".
const char* endOfNumber(const char* p) { return std::max(ut_number_end(p), p + 1); }

}  // namespace

const char* ut_attr_lexer::skipBlanks() {
  while (mayContinue()) {
    if (inputs_.empty() && (line_only_ || !nextLine())) break;
    const char*& cursor = inputs_.back().cursor;
    if (!cursor) break;
    cursor = ut_skip_blanks(cursor);
    if (*cursor != '\0' && *cursor != '#') return cursor;
    popInput();
  }
  return nullptr;
}

char* ut_attr_lexer::nextToken() {
  while (const char* p = skipBlanks()) {
    if (ut_is_quote(*p)) return cutString(p);
    const MacroReference reference = macroReferenceAt(p);
    if (!reference) {
      const char* end = endOfPlainToken(p);
      return takeToken({p, end}, end);
    }
    inputs_.back().cursor = reference.end;
    if (!expandMacro(reference.name, true)) return takeToken(reference.name, reference.end);
  }
  return nullptr;
}

const char* ut_attr_lexer::endOfPlainToken(const char* p) const {
  if (!ut_is_word_char(*p)) return endOfOperator(p);
  if (word_mode_) return ut_word_end(p);
  return ut_is_digit(*p) ? endOfNumber(p) : ut_ident_end(p);
}

// Moves the top input on to `end`. Null when a limit has been broken: the text may be incomplete.
char* ut_attr_lexer::takeToken(std::string_view text, const char* end) {
  inputs_.back().cursor = end;
  // A token can cost the reader far more memory than its text does.
  if (inputs_.size() > 1 || files_.back().repeated) static_cast<void>(limits().chargeExpansion(0));
  return mayContinue() ? tokens_.emplace_back(text).data() : nullptr;
}

char* ut_attr_lexer::cutString(const char* p) {
  std::string token(1, *p++);
  while (*p && !ut_is_quote(*p)) {
    const char* end = nullptr;
    if (const MacroReference reference = macroReferenceAt(p)) {
      end = reference.end;
      if (!expandInline(token, reference.name, true)) token += reference.name;
    } else if (*p == '$' && ut_is_ident_start(p[1])) {
      end = ut_ident_end(p + 1);
      if (!expandInline(token, {p + 1, end}, false)) token.append(p, end);
    } else {
      end = p + (*p == '\\' && p[1] ? 2 : characterAt(p).size());
      token.append(p, end);
    }
    p = end;
  }
  if (*p) token += *p++;
  return takeToken(token, p);
}

bool ut_attr_lexer::expandInline(std::string& out, std::string_view name, bool report) {
  if (!expandMacro(name, report)) return false;
  copyMacroValue(out, inputs_.back().cursor);
  popInput();
  return true;
}

// Within a macro's value, even a bare identifier refers to a macro.
void ut_attr_lexer::copyMacroValue(std::string& out, const char* value) {
  for (const char *p = value, *end = nullptr; *p; p = end) {
    if (const MacroReference reference = macroReferenceAt(p)) {
      end = reference.end;
      if (expandInline(out, reference.name, false)) continue;
    } else if (ut_is_ident_start(*p)) {
      end = ut_ident_end(p);
      if (expandInline(out, {p, end}, false)) continue;
    } else if (const char letter = ut_escape_letter(*p)) {
      end = p + 1;
      out += {'\\', letter};
      continue;
    } else {
      end = ut_is_digit(*p) ? endOfNumber(p) : p + characterAt(p).size();
    }
    out.append(p, end);
  }
}

bool ut_attr_lexer::expandMacro(std::string_view name, bool report) {
  UTString macro(name);
  const char* value = preprocessor_->lookupMacroString(macro, report);
  // The search for a recursion takes as long as the stack is deep.
  if (!value || !limits().checkMacroDepth(inputs_.size()) || !limits().chargeExpansion(inputs_.size())) return false;
  if (std::any_of(inputs_.begin() + 1, inputs_.end(), [&](const auto& input) { return input.macro == macro; })) {
    error("macro recursion detected for: \"%s\"", macro.c_str());
    return false;
  }
  pushInput(std::move(macro), value);
  return true;
}

// The text is copied, since a hook may reuse its buffer for the next macro.
void ut_attr_lexer::pushInput(UTString macro, const char* text) {
  ut_lexer_input& input = inputs_.emplace_back(ut_lexer_input{std::move(macro), text});
  input.cursor = input.value.c_str();
}

char* ut_attr_lexer::unquoteToken(char* token) {
  if (tokens_.empty() || token != tokens_.back().data() || !ut_is_quote(*token)) return nullptr;
  ut_unquote(token, token);
  return token;
}

bool ut_attr_lexer::continuesWith(const char* text) { return text && gen_strprefix(skipBlanks(), text); }

bool ut_attr_lexer::accept(const char* text) {
  if (!continuesWith(text)) return false;
  inputs_.back().cursor += std::strlen(text);
  return true;
}

int ut_attr_lexer::acceptEither(const char* a, const char* b) { return accept(a) ? 1 : accept(b) ? 2 : 0; }

char* ut_attr_lexer::nextTokenUnless(const char* text) { return continuesWith(text) ? nullptr : nextToken(); }

char* ut_attr_lexer::nextTokenUnlessEither(const char* a, const char* b) {
  return continuesWith(a) ? nullptr : nextTokenUnless(b);
}

char* ut_attr_lexer::readUntilUnless(const char* delimiter, const char* text) {
  return continuesWith(text) ? nullptr : readUntil(delimiter);
}

char* ut_attr_lexer::readUntil(const char* delimiter) {
  const char* p = skipBlanks();
  if (!p) return nullptr;
  const char* end = std::strstr(p, delimiter);
  return takeToken({p, end ? end : p}, end);
}

const char* ut_attr_lexer::restOfInput() {
  const char* p = skipBlanks();
  if (p) inputs_.back().cursor += std::strlen(p);
  return p;
}

bool ut_attr_lexer::expect(const char* word) {
  const char* token = nextToken();
  if (token && gen_streq(token, word)) return true;
  error("expected \"%s\", got \"%s\"", word, token ? token : "");
  return false;
}

uint32_t ut_attr_lexer::expectNumber() {
  const char* token = nextToken();
  if (token && ut_is_digit(*token)) return static_cast<uint32_t>(ut_parse_number(token, nullptr));
  error("expected a number, got \"%s\"", token ? token : "");
  return 0;
}

bool ut_attr_lexer::atEndOfLine() {
  const ScopedValue only_this_line(line_only_, true);
  return atEnd();
}
