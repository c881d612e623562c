#include "shared/paths/resolve.h"

#include <gtest/gtest.h>

#include <string>

#include "shared/paths/fingerprint.h"
#include "shared/paths/relations.h"
#include "shared/view_path/full_path.h"
#include "support/taken.h"
#include "support/temp_dir.h"
#include "support/working_directory.h"

namespace {

TEST(Resolve, FullPathNamesAreThoseOfWindows) {
  const TempDir dir;
  const ScopedWorkingDirectory inside(dir.native());
  const std::string drive = dir.path().substr(0, 2);
  const std::pair<std::string, std::string> cases[] = {{"c:\\a\\..\\b", "C:\\b"},
                                                       {"q:/a//./b/", "Q:\\a\\b\\"},
                                                       {"Q:/../..", "Q:\\"},
                                                       {"Q:x", "Q:\\x"},
                                                       {"//host/share/a/../b", "\\\\host\\share\\b"},
                                                       {"a/b", dir.path("a/b")},
                                                       {".", dir.path()},
                                                       {drive + "a", dir.path("a")},
                                                       {"\\a", drive + "\\a"},
                                                       {"", ""}};
  for (const auto& [path, full] : cases) EXPECT_EQ(taken(gen_getfullpathname(path.c_str())), full) << path;

  EXPECT_TRUE(gen_samepath("a/../B/", dir.path("b").c_str()));
  EXPECT_TRUE(gen_samepath(nullptr, nullptr));
  EXPECT_FALSE(gen_samepath("a", "ab") || gen_samepath("", nullptr));
  EXPECT_TRUE(gen_samepath("a/.", "a"));
  EXPECT_FALSE(gen_samepath_quick("a/.", "a"));
  EXPECT_TRUE(gen_samepath_quick("a/", "./A"));
}

TEST(Resolve, ALongNameIsNeverCut) {
  char buffer[kFullPathSize];
  const std::string longest = "C:\\" + std::string(kFullPathSize - 4, 'x');
  EXPECT_STREQ(gen_fullpath_into(longest.c_str(), buffer), longest.c_str());

  const std::string too_long = "c:/" + std::string(kFullPathSize - 3, 'x');
  EXPECT_EQ(taken(gen_getfullpathname(too_long.c_str())), too_long);
  EXPECT_EQ(gen_fullpath_into(too_long.c_str(), buffer), nullptr);
  EXPECT_STREQ(buffer, "");
}

TEST(Fingerprint, ShortNames) {
  EXPECT_EQ(gen_strhash_rot7("AB"), 0x20C2u);
  EXPECT_EQ(gen_strhash_rot7("\xff\x01\x01\x01\x01"), 0xF020408Eu);
  EXPECT_EQ(taken(gen_shortname("C:\\dir\\AB", 11, true)), "000020c2AB");
  EXPECT_EQ(taken(gen_shortname("AB", 10, false)), "000020c2B");
  EXPECT_EQ(taken(gen_shortname64("c:/a\\b"))->substr(8), "c@@a@b");
  EXPECT_EQ(gen_shortname("AB", 9, true), nullptr);
}

TEST(Fingerprint, HashesTheFullPathName) {
  const Owned<gen_path_hashes> root(gen_copy_path_fingerprint(gen_path_fingerprint("c:/a/..")));
  EXPECT_EQ(root->first15, ('C' * 47 + ':') * 47 + '\\');
  EXPECT_EQ(root->all53, ('C' * 53 + ':') * 53 + '\\');
  EXPECT_EQ(root->all97, ('C' * 97 + ':') * 97 + '\\');
  EXPECT_TRUE(gen_same_path_fingerprint(root.get(), gen_path_fingerprint("C:\\")));
  EXPECT_FALSE(gen_same_path_fingerprint(nullptr, nullptr));

  const gen_path_hashes first = *gen_path_fingerprint("C:/0123456789abX");
  EXPECT_EQ(gen_path_fingerprint("C:/0123456789abY")->first15, first.first15);
  EXPECT_NE(gen_path_fingerprint("C:/0123456789aXX")->first15, first.first15);
  EXPECT_FALSE(gen_same_path_fingerprint(&first, gen_path_fingerprint("C:/0123456789abY")));
}

}  // namespace
