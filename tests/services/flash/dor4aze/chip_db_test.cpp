/*
 * Writes small chip databases into temporary directories, lets the driver match banks against
 * them, and checks which entry wins, what it adds to the bank's record and which block regions the
 * host is told to set. Each match goes through find(), which first clears the recorded regions and
 * the console, so an expectation sees the outcome of one match only. The driver keeps a database
 * once it has read one, so a test has to write its files before the first match that is to use
 * them.
 */
#include "driver_test.h"
#include "support/stderr_of.h"
#include "support/temp_dir.h"
#include "support/working_directory.h"

namespace {

using Selection = sim::Host::Selection;
using testing::HasSubstr;

class ChipDb : public DriverTest {
 protected:
  ChipDb() {
    // Takes the place of the hook that DriverTest installed, so accesses() records nothing in
    // these tests.
    host_.on_call = [this](sim::HostCall& call) {
      if (call.name != "set_ebr") return;
      std::vector<uint64_t>& region = regions_.emplace_back();
      // The expected lists below use this order. {1, 16, 1, 2, 32, 1, 0} is region 1 at offset 16,
      // starting with block 1, two blocks of 32 bytes, valid, with page_bytes 0.
      for (const char* field : {"i", "offset", "first_block", "block_count", "block_size", "valid", "page_bytes"}) {
        region.push_back(call.fields.number(field));
      }
    };
  }

  void write(const std::string& directory, const std::string& entries) {
    dir_.write(directory + "/flash/flash_chips_dor4aze.odb", "dor4aze_chips {\n" + entries + "\n}\n");
  }

  // The directories are given in the order in which the copies are merged, so default has the last
  // word.
  Selection find(sim::Bank& bank) {
    regions_.clear();
    host_.debugger().console.clear();
    return host_.findChip(bank, {dir_.path("user"), dir_.path("site"), dir_.path("default")});
  }

  // Adds a new bank each time, so what one match stores in a record does not reach the next match.
  sim::Bank& bank(const std::map<Word, uint32_t>& record = {}, uint32_t base = 0x1000000) {
    return addBank(base, record, {});
  }

  // Returns the whole console, so an unexpected warning beside the name makes the comparison fail
  // too.
  std::string nameOfMatch(sim::Bank& bank) {
    find(bank);
    return host_.debugger().console;
  }

  using Regions = std::vector<std::vector<uint64_t>>;
  Regions regions_;
  TempDir dir_;
};

// Each bank below fits one entry by a single trait, and entries before it have to be passed over.
// The first entry wants dual_bank = 2 and fits none of them.
TEST_F(ChipDb, TheFirstEntryThatFitsWins) {
  write("user", R"(never { cpu_name = "never"; dual_bank = 2 }
                   ids { cpu_name = "ids"; sysidr = 0x80000001; fmidr = 2 }
                   eeprom { cpu_name = "eeprom"; eeflash = yes }
                   work { cpu_name = "work"; wflash = yes }
                   dual { cpu_name = "dual"; dual_bank = 1 }
                   masked { cpu_name = "masked"; tvii_famid = 7; tvii_silid = 0x1234; tvii_silid_mask = 0xFF00 }
                   base { cpu_name = "100%"; base = 0x1000000 })");
  EXPECT_EQ(nameOfMatch(bank({{kSysidr, 0x80000001}, {kFmidr, 2}})), "Detected ids Module\n");
  EXPECT_EQ(host_.debugger().log.at(0),
            "Matching sysidr=0x80000001, fmidr=0x2, eeflash=0, tvii_famid=0x0, tvii_silid=0x0");
  EXPECT_EQ(nameOfMatch(bank({{kKind, 1}})), "Detected eeprom Module\n");
  EXPECT_EQ(nameOfMatch(bank({{kKind, 0x01000000}})), "Detected work Module\n");
  EXPECT_EQ(nameOfMatch(bank({{kKind, 0x20000000}})), "Detected dual Module\n");
  // The low half of the word is the family, 7. The high half is compared under the mask: 0x12FF
  // and 0x1234 both give 0x1200.
  EXPECT_EQ(nameOfMatch(bank({{kIds, 0x12FF0007}})), "Detected masked Module\n");
  // Under the mask 0x1334 gives 0x1300, so the masked entry is passed over, and sysidr alone does
  // not satisfy the ids entry. The percent sign in the name has to reach the console as it is.
  EXPECT_EQ(nameOfMatch(bank({{kIds, 0x13340007}, {kSysidr, 0x80000001}})), "Detected 100% Module\n");
  EXPECT_EQ(find(bank({}, 0x2000000)), (Selection{false, true, false}));
}

TEST_F(ChipDb, AnEntryCompletesTheRecord) {
  write("site", R"(full { sysidr = 1; small_a_off = 4; small_b_off = 5; mirror = 6; has_flash_b = no; has_she = yes
                          wflash_64 = no; tcfcfg_base = 2; eefcfg_base = 3; row_bytes = 12 }
                   bare { })");
  const auto completed = [&](uint32_t sysidr) {
    sim::Bank& matched = bank({{kSysidr, sysidr}, {kTcfcfg, 9}, {kRow, 9}});
    // A mark in the last word, beyond the 13 that are compared, shows that storing the record does
    // not wipe the rest.
    matched.arch_info[31] = 31;
    find(matched);
    EXPECT_EQ(matched.arch_info.at(31), 31u);
    return std::vector(matched.arch_info.begin(), matched.arch_info.begin() + 13);
  };
  // What the entry names replaces the 9s from before.
  EXPECT_EQ(completed(1), (std::vector<uint32_t>{1, 0, 2, 3, 4, 5, 6, 0, 0, 0x08010000, 0, 0, 12}));
  // The bare entry leaves both 9s in place, while the missing has_flash_b counts as 1 and the
  // missing flags give 0x06000000.
  EXPECT_EQ(completed(0), (std::vector<uint32_t>{0, 0, 9, 0, 0, 0, 0, 1, 0, 0x06000000, 0, 0, 9}));
}

