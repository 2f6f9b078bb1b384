// The HDHomeRun scan reader: record starts on an exact "Program" tag, bodies
// of at most eight lines, tags acting by their first position in the tag
// list, and the physical channel held from one record to the next.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/reading/readers.h"
#include "core/state/state.h"
#include "tests/test_util.h"

namespace chanxref {
namespace {

using test::ReaderCase;

std::string El(const std::string& tag, const std::string& value) {
  return " <" + tag + ">" + value + "</" + tag + ">\r\n";
}
const std::string kOpen = "<Program>\r\n";
const std::string kClose = "</Program>\r\n";
// The eight elements of a complete program, in the scan's order.
std::string Full(const std::string& phy, const std::string& prog, const std::string& name) {
  return El("Modulation", "8vsb") + El("Frequency", "479000000") + El("PhysicalChannel", phy) +
         El("ProgramNumber", prog) + El("GuideNumber", "25.1") + El("GuideName", name) +
         El("Resolution", "1280x720p") + El("Aspect", "16:9");
}
const std::string kFullDump = "8vsb|479000000|15-3|25.1|KAVUDT|1280x720p|16:9";
const std::string kEmpty = "   -|   -|   -|   -|   -|   -|   -";

const std::vector<ReaderCase>& Cases() {
  static const std::vector<ReaderCase> cases = {
      // A ninth element (Snapshot) follows the eight; it and the closing
      // line are read by the outer loop and skipped.
      {"ScanWithHeader",
       "<?xml version=\"1.0\"?>\r\n<Programs>\r\n" + kOpen + Full("15", "3", "KAVUDT") +
           El("Snapshot", "19337181") + kClose + kOpen + El("PhysicalChannel", "22") + El("ProgramNumber", "4") +
           El("GuideName", "Bounce") + kClose + "</Programs>\r\n",
       "count=2\n" + kFullDump + "\n   -|   -|22-4|   -|Bounce|   -|   -"},
      {"OnlyTheClosingLine", kOpen + kClose, "count=1\n" + kEmpty},
      {"NoProgramNumber", kOpen + El("PhysicalChannel", "9") + El("GuideName", "A") + kClose,
       "count=1\n   -|   -|   -|   -|A|   -|   -"},
      {"NoPhysicalChannelYet", kOpen + El("ProgramNumber", "3") + kClose, "count=1\n   -|   -|-3|   -|   -|   -|   -"},
      {"PhysicalChannelHeldAcrossRecords",
       kOpen + El("PhysicalChannel", "15") + El("ProgramNumber", "1") + kClose + kOpen + El("ProgramNumber", "2") +
           kClose + kOpen + El("ProgramNumber", "3") + El("PhysicalChannel", "16") + kClose + kOpen +
           El("ProgramNumber", "4") + kClose,
       "count=4\n   -|   -|15-1|   -|   -|   -|   -\n   -|   -|15-2|   -|   -|   -|   -\n"
       "   -|   -|15-3|   -|   -|   -|   -\n   -|   -|16-4|   -|   -|   -|   -"},
      {"ProgramNumberJoinedAgain",
       kOpen + El("PhysicalChannel", "15") + El("ProgramNumber", "1") + El("PhysicalChannel", "16") +
           El("ProgramNumber", "2") + kClose,
       "count=1\n   -|   -|16-2|   -|   -|   -|   -"},
      {"LaterLineOverwrites", kOpen + El("GuideName", "A") + El("GuideName", "B") + kClose,
       "count=1\n   -|   -|   -|   -|B|   -|   -"},
      {"ValueWithoutClose", kOpen + " <GuideName>KAVU\r\n <Aspect>4:3\r\n" + kClose,
       "count=1\n   -|   -|   -|   -||   -|"},
      {"EmptyValue", kOpen + El("GuideName", "") + kClose, "count=1\n   -|   -|   -|   -||   -|   -"},
      // The scan's own text is given, even where it reads as the placeholder.
      {"ValueThatReadsAsThePlaceholder", kOpen + El("GuideName", "   -") + El("Aspect", "   -") + kClose,
       "count=1\n   -|   -|   -|   -|\"   -\"|   -|\"   -\""},
      {"GreaterThanInsideTheValue", kOpen + El("GuideName", "A>B") + kClose,
       "count=1\n   -|   -|   -|   -|A>B|   -|   -"},
      // "Guide" first occurs where GuideNumber begins, "P" where
      // PhysicalChannel begins; "Number", "Name", "Channel" only inside names.
      {"TagsActByFirstPosition",
       kOpen + El("Guide", "7.1") + El("P", "30") + El("Program", "5") + El("Number", "x") + El("Name", "y") +
           El("Channel", "z") + El("guidename", "w") + kClose,
       "count=1\n   -|   -|30-5|7.1|   -|   -|   -"},
      {"ResolutionAndAspectPrefixes", kOpen + El("Res", "720p") + El("A", "16:9") + El("M", "qam256") + kClose,
       "count=1\nqam256|   -|   -|   -|   -|720p|16:9"},
      {"OverLongBody",
       kOpen + El("GuideName", "1") + El("Snapshot", "2") + El("Snapshot", "3") + El("Snapshot", "4") +
           El("Snapshot", "5") + El("Snapshot", "6") + El("Snapshot", "7") + El("Aspect", "4:3") +
           El("GuideName", "late") + kClose,
       "count=1\n   -|   -|   -|   -|1|   -|4:3"},
      // An unclosed body swallows the next program's start line as a
      // "ProgramNumber" with an empty value, and its lines up to eight.
      {"UnclosedBodyTakesTheNextProgram",
       kOpen + El("PhysicalChannel", "15") + El("GuideName", "A") + kOpen + El("ProgramNumber", "4") +
           El("GuideName", "B") + El("Aspect", "16:9") + El("Resolution", "720p") + El("Modulation", "8vsb") +
           El("Frequency", "1") + kClose + kOpen + El("GuideName", "C") + kClose,
       "count=2\n8vsb|   -|15-4|   -|B|720p|16:9\n   -|   -|   -|   -|C|   -|   -"},
      {"StartLineAsBodyLine", kOpen + El("PhysicalChannel", "15") + kOpen + kClose,
       "count=1\n   -|   -|15-|   -|   -|   -|   -"},
      {"FileEndsInsideABody", kOpen + El("GuideName", "A") + El("Aspect", "16:9"),
       "count=1\n   -|   -|   -|   -|A|   -|16:9"},
      {"StartLineWithoutEnd", "<Program>", "count=1\n" + kEmpty},
      {"StartLineVariants",
       "<Program id=\"1\">\r\n<program>\r\n<PROGRAM>\r\n<Programs>\r\n" + El("GuideName", "A") +
           "  <Program>  \r\n" + kClose + "x<Program>\r\n" + kClose + "a <Program> b\r\n" + El("GuideName", "B") + kClose,
       "count=3\n" + kEmpty + "\n" + kEmpty + "\n   -|   -|   -|   -|B|   -|   -"},
      {"BodyLinesOutsideARecordAreSkipped", El("GuideName", "A") + El("ProgramNumber", "1") + kClose,
       "count=0"},
      {"LfOnlyScan", "<Program>\n<GuideName>A</GuideName>\n</Program>\n<Program>\n<GuideName>B</GuideName>\n",
       "count=2\n   -|   -|   -|   -|A|   -|   -\n   -|   -|   -|   -|B|   -|   -"},
      // One CR makes the LFs ordinary: a single line with the tag "Program".
      {"LfScanWithOneStrayCr", "<Program>\n<GuideName>A</GuideName>\n</Program>\r\n", "count=1\n" + kEmpty},
      {"CtrlZInsideABody", kOpen + El("GuideName", "A") + "\x1a" + El("Aspect", "4:3") + kClose + kOpen + kClose,
       "count=1\n   -|   -|   -|   -|A|   -|   -"},
      {"EmptyFile", "", "count=0"},
  };
  return cases;
}

class SiliconDustReaderTest : public test::ReaderCaseTest {};

TEST_P(SiliconDustReaderTest, Reads) {
  ASSERT_TRUE(LoadSiliconDust(dir_.Write("SiliconDust.txt", GetParam().bytes)));
  EXPECT_EQ(test::DumpList(SiliconDustList, SiliconDustCount), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Scans, SiliconDustReaderTest, ::testing::ValuesIn(Cases()), test::CaseName);

// The held physical channel lives for one load only.
TEST(SiliconDustReloadTest, HeldPhysicalChannelStartsEmptyOnEveryLoad) {
  ResetState();
  test::TempDir dir;
  ASSERT_TRUE(LoadSiliconDust(dir.Write("a.txt", kOpen + El("PhysicalChannel", "15") + kClose)));
  ASSERT_TRUE(LoadSiliconDust(dir.Write("b.txt", kOpen + El("ProgramNumber", "3") + kClose)));
  EXPECT_EQ(test::DumpList(SiliconDustList, SiliconDustCount), "count=1\n   -|   -|-3|   -|   -|   -|   -");
}

}  // namespace
}  // namespace chanxref
