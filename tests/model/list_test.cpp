/*
 * Checks a list of item pointers: how its storage grows, which notifications its changes send and
 * in what order, which errors it raises, and how it sorts. RecordingList overrides the
 * notification hook and keeps what it receives, so the tests compare whole event sequences and not
 * just the final content. The error cases run one shared test body with different operations,
 * while the sort tests log the key pairs passed to the comparison and so fix the exact scan order.
 */
#include "model/list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ts {
namespace {

struct Item {
  int key = 0;
};

using Event = std::pair<Item*, ListNotification>;

// Records every notification together with the count the list had at that moment.
class RecordingList : public CList<Item> {
 public:
  std::vector<Event> events;
  std::vector<int32_t> countsSeen;

 protected:
  // Count() is read inside the call, which shows that the list has already changed when it
  // notifies: 1 during the first Add, and 4 while one of five items is being deleted.
  void Notify(Item* item, ListNotification action) override {
    events.emplace_back(item, action);
    countsSeen.push_back(Count());
  }
};

std::vector<Item*> Slots(const CList<Item>& list) { return {list.begin(), list.end()}; }

class ListTest : public ::testing::Test {
 protected:
  // Adds items 0 to n-1, then drops the records this made, so that a test sees only what its own
  // calls send. The array below limits n to 8.
  void Fill(int n) {
    for (int i = 0; i < n; ++i) list.Add(&items[i]);
    list.events.clear();
    list.countsSeen.clear();
  }
  // Declared before list, so the items outlive the list that points to them.
  Item items[8] = {{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}};
  RecordingList list;
};

TEST_F(ListTest, GrowsThroughTheCapacityTable) {
  // Steps of 4 up to 12, steps of 16 up to 76, then a quarter of the old capacity rounded down: 76
  // + 19 = 95, 95 + 23 = 118. The last step to 356 comes because 285 slots cannot hold 300 items.
  const std::vector<int32_t> expected = {4,  8,   12,  28,  44,  60,  76,
                                         95, 118, 147, 183, 228, 285, 356};
  std::vector<int32_t> capacities;
  CList<Item> grown;
  for (int i = 0; i < 300; ++i) {
    grown.Add(nullptr);
    if (capacities.empty() || capacities.back() != grown.Capacity()) {
      capacities.push_back(grown.Capacity());
    }
  }
  EXPECT_EQ(capacities, expected);
}

TEST_F(ListTest, GrowsOnlyWhenTheAddedItemDoesNotFit) {
  CList<Item> grown;
  for (int i = 0; i < 4; ++i) grown.Add(nullptr);
  EXPECT_EQ(grown.Capacity(), 4);
  grown.Add(nullptr);  // the fifth
  EXPECT_EQ(grown.Capacity(), 8);
  // Five are stored already, so these 71 fill the list to exactly 76 without leaving a free slot.
  for (int i = 5; i < 76; ++i) grown.Add(nullptr);
  EXPECT_EQ(grown.Capacity(), 76);
  grown.Add(nullptr);  // the 77th
  EXPECT_EQ(grown.Capacity(), 95);
}

TEST_F(ListTest, AddReturnsTheIndexAndNotifiesAfterStoring) {
  EXPECT_EQ(list.Add(&items[0]), 0);
  EXPECT_EQ(list.Add(&items[1]), 1);
  EXPECT_EQ(list.events, (std::vector<Event>{{&items[0], ListNotification::Added},
                                             {&items[1], ListNotification::Added}}));
  EXPECT_EQ(list.countsSeen, (std::vector<int32_t>{1, 2}));
}

TEST_F(ListTest, NullItemsAreStoredButNeverNotified) {
  Fill(1);
  EXPECT_EQ(list.Add(nullptr), 1);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Get(1), nullptr);
  EXPECT_EQ(list.IndexOf(nullptr), 1);
  list.Delete(1);
  // Covers both calls: neither the Add nor the Delete of the null slot left a record.
  EXPECT_TRUE(list.events.empty());
}

TEST_F(ListTest, IndexOfFindsTheFirstEqualPointer) {
  EXPECT_EQ(list.IndexOf(&items[0]), -1);
  Fill(3);
  // The same pointer now stands at index 1 and index 3, and the search has to return the lower
  // one.
  list.Add(&items[1]);
  EXPECT_EQ(list.IndexOf(&items[1]), 1);
  EXPECT_EQ(list.IndexOf(&items[7]), -1);
}

TEST_F(ListTest, DeleteShiftsLaterItemsDownKeepsTheCapacityAndThenNotifies) {
  Fill(5);
  const int32_t capacity = list.Capacity();
  list.Delete(1);
  EXPECT_EQ(Slots(list), (std::vector<Item*>{&items[0], &items[2], &items[3], &items[4]}));
  EXPECT_EQ(list.Capacity(), capacity);
  EXPECT_EQ(list.events, (std::vector<Event>{{&items[1], ListNotification::Deleted}}));
  EXPECT_EQ(list.countsSeen, (std::vector<int32_t>{4}));
}

