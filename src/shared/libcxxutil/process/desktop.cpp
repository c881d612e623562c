#include "shared/libcxxutil/process/desktop.h"

#include <algorithm>

#include "platform/command_line.h"
#include "platform/desktop.h"
#include "shared/core/clock.h"
#include "shared/core/host_info.h"
#include "shared/directories/install_directories.h"
#include "shared/files/status.h"
#include "shared/format/printf.h"
#include "shared/libcxxutil/process/ut_command.h"
#include "shared/paths/join.h"
#include "shared/process/command_line_quoting.h"
#include "shared/text/ascii.h"
#include "shared/text/duplicate.h"
#include "shared/text/multibyte.h"

namespace {

constexpr std::string_view kPlaceholder = "%1";

// Percent-encodes what would end the argument or begin an option, and final backslashes, which would escape a quote.
std::string defused(std::string_view url, bool in_quotes) {
  size_t final_backslashes = 0;  // where they begin; the second byte of a character is none
  for (size_t i = 0, length = 0; i < url.size(); i += length) {
    length = characterLength(url, i);
    if (length > 1 || url[i] != '\\') final_backslashes = i + length;
  }
  std::string result;
  for (size_t i = 0, length = 0; i < url.size(); i += length) {
    length = characterLength(url, i);
    const auto c = static_cast<unsigned char>(url[i]);
    const bool ends_argument = c == '"' || c < ' ' || (c == ' ' && (!in_quotes || i == 0));
    const bool begins_option = i == 0 && (c == '-' || c == '/');
    result += ends_argument || begins_option || i >= final_backslashes ? OwnedString(gen_asprintf("%%%02X", c)).get()
                                                                       : std::string(url.substr(i, length));
  }
  return result;
}

bool startAndLeave(UTCommand& command) {
  command.setKillOnDestroy(false);
  if (!command.start()) return false;
  platform::closeHandle(command.getPid(/*real_id=*/false));
  return true;
}

// Keeps the process in plain code, where a debugger that is still starting can stop it.
void awaitDebugger() {
  constexpr uint32_t kSpins = 0x8FFFFFFF;
  void (*volatile nothing)() = [] {};
  gen_sleep(1);
  for (uint32_t i = 0; i < kSpins; ++i) nothing();
}

}  // namespace

char* ut_get_browser_command(int /*ignored*/, const char** error_text) {
  std::optional<std::string> text = platform::classesRootText(".html");
  if (text) text = platform::classesRootText((*text + "\\shell\\open\\command").c_str());
  if (text) return newCString(*text);
  if (error_text) *error_text = "Error: Could not read Windows registry to find the default HTML browser.";
  return nullptr;
}

char* ut_browser_command_for(const char* url, const char** error_text) {
  const OwnedString command(ut_get_browser_command(0, error_text));
  return command ? newCString(browserCommandWith(command.get(), viewOf(url))) : nullptr;
}

std::string browserCommandWith(std::string command, std::string_view url) {
  const size_t place = command.find(kPlaceholder);
  if (place == command.npos) return url.empty() ? command : command + ' ' + quoteArgumentIfNeeded(defused(url, true));
  const bool in_quotes = std::ranges::count(std::string_view(command).substr(0, place), '"') % 2;
  return command.replace(place, kPlaceholder.size(), defused(url, in_quotes));
}

bool ut_open_url_in_browser(const char* url, const char** error_text) {
  const OwnedString line(ut_browser_command_for(url, error_text));
  if (!line) return false;
  const ArgumentVector arguments(platform::splitCommandLine(line.get()));
  UTCommand browser(arguments.argv, arguments.count);
  return startAndLeave(browser);
}

bool ut_shell_open(const char* file_or_url) { return file_or_url && platform::shellOpen(file_or_url); }

bool ut_attach_debugger(int pid, const char* program, const char* options) {
  const OwnedString ide_debugger(program ? nullptr
                                         : gen_pathcat_rel(gen_getinstalldir(kInstallIde), "../win64-ide/varno.exe"));
  if (ide_debugger && gen_isprogram(ide_debugger.get()) == 0) return false;

  const char* words = options ? options : "-sr_private -nosplash -P";
  UTCommand debugger(words + std::min(viewOf(words).find_first_not_of(" \t"), viewOf(words).size()));
  debugger.insertArg(program ? program : ide_debugger.get(), 0);
  debugger.appendArg(std::to_string(pid).c_str());
  if (!startAndLeave(debugger)) return false;
  if (pid == gen_getpid()) awaitDebugger();
  return true;
}

bool ut_attach_debugger_to_self(const char* program, const char* options) {
  return ut_attach_debugger(gen_getpid(), program, options);
}