TEST_F(ChipDb, CopiesAreMergedOnceAndTheLastReadWins) {
  write("user", R"(a { cpu_name = "user"; row_bytes = 1 })");
  write("default", R"(a { cpu_name = "default" })");
  sim::Bank& first = bank();
  EXPECT_EQ(nameOfMatch(first), "Detected default Module\n");
  // The row size stands only in the user copy, so copies are merged attribute by attribute and not
  // entry by entry.
  EXPECT_EQ(first.arch_info[kRow], 1u);
  write("default", R"(a { cpu_name = "later" })");
  // The file changed after the first match, but the merged database is not read again.
  EXPECT_EQ(nameOfMatch(bank()), "Detected default Module\n");
}

// Unnamed items cannot be told apart, so a copy that lists them replaces those that the copies before it listed.
TEST_F(ChipDb, UnnamedGeometryItemsComeFromTheLastCopyThatListsThem) {
  const std::string one16 = "{ count = 1; size = 16 } ";
  // In the second case the item at 0x1000100 starts 0x100 into the bank while the first block ends
  // at 16, so an invalid region of 0xF0 bytes fills the gap. In the fifth, the named item main
  // keeps its count of 2 and takes the size 32 from the later copy, which moves the 64-byte block
  // to offset 64. In the last, count += 5 leaves the count at 2.
  const struct {
    std::string user, site, site_default;
    Regions regions;
  } cases[] = {
      {"geometry { " + one16 + "{ count = 2; size = 32 } }",
       "geometry { " + one16 + "{ count = 2; size = 32 } }",
       "",
       {{0, 0, 0, 1, 16, 1, 0}, {1, 16, 1, 2, 32, 1, 0}}},
      {"geometry { " + one16 + "{ count = 1; size = 16; address = 0x1000100 } }",
       "geometry { " + one16 + "{ count = 1; size = 16; address = 0x1000100 } }",
       "",
       {{0, 0, 0, 1, 16, 1, 0}, {1, 16, 1, 1, 0xF0, 0, 0}, {2, 0x100, 2, 1, 16, 1, 0}}},
      {"geometry { " + one16 + "}",
       "geometry { { count = 1; size = 32 } }",
       "geometry { { count = 1; size = 64 } }",
       {{0, 0, 0, 1, 64, 1, 0}}},
      {"geometry { " + one16 + "}", "row_bytes = 12", "", {{0, 0, 0, 1, 16, 1, 0}}},
      {"geometry { main { count = 2; size = 16 } { count = 1; size = 64 } }",
       "geometry { main { size = 32 } }",
       "",
       {{0, 0, 0, 2, 32, 1, 0}, {1, 64, 2, 1, 64, 1, 0}}},
      {"geometry { " + one16 + "main { count = 2; size = 32 } { count = 1; size = 64 } }",
       "geometry { " + one16 + "main { count = 2; size = 32 } { count = 1; size = 64 } }",
       "",
       {{0, 0, 0, 1, 16, 1, 0}, {1, 16, 1, 2, 32, 1, 0}, {2, 80, 3, 1, 64, 1, 0}}},
      {"geometry { " + one16 + "main { count = 2; size = 32 } { count = 1; size = 64 } }",
       "geometry { { count = 3; size = 16 } }",
       "",
       {{0, 0, 0, 3, 16, 1, 0}, {1, 48, 3, 2, 32, 1, 0}}},
      {"geometry { { count = 2; count += 5; size = 16 } }",
       "geometry { { count = 2; count += 5; size = 16 } }",
       "",
       {{0, 0, 0, 2, 16, 1, 0}}},
  };
  // All cases share one database, because it is read only once. The index of a case serves as its
  // sysidr and so picks its entry.
  std::map<std::string, std::string> copies;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto entry = [&](const std::string& directory, const std::string& body) {
      if (body.empty()) return;
      copies[directory] += "c" + std::to_string(i) + " { sysidr = " + std::to_string(i) + "; " + body + " }\n";
    };
    entry("user", cases[i].user);
    entry("site", cases[i].site);
    entry("default", cases[i].site_default);
  }
  for (const auto& [directory, entries] : copies) write(directory, entries);
  for (uint32_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].user);
    EXPECT_EQ(find(bank({{kSysidr, i}})), (Selection{false, true, true}));
    EXPECT_EQ(regions_, cases[i].regions);
  }
  // The site copy of case 3 has no geometry, only a row size. The loop above saw the user's
  // geometry survive, and here the row size has arrived as well.
  sim::Bank& changed = bank({{kSysidr, 3}});
  find(changed);
  EXPECT_EQ(changed.arch_info[kRow], 12u);
}