TEST_F(ListTest, RemoveDeletesTheFirstMatchAndIgnoresAbsentItems) {
  Fill(3);
  EXPECT_EQ(list.Remove(&items[7]), -1);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_TRUE(list.events.empty());
  EXPECT_EQ(list.Remove(&items[2]), 2);
  EXPECT_EQ(list.events, (std::vector<Event>{{&items[2], ListNotification::Deleted}}));
}

TEST_F(ListTest, ExtractSendsOnlyExtracted) {
  Fill(3);
  EXPECT_EQ(list.Extract(&items[1]), &items[1]);
  EXPECT_EQ(Slots(list), (std::vector<Item*>{&items[0], &items[2]}));
  EXPECT_EQ(list.events, (std::vector<Event>{{&items[1], ListNotification::Extracted}}));
}

TEST_F(ListTest, ExtractOfAnAbsentItemChangesNothing) {
  Fill(2);
  EXPECT_EQ(list.Extract(&items[5]), nullptr);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_TRUE(list.events.empty());
}

TEST_F(ListTest, SetCountDownDeletesFromTheHighestIndex) {
  Fill(5);
  list.SetCount(2);
  EXPECT_EQ(list.events, (std::vector<Event>{{&items[4], ListNotification::Deleted},
                                             {&items[3], ListNotification::Deleted},
                                             {&items[2], ListNotification::Deleted}}));
  EXPECT_EQ(Slots(list), (std::vector<Item*>{&items[0], &items[1]}));
}

TEST_F(ListTest, SetCountUpRaisesTheCapacityAndAddsNullSlotsSilently) {
  Fill(5);
  // Five adds leave a capacity of 8, which would already hold seven items. Cut to 5, the list has
  // to grow, and it grows to exactly the count asked for.
  list.SetCapacity(5);
  list.SetCount(7);
  EXPECT_EQ(list.Capacity(), 7);
  EXPECT_EQ(list.Count(), 7);
  EXPECT_EQ(list.Get(5), nullptr);
  EXPECT_EQ(list.Get(6), nullptr);
  EXPECT_EQ(list.Get(4), &items[4]);
  EXPECT_TRUE(list.events.empty());
}

TEST_F(ListTest, SetCapacityKeepsTheItemsAndTheSameCapacityKeepsTheStorage) {
  Fill(3);
  list.SetCapacity(40);
  EXPECT_EQ(Slots(list), (std::vector<Item*>{&items[0], &items[1], &items[2]}));
  // Keeps the address of the first slot. Finding it unchanged after the second call shows that the
  // items were not moved to other storage.
  Item* const* storage = list.begin();
  list.SetCapacity(40);
  EXPECT_EQ(list.begin(), storage);
  // Equal to the count, the lowest capacity that drops no item; a lower one is an error.
  list.SetCapacity(3);
  EXPECT_EQ(list.Capacity(), 3);
  EXPECT_EQ(Slots(list), (std::vector<Item*>{&items[0], &items[1], &items[2]}));
}

TEST_F(ListTest, ExchangeSwapsWithoutNotifying) {
  Fill(3);
  list.Exchange(0, 2);
  list.Exchange(1, 1);
  EXPECT_EQ(Slots(list), (std::vector<Item*>{&items[2], &items[1], &items[0]}));
  EXPECT_TRUE(list.events.empty());
}

TEST_F(ListTest, ClearDeletesEverythingLastFirstAndStaysUsable) {
  Fill(3);
  list.Clear();
  EXPECT_EQ(list.events, (std::vector<Event>{{&items[2], ListNotification::Deleted},
                                             {&items[1], ListNotification::Deleted},
                                             {&items[0], ListNotification::Deleted}}));
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Capacity(), 0);
  // Clear gives up the storage as well, so the next Add starts again at the first capacity of 4.
  EXPECT_EQ(list.begin(), nullptr);
  EXPECT_EQ(list.Add(&items[0]), 0);
  EXPECT_EQ(list.Capacity(), 4);
}

// One failing call and the exact text it must raise. The name becomes part of the test's name, so
// it may hold only letters, digits and underscores, and it must be unique in the suite.
struct ErrorCase {
  const char* name;
  std::function<void(CList<Item>&)> operation;
  const char* message;
};

class ListErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ListErrorTest, ReportsTheValueAndLeavesTheListUnchanged) {
  Item items[5];
  RecordingList list;
  for (Item& item : items) list.Add(&item);
  // Adding five items leaves a capacity of 8. Six differs from both that and the count, so a
  // failing call that changed the capacity would show up below.
  list.SetCapacity(6);
  list.events.clear();
  const std::vector<Item*> before = Slots(list);

  try {
    GetParam().operation(list);
    // FAIL also returns from the test, so the checks after the catch do not run if nothing was
    // thrown.
    FAIL() << "no error raised";
  } catch (const ListError& error) {
    EXPECT_STREQ(error.what(), GetParam().message);
  }
  EXPECT_EQ(Slots(list), before);
  EXPECT_EQ(list.Capacity(), 6);
  EXPECT_TRUE(list.events.empty());
}

