#include <algorithm>
#include <type_traits>
#include <vector>

#include "shared/config_files/attr_node.h"
#include "shared/core/allocation.h"
#include "shared/core/messages.h"
#include "shared/text/ascii.h"
#include "shared/text/char_class.h"
#include "shared/text/char_tests.h"
#include "shared/text/compare.h"
#include "shared/text/duplicate.h"
#include "shared/text/numbers.h"
#include "shared/text/quoting.h"

namespace {

// Null for a null record, and for one of another kind.
template <typename T>
const T* valueIf(const ut_attr* record) {
  return record ? std::get_if<T>(&record->value) : nullptr;
}

const char* textOf(const ut_attr* record, const char* dflt) {
  const UTString* text = valueIf<UTString>(record);
  return text ? text->textOrNull() : dflt;
}

int32_t int32Of(const ut_attr* record, int32_t dflt) {
  const int32_t* value = valueIf<int32_t>(record);
  return value ? *value : dflt;
}

int64_t int64Of(const ut_attr* record, int64_t dflt, bool zero_extend) {
  if (const int64_t* value = valueIf<int64_t>(record)) return *value;
  const int32_t* value = valueIf<int32_t>(record);
  if (!value) return dflt;
  return zero_extend ? int64_t{static_cast<uint32_t>(*value)} : int64_t{*value};
}

template <typename Element>
const Element* listOf(const ut_attr* record) {
  const auto* list = valueIf<AttrList<Element>>(record);
  return list ? list->first() : nullptr;
}

// The number that the whole text of a record spells. All ones is what `convert` gives for one that is too large.
template <typename Signed, typename Unsigned>
Signed spelledBy(const ut_attr* record, Unsigned (*convert)(const char*, char**, int), Signed dflt) {
  const char* text = textOf(record, nullptr);
  if (!text) return dflt;
  char* end = nullptr;
  const Unsigned number = convert(text, &end, 0);
  return *end == '\0' && number != ~Unsigned{0} ? static_cast<Signed>(number) : dflt;
}

// What `getter` gives on the node, or `dflt`, silently, when there is no node.
template <typename T, typename... Extra>
T fromNode(const ut_attr_node* node, T (ut_attr_node::*getter)(const char*, T, Extra...) const, const char* name,
           std::type_identity_t<T> dflt, std::type_identity_t<Extra>... extra) {
  return node ? (node->*getter)(name, dflt, extra...) : dflt;
}

const char* checkFilename(const char* name, const char* text) {
  if (text && isAsciiLetter(text[0]) && text[1] == ':' && !gen_isslash(text[2])) {
    gen_warning("filename attribute \"%s\" appears to not have been backslashed \"%s\"", name ? name : "", text);
  }
  return text;
}

}  // namespace

const ut_attr* ut_attr_node::requireAttr(const char* name, ut_attr_kind kind) const {
  const ut_attr* record = findAttr(name);
  if (record && (record->kind() == kind || (record->kind() == kAttrInt32 && kind == kAttrInt64))) return record;

  marks.missing = true;
  gen_warning("\"%s\": is missing required %s attribute \"%s\"", OwnedString(fullName(true)).get(),
              ut_attr_kind_name(kind), name ? name : "");
  return nullptr;
}

const char* ut_attr_node::getString(const char* name, const char* dflt) const { return textOf(findAttr(name), dflt); }

const char* ut_attr_node::getStringRequired(const char* name, const char* dflt) const {
  return textOf(requireAttr(name, kAttrString), dflt);
}

char* ut_attr_node::getStringQuoted(const char* name, const char* dflt) const {
  return gen_dquote(getStringRequired(name, dflt));
}

char* ut_attr_node::getStringEscaped(const char* name, const char* dflt) const {
  return gen_escape(getStringRequired(name, dflt));
}

const char* ut_attr_node::getFilename(const char* name, const char* dflt) const {
  return checkFilename(name, getString(name, dflt));
}

const char* ut_attr_node::getFilenameRequired(const char* name, const char* dflt) const {
  return checkFilename(name, getStringRequired(name, dflt));
}

int32_t ut_attr_node::getInt32(const char* name, int32_t dflt) const { return int32Of(findAttr(name), dflt); }

int32_t ut_attr_node::getInt32Required(const char* name, int32_t dflt) const {
  return int32Of(requireAttr(name, kAttrInt32), dflt);
}

int64_t ut_attr_node::getInt64(const char* name, int64_t dflt, bool zero_extend) const {
  return int64Of(findAttr(name), dflt, zero_extend);
}

int64_t ut_attr_node::getInt64Required(const char* name, int64_t dflt, bool zero_extend) const {
  return int64Of(requireAttr(name, kAttrInt64), dflt, zero_extend);
}

int32_t ut_attr_node::getInt32Text(const char* name, int32_t dflt) const {
  const ut_attr* record = findAttr(name);
  return int32Of(record, spelledBy(record, gen_strtoul, dflt));
}

int32_t ut_attr_node::getInt32TextRequired(const char* name, int32_t dflt) const {
  const bool present = valueIf<int32_t>(findAttr(name)) || requireAttr(name, kAttrString);
  return present ? getInt32Text(name, dflt) : dflt;
}

