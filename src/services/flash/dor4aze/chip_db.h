#pragma once

#include <cstdint>

// Matches a detected bank against the chip database, which the first call loads, and every later one as long as it
// holds no chips. The first entry that fits, and whose target has the RAM, completes the bank's record and defines its
// erase blocks. A directory that is null or empty is left out. A bank whose record the host does not give is left as it
// is, and the user told why.
void dor4aze_find_chip_in_db(uint64_t ti, int32_t bank, bool* device_detected, bool* algorithms_selected,
                             bool* geometry_selected, const char* userdir, const char* sitedir,
                             const char* sitedefaultdir);

// Makes the database of every readable copy of `file` in the three directories. Where they differ, the last one holds;
// unnamed geometry items, which cannot be told apart, are those of the last copy that lists any.
void dor4aze_load_chip_db(const char* file, const char* userdir, const char* sitedir, const char* sitedefaultdir);
