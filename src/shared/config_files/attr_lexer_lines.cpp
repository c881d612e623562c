// The lexer's files, lines and messages.

#include <algorithm>

#include "shared/config_files/attr_lexer.h"
#include "shared/core/exit.h"
#include "shared/core/messages.h"
#include "shared/directories/dirwalk.h"
#include "shared/directories/user_directories.h"
#include "shared/paths/components.h"
#include "shared/paths/join.h"
#include "shared/text/char_class.h"
#include "shared/text/compare.h"
#include "shared/text/duplicate.h"

namespace {

constexpr char kDirectiveChar = '%';

// Consumes the rest of the line end that `c` starts, if it does.
bool takeLineEnd(int c, FILE* file) {
  if (c != '\r') return c == '\n';
  if (const int next = std::getc(file); next != '\n') std::ungetc(next, file);
  return true;
}

}  // namespace

ut_attr_lexer::ut_attr_lexer(bool fatal_errors, bool word_mode, const ut_macro_table* document_macros,
                             const ut_config_hooks* hooks)
    : fatal_errors_(fatal_errors),
      word_mode_(word_mode),
      preprocessor_(ut_simple_preprocessor_interface::create(kDirectiveChar, document_macros, hooks)),
      hooks_(hooks) {}

bool ut_attr_lexer::openMain(const char* path) {
  if (!path || !main_file_.isNull() || !openFile(path, true)) return false;
  main_file_ = path;
  return true;
}

bool ut_attr_lexer::nextLine() {
  while (mayContinue() && !files_.empty()) {
    ut_lexer_file& entry = files_.back();
    entry.line = entry.nextLine;
    const int count = readLine(entry);
    if (std::ferror(entry.file.get())) {
      error("could not read \"%s\" ", entry.path.c_str());
      cut_short_ = true;
      return false;
    }
    if (count == 0) {
      popFile();
      continue;
    }
    entry.nextLine += count;
    limits().startLine();
    if (entry.repeated && !limits().chargeExpansion(line_buffer_.size())) continue;

    const char* start = line_buffer_.c_str();
    while (gen_charclass_white(*start)) ++start;
    if (*start == kDirectiveChar) {
      handleDirective(start);
    } else if (!preprocessor_->isSkipping()) {
      tokens_.clear();
      inputs_.push_back({{}, {}, line_buffer_.c_str()});
      ++lines_started_;
      return true;
    }
  }
  return false;
}

// Reads a logical line, and returns how many physical ones it took: 0 at the end of the file.
int ut_attr_lexer::readLine(ut_lexer_file& entry) {
  line_buffer_.clear();
  int count = 0;
  for (int c; (c = std::getc(entry.file.get())) != EOF;) {
    if (takeLineEnd(c, entry.file.get())) {
      ++count;
      if (!line_buffer_.ends_with('\\')) return count;
      line_buffer_.pop_back();
    } else if (c != '\0') {
      line_buffer_ += static_cast<char>(c);
    }
  }
  return count == 0 && !line_buffer_.empty() ? 1 : count;
}

void ut_attr_lexer::handleDirective(const char* line) {
  preprocessor_->handleDirective(line);
  if (!mayContinue() || preprocessor_->isSkipping() || !preprocessor_->lastWasInclude()) return;

  const OwnedString path(gen_pathcat_rel(files_.back().directory.get(), preprocessor_->includePath()));
  if (preprocessor_->lastWasIncludeMany()) {
    includeMany(path.get());
  } else if (hooks_.includeFilter(files_.back().path.c_str(), path.get(), includeDepth())) {
    include(path.get());
  }
}

void ut_attr_lexer::include(const char* path) {
  if (!limits().chargeFile() || !limits().require(includeDepth() < kMaxIncludeDepth, "includes nested too deeply")) {
    return;
  }
  if (!openFile(path, false)) cut_short_ = true;
}

void ut_attr_lexer::includeMany(const char* pattern) {
  if (!limits().chargeFile()) return;
  const char* name = gen_basename(pattern);
  if (!gen_strprefix(name, "*.")) {
    error("Unsupported format for include_multi");
    cut_short_ = true;
    return;
  }

  const OwnedString named_directory(gen_dirname(pattern));
  const char* directory = named_directory ? named_directory.get() : ".";
  UTStringList paths;
  if (forEachFile(directory, name + 1, [&](const char* path) { return paths.pushBack(path) != nullptr; }) != 0) {
    error("could not open directory \"%s\" ", directory);
    cut_short_ = true;
    return;
  }
  paths.sort(false, false, UTStringList::compareStrings);
  pushFileList(std::move(paths));
}

bool ut_attr_lexer::openFile(const char* path, bool quiet) {
  ut_lexer_file entry{.path = path, .directory = OwnedString(gen_dirname(path))};
  entry.file.reset(hooks_.open(path, "rt"));
  if (!entry.file) {
    if (!quiet) error("could not open \"%s\" ", path);
    return false;
  }
  // One file has any number of paths, so only its name counts.
  entry.repeated = !opened_names_.insert(OwnedString(gen_strlower(gen_basename(path))).get()).second;
  opened_files_.pushBack(entry.path);
  defineDirectory(entry);
  files_.push_back(std::move(entry));
  return true;
}

// Leaves the current file for the next one of its include_many, or else for the one that included it.
void ut_attr_lexer::popFile() {
  if (files_.back().file) files_.pop_back();
  if (!files_.empty() && !files_.back().file) {
    UTStringList& pending = files_.back().pending;
    if (!pending.empty()) {
      const UTString path = pending.head()->text;
      pending.popFront();
      include(path.c_str());
      return;
    }
    files_.pop_back();
  }
  if (!files_.empty()) defineDirectory(files_.back());
}

void ut_attr_lexer::defineDirectory(const ut_lexer_file& entry) {
  preprocessor_->define("__DIR__", entry.directory ? entry.directory.get() : gen_getcwd());
}

void ut_attr_lexer::pushFileList(UTStringList paths) {
  if (paths.empty()) return;
  files_.push_back({.pending = std::move(paths)});
  popFile();
}

bool ut_attr_lexer::mayContinue() {
  if (!cut_short_ && limits().broken()) {
    error("%s", limits().broken());
    cut_short_ = true;
  }
  return !cut_short_;
}

const char* ut_attr_lexer::location() {
  const auto entry = std::find_if(files_.rbegin(), files_.rend(), [](const auto& e) { return e.file != nullptr; });
  if (entry != files_.rend()) return location_text_.printf("\"%s\", line %d", entry->path.c_str(), entry->line).c_str();
  return main_file_.isNull() ? "" : location_text_.printf("\"%s\", At end of source", main_file_.c_str()).c_str();
}

void ut_attr_lexer::error(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  report(true, format, arguments);
  va_end(arguments);
}

void ut_attr_lexer::warning(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  report(false, format, arguments);
  va_end(arguments);
}

void ut_attr_lexer::report(bool is_error, const char* format, va_list arguments) {
  UTString message;
  if (format) message.vprintf(format, arguments);
  const auto write = fatal_errors_ ? gen_message : is_error ? gen_error : gen_warning;
  write(is_error ? "%s: error: %s" : "%s: warning: %s", location(), message.c_str());
  if (!is_error) return;
  error_reported_ = true;
  if (fatal_errors_) gen_exit_hook(1, message.c_str());
}
