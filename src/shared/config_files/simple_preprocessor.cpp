#include "shared/config_files/simple_preprocessor.h"

#include <algorithm>
#include <iterator>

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

// Conditionals are followed in skipped lines too, to keep their nesting, and includes are parsed there, so that a
// malformed one is reported; the lexer does not follow them.
const simple_preprocessor::Directive simple_preprocessor::kDirectives[] = {
    {"include", &simple_preprocessor::handleInclude, true},
    {"include_many", &simple_preprocessor::handleIncludeMany, true},
    {"if", &simple_preprocessor::handleIf, true},
    {"ifdef", &simple_preprocessor::handleIfdef, true},
    {"elif", &simple_preprocessor::handleElif, true},
    {"elsif", &simple_preprocessor::handleElif, true},
    {"elseif", &simple_preprocessor::handleElif, true},
    {"else", &simple_preprocessor::handleElse, true},
    {"endif", &simple_preprocessor::handleEndif, true},
    {"define", &simple_preprocessor::handleDefine, false},
    {"eval", &simple_preprocessor::handleEval, false},
    {"undef", &simple_preprocessor::handleUndef, false},
    {"info", &simple_preprocessor::handleInfo, false},
    {"echo", &simple_preprocessor::handleInfo, false},
    {"warning", &simple_preprocessor::handleWarning, false},
    {"error", &simple_preprocessor::handleError, false},
};

bool simple_preprocessor::dispatch(std::string_view word, const char* argument, const char* line) {
  const Directive* directive =
      std::find_if(std::begin(kDirectives), std::end(kDirectives), [&](const Directive& d) { return d.word == word; });
  if (directive == std::end(kDirectives)) return false;
  return (!directive->runsWhileSkipping && isSkipping()) || (this->*directive->handle)(argument, line);
}

bool simple_preprocessor::handleInclude(const char* argument, const char*) { return include(argument, false); }

bool simple_preprocessor::handleIncludeMany(const char* argument, const char*) { return include(argument, true); }

bool simple_preprocessor::include(std::string_view argument, bool many) {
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

bool simple_preprocessor::handleIf(const char* argument, const char* line) {
  pushConditional(evaluate(argument, isSkipping()) != 0, line);
  return true;
}

bool simple_preprocessor::handleIfdef(const char* argument, const char* line) {
  const auto [name, rest] = NamedArgument(argument);
  checkNoMoreTokens(rest);
  pushConditional(lookupMacro(name.get(), false) != nullptr, line);
  return true;
}

bool simple_preprocessor::handleElif(const char* argument, const char*) {
  const bool condition = evaluate(argument, elifQuiet()) != 0;
  if (conditionals_.empty()) {
    report("unexpected directive: elif");
  } else {
    conditionals_.back().set(condition);
  }
  return true;
}

bool simple_preprocessor::elifQuiet() const {
  return !conditionals_.empty() && (!conditionals_.back().enclosing_active || conditionals_.back().taken);
}

bool simple_preprocessor::handleElse(const char*, const char*) {
  if (conditionals_.empty() || conditionals_.back().elseSeen) {
    report("unexpected directive: else");
  } else {
    conditionals_.back().set(true);
    conditionals_.back().elseSeen = true;
  }
  return true;
}

bool simple_preprocessor::handleEndif(const char*, const char*) {
  if (conditionals_.empty()) {
    report("unexpected directive: endif");
  } else {
    conditionals_.pop_back();
  }
  return true;
}

bool simple_preprocessor::handleDefine(const char* argument, const char*) {
  const auto [name, value] = NamedArgument(withoutComment(argument));
  define(name.get(), value.c_str());
  return true;
}

bool simple_preprocessor::handleEval(const char* argument, const char*) {
  const auto [name, expression] = NamedArgument(withoutComment(argument));
  define(name.get(), UTString().printf("0x%I64x", evaluate(expression.c_str(), false)).c_str());
  return true;
}

bool simple_preprocessor::handleUndef(const char* argument, const char*) {
  const auto [name, rest] = NamedArgument(argument);
  checkNoMoreTokens(rest);
  own_macros_.undefine(name.get());
  return true;
}

bool simple_preprocessor::handleInfo(const char* argument, const char*) {
  gen_info("%s", argument);
  return true;
}

bool simple_preprocessor::handleWarning(const char* argument, const char*) {
  gen_warning("%s", argument);
  return true;
}

bool simple_preprocessor::handleError(const char* argument, const char*) {
  report("%s", argument);
  return true;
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
