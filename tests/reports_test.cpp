// The match report, the scan comparison and the lineup audit: their keys,
// their tables on fixtures checked by hand, their refusals, and that running
// them changes nothing the four views print or read.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/reports/channel_keys.h"
#include "core/text/errors.h"
#include "core/tables/lineup.h"
#include "core/loading/loading.h"
#include "core/tables/report_layout.h"
#include "core/state/state.h"
#include "core/tables/text_pane.h"
#include "core/view_list.h"
#include "tests/state_fixtures.h"

namespace chanxref {
namespace {

// ---- Fixture state ---------------------------------------------------------

using test::Channel;
using test::PaneText;
using test::SetSageScan;
using test::SetSiliconDust;
using test::SetZap2It;
using test::Station;

// The reports' programs carry a guide number and tune 8vsb, at 57 MHz unless
// a case says otherwise.
SiliconDustData Program(std::string phy_prog, std::string number, std::string name, std::string aspect,
                        std::string frequency = "57000000") {
  SiliconDustData p = test::Program(std::move(phy_prog), std::move(name), std::move(aspect), std::move(frequency));
  Give(p, SiliconDustData::kGuideNumber) = std::move(number);
  Give(p, SiliconDustData::kModulation) = "8vsb";
  return p;
}

void ShowMatches(TextPane& pane) { ShowView(ViewId::Matches, pane, {}); }
void ShowScanDiff(TextPane& pane) { ShowView(ViewId::ScanDiff, pane, {}); }
void ShowAudit(TextPane& pane, int provider_index) { ShowView(ViewId::Audit, pane, ProviderContext(provider_index)); }

// The rows of a table as the text prints them.
std::vector<std::vector<std::string>> Rows(const Table& table) {
  std::vector<std::vector<std::string>> rows;
  for (std::size_t r = 0; r < table.RowCount(); ++r) rows.push_back(table.Row(r));
  return rows;
}

class ReportsTest : public test::StateTest {};

// ---- Keys --------------------------------------------------------------------

// Each case: a name, the key it normalises to, a second name and whether the
// two match (equal keys with a non-empty base).
struct CallSignCase {
  const char* a;
  CallSign key_a;
  const char* b;
  bool match;
};

TEST(CallSignTest, NormalisesAndMatchesAsTheRuleSays) {
  const std::vector<CallSignCase> cases = {
      {"KCBS-DT", {"KCBS", ""}, "KCBS", true},
      {"KCBSDT", {"KCBS", ""}, "kcbs dt", true},
      {"kcbs dt", {"KCBS", ""}, "K.C.B.S_HD", true},
      {"WJLPDT1", {"WJLP", "1"}, "wjlp-dt 1", true},
      {"WJLPDT1", {"WJLP", "1"}, "WJLPDT10", false},
      {"WJLPDT10", {"WJLP", "10"}, "WJLP-LD10", true},
      {"WJLPDT1", {"WJLP", "1"}, "WJLP", false},
      {"HBOHD", {"HBO", ""}, "HBO", true},
      {"HBOHDP", {"HBOHDP", ""}, "HBOHD", false},
      {"KABC-TV", {"KABC", ""}, "KABC-CD", true},
      {"CIII-SD", {"CIII", ""}, "CIIIDT", true},
      // Four-letter call signs that end in a suffix's letters keep them.
      {"WUTV", {"WUTV", ""}, "WUTV-HD", true},
      {"KUSD", {"KUSD", ""}, "KU", false},
      {"WGNTV", {"WGN", ""}, "WGN", true},
      {"KCBS2", {"KCBS2", ""}, "KCBSDT2", false},
      {"Bounce", {"BOUNCE", ""}, "BOUNCE", true},
      {"\xC9TV-DT", {"\xC9TV", ""}, "\xE9TV", false},  // only ASCII letters fold
      {"   -", {"", ""}, "-", false},                   // the placeholder has no call sign
      {"", {"", ""}, "", false},
      {"DT", {"DT", ""}, "DT", true},
      {"DT1", {"DT1", ""}, "DT", false},
  };
  for (const CallSignCase& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(NormalizeCallSign(c.a), c.key_a);
    const CallSign a = NormalizeCallSign(c.a);
    const CallSign b = NormalizeCallSign(c.b);
    EXPECT_EQ(!a.base.empty() && a == b, c.match);
  }
}

TEST(VirtualNumberTest, SeparatorsAndBareNumbers) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"25.1", "25.1"}, {"25-1", "25.1"}, {"25 1", "25.1"}, {" 25.01 ", "25.1"}, {"702", "702"},
      {"0702", "702"},  {"0", "0"},       {"25..1", ""},    {"25.", ""},         {".1", ""},
      {"25/1", ""},     {"   -", ""},     {"", ""},         {"2.1a", ""},        {"25\t1", ""},
  };
  for (const auto& [text, key] : cases) EXPECT_EQ(VirtualNumberKey(text), key) << "'" << text << "'";
}

// ---- Match report ------------------------------------------------------------

