/*
 * Runs config texts through a document and turns the outcome into strings that tests can compare.
 * read() writes the text to a file, reads it and keeps the messages, which messagesOf() collects
 * through the global message hook. treeOf() prints a node's attributes and then its children,
 * recursively. expectEach() ties these together for a table of cases.
 */
#include "reading.h"

#include "shared/core/messages.h"
#include "shared/core/scope_guard.h"

namespace {

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  // Goes on behind the inserted text, otherwise replacing \n by \r\n would find its own \n
  // forever. from must not be empty.
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// A null text prints without quotes, so it differs from an empty one.
std::string textOf(const char* text) { return text ? '"' + std::string(text) + '"' : "null"; }
std::string textOf(const ut_attr_str_elem& element) { return textOf(element.text); }
std::string textOf(const ut_attr_int_elem& element) { return std::to_string(element.value); }
std::string textOf(const UTString& text) { return textOf(text.textOrNull()); }
std::string textOf(int32_t value) { return std::to_string(value); }
// The L tells a 64-bit value from a 32-bit one of the same number.
std::string textOf(int64_t value) { return std::to_string(value) + 'L'; }

template <typename Element>
std::string textOf(const AttrList<Element>& list) {
  std::string text;
  for (const Element* e = list.first(); e; e = e->next) text += textOf(*e) + (e->next ? "," : "");
  return '[' + text + ']';
}

}  // namespace

std::string treeOf(const ut_attr_node& node) {
  std::string text;
  for (const ut_attr* a = node.firstAttr(); a; a = node.nextAttr(a)) {
    text += ' ' + std::string(a->name) + '=' + std::visit([](const auto& value) { return textOf(value); }, a->value);
  }
  for (const ut_attr_node* child = node.firstChild(false); child; child = child->nextSibling(false)) {
    EXPECT_EQ(child->parent(), &node);
    text += ' ' + std::string(child->name()) + '{' + treeOf(*child) + '}';
  }
  // Drops the blank in front of the first item; for a node without items this does nothing.
  return text.erase(0, 1);
}

std::string messagesOf(const std::function<void()>& action) {
  // Static, so that the hook can reach it without a capture. Calls must therefore not be nested:
  // the inner one would carry off what the outer had gathered.
  static std::string messages;
  const ScopedValue hook(gen_message_hook, [](int level, const char* format, va_list arguments) {
    const char letter = level == MessageLevel::kError ? 'E' : level == MessageLevel::kWarning ? 'W' : 'I';
    messages += UTString().printf("\n%c: ", letter).vappendf(format, arguments);
  });
  action();
  return std::exchange(messages, "").erase(0, 1);
}

std::string repeated(const std::string& text, int count) {
  std::string result;
  while (count-- > 0) result += text;
  return result;
}

bool Reading::read(ut_attr_file& document, const std::string& text) {
  const std::string path = dir.write("f", text);
  bool result = false;
  messages = messagesOf([&] { result = document.read(path.c_str()); });
  // Cutting the final f off the path leaves the directory, which is removed from the messages, so
  // that they name files as "f" or "outer" wherever dir lies.
  messages = replaced(replaced(messages, "\\", "/"), replaced(path.substr(0, path.size() - 1), "\\", "/"), "");
  return result;
}

void Reading::expectEach(const std::vector<ReadCase>& cases, bool success) {
  for (const ReadCase& c : cases) {
    // Runs each text with both kinds of line end, which must give the same tree and messages.
    for (const std::string& text : {c.text, replaced(c.text, "\n", "\r\n")}) {
      SCOPED_TRACE(text.substr(0, 300));
      ut_attr_file document("test", &hooks, false);
      prepare(document);
      EXPECT_EQ(read(document, text), success);
      EXPECT_EQ(document.hadError(), !success);
      EXPECT_EQ(treeOf(document), c.tree);
      EXPECT_EQ(messages, c.messages);
    }
  }
}
