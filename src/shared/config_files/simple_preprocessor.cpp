#include "shared/config_files/simple_preprocessor.h"

#include "shared/config_files/config_text.h"
#include "shared/config_files/path_macros.h"
#include "shared/core/messages.h"
#include "shared/text/ascii.h"

namespace {

// An argument that starts with a macro's name.
struct NamedArgument {
  explicit NamedArgument(std::string_view argument) {
    const std::string text(argument);
    const char* end = nullptr;
    name.reset(ut_copy_ident(ut_skip_blanks(text.c_str()), &end));
    rest = ut_skip_blanks(end);
  }

  OwnedString name;
  std::string rest;
};

std::string_view withoutComment(const char* argument) { return {argument, ut_find_comment(argument)}; }

// The text in double quotes or, when there are none, in angle brackets; empty when malformed.
std::string_view delimitedPath(std::string_view argument) {
  constexpr size_t kNone = std::string_view::npos;
  const bool quoted = argument.find('"') != kNone;
  const size_t open = argument.find(quoted ? '"' : '<');
  const size_t close = open == kNone ? kNone : argument.find(quoted ? '"' : '>', open + 1);
  return close == kNone ? std::string_view() : argument.substr(open + 1, close - open - 1);
}

}  // namespace

std::unique_ptr<ut_simple_preprocessor_interface> ut_simple_preprocessor_interface::create(
    char directive_char, const ut_macro_table* document_macros, const ut_config_hooks* hooks) {
  return std::make_unique<simple_preprocessor>(directive_char, document_macros, hooks);
}

simple_preprocessor::~simple_preprocessor() {
  if (conditionals_.empty()) return;
  gen_error("unclosed if or ifdef, opened on line:\n\t\"%s\".", conditionals_.back().openingLine.c_str());
}

bool simple_preprocessor::handleDirective(const char* line) {
  was_include_ = was_include_many_ = false;
  if (line && *line == directive_char_) {
    const char* word = ut_skip_blanks(line + 1);
    const char* word_end = ut_ident_end(word);
    const std::string argument(word_end, ut_trim_blanks(word_end));
    if (dispatch({word, word_end}, argument.c_str(), line)) return true;
  }
  report("illegal directive: \"%s\"", line ? line : "");
  return false;
}

bool simple_preprocessor::dispatch(std::string_view word, const char* argument, const char* line) {
  const bool skipping = isSkipping();
  if (word == "include" || word == "include_many") {
    return handleInclude(argument, word == "include_many");
  } else if (word == "if") {
    pushConditional(evaluate(argument, skipping) != 0, line);
  } else if (word == "ifdef") {
    handleIfdef(argument, line);
  } else if (word == "elif" || word == "elsif" || word == "elseif") {
    handleElif(argument);
  } else if (word == "else") {
    handleElse();
  } else if (word == "endif") {
    handleEndif();
  } else if (word == "define") {
    if (!skipping) handleDefine(argument);
  } else if (word == "eval") {
    if (!skipping) handleEval(argument);
  } else if (word == "undef") {
    if (!skipping) handleUndef(argument);
  } else if (word == "info" || word == "echo") {
    if (!skipping) gen_info("%s", argument);
  } else if (word == "warning") {
    if (!skipping) gen_warning("%s", argument);
  } else if (word == "error") {
    if (!skipping) report("%s", argument);
  } else {
    return false;
  }
  return true;
}

bool simple_preprocessor::handleInclude(std::string_view argument, bool many) {
  const std::string path(delimitedPath(argument));
  if (path.empty()) return false;
  pending_include_ = expandPathMacros(path.c_str(), *this);
  was_include_ = true;
  was_include_many_ = many;
  return true;
}

void simple_preprocessor::pushConditional(bool condition, const char* line) {
  conditionals_.push_back({.openingLine = line, .enclosing_active = !isSkipping()});
  conditionals_.back().set(condition);
}

void simple_preprocessor::handleIfdef(const char* argument, const char* line) {
  const auto [name, rest] = NamedArgument(argument);
  checkNoMoreTokens(rest);
  pushConditional(lookupMacro(name.get(), false) != nullptr, line);
}

void simple_preprocessor::handleElif(const char* argument) {
  const bool condition = evaluate(argument, elifQuiet()) != 0;
  if (conditionals_.empty()) {
    report("unexpected directive: elif");
    return;
  }
  conditionals_.back().set(condition);
}

bool simple_preprocessor::elifQuiet() const {
  return !conditionals_.empty() && (!conditionals_.back().enclosing_active || conditionals_.back().taken);
}

void simple_preprocessor::handleElse() {
  if (conditionals_.empty() || conditionals_.back().elseSeen) {
    report("unexpected directive: else");
    return;
  }
  conditionals_.back().set(true);
  conditionals_.back().elseSeen = true;
}

void simple_preprocessor::handleEndif() {
  if (conditionals_.empty()) {
    report("unexpected directive: endif");
    return;
  }
  conditionals_.pop_back();
}

void simple_preprocessor::handleDefine(const char* argument) {
  const auto [name, value] = NamedArgument(withoutComment(argument));
  define(name.get(), value.c_str());
}

void simple_preprocessor::handleEval(const char* argument) {
  const auto [name, expression] = NamedArgument(withoutComment(argument));
  define(name.get(), UTString().printf("0x%I64x", evaluate(expression.c_str(), false)).c_str());
}

void simple_preprocessor::handleUndef(const char* argument) {
  const auto [name, rest] = NamedArgument(argument);
  checkNoMoreTokens(rest);
  own_macros_.undefine(name.get());
}

void simple_preprocessor::checkNoMoreTokens(const std::string& rest) {
  if (!rest.empty()) report("Unexpected token(s): %s\n", rest.c_str());
}

uint64_t simple_preprocessor::evaluate(const char* expression, bool quiet) {
  const uint64_t value = evaluator_.evaluate(expression, quiet);
  if (evaluator_.faulty()) error_reported_ = true;
  if (evaluator_.gaveUp()) limits_.breach("could not evaluate the expression");
  return value;
}

const char* simple_preprocessor::lookupMacroString(const UTString& name, bool report) {
  const char* value = own_macros_.lookup(name);
  if (!value && document_macros_) value = document_macros_->lookup(name);
  const bool from_hook = !value && hooks_.isDefined(name.c_str());
  if (from_hook) value = hooks_.getValue(name.c_str());

  // Every use of a macro passes here, so this one charge bounds them all.
  if (!limits_.chargeExpansion(name.view().size() + viewOf(value).size())) return nullptr;
  if (!value && !from_hook && report) this->report("macro not defined(%s) ...", name.c_str());
  return value;
}
