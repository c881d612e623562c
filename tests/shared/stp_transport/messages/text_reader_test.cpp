/*
 * Feeds short texts to the readers and checks both the value returned and where the message stands
 * afterwards. A lookup starts at the next unread field and stays within the current structure or
 * array; begin and end calls move between levels, and the caller keeps a saved pointer for each
 * open one. Absent or malformed input gives zero, null or an empty text rather than an error. The
 * TextScan cases test the value skipper beneath this, on which finding the next field depends.
 * Bodies made by receivedWith end without padding or a closing word, to show that reading stops
 * with the packet.
 */
#include "shared/stp_transport/messages/text_reader.h"

#include <gmock/gmock.h>

#include <optional>

#include "packets.h"
#include "support/stderr_of.h"
#include "support/taken.h"

namespace {

using testing::HasSubstr;

// The text that one of the in-place readers points to.
template <typename Reader, typename... Name>
std::string textOf(Reader read, STPReceivedMessage& message, Name... name) {
  // A reader that failed to set the length would leave -1, which as a size is too large for any
  // string, so the test would fail instead of passing by luck.
  int length = -1;
  const char* text = read(&message, name..., &length);
  return {text, static_cast<size_t>(length)};
}

TEST(TextReader, ReadsNumbers) {
  // The narrow reader keeps the low 32 bits (0x100000005 gives 5), while a number beyond 64 bits
  // stops at the maximum. A leading zero does not mean octal, and reading ends at the first
  // character that does not fit: +010f is 10, and 0X10 is 0 because only a small x makes a prefix.
  // Names must match whole and in case, so neither aa nor A answers to a.
  const struct {
    const char* text;
    uint32_t narrow;
    uint64_t wide;
  } cases[] = {
      {"a:0x000000000 ", 0, 0},
      {"a:  0xaBcDeF ", 0xABCDEF, 0xABCDEF},
      {"a:0x100000005 ", 5, 0x100000005},
      {"a:0x1ffffffffffffffff ", UINT32_MAX, UINT64_MAX},
      {"a:4294967296 ", 0, 0x100000000},
      {"a:-0x10 ", 0xFFFFFFF0, 0xFFFFFFFFFFFFFFF0},
      {"a:+010f ", 10, 10},
      {"a:0X10 ", 0, 0},
      {"a:\"5\" ", 0, 0},
      {"aa:5 A:6 ", 0, 0},
  };
  for (const auto& [text, narrow, wide] : cases) {
    // Two messages are needed because the first read uses the field up.
    STPReceivedMessage first(text);
    STPReceivedMessage second(text);
    EXPECT_EQ(stp_ascii_get_u32(&first, "a"), narrow) << text;
    EXPECT_EQ(stp_ascii_get_u64(&second, "a"), wide) << text;
  }
}

TEST(TextReader, ReadsStrings) {
  // An absent field, null and a value without quotes all differ from the empty string. Of the
  // escapes here, \n becomes a newline and the others just lose their backslash, so \t yields a t.
  // A string cut off by the end of the packet is still decoded, unless its last byte is a lone
  // backslash: then the text comes back undecoded.
  const struct {
    const char* body;
    std::optional<std::string> text;
  } cases[] = {
      {R"(s:"" )", ""},
      {R"(s:"a\n\"b\"\\\t }" )", "a\n\"b\"\\t }"},
      {"s:null ", std::nullopt},
      {"s:0x5 ", std::nullopt},
      {"t:\"x\" ", std::nullopt},
      // The packet ends here, without a NUL.
      {R"(s:"open\n)", "open\n"},
      {R"(s:"open\n\)", R"(open\n\)"},
      {"s:nul", std::nullopt},
  };
  for (const auto& [body, text] : cases) {
    STPReceivedMessage message = receivedWith(body);
    EXPECT_EQ(taken(stp_ascii_get_string(&message, "s")), text) << body;
    // Looking further must end at the packet's last byte, even when the string before it was never
    // closed.
    EXPECT_EQ(stp_ascii_find_field(&message, "next"), nullptr) << body;
  }
}

TEST(TextReader, AFieldReadInOrderIsUsedUpAndOneReadOutOfOrderIsNot) {
  STPReceivedMessage message("a:1 s:null t:\"x\" b:2 c:3 :4 ");
  EXPECT_EQ(stp_ascii_get_u32(&message, "a"), 1u);
  EXPECT_EQ(taken(stp_ascii_get_string(&message, "s")), std::nullopt);
  EXPECT_EQ(taken(stp_ascii_get_string(&message, "t")), "x");
  EXPECT_STREQ(message.next_field, "b:2 c:3 :4 ");

  // The field a now lies behind next_field and is gone. Reading c skips over b without moving
  // next_field, so b can still be read, and then c once more, this time in order.
  EXPECT_EQ(stp_ascii_get_u32(&message, "a"), 0u);
  EXPECT_EQ(stp_ascii_get_u32(&message, "c"), 3u);
  EXPECT_EQ(stp_ascii_get_u32(&message, ""), 4u);
  EXPECT_EQ(stp_ascii_get_u32(&message, "b"), 2u);
  EXPECT_EQ(stp_ascii_get_u32(&message, "c"), 3u);
}

