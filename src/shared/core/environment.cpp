/*
 * Reads and sets environment variables, treating null and empty text alike when reading, and steps
 * through ';' lists.
 */
#include "shared/core/environment.h"

#include <algorithm>
#include <cstring>

#include "platform/environment.h"

namespace {

// The text functions lie above this folder.
bool isEmpty(const char* text) { return !text || !*text; }

}  // namespace

const char* gen_getenv(const char* name, const char* fallback) {
  const char* value = isEmpty(name) ? nullptr : platform::environmentValue(name);
  return isEmpty(value) ? fallback : value;
}

const char* gen_getenv_nonempty(const char* name) { return gen_getenv(name, nullptr); }

bool gen_setenv(const char* name, const char* value) {
  return !isEmpty(name) && platform::setEnvironmentValue(name, value ? value : "");
}

const char* gen_next_path_element(const char* list, char* buffer, int len) {
  if (!list || len < 0) return nullptr;
  // Runs of ';' count as one separator: ";;a;b" yields "a" and returns ";b", from which the next
  // call yields "b".
  list += std::strspn(list, ";");
  const size_t length = std::strcspn(list, ";");
  const size_t copied = std::min<size_t>(length, len);
  *std::copy_n(list, copied, buffer) = '\0';
  // A cut element is still passed over whole. With `len` 0 nothing is copied, which ends the walk
  // at once.
  return copied == 0 ? nullptr : list + length;
}
