#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shared/config_files/integer_evaluator.h"
#include "shared/config_files/preprocessor_interface.h"
#include "shared/core/allocation.h"
#include "shared/core/messages.h"

// Conditionals, includes, macros and messages; docs/attribute-files.md lists the directives and functions. A faulty
// directive is reported and never stops the read, but fails it.
class simple_preprocessor final : public ut_simple_preprocessor_interface,
                                  public ut_simple_integer_evaluator_client_interface {
 public:
  simple_preprocessor(char directive_char, const ut_macro_table* document_macros, const ut_config_hooks* hooks)
      : directive_char_(directive_char), hooks_(hooks), document_macros_(document_macros) {}
  ~simple_preprocessor() override;

  void define(const char* name, const char* value) override { own_macros_.define(name, value); }
  bool handleDirective(const char* line) override;
  bool isSkipping() const override { return !conditionals_.empty() && !conditionals_.back().active; }
  bool failed() const override { return error_reported_ || !conditionals_.empty(); }
  bool lastWasInclude() const override { return was_include_; }
  bool lastWasIncludeMany() const override { return was_include_many_; }
  const char* includePath() const override { return pending_include_.get(); }
  const char* lookupMacro(const char* name, bool report) override { return lookupMacroString(name, report); }
  const char* lookupMacroString(const UTString& name, bool report) override;
  ut_macro_table* macroTable() override { return &own_macros_; }
  ReadLimits& limits() override { return limits_; }

  const char* valueOf(const char* name, bool quiet) override { return lookupMacro(name, !quiet); }
  uint64_t callFunction(const char* name, int argc, char** args, bool quiet) override;

 private:
  struct ut_conditional {
    // Starts a branch, which is selected when its condition holds and no earlier one was.
    void set(bool condition) {
      value = condition && !taken;
      active = value && enclosing_active;
      taken = taken || value;
    }

    UTString openingLine;
    bool enclosing_active = false;
    bool value = false;
    bool active = false;  // the lines of the current branch are read
    bool taken = false;
    bool elseSeen = false;
  };

  // Every error of the preprocessor passes here, and fails the file.
  template <typename... Arguments>
  void report(const char* format, Arguments... arguments) {
    gen_error(format, arguments...);
    error_reported_ = true;
  }

  // A directive's handler takes the text after its word and the whole line. False when the line is malformed.
  using Handler = bool (simple_preprocessor::*)(const char* argument, const char* line);
  struct Directive {
    std::string_view word;
    Handler handle;
    bool runsWhileSkipping;
  };
  static const Directive kDirectives[];

  // False when the word names no directive.
  bool dispatch(std::string_view word, const char* argument, const char* line);
  bool handleInclude(const char* argument, const char* line);
  bool handleIncludeMany(const char* argument, const char* line);
  bool handleIf(const char* argument, const char* line);
  bool handleIfdef(const char* argument, const char* line);
  bool handleElif(const char* argument, const char* line);
  bool handleElse(const char* argument, const char* line);
  bool handleEndif(const char* argument, const char* line);
  bool handleDefine(const char* argument, const char* line);
  bool handleEval(const char* argument, const char* line);
  bool handleUndef(const char* argument, const char* line);
  bool handleInfo(const char* argument, const char* line);
  bool handleWarning(const char* argument, const char* line);
  bool handleError(const char* argument, const char* line);

  bool include(std::string_view argument, bool many);
  void pushConditional(bool condition, const char* line);
  bool elifQuiet() const;
  void checkNoMoreTokens(const std::string& rest);
  uint64_t evaluate(const char* expression, bool quiet);

  char directive_char_;
  bool was_include_ = false;
  bool was_include_many_ = false;
  bool error_reported_ = false;
  OwnedString pending_include_;
  std::vector<ut_conditional> conditionals_;  // the innermost last
  ut_simple_integer_evaluator evaluator_{this};
  HookCaller hooks_;
  ut_macro_table own_macros_;
  const ut_macro_table* document_macros_;
  ReadLimits limits_;
};
