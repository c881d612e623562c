#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "shared/config_files/attr.h"
#include "shared/config_files/attr_records.h"
#include "shared/libcxxutil/containers/ut_splay_map.h"
#include "shared/libcxxutil/strings/ut_string.h"

class UTStringList;

// A node of an attribute tree: a name, typed attributes in order, and the child nodes that it owns. Even a lookup
// reshapes the child map, so a tree belongs to one thread at a time.
class ut_attr_node {
 public:
  struct Marks {
    bool hidden : 1 = false;     // iteration can be asked to pass over the node
    bool missing : 1 = false;    // a required lookup has failed here
    bool scopeOpen : 1 = false;  // a read has opened this block and not closed it
    bool root : 1 = false;       // the top node of a document, or a clone of one
  };
  mutable Marks marks;

  // A node with a null or empty name is anonymous: only iteration reaches it.
  explicit ut_attr_node(const char* name);
  ~ut_attr_node();
  ut_attr_node(const ut_attr_node&) = delete;
  ut_attr_node& operator=(const ut_attr_node&) = delete;

  const char* name() const { return name_.c_str(); }
  ut_attr_node* parent() const { return parent_; }
  // The dotted path from the top; with `with_file`, after "FILE:" when the document was read from exactly one file.
  // The caller frees it.
  [[nodiscard]] char* fullName(bool with_file) const;

  // Children. Of several with one name, a search finds the one added last.

  ut_attr_node* findChild(const char* name) const;
  ut_attr_node* findPath(const char* a, const char* b) const;
  ut_attr_node* findPath(const char* a, const char* b, const char* c) const;
  ut_attr_node* firstChild(bool skip_hidden) const;
  ut_attr_node* nextSibling(bool skip_hidden) const;
  unsigned childCount(bool skip_hidden) const;

  ut_attr_node* addChild(const char* name);
  ut_attr_node* findOrAddChild(const char* name);
  // Destroys the child of that name, if any, and adds an empty one at the end.
  ut_attr_node* replaceChild(const char* name);
  // Returns null when the child was destroyed, else the child. One that was unlinked is now the caller's, and still
  // names its former parent and next sibling.
  ut_attr_node* removeChild(ut_attr_node* child, bool destroy);
  ut_attr_node* removeChildNamed(const char* name, bool destroy);

  // Orders the children by their text attributes `key1` and `key2` (both optional), then by name. A child that lacks a
  // key comes last; with `fallback`, one that lacks the first key uses its next one in that place.
  void sortChildren(const char* key1, const char* key2, bool ignore_case, bool fallback);
  void sortChildren() { sortChildren(nullptr, nullptr, false, false); }
  // The children of that name come first, in the reverse of their former order.
  void moveChildrenToFront(const char* name);

  // Copying.

  // A new top node, for the caller to delete, with this node's name, marks, attributes and subtree.
  [[nodiscard]] ut_attr_node* clone() const;
  // Adds a child with the records of `source` and, when `deep`, its subtree. A null `name` is that of `source`.
  ut_attr_node* addCopyOf(const ut_attr_node* source, bool deep, const char* name);
  // Sets each attribute of `source` (optional) here; those that exist already only with `override`.
  void copyAttrs(const ut_attr_node* source, bool override);
  // Exchanges every attribute record, further records of a name included and in their order, with `other`.
  void swapAttrs(ut_attr_node& other) { std::swap(attrs_, other.attrs_); }

  // Getters. Each looks at the first record of the name only, and gives `dflt` when that is absent or of another kind;
  // the Required forms then also warn and mark the node `missing`. A text lasts until its attribute changes.

  const ut_attr* findAttr(const char* name) const { return attrs_.find(name); }
  // An int32 record is accepted for an int64.
  const ut_attr* requireAttr(const char* name, ut_attr_kind kind) const;
  bool hasAttr(const char* name) const { return findAttr(name) != nullptr; }

  const char* getString(const char* name, const char* dflt) const;
  const char* getStringRequired(const char* name, const char* dflt) const;
  // `getStringRequired` through `gen_dquote` or `gen_escape`. The caller frees the result.
  [[nodiscard]] char* getStringQuoted(const char* name, const char* dflt) const;
  [[nodiscard]] char* getStringEscaped(const char* name, const char* dflt) const;
  // These warn when a drive letter is not followed by a separator: its backslash was probably not doubled.
  const char* getFilename(const char* name, const char* dflt) const;
  const char* getFilenameRequired(const char* name, const char* dflt) const;

  int32_t getInt32(const char* name, int32_t dflt) const;
  int32_t getInt32Required(const char* name, int32_t dflt) const;
  // An int32 is widened, with zeros or with its sign.
  int64_t getInt64(const char* name, int64_t dflt, bool zero_extend) const;
  int64_t getInt64Required(const char* name, int64_t dflt, bool zero_extend) const;
  // These also take a text that is wholly a number, unless all its bits are set.
  int32_t getInt32Text(const char* name, int32_t dflt) const;
  int32_t getInt32TextRequired(const char* name, int32_t dflt) const;
  int64_t getInt64Text(const char* name, int64_t dflt, bool zero_extend) const;
  int64_t getInt64TextRequired(const char* name, int64_t dflt, bool zero_extend) const;
  // Whether an int32 is not 0.
  bool getBool(const char* name, bool dflt) const;
  bool getBoolRequired(const char* name, bool dflt) const;

