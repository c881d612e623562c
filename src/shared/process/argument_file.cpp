#include "shared/process/argument_file.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "shared/core/allocation.h"
#include "shared/core/fatal.h"
#include "shared/files/open.h"
#include "shared/files/temporary.h"
#include "shared/files/whole_file.h"
#include "shared/format/printf.h"
#include "shared/text/compare.h"
#include "shared/text/concatenate.h"
#include "shared/view_path/operations.h"

namespace {

constexpr const char* kPrefix = "@@";
constexpr const char* kRemoveMark = "-remove_atatfile";

// Cuts the text into its lines, in place.
void appendLines(char* text, std::vector<char*>& arguments) {
  while (*text) {
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    if (*text) arguments.push_back(text);
    text += std::strcspn(text, "\r\n");
    if (*text) *text++ = '\0';
  }
}

// Whether the reader gives the argument back as it was: it drops empty lines, leading white space and the mark, and
// ends an argument at a line end.
bool survivesTheFile(const char* argument) {
  return *argument && !std::isspace(static_cast<unsigned char>(*argument)) && !std::strpbrk(argument, "\r\n") &&
         !gen_streq(argument, kRemoveMark);
}

}  // namespace

char** gen_expand_atatfile(const char* file, char** argv, int* index, int* argc) {
  static std::vector<OwnedString> contents;
  char* text = nullptr;
  if (gen_read_file(file, &text, nullptr) != 0) return nullptr;
  contents.emplace_back(text);

  const auto is_mark = [](const char* argument) { return gen_streq(argument, kRemoveMark); };
  std::vector<char*> arguments(argv, argv + *index);
  appendLines(text, arguments);
  size_t marks = std::erase_if(arguments, is_mark);
  const auto resume_after = static_cast<int>(arguments.size()) - 1;
  arguments.insert(arguments.end(), argv + *index + 1, argv + *argc);
  marks += std::erase_if(arguments, is_mark);
  if (marks > 0) static_cast<void>(V_remove(file));

  *index = resume_after;
  *argc = static_cast<int>(arguments.size());
  arguments.push_back(nullptr);
  return static_cast<char**>(gen_memdup(arguments.data(), arguments.size() * sizeof(char*)));
}

char** gen_expand_atatfiles(char** argv, int argc, int* out_argc) {
  Owned<char*> expanded;
  for (int index = 1; index < argc; ++index) {
    if (!gen_strprefix(argv[index], kPrefix)) continue;
    if (char** next = gen_expand_atatfile(argv[index] + std::strlen(kPrefix), argv, &index, &argc))
      expanded.reset(argv = next);
  }
  *out_argc = argc;
  return expanded ? expanded.release() : argv;
}

void gen_write_atatfile(char** argv, int limit) {
  int64_t total = 0;
  bool survive = true;
  for (char** argument = argv; *argument; ++argument) {
    total += static_cast<int64_t>(std::strlen(*argument)) + 1;
    survive = survive && survivesTheFile(*argument);
  }
  if (limit > total || !survive) return;

  const OwnedString name(gen_tmpname(nullptr, nullptr, "tmp"));
  if (!name) return gen_fatal(1, "Can't even make a name for @@file\n");
  OwnedStream file(gen_fopen_direct(name.get(), "wt"));
  if (!file) return gen_fatal(1, "Can't open %s for writing\n", name.get());
  gen_fprintf(file.get(), "%s\n", kRemoveMark);
  for (char** argument = argv; *argument; ++argument) gen_fprintf(file.get(), "%s\n", *argument);
  if (std::ferror(file.get()) || std::fclose(file.release()) != 0) return gen_fatal(1, "Can't write %s\n", name.get());
  argv[0] = gen_strcat2(kPrefix, name.get());
  argv[1] = nullptr;
}
