#pragma once

#include "shared/config_files/preprocessor_interface.h"
#include "shared/core/allocation.h"

// `path` with its ${NAME} references expanded; those without a value stay. The directory macros have values even when
// undefined. An expansion that does not end breaks the preprocessor's limits.
[[nodiscard]] OwnedString expandPathMacros(const char* path, ut_simple_preprocessor_interface& preprocessor);
