#include "shared/process/spawn.h"

#include <algorithm>
#include <vector>

#include "shared/core/allocation.h"
#include "shared/core/environment.h"
#include "shared/files/status.h"
#include "shared/paths/components.h"
#include "shared/paths/extensions.h"
#include "shared/process/command_line_quoting.h"
#include "shared/text/ascii.h"
#include "shared/text/compare.h"
#include "shared/text/multibyte.h"
#include "shared/text/quoting.h"

int gen_hide_detached_children = 0;
int gen_quote_ampersand_args = 1;

namespace {

using platform::kNoHandle;

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kInterpreterCharacters = "\"%!^&|<>\r\n";
constexpr std::string_view kBatchSeparators = ",;=()";

int fail(int* process) {
  if (process) *process = 0;
  return 0;
}

std::string_view withoutLeadingBlanks(std::string_view text) {
  return text.substr(std::min(text.find_first_not_of(kBlanks), text.size()));
}

std::string withExtension(std::string_view name) {
  const std::string text(name);
  return gen_getext(text.c_str()) ? text : text + ".exe";
}

// The system runs both kinds through the interpreter, and overlooks final dots and blanks in a name.
bool isBatchFile(std::string name) {
  name.resize(name.find_last_not_of(". ") + 1);
  return gen_hasext(name.c_str(), "bat") || gen_hasext(name.c_str(), "cmd");
}

// The quoted first word and the arguments; no value when an argument cannot be passed safely.
std::optional<std::string> commandLineOf(const std::string& first_word, const char* const* arguments, bool for_batch) {
  const auto is_unsafe = [for_batch](std::string_view word) {
    return for_batch && findCharacter(word, kInterpreterCharacters) != word.npos;
  };
  if (is_unsafe(first_word) || first_word.find('"') != std::string::npos) return std::nullopt;
  std::string line = '"' + first_word + '"';
  for (; *arguments; ++arguments) {
    if (is_unsafe(*arguments)) return std::nullopt;
    line += ' ' + quoteArgumentIfNeeded(*arguments, for_batch ? kBatchSeparators : gen_quote_ampersand_args ? "&" : "");
  }
  return line;
}

// The interpreter keeps the quotes of a command only in rare cases, and otherwise drops its first and its last; one
// more pair around the whole command is what it drops then.
std::string throughInterpreter(const char* interpreter, const std::string& command) {
  return interpreter + (" /c \"" + command + '"');
}

// The command after the "/c" of the interpreter, `program`; no value for any other program or switch.
std::optional<std::string> interpretedCommand(const std::string& program, std::string_view arguments) {
  constexpr std::string_view kRunSwitch = "/c";
  arguments = withoutLeadingBlanks(arguments);
  if (gen_strcasecmp(gen_basename(program.c_str()), "cmd.exe") != 0 || arguments.size() < kRunSwitch.size() ||
      gen_strncasecmp(arguments.data(), kRunSwitch.data(), kRunSwitch.size()) != 0 ||
      (arguments.size() > kRunSwitch.size() && kBlanks.find(arguments[kRunSwitch.size()]) == kBlanks.npos)) {
    return std::nullopt;
  }
  return std::string(withoutLeadingBlanks(arguments.substr(kRunSwitch.size())));
}

// Whether a command is nothing but the quoted name of a batch or command file that is there, as the line that runs a
// command file is. The interpreter would drop the quotes, and then read the names of some folders as commands. A
// quoted command such as "echo x && run.bat" names no file, and runs as written.
bool namesABatchFileAlone(std::string_view command) {
  command = command.substr(0, command.find_last_not_of(kBlanks) + 1);
  if (command.size() <= 2 || command.front() != '"' || command.find('"', 1) != command.size() - 1) return false;
  const std::string name(command.substr(1, command.size() - 2));
  return isBatchFile(name) && gen_isprogram(name.c_str()) == 1;
}

// With no console to share, a child gets one that has no window: a detached one would lose what the programs
// that it starts write.
uint32_t flagsForConsole() { return platform::hasConsole() ? 0 : platform::kNoWindow; }

int exitStatusOf(int process) {
  if (process == 0) return -1;
  const platform::OwnedHandle owned(process);
  int status = -1;
  return gen_wait_processes(&status, /*wait_for_all=*/true, -1, &process, 1) == process ? status : -1;
}

}  // namespace

int gen_set_hide_detached(int hide) { return std::exchange(gen_hide_detached_children, hide); }

int gen_create_process(const char* application, const char* command_line, const char* directory, int* process,
                       int input, int output, int error, uint32_t flags, const char* environment) {
  const bool search = application && gen_isprogram(application) != 1 && !OwnedString(gen_dirname(application));
  const std::string found = search ? platform::searchProgram(application) : "";
  platform::ProcessStart start = {found.empty() ? application : found.c_str(), viewOf(command_line).data(), directory,
                                  environment};
  if (input != kNoHandle || output != kNoHandle || error != kNoHandle) start.handles = {input, output, error};
  start.hidden = gen_hide_detached_children && (flags & platform::kDetachedProcess);
  start.flags = start.hidden ? (flags & ~platform::kDetachedProcess) | platform::kNewConsole : flags;

  const platform::Handle started = platform::startProcess(start);
  if (process) {
    *process = started;
  } else if (started) {
    platform::closeHandle(started);
  }
  return started != 0;
}

