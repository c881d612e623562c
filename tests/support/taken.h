#pragma once

#include <optional>
#include <string>

#include "shared/core/allocation.h"

// The text of a string that the caller has to free, or nullopt for null. It frees the string.
inline std::optional<std::string> taken(char* text) {
  const OwnedString owner(text);
  return text ? std::optional<std::string>(text) : std::nullopt;
}
