// The lineup view: parsing the provider texts into the station list and the
// table, marking unavailable stations, the join to the Zap2It stations, the
// sort on each column and the conversion error that a bad key raises.

#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>
#include <vector>

#include "core/text/errors.h"
#include "core/sage/sage_tuning.h"
#include "core/tables/lineup.h"
#include "core/state/records.h"
#include "core/state/state.h"
#include "core/tables/text_pane.h"
#include "core/view_list.h"
#include "fuzz/reference.h"
#include "tests/state_fixtures.h"

namespace chanxref {
namespace {

const std::vector<std::string> kHeader = {"  StnNum  Lineup  Override Phy-Override Avail Sta Name Channel",
                                          "--------- ------- -------- ------------ ----- -------- -------"};

using test::LineupNumbers;
using test::Lines;
using test::SetProvider;
using test::SetZap2It;

std::vector<std::string> Stations() { return StationList.Entries(); }
std::vector<std::string> Column(int column) {
  std::vector<std::string> cells;
  for (int r = 0; r < StationList.Count(); ++r) cells.emplace_back(LineupTable.Get(column, r));
  return cells;
}

class LineupTest : public test::ViewTest {};

// Each entry is station "," value ";"; the key is cut at the first "," and
// the value runs to the first ";" of the rest, empty when that ";" is missing
// or stands first.
TEST_F(LineupTest, ParseLineupStringEntries) {
  struct Case {
    std::string text;
    std::vector<std::string> stations, values;
  };
  const std::vector<Case> cases = {
      {"101,5;102,6;", {"101", "102"}, {"5", "6"}},
      {"101,5;102,6", {"101", "102"}, {"5", ""}},
      {"101,5;101,7;", {"101"}, {"7"}},
      {"A5,1;a5,2;", {"A5"}, {"2"}},
      {"\xC0,1;\xE0,2;\x8A,3;\x9A,4;", {"\xC0", "\x8A"}, {"2", "4"}},
      {"\xD7,1;\xF7,2;", {"\xD7", "\xF7"}, {"1", "2"}},
      {"no comma at all;", {}, {}},
      {"", {}, {}},
      {";101,5;", {";101", "101"}, {"", "5"}},
      {"101;102,5;", {"101;102", "102"}, {"", "5"}},
      {",5;", {""}, {"5"}},
      {"101,5,6;102,;", {"101", "102"}, {"5,6", ""}},
      {"101,5;tail without comma", {"101"}, {"5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("text [" + c.text + "]");
    ResetState();
    ParseLineupString(c.text, 1);
    EXPECT_EQ(Stations(), c.stations);
    EXPECT_EQ(Column(1), c.values);
  }
}

// The lineup view and the tuning rules read provider texts with one grammar
// in two readings: each row holds a text, the view's stations and values in
// row order, and Sage's stations and numbers ("&" between numbers). The
// first rows agree; each later one shows one place where the view parts
// from Sage.
TEST_F(LineupTest, TheViewsReadingBesideSages) {
  const struct {
    const char* difference;
    std::string text, view, sage;
  } cases[] = {
      {"none: well-formed", "10098,2&702;11164,4;", "10098=2&702 11164=4", "10098=2&702 11164=4"},
      {"none: later entry in place", "1,a;2,b;1,c;", "1=c 2=b", "1=c 2=b"},
      {"none: value cut at the first comma only", "101,5,6;", "101=5,6", "101=5,6"},
      {"none: no comma at all", "no comma;x;", "", ""},
      {"station runs to the next comma", ";101,5;", ";101= 101=5", "101=5"},
      {"station runs to the next comma", "101;102,5;", "101;102= 102=5", "102=5"},
      {"station runs to the next comma", ";;", "", ""},
      {"unended entry has no value", "10,5", "10=", "10=5"},
      {"unended entry has no value", "101,5;102,6", "101=5 102=", "101=5 102=6"},
      {"keeps an empty station", ",5;101,6;", "=5 101=6", "101=6"},
      {"keeps an empty value", "101,;102,6;", "101= 102=6", "102=6"},
      {"text stations, equal ignoring case", "A5,1;a5,2;", "A5=2", ""},
      {"text stations", "0101,1;101,2;+101,3;", "0101=1 101=2 +101=3", "101=3"},
      {"text stations", " 5,1;2147483648,2;", " 5=1 2147483648=2", ""},
      {"Sage splits numbers at &", "5,2&&3&;6,&;", "5=2&&3& 6=&", "5=2&&3 6="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.difference) + ": [" + c.text + "]");
    ResetState();
    ParseLineupString(c.text, 1);
    std::string view;
    for (int r = 0; r < StationList.Count(); ++r) {
      view += (r == 0 ? "" : " ") + StationList.Entry(r) + "=" + std::string(LineupTable.Get(1, r));
    }
    std::string sage;
    for (const SageLineupEntry& entry : ReadSageLineup(c.text)) {
      sage += (sage.empty() ? "" : " ") + std::to_string(entry.station) + "=";
      for (std::size_t i = 0; i < entry.numbers.size(); ++i) sage += (i == 0 ? "" : "&") + entry.numbers[i];
    }
    EXPECT_EQ(view, c.view);
    EXPECT_EQ(sage, c.sage);
  }
}

// The three texts fill their own columns; rows follow the order in which a
// station is first met over the three texts.
TEST_F(LineupTest, RowsInFirstMetOrderAcrossTheThreeTexts) {
  SetProvider("101,5;102,6;", "103,x;101,y;", "104,p;102,q;");
  ShowView(ViewId::Lineup, pane, {0, "P", 0});
  EXPECT_EQ(Stations(), (std::vector<std::string>{"101", "102", "103", "104"}));
  EXPECT_EQ(Column(1), (std::vector<std::string>{"5", "6", "", ""}));
  EXPECT_EQ(Column(2), (std::vector<std::string>{"y", "", "x", ""}));
  EXPECT_EQ(Column(3), (std::vector<std::string>{"", "q", "", "p"}));
}

TEST_F(LineupTest, NoProviderOrEmptyTextsPrintTheHeaderOnly) {
  ShowView(ViewId::Lineup, pane, {-1, "", 0});
  EXPECT_EQ(pane.lines, kHeader);
  SetProvider("101,5;");
  ShowView(ViewId::Lineup, pane, {-1, "P", 0});
  EXPECT_EQ(pane.lines, kHeader);
  SetProvider("");
  ShowView(ViewId::Lineup, pane, {0, "P", 0});
  EXPECT_EQ(pane.lines, kHeader);
  EXPECT_TRUE(pane.notices.empty());
}

// Every entry is read, past the 1001 rows a fixed table would hold, and so
// is every station of the unavailable list.
TEST_F(LineupTest, LongTextsAreReadToTheEnd) {
  std::string lineup;
  std::string unavailable;
  for (int i = 0; i < 1500; ++i) {
    lineup += std::to_string(i) + "," + std::to_string(i % 7) + ";";
    unavailable += std::to_string(1499 - i) + ",";
  }
  SetProvider(lineup);
  DsProviderIds = {"P"};
  UnavailableStations = {unavailable};
  SortColumn = -1;
  ShowView(ViewId::Lineup, pane, {0, "P", 1});
  ASSERT_EQ(pane.lines.size(), 1502u);
  EXPECT_EQ(pane.lines.back(), "     1499" "       1" "         " "             " "   " "no" "  " "        " "        ");
  EXPECT_EQ(Column(4), std::vector<std::string>(1500, "no"));
}

// The first data source (of the first `count`) whose provider id equals the
// provider's, byte for byte, gives the list; every station in it ends at a ",".
TEST_F(LineupTest, UnavailableMarking) {
  struct Case {
    std::string name;
    std::vector<std::string> ids, lists;
    int count;
    std::vector<std::string> marks;
  };
  const std::vector<Case> cases = {
      {"each listed station", {"P"}, {"101,A103,"}, 1, {"no", "", "no"}},
      {"text after the last comma", {"P"}, {"101,102"}, 1, {"no", "", ""}},
      {"station not in the lineup", {"P"}, {"999,102,"}, 1, {"", "no", ""}},
      {"first matching source only", {"X", "P", "P"}, {"101,", "102,", "103,"}, 3, {"", "no", ""}},
      {"first match has an empty list", {"P", "P"}, {"", "101,"}, 2, {"", "", ""}},
      {"provider id compared with case", {"p"}, {"101,"}, 1, {"", "", ""}},
      {"only the counted sources", {"X", "P"}, {"", "101,"}, 1, {"", "", ""}},
      {"station found ignoring case", {"P"}, {"a103,"}, 1, {"", "", "no"}},
      {"blanks are part of the number", {"P"}, {"101 , 102,"}, 1, {"", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetState();
    SetProvider("101,a;102,b;A103,c;");
    SortComboBoxChange(-1);
    DsProviderIds = c.ids;
    UnavailableStations = c.lists;
    ShowView(ViewId::Lineup, pane, {0, "P", c.count});
    EXPECT_EQ(Stations(), (std::vector<std::string>{"101", "102", "A103"}));
    EXPECT_EQ(Column(4), c.marks);
  }
}

// "%9s%8s%9s%13s   %2s  %-8s%8s": number 9, lineup 8, override 9, physical
// override 13, three blanks, avail 2, two blanks, name left in 8, channel 8.
// The join takes the first Zap2It station with the same number, exactly
// (case included), reads the list whatever Zap2ItLoaded says, and never
// uses the placeholder slot.
TEST_F(LineupTest, ZapItJoinAndRowLayout) {
  SetZap2It({test::Station("a5", "9", "lower"), test::Station("A5", "7", "upper"), test::Station("A5", "8", "later"),
             test::Station("X", "123456789", "NINECHARS")},
            false);
  SetProvider("A5,1;   -,2;123456789012,3;", "a5,2;", "X,123456789012345;");
  SortColumn = -1;
  ShowView(ViewId::Lineup, pane, {0, "P", 0});
  EXPECT_EQ(pane.lines, Lines(kHeader, {
      "       A5" "       1" "        2" "             " "   " "  " "  " "upper   " "       7",
      "        -" "       2" "         " "             " "   " "  " "  " "        " "        ",
      "123456789012" "       3" "         " "             " "   " "  " "  " "        " "        ",
      "        X" "        " "         " "123456789012345" "   " "  " "  " "NINECHARS" "123456789",
  }));
}

// Rows of the fixture below, in station order:
//   30 | 5&3 | 7-1 | 9-2 |    | wxyz  | 4
//   10 | 12  | 7   | 2-5 | no | WABC  | 2&9
//   20 |     | 3-4 |     |    |       |
//    5 | 4   |     | 2-1 | no | Bname | 11
class LineupSortTest : public LineupTest {
 protected:
  void SetUp() override {
    LineupTest::SetUp();
    ProviderList.Append("P0");
    ProviderList.Append("P1");
    Lineups = {"", "30,5&3;10,12;20,;5,4;"};
    LineupOverrides = {"", "30,7-1;10,7;20,3-4;"};
    PhysicalOverrides = {"", "30,9-2;10,2-5;5,2-1;"};
    DataSourceList.Append("DS0");
    DataSourceList.Append("DS1");
    DsProviderIds = {"P0", "P1"};
    UnavailableStations = {"30,", "10,5,"};
    SetZap2It({test::Station("30", "4", "wxyz"), test::Station("10", "2&9", "WABC"), test::Station("5", "11", "Bname"),
               test::Station("10", "99", "LATER")},
              true);
  }
  std::vector<std::string> NumbersPrinted() const { return LineupNumbers(pane.Text()); }
};

TEST_F(LineupSortTest, UnsortedRowsAsPrinted) {
  SortComboBoxChange(-1);
  ShowView(ViewId::Lineup, pane, ProviderContext(1));
  EXPECT_EQ(pane.lines, Lines(kHeader, {
      "       30" "     5&3" "      7-1" "          9-2" "   " "  " "  " "wxyz    " "       4",
      "       10" "      12" "        7" "          2-5" "   " "no" "  " "WABC    " "     2&9",
      "       20" "        " "      3-4" "             " "   " "  " "  " "        " "        ",
      "        5" "       4" "         " "          2-1" "   " "no" "  " "Bname   " "      11",
  }));
}

// Columns 0, 1, 6 sort on the smaller integer around an "&" (empty last),
// 2 and 3 on the integer before the first "-" (no "-" last), 4 and 5 on the
// bytes; equal keys keep station order, and -1 or any other value sorts
// nothing.
TEST_F(LineupSortTest, EveryColumnSortsAscendingWithTiesInStationOrder) {
  const std::vector<std::pair<int, std::vector<std::string>>> cases = {
      {-1, {"30", "10", "20", "5"}}, {0, {"5", "10", "20", "30"}}, {1, {"30", "5", "10", "20"}},
      {2, {"20", "30", "10", "5"}},  {3, {"10", "5", "30", "20"}}, {4, {"30", "20", "10", "5"}},
      {5, {"20", "5", "10", "30"}},  {6, {"10", "30", "5", "20"}}, {7, {"30", "10", "20", "5"}},
  };
  for (const auto& [column, order] : cases) {
    SCOPED_TRACE("column " + std::to_string(column));
    SortComboBoxChange(column);
    EXPECT_EQ(SortColumn, column);
    ShowView(ViewId::Lineup, pane, ProviderContext(1));
    EXPECT_EQ(NumbersPrinted(), order);
  }
}

TEST_F(LineupSortTest, ByteOrderOfNamesIsUnsigned) {
  Zap2ItList.Edit([](std::span<Zap2ItData> stations) {
    stations[1].StaName = "\xE9t\xE9";
    stations[3].StaName = "Bname";
    stations[2].StaName = "Bnam";
  });
  SortComboBoxChange(5);
  ShowView(ViewId::Lineup, pane, ProviderContext(1));
  EXPECT_EQ(NumbersPrinted(), (std::vector<std::string>{"20", "10", "5", "30"}));
}

TEST(SortEntries, SevenEntriesInColumnOrder) {
  EXPECT_EQ(SortEntries(), (std::vector<std::string>{"StnNum", "Lineup", "Override", "Phy-Override", "Avail",
                                                     "Sta Name", "Channel "}));
}

// A key that is not an integer stops the run with the text that failed;
// the first pass converts the rows 1, 0, 2, 3, ..., and the pane keeps the
// two header lines it had when the sort began.
TEST_F(LineupTest, ConversionErrorNamesTheFirstTextThatFails) {
  struct Case {
    int column;
    std::string lineup, overrides, physical;
    std::string failed;
  };
  const std::vector<Case> cases = {
      {2, "", "1,-5;2,3-1;", "", ""},
      {3, "", "", "1,x-1;2,;", "x"},
      {1, "1,x&5;2,7;", "", "", "x"},
      {1, "1,5&y;2,7;", "", "", "y"},
      {1, "1,&;2,7;", "", "", ""},
      {1, "1,5& 7 ;2,1;", "", "", " 7 "},
      {1, "1,bad0;2,bad1;", "", "", "bad1"},
      {1, "1,bad0;2,7;3,bad2;", "", "", "bad0"},
      {1, "1,4;2,;3,bad2;", "", "", "bad2"},
      {0, "A,1;2,2;", "", "", "A"},
      {6, "1,1;2,2;", "", "", "2.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("column " + std::to_string(c.column) + " lineup [" + c.lineup + "]");
    ResetState();
    SetZap2It({test::Station("2", "2.1", "N")}, true);
    SetProvider(c.lineup, c.overrides, c.physical);
    SortComboBoxChange(c.column);
    LinesPane failed;
    failed.AddLine("earlier text");
    const std::string message = "'" + c.failed + "' is not a valid integer value";
    try {
      ShowView(ViewId::Lineup, failed, {0, "P", 0});
      ADD_FAILURE() << "no conversion error";
    } catch (const ConvertError& error) {
      EXPECT_EQ(error.what(), message);
      EXPECT_EQ(ErrorBoxText(error), message + ".");
    }
    EXPECT_EQ(failed.lines, kHeader);
    EXPECT_GE(StationList.Count(), 2);
  }
}

// Nothing is converted for a single row, for an empty cell, or for the
// columns that sort on text.
TEST_F(LineupTest, KeysThatNeedNoConversionNeverFail) {
  SetProvider("1,bad;");
  SortComboBoxChange(1);
  ShowView(ViewId::Lineup, pane, {0, "P", 0});
  EXPECT_EQ(pane.lines, Lines(kHeader, {"        1" "     bad" "         " "             " "   " "  " "  "
                                    "        " "        "}));
  for (const int column : {-1, 2, 3, 4, 5}) {
    SCOPED_TRACE(column);
    SetProvider("1,bad;2,-;3,&;", "1,x;", "");
    SortComboBoxChange(column);
    EXPECT_NO_THROW(ShowView(ViewId::Lineup, pane, {0, "P", 0}));
    EXPECT_EQ(pane.lines.size(), 5u);
  }
}

// The sort must give the order, and the error, of a selection sort that
// picks the lowest not-placed row whose key is strictly smaller, computing
// key(j) then key(best) at every comparison: the plain model of the lineup
// view sorts so.
TEST_F(LineupTest, SortMatchesTheSelectionSortOnRandomTables) {
  std::mt19937 random(77);
  auto pick = [&random](const std::vector<std::string>& pool) {
    return pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(random)];
  };
  auto below = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  const std::vector<std::string> good = {"0", "7", "-3", "+4", " 12", "$1F", "0x10", "2147483647",
                                         "-2147483648", "00012", "7-1", "3-2", "12-0", "5&3", "9&9",
                                         "1&-1", "", "", "7", "12"};
  const std::vector<std::string> bad = {"abc", "7 ", "&", "1&", "-4", "x-1", "2&x", "1.5", "no", "Bname"};
  const std::vector<std::string> names = {"", "WABC", "wabc", "W", "\xE9t\xE9", "WABC ", "Z"};
  int errors = 0;
  int sorted = 0;
  for (int round = 0; round < 600; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ResetState();
    const int keys = round % 10 == 0 ? 400 : 1 + below(14);
    const bool with_bad = round % 3 == 0;
    auto value = [&] { return with_bad && below(6) == 0 ? pick(bad) : pick(good); };
    auto station = [&] {
      const int n = below(keys);
      return (n % 5 == 0 ? "s" : "") + std::to_string(n);
    };
    std::string texts[3];
    for (std::string& text : texts) {
      for (int e = below(keys + 1); e > 0; --e) text += station() + "," + value() + ";";
    }
    SetProvider(texts[0], texts[1], texts[2]);
    std::vector<Zap2ItData> zap2it;
    for (int s = below(keys + 1); s > 0; --s) {
      std::string number = station(), channel = value();
      zap2it.push_back(test::Station(std::move(number), std::move(channel), pick(names)));
    }
    SetZap2It(zap2it, below(2) == 0);
    DsProviderIds = {"P"};
    std::string unavailable;
    for (int u = below(keys / 2 + 1); u > 0; --u) unavailable += station() + ",";
    UnavailableStations = {unavailable};
    SortComboBoxChange(below(9) - 1);

    std::string error;
    try {
      ShowView(ViewId::Lineup, pane, {0, "P", 1});
    } catch (const ConvertError& e) {
      error = e.what();
    }
    const ref::LineupResult expected = ref::LineupView(0, "P", 1, SortColumn);
    EXPECT_EQ(error, expected.error.value_or(""));
    EXPECT_EQ(pane.lines, expected.lines);
    EXPECT_EQ(Stations(), expected.stations);
    errors += !error.empty();
    sorted += error.empty() && StationList.Count() > 1 && SortColumn >= 0 && SortColumn <= 6;
  }
  // Both outcomes must have been exercised for the comparison to mean much.
  EXPECT_GT(errors, 30);
  EXPECT_GT(sorted, 200);
}

}  // namespace
}  // namespace chanxref
