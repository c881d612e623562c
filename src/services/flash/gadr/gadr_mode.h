#pragma once

#include <cstdint>

struct GadrMode {
  enum : int32_t {
    k16Bit = 0,
    k16BitSegmented = 1,
    k32Bit = 2,
    k64Bit = 3,
  };
};

// How every gadr of the process is read. It starts as k32Bit, and an unknown value works like that.
extern int32_t gadrMode;

// Returns the previous mode.
int32_t gadr_set_mode(int32_t mode);
inline int32_t gadr_get_mode() { return gadrMode; }

inline bool gadr_mode_is_16bit() { return gadrMode == GadrMode::k16Bit; }
inline bool gadr_mode_is_16bit_16seg() { return gadrMode == GadrMode::k16BitSegmented; }
inline bool gadr_mode_is_32bit() { return gadrMode == GadrMode::k32Bit; }
inline bool gadr_mode_is_64bit() { return gadrMode == GadrMode::k64Bit; }

// Each of these reports an argument that it does not know as an error, and answers "unknown" or as for k32Bit. The
// encoding of a mode is its address width in bytes, with 0x40 added when it has a segment.

const char* adr_name_from_mode(int32_t mode);
uint8_t gadr_encoding_from_mode(int32_t mode);
int32_t gadr_mode_from_encoding(uint8_t encoding);
int32_t gadr_get_mode_for_adr_byte_size(int address_bytes, int segment_bytes);
