#pragma once

#include <string>
#include <string_view>

// Above the platform layer a path has Windows syntax on both systems. Here the root directory is drive Z:, as it is
// under Wine, so "Z:\data\a", "\data\a" and "/data/a" are one file. No other drive exists.
namespace platform {

// The path to hand to the system. For another drive it is the empty text, which every call refuses as not found.
std::string toNativePath(std::string_view path);

// A path that the system reported, for the layers above.
std::string fromNativePath(std::string_view native);

}  // namespace platform