TEST(TextReader, TheMessageNameHidesTheFirstFieldUntilItIsTaken) {
  STPReceivedMessage message("detect  a:1 b:2 ");
  EXPECT_EQ(stp_ascii_get_u32(&message, "a"), 0u);
  // Peeking leaves the word in place; the call after it takes the word and so uncovers a.
  EXPECT_EQ(textOf(stp_ascii_peek_word, message), "detect");
  EXPECT_EQ(stp_ascii_get_word_next(&message), "detect");
  EXPECT_EQ(stp_ascii_get_u32(&message, "a"), 1u);
}

TEST(TextReader, WordsAndRawStringsAreReadInPlace) {
  STPReceivedMessage message = receivedWith(R"(name:server fmt:"a\n:%num% " "next" n:5 open:"to the end)");
  EXPECT_EQ(stp_ascii_get_word(&message, "absent"), "");
  int length = 0;
  // With a length argument the result points into the packet, here just behind the five characters
  // of "name:". Such text has no NUL of its own, so the length is the only sign of its end.
  EXPECT_EQ(stp_ascii_get_word(&message, "name", &length), stp_ascii_get_body(&message) + 5);
  EXPECT_EQ(length, 6);
  // Raw text keeps its escapes: the backslash and the n remain two characters, and the blank
  // before the quote counts.
  EXPECT_EQ(textOf(stp_ascii_get_raw_string, message, "fmt"), R"(a\n:%num% )");
  EXPECT_EQ(textOf(stp_ascii_parse_raw_string, message), "next");
  EXPECT_EQ(textOf(stp_ascii_get_raw_string, message, "n"), "");
  EXPECT_EQ(textOf(stp_ascii_get_raw_string, message, "open"), "to the end");
  EXPECT_EQ(stp_ascii_get_word_next(&message), "");
}

TEST(TextReader, LookupsStayOnTheirLevel) {
  // There is an x in a string, in inner, in outer and behind outer, so a lookup on the wrong level
  // returns a recognizable wrong number. The quoted brace in unread must not close outer when its
  // end is sought.
  STPReceivedMessage message(R"(q:"x:9 " outer:{ inner:{ x:1  } base:{ 0x000001000  } x:2 unread:"}"  } x:3 y:4 )");
  char* outside = nullptr;
  char* saved = nullptr;
  stp_ascii_get_struct_begin(&message, &outside, "outer");
  // This x is read out of order, with inner and base still before it, which is why base can be
  // opened afterwards.
  EXPECT_EQ(stp_ascii_get_u32(&message, "x"), 2u);
  EXPECT_EQ(stp_ascii_get_u32(&message, "y"), 0u);

  stp_ascii_get_struct_begin(&message, &saved, "base");
  EXPECT_EQ(stp_ascii_get_u32(&message, "unread"), 0u);
  EXPECT_EQ(stp_ascii_parse_u64(&message), 0x1000u);
  stp_ascii_get_struct_end(&message, &saved);

  stp_ascii_get_struct_end(&message, &outside);
  EXPECT_STREQ(stp_ascii_get_cursor(&message), " x:3 y:4 ");
  EXPECT_EQ(stp_ascii_get_u32(&message, "x"), 3u);
}

TEST(TextReader, AnAbsentStructureOrArrayReadsLikeAnEmptyOne) {
  // The second text has both fields, but with values of another kind: a number, and a string that
  // merely contains a bracket.
  for (const char* text : {"x:7 ", "s:0x1 a:\"[\" x:7 "}) {
    STPReceivedMessage message(text);
    char* saved = nullptr;
    stp_ascii_get_struct_begin(&message, &saved, "s");
    // The x outside must stay hidden here, or a missing structure would take its values from the
    // enclosing level. The end call makes it visible again.
    EXPECT_EQ(stp_ascii_get_u32(&message, "x"), 0u);
    stp_ascii_get_struct_end(&message, &saved);
    EXPECT_EQ(stp_ascii_get_array_begin(&message, &saved, "a"), 0);
    EXPECT_EQ(stp_ascii_parse_u32(&message), 0u);
    stp_ascii_get_array_end(&message, &saved);
    EXPECT_EQ(stp_ascii_get_u32(&message, "x"), 7u);
  }
}

