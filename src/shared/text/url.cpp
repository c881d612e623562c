#include "shared/text/url.h"

#include <cstring>

#include "shared/text/duplicate.h"
#include "shared/text/search.h"

namespace {

constexpr char kSchemeEnd[] = "://";

}  // namespace

bool gen_isurl(const char* s) {
  const char* scheme_end = gen_strstr(s, kSchemeEnd);
  return scheme_end && scheme_end == std::strpbrk(s, ":/");
}

const char* gen_url_host_span(const char* s, uint64_t* len) {
  const char* scheme_end = gen_strstr(s, kSchemeEnd);
  if (!scheme_end) return nullptr;
  const char* host = scheme_end + std::strlen(kSchemeEnd);
  *len = std::strcspn(host, "/");
  return host;
}

const char* gen_url_path(const char* s) {
  uint64_t length = 0;
  const char* host = gen_url_host_span(s, &length);
  return host ? host + length : nullptr;
}

char* gen_url_host(const char* s) {
  uint64_t length = 0;
  const char* host = gen_url_host_span(s, &length);
  return gen_strndup(host, static_cast<int64_t>(length));
}

char* gen_url_scheme(const char* s) {
  const char* scheme_end = gen_strstr(s, kSchemeEnd);
  return scheme_end ? gen_strndup(s, scheme_end - s) : nullptr;
}
