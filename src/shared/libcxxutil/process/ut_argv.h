#pragma once

#include <string>
#include <vector>

class UTStringList;

// Argument vectors: arrays of owned strings with a null behind the last. An index that is out of range does nothing.

[[nodiscard]] char** ut_argv_copy(const char* const* argv, int count);
// Frees the strings too. Null is ignored.
void ut_argv_free(char** argv);

// Insert copies, in a new array.
void ut_argv_insert(char*** argv, int* count, int index, const char* s);
void ut_argv_insert_list(char*** argv, int* count, int index, const char* const* list);

// These leave the removed strings to whoever owns them. `ut_argv_take_option` removes the first `s` and the argument
// behind it, and returns a copy of that; null when there is none.
void ut_argv_remove_at(char*** argv, int* count, int index);
bool ut_argv_remove(char*** argv, int* count, const char* s);
[[nodiscard]] char* ut_argv_take_option(char*** argv, int* count, const char* s);

// Replaces an owned string by one with a '-' in front.
void ut_argv_dash_prefix(char** s);

// Splits at blanks outside single and double quotes, which are dropped. A backslash takes the next character with it:
// both stay, unless escapes are decoded. A character of two bytes in the active code page is taken whole. A leading
// blank makes an empty first argument. Null for a null line.
[[nodiscard]] char** ut_split_command_line(const char* line, int* count, bool dash_prefix = false,
                                           bool decode_escapes = false);
// With escapes decoded, as a list that the caller deletes; null when there is no argument.
[[nodiscard]] UTStringList* ut_split_command_line_list(const char* line, bool dash_prefix);

// Owns an argument vector, which may be null.
class ArgumentVector {
 public:
  ArgumentVector() = default;
  ArgumentVector(const char* const* arguments, int n) : argv(ut_argv_copy(arguments, n)), count(n) {}
  explicit ArgumentVector(const std::vector<std::string>& arguments);
  explicit ArgumentVector(const char* line, bool dash_prefix = false, bool decode_escapes = false) {
    argv = ut_split_command_line(line, &count, dash_prefix, decode_escapes);
  }
  ArgumentVector(const ArgumentVector&) = delete;
  ArgumentVector& operator=(ArgumentVector&& other) noexcept;
  ~ArgumentVector() { ut_argv_free(argv); }

  char** argv = nullptr;
  int count = 0;
};
