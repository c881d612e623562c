// UTByteBuf: lines and line ends.

#include <algorithm>

#include "shared/libcxxutil/containers/ut_byte_buf.h"
#include "shared/text/duplicate.h"

char* UTByteBuf::getLine(bool allow_unterminated) {
  using namespace std::string_view_literals;
  const std::string_view rest = unread();
  // The `sv` literal has a length of its own, so the NUL stays in the search set.
  const size_t end = rest.find_first_of("\n\0"sv);
  const bool terminated = end != std::string_view::npos;
  if (!terminated && (!allow_unterminated || rest.empty())) return nullptr;
  read_ += static_cast<int>(terminated ? end + 1 : rest.size());
  return newCString(rest.substr(0, end));
}

int UTByteBuf::appendText(const void* text, int n) {
  putArray(text, n, 1);
  return crlfToLf(write_ - std::max(n, 0));
}

int UTByteBuf::crlfToLf(int offset) {
  char* text = data();
  int out = std::clamp(offset, 0, write_);
  // The pending CR may have been read and discarded since.
  bool after_cr = cr_pending_ && out > 0 && text[out - 1] == '\r';
  for (const char c : view().substr(out)) {
    // Steps back onto the CR, so the LF replaces it; a lone CR stays. With "ab\r" stored and
    // "\ncd" added, the LF lands at offset 2.
    if (after_cr && c == '\n') --out;
    text[out++] = c;
    after_cr = c == '\r';
  }
  cr_pending_ = after_cr;
  return write_ = out;
}

int UTByteBuf::lfToCrlf(int offset) {
  const auto line_feeds = std::ranges::count(view().substr(std::clamp(offset, 0, write_)), '\n');
  char* in = reserve(line_feeds);
  char* out = in + line_feeds;
  commit(out);
  // Filling from the back never overwrites unread text. The gap shrinks by one with each CR, so
  // the loop stops at the first LF converted and leaves the text before it alone.
  while (out != in) {
    *--out = *--in;
    if (*out == '\n') *--out = '\r';
  }
  return write_;
}