// Report columns are as wide as their widest cell or title, separated by one
// blank; names are left-aligned and numbers right-aligned; the detail is
// unpadded and trailing blanks are cut.
TEST_F(ReportsTest, MatchReportRulesInOrder) {
  SetZap2It({Station("201", "7", "KABC"), Station("201", "7", "KABC"), Station("301", "4", "WXYZDT"),
             Station("401", "6", "KTLADT"), Station("101", "2", "KCBS"), Station("102", "2.1", "KCBSDT"),
             Station("501", "3.1", "WJLPDT1"), Station("502", "3.2", "WJLPDT2"), Station("601", "25.1", "ION"),
             Station("701", "702", "ESPN2"), Station("801", "9.1", "CFTO"), Station("901", "12", "HBOHD")});
  SetSiliconDust({Program("1-1", "7", "KABC", "4:3"), Program("1-2", "4.1", "WXYZ", "16:9"),
                  Program("1-3", "6.1", "KTLA", "4:3"), Program("1-4", "2.1", "KCBS-HD", "16:9"),
                  Program("1-5", "3.2", "WJLP-DT 2", "16:9"), Program("1-6", "25 1", "IONPLUS", "16:9"),
                  Program("1-7", "702", "ESPNX", "4:3"), Program("1-9", "99.9", "NOBODY", "4:3"),
                  Program("1-10", "61 x", "HBOHDP", "4:3")});
  SetSageScan({Channel("1-7-1", "1-1"), Channel("1-4-1", "1-2"), Channel("1-6-1", "1-3"),
               Channel("1-2-1", "1-4"), Channel("1-3-2", "1-5"), Channel("1-25-1", "1-6"),
               Channel("1-702-0", "1-7"), Channel("40-9-1", "40-1"), Channel("1-99-9", "1-9"),
               Channel("1-61-1", "1-10")});
  EXPECT_EQ(PaneText(ShowMatches),
            "Channel Prog Name       No. Station   Ch StnNum Rule         Detail\n"
            "------- ---- --------- ---- ------- ---- ------ ------------ ------\n"
            // Two records of one station are one candidate; the name agrees
            // with the number.
            "1-7-1   1-1  KABC         7 KABC       7    201 name+num\n"
            // No station is on 4.1: the rules decide in their order.
            "1-4-1   1-2  WXYZ       4.1 WXYZDT     4    301 name+DT\n"
            // Not widescreen: the "DT" name is found by its call sign, which
            // the remap view does not do.
            "1-6-1   1-3  KTLA       6.1 KTLADT     6    401 callsign     remap view: none\n"
            // KCBS and KCBSDT share the call sign; the one on 2.1 wins.
            "1-2-1   1-4  KCBS-HD    2.1 KCBSDT   2.1    102 callsign+num remap view: none\n"
            "1-3-2   1-5  WJLP-DT 2  3.2 WJLPDT2  3.2    502 callsign+num remap view: none\n"
            "1-25-1  1-6  IONPLUS   25 1 ION     25.1    601 number       remap view: none\n"
            "1-702-0 1-7  ESPNX      702 ESPN2    702    701 number       remap view: none\n"
            // No program: the Sage channel's major and minor give the number.
            "40-9-1  40-1    -         - CFTO     9.1    801 number       remap view: none\n"
            "1-99-9  1-9  NOBODY    99.9    -       -      - none         map by hand\n"
            "1-61-1  1-10 HBOHDP    61 x    -       -      - none         map by hand\n"
            "\n"
            // One count per Rule value, as the rows write it.
            "channels: 10, name: 0, name+num: 1, name+DT: 1, name+DT+num: 0, callsign: 1,\n"
            "callsign+num: 2, number: 3, none: 2, ambiguous: 0, not as remap view: 6\n");
}

// Numbers decide between the stations the names relate to a program; a
// number alone decides only when no name relates any station.
struct RankingCase {
  const char* name;
  std::vector<Zap2ItData> stations;
  SiliconDustData program;
  std::string expected;  // StnNum, Rule, Others, Detail of the row
};

