#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "shared/config_files/config_hooks.h"
#include "shared/config_files/preprocessor_interface.h"
#include "shared/core/allocation.h"
#include "shared/libcxxutil/strings/ut_string_list.h"

// Turns a file, and all that it includes, into tokens: joins continued lines, hands % lines to the preprocessor, drops
// comments and skipped lines, and expands macros. A token stays valid until the lexer starts the next line, which
// every operation that looks for a token may do.
class ut_attr_lexer {
 public:
  // With `fatal_errors` an error ends the program. With `word_mode` a run of letters, digits, underscores and slashes
  // is one token. The macros and the hooks are optional, and must outlive the lexer.
  ut_attr_lexer(bool fatal_errors, bool word_mode, const ut_macro_table* document_macros, const ut_config_hooks* hooks);

  // Works once. A failure is not reported.
  [[nodiscard]] bool openMain(const char* path);
  // Every file opened so far, in order.
  const UTStringList* openedFiles() const { return &opened_files_; }
  ut_macro_table* preprocessorMacros() { return preprocessor_->macroTable(); }
  // Whether the file has failed so far: an error was reported by the lexer (an include that failed, a limit that was
  // broken, among others) or by a directive, or a conditional is still open, which is reported when the lexer goes.
  bool failed() const { return error_reported_ || preprocessor_->failed(); }

  // Null at the end of the input. A string keeps its quotes.
  char* nextToken();
  // Unquotes the most recent token in place; null for any other, and for one that is no string.
  char* unquoteToken(char* token);

  // These compare text, not tokens. `acceptEither` gives 1 for `a`, 2 for `b` and 0 for neither.
  bool accept(const char* text);
  int acceptEither(const char* a, const char* b);
  // Null, with nothing consumed, when the input continues with such a text.
  char* nextTokenUnless(const char* text);
  char* nextTokenUnlessEither(const char* a, const char* b);
  char* readUntilUnless(const char* delimiter, const char* text);

  // The raw text up to `delimiter`, as a token. When the line has none, the token is empty and no other follows until
  // `discardLine`.
  char* readUntil(const char* delimiter);
  // The raw rest of the line, or of the macro being read; it lasts until the next operation.
  const char* restOfInput();
  void discardLine() { inputs_.clear(); }

  // Each reads a token, and reports any other than the one expected.
  [[nodiscard]] bool expect(const char* word);
  uint32_t expectNumber();

  bool atEnd() { return !skipBlanks(); }
  bool atEndOfLine();
  // How many lines have become the input; it tells whether two tokens stand on one line.
  uint64_t linesStarted() const { return lines_started_; }

  // The file and line, for a message; it lasts until the next call.
  const char* location();
  // Messages that start with the location. An error fails the file.
  void error(const char* format, ...);
  void warning(const char* format, ...);

 private:
  // An open file or, without one, the files of an include_many that still await their turn.
  struct ut_lexer_file {
    UTString path = {};
    UTStringList pending = {};
    OwnedString directory = nullptr;
    std::unique_ptr<FILE, int (*)(FILE*)> file{nullptr, std::fclose};
    int line = 0;  // where the current logical line starts
    int nextLine = 1;
    bool repeated = false;  // a file of this name was opened before
  };

  // A text being read: the line, or above it the value of a macro.
  struct ut_lexer_input {
    UTString macro;  // null for the line
    UTString value;
    const char* cursor = nullptr;
  };

  // Files and lines.
  bool nextLine();
  int readLine(ut_lexer_file& entry);
  void handleDirective(const char* line);
  void include(const char* path);
  void includeMany(const char* pattern);
  bool openFile(const char* path, bool quiet);
  void popFile();
  void pushFileList(UTStringList paths);
  // Defines __DIR__ as the directory of the file, which is the working directory for a file named without one.
  void defineDirectory(const ut_lexer_file& entry);
  int includeDepth() const { return static_cast<int>(files_.size()); }
  ReadLimits& limits() { return preprocessor_->limits(); }
  // False when the input has been cut short; a broken limit does that here.
  bool mayContinue();
  void report(bool is_error, const char* format, va_list arguments);

  // Tokens.
  // The start of the next token, in the top input; null when there is none.
  const char* skipBlanks();
  bool continuesWith(const char* text);
  const char* endOfPlainToken(const char* p) const;
  char* takeToken(std::string_view text, const char* end);
  char* cutString(const char* p);
  void copyMacroValue(std::string& out, const char* value);
  // Appends the macro's value to `out` as the body of a string. False when it is undefined or being expanded.
  bool expandInline(std::string& out, std::string_view name, bool report);
  // The same, but the value becomes the top input.
  bool expandMacro(std::string_view name, bool report);
  void pushInput(UTString macro, const char* text);
  void popInput() { inputs_.pop_back(); }

  bool fatal_errors_;
  bool word_mode_;
  bool line_only_ = false;
  bool cut_short_ = false;
  bool error_reported_ = false;
  UTString main_file_;
  UTString location_text_;
  UTStringList opened_files_;
  std::set<std::string> opened_names_;
  std::vector<ut_lexer_file> files_;    // the innermost last
  std::vector<ut_lexer_input> inputs_;  // likewise
  std::string line_buffer_;
  uint64_t lines_started_ = 0;
  std::deque<std::string> tokens_;  // of the current line; a deque never moves them
  std::unique_ptr<ut_simple_preprocessor_interface> preprocessor_;
  HookCaller hooks_;
};
