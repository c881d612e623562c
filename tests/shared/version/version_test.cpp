#include "shared/version/version.h"

#include <gmock/gmock.h>

#include <cstring>
#include <string>

#include "support/fresh_process.h"

namespace {

using testing::StartsWith;

// Does what a stamping tool does to the image.
void fillIn(const char* stamp, std::string text) {
  text.resize(std::strlen(stamp), ' ');
  text.copy(const_cast<char*>(stamp), text.size());
}

TEST(Version, IsThatOfTheBuild) {
  int minor = 0;
  int patch = 0;
  EXPECT_EQ(gen_version_numbers(&minor, &patch), 6);
  EXPECT_EQ(minor, 6);
  EXPECT_EQ(patch, 4);
  EXPECT_STREQ(gen_version_text(/*short_form=*/true), "V6.6.4");
  EXPECT_THAT(gen_version_text(/*short_form=*/false), testing::AllOf(StartsWith("6.6.4 "), testing::EndsWith("  ")));
  EXPECT_EQ(version_stamp(kStampIfFilledIn), version_stamp(kStampVersionText));
  EXPECT_EQ(build_value(0), 0x060604u);
  EXPECT_EQ(build_value(10), 0xFFFFFFFF);
  EXPECT_EQ(build_value(-1), 0xFFFFFFFF);
}

TEST(Version, StampsHaveTheirMarkerAndWidthAndNoPath) {
  for (const auto stamp : {version_stamp, customer_stamp, directory_stamp, vcinfo_stamp}) {
    const std::string whole = stamp(9);
    EXPECT_EQ(whole.size(), 383u);
    EXPECT_EQ(whole, std::string("@(#)") + stamp(kStampWithoutMarker));
    EXPECT_EQ(whole.find_first_of("/\\"), whole.npos);
  }
}

TEST(Version, TheCustomerStampCountsOnceItIsChanged) {
  inFreshProcess([] {
    EXPECT_EQ(customer_stamp(kStampIfFilledIn), nullptr);
    fillIn(customer_stamp(kStampWithoutMarker), "[Customer version stamp space] 2");
    EXPECT_EQ(customer_stamp(kStampIfFilledIn), customer_stamp(kStampWithoutMarker));
  });
}

struct Stamped {
  const char* text;
  bool parses;
  const char* short_form;
};

class OtherVersions : public testing::TestWithParam<Stamped> {};

TEST_P(OtherVersions, AreReadFromTheStamp) {
  inFreshProcess([] {
    fillIn(version_stamp(kStampVersionText), GetParam().text);
    EXPECT_EQ(gen_parse_version(), GetParam().parses);
    EXPECT_STREQ(gen_version_text(/*short_form=*/true), GetParam().short_form);
  });
}

INSTANTIATE_TEST_SUITE_P(Version, OtherVersions,
                         testing::Values(Stamped{"v7.2 beta", true, "V7.2"}, Stamped{"0x10.010.1", true, "V16.8.1"},
                                         Stamped{"9 lives", true, "V9.0"}, Stamped{"none", false, "V7.0"},
                                         Stamped{"0.5", false, "V7.0"}, Stamped{"8.1.-2", false, "V8.1"},
                                         Stamped{"version 8.1 release", true, "V8.1 release"}));

}  // namespace
