#pragma once

#include <memory>

#include "shared/config_files/config_hooks.h"
#include "shared/config_files/macro_table.h"
#include "shared/config_files/read_limits.h"

// A line-oriented preprocessor, as the lexer sees it. One serves a file and all that it includes.
class ut_simple_preprocessor_interface {
 public:
  // The macros and the hooks are optional, and must outlive the preprocessor.
  static std::unique_ptr<ut_simple_preprocessor_interface> create(char directive_char,
                                                                  const ut_macro_table* document_macros,
                                                                  const ut_config_hooks* hooks);
  // Reports a conditional that is still open.
  virtual ~ut_simple_preprocessor_interface() = default;

  virtual void define(const char* name, const char* value) = 0;
  // Carries out one line, reporting its faults. False when it is no directive, or a malformed include.
  virtual bool handleDirective(const char* line) = 0;
  // Whether ordinary lines are to be dropped.
  virtual bool isSkipping() const = 0;
  // Whether the file has failed by its directives so far: an error was reported (%error among them), or a conditional
  // is still open.
  virtual bool failed() const = 0;

  // Whether the last directive was an include of either kind, or an include_many; and its expanded path.
  virtual bool lastWasInclude() const = 0;
  virtual bool lastWasIncludeMany() const = 0;
  virtual const char* includePath() const = 0;

  // From the preprocessor's own macros, else the document's, else the hooks. Null when undefined, then with an error
  // message if `report` is set; also null, silently, once a limit is broken.
  virtual const char* lookupMacro(const char* name, bool report) = 0;
  virtual const char* lookupMacroString(const UTString& name, bool report) = 0;
  // The preprocessor's own macros.
  virtual ut_macro_table* macroTable() = 0;

  // What the read has cost so far.
  virtual ReadLimits& limits() = 0;
};
