#pragma once

#include <cstdint>

// The version stamps. Each lies in the image as 383 characters, blank-padded, behind the marker "@(#)", so that a tool
// can find it and fill it in.

enum StampKind : int {
  kStampWhole = 0,  // and any number not named here
  kStampWithoutMarker = 1,
  kStampVersionText = 2,  // of the product stamp only: what follows the maker's name
  kStampIfFilledIn = 3,   // null while it equals its template
};

const char* version_stamp(int kind);
const char* customer_stamp(int kind);
const char* directory_stamp(int kind);
const char* vcinfo_stamp(int kind);
const char* gen_version_stamp_text();

// One of the ten values that the build lays down; all ones for any other index.
uint32_t build_value(int index);

// Reads the numbers out of the product stamp, once; false when it has none, and the major number is then 7.
bool gen_parse_version();
// The major number. `minor` and `patch` may be null.
int gen_version_numbers(int* minor, int* patch);
int gen_version_major();

// The product stamp's version text, or in the short form such as "V6.6.4". It lasts until the next call.
const char* gen_version_text(bool short_form);
