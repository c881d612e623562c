#pragma once

#include <string>
#include <vector>

// A router makes itself known through a file in the temporary directory, one for each zone. Every function here
// refuses, with an error, a zone that would lead out of that directory. The caller frees the texts.

enum class PortFileVariant { kSecondary = 0, kPrimary = 1 };

// The part of the file's name that tells zones apart, which for this kind of program is the zone itself. A null zone
// is reported as an error and gives null, the part of the default file.
[[nodiscard]] char* zoneNameToFileName(const char* zone, const char* name, const char* dir, PortFileVariant variant);

// "svc_" and `part` in that directory, or "svc" for a null or empty part. Null when it is refused.
[[nodiscard]] char* zoneFilePath(const char* part);

[[nodiscard]] char* zoneFileDir();

// The primary path, and the secondary one if it differs. None when the zone is refused.
std::vector<std::string> zoneFilePaths(const char* zone, const char* name, const char* dir);
