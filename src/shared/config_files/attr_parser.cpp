#include "shared/config_files/attr_parser.h"

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/config_files/config_text.h"
#include "shared/core/messages.h"
#include "shared/text/ascii.h"
#include "shared/text/compare.h"
#include "shared/text/numbers.h"

namespace {

// All but "false" match by their beginning. Stored files may rely on that.
std::optional<bool> booleanWord(const char* token) {
  if (gen_strequal(token, "false") || gen_strcaseprefix(token, "no") || gen_strcaseprefix(token, "off")) return false;
  if (gen_strcaseprefix(token, "true") || gen_strcaseprefix(token, "yes") || gen_strcaseprefix(token, "on"))
    return true;
  return std::nullopt;
}

int shiftOfSuffix(char c) { return toAsciiUpper(c) == 'K' ? 10 : toAsciiUpper(c) == 'M' ? 20 : 0; }

// The number that `token` begins with; none when it needs more than 64 bits. `end` is optional.
std::optional<uint64_t> numberOf64Bits(const char* token, const char** end) {
  errno = 0;
  const uint64_t number = ut_parse_number(token, end);
  if (errno == ERANGE) return std::nullopt;
  return number;
}

// Each step returns false after it has reported an error.
class AttrParser {
 public:
  AttrParser(ut_attr_lexer& lexer, const AttrSyntax& syntax, ut_attr_node* node)
      : lexer_(lexer), syntax_(syntax), scopes_{{node, 0}}, target_(scopes_.back()) {}

  bool parse();

 private:
  struct Place {
    ut_attr_node* node;
    int depth;
  };

  bool parseStatement(char* token);
  bool enterChild(bool opens_scope);
  bool closeScope();
  bool parseValue(bool append);
  bool parseNumber(const char* token, bool append);
  bool parseList(bool append);
  void storeEmptyList(bool append);
  bool parseStringElement(char* token, bool append);
  bool parseIntegerElement(const char* token, bool append, bool first);

  void storeString(const char* text, bool append);
  void storeInt32(int32_t value, bool append);

  // Null, after an error, when the line has no more.
  char* tokenOnThisLine();
  bool fail(const std::string& message);

