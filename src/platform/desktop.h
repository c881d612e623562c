#pragma once

#include <optional>
#include <string>

namespace platform {

// The default value of a key under the registry's classes root; nothing when it is absent or no text.
std::optional<std::string> classesRootText(const char* key);

// Has the shell open a document or a URL.
[[nodiscard]] bool shellOpen(const char* file);

}  // namespace platform
