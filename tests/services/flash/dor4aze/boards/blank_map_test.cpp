#include "rig.h"

namespace {

using sim::Bytes;
using sim::Error;

constexpr uint32_t k2048Bytes = 1;
constexpr uint32_t k16384Bytes = 3;
constexpr uint32_t k80Bytes = 6;

bool bit(const Bytes& map, size_t index) { return index / 8 < map.size() && (map[index / 8] >> index % 8 & 1); }

class BlankMaps : public testing::Test {
 protected:
  void select(uint32_t block, const Bytes& map, uint32_t page_bytes = 4) {
    rig_.block = block;
    rig_.bank.blocks[block].page_bytes = page_bytes;
    rig_.bank.blank_maps[block] = map;
    data_ = pattern(rig_.blockBytes());
    ASSERT_EQ(rig_.erase(), kNoError);
  }

  void program() { ASSERT_EQ(rig_.copy(rig_.address(), data_), kNoError); }
  sim::Result<bool> verify() { return rig_.host.verify(rig_.bank, rig_.block, data_); }

  // Exactly the pages of the host's map are erased, the rest hold the data, and the driver agrees.
  void expectProgrammedByMap() {
    const uint32_t page_bytes = rig_.bank.block(rig_.block).page_bytes;
    for (uint32_t offset = 0; offset < data_.size(); offset += 4) {
      const bool blank = bit(rig_.bank.blank_maps[rig_.block], offset / page_bytes);
      ASSERT_EQ(rig_.isErased(rig_.address() + offset), blank) << "at offset " << offset;
      ASSERT_TRUE(blank || rig_.flash(rig_.address() + offset, 4) == Bytes(&data_[offset], &data_[offset] + 4));
    }
    const auto [good, error] = verify();
    EXPECT_EQ(error, kNoError);
    EXPECT_TRUE(good);
  }

  const std::unique_ptr<sim::Library> library_ = loadDriver();
  Rig rig_{*library_, bankKind("rom_work")};
  Bytes data_;
};

TEST_F(BlankMaps, WorkForAnyNumberAndSizeOfPages) {
  const struct {
    uint32_t block;
    uint32_t page_bytes;
    size_t map_bytes;
  } cases[] = {{k2048Bytes, 4, 64}, {k16384Bytes, 4, 512}, {k80Bytes, 4, 2}, {k80Bytes, 4, 3}, {k2048Bytes, 16, 16}};
  for (const auto& [block, page_bytes, map_bytes] : cases) {
    SCOPED_TRACE(testing::Message() << "block " << block << ", a map of " << map_bytes);
    select(block, pattern(map_bytes, 7), page_bytes);
    program();
    expectProgrammedByMap();
    EXPECT_EQ(rig_.host.debugger().upload(rig_.board->facts().ram_start + 768, data_.size()), data_)
        << "the host's buffer was overwritten";
  }
}

TEST_F(BlankMaps, BytesBehindTheLastWholePageAreVerifiedToo) {
  select(k80Bytes, {0x01}, 32);
  program();
  expectProgrammedByMap();
  data_.back() ^= 1;
  EXPECT_FALSE(verify().value);
}

TEST_F(BlankMaps, ACopyInsideTheBlockUsesTheMapFromThatRowOn) {
  select(k2048Bytes, pattern(64, 7));
  ASSERT_EQ(rig_.copy(rig_.address(), {data_.begin(), data_.begin() + 20}), kNoError);
  ASSERT_EQ(rig_.copy(rig_.address() + 20, {data_.begin() + 20, data_.end()}), kNoError);
  expectProgrammedByMap();
}

TEST_F(BlankMaps, TheDeviceMapHasNoBitsBeyondItsPages) {
  select(k80Bytes, {0x0B, 0x80, 0xFE});
  program();
  EXPECT_EQ(rig_.host.blankMap(rig_.bank, k80Bytes, 4, 5).value, (Bytes{0x0B, 0x80, 0x0E, 0, 0}));
  EXPECT_EQ(rig_.host.blankMap(rig_.bank, k80Bytes, 8, 2).value, (Bytes{0x01, 0x02}));
}

// Page 9 programmed where the host wants it erased, and erased where the host wants it programmed.
TEST_F(BlankMaps, VerifyNamesThePagesWhoseBlankStatusDiffers) {
  Bytes page_9_blank(64);
  page_9_blank[1] = 0x02;
  for (const auto& [programmed, verified] : {std::pair(Bytes(64), page_9_blank), {page_9_blank, Bytes(64)}}) {
    select(k2048Bytes, programmed);
    program();
    rig_.bank.blank_maps[k2048Bytes] = verified;
    const auto [good, error] = verify();
    EXPECT_FALSE(good);
    EXPECT_EQ(error, (Error{-1, "Page blank status incorrect for address 0x14000820-0x1400083f"}));
  }
}

TEST_F(BlankMaps, BadRequestsAreRefused) {
  select(k2048Bytes, Bytes(60));
  const Error wrong_length = {4, "Map bytes read 60 not expected 64"};
  EXPECT_EQ(rig_.copy(rig_.address(), data_), wrong_length);
  EXPECT_TRUE(rig_.isErased(rig_.address()));
  EXPECT_EQ(verify().error, wrong_length);

  data_.pop_back();
  EXPECT_EQ(verify().error, (Error{4, "The verify buffer of 2047 bytes is shorter than block 1 of 2048 bytes"}));

  const auto error = [&](int page_bytes, int map_bytes) {
    return rig_.host.blankMap(rig_.bank, 1, page_bytes, map_bytes).error;
  };
  EXPECT_EQ(error(0, 64), (Error{4, "Blank map for block 1 page bytes not set"}));
  EXPECT_EQ(error(4, 63), (Error{4, "Could not fit 512 words in blank map for block 1"}));
  EXPECT_EQ(error(4, -1).id, 4);
  EXPECT_EQ(error(4, 0x100001).id, 4);
}

TEST_F(BlankMaps, AnOlderHostIsNeverAskedForOne) {
  rig_.host.debugger().flash_version = 3;
  select(k2048Bytes, Bytes(64, 0xFF));
  EXPECT_EQ(rig_.host.blockCrc(rig_.bank, k2048Bytes).value, sim::zlibCrc(Bytes(2048, 0xFF)));
  program();
  EXPECT_EQ(rig_.blockContents(), data_);
  EXPECT_EQ(verify().error, (Error{5, "Driver function verify not supported"}));
}

}  // namespace