  ut_attr_lexer& lexer_;
  const AttrSyntax& syntax_;
  std::vector<Place> scopes_;  // the node being filled, then the open blocks
  Place target_;               // where the next attribute goes
  std::string name_;           // of the current statement
};

bool AttrParser::parse() {
  uint64_t line = 0;
  while (char* token = lexer_.nextToken()) {
    if (std::exchange(line, lexer_.linesStarted()) != lexer_.linesStarted()) target_ = scopes_.back();
    if (!parseStatement(token)) return false;
  }
  return scopes_.size() == 1 || fail("expected '}'");
}

bool AttrParser::parseStatement(char* token) {
  if (*token == '\0') return fail("");
  if (*token == ';') return true;

  name_.clear();
  if (ut_is_word_char(*token)) {
    lexer_.unquoteToken(token);
    name_ = token;
    if (!(token = tokenOnThisLine())) return false;
  }

  switch (*token) {
    case '.': return enterChild(false);
    case '{': return enterChild(true);
    case '}': return closeScope();
    case '=': return parseValue(false);
  }
  const std::string op(viewOf(token, 2));
  return op == "+=" ? parseValue(true) : fail("unknown operator sequence \"" + op + "\" ");
}

bool AttrParser::enterChild(bool opens_scope) {
  if (target_.depth == kMaxNesting) return fail("nested too deeply");
  target_ = {target_.node->findOrAddChild(name_.c_str()), target_.depth + 1};
  target_.node->marks.scopeOpen = opens_scope;
  if (opens_scope) scopes_.push_back(target_);
  return true;
}

bool AttrParser::closeScope() {
  if (scopes_.size() == 1) return fail("unexpected '}'");
  scopes_.back().node->marks.scopeOpen = false;
  scopes_.pop_back();
  target_ = scopes_.back();
  return true;
}

bool AttrParser::parseValue(bool append) {
  char* token = lexer_.nextToken();
  if (!token) return fail("empty attribute value");
  if (name_.empty()) return fail("empty attribute name");

  if (lexer_.unquoteToken(token) || syntax_.stringsOnly) {
    storeString(token, append);
    return true;
  }
  if (*token == '{') return parseList(append);
  if (const std::optional<bool> truth = booleanWord(token)) {
    storeInt32(*truth, append);
    return true;
  }
  return parseNumber(token, append);
}

bool AttrParser::parseNumber(const char* token, bool append) {
  const bool negative = gen_streq(token, "-");
  if (negative && !(token = tokenOnThisLine())) return false;
  if (!ut_is_digit(*token)) return fail("");

  const char* end = nullptr;
  const std::optional<uint64_t> number = numberOf64Bits(token, &end);
  const int shift = syntax_.sizeSuffixes ? shiftOfSuffix(*end) : 0;
  // Cut to 64 bits, the number would be another.
  if (!number || *number > UINT64_MAX >> shift) return fail("number too large");
  const uint64_t magnitude = *number << shift;
  const uint64_t bits = negative ? 0 - magnitude : magnitude;

  if (magnitude <= UINT32_MAX) {
    storeInt32(static_cast<int32_t>(bits), append);
  } else if (append) {
    target_.node->addInt64(name_.c_str(), static_cast<int64_t>(bits));
  } else {
    target_.node->setInt64(name_.c_str(), static_cast<int64_t>(bits));
  }
  return true;
}

void AttrParser::storeString(const char* text, bool append) {
  ut_attr_node& node = *target_.node;
  const ut_attr* existing = append ? node.findAttr(name_.c_str()) : nullptr;
  if (!append) {
    node.setString(name_.c_str(), text);
  } else if (existing && ut_attr_node::attrKind(existing) == kAttrStringList) {
    // Taking the list's place would lose it.
    node.appendStringList(name_.c_str(), text);
  } else {
    node.appendString(name_.c_str(), text);
  }
}

void AttrParser::storeInt32(int32_t value, bool append) {
  if (append) {
    target_.node->addInt32(name_.c_str(), value);
  } else {
    target_.node->setInt32(name_.c_str(), value);
  }
}

bool AttrParser::parseList(bool append) {
  bool integers = false;
  for (bool first = true; first || lexer_.accept(","); first = false) {
    char* token = tokenOnThisLine();
    if (!token) return false;
    if (first && gen_streq(token, "}")) {
      storeEmptyList(append);
      return true;
    }
    if (first) integers = syntax_.integerLists && !ut_is_quote(*token);
    const bool extend = append || !first;
    if (!(integers ? parseIntegerElement(token, extend, first) : parseStringElement(token, extend))) return false;
  }
  return lexer_.accept("}") || fail("expected '}'");
}

// Without an element to tell, the list is of the kind that the options expect.
void AttrParser::storeEmptyList(bool append) {
  ut_attr_node& node = *target_.node;
  const char* name = name_.c_str();
  const ut_attr* existing = node.findAttr(name);
  const ut_attr_kind kind = existing ? ut_attr_node::attrKind(existing) : kAttrString;
  // No element appended to a list of either kind leaves it as it is.
  if (append && (kind == kAttrStringList || kind == kAttrInt32List)) return;
  // A list of one element, emptied, takes the place of the first record of the name.
  if (syntax_.integerLists) {
    node.setInt32List(name, 0);
    node.setInt32ListFrom(name, nullptr);
  } else {
    node.setStringList(name, nullptr);
    node.setStringListFrom(name, nullptr);
  }
}

bool AttrParser::parseStringElement(char* token, bool append) {
  if (!lexer_.unquoteToken(token)) return fail("expected a string");
  append ? target_.node->appendStringList(name_.c_str(), token) : target_.node->setStringList(name_.c_str(), token);
  return true;
}

bool AttrParser::parseIntegerElement(const char* token, bool append, bool first) {
  const bool negative = gen_streq(token, "-");
  if (negative && !(token = tokenOnThisLine())) return false;
  if (!ut_is_digit(*token)) return fail(first ? "expected an integer or string" : "expected an integer");

  // As for a plain value, a number cut to 64 bits would be another. From 33 bits up to 64 the magnitude is all ones,
  // which stored files may rely on (negated, 1).
  if (!numberOf64Bits(token, nullptr)) return fail("number too large");
  const uint32_t magnitude = gen_strtoul(token, nullptr, 0);
  const auto value = static_cast<int32_t>(negative ? 0 - magnitude : magnitude);
  append ? target_.node->appendInt32List(name_.c_str(), value) : target_.node->setInt32List(name_.c_str(), value);
  return true;
}

char* AttrParser::tokenOnThisLine() {
  // An empty macro at the end of the line looks like a token until it is expanded.
  const uint64_t line = lexer_.linesStarted();
  char* token = lexer_.atEndOfLine() ? nullptr : lexer_.nextToken();
  if (token && lexer_.linesStarted() == line) return token;
  fail("unexpected end of line");
  return nullptr;
}

bool AttrParser::fail(const std::string& message) {
  gen_error("%s: parse error: %s", lexer_.location(), message.c_str());
  return false;
}

}  // namespace

bool parseAttrStatements(ut_attr_lexer& lexer, const AttrSyntax& syntax, ut_attr_node* node) {
  return AttrParser(lexer, syntax, node).parse();
}
