#include "shared/config_files/attr_writer.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "shared/config_files/config_text.h"
#include "shared/core/allocation.h"
#include "shared/text/char_tests.h"
#include "shared/text/quoting.h"

namespace {

constexpr char kIndent[] = "    ";

// What a quoting function leaves as it is, but reading would not give back: a dollar sign starts a macro reference, a
// line end ends the line, and byte 26 ends a text file on Windows.
std::string_view readableEscape(std::string_view character) {
  if (character == "$") return "\\$";
  if (character == "\n") return "\\n";
  if (character == "\r") return "\\r";
  if (character == "\x1a") return "\\032";
  return character;
}

std::string quoted(const char* text, char* (*quote)(const char*)) {
  const OwnedString plain(quote(text ? text : ""));
  std::string result;
  for (const char* p = plain.get(); *p;) {
    const std::string_view character = characterAt(p);
    result += readableEscape(character);
    p += character.size();
  }
  return result;
}

std::string nameText(const char* name) {
  const std::string text = name;
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) { return gen_isalnum_ascii(c) || c == '_'; });
  return plain ? text : quoted(name, gen_dquote);
}

std::string elementText(const ut_attr_str_elem& element) { return quoted(element.text, ut_quote_string); }
std::string elementText(const ut_attr_int_elem& element) { return std::to_string(element.value); }

template <typename Element>
std::string listText(const AttrList<Element>& list) {
  if (!list.first()) return "{ }";
  std::string text = "{ ";
  for (const Element* element = list.first(); element; element = element->next) {
    text += elementText(*element) + (element->next ? ", " : "");
  }
  return text + " }";
}

// Reading takes a number up to 0xffffffff for an int32, so one from 0x80000000 would come back negative: it is written
// as the negation of its negation, which reads as that int64. A smaller one reads back as an int32 of its value. The
// flat form is read as texts, a sign would be all of one.
std::string int64Text(int64_t value, bool flat) {
  const auto bits = static_cast<unsigned long long>(value);
  const bool negated = !flat && bits >= 0x8000'0000 && bits <= UINT32_MAX;
  return UTString().printf(negated ? "-0x%llx" : "0x%llx", negated ? 0 - bits : bits).c_str();
}

// A further number of a name that the node holds already is added, as reading "+=" does; assigning it would replace
// the first.
const char* assignment(const ut_attr_node& node, const ut_attr& record) {
  const ut_attr* first = node.findAttr(record.name.c_str());
  const bool number = record.kind() == kAttrInt32 || record.kind() == kAttrInt64;
  return first && first != &record && number ? "+=" : "=";
}

std::string valueText(const ut_attr& record, bool flat) {
  switch (record.kind()) {
    case kAttrString: return quoted(ut_attr_node::attrString(&record), flat ? gen_dquote : ut_quote_string);
    case kAttrInt32: return std::to_string(ut_attr_node::attrInt32(&record));
    case kAttrInt64: return int64Text(ut_attr_node::attrInt64(&record), flat);
    case kAttrStringList: return flat ? "..." : listText(std::get<AttrStringList>(record.value));
    case kAttrInt32List: return flat ? "..." : listText(std::get<AttrInt32List>(record.value));
  }
  return "...";
}

struct Writer {
  // `prefix` is what the header hook receives: null for the root, else the node's indentation or its parent's path.
  void writeNode(const ut_attr_node& node, const char* prefix) const {
    hooks.writeHeader(file, prefix, flat);
    flat ? writeFlat(node, prefix) : writeNested(node, prefix);
  }

  void writeNested(const ut_attr_node& node, const char* indent) const {
    const std::string inner = indent ? std::string(indent) + kIndent : "";
    if (indent) std::fprintf(file, "%s%s {\n", indent, nameText(node.name()).c_str());
    for (const ut_attr* record = node.firstAttr(); record; record = node.nextAttr(record)) {
      std::fprintf(file, "%s%s %s ", inner.c_str(), nameText(record->name.c_str()).c_str(), assignment(node, *record));
      writeValue(*record);
    }
    writeChildren(node, inner);
    if (indent) std::fprintf(file, "%s}\n", indent);
  }

  void writeFlat(const ut_attr_node& node, const char* parent_path) const {
    std::string path;
    if (parent_path) path = (node.parent() == &root ? "" : std::string(parent_path) + '.') + node.name();
    for (const ut_attr* record = node.firstAttr(); record; record = node.nextAttr(record)) {
      if (parent_path) {
        std::fprintf(file, "%s.%s=", path.c_str(), record->name.c_str());
      } else {
        std::fprintf(file, "%s=", record->name.c_str());
      }
      writeValue(*record);
    }
    writeChildren(node, path);
  }

  void writeValue(const ut_attr& record) const { std::fprintf(file, "%s\n", valueText(record, flat).c_str()); }

  void writeChildren(const ut_attr_node& node, const std::string& prefix) const {
    for (const ut_attr_node* child = node.firstChild(false); child; child = child->nextSibling(false)) {
      writeNode(*child, prefix.c_str());
    }
  }

  const ut_attr_node& root;
  FILE* file;
  bool flat;
  const HookCaller& hooks;
};

}  // namespace

void writeAttrTree(const ut_attr_node& root, FILE* file, bool flat, const HookCaller& hooks) {
  Writer{root, file, flat, hooks}.writeNode(root, nullptr);
}
