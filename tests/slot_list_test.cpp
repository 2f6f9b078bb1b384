// The slot list end to end: every format of the list, given to every slot
// through its command-line option, is read by the slot it belongs to, and
// the load summary's content tests and wording agree with what each slot's
// loaders made of it.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/slot_list.h"
#include "core/state.h"
#include "tests/state_fixtures.h"

namespace chanxref {
namespace {

// A file of one format with one record, and what each slot's line of the
// load summary says after its file name when the slot reads it, in tag order.
struct Sample {
  std::string_view format;
  std::string bytes;
  std::vector<std::string> read_as;
};

const std::vector<Sample>& Samples() {
  static const std::vector<Sample> samples = {
      {"Zap2It page",
       "stnNum=10098&channel=2.1\"\r\nzc-st-c\">KABC</\r\n",
       {"(Zap2It page): 1 station", "(SiliconDust scan): 0 programs: this looks like a Zap2It page",
        "(Sage scan file): 0 channels: this looks like a Zap2It page",
        "(Sage properties): 0 providers, 0 data sources, 0 devices: this looks like a Zap2It page"}},
      {"XMLTV guide",
       "<tv>\n<channel id=\"I11\"><display-name>2.1 WXYZ</display-name></channel>\n</tv>\n",
       {"(XMLTV guide): 1 station", "(SiliconDust scan): 0 programs: this looks like an XMLTV guide",
        "(Sage scan file): 0 channels: this looks like an XMLTV guide",
        "(Sage properties): 0 providers, 0 data sources, 0 devices: this looks like an XMLTV guide"}},
      {"SiliconDust scan",
       "<Program>\r\n<GuideName>WXYZ</GuideName>\r\n</Program>\r\n",
       {"(Zap2It page): 0 stations: this looks like a SiliconDust scan", "(SiliconDust scan): 1 program",
        "(Sage scan file): 0 channels: this looks like a SiliconDust scan",
        "(Sage properties): 0 providers, 0 data sources, 0 devices: this looks like a SiliconDust scan"}},
      {"tuner scan log",
       "SCANNING: 57000 (us-cable:8)\nLOCK: qam256 (ss=100)\nPROGRAM 3: 2.1 WXYZ\n",
       {"(Zap2It page): 0 stations: this looks like a tuner scan log", "(tuner scan log): 1 program",
        "(Sage scan file): 0 channels: this looks like a tuner scan log",
        "(Sage properties): 0 providers, 0 data sources, 0 devices: this looks like a tuner scan log"}},
      {"Sage scan file",
       "CH:1 major:2 minor:1 prog:3 phy:8 frq:57000 mod:8vsb\r\n",
       {"(Zap2It page): 0 stations: this looks like a Sage scan file",
        "(SiliconDust scan): 0 programs: this looks like a Sage scan file", "(Sage scan file): 1 channel",
        "(Sage properties): 0 providers, 0 data sources, 0 devices: this looks like a Sage scan file"}},
      {"Sage properties",
       "epg/channel_lineups/P1=10,5;\r\n",
       {"(Zap2It page): 0 stations: this looks like a Sage properties file",
        "(SiliconDust scan): 0 programs: this looks like a Sage properties file",
        "(Sage scan file): 0 channels: this looks like a Sage properties file",
        "(Sage properties): 1 provider, 0 data sources, 0 devices"}},
  };
  return samples;
}

const char* const kLabels[] = {"Zap2It", "SiliconDust", "Sage scan", "Properties"};
const char* const kOptions[] = {"--zap2it", "--silicondust", "--frq", "--properties"};

using SlotListTest = test::StateTest;

// The tags are the slots' positions, which index SlotLoads and tell the
// window's browse buttons apart.
TEST_F(SlotListTest, SlotsStandAtTheirTags) {
  ASSERT_EQ(FileSlots().size(), std::size(SlotLoads));
  ASSERT_EQ(FileSlots().size(), std::size(kOptions));
  for (std::size_t tag = 0; tag < FileSlots().size(); ++tag) {
    EXPECT_EQ(FileSlots()[tag].tag, static_cast<int>(tag));
    EXPECT_EQ(FindSlot(static_cast<int>(tag)), &FileSlots()[tag]);
    EXPECT_EQ(FindSlotOption(kOptions[tag]), &FileSlots()[tag]) << kOptions[tag];
  }
  EXPECT_EQ(FindSlot(static_cast<int>(FileSlots().size())), nullptr);
  EXPECT_EQ(FindSlotOption("--dir"), nullptr);
}

TEST_F(SlotListTest, EveryFormatThroughEverySlot) {
  test::TempDir dir;
  for (const FileFormat& format : FileFormats()) {
    SCOPED_TRACE(std::string(format.name));
    const Sample* sample = nullptr;
    for (const Sample& s : Samples()) {
      if (s.format == format.name) sample = &s;
    }
    ASSERT_NE(sample, nullptr) << "no sample file for this format";
    const std::string path = dir.Write("file", sample->bytes);
    std::vector<std::string> args = {"--no-defaults"};
    std::string expected;
    std::string diagnoses;  // each slot that found no record says why, as the summary does
    for (std::size_t tag = 0; tag < std::size(kOptions); ++tag) {
      args.insert(args.end(), {kOptions[tag], path});
      const std::string& read_as = sample->read_as[tag];
      expected += std::string(kLabels[tag]) + ": " + path + " " + read_as + "\n";
      if (const std::size_t looks = read_as.find(": this looks"); looks != std::string::npos) {
        diagnoses += "chanxref-cli: " + path + read_as.substr(looks) + "\n";
      }
    }
    args.push_back("files");
    const test::CliRun run = test::Cli(args);
    EXPECT_EQ(run.err, diagnoses);
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(SlotLoads[format.slot].format, &format);
    EXPECT_TRUE(*FileSlots()[format.slot].loaded);
  }
}

}  // namespace
}  // namespace chanxref