int64_t ut_attr_node::getInt64Text(const char* name, int64_t dflt, bool zero_extend) const {
  const ut_attr* record = findAttr(name);
  return int64Of(record, spelledBy(record, gen_strtoull, dflt), zero_extend);
}

int64_t ut_attr_node::getInt64TextRequired(const char* name, int64_t dflt, bool zero_extend) const {
  const ut_attr* record = findAttr(name);
  const bool present = valueIf<int64_t>(record) || valueIf<int32_t>(record) || requireAttr(name, kAttrString);
  return present ? getInt64Text(name, dflt, zero_extend) : dflt;
}

bool ut_attr_node::getBool(const char* name, bool dflt) const { return getInt32(name, dflt) != 0; }

bool ut_attr_node::getBoolRequired(const char* name, bool dflt) const { return getInt32Required(name, dflt) != 0; }

const ut_attr_str_elem* ut_attr_node::getStringList(const char* name) const {
  return listOf<ut_attr_str_elem>(findAttr(name));
}

const ut_attr_str_elem* ut_attr_node::getStringListRequired(const char* name) const {
  return listOf<ut_attr_str_elem>(requireAttr(name, kAttrStringList));
}

const ut_attr_int_elem* ut_attr_node::getInt32List(const char* name) const {
  return listOf<ut_attr_int_elem>(findAttr(name));
}

const ut_attr_int_elem* ut_attr_node::getInt32ListRequired(const char* name) const {
  return listOf<ut_attr_int_elem>(requireAttr(name, kAttrInt32List));
}

const char* ut_attr_node::getStringIn(const char* child, const char* name, const char* dflt) const {
  return fromNode(findChild(child), &ut_attr_node::getString, name, dflt);
}

int32_t ut_attr_node::getInt32In(const char* child, const char* name, int32_t dflt) const {
  return fromNode(findChild(child), &ut_attr_node::getInt32, name, dflt);
}

int64_t ut_attr_node::getInt64In(const char* child, const char* name, int64_t dflt) const {
  return fromNode(findChild(child), &ut_attr_node::getInt64, name, dflt, false);
}

bool ut_attr_node::getBoolIn(const char* child, const char* name, bool dflt) const {
  return getInt32In(child, name, dflt) != 0;
}

const char* ut_attr_node::getStringRequiredIn(const char* child, const char* name, const char* dflt) const {
  return fromNode(findChild(child), &ut_attr_node::getStringRequired, name, dflt);
}

int32_t ut_attr_node::getInt32RequiredIn(const char* child, const char* name, int32_t dflt) const {
  return fromNode(findChild(child), &ut_attr_node::getInt32Required, name, dflt);
}

int64_t ut_attr_node::getInt64RequiredIn(const char* child, const char* name, int64_t dflt) const {
  return fromNode(findChild(child), &ut_attr_node::getInt64Required, name, dflt, false);
}

const char* ut_attr_node::getStringRequiredIn(const char* child, const char* grandchild, const char* name,
                                              const char* dflt) const {
  return fromNode(findPath(child, grandchild), &ut_attr_node::getStringRequired, name, dflt);
}

int32_t ut_attr_node::getInt32RequiredIn(const char* child, const char* grandchild, const char* name,
                                         int32_t dflt) const {
  return fromNode(findPath(child, grandchild), &ut_attr_node::getInt32Required, name, dflt);
}

int64_t ut_attr_node::getInt64RequiredIn(const char* child, const char* grandchild, const char* name,
                                         int64_t dflt) const {
  return fromNode(findPath(child, grandchild), &ut_attr_node::getInt64Required, name, dflt, false);
}

const ut_attr* ut_attr_node::firstAttr() const { return attrs_.all().empty() ? nullptr : &attrs_.all().front(); }

const ut_attr* ut_attr_node::nextAttr(const ut_attr* a) const {
  return a && a != &attrs_.all().back() ? a + 1 : nullptr;
}

const char* ut_attr_node::attrString(const ut_attr* a) { return textOf(a, nullptr); }

int32_t ut_attr_node::attrInt32(const ut_attr* a) { return int32Of(a, -1); }

int64_t ut_attr_node::attrInt64(const ut_attr* a) { return int64Of(a, -1, false); }

const ut_attr_int_elem* ut_attr_node::attrInt32List(const ut_attr* a) { return listOf<ut_attr_int_elem>(a); }

bool ut_attr_node::attrBool(const ut_attr* a) {
  const char* text = attrString(a);
  if (!text) return int32Of(a, 0) != 0;
  while (gen_isspace(*text)) ++text;
  return gen_strequal(text, "yes") || gen_strequal(text, "on") || gen_strequal(text, "1") || gen_strequal(text, "true");
}

char** ut_attr_node::attrStrings(const ut_attr* a, bool copy, int* count) {
  std::vector<const char*> texts;
  if (valueIf<UTString>(a)) texts.push_back(attrString(a));
  for (const auto* element = listOf<ut_attr_str_elem>(a); element; element = element->next) {
    texts.push_back(element->text);
  }
  if (count) *count = static_cast<int>(texts.size());
  if (texts.empty()) return nullptr;

  char** array = gen_alloc<char*>(texts.size() + 1);
  std::transform(texts.begin(), texts.end(), array,
                 [&](const char* text) { return copy ? gen_strdup(text) : const_cast<char*>(text); });
  return array;
}
