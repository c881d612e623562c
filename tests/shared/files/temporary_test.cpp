/*
 * Checks how the temporary-file functions choose a directory, build a name in it and fit that name
 * into a caller's buffer. The chosen directory and the name counter outlive a call, so tests that
 * depend on their starting state run in a fresh process. The fixture tests instead swap the hook
 * for one that hands the caller's directory straight back, which keeps TMP and TEMP out of the
 * result. Buffer tests put a guard of '#' behind the room they offer and look for changes there.
 */
#include "shared/files/temporary.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <string>
#include <tuple>

#include "shared/core/host_info.h"
#include "shared/core/scope_guard.h"
#include "shared/files/open.h"
#include "support/fresh_process.h"
#include "support/scoped_env.h"
#include "support/taken.h"
#include "support/temp_dir.h"

namespace {

using testing::EndsWith;
using testing::StartsWith;

// Members are initialized in the order written, and `root` is read from `dir`, so `dir` has to
// stay first.
class Temporary : public testing::Test {
 protected:
  const TempDir dir;
  const std::string root = dir.path();
  const ScopedValue<const char* (*)(const char*)> hook_{gen_tmpdir_hook, [](const char* wanted) { return wanted; }};
  const ScopedEnv not_imposed_{"BUILDER_TEMPORARY_NAME", std::nullopt};
};

TEST(TemporaryDirectory, IsTheFirstUsableOne) {
  inFreshProcess([] {
    const TempDir dir;
    const std::string fallback = dir.path();
    const ScopedEnv tmp("TMP", dir.path("tmp"));
    const ScopedEnv temp("TEMP", dir.path("temp"));
    // Neither TMP nor TEMP names an existing directory yet and the caller offers none, which
    // leaves the root of the drive.
    EXPECT_STREQ(gen_tmpdir(nullptr), "\\");
    EXPECT_EQ(gen_tmpdir(fallback.c_str()), fallback);
    // The inner call hands back the text that the function itself holds, so the outer call must
    // cope with an argument that lies in the storage it is about to rewrite.
    EXPECT_EQ(gen_tmpdir(gen_tmpdir(nullptr)), fallback);
    for (const char* name : {"temp", "tmp"}) {
      std::filesystem::create_directory(dir.native(name));
      // With null the directory settled earlier is kept, although a better one now exists; the
      // next call that names a directory chooses afresh. Creating "temp" before "tmp" shows that
      // TMP wins once both are usable.
      EXPECT_NE(gen_tmpdir(nullptr), dir.path(name));
      EXPECT_EQ(gen_tmpdir(fallback.c_str()), dir.path(name));
    }
    EXPECT_THAT(*taken(gen_tmpname_beside(nullptr, "o")), StartsWith(dir.path("tmp/tw_")));
  });
}

// A name is "tw_", the process id as seven base 32 digits, a counter in base 32, a dot and the
// extension. The counter starts at 1 in a new process, so the exact names below depend on the
// number of calls made before them.
TEST(TemporaryName, CountsInBase32PastNamesInUse) {
  inFreshProcess([] {
    const TempDir dir;
    const ScopedEnv not_imposed("BUILDER_TEMPORARY_NAME", std::nullopt);
    // Seven base 32 digits hold 35 bits, enough for a 32-bit id, so the padding length below
    // cannot go negative.
    char digits[8] = {};
    const std::string id(digits, std::to_chars(digits, digits + 7, gen_getpid(), 32).ptr);
    const std::string base = "tw_" + std::string(7 - id.size(), '0') + id;
    const auto next = [&](const char* ext) { return taken(gen_tmpname_beside(dir.path("x").c_str(), ext)); };

    // Without an extension the dot stays at the end. An extension may bring its own dot, as ".o"
    // does below, and still gets just one.
    EXPECT_EQ(next(nullptr), dir.path(base + "1."));
    dir.write(base + "2.o", "");
    EXPECT_EQ(next(".o"), dir.path(base + "3.o"));
    // These 28 calls use up counters 4 to 31, so the next is 32, written "10".
    for (int counter = 4; counter < 32; ++counter) next("o");
    EXPECT_EQ(next("o"), dir.path(base + "10.o"));

    // A name that is settled stays when a later one has to move on.
    dir.write(base + "11.b", "");
    char names[3][300];
    // Counter 11 is free for "a" but taken for "b", which moves on to 12; "c" then starts from 12
    // and not from 11 again.
    EXPECT_EQ(gen_tmpname_in(dir.path().c_str(), names[0], "a", names[1], "b", names[2], "c"), names[0]);
    EXPECT_EQ(names[0], dir.path(base + "11.a"));
    EXPECT_EQ(names[1], dir.path(base + "12.b"));
    EXPECT_EQ(names[2], dir.path(base + "12.c"));
  });
}

// Both spellings lead to the same name, as a dot is added where the imposed text lacks one. The
// second pass gets the name again, so asking for a name does not create the file.
TEST_F(Temporary, AnImposedNameIsTriedFirst) {
  for (const char* imposed : {"job.tmp", "job.tmp."}) {
    const ScopedEnv name("BUILDER_TEMPORARY_NAME", imposed);
    EXPECT_EQ(taken(gen_tmpname(root.c_str(), nullptr, "o")), dir.path("job.tmp.o"));
  }
  const ScopedEnv name("BUILDER_TEMPORARY_NAME", "job");
  dir.write("job.o", "");
  const std::string counted = *taken(gen_tmpname(root.c_str(), nullptr, "o"));
  // The last matcher sees the whole path, so it also relies on a root without "job" in it.
  EXPECT_THAT(counted, testing::AllOf(StartsWith(root), EndsWith(".o"), testing::Not(testing::HasSubstr("job"))));

  // A second directory of 5000 characters must not keep the first name from being returned.
  const std::string long_dir(5000, 'd');
  EXPECT_EQ(taken(gen_tmpname2(root.c_str(), nullptr, "a", long_dir.c_str(), "b")), dir.path("job.a"));
}

TEST_F(Temporary, AnImposedNameThatDoesNotFitABufferFails) {
  // The room that a caller gives: the directory, a separator, a base of 15 characters, the extension "o" and a NUL.
  const size_t room = root.size() + 1 + 15 + 1 + 1;
  // Larger than the longest imposed name of 300 characters, so that an overrun lands in the guard,
  // where it can be seen, and not behind the string.
  constexpr size_t kGuard = 400;
  for (const std::string& imposed :
       {std::string("fifteen_chars_."), std::string("sixteen_chars__."), std::string(300, 'n')}) {
    // The first two names end in a dot, so the extension follows directly: 15 + 1 characters and
    // the NUL fill the room exactly, while 16 are one too many.
    const ScopedEnv name("BUILDER_TEMPORARY_NAME", imposed);
    const bool fits = imposed.size() <= 15;
    std::string one(room + kGuard, '#');
    std::string two(room + kGuard, '#');
    EXPECT_EQ(gen_tmpname(root.c_str(), one.data(), "o"), fits ? one.data() : nullptr) << imposed;
    EXPECT_EQ(gen_tmpname_in(root.c_str(), one.data(), "o", two.data(), ".o", nullptr, nullptr),
              fits ? one.data() : nullptr)
        << imposed;
    for (const std::string* buffer : {&one, &two}) {
      // What lies inside the room may change even on failure; the bytes behind it may not.
      EXPECT_EQ(buffer->substr(room), std::string(kGuard, '#')) << imposed;
      if (fits) {
        EXPECT_EQ(buffer->c_str(), dir.path(imposed + "o"));
      }
    }
  }
}

TEST(TemporaryName, ALongerTmpFailsIntoABufferSizedForTheCallersDirectory) {
  inFreshProcess([] {
    const TempDir dir;
    const ScopedEnv not_imposed("BUILDER_TEMPORARY_NAME", std::nullopt);
    // One character is added at a time, so the length ends at exactly 200. A slash goes in after
    // lengths 40, 80, 120 and 160, which splits the path into short components and leaves none at
    // the end.
    std::string below = "t";
    while (dir.path(below).size() < 200) below += dir.path(below).size() % 40 == 0 ? '/' : 't';
    std::filesystem::create_directories(dir.native(below));
    const std::string tmp = dir.path(below);
    const ScopedEnv long_tmp("TMP", tmp);
    ASSERT_EQ(tmp.size(), 200u);

    // Each buffer is sized as documented for `caller`, a separator, a base of 15 characters, "o" and a NUL.
    constexpr size_t kGuard = 400;
    struct Buffers {
      explicit Buffers(const std::string& caller) : room(caller.size() + 1 + 15 + 1 + 1) {}
      bool untouched() const {
        return std::ranges::all_of(text, [&](const std::string& one) { return one.substr(room) == guard; });
      }
      // `text` is built from `room` and `guard`, so these must be declared before it.
      size_t room;
      std::string guard = std::string(kGuard, '#');
      std::string text[3] = {std::string(room, '#') + guard, std::string(room, '#') + guard,
                             std::string(room, '#') + guard};
    };
    const std::string shorter = dir.path();
    Buffers small(shorter);
    EXPECT_EQ(gen_tmpname(shorter.c_str(), small.text[0].data(), "o"), nullptr);
    EXPECT_EQ(
        gen_tmpnames(shorter.c_str(), small.text[0].data(), "o", small.text[1].data(), "o", small.text[2].data(), "o"),
        nullptr);
    EXPECT_EQ(gen_tmpname2(shorter.c_str(), small.text[0].data(), "o", shorter.c_str(), "p"), nullptr);
    EXPECT_TRUE(small.untouched());
    // With no buffer given the result is new storage, so the longer directory is no obstacle.
    EXPECT_THAT(*taken(gen_tmpname(shorter.c_str(), nullptr, "o")), StartsWith(tmp + "\\tw_"));

    // The name fits when the caller's directory is as long as the hook's, and for none the hook's is the caller's.
    for (const std::string& caller : {tmp + "x", std::string()}) {
      const char* wanted = caller.empty() ? nullptr : caller.c_str();
      Buffers room(caller.empty() ? tmp : caller);
      EXPECT_EQ(gen_tmpname(wanted, room.text[0].data(), "o"), room.text[0].data()) << caller;
      EXPECT_EQ(gen_tmpname2(wanted, room.text[1].data(), "o", nullptr, "p"), room.text[1].data()) << caller;
      EXPECT_THAT(room.text[0].c_str(), StartsWith(tmp + "\\tw_"));
      EXPECT_THAT(room.text[1].c_str(), StartsWith(tmp + "\\tw_"));
      EXPECT_TRUE(room.untouched());
    }
  });
}

// The caller may name the directory by the text of the temporary directory, which the hook then replaces, in place
// or in new storage.
TEST(TemporaryName, ABufferIsSizedForTheCallersDirectoryAsItWasBeforeTheHook) {
  using Make = char* (*)(const char* dir, char* buf);
  // Lambdas without captures convert to plain function pointers, which lets one loop run both
  // functions.
  const Make makers[] = {[](const char* dir, char* buf) { return gen_tmpname(dir, buf, "o"); },
                         [](const char* dir, char* buf) { return gen_tmpname2(dir, buf, "o", nullptr, "p"); }};
  for (const Make make : makers) {
    for (const bool in_place : {true, false}) {
      inFreshProcess([&] {
        const TempDir dir;
        const ScopedEnv not_imposed("BUILDER_TEMPORARY_NAME", std::nullopt);
        const ScopedEnv no_tmp("TMP", std::nullopt);
        const ScopedEnv no_temp("TEMP", std::nullopt);
        const auto made = [&](size_t length) {
          std::string below = "d";
          while (dir.path(below).size() < length) below += dir.path(below).size() % 40 == 0 ? '/' : 'd';
          std::filesystem::create_directories(dir.native(below));
          return dir.path(below);
        };
        // The text keeps the storage of the longest directory that it has held.
        if (in_place) std::ignore = gen_tmpdir(made(150).c_str());
        const std::string caller = made(80);
        const char* cached = gen_tmpdir(caller.c_str());
        ASSERT_EQ(cached, caller);
        // TMP may be set only after `cached` is obtained, or that call would already choose the
        // longer directory. A length measured after the switch would be 140, not the 80 that
        // `room` is based on.
        const ScopedEnv longer_tmp("TMP", made(140));

        constexpr size_t kGuard = 200;
        const size_t room = caller.size() + 1 + 15 + 1 + 1;
        std::string text(room + kGuard, '#');
        EXPECT_EQ(make(cached, text.data()), nullptr) << in_place;
        EXPECT_EQ(text.substr(room), std::string(kGuard, '#')) << in_place;
      });
    }
  }
}

// The two final characters run through a to z and then 0 to 9, the last one fastest: 36 * 36 =
// 1296 names. Index 26 is "a0" and index 36 is "ba". Once all are taken the call gives null, which
// ends the loop.
TEST_F(Temporary, DirectoriesCountInLettersThenDigits) {
  char base[8];
  std::snprintf(base, sizeof base, "tw%04X", gen_getpid() & 0xffff);
  std::vector<std::string> made;
  while (const auto path = taken(gen_mktmpdir(root.c_str(), 0700))) made.push_back(*path);
  ASSERT_EQ(made.size(), 1296u);
  for (const auto& [index, end] : {std::pair{0, "aa"}, {25, "az"}, {26, "a0"}, {36, "ba"}, {1295, "99"}}) {
    EXPECT_EQ(made[index], dir.path(std::string(base) + end));
  }
  EXPECT_EQ(gen_mktmpdir(dir.path("missing").c_str(), 0700), nullptr);
}

TEST_F(Temporary, EachFileIsNew) {
  std::string first = dir.path("fXXXXXX");
  // Both calls start from the same pattern, so the second has to arrive at another name; the X's
  // are replaced in place.
  std::string second = first;
  EXPECT_TRUE(OwnedDescriptor(gen_mkstemp(first.data())));
  OwnedStream stream(gen_mkstemp_fopen(second.data(), "wb"));
  ASSERT_TRUE(stream);
  std::fputs("text", stream.get());
  // Closing the stream flushes the text, which must happen before the file is read.
  stream.reset();
  EXPECT_EQ(dir.read(first.substr(root.size() + 1)), "");
  EXPECT_EQ(dir.read(second.substr(root.size() + 1)), "text");

  // One pattern has a missing directory, the other five X's where six are needed. Both must come
  // back unaltered.
  for (const char* bad : {"missing/fXXXXXX", "fXXXXX"}) {
    std::string pattern = dir.path(bad);
    EXPECT_EQ(gen_mkstemp(pattern.data()), -1);
    EXPECT_EQ(pattern, dir.path(bad));
  }
}

}  // namespace
