/*
 * Checks text for blanks and a byte-order mark, and measures it as an int.
 */
#include "shared/text/char_tests.h"

#include <algorithm>
#include <climits>

#include "shared/core/messages.h"
#include "shared/text/ascii.h"

// An empty text passes, since all_of holds for no characters.
bool gen_isblankstr(const char* text) { return text && std::ranges::all_of(viewOf(text), gen_isblank); }

int gen_utf8_bom_len(const char* text) { return viewOf(text, 3) == "\xEF\xBB\xBF" ? 3 : 0; }

int gen_strlen_int(const char* text) {
  const size_t length = viewOf(text).size();
  if (length > INT_MAX) gen_error("result of strlen() call truncated");
  return static_cast<int>(length);
}
