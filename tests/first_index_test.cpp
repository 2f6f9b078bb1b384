// The first-record index of the joins: the first record of a key wins, a
// missing key gives record 0, and the batch forms (FindEach, the build of
// IndexByField) give what one lookup or insertion at a time gives, at every
// batch length around their look-ahead, never touching a key past the end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/first_index.h"
#include "core/state/records.h"

namespace chanxref {
namespace {

// Records 1..n of a list whose slot 0 is the placeholder; key i % distinct,
// so that keys repeat and the first of each is record 1..distinct.
std::vector<Zap2ItData> Stations(int n, int distinct) {
  std::vector<Zap2ItData> list(static_cast<std::size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) list[static_cast<std::size_t>(i)].StaName = "K" + std::to_string((i - 1) % distinct);
  return list;
}

TEST(FirstIndex, FindGivesTheFirstRecordOfAKeyAndZeroForNone) {
  const auto list = Stations(10, 4);
  const auto index = IndexByField(list, 10, &Zap2ItData::StaName);
  EXPECT_EQ(index.Find("K0"), 1);
  EXPECT_EQ(index.Find("K3"), 4);
  EXPECT_EQ(index.Find("K4"), 0);
  EXPECT_EQ(index.Find(""), 0);
  // A list never loaded, or a count past its slots, gives an index that finds nothing.
  const std::vector<Zap2ItData> empty;
  EXPECT_EQ(IndexByField(empty, 5, &Zap2ItData::StaName).Find("K0"), 0);
  EXPECT_EQ(IndexByField(list, 11, &Zap2ItData::StaName).Find("K0"), 0);
}

// A batch's keys that tell where each lies, noting the furthest asked for.
struct KeysThatTellWhere {
  const std::vector<std::string>* keys;
  std::size_t* last_where;
  std::string_view operator()(std::size_t i) const { return keys->at(i); }
  const void* Where(std::size_t i) const {
    *last_where = std::max(*last_where, i + 1);
    return &keys->at(i);
  }
};

// Every batch length near the look-ahead's steps (8 and 16 keys) and well
// past them, with keys that hit, repeat and miss.
TEST(FirstIndex, FindEachAgreesWithFindAtEveryBatchLength) {
  for (const int records : {0, 1, 5, 40, 3000}) {
    const auto list = Stations(records, records / 3 + 1);
    const auto index = IndexByField(list, records, &Zap2ItData::StaName);
    for (const std::size_t n : {0, 1, 7, 8, 9, 15, 16, 17, 23, 24, 25, 33, 1000}) {
      std::vector<std::string> keys(n);
      for (std::size_t i = 0; i < n; ++i) keys[i] = "K" + std::to_string((i * 7919) % (static_cast<std::size_t>(records) + 5));
      std::vector<int> found(n, -1);
      std::vector<int> asked(n, 0);
      std::size_t last_where = 0;
      index.FindEach(n, KeysThatTellWhere{&keys, &last_where}, [&](std::size_t i, int f) {
        ++asked.at(i);
        found.at(i) = f;
      });
      EXPECT_LE(last_where, n);
      for (std::size_t i = 0; i < n; ++i) {
        ASSERT_EQ(asked[i], 1) << records << " records, " << n << " keys, key " << i;
        ASSERT_EQ(found[i], index.Find(keys[i])) << records << " records, " << n << " keys, key " << i;
      }
    }
  }
}

TEST(FirstIndex, KeyGroupsChainAndCountTheRecordsOfEachKey) {
  const auto list = Stations(10, 4);
  const auto groups = GroupByField(list, 10, &Zap2ItData::StaName);
  EXPECT_EQ(groups.First("K1"), 2);
  EXPECT_EQ(groups.FirstOf(10), 2);
  EXPECT_EQ(groups.Size(2), 3);   // records 2, 6, 10
  EXPECT_EQ(groups.Size(4), 2);   // records 4, 8
  EXPECT_EQ(groups.First("K9"), 0);
  EXPECT_EQ(groups.Next(2), 6);
  EXPECT_EQ(groups.Next(6), 10);
  EXPECT_EQ(groups.Next(10), 0);
  // Without record 2 its key's group starts at record 6.
  const KeyGroups<FieldKey<Zap2ItData>> members(FieldKey<Zap2ItData>{&list, &Zap2ItData::StaName}, 10,
                                                [](int number) { return number != 2; });
  EXPECT_EQ(members.FirstOf(2), 0);
  EXPECT_EQ(members.First("K1"), 6);
  EXPECT_EQ(members.FirstOf(10), 6);
  EXPECT_EQ(members.Size(6), 2);
  EXPECT_EQ(members.Next(6), 10);
}

}  // namespace
}  // namespace chanxref
