#pragma once

#include <cstdint>

class ut_attr_node;

// Sends the erase-block regions of a chip entry to the host. A faulty item gets a warning, ends the geometry and
// clears `*geometry_selected`; an entry without items leaves that alone. A device narrower than its chip gets no
// regions, and the user a warning through `ti` and `bank`.
void dor4aze_apply_geometry(ut_attr_node* entry, uint64_t ti, int32_t bank, uint64_t bi, bool* geometry_selected,
                            int32_t default_page_bytes);
