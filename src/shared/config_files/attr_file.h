#pragma once

#include <cstdio>
#include <memory>

#include "shared/config_files/attr_node.h"
#include "shared/config_files/config_hooks.h"
#include "shared/config_files/macro_table.h"
#include "shared/libcxxutil/strings/ut_string_list.h"

// How values are read. All are off in a new document.
struct AttrSyntax {
  bool stringsOnly = false;   // every value is a text; the writer uses the flat form
  bool sizeSuffixes = false;  // integers may end in K or M
  bool integerLists = false;  // lists may hold integers
};

// A document: the root of an attribute tree, with what reading and writing it needs. docs/attribute-files.md describes
// the files.
class ut_attr_file : public ut_attr_node {
 public:
  // `name` only describes the document. `hooks` may be null; with `owns_hooks` it comes from `new`, and goes with the
  // document, as it does in the second form. The macros that name the installation's directories are predefined.
  ut_attr_file(const char* name, ut_config_hooks* hooks, bool owns_hooks);
  ut_attr_file(const char* name, std::unique_ptr<ut_config_hooks> hooks)
      : ut_attr_file(name, hooks.release(), /*owns_hooks=*/true) {}

  ut_attr_node* root() { return this; }
  const ut_attr_node* root() const { return this; }
  const char* sourceName() const { return source_name_.textOrNull(); }

  void setStringsOnly(bool on) { syntax_.stringsOnly = on; }
  void setSizeSuffixes(bool on) { syntax_.sizeSuffixes = on; }
  void setIntegerLists(bool on) { syntax_.integerLists = on; }
  // After each read, the macros that the file defined and the document lacks become the document's.
  void setImportMacros(bool on) { import_macros_ = on; }

  // Adds a file and all that it includes to the tree; what is assigned last wins. False when the file cannot be opened
  // (silently), was not read to its end, or reported any error on the way (a faulty directive or expression, an
  // undefined macro, %error, a conditional left open); what was stored stays. Warnings do not fail it.
  [[nodiscard]] bool read(const char* path) { return readInto(path, root()); }
  [[nodiscard]] bool readInto(const char* path, ut_attr_node* node);
  // Whether any read has failed.
  bool hadError() const { return open_failed_ || parse_error_; }
  // Every file that the reads have opened, in order.
  const UTStringList* includedFiles() const { return &included_files_; }

  // False when the file cannot be created (silently) or written (with an error message).
  [[nodiscard]] bool write(const char* path) const;
  // False when the stream shows an error afterwards.
  [[nodiscard]] bool writeTo(FILE* file) const;

  // The document's macros, which every read sees unless the file defines its own. A null value reads as undefined.
  void defineMacro(const char* name, const char* value) { macros_.define(name, value); }
  // From NAME=VALUE; a bare NAME gets the null value.
  void defineMacroText(const char* text);
  void defineMacroInt(const char* name, int value);
  // One for each attribute of `node` (optional); those that are no texts get the null value.
  void defineMacrosFrom(const ut_attr_node* node);
  // Takes over the macros of `other` (optional) whose names are new here.
  void mergeMacros(const ut_attr_file* other);
  // Null when undefined, then with an error message if `report` is set.
  const char* macroValue(const char* name, bool report) const;

 private:
  void definePredefinedMacros();

  UTString source_name_;
  ut_macro_table macros_;
  UTStringList included_files_;
  ut_config_hooks* hooks_ = nullptr;
  std::unique_ptr<ut_config_hooks, ut_config_hooks::Disposer> owned_hooks_;
  bool open_failed_ = false;
  bool parse_error_ = false;
  bool import_macros_ = false;
  AttrSyntax syntax_;
};