TEST_F(ReportsTest, MatchReportRanking) {
  const std::vector<RankingCase> cases = {
      {"NameOnly", {Station("1", "5", "WABC")}, Program("1-1", "7.1", "WABC", "4:3"), "1|name|0|"},
      {"NameAndNumber", {Station("1", "5", "WABC"), Station("2", "7.1", "WABCDT")},
       Program("1-1", "7.1", "WABC", "4:3"), "2|callsign+num|0|remap view: 1"},
      {"WidescreenDTNameAndNumber", {Station("1", "7", "WABC"), Station("2", "7.1", "WABCDT")},
       Program("1-1", "7-1", "WABC", "16:9"), "2|name+DT+num|0|"},
      {"SubchannelOfTheFamily", {Station("1", "17", "WNED"), Station("2", "17.1", "WNEDDT"),
                                 Station("3", "17.2", "WNEDDT2")},
       Program("1-1", "17.2", "WNED-SD", "16:9"), "3|callsign+num|0|remap view: none"},
      {"NumberOnly", {Station("1", "7.1", "KXYZ")}, Program("1-1", "7.1", "Bounce", "16:9"),
       "1|number|0|remap view: none"},
      {"NameBeatsAnUnrelatedStationOnTheNumber", {Station("1", "5", "WABC"), Station("2", "7.1", "KXYZ")},
       Program("1-1", "7.1", "WABC", "4:3"), "1|name|0|"},
      {"TwoCandidatesAgreeOnTheNumber", {Station("1", "7.1", "WABC-HD"), Station("2", "7.1", "WABCDT")},
       Program("1-1", "7.1", "WABC", "4:3"), "1|callsign+num|1|or 2 7.1"},
      {"ManyCandidates", {Station("1", "2", "KSEA"), Station("2", "3", "KSEA"), Station("3", "4", "KSEA"),
                          Station("4", "5", "KSEA")},
       Program("1-1", "9.1", "KSEA", "4:3"), "1|name|3|or 2 3, 3 4 +1"},
      {"Nothing", {Station("1", "5", "WABC")}, Program("1-1", "9.9", "KXYZ", "4:3"), "|none|0|map by hand"},
      // A guide without station numbers: each record is a candidate of its
      // own, named by its name, and a match to one can't be mapped by Sage.
      {"NoNumber", {Station("", "15.1", "WANE")}, Program("1-1", "15.1", "WANE", "4:3"),
       "|name+num|0|no station number in the guide: Sage can't map it"},
      {"TwoRecordsWithoutNumbersAreTwoCandidates", {Station("", "15.1", "WANE"), Station("", "15.1", "WANE")},
       Program("1-1", "15.1", "WANE", "4:3"),
       "|name+num|1|no station number in the guide: Sage can't map it; or WANE 15.1"},
      // A scraper's guide lists the channel twice, once as "UNK".
      {"RepeatedAsUnk", {Station("", "15.1", "UNK"), Station("", "15.1", "WANE")},
       Program("1-1", "15.1", "WANE-HD", "4:3"),
       "|callsign+num|0|no station number in the guide: Sage can't map it; remap view: none"},
      {"NumberRuleBetweenRecordsWithoutNumbers", {Station("", "15.1", "UNK"), Station("", "15.1", "WANE")},
       Program("1-1", "15.1", "Bounce", "4:3"),
       "|number|1|no station number in the guide: Sage can't map it; or WANE 15.1"},
      {"NumberedAndUnnumbered", {Station("", "7.1", "WABC"), Station("1", "7.1", "WABC"), Station("1", "7.1", "WABC")},
       Program("1-1", "7.1", "WABC", "4:3"),
       "|name+num|1|no station number in the guide: Sage can't map it; or 1 7.1"},
      {"RemapToAStationWithoutNumber", {Station("", "5", "WABC"), Station("2", "7.1", "WABCDT")},
       Program("1-1", "7.1", "WABC", "4:3"), "2|callsign+num|0|remap view: WABC"},
  };
  for (const RankingCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetState();
    SetZap2It(c.stations);
    SetSiliconDust({c.program});
    SetSageScan({Channel("1-9-9", "1-1")});
    LinesPane pane;
    const auto table = ShowView(ViewId::Matches, pane, {});
    ASSERT_TRUE(table.has_value());
    ASSERT_EQ(table->RowCount(), 1u);
    EXPECT_EQ(std::string(table->Cell(0, 6)) + "|" + std::string(table->Cell(0, 7)) + "|" +
                  std::string(table->Cell(0, 8)) + "|" + std::string(table->Cell(0, 10)),
              c.expected);
  }
}

TEST_F(ReportsTest, MatchReportNumberRowShowsTheStationItFound) {
  SetZap2It({Station("801", "9.1", "CFTO")});
  SetSiliconDust({});
  SetSageScan({Channel("40-9-1", "40-1")});
  LinesPane pane;
  const auto table = ShowView(ViewId::Matches, pane, {});
  ASSERT_TRUE(table.has_value());
  ASSERT_EQ(table->RowCount(), 1u);
  EXPECT_EQ(table->Row(0), (std::vector<std::string>{"40-9-1", "40-1", "   -", "   -", "CFTO", "9.1", "801",
                                                      "number", "0", "   -", "remap view: none"}));
  for (const std::size_t missing : {2u, 3u, 9u}) EXPECT_TRUE(table->Missing(0, missing));
}

// A row reads as clean when a rule found one station, unmatched when none
// did, and as needing a choice when the rule found several or the remap
// view would suggest another station.
TEST_F(ReportsTest, MatchReportMarksItsRows) {
  SetZap2It({Station("101", "2.1", "KCBS"), Station("102", "2.1", "KCBSDT"), Station("201", "7", "KABC"),
             Station("301", "9", "WXYZ"), Station("302", "4", "WXYZ")});
  SetSiliconDust({Program("1-1", "7", "KABC", "4:3"), Program("1-2", "2.1", "KCBS-HD", "4:3"),
                  Program("1-3", "9.9", "NOBODY", "4:3"), Program("1-4", "4", "WXYZ", "4:3")});
  SetSageScan({Channel("1-7-1", "1-1"), Channel("1-2-1", "1-2"), Channel("1-9-9", "1-3"), Channel("1-4-1", "1-4")});
  LinesPane pane;
  const auto table = ShowView(ViewId::Matches, pane, {});
  ASSERT_TRUE(table.has_value());
  ASSERT_EQ(table->RowCount(), 4u);
  EXPECT_EQ(table->Mark(0), RowMark::Clean);
  EXPECT_EQ(table->Mark(1), RowMark::Conflict);
  EXPECT_EQ(table->Mark(2), RowMark::Unmatched);
  EXPECT_EQ(table->Cell(3, 10), "remap view: 301");  // the name's first station; the number's is 302
  EXPECT_EQ(table->Mark(3), RowMark::Conflict);
}

// ---- Scan comparison -----------------------------------------------------------

