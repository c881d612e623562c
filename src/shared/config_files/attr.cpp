#include "shared/config_files/attr.h"

#include "shared/core/allocation.h"
#include "shared/text/duplicate.h"

namespace {

ut_attr_str_elem* newElement(const ut_attr_str_elem& model) {
  return new ut_attr_str_elem{.text = gen_strdup(model.text)};
}
ut_attr_int_elem* newElement(const ut_attr_int_elem& model) { return new ut_attr_int_elem{.value = model.value}; }

void deleteElement(ut_attr_str_elem* element) {
  gen_free(element->text);
  delete element;
}
void deleteElement(ut_attr_int_elem* element) { delete element; }

}  // namespace

const char* ut_attr_kind_name(ut_attr_kind kind) {
  switch (kind) {
    case kAttrString: return "str";
    case kAttrInt32: return "int32";
    case kAttrStringList: return "str_list";
    case kAttrInt32List: return "int32_list";
    case kAttrInt64: return "int64";
  }
  return "";
}

template <typename Element>
AttrList<Element>::AttrList(const Element* first) {
  for (const Element* element = first; element; element = element->next) append(*element);
}

template <typename Element>
AttrList<Element>::~AttrList() {
  while (first_) deleteElement(std::exchange(first_, first_->next));
}

template <typename Element>
void AttrList<Element>::append(const Element& element) {
  Element*& link = tail_ ? tail_->next : first_;
  tail_ = link = newElement(element);
}

template class AttrList<ut_attr_str_elem>;
template class AttrList<ut_attr_int_elem>;
