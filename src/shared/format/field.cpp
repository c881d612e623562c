#include "shared/format/field.h"

#include <algorithm>
#include <climits>

void gen_fmt_put_padded(std::string_view text, int64_t count, void* context, GenPutChar put) {
  for (int64_t i = 0; put && i < count; ++i) put(i < std::ssize(text) ? text[i] : '0', context);
}

int putField(const gen_fmt_spec& spec, std::string_view prefix, std::initializer_list<FieldPiece> pieces) {
  int64_t length = std::ssize(prefix);
  for (const FieldPiece& piece : pieces) length += piece.count;
  const int64_t padding = std::max<int64_t>(spec.width - length, 0);
  const auto put = [&](FieldPiece piece) { gen_fmt_put_padded(piece.text, piece.count, spec.context, spec.put); };
  const auto put_blanks = [&] {
    for (int64_t i = 0; i < padding; ++i) put({" "});
  };

  if (!spec.left_justify && !spec.zero_pad) put_blanks();
  put(prefix);
  if (!spec.left_justify && spec.zero_pad) put({"", padding});
  std::ranges::for_each(pieces, put);
  if (spec.left_justify) put_blanks();
  return static_cast<int>(std::min<int64_t>(length + padding, INT_MAX));
}
