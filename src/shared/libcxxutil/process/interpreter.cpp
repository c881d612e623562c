#include "shared/libcxxutil/process/interpreter.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "shared/core/allocation.h"
#include "shared/core/environment.h"
#include "shared/files/open.h"
#include "shared/files/permissions.h"
#include "shared/files/temporary.h"
#include "shared/text/ascii.h"
#include "shared/text/char_tests.h"
#include "shared/text/duplicate.h"
#include "shared/text/quoting.h"

namespace {

// Through the view path, in binary mode: the text keeps the line ends that it has.
bool appendExactly(const char* path, std::string_view text) {
  OwnedStream stream(gen_fopen(path, "ab"));
  return stream && std::fwrite(text.data(), 1, text.size(), stream.get()) == text.size() &&
         std::fclose(stream.release()) == 0;
}

std::string interpreterPath() {
  if (const char* named = gen_getenv_nonempty("COMSPEC")) return named;
  return gen_getenv("SYSTEMROOT", gen_getenv("WINDIR", "C:\\windows")) + std::string("\\system32\\cmd.exe");
}

}  // namespace

char* ut_interpreter_command(const char* command) {
  std::string text(viewOf(command));
  std::replace(text.begin(), std::ranges::find_if(text, gen_isspace), '/', '\\');
  if (text.find('"') == text.npos) text = OwnedString(gen_squote(text.c_str())).get();
  return newCString(interpreterPath() + " /c " + text);
}

char* ut_make_command_file(const char* text, char** interpreter_line) {
  *interpreter_line = nullptr;
  OwnedString name(gen_tmpname_beside(nullptr, "cmd"));
  if (!name || !appendExactly(name.get(), viewOf(text))) return nullptr;
  gen_chmod_add_exec(name.get());
  *interpreter_line = ut_interpreter_command(name.get());
  return name.release();
}
