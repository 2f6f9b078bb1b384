// The one owner of a record list: shares keep the records they were taken
// of, whatever is published or edited after them, and no other writer of a
// list compiles.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "core/state/record_list.h"
#include "core/state/state.h"
#include "tests/state_fixtures.h"

namespace chanxref {
namespace {

template <typename List>
concept SlotsWritable = requires(List& list) { list[1].StaName = "x"; };
template <typename List>
concept Growable = requires(List& list) { list.push_back(Zap2ItData{}); };
template <typename List>
concept ReadWritable = requires(List& list) { list.Read()[1] = Zap2ItData{}; };

static_assert(!SlotsWritable<decltype(Zap2ItList)>);
static_assert(!Growable<decltype(Zap2ItList)>);
static_assert(!ReadWritable<decltype(Zap2ItList)>);
static_assert(!std::is_assignable_v<decltype(Zap2ItList)&, std::vector<Zap2ItData>>);
static_assert(!std::is_assignable_v<decltype(Zap2ItList)&, const RecordList<Zap2ItData>&>);
static_assert(!std::is_assignable_v<decltype((Zap2ItCount)), int>);
static_assert(!std::is_assignable_v<decltype(*Zap2ItList.Share())&, std::vector<Zap2ItData>>);

TEST(RecordListTest, SharesKeepTheirRecords) {
  RecordList<Zap2ItData> list;
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.Count(), 0);
  list.Publish({Zap2ItData{}, test::Station("1", "2", "A"), test::Station("3", "4", "B")});
  EXPECT_EQ(list.Count(), 2);
  const auto before = list.Share();
  list.Edit([](std::span<Zap2ItData> records) { records[1].StaName = "C"; });
  EXPECT_EQ((*before)[1].StaName, "A");
  EXPECT_EQ(list[1].StaName, "C");
  // Without a share out, an edit changes the records where they are.
  const Zap2ItData* where = &list[2];
  list.Edit([](std::span<Zap2ItData> records) { records[2].StaName = "D"; });
  EXPECT_EQ(&list[2], where);
  EXPECT_EQ(list[2].StaName, "D");
  const auto edited = list.Share();
  list.Publish({Zap2ItData{}});
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(edited->size(), 3u);
  EXPECT_EQ((*edited)[2].StaName, "D");
  list.Clear();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
}  // namespace chanxref
