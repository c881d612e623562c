#pragma once

#include "shared/core/allocation.h"

// The text in `cache`, which `compute` fills with a new string when it is empty. A null result is not kept.
template <typename Compute>
const char* cachedPath(OwnedString& cache, Compute compute) {
  if (!cache) cache = OwnedString(compute());
  return cache.get();
}
