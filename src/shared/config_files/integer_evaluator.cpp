#include "shared/config_files/integer_evaluator.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/config_files/config_text.h"
#include "shared/config_files/eval_token.h"
#include "shared/config_files/read_limits.h"
#include "shared/core/allocation.h"
#include "shared/core/messages.h"
#include "shared/core/scope_guard.h"

namespace {

using Token = ut_eval_token;

constexpr int kSignPrecedence = 13;
constexpr size_t kMaxArguments = 12;
// Each message quotes the rest of the expression, so their number must not grow with its length.
constexpr int kMaxMessages = 20;

// Moves past the next token if it is of this kind.
bool accept(const char*& p, Token::Kind kind) {
  const Token token = Token::at(p);
  if (token.kind == kind) p = token.end;
  return token.kind == kind;
}

std::optional<std::string> argumentText(const Token& token) {
  switch (token.kind) {
    case Token::kName: return std::string(token.start, token.end);
    case Token::kString: return OwnedString(ut_copy_string(token.start, nullptr)).get();
    case Token::kNumber: return std::to_string(static_cast<int64_t>(token.number));
    default: return std::nullopt;
  }
}

bool rightOperandMatters(Token::Kind kind, uint64_t left) {
  if (kind == Token::kOr) return left == 0;
  return (kind != Token::kAnd && kind != Token::kQuestion) || left != 0;
}

// The evaluation of one expression, with the values of the names in it. Every step moves the read position `p`, and
// gives no value after a parse error.
class Evaluation {
 public:
  explicit Evaluation(ut_simple_integer_evaluator_client_interface& client) : client_(client) {}

  // One operand, and every infix operator after it of at least this precedence.
  uint64_t parseExpression(const char*& p, int min_precedence, bool quiet);
  bool gaveUp() const { return gave_up_; }
  bool faulty() const { return gave_up_ || messages_ > 0; }

 private:
  using Result = std::optional<uint64_t>;

  Result parseOperand(const char*& p, bool quiet);
  Result parseInfix(const char*& p, const Token& op, uint64_t left, bool quiet);
  Result parseCall(const char*& p, const std::string& name, bool quiet);
  Result valueOfName(const std::string& name);
  bool mayReport() { return !gave_up_ && ++messages_ <= kMaxMessages; }

  ut_simple_integer_evaluator_client_interface& client_;
  std::vector<std::string_view> values_being_evaluated_;
  int depth_ = 0;
  int messages_ = 0;
  bool gave_up_ = false;
};

uint64_t Evaluation::parseExpression(const char*& p, int min_precedence, bool quiet) {
  if (depth_ > kMaxNesting && !std::exchange(gave_up_, true)) gen_error("parse error: nested too deeply");
  if (gave_up_) return 0;
  const ScopedValue deeper(depth_, depth_ + 1);

  const char* remembered = p;
  Result value = parseOperand(p, quiet);
  while (value && !gave_up_) {
    const Token op = Token::at(p);
    if (op.kind == Token::kEnd || op.kind == Token::kClose || op.kind == Token::kColon) return *value;
    if (!op.isInfix()) break;
    if (op.precedence < min_precedence) return *value;
    remembered = std::exchange(p, op.end);
    value = parseInfix(p, op, *value, quiet);
  }
  if (mayReport()) gen_error("parse error: near: \"%s\"", remembered);
  return 0;
}

Evaluation::Result Evaluation::parseOperand(const char*& p, bool quiet) {
  const Token token = Token::at(p);
  const char* const start = std::exchange(p, token.end);
  switch (token.kind) {
    case Token::kNumber: return token.number;
    case Token::kPlus: return parseExpression(p, kSignPrecedence, quiet);
    case Token::kMinus: return 0 - parseExpression(p, kSignPrecedence, quiet);
    case Token::kNot: return parseExpression(p, token.precedence, quiet) == 0;
    case Token::kOpen: {
      const uint64_t value = parseExpression(p, 0, quiet);
      return accept(p, Token::kClose) ? Result(value) : std::nullopt;
    }
    case Token::kName: {
      const std::string name(token.start, token.end);
      if (accept(p, Token::kOpen)) return parseCall(p, name, quiet);
      return quiet ? 0 : valueOfName(name);
    }
    default: p = start; return std::nullopt;
  }
}

Evaluation::Result Evaluation::parseInfix(const char*& p, const Token& op, uint64_t left, bool quiet) {
  // Reading the right operand at the operator's own precedence is what groups equals to the right. Files rely on it.
  const uint64_t right = parseExpression(p, op.precedence, quiet || !rightOperandMatters(op.kind, left));
  if (op.kind != Token::kQuestion) return op.combine(left, right);

  if (!accept(p, Token::kColon)) return std::nullopt;
  const uint64_t otherwise = parseExpression(p, op.precedence, quiet || left != 0);
  return left != 0 ? right : otherwise;
}

Evaluation::Result Evaluation::parseCall(const char*& p, const std::string& name, bool quiet) {
  std::vector<std::string> texts;
  while (!accept(p, Token::kClose)) {
    const Token token = Token::at(p);
    std::optional<std::string> text = argumentText(token);
    if (!text) return std::nullopt;
    p = token.end;
    if (texts.size() == kMaxArguments) {
      if (mayReport()) gen_error("parse error: too many arguments");
      return std::nullopt;
    }
    texts.push_back(std::move(*text));
    accept(p, Token::kComma);
  }

  std::vector<char*> args;
  for (std::string& text : texts) args.push_back(text.data());
  return client_.callFunction(name.c_str(), static_cast<int>(args.size()), args.data(), quiet);
}

Evaluation::Result Evaluation::valueOfName(const std::string& name) {
  const char* value = client_.valueOf(name.c_str(), false);
  if (!value || !*value) return 0;
  const char* end = nullptr;
  if (const uint64_t number = ut_parse_sized_number(value, &end); *end == '\0') return number;

  const std::string text = value;  // the client may reuse its buffer for the next name
  auto& values = values_being_evaluated_;
  if (std::find(values.begin(), values.end(), text) != values.end()) {
    if (mayReport()) gen_error("parse error: infinite recursion");
    return std::nullopt;
  }
  values.push_back(text);
  const ScopeGuard done([&] { values.pop_back(); });
  const char* p = text.c_str();
  return parseExpression(p, 0, false);
}

}  // namespace

uint64_t ut_simple_integer_evaluator::evaluate(const char* text, bool quiet) {
  Evaluation evaluation(*client_);
  const uint64_t value = evaluation.parseExpression(text, 0, quiet);
  gave_up_ = evaluation.gaveUp();
  faulty_ = evaluation.faulty();
  return value;
}