// Frequencies are compared as whole numbers of Hz; every finding says what
// to do.
TEST_F(ReportsTest, ScanDiffFindings) {
  SetSageScan({Channel("2-2-1", "2-1", "57000000"), Channel("3-3-1", "3-1", "63000000"),
               Channel("4-4-1", "4-1", "67000000"), Channel("5-5-1", "5-1", "79000000"),
               Channel("6-6-1", "6-1", ""), Channel("7-7-1", "7-1", "abc"),
               Channel("8-8-1", "8-1", "  0177000000 "), Channel("9-9-1", "9-1", "1"),
               Channel("9-9-2", "9-1", "1"), Channel("10-10-1", "10-1", "1234567890123456789")});
  SetSiliconDust({Program("2-1", "2.1", "A", "", "57000000"), Program("3-1", "3.1", "B", "", "61250000"),
                  Program("4-1", "4.1", "C", "", "68750000"), Program("5-1", "5.1", "D", "", "85000000"),
                  Program("6-1", "6.1", "E", "", "85000000"), Program("7-1", "7.1", "F", "", ""),
                  Program("8-1", "8.1", "G", "", "177000000"), Program("10-1", "10.1", "H", "", "1"),
                  Program("11-1", "11.1", "X", "", "1"), Program("11-1", "11.2", "Y", "", "2"),
                  Program("5-1", "5.9", "Z", "", "99")});
  EXPECT_EQ(PaneText(ShowScanDiff),
            "Finding           Prog Channel Name            Sage Frq Tuner Frq Detail\n"
            "----------------- ---- ------- ---- ------------------- --------- ------\n"
            "carrier offset    3-1  3-3-1   B               63000000  61250000 none: carrier vs centre\n"
            "carrier offset    4-1  4-4-1   C               67000000  68750000 none: carrier vs centre\n"
            "frequency differs 5-1  5-5-1   D               79000000  85000000 rescan: they differ by 6 MHz\n"
            "no frequency      6-1  6-6-1   E                         85000000 rescan: Sage has none\n"
            "not a number      7-1  7-7-1   F                    abc           rescan: Sage has no number\n"
            "repeated in Sage  9-1  9-9-1                          1           2 channels: delete all but one\n"
            // The side that lacks the channel shows the placeholder.
            "only in Sage      9-1  9-9-1      -                   1         - rescan the tuner\n"
            "only in Sage      9-1  9-9-2      -                   1         - rescan the tuner\n"
            "not a number      10-1 10-10-1 H    1234567890123456789         1 rescan: Sage has no number\n"
            "repeated in tuner 5-1          D                         85000000 2 programs: rescan the tuner\n"
            "repeated in tuner 11-1         X                                1 2 programs: rescan the tuner\n"
            "only in tuner     11-1    -    X                      -         1 rescan in Sage\n"
            "only in tuner     11-1    -    Y                      -         2 rescan in Sage\n"
            "\n"
            "Sage channels: 10, tuner programs: 11, in both: 8, only in Sage: 2,\n"
            "only in tuner: 2, repeated in Sage: 1, repeated in tuner: 2,\n"
            "frequency differs: 1, carrier offset: 2, not a number: 2, no frequency: 1\n");
}

// The Sage side is the frequency the line holds, up to the next blank,
// whether a "mod" field follows or not (over-the-air lines have none, and
// their Frequency field is empty).
TEST_F(ReportsTest, ScanDiffReadsTheFrequencyTheSageLineHolds) {
  const test::TempDir dir;
  ASSERT_TRUE(LoadSlot(kSageScanSlot, dir.Write("scan.frq",
                                                "CH:1 major:7 minor:1 prog:1 phy:7 frq:177000000 ctrl:1 #:WBBZ\r\n"
                                                "CH:2 major:8 minor:1 prog:1 phy:8 frq:183000000 mod:11 ctrl:1\r\n"
                                                "CH:3 major:9 minor:1 prog:1 phy:9 frq:189000000 ctrl:1\r\n"
                                                "CH:4 major:12 minor:1 prog:1 phy:12 frq:207000000\r\n"
                                                "CH:5 major:10 minor:1 prog:1 phy:10 frq:195000000,0 ctrl:1\r\n"
                                                "CH:6 major:11 minor:1 prog:1 phy:11 frq: ctrl:1\r\n")));
  SetSiliconDust({Program("7-1", "7.1", "A", "", "177000000"), Program("8-1", "8.1", "B", "", "183000000"),
                  Program("9-1", "9.1", "C", "", "191500000"), Program("12-1", "12.1", "D", "", "205250000"),
                  Program("10-1", "10.1", "E", "", "195000000"), Program("11-1", "11.1", "F", "", "201000000")});
  EXPECT_EQ(PaneText(ShowScanDiff),
            "Finding           Prog Channel Name    Sage Frq Tuner Frq Detail\n"
            "----------------- ---- ------- ---- ----------- --------- ------\n"
            "frequency differs 9-1  9-9-1   C      189000000 191500000 rescan: they differ by 2.5 MHz\n"
            "carrier offset    12-1 12-12-1 D      207000000 205250000 none: carrier vs centre\n"
            "not a number      10-1 10-10-1 E    195000000,0 195000000 rescan: Sage has no number\n"
            "no frequency      11-1 11-11-1 F                201000000 rescan: Sage has none\n"
            "\n"
            "Sage channels: 6, tuner programs: 6, in both: 6, only in Sage: 0,\n"
            "only in tuner: 0, repeated in Sage: 0, repeated in tuner: 0,\n"
            "frequency differs: 1, carrier offset: 1, not a number: 1, no frequency: 1\n");
}

