#include "shared/version/version.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "shared/core/allocation.h"
#include "shared/format/printf.h"
#include "shared/text/ascii.h"
#include "shared/text/compare.h"
#include "shared/text/numbers.h"

namespace {

constexpr std::string_view kMarker = "@(#)";
constexpr std::string_view kMaker = PRODUCT_MAKER ", ";
constexpr size_t kStampLength = 383;
constexpr int kDefaultMajor = 7;

using Stamp = std::array<char, kStampLength + 1>;

constexpr Stamp stampOf(std::string_view text) {
  Stamp stamp{};
  std::fill(std::ranges::copy(text, std::ranges::copy(kMarker, stamp.data()).out).out, &stamp.back(), ' ');
  return stamp;
}

// Not constant, so that the compiler assumes nothing of what a tool may have written there.
[[gnu::used]] constinit Stamp product = stampOf(PRODUCT_MAKER ", " PRODUCT_VERSION " " PRODUCT_NAME);
[[gnu::used]] constinit Stamp customer = stampOf("[Customer version stamp space]");
[[gnu::used]] constinit Stamp directory = stampOf("[Directory] build:" PRODUCT_PROJECT);
[[gnu::used]] constinit Stamp vcinfo = stampOf("[VCInfo] " PRODUCT_PROJECT " " PRODUCT_VERSION);

// Index 9 first, each with its high byte first. Value 0 is the version, a byte for each number; 6 is the word size.
[[gnu::used]] constinit uint8_t build_values[10][4] = {{}, {}, {}, {0, 0, 0, 64},       {}, {},
                                                       {}, {}, {}, {0, PRODUCT_NUMBERS}};

const char* textOf(const Stamp& stamp, int kind, std::string_view blank, size_t start = kMarker.size()) {
  if (kind == kStampWithoutMarker) return &stamp[kMarker.size()];
  if (kind != kStampIfFilledIn) return stamp.data();
  const Stamp unfilled = stampOf(blank);
  return std::equal(stamp.begin() + kMarker.size(), stamp.end(), unfilled.begin() + kMarker.size()) ? nullptr
                                                                                                    : &stamp[start];
}

struct Version {
  int major = 0;
  int minor = 0;
  int patch = 0;
} version;

}  // namespace

const char* version_stamp(int kind) {
  constexpr size_t kStart = kMarker.size() + kMaker.size();
  return kind == kStampVersionText ? &product[kStart]
                                   : textOf(product, kind, PRODUCT_MAKER ", Version X " PRODUCT_NAME, kStart);
}

const char* customer_stamp(int kind) { return textOf(customer, kind, "[Customer version stamp space]"); }
const char* directory_stamp(int kind) { return textOf(directory, kind, "[Directory]"); }
const char* vcinfo_stamp(int kind) { return textOf(vcinfo, kind, "[VCInfo]"); }
const char* gen_version_stamp_text() { return version_stamp(kStampWhole); }

uint32_t build_value(int index) {
  if (index < 0 || index >= std::ssize(build_values)) return UINT32_MAX;
  uint32_t value = 0;
  for (const uint8_t byte : std::rbegin(build_values)[index]) value = value << 8 | byte;
  return value;
}

bool gen_parse_version() {
  if (version.major > 0) return true;
  const char* digits = std::strpbrk(version_stamp(kStampVersionText), "0123456789");
  char* rest = nullptr;
  version.major = digits ? gen_strtoul_int(digits, &rest, 0) : 0;
  if (version.major <= 0) {
    version.major = kDefaultMajor;
    return false;
  }
  if (*rest == '.') version.minor = gen_strtoul_int(rest + 1, &rest, 0);
  const int patch = *rest == '.' ? gen_strtoul_int(rest + 1, &rest, 0) : 0;
  version.patch = std::max(patch, 0);
  return patch >= 0;
}

int gen_version_numbers(int* minor, int* patch) {
  gen_parse_version();
  if (minor) *minor = version.minor;
  if (patch) *patch = version.patch;
  return version.major;
}

int gen_version_major() { return gen_version_numbers(nullptr, nullptr); }

const char* gen_version_text(bool short_form) {
  constexpr std::string_view kWord = "Version ";
  static char text[128];
  const char* stamped = version_stamp(kStampVersionText);
  if (!short_form && viewOf(stamped).find_first_not_of(" \t") != std::string_view::npos) return stamped;
  if (gen_strcaseprefix(stamped, kWord.data())) {
    gen_snprintf(text, sizeof text, "V%-0.120s", stamped + kWord.size());
    text[viewOf(text).find_last_not_of(" \t") + 1] = '\0';
  } else {
    gen_parse_version();
    gen_snprintf(text, sizeof text, version.patch ? "%s%d.%d.%d" : "%s%d.%d", short_form ? "V" : kWord.data(),
                 version.major, version.minor, version.patch);
  }
  return text;
}
