// Fails the first target call of an operation, then the second, and so on until none is left to fail.

#include <algorithm>

#include "rig.h"

namespace {

using sim::Bytes;

// A run fails the sweep only when error is unset, claimed is true and right is false. An operation
// that gives an error, or that claims nothing, passes whatever the flash holds.
struct Verdict {
  sim::Error error;
  bool claimed = true;  // the reply says that it went well, as far as it has a field for that
  bool right = false;   // and so it did
};

// prepare runs before the failing hook is installed, so only the calls that run makes are counted
// and failed.
struct Operation {
  const char* name;
  void (*prepare)(Rig&);
  Verdict (*run)(Rig&);
};

Bytes data() { return pattern(512); }

void leaveAsItIs(Rig&) {}
// Works on the cells directly and not through the driver, so the erased state does not depend on
// the erase under test. eraseSector takes an offset from the base of the cells, hence the
// subtraction.
void eraseCells(Rig& rig) {
  sim::FlashCells& cells = *rig.board->flashAt(rig.address());
  cells.eraseSector(rig.address() - cells.base());
}

// Detects a second bank at the same base, so that the record in rig.bank stays as the reference. A
// failed detection must leave all 32 words at zero. Words 4 to 7 and 9 are not compared, since
// matching a chip can change them after detection.
Verdict detect(Rig& rig) {
  sim::Bank& again = rig.host.debugger().addBank(rig.bank.base);
  if (!rig.host.detect(again).detected) {
    EXPECT_EQ(again.arch_info, std::vector<uint32_t>(32));
    return {{}, false};
  }
  const auto same = [&](size_t word) { return again.arch_info[word] == rig.bank.arch_info[word]; };
  return {{}, true, std::ranges::all_of(std::vector{0, 1, 2, 3, 8, 10, 11, 12}, same)};
}

// Without einfo_set the reply has no place for an error, so silence claims nothing. For SFLASH
// addresses the contents are not compared with 0xFF.
Verdict erase(Rig& rig) {
  const bool is_sflash = rig.address() >= 0x17000000 && rig.address() < 0x18000000;
  const sim::Error error = rig.erase();
  return {error, rig.host.einfo_set, is_sflash || rig.blockContents() == Bytes(rig.blockBytes(), 0xFF)};
}

Verdict program(Rig& rig) {
  const sim::Error error = rig.copy(rig.address(), data());
  return {error, rig.host.einfo_set, rig.flash(rig.address(), data().size()) == data()};
}

// Whole rows of code flash and then part of one. SFLASH takes single rows only.
Verdict programPartOfARow(Rig& rig) {
  // With rows of 512 bytes, 1008 bytes are one whole row and 496 bytes of the next.
  const Bytes part = pattern(rig.address() >= 0x17000000 ? 512 : 1008);
  const sim::Error error = rig.copy(rig.address(), part);
  return {error, rig.host.einfo_set, rig.flash(rig.address(), part.size()) == part};
}

// A good answer is a claim even when errors are silent. A bad one without einfo_set claims
// nothing, so it passes although the data was right.
Verdict verifyRightData(Rig& rig) {
  const auto [good, error] = rig.host.verify(rig.bank, rig.block, rig.blockContents());
  EXPECT_FALSE(good && error);
  return {error, good || rig.host.einfo_set, good};
}

// The error is left out of the verdict, because a mismatch may be reported as one and the run in
// which no call fails expects none. Any good answer fails the test.
Verdict verifyWrongData(Rig& rig) {
  const auto [good, error] = rig.host.verify(rig.bank, rig.block, Bytes(rig.blockBytes()));
  return {{}, good, false};
}

Verdict blankCheck(Rig& rig) {
  const auto [erased, error] = rig.host.blockErased(rig.bank, rig.block);
  EXPECT_FALSE(erased && error);
  return {error, erased || rig.host.einfo_set, erased == rig.isErased(rig.address())};
}

Verdict blankMap(Rig& rig) {
  const auto [map, error] = rig.host.blankMap(rig.bank, rig.block, 4, 64);
  return {error, rig.host.einfo_set, map == Bytes(64, 0xFF)};
}

// Blocks with page_bytes set are expected to answer 0 in place of a CRC.
Verdict crc(Rig& rig) {
  const auto [value, error] = rig.host.blockCrc(rig.bank, rig.block);
  const bool checked_by_maps = rig.bank.block(rig.block).page_bytes != 0;
  return {error, rig.host.einfo_set, value == (checked_by_maps ? 0 : sim::zlibCrc(rig.blockContents()))};
}

// Blank check and CRC run on old data and on erased cells, so an answer that is stuck at one value
// is wrong in one of the two.
constexpr Operation kOperations[] = {
    {"detect", leaveAsItIs, detect},
    {"erase", leaveAsItIs, erase},
    {"program", eraseCells, program},
    {"program of part of a row", eraseCells, programPartOfARow},
    {"verify", leaveAsItIs, verifyRightData},
    {"verify of other data", leaveAsItIs, verifyWrongData},
    {"blank check of old data", leaveAsItIs, blankCheck},
    {"blank check", eraseCells, blankCheck},
    {"blank map", eraseCells, blankMap},
    {"crc", leaveAsItIs, crc},
    {"crc when erased", eraseCells, crc},
};

constexpr const char* kRegionRegisters[] = {"drbar", "dracr", "drsr"};

std::string regionRegister(int region, const std::string& name) {
  return "region" + std::to_string(region) + "." + name;
}

// The mode of a Cortex-R and the state of its MPU.
std::map<std::string, uint64_t> processorState(const BankKind& kind, sim::Target& target) {
  // Other boards give an empty map, and the register check at the end of the run then has nothing
  // to compare.
  if (kind.board[0] != 'r') return {};
  std::map<std::string, uint64_t> state;
  for (const std::string name : {"cpsr", "sctlr", "rgnr"}) state[name] = target.readRegister(name);
  for (const int region : {0, 1}) {
    for (const char* name : kRegionRegisters)
      state[regionRegister(region, name)] = target.readRegister(regionRegister(region, name));
  }
  return state;
}

// Says whether the operation got as far as the call that was to fail.
bool runWithFailure(sim::Library& library, const BankKind& kind, const Operation& operation, bool einfo_set,
                    int doomed) {
  Rig rig(library, kind);
  operation.prepare(rig);
  // Taken after prepare, so that only changes made by the operation itself count.
  const Rig::Snapshot neighbours = rig.flashOutsideBlock();
  auto state = processorState(kind, *rig.board);

  int calls = 0;
  rig.host.einfo_set = einfo_set;
  rig.host.on_call = [&](sim::HostCall& call) {
    // Only calls that carry einfo_set are counted, and exactly one fails: with doomed at 2, the
    // third of them.
    if (!call.fields.has("einfo_set") || calls++ != doomed) return;
    call.failure = "The probe failed";
    // A register cannot be expected back when that very write fails, nor a region that cannot be selected.
    if (call.name != "target_regwrite") return;
    std::string name = *call.fields.string("regname") == "CPSR" ? "cpsr" : *call.fields.string("regname");
    const uint64_t value = call.fields.number("data");
    if (std::ranges::find(kRegionRegisters, name) != std::end(kRegionRegisters)) {
      // These registers act on the region that rgnr selects at that moment: with rgnr at 1, a
      // write to drsr concerns region1.drsr.
      name = regionRegister(static_cast<int>(rig.board->readRegister("rgnr")), name);
    }
    if (name == "rgnr") {
      for (const char* other : kRegionRegisters) state.erase(regionRegister(static_cast<int>(value), other));
    }
    // Only a failed write of the starting value, which is the restoring one, excuses the register.
    // After any other failed write it must still end as it began.
    if (state.contains(name) && state[name] == value) state.erase(name);
  };
  const Verdict verdict = operation.run(rig);

  const bool reached = calls > doomed;
  // Id 5 is the error of functions that the driver does not implement, which is a proper answer
  // even when no call fails.
  const bool unsupported = verdict.error.id == 5;
  EXPECT_TRUE(verdict.error || !verdict.claimed || verdict.right) << "a success that did not happen";
  if (!reached && !unsupported) {
    EXPECT_EQ(verdict.error, kNoError);
  }
  // These hold whether or not a call failed: other blocks untouched, no breakpoint left behind,
  // registers put back.
  EXPECT_TRUE(rig.flashOutsideBlock() == neighbours);
  EXPECT_TRUE(rig.host.debugger().breakpoints.empty());
  for (const auto& [name, value] : state) EXPECT_EQ(rig.board->readRegister(name), value) << name;
  return reached;
}

class Sweep : public testing::TestWithParam<std::tuple<BankKind, bool>> {};

TEST_P(Sweep, ReportsAnErrorOrIsRight) {
  const auto& [kind, einfo_set] = GetParam();
  const auto library = loadDriver();
  for (const Operation& operation : kOperations) {
    // An operation with five counted calls runs six times, the last time undisturbed, which ends
    // the loop. The first failure also stops the operations that follow.
    for (int doomed = 0; !HasFailure(); ++doomed) {
      SCOPED_TRACE(testing::Message() << operation.name << ", failing call " << doomed);
      if (!runWithFailure(*library, kind, operation, einfo_set, doomed)) break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(, Sweep, testing::Combine(testing::ValuesIn(bankKinds()), testing::Bool()),
                         [](const auto& test) {
                           return std::string(std::get<0>(test.param).name) +
                                  (std::get<1>(test.param) ? "" : "_silent");
                         });

}  // namespace
