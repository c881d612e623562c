#include "shared/libcxxutil/process/ut_argv.h"

#include <algorithm>

#include "shared/core/allocation.h"
#include "shared/libcxxutil/strings/ut_string_list.h"
#include "shared/text/char_tests.h"
#include "shared/text/compare.h"
#include "shared/text/concatenate.h"
#include "shared/text/duplicate.h"
#include "shared/text/multibyte.h"
#include "shared/text/quoting.h"

namespace {

// `count` when there is none.
int indexOf(char** argv, int count, const char* s) {
  return static_cast<int>(std::find_if(argv, argv + count, [s](const char* each) { return s && gen_streq(each, s); }) -
                          argv);
}

// Reads up to the blank that ends it.
std::string takeArgument(const char*& line, bool decode_escapes) {
  std::string argument;
  for (char quote = '\0'; *line && (quote || !gen_isblank(*line));) {
    const bool escape = *line == '\\' && line[1];
    if (escape && decode_escapes && characterLength(line + 1) == 1) {
      argument += gen_unescape_char(&line);
    } else if (const size_t length = escape ? 1 + characterLength(line + 1) : characterLength(line); length > 1) {
      // A backslash takes the whole character after it, and stands for that character when escapes are decoded.
      const size_t dropped = escape && decode_escapes ? 1 : 0;
      argument.append(std::exchange(line, line + length) + dropped, length - dropped);
    } else if (const char c = *line++; c == quote) {
      quote = '\0';
    } else if (!quote && (c == '"' || c == '\'')) {
      quote = c;
    } else {
      argument += c;
    }
  }
  return argument;
}

}  // namespace

char** ut_argv_copy(const char* const* argv, int count) {
  char** copy = gen_alloc<char*>(std::max(count, 0) + 1);
  std::transform(argv, argv + std::max(count, 0), copy, gen_strdup);
  return copy;
}

void ut_argv_free(char** argv) {
  for (char** each = argv; each && *each; ++each) gen_free(*each);
  gen_free(argv);
}

void ut_argv_insert(char*** argv, int* count, int index, const char* s) {
  const char* const list[] = {s, nullptr};
  ut_argv_insert_list(argv, count, index, list);
}

void ut_argv_insert_list(char*** argv, int* count, int index, const char* const* list) {
  int added = 0;
  while (list && list[added]) ++added;
  if (added == 0 || index < 0 || index > *count) return;
  const Owned<char*> old(std::exchange(*argv, gen_alloc<char*>(*count + added + 1)));
  char** next = std::transform(list, list + added, std::copy_n(old.get(), index, *argv), gen_strdup);
  std::copy(old.get() + index, old.get() + *count, next);
  *count += added;
}

void ut_argv_remove_at(char*** argv, int* count, int index) {
  if (index >= 0 && index < *count) *std::copy(*argv + index + 1, *argv + (*count)--, *argv + index) = nullptr;
}

bool ut_argv_remove(char*** argv, int* count, const char* s) {
  const int index = indexOf(*argv, *count, s);
  const bool found = index < *count;
  ut_argv_remove_at(argv, count, index);
  return found;
}

char* ut_argv_take_option(char*** argv, int* count, const char* s) {
  const int index = indexOf(*argv, *count, s);
  if (index + 1 >= *count) return nullptr;
  char* value = gen_strdup((*argv)[index + 1]);
  ut_argv_remove_at(argv, count, index + 1);
  ut_argv_remove_at(argv, count, index);
  return value;
}

void ut_argv_dash_prefix(char** s) {
  if (s && *s) *s = gen_strcat2("-", OwnedString(*s).get());
}

char** ut_split_command_line(const char* line, int* count, bool dash_prefix, bool decode_escapes) {
  std::vector<std::string> arguments;
  for (const char* rest = line; rest && *rest;) {
    arguments.push_back(takeArgument(rest, decode_escapes));
    while (gen_isblank(*rest)) ++rest;
  }
  if (count) *count = static_cast<int>(arguments.size());
  if (!line) return nullptr;
  ArgumentVector vector(arguments);
  if (dash_prefix) ut_argv_dash_prefix(vector.argv);
  return std::exchange(vector.argv, nullptr);
}

UTStringList* ut_split_command_line_list(const char* line, bool dash_prefix) {
  const ArgumentVector vector(line, dash_prefix, /*decode_escapes=*/true);
  if (vector.count == 0) return nullptr;
  auto* list = new UTStringList;
  for (int i = 0; i < vector.count; ++i) list->pushBack(vector.argv[i]);
  return list;
}

ArgumentVector::ArgumentVector(const std::vector<std::string>& arguments)
    : argv(gen_alloc<char*>(arguments.size() + 1)), count(static_cast<int>(arguments.size())) {
  std::ranges::transform(arguments, argv, newCString);
}

ArgumentVector& ArgumentVector::operator=(ArgumentVector&& other) noexcept {
  std::swap(argv, other.argv);
  std::swap(count, other.count);
  return *this;
}
