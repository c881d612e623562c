#pragma once

#include "shared/libcxxutil/containers/ut_splay_map.h"
#include "shared/libcxxutil/strings/ut_string.h"

// Macro names, which are case-sensitive, and their texts. C strings convert to the `UTString` arguments.
class ut_macro_table {
 public:
  using ut_macro_entry = UTSplayMapEntry<UTString, UTString>;

  void define(const UTString& name, const UTString& value) { macros_.findOrInsert(name) = value; }
  void define(const char* name, int name_length, const char* value, int value_length) {
    define(UTString(name, name_length), UTString(value, value_length));
  }

  void undefine(const UTString& name) { macros_.erase(name); }
  void undefine(const char* name, int length) { undefine(UTString(name, length)); }

  // The text, until the macro changes; null when the name is absent or was defined with the null string.
  const char* lookup(const UTString& name) const {
    const UTString* value = macros_.find(name);
    return value ? value->textOrNull() : nullptr;
  }
  const char* lookup(const char* name, int length) const { return lookup(UTString(name, length)); }

  // Takes over the macros of `other` (optional) whose names are new here.
  void merge(const ut_macro_table* other) {
    if (!other) return;
    for (const ut_macro_entry& entry : other->macros_) macros_.insert(entry.key, entry.value);
  }

 private:
  UTSplayMap<UTString, UTString> macros_;
};
