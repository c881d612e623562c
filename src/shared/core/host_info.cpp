/*
 * Answers questions about the host, the Windows version, volumes and the process by asking the
 * platform layer. The version is detected once and shared by the name and the `gen_os_` tests.
 * Host names are kept in static buffers, so a later lookup overwrites the text that an earlier
 * caller still points to.
 */
#include "shared/core/host_info.h"

#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "platform/machine.h"
#include "platform/socket.h"
#include "platform/system.h"

namespace {

using platform::WindowsVersion;

// What fits of `text`, with a NUL.
template <size_t size>
void storeTruncated(char (&buffer)[size], std::string_view text) {
  // `copy` returns how many characters it took, at most `size` - 1, so the NUL always lands inside
  // the buffer.
  buffer[text.copy(buffer, size - 1)] = '\0';
}

const WindowsVersion& version() {
  // When detection fails, a default-constructed version stands in, and it is kept for the life of
  // the process.
  static const WindowsVersion cached = platform::windowsVersion().value_or(WindowsVersion());
  return cached;
}

bool isNtAtLeast(uint32_t major, uint32_t minor) {
  // The line is tested first because 9x has version numbers of its own. Pairs compare the major
  // number before the minor: 6.0 passes for 5.1, though its minor number is lower.
  return version().line == WindowsVersion::kNt &&
         std::pair(version().major, version().minor) >= std::pair(major, minor);
}

std::string versionWord() {
  const auto& [line, major, minor, service_pack] = version();
  if (line == WindowsVersion::k9x && major == 4) return minor == 0 ? "95" : "98";
  if (line != WindowsVersion::kNt) return {};
  if (major == 4) return "NT";
  if (major == 5 && minor <= 2) return minor == 0 ? "2000" : minor == 1 ? "XP" : "Server2003";
  if (major == 6 && minor <= 1) return minor == 0 ? "Vista" : "7";
  // Later versions have no word here, so 6.2 is named plain "Windows", plus its service pack if
  // there is one.
  return {};
}

}  // namespace

const char* gen_gethostname() {
  static char name[256];
  // An empty name means not yet known, so a failed lookup is tried again at the next call.
  if (!*name) {
    const platform::SocketLibrary sockets;
    storeTruncated(name, platform::localHostName());
  }
  return name;
}

const char* gen_getfullhostname(bool use_cache) {
  static char name[1024];
  if (use_cache && *name) return name;
  const platform::SocketLibrary sockets;
  const char* short_name = gen_gethostname();
  // A name with a dot counts as complete and is not resolved. When resolving fails or gives no
  // official name, the short name is stored instead.
  const auto entry = std::strchr(short_name, '.') ? std::nullopt : platform::resolveHost(short_name);
  storeTruncated(name, entry && !entry->official_name.empty() ? std::string_view(entry->official_name) : short_name);
  return name;
}

const char* gen_getosname(int slot) {
  static const std::string name = [] {
    std::string text = "Windows";
    for (const std::string& part : {versionWord(), version().service_pack}) text += part.empty() ? "" : " " + part;
    return text;
  }();
  return slot == 0 || slot == 1 ? name.c_str() : nullptr;
}

bool gen_os_is_win98() { return versionWord() == "98"; }
bool gen_os_at_least_xp() { return isNtAtLeast(5, 1); }
bool gen_os_at_least_vista() { return isNtAtLeast(6, 0); }
bool gen_os_at_least_win8() { return isNtAtLeast(6, 2); }

bool gen_is_mvfs(const char* path) { return path && platform::fileSystemName(path) == "MVFS"; }
uint64_t gen_diskfree(const char* path) { return path ? platform::freeDiskBytes(path) : 0; }
uint64_t gen_physical_memory() { return platform::physicalMemoryBytes(); }

int gen_getpid() { return platform::processId(); }
bool gen_process_alive(int pid) { return platform::isProcessAlive(pid); }
bool gen_set_low_priority(int low) { return platform::setLowPriority(low > 0); }
