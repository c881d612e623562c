#include <random>

#include "reading.h"
#include "shared/view_path/operations.h"

namespace {

class Writer : public Reading {
 protected:
  Writer() {
    document.addInt32("top", -7);
    ut_attr_node* a = document.addChild("a");
    a->addString("two words", "tab\t\"q\"");
    a->addString("none", nullptr);
    a->addInt64("big", -2);
    ut_attr_node* b = a->addChild("b");
    b->addStringList("texts", "x");
    b->appendStringList("texts", nullptr);
    b->addInt32List("numbers", 1);
    b->appendInt32List("numbers", -2);
    a->addChild("");
  }

  std::string written() {
    EXPECT_TRUE(document.write(dir.path("out").c_str()));
    std::string text = dir.read("out");
    std::erase(text, '\r');
    return text;
  }

  ut_attr_file document{"test", &hooks, false};
};

void writePrefix(void*, FILE* file, const char* prefix, bool flat) {
  std::fprintf(file, "#%d[%s]\n", flat, prefix ? prefix : "null");
}

TEST_F(Writer, NestedForm) {
  hooks.write_header = writePrefix;
  EXPECT_EQ(written(), R"(#0[null]
top = -7
#0[]
a {
    "two words" = "tab\t\"q\""
    none = ""
    big = 0xfffffffffffffffe
#0[    ]
    b {
        texts = { "x", "" }
        numbers = { 1, -2 }
    }
#0[    ]
     {
    }
}
)");
}

TEST_F(Writer, FlatForm) {
  hooks.write_header = writePrefix;
  document.setStringsOnly(true);
  EXPECT_EQ(written(),
            "#1[null]\ntop=-7\n"
            "#1[]\na.two words=\"tab\t\\\"q\\\"\"\na.none=\"\"\na.big=0xfffffffffffffffe\n"
            "#1[a]\na.b.texts=...\na.b.numbers=...\n"
            "#1[a]\n");
}

TEST_F(Writer, Failures) {
  EXPECT_EQ(messagesOf([&] { EXPECT_FALSE(document.write(dir.path("absent/out").c_str())); }), "");

  const std::string path = dir.write("out", "");
  hooks.open = [](void*, const char* path, const char*) { return V_fopen(path, "r"); };
  EXPECT_EQ(messagesOf([&] { EXPECT_FALSE(document.write(path.c_str())); }), "E: failed when writing " + path);
}

TEST_F(Writer, FurtherNumbersOfANameReadBackAsFurtherRecords) {
  ut_attr_file original("original", nullptr, false);
  ASSERT_TRUE(read(original, "x = 1 x += 2 x += 0x100000000 y = \"s\" y += 5 a { x = 3 x += 4 }"));
  const std::string path = dir.path("out");
  ASSERT_TRUE(original.write(path.c_str()));
  std::string text = dir.read("out");
  std::erase(text, '\r');
  EXPECT_EQ(text, "x = 1\nx += 2\nx += 0x100000000\ny = \"s\"\ny += 5\na {\n    x = 3\n    x += 4\n}\n");

  ut_attr_file copy("copy", nullptr, false);
  ASSERT_TRUE(copy.read(path.c_str()));
  EXPECT_EQ(treeOf(copy), "x=1 x=2 x=4294967296L y=\"s\" y=5 a{x=3 x=4}");
}

// Reading takes a number up to 0xffffffff for an int32, and a list needs no element. An int64 keeps its value, and
// its kind unless it fits in 31 bits.
TEST_F(Writer, NumbersAndEmptyListsReadBackAsTheyWere) {
  ut_attr_file original("original", nullptr, false);
  for (const auto& [name, value] : {std::pair{"a", int64_t{0x8000'0000}},
                                    {"b", int64_t{0xffff'ffff}},
                                    {"c", int64_t{0x7fff'ffff}},
                                    {"d", int64_t{0x1'0000'0000}},
                                    {"e", int64_t{-1}},
                                    {"f", INT64_MIN}}) {
    original.addInt64(name, value);
  }
  original.addStringList("s", "x");
  original.setStringListFrom("s", nullptr);
  original.addInt32List("n", 1);
  original.setInt32ListFrom("n", nullptr);
  original.addInt64("z", 0);
  const std::string path = dir.path("out");
  ASSERT_TRUE(original.write(path.c_str()));
  std::string text = dir.read("out");
  std::erase(text, '\r');
  EXPECT_EQ(text,
            "a = -0xffffffff80000000\nb = -0xffffffff00000001\nc = 0x7fffffff\nd = 0x100000000\n"
            "e = 0xffffffffffffffff\nf = 0x8000000000000000\ns = { }\nn = { }\nz = 0x0\n");

  for (const bool integer_lists : {false, true}) {
    ut_attr_file copy("copy", nullptr, false);
    copy.setIntegerLists(integer_lists);
    EXPECT_EQ(messagesOf([&] { EXPECT_TRUE(copy.read(path.c_str())); }), "");
    EXPECT_EQ(treeOf(copy),
              "a=2147483648L b=4294967295L c=2147483647 d=4294967296L e=-1L f=-9223372036854775808L s=[] n=[] z=0");
    EXPECT_EQ(copy.getInt64("a", 0, false), 0x8000'0000);
    const ut_attr* list = copy.findAttr("n");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ut_attr_node::attrKind(list), integer_lists ? kAttrInt32List : kAttrStringList);
  }
}

// Reading these texts would expand macros, end lines or, on Windows, end the file, were they written as they are.
TEST_F(Writer, TextsThatReadingWouldChangeAreEscaped) {
  const std::string path = dir.path("out");
  const auto writtenAndReadBack = [&](ut_attr_file& original, bool flat) {
    original.setStringsOnly(flat);
    EXPECT_TRUE(original.write(path.c_str()));
    ut_attr_file copy("copy", nullptr, false);
    copy.setStringsOnly(flat);
    copy.defineMacro("X", "x");
    copy.defineMacro("Y", "y");
    EXPECT_EQ(messagesOf([&] { EXPECT_TRUE(copy.read(path.c_str())); }), "");
    EXPECT_EQ(treeOf(copy), treeOf(original));
    std::string text = dir.read("out");
    std::erase(text, '\r');
    return text;
  };

  ut_attr_file nested("nested", nullptr, false);
  nested.addString("s", "${X}$Y $\\$Y\x1a");
  nested.addChild("n$Y\n\r")->addStringList("l", "$X\n");
  EXPECT_EQ(writtenAndReadBack(nested, false),
            "s = \"\\${X}\\$Y \\$\\\\\\$Y\\032\"\n\"n\\$Y\\n\\r\" {\n    l = { \"\\$X\\n\" }\n}\n");

  ut_attr_file flat("flat", nullptr, false);
  flat.findOrAddChild("a")->addString("s", "${X}\n$Y\r\x1a\t");
  EXPECT_EQ(writtenAndReadBack(flat, true), "a.s=\"\\${X}\\n\\$Y\\r\\032\t\"\n");
}

std::string randomText(std::mt19937& random, int lowest) {
  std::string text(random() % 8, '\0');
  for (char& c : text) {
    c = static_cast<char>(random() % 2 ? "\"'\\#%{}$x0 "[random() % 11] : lowest + random() % (256 - lowest));
  }
  return text;
}

// Above 32 bits, from 2^31 to 2^32 - 1, or at an end of the range. Those from 0 to 2^31 - 1 are left out: they read
// back as int32 values.
int64_t randomInt64(std::mt19937& random, int32_t number) {
  constexpr int64_t kEnds[] = {INT64_MIN, INT64_MIN + 1, INT64_MAX, -1, INT32_MIN, 0x8000'0000, 0xffff'ffff};
  switch (random() % 3) {
    case 0: return (int64_t{number} | 1) * 0x1'0000'0000 + random() % 1000;
    case 1: return 0x8000'0000 + static_cast<int64_t>(random() % 0x8000'0000);
    default: return kEnds[random() % std::size(kEnds)];
  }
}

void fillRandomly(ut_attr_node& node, std::mt19937& random, int depth) {
  for (int i = random() % 6; i > 0; --i) {
    const std::string name = randomText(random, 1) + std::to_string(i);
    const auto number = static_cast<int32_t>(random());
    switch (random() % 5) {
      case 0: node.setString(name.c_str(), randomText(random, 1).c_str()); break;
      case 1:
        node.setInt32(name.c_str(), number);
        if (number % 2) node.addInt64(name.c_str(), int64_t{number | 1} << 32);
        break;
      case 2: node.setInt64(name.c_str(), randomInt64(random, number)); break;
      case 3:
        for (int n = 0; n < i; ++n) node.appendStringList(name.c_str(), randomText(random, 1).c_str());
        if (random() % 4 == 0) node.setStringListFrom(name.c_str(), nullptr);
        break;
      default:
        for (int n = 0; n < i; ++n) node.appendInt32List(name.c_str(), number >> (8 * n % 32));
        if (random() % 4 == 0) node.setInt32ListFrom(name.c_str(), nullptr);
    }
  }
  for (int i = depth > 0 ? random() % 4 : 0; i > 0; --i) {
    fillRandomly(*node.findOrAddChild(randomText(random, ' ').c_str()), random, depth - 1);
  }
}

TEST_F(Writer, GeneratedTreesReadBackUnchanged) {
  const std::string path = dir.path("out");
  for (unsigned seed = 0; seed < 200; ++seed) {
    std::mt19937 random(seed);
    ut_attr_file original("original", nullptr, false);
    fillRandomly(original, random, 3);
    ASSERT_TRUE(original.write(path.c_str()));

    ut_attr_file copy("copy", nullptr, false);
    copy.setIntegerLists(true);
    ASSERT_TRUE(copy.read(path.c_str())) << seed;
    ASSERT_EQ(treeOf(copy), treeOf(original)) << seed;
  }
}

}  // namespace