// ---- Lineup audit ----------------------------------------------------------------

void SetAuditProperties() {
  ProviderList.Append("A1");
  ProviderList.Append("B2");
  Lineups = {"10,5;11,6&60;12,7;13,7;14,6;a15,9;16,;17,4", "99,1;"};
  LineupOverrides = {"10,5;12,12;A15,10;18,20&21;", ""};
  PhysicalOverrides = {"19,3-1;", ""};
  DataSourceList.Append("DSX");
  DataSourceList.Append("DS1");
  DataSourceList.Append("DS2");
  DsProviderIds = {"a1", "A1", "A1"};
  UnavailableStations = {"10,", "11,16,19,20,99", "14,"};
  SagePropertiesLoaded = true;
  SetZap2It({Station("10", "5", "KAAA"), Station("11", "6", "KBBB"), Station("12", "12", "KCCC"),
             Station("13", "7", "KDDD"), Station("14", "6", "KEEE"), Station("A15", "10", "KFFF"),
             Station("16", "16", "KGGG"), Station("17", "17", "KHHH"), Station("18", "20", "KIII")});
}

// The first line names the provider and the data source that uses it; a
// station numbered twice is a finding only where that number is another
// station's too.
TEST_F(ReportsTest, AuditFindings) {
  SetAuditProperties();
  LinesPane pane;
  ShowAudit(pane, 0);
  EXPECT_EQ(pane.Text(),
            "Lineup audit of provider A1 (DS1)\n"
            "Finding          StnNum Sta Name Lineup Ovr PhyOvr Detail\n"
            "---------------- ------ -------- ------ --- ------ ------\n"
            // The row keeps the case of its first entry; the listing's join is exact.
            "not in listing      a15    -          9  10        look it up in the guide\n"
            "not in listing       19    -                   3-1 look it up in the guide\n"
            // 16 is unavailable but maps to nothing; 20 and 99 name no row; DSX
            // is another provider's (case differs) and DS2 is not the first.
            "unavailable          11 KBBB       6&60            unmap: DS1 lacks it\n"
            "unavailable          19    -                   3-1 unmap: DS1 lacks it\n"
            "useless override     10 KAAA          5   5        remove it: same as lineup\n"
            // 12 and 13 share 7 only before 12's override moves it.
            "shared number        11 KBBB       6&60            keep 6 on one of 2\n"
            "shared number        14 KEEE          6            keep 6 on one of 2\n"
            "several numbers      11 KBBB       6&60            drop the shared one\n"
            "\n"
            "stations: 10, not in listing: 2, unavailable: 2, useless override: 1,\n"
            "shared numbers: 1, several numbers: 1\n");
}

// Two numbers of one station are how cable lineups list a channel twice: a
// finding only when an override moves the station off both.
TEST_F(ReportsTest, AuditSeveralNumbersOnlyWhenTheyConflict) {
  ProviderList.Append("P");
  SagePropertiesLoaded = true;
  Lineups = {"1,2&702;2,4&704;3,5&705;"};
  LineupOverrides = {"1,2-1;2,9;"};
  SetZap2It({Station("1", "2", "A"), Station("2", "4", "B"), Station("3", "5", "C")});
  LinesPane pane;
  ShowAudit(pane, 0);
  EXPECT_EQ(pane.Text(),
            "Lineup audit of provider P\n"
            "Finding         StnNum Sta Name Lineup Ovr PhyOvr Detail\n"
            "--------------- ------ -------- ------ --- ------ ------\n"
            "several numbers      2 B         4&704   9        override is none of them\n"
            "\n"
            "stations: 3, not in listing: 0, unavailable: 0, useless override: 0,\n"
            "shared numbers: 0, several numbers: 1\n");
}

TEST_F(ReportsTest, AuditWithoutProviderHasNoRows) {
  SetAuditProperties();
  LinesPane pane;
  ShowAudit(pane, -1);
  EXPECT_EQ(pane.Text(),
            "Lineup audit: no provider selected\n"
            "Finding StnNum Sta Name Lineup Ovr PhyOvr Detail\n"
            "------- ------ -------- ------ --- ------ ------\n"
            "\n"
            "stations: 0, not in listing: 0, unavailable: 0, useless override: 0,\n"
            "shared numbers: 0, several numbers: 0\n");
  EXPECT_TRUE(pane.notices.empty());
}

// ---- Refusals --------------------------------------------------------------------

TEST_F(ReportsTest, ReportsRefuseWithoutTheirFilesAndKeepThePane) {
  SetZap2It({Station("1", "2", "A")});
  SetSiliconDust({Program("1-1", "2", "A", "")});
  SetSageScan({Channel("1-2-1", "1-1")});
  Zap2ItLoaded = false;  // the records stay, as after a browse to a missing file
  LinesPane pane;
  pane.AddLine("earlier");
  EXPECT_FALSE(ShowView(ViewId::Matches, pane, {}).has_value());
  EXPECT_TRUE(ShowView(ViewId::ScanDiff, pane, {}).has_value());  // needs only the two scans
  SageScanLoaded = false;
  pane.lines = {"earlier"};
  EXPECT_FALSE(ShowView(ViewId::ScanDiff, pane, {}).has_value());
  EXPECT_EQ(pane.lines, std::vector<std::string>{"earlier"});
  // Each notice names the files the report lacks.
  EXPECT_EQ(pane.notices, (std::vector<std::string>{"You must first identify the Zap2It text file.",
                                                    "You must first identify the Sage scan file."}));
  SiliconDustLoaded = false;
  pane.notices.clear();
  ShowView(ViewId::Matches, pane, {});
  ShowView(ViewId::Audit, pane, ProviderContext(0));
  SagePropertiesLoaded = true;
  ShowView(ViewId::Audit, pane, ProviderContext(0));
  EXPECT_EQ(pane.notices,
            (std::vector<std::string>{
                "You must first identify the Zap2It text file, the SiliconDust text file and the Sage scan file.",
                "You must first identify the Zap2It text file and the Sage properties file.",
                "You must first identify the Zap2It text file."}));
  EXPECT_EQ(pane.lines, std::vector<std::string>{"earlier"});
}

