// The station listing, the SiliconDust listing and the remap suggestions,
// run on state set up directly in the record lists.

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/state/records.h"
#include "core/state/state.h"
#include "core/tables/text_pane.h"
#include "core/view_list.h"
#include "fuzz/reference.h"
#include "tests/state_fixtures.h"

namespace chanxref {
namespace {

// Every expected station pane starts with these two header lines, and a listing with no stations
// is exactly this vector.
const std::vector<std::string> kZap2ItHeader = {"Sta Name Channel StnNum", "-------- ------- ------"};
// The program listing has a two-line header over nine columns: seven program fields, then the
// channel and number of the matched station.
const std::vector<std::string> kHDHRHeader = {
    "  Mod   Phy-Prog  Frequency Number   Name   Resolution Aspect Channel StnNum",
    "------ ---------- --------- ------ -------- ---------- ------ ------- ------"};
// The remap header takes three lines; the first line labels the group of columns that a scan
// channel would be remapped to.
const std::vector<std::string> kRemapHeader = {"            Remap to:             Sage Scan   HD-HR",
                                               " Channel   Number   Name   StnNum Frequency Frequency",
                                               "---------- ------ -------- ------ --------- ---------"};

using test::Lines;
using test::Program;
using test::SetSageScan;
using test::SetSiliconDust;
using test::SetZap2It;

// The fixture adds nothing to test::ViewTest; the tests use its pane, ShowView and ResetState
// unchanged.
class ViewsTest : public test::ViewTest {};

// "%-8s%8s%7s": name left in 8, channel right in 8, number right in 7; a
// longer value is printed whole and pushes the rest of the row right.
TEST_F(ViewsTest, Zap2ItListingRows) {
  // The "   -" name and the empty station are printed as stored, padded to width. "LONGNAME9" and
  // the long channel and number overflow their widths. The last name is built with an explicit
  // length of 6 so that its embedded zero byte is kept; its expected row adds two spaces to reach
  // 8, so the width counts bytes and the zero byte does not end the field.
  SetZap2It({test::Station("10", "2", "WABC"),
             test::Station("20", "4.1", "   -"),
             test::Station("", "", "E"),
             test::Station("1", "5", "EIGHTCHR"),
             test::Station("12345678", "123456789", "LONGNAME9"),
             test::Station("7", "8", std::string("Caf\xE9\0X", 6))});
  ShowView(ViewId::Zap2It, pane, {});
  EXPECT_EQ(pane.lines, Lines(kZap2ItHeader, {
      "WABC    " "       2" "     10",
      "   -    " "     4.1" "     20",
      "E       " "        " "       ",
      "EIGHTCHR" "       5" "      1",
      "LONGNAME9" "123456789" "12345678",
      std::string("Caf\xE9\0X  ", 8) + "       8" "      7",
  }));
  // When the station list is loaded, the listing posts no notice.
  EXPECT_TRUE(pane.notices.empty());
  // A second call leaves 8 lines (2 header plus 6 rows) rather than 16, so each listing replaces
  // the pane's lines instead of appending to them.
  ShowView(ViewId::Zap2It, pane, {});
  EXPECT_EQ(pane.lines.size(), 8u);
}

TEST_F(ViewsTest, Zap2ItListingWithoutStationsPrintsHeaderOnly) {
  // The list is empty but still loaded, so the view prints its header and no refusal.
  SetZap2It({});
  ShowView(ViewId::Zap2It, pane, {});
  EXPECT_EQ(pane.lines, kZap2ItHeader);
}

// A view whose input is not loaded shows its sentence and leaves the pane and
// the records alone; the flag counts, not what the list still holds.
TEST_F(ViewsTest, RefusalsShowTheirSentenceAndChangeNothing) {
  // Each case gives the three loaded flags, the view to show, and the single notice it must post.
  struct Case {
    bool zap2it, silicondust, sage_scan;
    ViewId view;
    std::string notice;
  };
  // The remap view needs all three inputs, so the three remap cases each clear a different flag
  // and expect the same sentence.
  const std::string remap_notice = "You must first identify the first three files.";
  const std::vector<Case> cases = {
      {false, true, true, ViewId::Zap2It, "You must first identify a valid Zap2It text file."},
      {true, false, true, ViewId::SiliconDust, "You must first identify the SiliconDust text file."},
      {false, true, true, ViewId::Remap, remap_notice},
      {true, false, true, ViewId::Remap, remap_notice},
      {true, true, false, ViewId::Remap, remap_notice},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notice);
    // The state is reset before each case so that flags and lists from the previous case cannot
    // leak in.
    ResetState();
    // A 16:9 program named WABC next to a station named WABCDT would be renamed if the remap pass
    // ran, which makes the check at the end of the loop meaningful.
    SetZap2It({test::Station("10", "2", "WABCDT")}, c.zap2it);
    SetSiliconDust({Program("1-1", "WABC", "16:9")}, c.silicondust);
    SetSageScan({test::Channel("1-1-1", "1-1", "1")}, c.sage_scan);
    // A fresh pane that already holds a line shows that a refusal leaves existing lines in place.
    LinesPane refused;
    refused.AddLine("earlier text");
    ShowView(c.view, refused, {});
    EXPECT_EQ(refused.notices, std::vector<std::string>{c.notice});
    EXPECT_EQ(refused.lines, std::vector<std::string>{"earlier text"});
    // The one program set above is read back at index 1.
    EXPECT_EQ(SiliconDustList[1].GuideName, "WABC");  // no renaming when refused
  }
}

// "%6s %-10s%10s%7s%9s%11s%7s%8s%7s": the program's seven fields, then the
// matched station's channel and number; no match prints the placeholder
// right-aligned, so such a row ends in "      -      -" after seven blanks.
TEST_F(ViewsTest, SiliconDustListingJoinsTheFirstStationOfTheSameName) {
  // DUP appears twice, so the join must take the first one (21, channel 5). The "   -" and empty
  // names are ordinary keys and join rows named the same way.
  SetZap2It({test::Station("10", "2", "WABC"),
             test::Station("21", "5", "DUP"),
             test::Station("22", "6", "DUP"),
             test::Station("30", "7", "   -"),
             test::Station("40", "8", "")});
  // Unlike Program, which leaves the other fields as "-", this helper gives all seven fields, in
  // the order modulation, frequency, phy-prog, guide number, guide name, resolution, aspect.
  const auto all = [](std::initializer_list<std::string> texts) {
    return test::Given<SiliconDustData>(
        {SiliconDustData::kModulation, SiliconDustData::kFrequency, SiliconDustData::kPhyProg,
         SiliconDustData::kGuideNumber, SiliconDustData::kGuideName, SiliconDustData::kResolution,
         SiliconDustData::kAspect},
        texts);
  };
  const SiliconDustData full = all({"8vsb", "57000000", "8-3", "2.1", "WABC", "1080i", "16:9"});
  // Every value is longer than its width, so the row has no padding between fields, and no station
  // is named 123456789X, so it ends in placeholders.
  const SiliconDustData long_values =
      all({"qam256xx", "123456789AB", "123456789-1", "12345678", "123456789X", "1920x1080ixx", "16:9wide"});
  // "wabc" finds no station although WABC exists, so the name join is case-sensitive; XYZ has no
  // station at all.
  SetSiliconDust({full,
                  Program("9-1", "XYZ", "4:3"),
                  Program("9-2", "DUP", "4:3"),
                  Program("9-3", "   -", "4:3"),
                  Program("9-4", "", "4:3"),
                  Program("9-5", "wabc", "4:3"),
                  long_values});
  ShowView(ViewId::SiliconDust, pane, {});
  EXPECT_EQ(pane.lines, Lines(kHDHRHeader, {
      "  8vsb" " " "8-3       " "  57000000" "    2.1" "     WABC" "      1080i" "   16:9" "       2" "     10",
      "     -" " " "9-1       " "         -" "      -" "      XYZ" "          -" "    4:3" "       -" "      -",
      "     -" " " "9-2       " "         -" "      -" "      DUP" "          -" "    4:3" "       5" "     21",
      "     -" " " "9-3       " "         -" "      -" "        -" "          -" "    4:3" "       7" "     30",
      "     -" " " "9-4       " "         -" "      -" "         " "          -" "    4:3" "       8" "     40",
      "     -" " " "9-5       " "         -" "      -" "     wabc" "          -" "    4:3" "       -" "      -",
      "qam256xx" " " "123456789-1" "123456789AB" "12345678" "123456789X" "1920x1080ixx" "16:9wide"
          "       -" "      -",
  }));
}

// Without a Zap2It listing the row ends in the fixed "   -       -", 3 shorter
// than a joined row, even when the list still holds matching stations.
TEST_F(ViewsTest, SiliconDustListingWithoutZap2ItEndsInTheFixedTail) {
  // The flag is off while the list still holds WABC, so the row must not join even though a match
  // is present.
  SetZap2It({test::Station("10", "2", "WABC")}, false);
  SetSiliconDust({Program("8-3", "WABC", "16:9", "57000000")});
  ShowView(ViewId::SiliconDust, pane, {});
  // The tail is 12 characters, against 15 for the joined columns (8 plus 7).
  EXPECT_EQ(pane.lines, Lines(kHDHRHeader, {
      "     -" " " "8-3       " "  57000000" "      -" "     WABC" "          -" "   16:9" "   -       -",
  }));
  // An empty program list prints the header alone.
  SetSiliconDust({});
  ShowView(ViewId::SiliconDust, pane, {});
  EXPECT_EQ(pane.lines, kHDHRHeader);
}

// "%-10s%7s%9s%7s%10s%10s": scan channel left in 10; station channel 7,
// guide name 9, station number 7, scan frequency 10, program frequency 10,
// all right-aligned. Each row starts its searches afresh.
TEST_F(ViewsTest, RemapJoinsScanToProgramToStation) {
  // WXYZDT exists, so the 16:9 program WXYZ is renamed before the join and its row shows station
  // 11 on channel 3; DUP again resolves to its first entry, 12 on channel 4.
  SetZap2It({test::Station("10", "2", "WABC"), test::Station("11", "3", "WXYZDT"), test::Station("12", "4", "DUP"),
             test::Station("13", "5", "DUP")});
  // Two programs share the key 10-1, so the scan row takes the first (DUP, 69000000). The "-" key
  // is matched by a scan channel whose phy-prog is "-". NONE is 16:9, but it stays unrenamed
  // because no NONEDT station exists.
  SetSiliconDust({Program("8-3", "WABC", "4:3", "57000000"),
                  Program("9-1", "WXYZ", "16:9", "63000000"),
                  Program("9-2", "NONE", "16:9", "63000000"),
                  Program("10-1", "DUP", "4:3", "69000000"),
                  Program("10-1", "WABC", "4:3", "1"),
                  Program("-", "DASH", "4:3", "2")});
  // 99-1 matches no program, so every joined column is "-". The last channel reuses 8-3 and still
  // finds WABC, which shows that an earlier match does not consume the program; its long values
  // also overflow their widths.
  SetSageScan({test::Channel("8-2-1", "8-3", "57000"),
               test::Channel("9-5-1", "9-1", "63000"),
               test::Channel("9-5-2", "9-2", "63000"),
               test::Channel("10-7-1", "10-1", "69000"),
               test::Channel("99-1-1", "99-1", "99000"),
               test::Channel("--", "-", "0"),
               test::Channel("123456789AB", "8-3", "12345678901")});
  ShowView(ViewId::Remap, pane, {});
  EXPECT_EQ(pane.lines, Lines(kRemapHeader, {
      "8-2-1     " "      2" "     WABC" "     10" "     57000" "  57000000",
      "9-5-1     " "      3" "   WXYZDT" "     11" "     63000" "  63000000",
      "9-5-2     " "      -" "     NONE" "      -" "     63000" "  63000000",
      "10-7-1    " "      4" "      DUP" "     12" "     69000" "  69000000",
      "99-1-1    " "      -" "        -" "      -" "     99000" "         -",
      "--        " "      -" "     DASH" "      -" "         0" "         2",
      "123456789AB" "      2" "     WABC" "     10" "12345678901" "  57000000",
  }));
  // Once the scan list is empty, only the header prints, whatever the other lists hold.
  SetSageScan({});
  ShowView(ViewId::Remap, pane, {});
  EXPECT_EQ(pane.lines, kRemapHeader);
}

// The renaming pass: only Aspect exactly "16:9", only names not already
// ending in "DT", only when a station of the longer name exists.
TEST_F(ViewsTest, RenamingPassRules) {
  // Each case gives the program's aspect and name, the station names present, and the name
  // expected after remap.
  struct Case {
    std::string aspect, name;
    std::vector<std::string> stations;
    std::string renamed;
  };
  // A trailing space or a placeholder aspect blocks the rename. An existing "DT" suffix blocks it;
  // a lowercase "dt" does not. "T" and "" become "TDT" and "DT", and "   -" is renamed like any
  // other name when "   -DT" exists.
  const std::vector<Case> cases = {
      {"16:9", "WABC", {"WABC", "WABCDT"}, "WABCDT"},
      {"16:9", "WABC", {"WABC"}, "WABC"},
      {"4:3", "WABC", {"WABCDT"}, "WABC"},
      {"16:9 ", "WABC", {"WABCDT"}, "WABC"},
      {"   -", "WABC", {"WABCDT"}, "WABC"},
      {"16:9", "wabc", {"WABCDT"}, "wabc"},
      {"16:9", "WABCDT", {"WABCDTDT"}, "WABCDT"},
      {"16:9", "DT", {"DTDT"}, "DT"},
      {"16:9", "WABCdt", {"WABCdtDT"}, "WABCdtDT"},
      {"16:9", "T", {"TDT"}, "TDT"},
      {"16:9", "", {"DT"}, "DT"},
      {"16:9", "   -", {"   -DT"}, "   -DT"},
      {"16:9", "   -", {"WABCDT"}, "   -"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("aspect [" + c.aspect + "] name [" + c.name + "]");
    ResetState();
    std::vector<Zap2ItData> stations;
    // Every station gets number and channel "1", so only the names decide the outcome.
    for (const std::string& name : c.stations) stations.push_back(test::Station("1", "1", name));
    SetZap2It(stations);
    SetSiliconDust({Program("1-1", c.name, c.aspect)});
    // The scan list is empty but loaded, so remap runs and renames even though it prints no rows.
    SetSageScan({});
    ShowView(ViewId::Remap, pane, {});
    EXPECT_EQ(SiliconDustList[1].GuideName, c.renamed);
    // A second pass makes no further change because every renamed value now ends in "DT", which
    // the suffix rule excludes.
    ShowView(ViewId::Remap, pane, {});  // never twice
    EXPECT_EQ(SiliconDustList[1].GuideName, c.renamed);
    // The name as scanned stays beside it, for the reports.
    EXPECT_EQ(NameAsRead(SiliconDustList[1]), c.name);
  }
}

// The renamed guide name stays in the list, so a later SiliconDust listing
// shows it and joins on it.
TEST_F(ViewsTest, RenamedNamesShowInALaterSiliconDustListing) {
  // Both the plain and the DT station exist; their numbers 10 and 11 and channels 2 and 3 tell
  // which one a row joined.
  SetZap2It({test::Station("10", "2", "WABC"), test::Station("11", "3", "WABCDT")});
  SetSiliconDust({Program("8-3", "WABC", "16:9", "57000000")});
  SetSageScan({});
  const std::string before = "     -" " " "8-3       " "  57000000" "      -" "     WABC" "          -" "   16:9"
                             "       2" "     10";
  const std::string after = "     -" " " "8-3       " "  57000000" "      -" "   WABCDT" "          -" "   16:9"
                            "       3" "     11";
  ShowView(ViewId::SiliconDust, pane, {});
  EXPECT_EQ(pane.lines, Lines(kHDHRHeader, {before}));
  // With the scan flag off, remap is refused, so no renaming happens and the listing stays as
  // before.
  SageScanLoaded = false;
  ShowView(ViewId::Remap, pane, {});
  ShowView(ViewId::SiliconDust, pane, {});
  EXPECT_EQ(pane.lines, Lines(kHDHRHeader, {before}));
  // Once all three inputs are loaded, remap renames WABC, and the later listing joins on WABCDT.
  SageScanLoaded = true;
  ShowView(ViewId::Remap, pane, {});
  ShowView(ViewId::SiliconDust, pane, {});
  EXPECT_EQ(pane.lines, Lines(kHDHRHeader, {after}));
}

// The views index their lists once per run; they must print exactly what
// the plain models of the views (a search from the start of each list, the
// first match winning) print.
std::vector<std::string> ModelOfHdhr() {
  // The reference model gives no value on failure; that case is recorded as a failure and then
  // compared as an empty pane.
  const std::optional<std::vector<std::string>> lines = ref::HdhrView(SiliconDustList.Read());
  // EXPECT is used rather than ASSERT because gtest's fatal assertions need a function returning
  // void, and this one returns the lines.
  EXPECT_TRUE(lines.has_value());
  return lines.value_or(std::vector<std::string>{});
}

TEST_F(ViewsTest, IndexedJoinsPrintWhatThePlainSearchPrints) {
  // The fixed seed makes every round reproducible, since std::mt19937's output sequence is fixed
  // by the standard.
  std::mt19937 random(20240611);
  // Each pick draws a uniform index over the whole pool; none of the pools is empty.
  auto pick = [&random](const std::vector<std::string>& pool) {
    return pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(random)];
  };
  // Counts range over 0 to 25 inclusive, so empty lists occur.
  auto count = [&random] { return std::uniform_int_distribution<int>(0, 25)(random); };
  // The names mix "DT" suffixes, empty and placeholder text, case differences and a spaced " DT"
  // to exercise the rename rules.
  const std::vector<std::string> names = {"A", "B", "ADT", "BDT", "DT", "", "   -", "a", "ADTDT", "B DT"};
  const std::vector<std::string> keys = {"1-1", "1-2", "2-1", "-", "   -", "", "1-1 "};
  // "16:9" is listed twice, so the aspect eligible for renaming is drawn two times in five.
  const std::vector<std::string> aspects = {"16:9", "16:9", "4:3", "16:9 ", "   -"};
  const std::vector<std::string> numbers = {"1", "2", "3", "", "   -", "42"};
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ResetState();
    std::vector<Zap2ItData> stations(static_cast<std::size_t>(count()));
    for (Zap2ItData& s : stations) {
      // Drawing number and channel in separate statements fixes the order in which they are drawn.
      std::string number = pick(numbers), channel = pick(numbers);
      s = test::Station(std::move(number), std::move(channel), pick(names));
    }
    std::vector<SiliconDustData> programs(static_cast<std::size_t>(count()));
    for (SiliconDustData& p : programs) {
      p = Program(pick(keys), pick(names), pick(aspects), pick(numbers));
      Give(p, SiliconDustData::kModulation) = pick(numbers);
    }
    std::vector<SageScanData> channels(static_cast<std::size_t>(count()));
    for (SageScanData& c : channels) {
      std::string channel = pick(numbers), phy_prog = pick(keys);
      c = test::Channel(std::move(channel), std::move(phy_prog), pick(numbers));
    }
    // Every third round leaves the station list unloaded, so the model must reproduce the fixed
    // tail as well.
    SetZap2It(stations, round % 3 != 0);
    SetSiliconDust(programs);
    SetSageScan(channels);

    ShowView(ViewId::SiliconDust, pane, {});
    EXPECT_EQ(pane.lines, ModelOfHdhr());
    // Marking stations loaded keeps remap from being refused, so the renaming pass always runs
    // here.
    Zap2ItLoaded = true;
    // After the real remap, the list must equal this vector as the model left it, so the view's
    // renaming and the model's must agree.
    std::vector<SiliconDustData> renamed = SiliconDustList.Read();
    const std::optional<std::vector<std::string>> expected = ref::RemapView(renamed);
    ASSERT_TRUE(expected.has_value());
    ShowView(ViewId::Remap, pane, {});
    EXPECT_EQ(pane.lines, *expected);
    EXPECT_EQ(SiliconDustList.Read(), renamed);
    // The listing after renaming must still match the model run on the renamed list.
    ShowView(ViewId::SiliconDust, pane, {});
    EXPECT_EQ(pane.lines, ModelOfHdhr());
  }
}

}  // namespace
}  // namespace chanxref
