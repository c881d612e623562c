#pragma once

// The lead bytes of code page 932, written out, so that a test can take its characters of two bytes on any system. The
// second byte of such a character may be that of an ASCII character: ソ is 83 5C (a backslash), 表 95 5C, ポ 83 7C
// ('|') and タ 83 5E ('^').
inline bool isLeadByteOf932(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Where no byte leads a character of two bytes.
inline bool isNoLeadByte(unsigned char /*byte*/) { return false; }
