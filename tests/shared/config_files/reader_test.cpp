/*
 * Checks how the text of a config file becomes a tree of nodes and attributes: statements, line
 * handling, values, options, errors and macros. Most tests are tables of a text, the tree expected
 * from it and the messages, run by expectReads() or expectFails() on a new document per text.
 * Options go in through prepare, which is applied to each such document before its read and stays
 * set until it is assigned again. Tests that need several reads into one document build it
 * themselves.
 */
#include "reading.h"
#include "support/taken.h"

namespace {

using namespace std::string_literals;
using Reader = Reading;

std::string parseError(int line, const std::string& message) {
  return "E: \"f\", " + (line ? "line " + std::to_string(line) : "At end of source") + ": parse error: " + message;
}

TEST_F(Reader, Statements) {
  // A dotted name holds for one statement only, so the c after a.b = 1 lands in the outer node.
  // Naming a again reopens the same node, where x takes the new value in its old place, but each
  // unnamed block makes a new node. A value may follow on a later line.
  expectReads({
      {"", ""},
      {"a { b = 1 c = 2 }", "a{b=1 c=2}"},
      {"a.b = 1 c = 2\nd = 3", "d=3 a{b=1 c=2}"},
      {"a.\nb = 1", "b=1 a{}"},
      {"a.b =\n\n1 c = 2", "c=2 a{b=1}"},
      {"o { a.b {\nx = 1\n} y = 2 }", "o{y=2 a{b{x=1}}}"},
      {"{ x = 1 } { x = 2 } .x = 3", "{x=1} {x=2} {x=3}"},
      {"a { x = 1 } b { } a { y = 2 x = \"s\" }", "a{x=\"s\" y=2} b{}"},
      {";; a { ; ignored } ; \"b c\" { \"d\\x41\" = 1 } 7/x = 2", "7/x=2 a{} b c{dA=1}"},
  });
}

TEST_F(Reader, LinesAndComments) {
  // A backslash at the end of a line joins the next one to it, even in a comment, which then
  // swallows a = 1. A lone carriage return ends a line, null bytes are dropped, and an open string
  // closes at the end of its line. The s suffix keeps the null bytes in the test's text.
  expectReads({
      {"a = 1 # b = 2\n\t# c = 3\nd = \"#\"", "a=1 d=\"#\""},
      {"a = 1\\\n2\\\n3\nb = 4\\\n", "a=123 b=4"},
      {"# comment \\\na = 1\nb = 2", "b=2"},
      {"a = 1\rb = 2\r\rc = 3\r", "a=1 b=2 c=3"},
      {"a\0b = 1\0002"s, "ab=12"},
      {"a = \"open\nb = 1", "a=\"open\" b=1"},
  });
  expectFails({{"a = \\\n1\n\nb \\\n!", "a=1", parseError(4, "unknown operator sequence \"!\" ")}});
}

TEST_F(Reader, Values) {
  // Unquoted words need only begin with yes, no, on or off, so "only" is 1 and "none" is 0. Digits
  // that fit in 32 bits give a 32-bit value, so 0xFFFFFFFF is -1, and longer ones a 64-bit value.
  // The width follows the digits before the sign is applied: -0xffffffff80000000 is 2147483648 but
  // stays 64-bit. += joins texts and extends lists, but on a number it adds a second attribute of
  // that name.
  expectReads({
      {"a = yes b = Off c = TRUE d = False e = on f = no", "a=1 b=0 c=1 d=0 e=1 f=0"},
      {"a = yesterday b = only c = none d = offset", "a=1 b=1 c=0 d=0"},
      {"a = 0x10 b = 010 c = 12abc d = 4K e = 0x f = 09", "a=16 b=8 c=12 d=4 e=0 f=0"},
      {"a = 0xFFFFFFFF b = 0x100000000 c = 0xFFFFFFFFFFFFFFFF", "a=-1 b=4294967296L c=-1L"},
      {"a = - 5 b = -5 c = -0x100000000 d = -2147483648 e = -0xffffffff80000000",
       "a=-5 b=-5 c=-4294967296L d=-2147483648 e=2147483648L"},
      {"x = 1 x += 2 x += 0x100000000 x = 3", "x=3 x=2 x=4294967296L"},
      {"s = \"ab\" s += \"cd\" s += 5", "s=\"abcd\" s=5"},
      {"l = {\"a\", \"b\"\n, \"c\"\n} l += {\"d\"}", R"(l=["a","b","c","d"])"},
      {R"(l = {"a", "b"} l = {"d"} m = 1 m += {"e"})", R"(l=["d"] m=["e"])"},
      // A text appended to a list of texts is its next element; the list is not lost.
      {R"(u = {"a", "b"} u += "c" u += {"d"} u += "e")", R"(u=["a","b","c","d","e"])"},
      {R"(e = { } f = {} g = {"a"} g += { } h = 1 h = {  } i += { })", "e=[] f=[] g=[\"a\"] h=[] i=[]"},
      // The largest numbers of 64 bits stay as they are, as do leading zeros.
      {"a = 18446744073709551615 b = 0xFFFFFFFFFFFFFFFF c = 01777777777777777777777", "a=-1L b=-1L c=-1L"},
      {"a = 0x000000000000000000000012 b = 000000000000000000000000000017", "a=18 b=15"},
  });
}

// A number beyond 64 bits is no number, however it is written.
TEST_F(Reader, NumbersTooLargeFor64BitsAreErrors) {
  // 18446744073709551616 is 2 to the power of 64, the first number that does not fit. Leading
  // zeros do not count towards the size, but the digits after them do.
  expectFails({
      {"a = 1\nb = 18446744073709551616", "a=1", parseError(2, "number too large")},
      {"b = 0x10000000000000000", "", parseError(1, "number too large")},
      {"b = 0x00000000000000001ffffffffffffffff", "", parseError(1, "number too large")},
      {"b = 02000000000000000000000", "", parseError(1, "number too large")},
      {"b = - 99999999999999999999", "", parseError(1, "number too large")},
  });
  prepare = [](ut_attr_file& d) { d.setSizeSuffixes(true); };
  // The limit applies after scaling: 0x3FFFFFFFFFFFFF is 2^54 - 1, and times 1024 that is 2^64 -
  // 1024, which reads as -1024. One more, as in the failing case below, reaches 2^64.
  expectReads({{"a = 0x3FFFFFFFFFFFFFK b = 0xFFFFFFFFFFFM", "a=-1024L b=-1048576L"}});
  expectFails({
      {"a = 0x40000000000000K", "", parseError(1, "number too large")},
      {"a = 0x100000000000m", "", parseError(1, "number too large")},
  });
}

// An element of an integer list keeps the 32-bit conversion (all ones above 32 bits), but beyond 64 bits it is no
// number either.
TEST_F(Reader, ListElementsTooLargeFor64BitsAreErrors) {
  prepare = [](ut_attr_file& d) { d.setIntegerLists(true); };
  // The sign is applied after the conversion to all ones, so - 0x100000000 becomes 1.
  expectReads({
      {"n = { 0x100000000, 18446744073709551615, - 0x100000000, 0xFFFFFFFFFFFFFFFF, 01777777777777777777777 }",
       "n=[-1,-1,1,-1,-1]"},
      {"n = { 0x000000000000000000000012, 000000000000000000000000000017 }", "n=[18,15]"},
  });
  expectFails({
      {"n = { 1, 18446744073709551616 }", "n=[1]", parseError(1, "number too large")},
      {"n = { 0x10000000000000000 }", "", parseError(1, "number too large")},
      {"n = { 1, - 99999999999999999999 }", "n=[1]", parseError(1, "number too large")},
      {"n = { 1\n, 0x00000000000000001ffffffffffffffff }", "n=[1]", parseError(2, "number too large")},
      {"n = { 2 } n += { 02000000000000000000000, 3 }", "n=[2]", parseError(1, "number too large")},
      {"n = { 99999999999999999999abc }", "", parseError(1, "number too large")},
      {"%define N 18446744073709551616\nn = { 1, ${N} }", "n=[1]", parseError(2, "number too large")},
  });
}

TEST_F(Reader, Options) {
  prepare = [](ut_attr_file& d) { d.setSizeSuffixes(true); };
  // 8192M is 2^33 and needs 64 bits, while 4095M is 0xFFF00000, which fits in 32 and reads as
  // -1048576. G is no suffix here, so 1G is 1.
  expectReads({{"a = 4K b = 8192M c = -1m d = 1G e = 4095M", "a=4096 b=8589934592L c=-1048576 d=1 e=-1048576"}});

  prepare = [](ut_attr_file& d) { d.setStringsOnly(true); };
  // With this option even a number, yes and { are kept as text, so += joins x/y to 0x10.
  expectReads({{"a = 0x10 b = yes c = \"q\\t\" d = { a += x/y", "a=\"0x10x/y\" b=\"yes\" c=\"q\t\" d=\"{\""}});

  prepare = [](ut_attr_file& d) { d.setIntegerLists(true); };
  // The first element decides the kind of list, so texts are still accepted. 4K is 4, because this
  // prepare replaced the one that turned size suffixes on.
  expectReads({{"n = { 1, -2, 0x10 } n += { 4K } s = { \"a\" }", "n=[1,-2,16,4] s=[\"a\"]"}});
  expectReads({{"n = { } n += { 1 } m = { }", "n=[1] m=[]"}});
  expectFails({
      {"n = { 1, \"a\" }", "n=[1]", parseError(1, "expected an integer")},
      {"n = { -\n1 }", "", parseError(1, "unexpected end of line")},
  });
}

TEST_F(Reader, AnErrorEndsTheReadAndKeepsWhatWasStored) {
  // The operator must stand on the same line as the name, and a list may break before a comma or
  // its closing brace, but not after { or a comma. Elements read before the error stay in the
  // list. Unlike "only" for on, "falsehood" does not pass for false.
  expectFails({
      {"a = 1\n= 2\nb = 3", "a=1", parseError(2, "empty attribute name")},
      {"a =\n", "", parseError(0, "empty attribute value")},
      {"a\n= 1", "", parseError(1, "unexpected end of line")},
      {"a = -\n1", "", parseError(1, "unexpected end of line")},
      {"a = {\n\"x\" }", "", parseError(1, "unexpected end of line")},
      {"a = { \"x\",\n\"y\" }", "a=[\"x\"]", parseError(1, "unexpected end of line")},
      {"a = { }\n}", "a=[]", parseError(2, "unexpected '}'")},
      {"a = {\n}", "", parseError(1, "unexpected end of line")},
      {"a = { , \"x\" }", "", parseError(1, "expected a string")},
      {"a = { 1 }", "", parseError(1, "expected a string")},
      {"a = { \"x\" \"y\" }", "a=[\"x\"]", parseError(1, "expected '}'")},
      {"a { b = 1\n", "a{b=1}", parseError(0, "expected '}'")},
      {"a { } }", "a{}", parseError(1, "unexpected '}'")},
      {"a bcd = 1", "", parseError(1, "unknown operator sequence \"bc\" ")},
      {"a -= 1", "", parseError(1, "unknown operator sequence \"-=\" ")},
      {"a = maybe", "", parseError(1, "")},
      {"a = falsehood", "", parseError(1, "")},
      {"${}", "", "E: macro not defined() ...\n" + parseError(1, "")},
  });
}

TEST_F(Reader, TheFileReadLastWins) {
  ut_attr_file document("test", nullptr, false);
  ASSERT_TRUE(read(document, "a { b = 1 c = 2 }"));
  EXPECT_EQ(taken(document.findChild("a")->fullName(true)), dir.path("f") + ":a");
  ASSERT_TRUE(read(document, "z { } a { b = \"new\" }"));
  // The second read merges into the first: b is replaced, c survives, and z is added after a.
  EXPECT_EQ(treeOf(document), "a{b=\"new\" c=2} z{}");
  EXPECT_EQ(taken(document.findChild("a")->fullName(true)), "a");
}

TEST_F(Reader, AMissingFileFailsSilentlyAndIsRemembered) {
  ut_attr_file document("test", nullptr, false);
  EXPECT_EQ(messagesOf([&] { EXPECT_FALSE(document.read(dir.path("none").c_str())); }), "");
  EXPECT_TRUE(document.includedFiles()->empty());
  EXPECT_TRUE(read(document, "a = 1"));
  // The flag left by the missing file is not cleared by a later read that succeeds.
  EXPECT_TRUE(document.hadError());
}

TEST_F(Reader, ReadIntoStaysWithinItsNode) {
  ut_attr_file document("test", nullptr, false);
  ut_attr_node* node = document.addChild("n");
  const std::string path = dir.write("f", "a { x = 1 }\ny = 2\n}\nz = 3");
  messagesOf([&] { EXPECT_FALSE(document.readInto(path.c_str(), node)); });
  EXPECT_EQ(treeOf(document), "n{y=2 a{x=1}}");
}

TEST_F(Reader, Macros) {
  prepare = [](ut_attr_file& d) { d.defineMacro("DOC", "doc"); };
  // Macros are expanded at use, so S may refer to N before N is defined. Within a string an
  // unknown $NONE stays as written and \$ gives a plain $. A %define in the file hides the
  // document's DOC, and %undef removes only the file's own, after which DOC is "doc" again.
  expectReads({
      {"%define S a { b = ${N} } # c = 1\n%define N 5\n${S} d = ${N}", "d=5 a{b=5}"},
      {"%define E\n${E}\na = ${E} 1 ${E}", "a=1"},
      {"a = \"$DOC/${DOC}s $NONE $ ${ \\$DOC\"", "a=\"doc/docs $NONE $ ${ $DOC\""},
      {"%define V \"DOC\" ${DOC} ${NONE} 0x1F c:\\new\na = \"$V\"", "a=\"\"doc\" doc ${NONE} 0x1F c:\\new\""},
      {"%define DOC own\na = \"$DOC\"\n%undef DOC\n%undef DOC\nb = \"$DOC\"", "a=\"own\" b=\"doc\""},
      {"a = \"$__VARNO_HOST__\"", "a=\"win64\""},
  });
  // The read goes on, and then fails.
  expectFails({
      {"%define E\na ${E}\n= 1", "", parseError(3, "unexpected end of line")},
      {"${NONE} = \"${NONE}\"", "NONE=\"NONE\"", "E: macro not defined(NONE) ...\nE: macro not defined(NONE) ..."},
      {"%define SELF ${SELF}\n${SELF} = 1", "SELF=1",
       "E: \"f\", line 2: error: macro recursion detected for: \"SELF\""},
      {"%define A (B)\n%define B A\na = \"$A\"", "a=\"(A)\"",
       "E: \"f\", line 3: error: macro recursion detected for: \"A\""},
  });
}

TEST_F(Reader, ImportedMacrosYieldToTheDocuments) {
  ut_attr_file document("test", nullptr, false);
  document.defineMacroInt("A", -1);
  ASSERT_TRUE(read(document, "%define B 2"));
  // Without the import option, macros defined by a file are gone once its read is over.
  EXPECT_EQ(document.macroValue("B", false), nullptr);

  document.setImportMacros(true);
  // The stray } makes the read fail on purpose: B is imported all the same, and A keeps the
  // document's value.
  ASSERT_FALSE(read(document, "%define A 1\n%define B 2\n}"));
  EXPECT_STREQ(document.macroValue("A", false), "-1");
  EXPECT_STREQ(document.macroValue("B", false), "2");
}

}  // namespace