// On five items the valid indexes are 0 to 4. When both indexes of Exchange are bad, the first is
// the one reported: (-1, 9) gives -1. The value 134217728 is 2 to the power 27 and lies above the
// limit for both count and capacity.
INSTANTIATE_TEST_SUITE_P(
    OnAListOfFive, ListErrorTest,
    ::testing::Values(
        ErrorCase{"GetPastTheEnd", [](CList<Item>& l) { l.Get(5); },
                  "List index out of bounds (5)"},
        ErrorCase{"GetNegative", [](CList<Item>& l) { l.Get(-1); },
                  "List index out of bounds (-1)"},
        ErrorCase{"ExchangeSecondBad", [](CList<Item>& l) { l.Exchange(2, 9); },
                  "List index out of bounds (9)"},
        ErrorCase{"ExchangeBothBad", [](CList<Item>& l) { l.Exchange(-1, 9); },
                  "List index out of bounds (-1)"},
        ErrorCase{"Delete", [](CList<Item>& l) { l.Delete(5); }, "List index out of bounds (5)"},
        ErrorCase{"CapacityBelowCount", [](CList<Item>& l) { l.SetCapacity(3); },
                  "List capacity out of bounds (3)"},
        ErrorCase{"CapacityAboveLimit", [](CList<Item>& l) { l.SetCapacity(134217728); },
                  "List capacity out of bounds (134217728)"},
        ErrorCase{"CountNegative", [](CList<Item>& l) { l.SetCount(-1); },
                  "List count out of bounds (-1)"},
        ErrorCase{"CountAboveLimit", [](CList<Item>& l) { l.SetCount(134217728); },
                  "List count out of bounds (134217728)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ListLast, IsTheLastItemAndOnAnEmptyListTheIndexErrorWithMinusOne) {
  Item a, b;
  CList<Item> list;
  // EXPECT_THROW looks only at the type, so the inner catch checks the text and then throws the
  // error on.
  EXPECT_THROW(
      {
        try {
          list.Last();
        } catch (const ListError& error) {
          EXPECT_STREQ(error.what(), "List index out of bounds (-1)");
          throw;
        }
      },
      ListError);
  list.Add(&a);
  list.Add(&b);
  EXPECT_EQ(list.Last(), &b);
}

// Sorting records every comparison as the pair of keys it was given.
class ListSortTest : public ::testing::Test {
 protected:
  // The items vector is filled completely before any address is taken, because push_back may move
  // its elements. The list is not emptied here, so a second call needs an empty list; otherwise
  // old pointers into the cleared vector would remain.
  void Sort(const std::vector<int>& keys) {
    items.clear();
    for (int key : keys) items.push_back({key});
    for (Item& item : items) list.Add(&item);
    list.Sort([this](Item* a, Item* b) {
      calls.emplace_back(a->key, b->key);
      // Only the sign matters to the order. The keys in these tests are small, so the subtraction
      // cannot overflow.
      return a->key - b->key;
    });
  }
  std::vector<int> Keys() const {
    std::vector<int> keys;
    for (Item* item : list) keys.push_back(item->key);
    return keys;
  }
  std::vector<Item> items;
  CList<Item> list;
  std::vector<std::pair<int, int>> calls;
};

TEST_F(ListSortTest, AnEmptyListIsNeverCompared) {
  Sort({});  // no storage yet
  Item item;
  list.Add(&item);
  list.Delete(0);
  Sort({});  // storage, but no items
  EXPECT_TRUE(calls.empty());
}

TEST_F(ListSortTest, ASingleItemIsComparedWithItselfOnceInEachScan) {
  Sort({7});
  // The item is its own pivot: the scan from the left compares it once and stops, and then the
  // scan from the right does the same.
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{7, 7}, {7, 7}}));
  EXPECT_EQ(Keys(), std::vector<int>{7});
}

TEST_F(ListSortTest, ComparesTheScannedItemFirstAndThePivotSecond) {
  Sort({3, 1, 2});
  // The middle item 1 is the first pivot. The left scan stops at 3, the right scan passes 2 and
  // stops at 1, and the swap gives 1, 3, 2. The rest, 3 and 2, takes 3 as pivot, compares (3, 3)
  // and (2, 3), and swaps again.
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{3, 1}, {2, 1}, {1, 1}, {3, 3}, {2, 3}}));
  EXPECT_EQ(Keys(), (std::vector<int>{1, 2, 3}));
}

TEST_F(ListSortTest, OrdersLargerListsWithRepeatedKeys) {
  std::vector<int> keys;
  // Starts 0, 14, 5, 19 and runs through the 23 values 0 to 22 in a scattered order, so each key
  // occurs eight or nine times.
  for (int i = 0; i < 200; ++i) keys.push_back((i * 37) % 23);
  Sort(keys);
  std::vector<int> expected = keys;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Keys(), expected);
}

}  // namespace
}  // namespace ts
