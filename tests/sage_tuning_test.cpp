// What Sage tunes for a station and where the tuner lands: Sage's lineup
// grammar, how the four provider keys combine, the choice among a station's
// numbers, the tuner's rules for every form of tune string against a small
// .frq read as Sage reads it, the override value that lands on a channel,
// and the line to paste.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/reading/readers.h"
#include "core/sage/sage_tuning.h"
#include "core/state/state.h"
#include "tests/test_util.h"

namespace chanxref {
namespace {

using Entries = std::vector<SageLineupEntry>;

TEST(SageLineupTest, Grammar) {
  const struct {
    const char* name;
    std::string text;
    Entries entries;
  } cases[] = {
      {"Plain", "10098,2&702;11164,4;", {{10098, {"2", "702"}}, {11164, {"4"}}}},
      {"PhysicalNumbers", "10375,39-4-1;10371,33-2-1", {{10375, {"39-4-1"}}, {10371, {"33-2-1"}}}},
      {"EmptyPiecesSkipped", ";;10098,2;;", {{10098, {"2"}}}},
      {"PiecesWithoutACommaOrWithItFirstOrLastSkipped", "x,1;5;,7;8,;9,1,2;", {{9, {"1,2"}}}},
      {"StationsAreIntegers", " 5,1;5 ,1;x5,1;2147483648,1;-2147483648,2;+7,1;007,3;",
       {{-2147483647 - 1, {"2"}}, {7, {"3"}}}},
      {"LaterEntryReplacesInPlace", "1,a;2,b;1,c;", {{1, {"c"}}, {2, {"b"}}}},
      {"TrailingEmptyNumbersDropped", "5,2&&3&;6,&&;7,&4;", {{5, {"2", "", "3"}}, {6, {}}, {7, {"", "4"}}}},
      {"Empty", "", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadSageLineup(c.text), c.entries) << c.name;
  EXPECT_EQ(WriteSageLineup({{10098, {"2", "702"}}, {-3, {}}, {11164, {"39*1"}}}), "10098,2&702;-3,;11164,39*1;");
}

// Overrides replace a station's whole entry of the matching lineup, and
// stations keep the order in which the four keys first name them.
TEST(SageLineupTest, FourKeysCombined) {
  const std::vector<StationChannels> stations =
      CombineLineups("1,a;2,b&c;", "3,p3;1,p1;", "4,o4;2,o2;", "5,x;1,y&z;");
  ASSERT_EQ(stations.size(), 5u);
  const struct {
    std::int32_t station;
    std::vector<std::string> logical, physical;
    bool logical_override, physical_override;
  } expected[] = {
      {1, {"a"}, {"y", "z"}, false, true}, {2, {"o2"}, {}, true, false}, {3, {}, {"p3"}, false, false},
      {4, {"o4"}, {}, true, false},        {5, {}, {"x"}, false, true},
  };
  for (std::size_t i = 0; i < stations.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(stations[i].station, expected[i].station);
    EXPECT_EQ(stations[i].logical, expected[i].logical);
    EXPECT_EQ(stations[i].physical, expected[i].physical);
    EXPECT_EQ(stations[i].logical_override, expected[i].logical_override);
    EXPECT_EQ(stations[i].physical_override, expected[i].physical_override);
  }
}

// The first physical number; else the first viewable lineup number; else
// the first lineup number.
TEST(SageTuneTest, ChoiceAmongAStationsNumbers) {
  const Unavailable unavailable = Unavailable::Read("11210,11211,x,", "702,704,");
  EXPECT_TRUE(unavailable.Station(11211));
  EXPECT_FALSE(unavailable.Station(702));
  const struct {
    const char* name;
    StationChannels channels;
    std::string tuned;
    TuneSource source;
  } cases[] = {
      {"PhysicalOverride", {11160, {"2"}, {"78-1", "80-1"}, false, true}, "78-1", TuneSource::PhysicalOverride},
      {"PhysicalLineup", {11160, {"2"}, {"39-4-1"}, true, false}, "39-4-1", TuneSource::PhysicalLineup},
      {"FirstViewableNumber", {11160, {"702", "2", "704"}, {}, false, false}, "2", TuneSource::LineupNumber},
      {"OverrideNumber", {11160, {"9"}, {}, true, false}, "9", TuneSource::LineupNumber},
      {"UnavailableStationTakesTheFirst", {11210, {"702", "2"}, {}, false, false}, "702", TuneSource::LineupNumber},
      {"NoneViewableTakesTheFirst", {11160, {"704", "702"}, {}, false, false}, "704", TuneSource::LineupNumber},
      {"Nothing", {11160, {}, {}, false, false}, "", TuneSource::None},
  };
  for (const auto& c : cases) {
    const SageTune tune = WhatSageTunes(c.channels, unavailable);
    EXPECT_EQ(tune.string, c.tuned) << c.name;
    EXPECT_EQ(tune.source, c.source) << c.name;
  }
  EXPECT_EQ(TuneSourceName(TuneSource::PhysicalLineup), "physical lineup");
}

// A scan in Sage's own layout: a header, a comment that holds "CH:", 11-1
// twice (CKWS on RF 11 first, CHCH on RF 15), a line with its fields out of
// order, "ch:" after blanks and major 0, and a line without "phy:".
const std::string kAirFrq =
    "VERSION 3.0, country:1\r\r\n"
    "TYPE ATSC\r\r\n"
    "# CH:9 major:9 minor:1 prog:1 phy:9\r\r\n"
    "CH:1 major:11 minor:1 prog:1 phy:11 frq:201000000 #:CKWS-DT\r\r\n"
    "CH:2 major:4 minor:1 prog:1 phy:39 frq:623000000 #:WIVB\r\r\n"
    "CH:3 major:4 minor:2 prog:2 phy:39 frq:623000000 #:Bounce\r\r\n"
    "CH:4 major:11 minor:1 prog:1 phy:15 frq:479000000 #:CHCH-DT\r\r\n"
    "  ch:5 prog:3 phy:78 minor:3 major:0 frq:549000000 #:DTV 78 3\r\r\n"
    "CH:6 major:7 minor:1 prog:1 frq:617000000 #:NO-PHY\r\r\n"
    "CH:7 major:80 minor:4 prog:4 phy:80 frq:561000000 mod:11 inv:0 #:DTV-80-4\r\r\n";

class FrqTest : public test::StateTest {
 protected:
  void Load(const std::string& bytes) { ASSERT_TRUE(LoadSageScan(dir_.Write("scan.frq", bytes))); }
  std::string Lands(std::string_view tune, bool numeric_only = false) {
    const TunerSearch search(SageChannels.Read(), SageScanCable, numeric_only);
    return search.Text(search.Find(tune));
  }
  test::TempDir dir_;
};

TEST_F(FrqTest, LinesAsSageReadsThem) {
  Load(kAirFrq);
  EXPECT_FALSE(SageScanCable);
  const std::vector<SageChannel> expected = {
      {1, 11, 1, 1, 11}, {2, 4, 1, 1, 39}, {3, 4, 2, 2, 39}, {4, 11, 1, 1, 15}, {5, 0, 3, 3, 78}, {7, 80, 4, 4, 80},
  };
  EXPECT_EQ(SageChannels.Read(), expected);
  EXPECT_EQ(SageChannels[4].Channel(), "78-0-3");
  EXPECT_EQ(SageScanCount, 6);  // the scan list: every line that starts with "CH:", phy or not
  // Each record carries Sage's reading of its own line and its place among
  // the lines Sage reads; the line without "phy:" is read but skipped.
  const std::vector<std::int32_t> places = {0, 1, 2, 3, -1, 5};
  for (int i = 1; i <= SageScanCount; ++i) {
    const SageScanData& record = SageScanList[static_cast<std::size_t>(i)];
    const std::int32_t place = places[static_cast<std::size_t>(i - 1)];
    EXPECT_EQ(record.SageLine, place) << i;
    EXPECT_EQ(record.SageSkips(), place < 0) << i;
    if (place >= 0) {
      EXPECT_EQ(record.Sage, SageChannels[static_cast<std::size_t>(place)]) << i;
    }
  }
  EXPECT_EQ(SageScanList[5].Sage, (SageChannel{6, 7, 1, 1, 0}));
  Load("TYPE QAM\r\nCH:x major:2 minor:1 phy:8\r\nCH:3 major:y phy:8 #:a phy:9\r\nCH:4 phy:z\r\n");
  EXPECT_TRUE(SageScanCable);
  EXPECT_EQ(SageChannels.Read(), (std::vector<SageChannel>{{-1, 2, 1, 0, 8}, {3, 0, 0, 0, 8}}));
  // Tabs and runs of blanks separate fields too; a long number is read as
  // any other, and a field's value ends at the blank.
  Load("CH:5\tmajor:0000000000003  minor:2\t prog:-1 phy:12345678 frq:1\r\nCH:6 phy:2147483648 major:1\r\n");
  EXPECT_EQ(SageChannels.Read(), (std::vector<SageChannel>{{5, 3, 2, -1, 12345678}}));
  EXPECT_TRUE(SageScanList[2].SageSkips());
  Load("  TYPE  dvb-c\r\n");
  EXPECT_TRUE(SageScanCable);
  EXPECT_TRUE(SageChannels.empty());
  Load("");
  EXPECT_FALSE(SageScanCable);
}

TEST_F(FrqTest, WhereEachFormOfTuneStringLands) {
  Load(kAirFrq);
  const struct {
    const char* tune;
    std::string lands;
    bool numeric_only = false;
  } cases[] = {
      {"2", "39-4-1"},                                         // N: the index
      {"6", "no channel: standard frequency of RF 2"},        // an index of no channel line
      {"4-1", "39-4-1"},                                       // A-B
      {"4.2", "39-4-2"},                                       // "." is "-"
      {"11-1", "11-11-1"},                                     // the first of two 11-1
      {"15-11-1", "11-11-1"},                                  // over the air, P does not count
      {"0-3", "no channel: standard frequency of RF 2"},      // 0-B: no line
      {"78-0-3", "78-0-3"},                                    // P-0-B
      {"79-0-3", "no channel: standard frequency of RF 79"},
      {"7-0-0", "80-80-4"},                                    // P-0-0: the index P
      {"78-0-0", "no channel: standard frequency of RF 78"},
      {"99-4-1-3", "39-4-1"},                                  // P-A-B-I found as P-A-B
      {"99-5-5-3", "39-4-2"},                                  // else the index I
      {"78-0-3-1", "78-0-3"},                                  // P-0-B-I found as P-0-B
      {"15*1", "15-11-1"},                                     // P*G: phy and prog
      {"39*2", "39-4-2"},
      {"15*9", "no channel: standard frequency of RF 15"},
      {"39-4-9", "no channel: standard frequency of RF 39"},
      {"1-2-3-4-5", "no channel: standard frequency of RF 1"},
      {"4-x", "no channel: standard frequency of RF 2"},
      {"", "no channel: standard frequency of RF 2"},
      {"15*1", "no channel: standard frequency of RF 2", true},  // "151": no such index
      {"CH 4-1", "39-4-1", true},
      {"CH 4-1", "no channel: standard frequency of RF 2"},
  };
  for (const auto& c : cases) EXPECT_EQ(Lands(c.tune, c.numeric_only), c.lands) << c.tune << " " << c.numeric_only;

  // On cable P-A-B is looked up with its phy.
  Load("TYPE QAM\r\n" + kAirFrq);
  EXPECT_TRUE(SageScanCable);
  EXPECT_EQ(Lands("15-11-1"), "15-11-1");
  EXPECT_EQ(Lands("39-11-1"), "no channel: standard frequency of RF 39");
  EXPECT_EQ(Lands("11-1"), "11-11-1");
  EXPECT_EQ(Lands("x"), "no channel: standard frequency of RF 1");
}

// The override for a channel is its phy-major-minor, or phy*prog where that
// lands on another channel first, or with the tune strings stripped to
// digits the CH: index.
TEST_F(FrqTest, ValueThatLandsOnAChannel) {
  Load(kAirFrq);
  const struct {
    int line;
    bool cable, numeric_only;
    std::string value;
    bool index;
  } cases[] = {
      {1, false, false, "39-4-1", false}, {0, false, false, "11-11-1", false}, {3, false, false, "15*1", false},
      {3, false, true, "4", true},        {4, false, false, "78-0-3", false},  {3, true, false, "15-11-1", false},
      {1, false, true, "39-4-1", false},
  };
  for (const auto& c : cases) {
    const TunerSearch search(SageChannels.Read(), c.cable, c.numeric_only);
    const TunerSearch::OverrideValue value = search.ValueLandingOn(c.line);
    EXPECT_EQ(value.value, c.value) << c.line;
    EXPECT_EQ(value.index, c.index) << c.line;
    EXPECT_EQ(search.Find(value.value).line, c.line) << c.line;
  }
}

TEST(FixLineTest, CurrentEntriesKeptChangesAppliedNewOnesLast) {
  EXPECT_EQ(PhysicalOverridesWith("11160,78-1;11161,78-2&80-2;bad;11160,80-1;",
                                  {{11161, {"39-4-1"}}, {10375, {"39*1"}}, {11160, {"80-1"}}}),
            "11160,80-1;11161,39-4-1;10375,39*1;");
  EXPECT_EQ(PhysicalOverridesWith("", {}), "");
  EXPECT_EQ(PhysicalOverridesWith("", {{7, {"4"}}}), "7,4;");
  EXPECT_EQ(PhysicalOverridesLine("1981238176869", "10384,15*1;"),
            "epg/lineup_physical_overrides/1981238176869=10384,15*1;");
  EXPECT_EQ(PhysicalOverridesLine("My provider:\x96", " 1,2;"),
            "epg/lineup_physical_overrides/My\\ provider\\:\\u2013=\\ 1,2;");
}

}  // namespace
}  // namespace chanxref
