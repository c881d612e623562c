// UTString: word wrapping.

#include <optional>

#include "shared/libcxxutil/strings/ut_string.h"
#include "shared/text/ascii.h"
#include "shared/text/char_class.h"

namespace {

// The blank that ends the first line of `text`: a line feed, or the last blank within `room`, or the first beyond it.
// The last character of a text is never one.
std::optional<size_t> findBreak(std::string_view text, std::ptrdiff_t room) {
  std::optional<size_t> blank;
  for (std::ptrdiff_t i = 0; i + 1 < std::ssize(text) && !(blank && i >= room); ++i) {
    if (text[i] == '\n') return i;
    if (gen_charclass_white(text[i])) blank = i;
  }
  return std::ssize(text) <= room ? std::nullopt : blank;
}

}  // namespace

UTString UTString::wrapped(int width, const char* first_prefix, const char* next_prefix, int* breaks) const {
  const std::ptrdiff_t columns = width == 0 ? 0 : std::ptrdiff_t{width} - 1;
  std::string_view prefix = viewOf(first_prefix);
  std::string_view rest = view();
  UTString out(prefix);
  int count = 0;
  while (const std::optional<size_t> blank = findBreak(rest, columns - std::ssize(prefix))) {
    prefix = viewOf(next_prefix);
    out.append(rest.substr(0, *blank));
    out.append('\n');
    out.append(prefix);
    rest.remove_prefix(*blank + 1);
    ++count;
  }
  out.append(rest);
  if (breaks) *breaks = count;
  return out;
}

void UTString::wrap(int width, const char* first_prefix, const char* next_prefix, int* breaks) {
  *this = wrapped(width, first_prefix, next_prefix, breaks);
}
