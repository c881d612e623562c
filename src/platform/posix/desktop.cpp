#include "platform/desktop.h"

// As on a Windows that knows no type of file.
namespace platform {

std::optional<std::string> classesRootText(const char* /*key*/) { return std::nullopt; }

bool shellOpen(const char* /*file*/) { return false; }

}  // namespace platform