  // The first element, or null.
  const ut_attr_str_elem* getStringList(const char* name) const;
  const ut_attr_str_elem* getStringListRequired(const char* name) const;
  const ut_attr_int_elem* getInt32List(const char* name) const;
  const ut_attr_int_elem* getInt32ListRequired(const char* name) const;

  // The same in a child or grandchild; `dflt`, silently, when there is no such node. An int32 keeps its sign.
  const char* getStringIn(const char* child, const char* name, const char* dflt) const;
  int32_t getInt32In(const char* child, const char* name, int32_t dflt) const;
  int64_t getInt64In(const char* child, const char* name, int64_t dflt) const;
  bool getBoolIn(const char* child, const char* name, bool dflt) const;
  const char* getStringRequiredIn(const char* child, const char* name, const char* dflt) const;
  int32_t getInt32RequiredIn(const char* child, const char* name, int32_t dflt) const;
  int64_t getInt64RequiredIn(const char* child, const char* name, int64_t dflt) const;
  const char* getStringRequiredIn(const char* child, const char* grandchild, const char* name, const char* dflt) const;
  int32_t getInt32RequiredIn(const char* child, const char* grandchild, const char* name, int32_t dflt) const;
  int64_t getInt64RequiredIn(const char* child, const char* grandchild, const char* name, int64_t dflt) const;

  // Setters. Names and texts are copied, and may point into the node itself. A result tells whether the name existed.

  // A further record, whatever exists.
  void addString(const char* name, const char* text);
  void addInt32(const char* name, int32_t value);
  void addInt64(const char* name, int64_t value);
  void addStringList(const char* name, const char* first);
  void addInt32List(const char* name, int32_t first);

  // The first record of the name takes the new kind and value, and keeps its place.
  bool setString(const char* name, const char* text);
  bool setInt32(const char* name, int32_t value);
  bool setInt64(const char* name, int64_t value);
  bool setStringList(const char* name, const char* first);
  bool setInt32List(const char* name, int32_t first);
  // An empty `list` only empties an existing record, which keeps its kind.
  bool setStringListFrom(const char* name, const ut_attr_str_elem* list);
  bool setInt32ListFrom(const char* name, const ut_attr_int_elem* list);

  // Extend a record of the same kind, and otherwise act as the set form.
  bool appendString(const char* name, const char* text);
  bool appendStringList(const char* name, const char* text);
  bool appendInt32List(const char* name, int32_t value);

  bool removeAttr(const char* name) { return attrs_.remove(name); }

  // The records one by one. A pointer to a record lasts until one is added or removed.

  int32_t attrCount() const { return static_cast<int32_t>(attrs_.all().size()); }
  const ut_attr* firstAttr() const;
  const ut_attr* nextAttr(const ut_attr* a) const;
  static ut_attr_kind attrKind(const ut_attr* a) { return a->kind(); }
  static const char* attrName(const ut_attr* a) { return a->name.textOrNull(); }
  // Null, or -1, for another kind.
  static const char* attrString(const ut_attr* a);
  static int32_t attrInt32(const ut_attr* a);
  static int64_t attrInt64(const ut_attr* a);
  static const ut_attr_int_elem* attrInt32List(const ut_attr* a);
  // An int32 other than 0, or one of the texts yes, on, 1 and true in any case, after optional white space.
  static bool attrBool(const ut_attr* a);
  // The texts of a str or str_list record as a null-terminated array; null when there are none. The caller frees the
  // array and, with `copy`, the texts. `count` is optional.
  [[nodiscard]] static char** attrStrings(const ut_attr* a, bool copy, int* count);

 protected:
  // The root of a document, which has read `files`.
  ut_attr_node(const char* name, const UTStringList* files);

 private:
  ut_attr_node* adopt(std::unique_ptr<ut_attr_node> child);
  void linkAtEnd(ut_attr_node* child);
  void unlink(ut_attr_node* child, ut_attr_node* previous);
  void copyChildren(const ut_attr_node& source);
  bool set(const char* name, ut_attr::Value value);
  template <typename Element>
  bool setListFrom(const char* name, const Element* list);
  template <typename Element>
  bool appendElement(const char* name, const Element& element);

  UTString name_;
  ut_attr_node* parent_ = nullptr;
  ut_attr_node* next_ = nullptr;
  ut_attr_node* first_ = nullptr;
  ut_attr_node* last_ = nullptr;
  AttrRecords attrs_;
  UTSplayMap<UTString, ut_attr_node*> children_;
  const UTStringList* document_files_ = nullptr;
};
