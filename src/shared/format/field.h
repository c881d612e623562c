#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "shared/format/printf.h"

// One conversion of a format, and where its characters go.
struct gen_fmt_spec {
  static constexpr int kNoPrecision = -32000;
  enum class Size { kChar, kShort, kInt, k64Bits };

  bool hasPrecision() const { return precision != kNoPrecision; }
  int precisionOr(int otherwise) const { return hasPrecision() ? precision : otherwise; }

  void* context = nullptr;
  GenPutText put = nullptr;
  int width = 0;
  int precision = kNoPrecision;
  bool zero_pad = false;
  bool left_justify = false;
  bool alternate = false;
  char sign = '\0';  // what stands before a number that is not negative
  bool wide = false;
  Size size = Size::kInt;
  char conversion = '\0';
};

// Outputs `count` characters, one at a time: those of `text` while it lasts, then zeros.
void gen_fmt_put_padded(std::string_view text, int64_t count, void* context, GenPutChar put);

// A run of a field: `count` characters, those of `text` while it lasts, then zeros.
struct FieldPiece {
  FieldPiece(std::string_view whole) : text(whole), count(static_cast<int64_t>(whole.size())) {}
  FieldPiece(std::string_view start, int64_t length) : text(start), count(length) {}

  std::string_view text;
  int64_t count;
};

// Writes the pieces, filled up to the width; zeros for that go behind `prefix`. Returns the length.
int putField(const gen_fmt_spec& spec, std::string_view prefix, std::initializer_list<FieldPiece> pieces);
