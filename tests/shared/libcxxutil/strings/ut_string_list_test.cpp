/*
 * Checks UTStringList, a doubly linked list of UTString nodes, through its contents and through
 * the identity of its nodes. Many cases pass the list, or text held in it, as the argument of a
 * call that changes it.
 */
#include "shared/libcxxutil/strings/ut_string_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using testing::ElementsAre;

UTStringList listOf(const char* words) {
  UTStringList list;
  list.split(" ", words);
  return list;
}

// Records node addresses in list order, so that a test can tell moved strings from moved nodes.
std::vector<UTStringListNode*> nodesOf(const UTStringList& list) {
  std::vector<UTStringListNode*> nodes;
  for (UTStringListNode* node = list.head(); node; node = node->next) nodes.push_back(node);
  return nodes;
}

TEST(UTStringList, AddsFindsAndRemoves) {
  UTStringList list;
  // The parts are joined into one text, here bc; a null part, as in the next call, adds nothing.
  UTStringListNode* middle = list.pushBack("b", "c");
  list.pushFront("a", nullptr, "1");
  list.insertBefore(middle, "x");
  // With no node to stand before, the text goes to the end.
  list.insertBefore(nullptr, UTString("x"));
  EXPECT_TRUE(list.pushBack(nullptr)->text.isNull());
  EXPECT_THAT(list, ElementsAre("a1", "x", "bc", "x", ""));
  EXPECT_EQ(list.find(""), list.tail());
  // Given a node, the search returns the first one with equal text, here the x before middle
  // rather than the x after it.
  EXPECT_EQ(list.find(middle->next), middle->prev);
  EXPECT_EQ(list.find("X"), nullptr);

  // The text searched for belongs to a node that this very call removes.
  list.removeAll(list.find("x")->text.c_str());
  EXPECT_EQ(list.remove(list.head()), middle);
  list.popBack();
  EXPECT_THAT(list, ElementsAre("bc"));
}

TEST(UTStringList, WorksWithOtherListsAndWithItself) {
  UTStringList list = listOf("a b c");
  const std::unique_ptr<UTStringList> copy(UTStringList::clone(&list));
  // A clone shares the text of its strings instead of copying the characters.
  EXPECT_EQ(copy->head()->text.c_str(), list.head()->text.c_str());
  EXPECT_TRUE(*copy == list);
  EXPECT_FALSE(list == listOf("a c b") || list == listOf("a b"));
  EXPECT_EQ(UTStringList::clone(nullptr), nullptr);

  list.assign(&list);
  // Must stop at the old tail, or it would chase the nodes it adds. The result is a b c a b c.
  list.append(&list);
  const UTStringList unwanted = listOf("c a");
  list.removeAllOf(&unwanted);
  EXPECT_THAT(list, ElementsAre("b", "b"));
  // The list of unwanted texts shrinks while it is being read.
  list.removeAllOf(&list);
  EXPECT_TRUE(list.empty());
}

TEST(UTStringList, Sorts) {
  UTStringList list = listOf("c a b a c");
  const std::vector<UTStringListNode*> nodes = nodesOf(list);
  list.sort(false, false, UTStringList::compareStrings);
  EXPECT_THAT(list, ElementsAre("a", "a", "b", "c", "c"));
  EXPECT_EQ(nodesOf(list), nodes);
  // The strings move, and the surplus nodes leave from the tail.
  list.sort(false, true, UTStringList::compareStrings);
  EXPECT_THAT(list, ElementsAre("a", "b", "c"));
  EXPECT_THAT(nodesOf(list), ElementsAre(nodes[0], nodes[1], nodes[2]));

  list = listOf("yy xx b ww a");
  // Strings of equal length keep their order, and yy, xx and ww all survive the removal of
  // duplicates: a tie in the comparison does not make them duplicates.
  list.sort(true, true, [](void*, const void* a, const void* b) {
    return static_cast<const UTString*>(a)->length() - static_cast<const UTString*>(b)->length();
  });
  EXPECT_THAT(list, ElementsAre("b", "a", "yy", "xx", "ww"));
}

TEST(UTStringList, SplitsAndJoins) {
  UTStringList list;
  // Empty pieces between separators are dropped, and further splits add to the list. Without
  // separators the whole text is one piece.
  list.split(",;", ",a;,b,");
  list.split("", "c,d");
  list.split("", "");
  EXPECT_THAT(list, ElementsAre("a", "b", "c,d"));

  UTString out;
  list.join("--", &out);
  EXPECT_EQ(out.view(), "a--b--c,d");
  out = "x";
  list.join(nullptr, &out);
  EXPECT_EQ(out.view(), "xabc,d");
  // The target is itself the last text to be joined. It must enter as the old c,d, and as the
  // target is not empty a separator comes first.
  list.join("+", &list.tail()->text);
  EXPECT_EQ(list.tail()->text.view(), "c,d+a+b+c,d");
}

}  // namespace