TEST_F(ChipDb, ARecordThatTheHostDoesNotGiveIsNotOverwritten) {
  write("user", R"(any { cpu_name = "any"; geometry { { count = 1; size = 16 } } })");
  sim::Bank& detected = bank({{kSysidr, 0x1234}, {kTcfcfg, 0xB0411000}});
  const std::vector<uint32_t> before = detected.arch_info;
  const auto recording = host_.on_call;
  // 12 words are one short of the 13 that the driver uses, so a partial record has to be refused
  // like an empty one.
  for (const size_t words : {0, 12}) {
    bool stored = false;
    host_.on_call = [&](sim::HostCall& call) {
      if (call.name == "get_arch_info") {
        call.answer = sim::Body().counted("arch_info", std::vector(before.begin(), before.begin() + words));
      }
      stored = stored || call.name == "set_arch_info";
      recording(call);
    };
    // The entry fits any bank and has a geometry, so only the missing record can keep the regions
    // from being set.
    EXPECT_EQ(find(detected), (Selection{false, true, false})) << words;
    EXPECT_EQ(host_.debugger().console, "!The host gave no record of the flash bank\n");
    EXPECT_FALSE(stored);
    EXPECT_EQ(detected.arch_info, before);
    EXPECT_TRUE(regions_.empty());
  }
}

// Unlike a database that was read, a fruitless search is not remembered: the second match finds
// the file written in between.
TEST_F(ChipDb, NoDatabaseIsAWarningAndIsLookedForAgain) {
  EXPECT_EQ(host_.findChip(bank(), {}), (Selection{false, true, false}));
  EXPECT_EQ(host_.debugger().console, "!Warning: No chip definitions found for DOR4AZE flash\n");
  write("user", R"(late { cpu_name = "late" })");
  EXPECT_EQ(nameOfMatch(bank()), "Detected late Module\n");
}

