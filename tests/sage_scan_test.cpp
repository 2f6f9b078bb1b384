// The Sage scan reader: "CH:" lines cut into five pieces, each between its
// own "name:" and a blank plus the next field's name, all markers searched
// from the start of the line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/reading/readers.h"
#include "core/state/state.h"
#include "tests/test_util.h"

namespace chanxref {
namespace {

using test::ReaderCase;

const std::vector<ReaderCase>& Cases() {
  static const std::vector<ReaderCase> cases = {
      {"CableLine", "CH:3 major:25 minor:1 prog:3 phy:15 frq:479000000 mod:11 ctrl:1 #:DTV-15-3\r\n",
       "count=1\n15-25-1|15-3|479000000"},
      // Over-the-air lines have no "mod:" field, so the frequency is empty.
      {"OverTheAirLine", "CH:1 major:2 minor:1 prog:3 phy:15 frq:479000000 ctrl:1 #:KAVU\r\n",
       "count=1\n15-2-1|15-3|"},
      {"RateBeforeMod", "CH:2 major:702 minor:0 prog:1 phy:78 frq:549000000 rate:5360537 mod:11 ctrl:1 #:x\r\n",
       "count=1\n78-702-0|78-1|549000000 rate:5360537"},
      {"NoMarkers", "CH:\r\nCH:anything\r\n", "count=2\n--|-|\n--|-|"},
      {"NotChannelLines",
       "ch:1 major:2 minor:1 prog:3 phy:15 frq:4 mod:1\r\n CH:1 major:2 minor:1 prog:3 phy:15 frq:4 mod:1\r\n"
       "Ch:1 major:2\r\nCH\r\nC\r\n\r\n# header\r\n",
       "count=0"},
      // " phy" stands before "prog:", " prog" after "minor:" comes late.
      {"PhyBeforeProg", "CH:1 major:2 minor:1 phy:15 prog:3 frq:4 mod:1\r\n",
       "count=1\n15 prog:3-2-1 phy:15|15 prog:3-|4"},
      // Without "phy:" the piece starts at the 4th byte, just after "CH:".
      {"NoPhyMarker", "CH:1 major:2 minor:1 prog:3 frq:4 mod:1\r\n",
       "count=1\n1 major:2 minor:1 prog:3-2-1|1 major:2 minor:1 prog:3-|4"},
      {"TwoBlanksBeforeAName", "CH:1 major:2  minor:1 prog:3 phy:15 frq:4  mod:1\r\n",
       "count=1\n15-2 -1|15-3|4 "},
      {"NothingCarriesOver", "CH:1 major:2 minor:1 prog:3 phy:15 frq:4 mod:1\r\nCH:\r\n",
       "count=2\n15-2-1|15-3|4\n--|-|"},
      {"LfOnlyFile", "CH:1 major:2 minor:1 prog:3 phy:15 frq:4 mod:1\nCH:2 major:5 minor:2 prog:4 phy:16 frq:6 mod:1",
       "count=2\n15-2-1|15-3|4\n16-5-2|16-4|6"},
      {"LfFileWithOneStrayCr", "CH:1 major:2 minor:1 prog:3 phy:15 frq:4 mod:1\nCH:2 phy:16 mod:1\r",
       "count=1\n15-2-1|15-3|4"},
      {"CtrlZEndsTheScan", "CH:1 major:2 minor:1 prog:3 phy:15 frq:4 mod:1\r\n\x1a" "CH:\r\n",
       "count=1\n15-2-1|15-3|4"},
      {"EmptyFile", "", "count=0"},
  };
  return cases;
}

class SageScanReaderTest : public test::ReaderCaseTest {};

TEST_P(SageScanReaderTest, Reads) {
  ASSERT_TRUE(LoadSageScan(dir_.Write("scan.frq", GetParam().bytes)));
  EXPECT_EQ(test::DumpList(SageScanList, SageScanCount), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Scans, SageScanReaderTest, ::testing::ValuesIn(Cases()), test::CaseName);

// FrqValue, outside the dump: the text after the first "frq:" up to the
// next blank or the end of the line, whatever follows it.
TEST(SageScanFrqValueTest, TheFrequencyAsTheLineHoldsIt) {
  ResetState();
  test::TempDir dir;
  ASSERT_TRUE(LoadSageScan(dir.Write("scan.frq",
                                     "CH:1 major:2 minor:1 prog:3 phy:15 frq:479000000 ctrl:1 #:KAVU\r\n"
                                     "CH:3 major:25 minor:1 prog:3 phy:15 frq:479000000 mod:11 ctrl:1\r\n"
                                     "CH:4 frq:549000000\r\nCH:5 frq: 5\r\nCH:6 phy:1\r\nCH:7 frq:1 frq:2\r\n"
                                     "CH:8 frq:12\tx y\r\nCH:9 xfrq:7 frq:8\r\n")));
  std::vector<std::string> values;
  for (const SageScanData& record : SageScanList) values.push_back(record.FrqValue);
  EXPECT_EQ(values, (std::vector<std::string>{"   -", "479000000", "479000000", "549000000", "", "", "1", "12\tx", "7"}));
}

// The sample scan: the over-the-air lines have no "mod:" and so no
// Frequency, but every line has its FrqValue.
TEST(SageScanFrqValueTest, EverySampleChannelHasItsFrequency) {
  ResetState();
  ASSERT_TRUE(LoadSageScan(CHANXREF_EXAMPLES_DIR "/HDHomeRun 1013FADA Tuner 0-0-ATSC.frq"));
  int without_frequency = 0, with_value = 0;
  for (int i = 1; i <= SageScanCount; ++i) {
    const SageScanData& record = SageScanList[static_cast<std::size_t>(i)];
    without_frequency += record.Frequency.empty();
    with_value += !record.FrqValue.empty() && record.FrqValue.find_first_not_of("0123456789") == std::string::npos;
  }
  EXPECT_EQ(SageScanCount, 35);
  EXPECT_EQ(without_frequency, 24);
  EXPECT_EQ(with_value, 35);
}

}  // namespace
}  // namespace chanxref
