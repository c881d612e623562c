#include <memory>

#include "reading.h"
#include "shared/core/allocation.h"
#include "shared/directories/program_directory.h"
#include "support/fresh_process.h"
#include "support/taken.h"

namespace {

class Tree : public Reading {
 protected:
  void load(const std::string& text) {
    root.setIntegerLists(true);
    ASSERT_TRUE(root.read(dir.write("f", text).c_str()));
  }

  std::string childNames() const {
    std::string names;
    for (const ut_attr_node* c = root.firstChild(false); c; c = c->nextSibling(false)) names += c->name();
    return names;
  }

  ut_attr_file root{"test", nullptr, false};
};

TEST_F(Tree, GettersLookAtTheFirstRecordOfTheName) {
  load(R"(x = "s" x += 5 neg = -2 big = 0x100000000 texts = {"a"} numbers = {3})");
  const std::string said = messagesOf([&] {
    EXPECT_STREQ(root.getString("x", "d"), "s");
    EXPECT_STREQ(root.getString("X", "d"), "d");
    EXPECT_EQ(root.getInt32("x", 9), 9);
    EXPECT_EQ(root.getInt32("big", 9), 9);
    EXPECT_EQ(root.getInt64("big", 9, false), 0x100000000);
    EXPECT_EQ(root.getInt64("neg", 9, false), -2);
    EXPECT_EQ(root.getInt64Required("neg", 9, true), 0xFFFFFFFE);
    EXPECT_TRUE(root.getBoolRequired("neg", false));
    EXPECT_FALSE(root.getBool("x", false));
    EXPECT_STREQ(root.getStringListRequired("texts")->text, "a");
    EXPECT_EQ(root.getInt32ListRequired("numbers")->value, 3);
    EXPECT_EQ(root.getStringList("x"), nullptr);
    EXPECT_EQ(root.getInt32List("texts"), nullptr);
    EXPECT_FALSE(root.hasAttr(nullptr));
  });
  EXPECT_EQ(said, "");
  EXPECT_FALSE(root.marks.missing);
}

TEST_F(Tree, NumbersInTexts) {
  const std::tuple<const char*, int32_t, int64_t> cases[] = {
      {"0x10", 16, 16},
      {"010", 8, 8},
      {"", 0, 0},
      {"12abc", 9, 9},
      {"0xFFFFFFFF", 9, 0xFFFFFFFF},
      {"4294967296", 9, 0x100000000},
      {"0xFFFFFFFFFFFFFFFF", 9, 9},
      // Beyond 64 bits a text spells no number, rather than one cut to fit.
      {"18446744073709551617", 9, 9},
      {"0x10000000000000001", 9, 9},
      {nullptr, 9, 9},
  };
  for (const auto& [text, narrow, wide] : cases) {
    root.setString("x", text);
    EXPECT_EQ(root.getInt32TextRequired("x", 9), narrow) << text;
    EXPECT_EQ(root.getInt64TextRequired("x", 9, false), wide) << text;
  }
  root.setInt32("x", -1);
  EXPECT_EQ(root.getInt32TextRequired("x", 9), -1);
  EXPECT_EQ(root.getInt64TextRequired("x", 9, true), 0xFFFFFFFF);
  EXPECT_FALSE(root.marks.missing);
}

TEST_F(Tree, RequiredGettersWarnEachTime) {
  load("a { n = -1 s = \"t\" b { big = 0x100000000 } }");
  const ut_attr_node* b = root.findPath("a", "b");
  const auto missing = [&](const std::string& kind, const std::string& name) {
    return "W: \"" + dir.path("f") + ":a.b\": is missing required " + kind + " attribute \"" + name + '"';
  };
  EXPECT_EQ(messagesOf([&] { EXPECT_EQ(b->getInt32Required("big", 9), 9); }), missing("int32", "big"));
  EXPECT_EQ(messagesOf([&] { EXPECT_EQ(root.getInt32RequiredIn("a", "b", "big", 9), 9); }), missing("int32", "big"));
  EXPECT_EQ(messagesOf([&] { b->getInt32TextRequired("big", 9); }), missing("str", "big"));
  EXPECT_EQ(messagesOf([&] { root.getStringRequiredIn("a", "b", nullptr, "d"); }), missing("str", ""));
  EXPECT_EQ(messagesOf([&] { b->getStringListRequired("x"); }), missing("str_list", "x"));
  EXPECT_EQ(messagesOf([&] { b->getInt32ListRequired("x"); }), missing("int32_list", "x"));
  EXPECT_EQ(messagesOf([&] { root.getInt64RequiredIn("a", "b", "x", 9); }), missing("int64", "x"));
  EXPECT_TRUE(b->marks.missing);

  EXPECT_EQ(messagesOf([&] { EXPECT_EQ(root.getInt32RequiredIn("a", "none", "x", 9), 9); }), "");
  EXPECT_EQ(root.getInt64In("a", "n", 9), -1);
  EXPECT_STREQ(root.getStringIn("a", "s", "d"), "t");
  EXPECT_TRUE(root.getBoolIn("none", "n", true));
}

TEST_F(Tree, TextsAsFileNamesAndQuoted) {
  load(R"(good = "c:\\tmp" bad = "c:\tmp")");
  EXPECT_EQ(messagesOf([&] { EXPECT_STREQ(root.getFilenameRequired("good", nullptr), "c:\\tmp"); }), "");
  EXPECT_EQ(messagesOf([&] { root.getFilename("bad", nullptr); }),
            "W: filename attribute \"bad\" appears to not have been backslashed \"c:\tmp\"");
  EXPECT_EQ(taken(root.getStringQuoted("good", nullptr)), R"("c:\\tmp")");
  EXPECT_EQ(taken(root.getStringEscaped("bad", nullptr)), R"(c:\tmp)");
}

TEST_F(Tree, SingleRecords) {
  for (const auto& [text, truth] :
       {std::pair{"  TRUE", true}, {"yes", true}, {"1", true}, {"true ", false}, {"y", false}}) {
    root.setString("x", text);
    EXPECT_EQ(root.attrBool(root.firstAttr()), truth) << text;
  }
  root.setInt64("x", 1);
  EXPECT_FALSE(root.attrBool(root.firstAttr()));
  EXPECT_EQ(root.attrInt32(root.firstAttr()), -1);
  int count = -1;
  EXPECT_EQ(root.attrStrings(root.firstAttr(), false, &count), nullptr);
  EXPECT_EQ(count, 0);

  load(R"(x = {"a", "b"})");
  const Owned<char*> copies(root.attrStrings(root.firstAttr(), true, &count));
  ASSERT_EQ(count, 2);
  EXPECT_EQ(taken(copies.get()[0]), "a");
  EXPECT_EQ(taken(copies.get()[1]), "b");
  EXPECT_EQ(copies.get()[2], nullptr);
  EXPECT_EQ(root.attrInt32List(root.firstAttr()), nullptr);

  load("n = {4, -5}");
  const ut_attr_int_elem* numbers = root.attrInt32List(root.findAttr("n"));
  ASSERT_NE(numbers, nullptr);
  ASSERT_NE(numbers->next, nullptr);
  EXPECT_EQ(numbers->value, 4);
  EXPECT_EQ(numbers->next->value, -5);
  EXPECT_EQ(numbers->next->next, nullptr);
}

TEST(AttrKinds, HaveTheirDisplayNames) {
  const char* const names[] = {"str", "int32", "str_list", "int32_list", "int64", ""};
  for (int kind = 0; kind < 6; ++kind) EXPECT_STREQ(ut_attr_kind_name(static_cast<ut_attr_kind>(kind)), names[kind]);
}

TEST_F(Tree, SettersKeepPlacesAndAcceptTheNodesOwnValues) {
  load(R"(a = "ab" b = 1 c = {"x", "y"} d = 2 e = {1, 2})");
  EXPECT_TRUE(root.appendString("a", root.getString("a", nullptr)));
  EXPECT_TRUE(root.appendString("b", "cd"));
  EXPECT_TRUE(root.setStringListFrom("c", root.getStringList("c")->next));
  EXPECT_TRUE(root.appendStringList("c", "z"));
  EXPECT_TRUE(root.setStringListFrom("d", nullptr));
  EXPECT_FALSE(root.setInt32ListFrom("f", nullptr));
  EXPECT_FALSE(root.setInt32ListFrom("g", root.getInt32List("e")));
  EXPECT_TRUE(root.setInt32ListFrom("e", nullptr));
  EXPECT_TRUE(root.appendInt32List("e", 7));
  EXPECT_EQ(treeOf(root), R"(a="abab" b="cd" c=["y","z"] d=0 e=[7] g=[1,2])");
}

TEST_F(Tree, RecordsKeepTheirOrderHoweverManyThereAre) {
  for (const int count : {3, 300}) {
    ut_attr_node node("n");
    for (int i = 0; i < 2 * count; ++i) node.addInt32(std::to_string(i % count).c_str(), i);
    EXPECT_EQ(node.getInt32("1", -1), 1);
    EXPECT_TRUE(node.removeAttr("1"));
    EXPECT_FALSE(node.removeAttr("none"));
    EXPECT_FALSE(node.setInt32("new", 7));
    EXPECT_EQ(node.getInt32("1", -1), count + 1);
    EXPECT_EQ(node.getInt32("2", -1), 2);
    EXPECT_EQ(node.getInt32("new", -1), 7);
    EXPECT_EQ(node.attrCount(), 2 * count);
  }
}

TEST_F(Tree, AddingAndRemovingChildren) {
  load("a { x = 1 } b { c.d { } } e { }");
  EXPECT_EQ(taken(root.findPath("b", "c", "d")->fullName(false)), "b.c.d");
  EXPECT_EQ(root.findPath("none", "c", "d"), nullptr);

  ut_attr_node stranger("a");
  EXPECT_EQ(root.removeChild(&stranger, true), &stranger);
  root.replaceChild(root.findChild("a")->name());
  const std::unique_ptr<ut_attr_node> b(root.removeChildNamed("b", false));
  EXPECT_EQ(treeOf(*b), "c{d{}}");
  EXPECT_EQ(treeOf(root), "e{} a{}");

  EXPECT_EQ(root.removeChildNamed("a", true), nullptr);
  ut_attr_node* second_e = root.addChild("e");
  EXPECT_EQ(root.findChild("e"), second_e);
  root.firstChild(false)->marks.hidden = true;
  root.addChild("f")->marks.hidden = true;
  EXPECT_EQ(root.firstChild(true), second_e);
  EXPECT_EQ(root.childCount(true), 1u);
  EXPECT_EQ(childNames(), "eef");
}

TEST_F(Tree, Reordering) {
  load("c { k = \"1\" j = \"y\" } a { } B { j = \"0\" } d { k = \"1\" j = \"x\" }");
  const auto sorted = [&](const char* key1, const char* key2, bool ignore_case, bool fallback) {
    root.sortChildren(key1, key2, ignore_case, fallback);
    return childNames();
  };
  EXPECT_EQ(sorted(nullptr, "j", false, false), "Bacd");
  EXPECT_EQ(sorted(nullptr, nullptr, true, false), "aBcd");
  EXPECT_EQ(sorted("k", nullptr, false, false), "cdBa");
  EXPECT_EQ(sorted("k", "j", false, false), "dcBa");
  EXPECT_EQ(sorted("k", "j", false, true), "Bdca");
  EXPECT_EQ(sorted("j", nullptr, false, true), "Badc");

  const ut_attr_node* second_a = root.addChild("a");
  root.moveChildrenToFront("a");
  root.addChild("z");
  EXPECT_EQ(childNames(), "aaBdcz");
  EXPECT_EQ(root.firstChild(false), second_a);
}

TEST_F(Tree, Copies) {
  load("t = 1 a { x = 1 x += 2 b { l = {\"s\"} n = {1, 2} } }");
  const std::unique_ptr<ut_attr_node> copy(root.clone());
  EXPECT_TRUE(copy->marks.root);
  EXPECT_EQ(taken(copy->findPath("a", "b")->fullName(true)), "a.b");

  ut_attr_node* a = root.findChild("a");
  a->addCopyOf(a, true, "self");
  root.addCopyOf(a, false, nullptr);
  a->findChild("b")->appendStringList("l", "t");
  EXPECT_EQ(treeOf(root), R"(t=1 a{x=1 x=2 b{l=["s","t"] n=[1,2]} self{x=1 x=2 b{l=["s"] n=[1,2]}}} a{x=1 x=2})");
  EXPECT_EQ(treeOf(*copy), R"(t=1 a{x=1 x=2 b{l=["s"] n=[1,2]}})");

  ut_attr_node node("n");
  node.copyAttrs(a, false);
  EXPECT_EQ(treeOf(node), "x=1");
  node.copyAttrs(a, true);
  node.copyAttrs(a->findChild("b"), false);
  EXPECT_EQ(treeOf(node), R"(x=2 l=["s","t"] n=[1,2])");
}

TEST_F(Tree, DocumentMacros) {
  for (const char* text : {"EMPTY=", "BARE", "A=B=C", "KEPT=1", "KEPT=2"}) root.defineMacroText(text);
  ut_attr_file other("other", nullptr, false);
  load("KEPT = \"3\" TEXT = \"t\" NUMBER = 1");
  other.defineMacrosFrom(&root);
  root.mergeMacros(&other);

  const std::pair<const char*, const char*> values[] = {{"EMPTY", ""},      {"BARE", nullptr}, {"A", "B=C"},
                                                        {"a", nullptr},     {"KEPT", "2"},     {"TEXT", "t"},
                                                        {"NUMBER", nullptr}};
  for (const auto& [name, value] : values) EXPECT_STREQ(root.macroValue(name, false), value) << name;
  EXPECT_EQ(messagesOf([&] { root.macroValue("BARE", true); }), "E: macro not defined(BARE) ...");
}

TEST(PredefinedMacros, NameTheInstallation) {
  inFreshProcess([] {
    const TempDir dir;
    gen_setprogdir(dir.path().c_str());
    const ut_attr_file document("test", nullptr, false);
    for (const char* name : {"_VARNO_DIR", "__VARNO_DIR__", "__TOOLS_DIR__"}) {
      EXPECT_STREQ(document.macroValue(name, false), dir.path().c_str()) << name;
    }
    for (const char* name : {"__VARNO_DEFAULTS_DIR__", "__TOOLS_DEFAULTS_DIR__"}) {
      EXPECT_STREQ(document.macroValue(name, false), dir.path("defaults").c_str()) << name;
    }
    for (const char* name : {"__VARNO_TARGET_DIR__", "__TARGET_DIR__"}) {
      EXPECT_STREQ(document.macroValue(name, false), dir.path("target").c_str()) << name;
    }
    EXPECT_EQ(document.macroValue("__VARNO_WIN32_DEV_HOST__", false), nullptr);
  });
}

TEST(Hooks, GoWithTheDocumentOnlyWhenItOwnsThem) {
  std::vector<unsigned> calls;
  const auto record = [](void* log, unsigned flags) { static_cast<std::vector<unsigned>*>(log)->push_back(flags); };
  {
    ut_config_hooks borrowed(&calls, record, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    { const ut_attr_file borrows("borrows", &borrowed, false); }
    EXPECT_TRUE(calls.empty());
    const ut_attr_file owns(
        "owns", new ut_config_hooks(&calls, record, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), true);
    const ut_attr_file takes("takes", std::make_unique<ut_config_hooks>(&calls, record, nullptr, nullptr, nullptr,
                                                                        nullptr, nullptr, nullptr));
    EXPECT_TRUE(calls.empty());
  }
  EXPECT_EQ(calls, (std::vector<unsigned>{3, 3, 2}));
}

}  // namespace
