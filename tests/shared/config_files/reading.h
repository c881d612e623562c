#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "shared/config_files/attr_file.h"
#include "support/temp_dir.h"

// A tree on one line, made without the writer: a=1 b="text" c=5L d=[1,2] child{...}
std::string treeOf(const ut_attr_node& node);

// The messages that `action` gives, one on each line, after the first letter of their level: "E: ...".
std::string messagesOf(const std::function<void()>& action);

std::string repeated(const std::string& text, int count);

// A file, and what reading it must give.
struct ReadCase {
  std::string text;
  std::string tree;
  std::string messages = "";
};

class Reading : public testing::Test {
 protected:
  // Reads `text` as the file "f". In `messages`, paths are relative to the directory and have forward slashes.
  bool read(ut_attr_file& document, const std::string& text);

  // Reads each case into a new document, after `prepare`, with LF and again with CR LF line ends.
  void expectReads(const std::vector<ReadCase>& cases) { expectEach(cases, true); }
  void expectFails(const std::vector<ReadCase>& cases) { expectEach(cases, false); }

  TempDir dir;
  std::string messages;
  std::function<void(ut_attr_file&)> prepare = [](ut_attr_file&) {};
  ut_config_hooks hooks;

 private:
  void expectEach(const std::vector<ReadCase>& cases, bool success);
};
