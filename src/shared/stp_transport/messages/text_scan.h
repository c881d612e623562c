#pragma once

// Steps through the text of a body. None of these passes a NUL. Like strchr, they hand back a position in the caller's
// text without its `const`.

inline char* stp_ascii_skip_blanks(const char* text) {
  while (*text == ' ') ++text;
  return const_cast<char*>(text);
}

// The position after the first colon and the blanks behind it; the end of the text when there is no colon.
char* stp_ascii_skip_past_colon(const char* text);

// The quote that closes the string whose characters start at `text`; the end of the text when there is none.
char* stp_ascii_find_closing_quote(const char* text);

// The position after the value at `text` and the blanks behind it, however deeply the value nests. Long values are
// passed much faster when `readable_end` tells how far the memory may be read.
char* stp_ascii_skip_value(const char* text, const char* readable_end = nullptr);
