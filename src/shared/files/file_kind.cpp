/*
 * Recognises archives and ELF files by their first bytes. Both public functions read through
 * `peek`, which returns to where it started, so they can be called one after the other on a
 * seekable stream. A null stream yields no bytes and so matches nothing.
 */
#include "shared/files/file_kind.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "shared/core/messages.h"
#include "shared/files/open.h"

namespace {

struct ArchiveMark {
  std::string_view line;
  gen_archive_kind_codes kind;
};

constexpr ArchiveMark kArchiveMarks[] = {
    {"!<arch>", kArchiveCommon}, {"<aiaff>", kArchiveAiaff}, {"!<elfa>", kArchiveElf}, {"!<arch64>", kArchive64}};
// Eleven bytes, enough for the longest mark with a damaged line end.
constexpr size_t kLongestMark = std::string_view("!<arch64>\r\n").size();
constexpr size_t kTellingLength = 4;

std::string peek(FILE* stream, size_t count) {
  if (!stream) return {};
  const int64_t position = gen_ftell64(stream);
  std::string bytes(count, '\0');
  bytes.resize(std::fread(bytes.data(), 1, count, stream));
  std::ignore = gen_fseek64(stream, position, SEEK_SET);  // the bytes of a pipe cannot be put back
  return bytes;
}

gen_archive_kind_codes archiveKind(std::string_view start) {
  gen_archive_kind_codes kind = kNotAnArchive;
  for (const ArchiveMark& mark : kArchiveMarks) {
    // Four matching characters make the start at least archive-like: "!<arch>x" ends as
    // kArchiveUnknown, while "!<arch>\r\n" gives kArchiveDamaged.
    if (start.starts_with(mark.line.substr(0, kTellingLength))) kind = kArchiveUnknown;
    if (!start.starts_with(mark.line)) continue;
    const std::string_view line_end = start.substr(mark.line.size());
    if (line_end.starts_with('\n')) return mark.kind;
    if (line_end.starts_with("\r\n")) return kArchiveDamaged;
  }
  return kind;
}

}  // namespace

gen_archive_kind_codes gen_archive_kind(FILE* stream, const char* name) {
  // The stream should be in binary mode: Windows text mode turns "\r\n" into "\n" and would hide
  // the damage.
  const gen_archive_kind_codes kind = archiveKind(peek(stream, kLongestMark));
  if (kind == kArchiveDamaged) {
    gen_error(
        "archive file '%s' has had carriage-returns (\\r)\n"
        "\tinserted before new-lines (\\n) and is unusable.\n"
        "\tNOTE: This can be caused by some Windows archive managers, which\n"
        "\tcan corrupt binary files unless automatic CR/LF conversion is\n"
        "\texplicitly disabled.\n",
        name ? name : "<unknown>");
  }
  return kind;
}

bool gen_is_elf_stream(FILE* stream) {
  constexpr std::string_view kElfMark = "\177ELF";
  // A file of fewer than four bytes gives a shorter string and so compares unequal.
  return peek(stream, kElfMark.size()) == kElfMark;
}
