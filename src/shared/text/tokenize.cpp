/*
 * Splits text into tokens, either in place, by writing a NUL over the separator, or as a copied
 * word that leaves the line unchanged. Each call hands back where to continue, or null when
 * nothing follows.
 */
#include "shared/text/tokenize.h"

#include <cstring>
#include <string_view>

#include "shared/text/duplicate.h"
#include "shared/text/multibyte.h"

namespace {

void cutAtSeparator(char* token, const char* seps, char** rest) {
  char* separator = std::strpbrk(token, seps);
  if (separator) *separator = '\0';
  if (rest) *rest = separator ? separator + 1 : nullptr;
}

const char* endOfWord(const char* at) {
  for (bool quoted = false; *at && (quoted || *at != ' '); at += characterLength(at)) {
    if (*at == '\\' && (at[1] == '"' || at[1] == '\\')) {
      // Steps onto the escaped character, which the loop then passes, so that an escaped quote
      // does not toggle `quoted`.
      ++at;
    } else if (*at == '"') {
      quoted = !quoted;
    }
  }
  return at;
}

std::string_view withoutEnclosingQuotes(std::string_view word) {
  if (!word.starts_with('"') || !word.ends_with('"')) return word;
  return word.size() == 1 ? "" : word.substr(1, word.size() - 2);
}

}  // namespace

char* gen_strtok(char* buf, const char* seps, char** rest) {
  if (!buf) return nullptr;
  // Leading separators are skipped here but not in `gen_strsep`, so for ",a" this gives "a" and
  // `gen_strsep` gives an empty token.
  char* token = buf + std::strspn(buf, seps);
  cutAtSeparator(token, seps, rest);
  return *token ? token : nullptr;
}

char* gen_strsep(char* buf, const char* seps, char** rest) {
  if (!buf || !*buf) return nullptr;
  cutAtSeparator(buf, seps, rest);
  return *seps ? buf : nullptr;
}

// Removes up to two pairs of enclosing quotes. Just one blank is skipped afterwards, so two blanks
// in a row yield an empty word.
void gen_next_word(const char* line, char** word, const char** rest) {
  const char* end = endOfWord(line);
  *word = newCString(withoutEnclosingQuotes(withoutEnclosingQuotes({line, end})));
  *rest = *end ? end + 1 : nullptr;
}