// ---- The four views stay as they are ---------------------------------------------

// Everything a view or report can read, compared as values.
struct Snapshot {
  std::vector<Zap2ItData> zap2it;
  std::vector<SiliconDustData> silicondust;
  std::vector<SageScanData> sage;
  std::vector<int> counts;
  std::vector<bool> flags;
  std::string current_line;
  std::vector<std::vector<std::string>> properties;
  std::vector<CaptureDevice> devices;
  std::vector<std::string> stations;
  std::vector<std::string> lineup_cells;
  int sort_column = 0;
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take() {
  Snapshot s{Zap2ItList.Read(),
             SiliconDustList.Read(),
             SageScanList.Read(),
             {Zap2ItCount, SiliconDustCount, SageScanCount, DeviceCount},
             {Zap2ItLoaded, SiliconDustLoaded, SageScanLoaded, SagePropertiesLoaded},
             CurrentLine,
             {ProviderList.Entries(), DataSourceList.Entries(), Lineups, LineupOverrides, PhysicalOverrides,
              AppliedServiceLevels, EpgNames, DsProviderIds, UnavailableStations},
             Devices,
             StationList.Entries(),
             {},
             SortColumn};
  for (int r = 0; r < LineupTable.Rows(); ++r) {
    for (int c = 0; c < LineupTableT::kColumns; ++c) s.lineup_cells.emplace_back(LineupTable.Get(c, r));
  }
  return s;
}

void LoadExamples() {
  const std::string dir = CHANXREF_EXAMPLES_DIR;
  ASSERT_TRUE(LoadSlot(kZap2ItSlot, dir + "/Zap2It.txt"));
  ASSERT_TRUE(LoadSlot(kSiliconDustSlot, dir + "/SiliconDust.txt"));
  ASSERT_TRUE(LoadSlot(kSageScanSlot, dir + "/" + EntriesMatching(dir, "*.frq").front()));
  ASSERT_TRUE(LoadSlot(kSagePropertiesSlot, dir + "/Sage.properties"));
}

// A widescreen program whose name + "DT" is a station's, not yet renamed.
bool HasRenameCandidate() {
  for (int i = 1; i <= SiliconDustCount; ++i) {
    const SiliconDustData& p = SiliconDustList[static_cast<std::size_t>(i)];
    if (p.Aspect != "16:9" || p.GuideName.ends_with("DT")) continue;
    for (int s = 1; s <= Zap2ItCount; ++s) {
      if (Zap2ItList[static_cast<std::size_t>(s)].StaName == p.GuideName + "DT") return true;
    }
  }
  return false;
}

// Each original view runs, then one of the new views (the three reports, and
// the two listings that change nothing, as tables in every format), then the
// original again: its text and the whole state must be as before. On a fresh
// load the sample data has a widescreen program that the remap view would
// rename, so a report that renamed would show in every original view but
// the remap view itself.
TEST_F(ReportsTest, NewViewsChangeNothingTheFourViewsPrintOrRead) {
  const std::vector<std::pair<const char*, void (*)(TextPane&)>> originals = {
      {"zap2it", [](TextPane& pane) { ShowView(ViewId::Zap2It, pane, {}); }},
      {"silicondust", [](TextPane& pane) { ShowView(ViewId::SiliconDust, pane, {}); }},
      {"remap", [](TextPane& pane) { ShowView(ViewId::Remap, pane, {}); }},
      {"lineup", [](TextPane& pane) { ShowView(ViewId::Lineup, pane, ProviderContext(0)); }},
  };
  const std::vector<ViewId> new_views = {ViewId::Matches, ViewId::ScanDiff, ViewId::Audit,
                                            ViewId::Zap2It, ViewId::SiliconDust};
  for (const auto& [name, original] : originals) {
    for (const ViewId view : new_views) {
      SCOPED_TRACE(std::string(name) + " around " + std::string(View(view).name));
      ResetState();
      LoadExamples();
      ASSERT_TRUE(HasRenameCandidate()) << "the sample data lost its widescreen rename case";
      const std::string before = PaneText(original);
      CurrentLine = "left by an earlier view";
      const Snapshot state = Take();
      LinesPane pane;
      const auto table = ShowView(view, pane, ProviderContext(0));
      ASSERT_TRUE(table.has_value());
      for (const TableFormat format : {TableFormat::Tsv, TableFormat::Csv, TableFormat::Json}) {
        std::string out;
        AppendTable(*table, format, out);
        EXPECT_FALSE(out.empty());
      }
      EXPECT_TRUE(Take() == state);
      EXPECT_EQ(PaneText(original), before);
    }
  }
}

// ---- The four views as tables ------------------------------------------------------

TEST_F(ReportsTest, RemapTableFollowsTheRenamingPass) {
  SetZap2It({Station("301", "4", "WXYZDT")});
  SetSiliconDust({Program("1-2", "4.1", "WXYZ", "16:9")});
  SetSageScan({Channel("1-4-1", "1-2"), Channel("1-5-1", "1-9")});
  LinesPane pane;
  const auto table = ShowView(ViewId::Remap, pane, ProviderContext(-1));
  ASSERT_TRUE(table.has_value());
  EXPECT_EQ(Rows(*table), (std::vector<std::vector<std::string>>{
                             {"1-4-1", "4", "WXYZDT", "301", "57000000", "57000000"},
                             {"1-5-1", "   -", "   -", "   -", "57000000", "   -"}}));
  EXPECT_EQ(SiliconDustList[1].GuideName, "WXYZDT");
  EXPECT_EQ(pane.lines.size(), 5u);
}

TEST_F(ReportsTest, SiliconDustTableWithoutListingShowsThePlaceholder) {
  SetZap2It({Station("301", "4", "WXYZ")});
  Zap2ItLoaded = false;
  SetSiliconDust({Program("1-2", "4.1", "WXYZ", "16:9")});
  LinesPane pane;
  const auto table = ShowView(ViewId::SiliconDust, pane, ProviderContext(-1));
  ASSERT_TRUE(table.has_value());
  EXPECT_EQ(Rows(*table), (std::vector<std::vector<std::string>>{
                             {"8vsb", "1-2", "57000000", "4.1", "WXYZ", "   -", "16:9", "   -", "   -"}}));
}

TEST_F(ReportsTest, LineupTableRowsInPrintedOrder) {
  SetAuditProperties();
  SortColumn = 5;  // Sta Name: the empty names first
  LinesPane pane;
  const auto table = ShowView(ViewId::Lineup, pane, ProviderContext(0));
  ASSERT_TRUE(table.has_value());
  ASSERT_EQ(table->RowCount(), 10u);
  ASSERT_EQ(pane.lines.size(), 12u);
  EXPECT_EQ(table->Row(0), (std::vector<std::string>{"a15", "9", "10", "", "", "", ""}));
  EXPECT_EQ(table->Row(1), (std::vector<std::string>{"19", "", "", "3-1", "no", "", ""}));
  EXPECT_EQ(table->Row(2), (std::vector<std::string>{"10", "5", "5", "", "", "KAAA", "5"}));
  EXPECT_EQ(table->Row(9), (std::vector<std::string>{"18", "", "20&21", "", "", "KIII", "20"}));
  for (std::size_t i = 0; i < table->RowCount(); ++i) {
    EXPECT_EQ(pane.lines[i + 2].substr(0, 9), std::string(9 - table->Cell(i, 0).size(), ' ') + std::string(table->Cell(i, 0)));
  }
}

TEST_F(ReportsTest, TablesOfRefusingOrFailingViews) {
  LinesPane pane;
  EXPECT_FALSE(ShowView(ViewId::Zap2It, pane, ProviderContext(-1)).has_value());
  EXPECT_FALSE(ShowView(ViewId::Remap, pane, ProviderContext(-1)).has_value());
  EXPECT_EQ(pane.notices.size(), 2u);
  SetAuditProperties();
  Lineups[0] = "1,x;2,3;";
  SortColumn = 1;
  EXPECT_THROW(ShowView(ViewId::Lineup, pane, ProviderContext(0)), ConvertError);
  EXPECT_EQ(pane.lines.size(), 2u);
}

// The list views' tables read the records where they stand: the renaming
// pass, the next lineup run, loads through every kind of reader and a reset
// that come after a table change nothing it prints.
TEST_F(ReportsTest, TablesKeepWhatTheyShowWhateverComesAfter) {
  LoadExamples();
  ASSERT_TRUE(HasRenameCandidate()) << "the sample data lost its widescreen rename case";
  struct Shown {
    ViewId view;
    Table table;
    std::string text;
  };
  std::vector<Shown> shown;
  // The SiliconDust listing before the remap view renames its programs.
  for (const ViewId view : {ViewId::Zap2It, ViewId::SiliconDust, ViewId::Remap, ViewId::Lineup}) {
    LinesPane pane;
    std::optional<Table> table = ShowView(view, pane, ProviderContext(0));
    ASSERT_TRUE(table.has_value());
    shown.push_back({view, *table, pane.Text() + CsvText(*table)});
  }
  const auto expect_unchanged = [&shown](const std::string& after) {
    for (const Shown& s : shown) {
      LinesPane pane;
      View(s.view).print(s.table, pane);
      EXPECT_EQ(pane.Text() + CsvText(s.table), s.text) << View(s.view).name << " after " << after;
    }
  };
  expect_unchanged("the remap view renamed");
  LinesPane pane;
  ShowView(ViewId::Lineup, pane, ProviderContext(1));
  expect_unchanged("another provider's lineup");
  const std::string dir = CHANXREF_EXAMPLES_DIR;
  ASSERT_TRUE(LoadSlot(kZap2ItSlot, dir + "/today/xmltv.xml"));
  ASSERT_TRUE(LoadSlot(kSiliconDustSlot, dir + "/today/scan.txt"));
  expect_unchanged("an XMLTV guide and a scan log loaded");
  LoadExamples();
  expect_unchanged("the files reloaded");
  ResetState();
  expect_unchanged("a reset");
}

// ---- The reports on the sample files ---------------------------------------------

std::string CliOut(const std::vector<std::string>& args) {
  const test::CliRun run = test::Cli(args);
  EXPECT_EQ(run.status, 0) << run.err;
  return run.out;
}

// The three reports read the files as loaded: in any order, before or after
// the remap view's renaming pass, each prints what it prints alone.
TEST_F(ReportsTest, ReportsPrintTheSameWhateverRanBefore) {
  const std::string dir = CHANXREF_EXAMPLES_DIR;
  std::vector<std::string> views = {"audit", "matches", "remap", "scandiff"};
  std::map<std::string, std::string> alone;
  for (const std::string& view : views) alone[view] = CliOut({"--dir", dir, view});
  int orders = 0;
  do {
    std::vector<std::string> args = {"--dir", dir};
    std::string expected;
    for (const std::string& view : views) {
      args.push_back(view);
      expected += alone[view];
    }
    EXPECT_EQ(CliOut(args), expected) << testing::PrintToString(views);
    ++orders;
  } while (std::next_permutation(views.begin(), views.end()));
  EXPECT_EQ(orders, 24);
}

// Numbers decide between the stations a name relates to a program.
TEST_F(ReportsTest, MatchReportOnTheSampleFiles) {
  LoadExamples();
  LinesPane pane;
  const auto table = ShowView(ViewId::Matches, pane, {});
  ASSERT_TRUE(table.has_value());
  std::map<std::string, std::string> chosen;
  for (std::size_t r = 0; r < table->RowCount(); ++r) {
    chosen[std::string(table->Cell(r, 0))] = std::string(table->Cell(r, 4)) + " " + std::string(table->Cell(r, 6));
  }
  EXPECT_EQ(chosen["39-4-1"], "WIVBDT 10375");
  EXPECT_EQ(chosen["34-49-1"], "WNYODT 10395");
  EXPECT_EQ(chosen["43-17-2"], "WNEDDT2 10387");
}

// Over-the-air lines of the sample Sage scan have no "mod" field; their
// frequencies are read all the same, and agree with the tuner's.
TEST_F(ReportsTest, ScanDiffOnTheSampleFiles) {
  LoadExamples();
  LinesPane pane;
  ASSERT_TRUE(ShowView(ViewId::ScanDiff, pane, {}).has_value());
  ASSERT_FALSE(pane.lines.empty());
  EXPECT_EQ(pane.lines.back(), "frequency differs: 0, carrier offset: 0, not a number: 0, no frequency: 0");
}

// Stations a cable lineup numbers twice (2&702) are no finding by
// themselves, and the audit says which provider it is of.
TEST_F(ReportsTest, AuditOnTheSampleFiles) {
  LoadExamples();
  LinesPane pane;
  ShowView(ViewId::Audit, pane, ProviderContext(0));
  ASSERT_FALSE(pane.lines.empty());
  EXPECT_EQ(pane.lines[0], "Lineup audit of provider 100472 (Time Warner Cable Buffalo (Digital) (TWC-Digital))");
  for (const std::string& line : pane.lines) {
    if (line.rfind("several numbers", 0) != 0) continue;
    for (const char* pair : {"2&702", "4&704", "6&706", "7&707", "11&711", "17&717"}) {
      EXPECT_EQ(line.find(pair), std::string::npos) << line;
    }
  }
}

// The window's pane shows 80 columns of its font: on the sample files no
// report line is longer, but for a title, which names a provider and its
// data source as long as their names are.
TEST_F(ReportsTest, ReportLinesFitThePaneOnTheSampleFiles) {
  LoadExamples();
  for (const ViewId view : {ViewId::Matches, ViewId::ScanDiff, ViewId::Audit}) {
    SCOPED_TRACE(std::string(View(view).name));
    LinesPane pane;
    const std::optional<Table> table = ShowView(view, pane, ProviderContext(0));
    ASSERT_TRUE(table.has_value());
    for (std::size_t i = table->title.empty() ? 0 : 1; i < pane.lines.size(); ++i) {
      EXPECT_LE(pane.lines[i].size(), kPaneColumns) << pane.lines[i];
    }
  }
}

// A long value widens its own column only: every row keeps the columns
// after it where the header has them.
TEST_F(ReportsTest, ColumnsAreAsWideAsTheirWidestValue) {
  SetZap2It({Station("101", "2", "KCBS"), Station("102", "3", "AVERYLONGSTATIONNAME")});
  SetSiliconDust({Program("1-1", "2", "KCBS", "4:3"), Program("1-2", "3", "AVERYLONGSTATIONNAME", "4:3")});
  SetSageScan({Channel("1-2-1", "1-1"), Channel("1-3-1", "1-2")});
  LinesPane pane;
  ShowView(ViewId::Matches, pane, {});
  ASSERT_GE(pane.lines.size(), 4u);
  const std::size_t rule = pane.lines[0].find("Rule");
  ASSERT_NE(rule, std::string::npos);
  EXPECT_EQ(pane.lines[2].substr(rule, 8), "name+num");
  EXPECT_EQ(pane.lines[3].substr(rule, 8), "name+num");
  EXPECT_EQ(pane.lines[1].find(std::string(20, '-')), pane.lines[0].find("Name"));
}

}  // namespace
}  // namespace chanxref