int gen_spawnve(const char* program, const char* const* argv, const char* directory, int* process, int input,
                int output, int error, uint32_t flags, const char* environment) {
  if (!program || !argv || !argv[0]) return fail(process);
  std::string application = withExtension(program);
  const std::string first_word = withExtension(argv[0]);
  std::optional<std::string> line = commandLineOf(first_word, argv + 1, isBatchFile(application));
  if (!line) return fail(process);

  const char* interpreter = gen_getenv_nonempty("COMSPEC");
  if (interpreter && gen_hasext(application.c_str(), "bat") && gen_hasext(first_word.c_str(), "bat")) {
    line = throughInterpreter(interpreter, *line);
    application = interpreter;
  } else if (const std::string program_word = '"' + first_word + '"';
             const auto command = interpretedCommand(application, line->substr(program_word.size()))) {
    line = throughInterpreter(program_word.c_str(), *command);
  }
  return gen_create_process(application.c_str(), line->c_str(), directory, process, input, output, error, flags,
                            environment);
}

int gen_spawnvp_cwd(const char* program, const char* const* argv, const char* directory, int* process, int input,
                    int output, int error, uint32_t flags) {
  return gen_spawnve(program, argv, directory, process, input, output, error, flags, nullptr);
}

int gen_spawnvp(const char* program, const char* const* argv, int* process, int input, int output, int error,
                uint32_t flags) {
  return gen_spawnve(program, argv, nullptr, process, input, output, error, flags, nullptr);
}

int gen_spawn_program(const char* program, int* process, int input, int output, int error, uint32_t flags) {
  const char* const argv[] = {program, nullptr};
  return gen_spawnvp(program, argv, process, input, output, error, flags);
}

int gen_spawn_cmdline(const char* text, int* process, int input, int output, int error, uint32_t flags) {
  constexpr std::string_view kChangeDirectory = "cd ";
  std::string_view rest = withoutLeadingBlanks(viewOf(text));
  if (!rest.starts_with(kChangeDirectory)) {
    return spawnCommandIn(nullptr, OwnedString(gen_cmdline_requote(rest.data())).get(), process, {input, output, error},
                          flags);
  }
  rest = withoutLeadingBlanks(rest.substr(kChangeDirectory.size()));
  const size_t semicolon = rest.find(';');
  if (semicolon == rest.npos) return fail(process);
  std::string directory(rest.substr(0, semicolon));
  directory.resize(directory.find_last_not_of(kBlanks) + 1);
  return spawnCommandIn(OwnedString(gen_unquote(directory.c_str())).get(), rest.data() + semicolon + 1, process,
                        {input, output, error}, flags);
}

int spawnCommandIn(const char* directory, const char* command, int* process, platform::StandardHandles handles,
                   uint32_t flags) {
  const std::string_view text = withoutLeadingBlanks(viewOf(command));
  const bool quoted = text.starts_with('"');
  const size_t end = quoted ? text.find('"', 1) : std::min(text.find_first_of(kBlanks), text.size());
  if (text.empty() || end == text.npos) return fail(process);

  const std::string program = withExtension(text.substr(quoted, end - quoted));
  const std::string program_word = quoted ? '"' + program + '"' : program;
  const std::string_view arguments = text.substr(std::min(text.find_first_of(kBlanks, end), text.size()));
  std::string line = program_word + std::string(arguments);
  const char* interpreter = gen_getenv_nonempty("COMSPEC");
  if (interpreter && gen_hasext(program.c_str(), "bat")) {
    line = throughInterpreter(interpreter, line);
  } else if (const auto command = interpretedCommand(program, arguments); command && namesABatchFileAlone(*command)) {
    line = throughInterpreter(program_word.c_str(), *command);
  }
  return gen_create_process(nullptr, line.c_str(), directory, process, handles.input, handles.output, handles.error,
                            flags, nullptr);
}

int gen_wait_processes(int* exit_code, bool wait_for_all, int timeout_ms, const int* processes, int count) {
  std::vector<platform::Waitable> waitables;
  for (int i = 0; i < count; ++i) waitables.push_back({processes[i]});
  const int index = platform::waitFor(waitables, wait_for_all, timeout_ms);
  if (index == platform::kWaitTimedOut) return 0;
  const std::optional<int> code = index >= 0 && index < count ? platform::exitCodeOf(processes[index]) : std::nullopt;
  if (!code) return -1;
  if (exit_code) *exit_code = *code;
  return processes[index];
}

int gen_system_to_file(const char* text, const char* output_file) {
  const platform::OwnedHandle file = output_file ? platform::createOutputFile(output_file) : platform::OwnedHandle();
  int process = 0;
  const bool started = (file || !output_file) &&
                       gen_spawn_cmdline(text, &process, kNoHandle, file ? file.get() : platform::standardHandle(1),
                                         platform::standardHandle(2), flagsForConsole());
  return started ? exitStatusOf(process) : -1;
}

int gen_system_opts(const char* command_line, const char* options) {
  std::fflush(stdout);
  std::fflush(stderr);
  platform::StandardHandles handles;
  if (viewOf(options).find('q') == std::string_view::npos) {
    handles = {platform::standardHandle(0), platform::standardHandle(1), platform::standardHandle(2)};
  }
  return exitStatusOf(platform::startProcess(
      {.command_line = viewOf(command_line).data(), .handles = handles, .flags = flagsForConsole()}));
}

int gen_execvp(const char* program, const char* const* argv) {
  if (!program || !argv || !argv[0] || !commandLineOf(program, argv, isBatchFile(program))) return -1;
  std::vector<OwnedString> quoted;
  std::vector<const char*> vector;
  for (auto* each = argv; *each; ++each) vector.push_back(quoted.emplace_back(gen_quote_arg(*each)).get());
  vector.push_back(nullptr);
  // The runtime completes a bare name with ".bat" too, which only harmless arguments may reach.
  const bool harmless = commandLineOf(program, argv, /*for_batch=*/true).has_value();
  platform::replaceProcess(harmless ? program : withExtension(program).c_str(), vector.data());
  return -1;
}
