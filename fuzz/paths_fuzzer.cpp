// Two paths, a line each, through the functions that work on a path's text.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "shared/directories/root_list.h"
#include "shared/paths/components.h"
#include "shared/paths/extensions.h"
#include "shared/paths/join.h"
#include "shared/paths/normalize.h"
#include "shared/paths/relations.h"
#include "shared/paths/resolve.h"
#include "shared/text/duplicate.h"
#include "shared/view_path/canonical.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string_view first_line = input.substr(0, input.find('\n'));
  // Blocks of the exact size, so that the sanitizer sees any step outside.
  const OwnedString first(newCString(first_line));
  // Given a/b, a newline and c, the first line has 3 characters and the second starts at 4.
  // Without a newline, min keeps the start at the end of the input, where substr gives an empty
  // text instead of throwing.
  const OwnedString second(newCString(input.substr(std::min(first_line.size() + 1, size))));
  char* a = first.get();
  char* b = second.get();

  for (char* result :
       {gen_pathcat(a, b), gen_relpath(a, b, true, 8), gen_dirname(a), gen_first_component(a), gen_replace_ext(a, b),
        gen_derive_name(a, b, a, b), gen_getfullpathname(a), gen_path_under_root(a, b)}) {
    gen_free(result);
  }
  gen_hasext(a, b);
  gen_path_is_child(a, b);
  gen_path_is_under(a, b);
  gen_path_endswith(a, b, false);
  // The root list outlives a call, so it is freed here to keep one input from affecting the next.
  gen_rootlist_set(a, true);
  gen_free(gen_rootlist_find(b, nullptr));
  gen_rootlist_free();

  if (!gen_path_endswith(a, a, true) && !std::strchr(a, '.')) std::abort();
  // This may change the text in place, so it follows every other use of a.
  gen_normalize_path(a);
  if (*b != '\0' && std::strlen(b) < 256) V_compath(b);
  return 0;
}