TEST(TextReader, ReadsElementsInTurnAndLeavesTheUnannouncedOnes) {
  // The list announces three elements and holds four, and its inner array announces two and holds
  // three. The end calls have to skip what was not read: more, the 6 and 7, and finally 0x9.
  STPReceivedMessage message("list:(0x3 )[ { id:0x1 more:{ a:1  }  } (02 )[ 5 6 7  ] { id:0x2  } 0x9  ] after:8 ");
  char* outside = nullptr;
  char* saved = nullptr;
  EXPECT_EQ(stp_ascii_get_array_begin(&message, &outside, "list"), 3);

  stp_ascii_get_elem_struct_begin(&message, &saved);
  EXPECT_EQ(stp_ascii_get_u32(&message, "id"), 1u);
  stp_ascii_get_struct_end(&message, &saved);

  EXPECT_EQ(stp_ascii_get_elem_array_begin(&message, &saved), 2);
  EXPECT_EQ(stp_ascii_parse_u32(&message), 5u);
  stp_ascii_get_array_end(&message, &saved);

  stp_ascii_get_elem_struct_begin(&message, &saved);
  EXPECT_EQ(stp_ascii_get_u32(&message, "id"), 2u);
  // Blanks before the closing brace do not count as content.
  EXPECT_TRUE(stp_ascii_at_level_end(&message));
  stp_ascii_get_struct_end(&message, &saved);

  EXPECT_FALSE(stp_ascii_at_level_end(&message));
  stp_ascii_get_array_end(&message, &outside);
  EXPECT_EQ(stp_ascii_get_u32(&message, "after"), 8u);
}

TEST(TextReader, AnAnnouncedCountIsNotTrustedBeyondThePacket) {
  // A count is limited by what the packet can hold, so 0x7fffffff before three elements gives 3.
  // Negative counts, counts above the int range and one whose parenthesis never closes give 0. The
  // last case keeps its 2 although no bracket follows, so a count alone does not prove that
  // elements are there.
  const struct {
    const char* body;
    int count;
  } cases[] = {
      {"a:(3)[1 2 3]", 3},          {"a:(0x7fffffff )[1 2 3]", 3},   {"a:(3)[1 2 3", 3},
      {"a:(0x80000000 )[ 1 ] ", 0}, {"a:(99999999999999)[ 1 ] ", 0}, {"a:(-1)[ 1 ] ", 0},
      {"a:(0x7fffffff", 0},         {"a:(0x2 ) no array here", 2},
  };
  for (const auto& [body, count] : cases) {
    STPReceivedMessage message = receivedWith(body);
    char* saved = nullptr;
    EXPECT_EQ(stp_ascii_get_array_begin(&message, &saved, "a"), count) << body;
  }
}

TEST(TextReader, WarnsOfElementsWithoutACount) {
  STPReceivedMessage message("empty:[  ] full:[ 0x5  ] ");
  char* saved = nullptr;
  EXPECT_EQ(stderrOf([&] { EXPECT_EQ(stp_ascii_get_array_begin(&message, &saved, "empty"), 0); }), "");
  stp_ascii_get_array_end(&message, &saved);
  EXPECT_THAT(stderrOf([&] { EXPECT_EQ(stp_ascii_get_array_begin(&message, &saved, "full"), 0); }),
              HasSubstr("unspecified stp ascii array size"));
  // The count is 0, yet the array has been entered and its elements can still be read.
  EXPECT_EQ(stp_ascii_parse_u32(&message), 5u);
}

TEST(TextReader, WholeArraysTakeEveryFormOfNumberAndTellWhenTheyRunShort) {
  const char* body = " 0xab 0x5 0x1234 0xCD  0xef 17 -1 0x12345678] 0x99";
  STPReceivedMessage narrow = receivedWith(body);
  // The filling shows that the two places left over are set to zero, not left alone. Numbers too
  // wide for a byte keep their low bits: 0x1234 gives 0x34 and -1 gives 0xFF. The bracket ends the
  // reading before 0x99.
  std::vector<uint8_t> bytes(10, 0xEE);
  EXPECT_EQ(stp_ascii_parse_elems(&narrow, bytes), 8);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0xAB, 5, 0x34, 0xCD, 0xEF, 17, 0xFF, 0x78, 0, 0}));

  STPReceivedMessage wide = receivedWith(body);
  std::vector<uint16_t> halves(3);
  std::vector<uint32_t> words(5);
  EXPECT_EQ(stp_ascii_parse_elems(&wide, halves), 3);
  // The second call goes on where the first stopped, at 0xCD, even though the element type
  // changes.
  EXPECT_EQ(stp_ascii_parse_elems(&wide, words), 5);
  EXPECT_EQ(halves, (std::vector<uint16_t>{0xAB, 5, 0x1234}));
  EXPECT_EQ(words, (Words{0xCD, 0xEF, 17, 0xFFFFFFFF, 0x12345678}));
}