TEST_F(ChipDb, ADirectoryThatTheHostDoesNotNameIsNotTheWorkingDirectory) {
  // The stray file lies where a path relative to the working directory would find it, so the
  // warning shows that no such path was tried.
  dir_.write("flash/flash_chips_dor4aze.odb", R"(dor4aze_chips { stray { cpu_name = "stray" } })");
  const ScopedWorkingDirectory working(dir_.native());
  EXPECT_EQ(host_.findChip(bank(), {.user = "", .site = std::nullopt, .site_default = ""}),
            (Selection{false, true, false}));
  EXPECT_EQ(host_.debugger().console, "!Warning: No chip definitions found for DOR4AZE flash\n");
}

TEST_F(ChipDb, GeometryBecomesRegions) {
  write("user", R"(a { geometry { { count = 8; size = "8KB" }
                                  { count = 2; size = "2MB"; address = 0x1020000; page_bytes = 8 }
                                  { count = 1; size = "0x800"; valid = no } { count = 3; size = 64 } } })");
  sim::Bank& interleaved = bank();
  // Two 16-bit chips side by side double each block: 8KB becomes 0x4000, and eight of them end at
  // 0x20000.
  interleaved.device_bits = 32;
  interleaved.chip_bits = 16;
  EXPECT_EQ(find(interleaved), (Selection{false, true, true}));
  // An item with an address gets an invalid region before it even when the gap is 0 bytes, as
  // here. That region takes block number 8, so the 2MB blocks start at 9.
  EXPECT_EQ(regions_, (Regions{{0, 0, 0, 8, 0x4000, 1, 0},
                               {1, 0x20000, 8, 1, 0, 0, 0},
                               {2, 0x20000, 9, 2, 0x400000, 1, 8},
                               {3, 0x820000, 11, 1, 0x1000, 0, 0},
                               {4, 0x821000, 12, 3, 128, 1, 0}}));

  // One byte below the 2048 that the agent needs, and the match yields no geometry.
  target_.facts().ram_bytes = 2047;
  EXPECT_FALSE(find(bank()).geometry);
  EXPECT_EQ(host_.debugger().console, "!Insufficient RAM to run the programming agent\n");
}

TEST_F(ChipDb, AFaultyItemEndsTheGeometry) {
  // 0x1000008 lies inside the 16-byte block that comes before it, and 4096MB is 2 to the 32nd, one
  // more than 32 bits hold.
  const std::pair<std::string, std::string> items[] = {
      {"count = 1; size = 16; address = 0x1000008", "cannot process geometry entries out of order"},
      {"size = 16; address = 0x1000100", "attribute \"count\""},
      {"count = 1", "attribute \"size\""},
      {"count = -2; size = 16", "has no usable count and size"},
      {"count = 1; size = \"large\"", "has no usable count and size"},
      {"count = 1; size = \"4096MB\"", "has no usable count and size"}};
  std::string entries;
  for (size_t i = 0; i < std::size(items); ++i) {
    // The faulty item stands between two good ones. Only the first becomes a region: what was set
    // before the fault stays, and nothing after it is read.
    entries += "{ sysidr = " + std::to_string(i) + "; geometry { { count = 1; size = 16 } { " + items[i].first +
               " } { count = 1; size = 16 } } }\n";
  }
  write("user", entries);
  for (uint32_t i = 0; i < std::size(items); ++i) {
    const std::string warning = stderrOf([&] { EXPECT_FALSE(find(bank({{kSysidr, i}})).geometry); });
    EXPECT_THAT(warning, HasSubstr(items[i].second));
    EXPECT_EQ(regions_, (Regions{{0, 0, 0, 1, 16, 1, 0}})) << items[i].first;
  }
}

// Four chips side by side would make a block of 4 GiB, which the host's 32 bits hold as 0.
TEST_F(ChipDb, ABlockTooLargeForTheHostEndsTheGeometry) {
  write("user", R"(a { geometry { { count = 1; size = "1024MB" } } })");
  sim::Bank& interleaved = bank();
  interleaved.device_bits = 32;
  // 1024MB for one chip still fits in 32 bits, so the check has to come after the multiplication
  // by four.
  interleaved.chip_bits = 8;
  const std::string warning = stderrOf([&] { EXPECT_FALSE(find(interleaved).geometry); });
  EXPECT_THAT(warning, HasSubstr("has no usable count and size"));
  EXPECT_EQ(regions_, Regions{});
}

}  // namespace
