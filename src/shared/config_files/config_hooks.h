#pragma once

#include <cstdio>

// What a program that embeds the attribute reader may supply. Every member may be null.
struct ut_config_hooks {
  // The flags that `destroy` receives.
  static constexpr unsigned kFreeRecord = 1;
  static constexpr unsigned kDestroyRecord = 2;

  ut_config_hooks() = default;
  ~ut_config_hooks();
  ut_config_hooks(const ut_config_hooks&) = delete;
  ut_config_hooks& operator=(const ut_config_hooks&) = delete;

  // Calls `destroy` with `flags`, once for all, and with kFreeRecord deletes the record. Null is ignored.
  static void dispose(ut_config_hooks* hooks, unsigned flags);
  // Disposes of a record as its owner does: with both flags.
  struct Disposer {
    void operator()(ut_config_hooks* hooks) const { dispose(hooks, kDestroyRecord | kFreeRecord); }
  };

  // The first argument of every hook.
  void* user_data = nullptr;
  void (*destroy)(void* user_data, unsigned flags) = nullptr;
  // Macros that no table holds. The text stays the hook's.
  bool (*is_defined)(void* user_data, const char* name) = nullptr;
  const char* (*get_value)(void* user_data, const char* name) = nullptr;
  // Serves the function eval_cmd(). The reader frees the result, which may be null.
  char* (*eval_cmd)(void* user_data, const char* command) = nullptr;
  // False skips the file. Asked for the main file (null `current`, depth 0) and for %include, not for %include_many.
  bool (*include_filter)(void* user_data, const char* current, const char* path, int depth) = nullptr;
  // Opens every file that is read ("rt") or written ("wt").
  FILE* (*open)(void* user_data, const char* path, const char* mode) = nullptr;
  // Called before each node is written. `prefix` is null for the root; below it, it is the node's indentation or, in
  // the flat form, the dotted path of its parent.
  void (*write_header)(void* user_data, FILE* file, const char* prefix, bool flat) = nullptr;

  ut_config_hooks(void* user_data, decltype(destroy) destroy, decltype(is_defined) is_defined,
                  decltype(get_value) get_value, decltype(eval_cmd) eval_cmd, decltype(include_filter) include_filter,
                  decltype(open) open, decltype(write_header) write_header);
};

// Calls the hooks of a record, which may be null. Without a hook nothing is defined, evaluated or written, every file
// is admitted, and files open through the view path.
class HookCaller {
 public:
  explicit HookCaller(const ut_config_hooks* hooks) : hooks_(hooks) {}

  bool isDefined(const char* name) const;
  const char* getValue(const char* name) const;
  [[nodiscard]] char* evalCmd(const char* command) const;
  bool includeFilter(const char* current, const char* path, int depth) const;
  [[nodiscard]] FILE* open(const char* path, const char* mode) const;
  void writeHeader(FILE* file, const char* prefix, bool flat) const;

 private:
  const ut_config_hooks* hooks_;
};
