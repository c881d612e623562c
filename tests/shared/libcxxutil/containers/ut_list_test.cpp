/*
 * Drives a doubly linked list through its public operations and compares the outcome with plain
 * vectors. Whole lists are compared through contents(), which walks the chain from both ends, so a
 * wrong prev link or count fails even when the forward order looks right. Node pointers returned
 * by the list are checked directly, because callers continue from them.
 */
#include "shared/libcxxutil/containers/ut_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Ints = std::vector<int>;
using List = UTList<int>;

List listOf(const Ints& values) {
  List list;
  for (const int value : values) list.pushBack(value);
  return list;
}

// The values, after a check that both chains and the count agree.
Ints contents(const List& list) {
  const Ints forwards(list.begin(), list.end());
  Ints backwards;
  for (const List::Node* node = list.tail(); node; node = node->prev) backwards.insert(backwards.begin(), node->value);
  EXPECT_EQ(forwards, backwards);
  EXPECT_EQ(list.count(), std::ssize(forwards));
  return forwards;
}

TEST(UTList, LinksAndErasesAtEveryPlace) {
  List list;
  // The list is still empty here, so this checks that popping nothing leaves it usable.
  list.popFront();
  List::Node* three = list.pushFront(3);
  list.pushFront(1);
  list.pushBack(5);
  list.linkBefore(three, new List::Node{.value = 2});
  list.linkBefore(list.tail(), new List::Node{.value = 4});
  EXPECT_EQ(contents(list), (Ints{1, 2, 3, 4, 5}));

  EXPECT_EQ(list.erase(list.tail()), nullptr);
  // The end of the range is excluded: of 1, 2, 3, 4 this deletes 1 and 2 and returns the node of
  // 3, now the head.
  EXPECT_EQ(list.eraseRange(list.head(), three), three);
  list.unlink(three);
  // An unlinked node is not deleted and keeps its old next pointer, here to 4, the new head. That
  // is why the same node can be linked again at the back.
  EXPECT_EQ(three->next, list.head());
  list.linkBack(three);
  EXPECT_EQ(contents(list), (Ints{4, 3}));
  list.clear();
  EXPECT_EQ(contents(list), Ints{});
}

TEST(UTList, FindsAndRemovesValues) {
  List list = listOf({1, 1, 2, 2, 2, 1, 3, 1});
  list.removeAdjacentDuplicates();
  EXPECT_EQ(contents(list), (Ints{1, 2, 1, 3, 1}));

  const auto equals = [](const List::Node* node, int wanted) { return node->value == wanted; };
  EXPECT_EQ(list.findIf(nullptr, 1, equals), list.head());
  // The search begins after the given node, so from the first 1 it finds the one behind the 2. A
  // null start, as above, searches from the head.
  EXPECT_EQ(list.findIf(list.head(), 1, equals), list.findValue(2)->next);
  EXPECT_EQ(list.findIf(list.tail(), 1, equals), nullptr);

  EXPECT_TRUE(list.removeFirst(3));
  EXPECT_FALSE(list.removeFirst(3));
  // The value is read from a node that is itself removed, and the later 1s must still go: 1, 2, 1,
  // 1 becomes 2.
  list.removeValue(list.head()->value);
  EXPECT_EQ(contents(list), Ints{2});
}

TEST(UTList, SplicesAtEveryPlace) {
  for (const Ints& initial : {Ints{}, Ints{1, 2}}) {
    for (size_t at = 0; at <= initial.size(); ++at) {
      List list = listOf(initial);
      List other = listOf({8, 9});
      // A null position appends. For 1, 2 the three rounds give 8, 9, 1, 2, then 1, 8, 9, 2, then
      // 1, 2, 8, 9.
      list.splice(at < initial.size() ? list.findValue(initial[at]) : nullptr, &other);
      Ints expected = initial;
      expected.insert(expected.begin() + at, {8, 9});
      EXPECT_EQ(contents(list), expected);
      EXPECT_EQ(contents(other), Ints{});
    }
  }
}

TEST(UTList, CopiesAreIndependent) {
  List list = listOf({1, 2, 3});
  List copy = list;
  list.reverse();
  copy.appendValues(&list);
  list.assignValues(nullptr);
  EXPECT_EQ(contents(copy), (Ints{1, 2, 3, 3, 2, 1}));
  EXPECT_EQ(contents(list), Ints{});
}

TEST(UTList, Sorts) {
  List list = listOf({21, -1, 13, 20, 12});
  // Division truncates towards zero, so the keys of 21, -1, 13, 20, 12 are 2, 0, 1, 2, 1. Equal
  // keys are expected to keep their order, 13 before 12 and 21 before 20.
  const List::ValueCompare by_tens = [](int a, int b) { return a / 10 - b / 10; };
  list.sort(true, reinterpret_cast<void*>(by_tens), List::compareValuesWith);
  EXPECT_EQ(contents(list), (Ints{-1, 13, 12, 21, 20}));
  list.sort(false, nullptr, List::compareValues);
  // This comparison ranks -1 above 21, as happens when its bits are read as unsigned.
  EXPECT_EQ(contents(list), (Ints{12, 13, 20, 21, -1}));
}

TEST(UTList, DestroysItsRecords) {
  const auto shared = std::make_shared<int>();
  {
    UTList<std::shared_ptr<int>> list;
    list.pushBack(shared);
    EXPECT_EQ(shared.use_count(), 2);
  }
  EXPECT_EQ(shared.use_count(), 1);
}

}  // namespace