TEST(TextReader, WalksALevel) {
  STPReceivedMessage message(" { a: 1 list:(0x1 )[ 0x2  ] \"v\" } b:3 ");
  stp_ascii_enter_struct_here(&message);
  // The first call has passed the brace and the cursor is at a field, so this one changes nothing.
  stp_ascii_enter_struct_here(&message);

  char* name = nullptr;
  EXPECT_EQ(*stp_ascii_next_field(&message, &name), '1');
  // The name is not cut out of the text, hence the explicit length.
  EXPECT_EQ(std::string(name, 2), "a:");
  EXPECT_EQ(*stp_ascii_next_field(&message, &name), '(');
  EXPECT_EQ(std::string(name, 5), "list:");
  // Moving on skips the whole value of list, its count and elements together. The next call meets
  // the closing brace and returns null instead of going on to b.
  EXPECT_STREQ(stp_ascii_next_value(&message), "\"v\" } b:3 ");
  EXPECT_EQ(stp_ascii_next_value(&message), nullptr);
  EXPECT_EQ(stp_ascii_next_field(&message, &name), nullptr);
  EXPECT_EQ(name, nullptr);
}

TEST(TextScan, SkipsOneValue) {
  const std::string filler(200, 'x');
  // A count and its array are one value. Within a bracket pair other closing brackets are ignored,
  // as are brackets in quotes and brackets or quotes in the middle of a word. A closing bracket
  // ends a word but is skipped when it comes first, so the scan still moves forward. Unclosed
  // values run to the end of the text.
  const struct {
    std::string value;
    const char* rest;
  } cases[] = {
      {"0x5  ", "next"},
      {"word", "} next"},
      {"]word", "]"},
      {R"("a \" \\"  )", "next"},
      {"(0x2 ) [ 1 2 ] ", "next"},
      {R"({ a:"}" b:[ } ] c:{ ] ( } } )", "next"},
      {R"([ "]" { ] } (])[ ] ] )", "next"},
      {R"([ a"b c{d e[f g(h ] )", "] } next"},
      {"[ " + filler + " \"]\" " + filler + "\" { " + filler + " ] } " + filler + "] ", "next"},
      {"[ { \"" + filler, ""},
      {"(0x2", ""},
      {"(0x2 )", ""},
      {"", ""},
  };
  for (const auto& [value, rest] : cases) {
    const std::string text = value + rest;
    // One form stops at the NUL, the other at a given end, and they have to agree.
    EXPECT_STREQ(stp_ascii_skip_value(text.c_str()), rest) << text;
    EXPECT_STREQ(stp_ascii_skip_value(text.c_str(), text.c_str() + text.size()), rest) << text;
  }
}

TEST(TextScan, SkipsAnyDepthOfNesting) {
  std::string opening;
  std::string closing;
  // Two million brackets are open at the deepest point; a scan that called itself for each would
  // run out of stack.
  for (int level = 0; level < 1'000'000; ++level) {
    opening += "{[";
    closing += "]}";
  }
  STPReceivedMessage closed = receivedWith("deep:" + opening + closing + " after:1");
  EXPECT_EQ(stp_ascii_get_u32(&closed, "after"), 1u);
  // Without the closing brackets, the rest of the packet belongs to deep, and after is not found.
  STPReceivedMessage open = receivedWith("deep:" + opening + " after:1");
  EXPECT_EQ(stp_ascii_get_u32(&open, "after"), 0u);
}

// A lookup that ran on through the later elements would also make a long list take quadratic time.
TEST(TextReader, AMalformedStructureOfAListKeepsToItself) {
  // The open parenthesis in the first structure must not swallow its brace, nor the stray one in
  // the second hide id. The plain word is no structure, but it counts as an element, so the
  // callback runs for it and reads 0.
  STPReceivedMessage message("list:(0x4 )[ { x:( } { y:)z id:0x2  } word { id:0x4  }  ] after:0x5 ");
  std::vector<uint32_t> ids;
  stp_ascii_for_each_struct(&message, "list", [&] { ids.push_back(stp_ascii_get_u32(&message, "id")); });
  EXPECT_EQ(ids, (std::vector<uint32_t>{0, 2, 0, 4}));
  EXPECT_EQ(stp_ascii_get_u32(&message, "after"), 5u);
}

}  // namespace
