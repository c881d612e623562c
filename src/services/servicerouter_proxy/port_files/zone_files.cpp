/*
 * Turns a zone into the paths of its port files in the temporary directory. `zoneFilePaths` takes
 * each variant through `zoneNameToFileName` and then `zoneFilePath`, and gives up with an empty
 * list as soon as one is refused.
 */
#include "services/servicerouter_proxy/port_files/zone_files.h"

#include "shared/core/allocation.h"
#include "shared/core/messages.h"
#include "shared/files/temporary.h"
#include "shared/paths/join.h"
#include "shared/text/duplicate.h"

char* zoneNameToFileName(const char* zone, const char* /*name*/, const char* /*dir*/, PortFileVariant /*variant*/) {
  if (!zone) gen_error("Non-IDE app attemp to call zoneNameToFileName");
  return gen_strdup(zone);
}

char* zoneFilePath(const char* part) {
  std::string file = "svc";
  if (part && *part) file.append("_").append(part);
  // Tests the finished name, so zone "a/b" is refused as "svc_a/b".
  if (file.find_first_of("\\/:") != std::string::npos) {
    gen_error("The service router zone \"%s\" must not hold a path separator or a colon.\n", part);
    return nullptr;
  }
  return gen_pathcat(OwnedString(zoneFileDir()).get(), file.c_str());
}

char* zoneFileDir() { return gen_strdup(gen_tmpdir_hook(nullptr)); }

std::vector<std::string> zoneFilePaths(const char* zone, const char* name, const char* dir) {
  std::vector<std::string> paths;
  for (const PortFileVariant variant : {PortFileVariant::kPrimary, PortFileVariant::kSecondary}) {
    const OwnedString path(zoneFilePath(OwnedString(zoneNameToFileName(zone, name, dir, variant)).get()));
    if (!path) return {};
    // `zoneNameToFileName` ignores the variant, so both passes normally give one path, which is
    // kept once.
    if (paths.empty() || paths.front() != path.get()) paths.emplace_back(path.get());
  }
  return paths;
}
