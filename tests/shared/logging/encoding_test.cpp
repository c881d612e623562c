/*
 * Compares, word by word, the records that the logging calls encode into the buffer of a
 * BufferHost. Its record function rewinds the buffer, runs one call and returns the words behind
 * the time stamp. Other cases set the context's fields by hand to reach the change of the clock's
 * high half, the wrap at the limit and a context in use. Error codes that the host's callbacks
 * overwrite must come back unchanged.
 */
#include <gmock/gmock.h>

#include <string>

#include "buffer_host.h"
#include "shared/logging/halyx_log.h"
#include "support/system.h"

namespace {

using testing::ElementsAre;

// The bytes of abc and its terminator as a little-endian word: a, 0x61, is the lowest byte.
constexpr uint32_t kAbc = 0x00636261;

// The fixture is itself the host, so every test gets a new context and registers before its body
// runs.
class Encoding : public testing::Test, protected BufferHost {};

TEST_F(Encoding, ValuesAndMarkers) {
  // The category comes first, padded with NULs to whole words, then the value, the category's size
  // in bytes and the type. The four letters of abcd need a fifth byte for the terminator and so
  // take 8. Values of 64 bits are stored low half first.
  const std::pair<void (*)(), Words> kCases[] = {
      {[] { halyx_log_int32("abc", -2); }, {kAbc, 0xFFFFFFFE, 4, 6}},
      {[] { halyx_log2_int32("abc", 1); }, {kAbc, 1, 4, 7}},
      {[] { halyx_log_int32_alt("abcd", 1); }, {0x64636261, 0, 1, 8, 8}},
      {[] { halyx_log2_int32_alt("", 1); }, {0, 1, 4, 9}},
      {[] { halyx_log_float("abc", 1.5f); }, {kAbc, 0x3FC00000, 4, 10}},
      {[] { halyx_log2_float("abc", -2.0f); }, {kAbc, 0xC0000000, 4, 11}},
      {[] { halyx_log_int64("abc", 0x1122334455667788); }, {kAbc, 0x55667788, 0x11223344, 4, 12}},
      {[] { halyx_log2_int64("abc", 1); }, {kAbc, 1, 0, 4, 13}},
      {[] { halyx_log_int64_alt("abc", 1); }, {kAbc, 1, 0, 4, 14}},
      {[] { halyx_log2_int64_alt("abc", 1); }, {kAbc, 1, 0, 4, 15}},
      {[] { halyx_log_double("abc", 0.1); }, {kAbc, 0x9999999A, 0x3FB99999, 4, 16}},
      {[] { halyx_log2_double("abc", 1.0); }, {kAbc, 0, 0x3FF00000, 4, 17}},
      {[] { halyx_log_marker(5, 2); }, {5, 20}},
      {[] { halyx_log_marker(5, 0); }, {5, 21}},
      {[] { halyx_client_exit_value(0x87654321); }, {0x87654321, 0, 2}},
  };
  for (const auto& [log, words] : kCases) EXPECT_EQ(record(log), words);
  // All these records share one context, and the thread key is asked for once.
  EXPECT_EQ(contexts_made, 1);
  EXPECT_EQ(key_queries, 1);
}

TEST_F(Encoding, TextsAndScopes) {
  // Static, so that lambdas without captures can use it. Its depth carries over from case to case,
  // which makes their order matter: two entries, two exits, and a third exit that writes nothing.
  static halyx_log_scope scope = {"abc"};
  // The word behind the text holds the text's size in its upper half and the category's in its
  // lower: 12345 and its terminator fill 8 bytes, giving 0x00080004. Null text has size 0, whereas
  // empty text still takes a word. A null format is logged as (null). Scopes add their depth
  // before the type.
  const std::pair<void (*)(), Words> kCases[] = {
      {[] { halyx_log_string("abc", "12345"); }, {kAbc, 0x34333231, 0x35, 0x00080004, 4}},
      {[] { halyx_log2_string("abc", ""); }, {kAbc, 0, 0x00040004, 5}},
      {[] { halyx_log_string("abc", nullptr); }, {kAbc, 4, 4}},
      {[] { halyx_log_printf("abc", "%d", 12); }, {kAbc, 0x3231, 0x00040004, 4}},
      {[] { halyx_log2_printf("abc", nullptr); }, {kAbc, 0x6C756E28, 0x296C, 0x00080004, 5}},
      {[] { halyx_scope_enter(&scope, "1"); }, {kAbc, 0x31, 0x00040004, 1, 18}},
      {[] { halyx_scope_enter_printf(&scope, "%d", 2); }, {kAbc, 0x32, 0x00040004, 2, 18}},
      {[] { halyx_scope_exit_printf(&scope, "%d", 3); }, {kAbc, 0x33, 0x00040004, 2, 19}},
      {[] { halyx_scope_exit(&scope); }, {kAbc, 4, 1, 19}},
      {[] { halyx_scope_exit(&scope); }, {}},
      {[] { halyx_scope_enter(nullptr, "1"); }, {}},
  };
  for (const auto& [log, words] : kCases) EXPECT_EQ(record(log), words);
  EXPECT_EQ(scope.depth, 0u);
}

// The host leaves exactly this much room behind `limit`.
TEST_F(Encoding, TheLongestRecordIs16664Bytes) {
  const std::string category(300, 'c');
  halyx_log_scope scope = {category.c_str()};
  // A high half that the clock will not show forces the long time stamp of three words.
  context.tscHigh = 0xFFFFFFFF;
  const Words words = record([&] { halyx_scope_enter(&scope, std::string(20000, 't').c_str()); });

  // The category is cut to 255 characters and the text to 16383, so with terminators they take 256
  // and 16384 bytes, 0x100 and 0x4000. That is 64 + 4096 words, plus 3 for sizes, depth and type
  // and 3 for the stamp: 4166 * 4 = 16664.
  Words expected(63, 0x63636363);
  expected.push_back(0x00636363);
  expected.insert(expected.end(), 4095, 0x74747474);
  expected.insert(expected.end(), {0x00747474, 0x40000100, 1, 18});
  EXPECT_EQ(words, expected);
  EXPECT_EQ((context.cur - context.start) * 4, 16664);
  EXPECT_EQ(*context.cur, kUnwritten);
}

TEST_F(Encoding, TheOldHighHalfOfTheClockComesFirstWhenItChanges) {
  context.tscHigh = 0xFFFFFFFF;
  const uint64_t before = platform::timeStampCounter();
  halyx_log_marker(5, 1);
  // The record holds the old high half, a 3 and the new low half; the new high half is in the
  // context.
  const uint64_t stamp = uint64_t{context.tscHigh} << 32 | buffer[2];
  EXPECT_THAT(Words(context.start, context.cur), ElementsAre(0xFFFFFFFF, 3, testing::_, 5, 20));
  EXPECT_GE(stamp, before);
  EXPECT_LE(stamp, platform::timeStampCounter());
}

TEST_F(Encoding, WrapsOnlyFromBeyondTheLimit) {
  // Exactly at the limit a record is still written, running past it. The next one finds the
  // position beyond the limit, stores it in wrap and starts again at the front.
  context.cur = context.limit;
  halyx_log_marker(1, 1);
  uint32_t* const end = context.cur;
  EXPECT_GT(end, context.limit);
  EXPECT_EQ(context.wrap, nullptr);
  halyx_log_marker(2, 1);
  EXPECT_EQ(context.wrap, end);
  // The longest stamp and a marker take 3 + 2 words.
  EXPECT_LE(context.cur, context.start + 5);
  EXPECT_EQ(context.cur[-2], 2u);
}

TEST_F(Encoding, ARecordIsDroppedWithoutAFreeContextAndTheLastErrorSurvives) {
  const auto mark = [] {
    platform::setLastError(1234);
    halyx_log_marker(1, 1);
    EXPECT_EQ(platform::lastError(), 1234u);
  };
  refuses_context = true;
  EXPECT_EQ(record(mark), Words());
  // Without a context there is no reason to ask for its key.
  EXPECT_EQ(key_queries, 0);
  refuses_context = false;
  EXPECT_EQ(record(mark), Words({1, 20}));
  // A context marked busy is in use: the record is dropped, and the mark is left to whoever set
  // it.
  context.busy = true;
  EXPECT_EQ(record(mark), Words());
  EXPECT_TRUE(context.busy);
}

TEST_F(Encoding, ErrnoSurvivesTheQueryForTheThreadKey) {
  // The first callback leaves errno alone here, so the EINVAL set by the key query is the one that
  // must be undone.
  halyx_client_register_v1([] { return &current->context; }, registration.queryThreadKey);
  errno = EDOM;
  halyx_log_thread_context();
  EXPECT_EQ(errno, EDOM);
  EXPECT_EQ(key_queries, 1);
}

TEST_F(Encoding, WithoutAGetterTheContextIsInTheSystemsThreadSlot) {
  getter = nullptr;
  // The slot now names a real thread slot of the system, which the library has to read by itself.
  // The second call finds the context there and makes no other.
  slot = newThreadSlotHolding(&context);
  EXPECT_EQ(halyx_log_thread_context(), &context);
  EXPECT_EQ(halyx_log_thread_context(), &context);
  EXPECT_EQ(contexts_made, 1);
}

TEST_F(Encoding, TheHooksRecordTheirCallerEvenWhenTheHostHasAWriter) {
  registration.version = 3;
  // Hook records must go to the buffer; reaching the writer fails the test.
  registration.writeRecord = [](const char*, const void*, uint32_t, uint32_t) { ADD_FAILURE(); };
  HALYX_SharedLibraryRegistrationCallbackV2(&registration);
  // Kept as a function pointer because the record holds the address of its caller, low word first.
  // That address must lie near the start of this function.
  void (*const entering)() = [] { halyx_client_enter_hook(); };
  const Words words = record(entering);
  ASSERT_THAT(words, ElementsAre(testing::_, testing::_, 1));
  const auto distance =
      static_cast<int64_t>((uint64_t{words[1]} << 32 | words[0]) - reinterpret_cast<uintptr_t>(entering));
  EXPECT_LT(std::abs(distance), 4096);
  // Both hooks raise the flag, so it is cleared here to show that the exit does so as well.
  EXPECT_EQ(std::exchange(hook_flag, 0), 1);
  EXPECT_THAT(record(halyx_client_exit_hook), ElementsAre(testing::_, testing::_, 2));
  EXPECT_EQ(hook_flag, 1);
}

}  // namespace
