#include "shared/config_files/attr_node.h"

namespace {

AttrStringList listOf(const char* text) {
  const ut_attr_str_elem element{.text = text};
  return AttrStringList(&element);
}

AttrInt32List listOf(int32_t value) {
  const ut_attr_int_elem element{.value = value};
  return AttrInt32List(&element);
}

// Null for a null record, and for one of another kind.
template <typename T>
T* valueIf(ut_attr* record) {
  return record ? std::get_if<T>(&record->value) : nullptr;
}

}  // namespace

bool ut_attr_node::set(const char* name, ut_attr::Value value) {
  if (ut_attr* record = attrs_.find(name)) {
    record->value = std::move(value);
    return true;
  }
  attrs_.add({name, std::move(value)});
  return false;
}

template <typename Element>
bool ut_attr_node::setListFrom(const char* name, const Element* list) {
  if (list) return set(name, AttrList<Element>(list));
  ut_attr* record = attrs_.find(name);
  if (record) std::visit([]<typename T>(T& value) { value = T(); }, record->value);
  return record != nullptr;
}

template <typename Element>
bool ut_attr_node::appendElement(const char* name, const Element& element) {
  auto* list = valueIf<AttrList<Element>>(attrs_.find(name));
  if (!list) return setListFrom(name, &element);
  list->append(element);
  return true;
}

void ut_attr_node::addString(const char* name, const char* text) { attrs_.add({name, UTString(text)}); }
void ut_attr_node::addInt32(const char* name, int32_t value) { attrs_.add({name, value}); }
void ut_attr_node::addInt64(const char* name, int64_t value) { attrs_.add({name, value}); }
void ut_attr_node::addStringList(const char* name, const char* first) { attrs_.add({name, listOf(first)}); }
void ut_attr_node::addInt32List(const char* name, int32_t first) { attrs_.add({name, listOf(first)}); }

bool ut_attr_node::setString(const char* name, const char* text) { return set(name, UTString(text)); }
bool ut_attr_node::setInt32(const char* name, int32_t value) { return set(name, value); }
bool ut_attr_node::setInt64(const char* name, int64_t value) { return set(name, value); }
bool ut_attr_node::setStringList(const char* name, const char* first) { return set(name, listOf(first)); }
bool ut_attr_node::setInt32List(const char* name, int32_t first) { return set(name, listOf(first)); }
bool ut_attr_node::setStringListFrom(const char* name, const ut_attr_str_elem* list) { return setListFrom(name, list); }
bool ut_attr_node::setInt32ListFrom(const char* name, const ut_attr_int_elem* list) { return setListFrom(name, list); }

bool ut_attr_node::appendString(const char* name, const char* text) {
  UTString* value = valueIf<UTString>(attrs_.find(name));
  if (!value || value->isNull()) return setString(name, text);
  value->append(text);
  return true;
}

bool ut_attr_node::appendStringList(const char* name, const char* text) {
  return appendElement(name, ut_attr_str_elem{.text = text});
}

bool ut_attr_node::appendInt32List(const char* name, int32_t value) {
  return appendElement(name, ut_attr_int_elem{.value = value});
}

void ut_attr_node::copyAttrs(const ut_attr_node* source, bool override) {
  if (!source || source == this) return;
  for (const ut_attr& record : source->attrs_.all()) {
    const char* name = attrName(&record);
    if (!override && hasAttr(name)) continue;
    switch (record.kind()) {
      case kAttrStringList: setListFrom(name, std::get<AttrStringList>(record.value).first()); break;
      case kAttrInt32List: setListFrom(name, std::get<AttrInt32List>(record.value).first()); break;
      default: set(name, record.value);
    }
  }
}
