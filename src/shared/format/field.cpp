/*
 * Lays out one converted field. putField adds up the prefix and the pieces, derives the padding
 * from the width and sends all of it in order through a FieldWriter, which gathers up to 64
 * characters before it calls the sink. Without a sink nothing is output, but the length is still
 * worked out.
 */
#include "shared/format/field.h"

#include <algorithm>
#include <array>
#include <climits>

namespace {

// Gathers the characters of a field, so that the sink gets them in a few runs rather than one by one.
class FieldWriter {
 public:
  FieldWriter(void* context, GenPutText put) : context_(context), put_(put) {}
  // The rest goes out here, so the writer has to be destroyed before anything later reaches the
  // sink. A copy would output that rest twice.
  ~FieldWriter() { flush(); }
  FieldWriter(const FieldWriter&) = delete;
  FieldWriter& operator=(const FieldWriter&) = delete;

  // Outputs `count` characters: those of `text` while it lasts, then `fill`.
  void put(std::string_view text, int64_t count, char fill) {
    if (!put_) return;
    for (int64_t i = 0; i < count; ++i) {
      // The test comes before the store, so the index stays inside the array.
      if (used_ == run_.size()) flush();
      run_[used_++] = i < std::ssize(text) ? text[i] : fill;
    }
  }

 private:
  void flush() {
    if (used_ > 0) put_(run_.data(), used_, context_);
    used_ = 0;
  }

  void* context_;
  GenPutText put_;
  std::array<char, 64> run_{};
  size_t used_ = 0;
};

}  // namespace

void gen_fmt_put_padded(std::string_view text, int64_t count, void* context, GenPutChar put) {
  for (int64_t i = 0; put && i < count; ++i) put(i < std::ssize(text) ? text[i] : '0', context);
}

int putField(const gen_fmt_spec& spec, std::string_view prefix, std::initializer_list<FieldPiece> pieces) {
  int64_t length = std::ssize(prefix);
  for (const FieldPiece& piece : pieces) length += piece.count;
  // A field longer than the width is not cut; it just gets no padding.
  const int64_t padding = std::max<int64_t>(spec.width - length, 0);
  FieldWriter writer(spec.context, spec.put);
  const auto put = [&](FieldPiece piece) { writer.put(piece.text, piece.count, '0'); };
  const auto put_blanks = [&] { writer.put("", padding, ' '); };

  if (!spec.left_justify && !spec.zero_pad) put_blanks();
  put(prefix);
  // Zeros go between sign and digits: "%+06d" with 42 has a length of 3 and a padding of 3, which
  // gives "+00042". Left justification overrules the '0' flag.
  if (!spec.left_justify && spec.zero_pad) put({"", padding});
  std::ranges::for_each(pieces, put);
  if (spec.left_justify) put_blanks();
  return static_cast<int>(std::min<int64_t>(length + padding, INT_MAX));
}
