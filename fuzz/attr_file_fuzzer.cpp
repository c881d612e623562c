// Reads attribute files and writes the tree out again; what the nested form writes must read back as the same tree.
// The first byte chooses the options; form feeds divide the rest into the files "0", "1" and so on, of which "0" is the
// main one.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "shared/config_files/attr_file.h"
#include "shared/core/messages.h"
#include "shared/text/ascii.h"
#include "shared/text/duplicate.h"

namespace {

using Files = std::vector<std::string>;

struct Written {
  char* data = nullptr;
  size_t size = 0;

  ~Written() { std::free(data); }
};

struct Storage {
  Files files;
  Written written;
  bool reading_back = false;  // then every path names what was written
};

FILE* openInMemory(void* user_data, const char* path, const char* mode) {
  Storage& storage = *static_cast<Storage*>(user_data);
  if (*mode == 'w') return open_memstream(&storage.written.data, &storage.written.size);
  if (storage.reading_back) return fmemopen(storage.written.data, storage.written.size, "r");
  const std::string_view name = path;
  const size_t index = name.empty() ? storage.files.size() : static_cast<size_t>(name.back() - '0');
  Files& files = storage.files;
  return index < files.size() ? fmemopen(files[index].data(), files[index].size(), "r") : nullptr;
}

// Macros that start with H are their own name less that letter, in a buffer that the next one takes over.
bool isHookMacro(void*, const char* name) { return *name == 'H'; }

const char* hookMacroValue(void*, const char* name) {
  static UTString value;
  value = *name == 'H' ? name + 1 : nullptr;
  return value.textOrNull();
}

void dump(std::string& out, const std::string& text) { out += std::to_string(text.size()) + ':' + text; }

// The tree in a form that shows every difference but one: an int64 that 32 bits can hold reads back as an int32.
void dump(std::string& out, const ut_attr_node& node) {
  for (const ut_attr* a = node.firstAttr(); a; a = node.nextAttr(a)) {
    dump(out, std::string(viewOf(ut_attr_node::attrName(a))));
    switch (ut_attr_node::attrKind(a)) {
      case kAttrString: dump(out, "s" + std::string(viewOf(ut_attr_node::attrString(a)))); break;
      case kAttrStringList:
        for (const ut_attr_str_elem* e = std::get<AttrStringList>(a->value).first(); e; e = e->next) {
          dump(out, "e" + std::string(viewOf(e->text)));
        }
        break;
      case kAttrInt32List:
        for (const ut_attr_int_elem* e = ut_attr_node::attrInt32List(a); e; e = e->next) {
          dump(out, "n" + std::to_string(e->value));
        }
        break;
      default: {
        const int64_t value = ut_attr_node::attrInt64(a);
        const bool narrow = ut_attr_node::attrKind(a) == kAttrInt32 || (value >= 0 && value <= UINT32_MAX);
        dump(out, narrow ? "i" + std::to_string(static_cast<int32_t>(value)) : "l" + std::to_string(value));
      }
    }
  }
  for (const ut_attr_node* child = node.firstChild(false); child; child = child->nextSibling(false)) {
    dump(out, std::string("{") + child->name());
    dump(out, *child);
    out += '}';
  }
}

std::string dumped(const ut_attr_node& node) {
  std::string out;
  dump(out, node);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // Messages are formatted but not written, which would take most of the time.
  gen_message_hook = [](int, const char* format, va_list arguments) { UTString().vprintf(format, arguments); };

  Storage storage;
  Files& files = storage.files;
  files.emplace_back();
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == '\f') {
      files.emplace_back();
    } else {
      files.back() += static_cast<char>(data[i]);
    }
  }

  ut_config_hooks hooks;
  hooks.user_data = &storage;
  hooks.open = openInMemory;
  hooks.is_defined = isHookMacro;
  hooks.get_value = hookMacroValue;
  hooks.eval_cmd = [](void*, const char* command) { return gen_strdup(command); };

  ut_attr_file document("fuzz", &hooks, false);
  document.setStringsOnly(data[0] & 1);
  document.setSizeSuffixes(data[0] & 2);
  document.setIntegerLists(data[0] & 4);
  document.setImportMacros(data[0] & 8);
  const bool whole = document.read("0");
  if (whole == document.hadError() || !document.write("out")) std::abort();
  // The flat form names nodes and attributes as they are, so it can only hold plain names.
  if ((data[0] & 1) || storage.written.size == 0) return 0;

  storage.reading_back = true;
  ut_attr_file copy("copy", &hooks, false);
  copy.setIntegerLists(data[0] & 4);
  if (!copy.read("out") || dumped(copy) != dumped(document)) std::abort();
  return 0;
}
