#pragma once

#include <cstdio>

// Telling a file by the bytes at a stream's position, which is kept. The stream may be null.

enum gen_archive_kind_codes : int {
  kArchiveUnknown = 0,  // starts like an archive, but is none of these
  kNotAnArchive = 1,
  kArchiveCommon = 2,   // "!<arch>\n"
  kArchiveAiaff = 3,    // "<aiaff>\n"
  kArchiveElf = 4,      // "!<elfa>\n"
  kArchive64 = 5,       // "!<arch64>\n"
  kArchiveDamaged = 6,  // by a conversion of line ends
};

// A damaged archive gets an error message with `name`, which may be null.
gen_archive_kind_codes gen_archive_kind(FILE* stream, const char* name);

bool gen_is_elf_stream(FILE* stream);
