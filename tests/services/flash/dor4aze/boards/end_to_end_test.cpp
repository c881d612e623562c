/*
 * Takes one block of each bank kind through erase, programming and check, for each driver build
 * that is present. The flash outside the block is recorded first and compared after programming,
 * so a stray write to a neighbour fails the test.
 */
#include "rig.h"

namespace {

using sim::Bytes;

class EndToEnd : public testing::TestWithParam<std::tuple<Build, BankKind>> {};

TEST_P(EndToEnd, ErasesProgramsAndChecksOneBlockAndNothingElse) {
  const auto& [build, kind] = GetParam();
  if (isMissing(build)) GTEST_SKIP() << "the DLL is not built";
  const auto library = loadDriver(build);
  Rig rig(*library, kind);
  const Rig::Snapshot neighbours = rig.flashOutsideBlock();
  const Bytes old_contents = rig.blockContents();
  const Bytes data = pattern(rig.blockBytes());

  ASSERT_EQ(rig.erase(), kNoError);
  // For sflash the erase must succeed yet leave the old data, which the write then replaces.
  const bool erased_by_programming = kind.name == std::string("sflash");
  EXPECT_EQ(rig.blockContents(), erased_by_programming ? old_contents : Bytes(rig.blockBytes(), 0xFF));

  ASSERT_NO_THROW(rig.programmer.write(rig.bank, rig.block, data));
  EXPECT_EQ(rig.blockContents(), data);
  EXPECT_TRUE(rig.flashOutsideBlock() == neighbours);
  EXPECT_TRUE(rig.host.debugger().breakpoints.empty());

  Bytes other = data;
  // One bit differs in the last byte, so the check must reach the block's end, and a mismatch must
  // be a false answer without an error.
  other.back() ^= 1;
  const auto [good, error] = rig.programmer.holds(rig.bank, rig.block, other);
  EXPECT_EQ(error, kNoError);
  EXPECT_FALSE(good);
}

INSTANTIATE_TEST_SUITE_P(, EndToEnd, testing::Combine(testing::ValuesIn(allBuilds()), testing::ValuesIn(bankKinds())),
                         [](const auto& test) {
                           return std::string(std::get<1>(test.param).name) + "_" + nameOf(std::get<0>(test.param));
                         });

}  // namespace
