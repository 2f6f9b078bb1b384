// The slot list end to end: every format of the list, given to every slot
// through its command-line option, is read by the slot it belongs to, and
// the load summary's content tests and wording agree with what each slot's
// loaders made of it; and what the summary says of the files users give a
// slot that it does not read.

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/loading/load_summary.h"
#include "core/loading/loading.h"
#include "core/loading/slot_list.h"
#include "core/state/state.h"
#include "tests/state_fixtures.h"

namespace chanxref {
namespace {

// A file of one format with one record, and what each slot's line of the
// load summary says after its file name when the slot reads it, in tag order.
struct Sample {
  // Matched against FileFormat::name in EveryFormatThroughEverySlot, so every entry of FileFormats
  // needs a sample with exactly this name or that test fails its ASSERT_NE.
  std::string_view format;
  // One record of the format, written to a temporary file and given unchanged to every slot.
  std::string bytes;
  // Indexed by slot tag, so it holds one string per entry of kOptions; where a string contains ":
  // this looks", the text from there on is also what stderr must repeat for that slot.
  std::vector<std::string> read_as;
};

// Built once on the first call and handed out by reference; the wording in each read_as must match
// the summary's exact plural and article, e.g. "1 station" but "0 stations", "an XMLTV guide" but
// "a Zap2It page".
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
      {"the tuner's channel list",
       "[{\"GuideNumber\":\"2.1\",\"GuideName\":\"WXYZ\",\"Modulation\":\"8vsb\",\"Frequency\":57000000,"
       "\"ProgramNumber\":3}]",
       {"(Zap2It page): 0 stations: this looks like the tuner's channel list", "(the tuner's channel list): 1 program",
        "(Sage scan file): 0 channels: this looks like the tuner's channel list",
        "(Sage properties): 0 providers, 0 data sources, 0 devices: this looks like the tuner's channel list"}},
      {"the tuner software's channel file",
       "<Channels>\r\n<Program>\r\n<Name>WXYZ</Name>\r\n<Modulation>qam256</Modulation>\r\n"
       "<Frequency>753000000</Frequency>\r\n<ProgramNumber>2</ProgramNumber>\r\n</Program>\r\n</Channels>\r\n",
       {"(Zap2It page): 0 stations: this looks like the tuner software's channel file",
        "(the tuner software's channel file): 1 program",
        "(Sage scan file): 0 channels: this looks like the tuner software's channel file",
        "(Sage properties): 0 providers, 0 data sources, 0 devices: this looks like the tuner software's channel file"}},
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

// kLabels and kOptions are parallel arrays in tag order: entry i is the summary's label and the
// command-line option of the slot whose tag is i.
const char* const kLabels[] = {"Zap2It", "SiliconDust", "Sage scan", "Properties"};
const char* const kOptions[] = {"--zap2it", "--silicondust", "--frq", "--properties"};

using SlotListTest = test::StateTest;

// The tags are the slots' positions, which index SlotLoads and tell the
// window's browse buttons apart.
TEST_F(SlotListTest, SlotsStandAtTheirTags) {
  // The tags index SlotLoads, kOptions and kLabels directly, so the slot list must be exactly as
  // long as each of them before any tag is used as an index.
  ASSERT_EQ(FileSlots().size(), std::size(SlotLoads));
  ASSERT_EQ(FileSlots().size(), std::size(kOptions));
  for (std::size_t tag = 0; tag < FileSlots().size(); ++tag) {
    // A slot's tag is its position, so FindSlot by tag and FindSlotOption by option name must both
    // return the very element stored at that position.
    EXPECT_EQ(FileSlots()[tag].tag, static_cast<int>(tag));
    EXPECT_EQ(FindSlot(static_cast<int>(tag)), &FileSlots()[tag]);
    EXPECT_EQ(FindSlotOption(kOptions[tag]), &FileSlots()[tag]) << kOptions[tag];
  }
  // One past the last tag, and an option that names no slot, both give nullptr rather than a slot.
  EXPECT_EQ(FindSlot(static_cast<int>(FileSlots().size())), nullptr);
  EXPECT_EQ(FindSlotOption("--dir"), nullptr);
}

// Each format's sample goes to all four slots in one CLI run, so one run checks the slot that owns
// the format and the three that must reject it.
TEST_F(SlotListTest, EveryFormatThroughEverySlot) {
  test::TempDir dir;
  for (const FileFormat& format : FileFormats()) {
    SCOPED_TRACE(std::string(format.name));
    const Sample* sample = nullptr;
    for (const Sample& s : Samples()) {
      // Later matches would replace earlier ones, but sample names are distinct, so at most one
      // matches.
      if (s.format == format.name) sample = &s;
    }
    ASSERT_NE(sample, nullptr) << "no sample file for this format";
    const std::string path = dir.Write("file", sample->bytes);
    std::vector<std::string> args = {"--no-defaults"};
    std::string expected;
    std::string diagnoses;  // each slot that found no record says why, as the summary does
    for (std::size_t tag = 0; tag < std::size(kOptions); ++tag) {
      // Each slot's option is followed by the same path, so the file is loaded once per slot in a
      // single run.
      args.insert(args.end(), {kOptions[tag], path});
      const std::string& read_as = sample->read_as[tag];
      // The expected stdout line is label, path and read_as; for the Sage scan sample in tag 2
      // that is "Sage scan: <path> (Sage scan file): 1 channel".
      expected += std::string(kLabels[tag]) + ": " + path + " " + read_as + "\n";
      // Only slots that read no record carry ": this looks"; the diagnosis joins the path directly
      // to that tail, e.g. "chanxref-cli: <path>: this looks like a Zap2It page".
      if (const std::size_t looks = read_as.find(": this looks"); looks != std::string::npos) {
        diagnoses += "chanxref-cli: " + path + read_as.substr(looks) + "\n";
      }
    }
    // The "files" command comes after all the slot options, and its printed summary is what
    // run.out is compared with.
    args.push_back("files");
    const test::CliRun run = test::Cli(args);
    EXPECT_EQ(run.err, diagnoses);
    EXPECT_EQ(run.out, expected);
    // The slot that owns the format must have recorded this very FileFormat object as its load,
    // and its loaded flag must be set, even though the other slots read the same file too.
    EXPECT_EQ(SlotLoads[format.slot].format, &format);
    EXPECT_TRUE(*FileSlots()[format.slot].loaded);
  }
}

// One build of the summary looks at each loaded file once, and its lines
// are read from the built table: they look at no file, and a file changed
// since the build does not show.
TEST_F(SlotListTest, TheSummaryLooksAtEachFileOnce) {
  test::TempDir dir;
  const std::vector<std::pair<std::string, std::string>> files = {
      {"Zap2It.txt", ""},
      {"SiliconDust.txt", "<Program>\r\n<GuideName>WXYZ</GuideName>\r\n</Program>\r\n"},
      {"Tuner-0-ATSC.frq", "CH:1 major:2 minor:1 prog:3 phy:8 frq:57000 mod:8vsb\r\n"},
      {"Sage.properties", "epg/channel_lineups/P1=10,5;\r\n"},
  };
  // Slot tag i gets files[i]; the empty Zap2It file still loads successfully, and the summary
  // reports it as an empty file.
  for (std::size_t tag = 0; tag < files.size(); ++tag) {
    ASSERT_TRUE(LoadSlot(static_cast<int>(tag), dir.Write(files[tag].first, files[tag].second)));
  }
  // Take returns the opens counted since the previous Take, so the first Take covers only the
  // FilesTable build below.
  test::OpenCounter opens(dir.Root());
  // Building the table must open each of the four loaded files exactly once, no more and no fewer.
  const Table summary = FilesTable();
  EXPECT_EQ(opens.Take(), (std::map<std::string, int>{{"Zap2It.txt", 1},
                                                      {"SiliconDust.txt", 1},
                                                      {"Tuner-0-ATSC.frq", 1},
                                                      {"Sage.properties", 1}}));
  // The Zap2It file now holds a real page; if the summary lines looked at it again, they would
  // stop saying "empty file".
  dir.Write("Zap2It.txt", "stnNum=10098&channel=2.1\"\r\nzc-st-c\">KABC</\r\n");
  // Discards any opens the rewrite itself caused, so the next Take sees only what SummaryLine
  // does.
  opens.Take();
  std::vector<std::string> lines;
  // SummaryLine is called for every row of the built table; none of these calls may open a file.
  for (std::size_t row = 0; row < summary.RowCount(); ++row) lines.push_back(SummaryLine(summary, row).text);
  EXPECT_EQ(opens.Take(), (std::map<std::string, int>{}));
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Zap2It: " + dir.Path("Zap2It.txt") + " (Zap2It page): 0 stations: empty file",
                       "SiliconDust: " + dir.Path("SiliconDust.txt") + " (SiliconDust scan): 1 program",
                       "Sage scan: " + dir.Path("Tuner-0-ATSC.frq") + " (Sage scan file): 1 channel",
                       "Properties: " + dir.Path("Sage.properties") +
                           " (Sage properties): 1 provider, 0 data sources, 0 devices",
                   }));
}

// What the load summary says of a file given to a slot: the slot's line
// after its file name, and the mark of its row (a diagnosis marks it).
struct SummaryCase {
  // Names the case in SCOPED_TRACE.
  const char* name;
  // Used both to pick the option and label from kOptions and kLabels and as the summary row passed
  // to SummaryLine and Mark.
  SlotTag slot;
  std::string bytes;
  std::string line;
  // Conflict in every case whose line carries a diagnosis or note, Clean where the file read
  // plainly.
  RowMark mark;
};

// One channel element per id plus one with no id, so the station count is ids plus one: the six
// ids of RepeatedIds give 7 stations, 3 distinct ids, and 2 of them repeated.
std::string Guide(const std::vector<std::string>& ids) {
  std::string guide = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv>\n";
  for (const std::string& id : ids) guide += "<channel id=\"" + id + "\"><display-name>2.1 WXYZ</display-name></channel>\n";
  return guide + "<channel><display-name>KABC</display-name></channel>\n</tv>\n";
}

// Shared by every case that hands the tuner's channel list without tuning data to a slot; it
// follows the record count whether that count is 0, 1 or 6.
const std::string kChannelListNote =
    "the tuner's channel list without tuning data (lineup.xml/lineup.json): it has no physical channels or "
    "program numbers; fetch the one with tuning data (chanxref-cli --tuner HOST, \"From Tuner...\" in the window, "
    "or save http://HOST/lineup.json?tuning), or save a scan log (see README)";

// Six programs either way; with one_line_each each Program sits on a single line, and the cases
// expect the scan reader to take 1 program from that form and 6 from the pretty-printed one.
std::string LineupXml(bool one_line_each) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Lineup>\n";
  for (const char* number : {"2.1", "4.1", "4.2", "7.1", "17.1", "23.1"}) {
    const std::string n = number;
    const std::string sep = one_line_each ? "" : "\n";
    xml += "<Program>" + sep + "<GuideNumber>" + n + "</GuideNumber>" + sep + "<GuideName>A&amp;E</GuideName>" + sep +
           "<URL>http://192.168.1.20:5004/auto/v" + n + "</URL>" + sep + "</Program>\n";
  }
  return xml + "</Lineup>\n";
}

const std::vector<SummaryCase>& SummaryCases() {
  // Each "SCANNING" line begins a channel in the log; LogThatLockedTwo repeats it three times, and
  // two of those locks name a modulation.
  const std::string log_head = "SCANNING: 57000000 (us-cable:2)\n";
  const std::string lineup_json =
      "[{\"GuideNumber\":\"4.1\",\"GuideName\":\"WIVB-DT\",\"URL\":\"http://192.168.1.20:5004/auto/v4.1\"},"
      "{\"GuideNumber\":\"7.1\",\"GuideName\":\"WKBW-DT\",\"URL\":\"http://192.168.1.20:5004/auto/v7.1\"}]";
  const std::string lineups = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xmltv-lineups>\n<xmltv-lineup id=\"US-1\">"
                              "<display-name>Antenna</display-name></xmltv-lineup>\n</xmltv-lineups>\n";
  // Static, so the local strings above are used only on the first call, when the vector is built.
  static const std::vector<SummaryCase> cases = {
      // A scan log without programs says what it holds.
      {"LogThatLockedNothing", kSiliconDustSlot, log_head + "LOCK: none (ss=0 snq=0 seq=0)\n",
       "(tuner scan log): 0 programs: no PROGRAM lines: no channel locked", RowMark::Conflict},
      {"LogThatLockedTwo", kSiliconDustSlot,
       log_head + "LOCK: qam256 (ss=100)\nPROGRAM: tsid=0x82B2\n" + log_head + "LOCK: none\n" + log_head + "LOCK: 8vsb\n",
       "(tuner scan log): 0 programs: 2 channels locked but no PROGRAM lines", RowMark::Conflict},
      {"LogThatLockedOne", kSiliconDustSlot, log_head + "LOCK: qam64 (ss=100)\nPROGRAM:1: 2.1 X\n",
       "(tuner scan log): 0 programs: 1 channel locked but no PROGRAM lines", RowMark::Conflict},
      {"OlderLog", kSiliconDustSlot, log_head + "LOCK: qam256\nPROGRAM: 1: 6.1 WPVI-HD\nPROGRAM: tsid=0x82B2\n",
       "(tuner scan log): 1 program", RowMark::Clean},
      {"Utf16LogInTheGuideSlot", kZap2ItSlot, test::Utf16(log_head + "LOCK: qam256\nPROGRAM 1: 6.1 X\n"),
       "(Zap2It page): 0 stations: this looks like a tuner scan log", RowMark::Conflict},
      // Repeated channel ids are counted (channels without an id are not).
      {"RepeatedIds", kZap2ItSlot, Guide({"I10001.x", "I10002.x", "I10001.x", "16", "I10002.x", "I10001.x"}),
       "(XMLTV guide): 7 stations, 3 channel ids, 2 repeated", RowMark::Clean},
      {"OneIdRepeated", kZap2ItSlot, Guide({"16", "16"}), "(XMLTV guide): 3 stations, 1 channel id, 1 repeated",
       RowMark::Clean},
      {"NoRepeatedId", kZap2ItSlot, Guide({"I10001.x", "I10002.x"}), "(XMLTV guide): 3 stations", RowMark::Clean},
      // Compressed files.
      {"CompressedGuide", kZap2ItSlot, test::Gzip(Guide({"I10001.x"})), "(XMLTV guide): 2 stations", RowMark::Clean},
      {"CompressedOther", kZap2ItSlot, test::Gzip("Listings\r\n2.1 WGRZ\r\n"),
       "(Zap2It page): 0 stations: gzip-compressed, not a guide", RowMark::Conflict},
      {"CompressedNothing", kZap2ItSlot, test::Gzip(""), "(Zap2It page): 0 stations: gzip-compressed, not a guide",
       RowMark::Conflict},
      {"CompressedOtherInTheTunerSlot", kSiliconDustSlot, test::Gzip("x"),
       "(SiliconDust scan): 0 programs: gzip-compressed, not a guide", RowMark::Conflict},
      {"CompressedGuideInTheTunerSlot", kSiliconDustSlot, test::Gzip(Guide({"I10001.x"})),
       "(SiliconDust scan): 0 programs: this looks like an XMLTV guide", RowMark::Conflict},
      // XML of another root in the guide's slot.
      {"XmltvLineups", kZap2ItSlot, lineups,
       "(Zap2It page): 0 stations: XML whose root is <xmltv-lineups>, not an XMLTV guide's <tv>", RowMark::Conflict},
      {"CompressedXmltvLineups", kZap2ItSlot, test::Gzip(lineups),
       "(Zap2It page): 0 stations: XML whose root is <xmltv-lineups>, not an XMLTV guide's <tv>", RowMark::Conflict},
      {"Utf16XmltvLineups", kZap2ItSlot, test::Utf16(lineups),
       "(Zap2It page): 0 stations: XML whose root is <xmltv-lineups>, not an XMLTV guide's <tv>", RowMark::Conflict},
      {"XmltvLineupsInTheTunerSlot", kSiliconDustSlot, lineups, "(SiliconDust scan): 0 programs: no <Program> elements",
       RowMark::Conflict},
      // The tuner's channel list, in the tuner's slot even where the scan's
      // reader takes records from it, and in any other slot.
      {"LineupXml", kSiliconDustSlot, LineupXml(true), "(SiliconDust scan): 1 program: " + kChannelListNote,
       RowMark::Conflict},
      {"LineupXmlPrettyPrinted", kSiliconDustSlot, LineupXml(false), "(SiliconDust scan): 6 programs: " + kChannelListNote,
       RowMark::Conflict},
      {"LineupJson", kSiliconDustSlot, lineup_json, "(SiliconDust scan): 0 programs: " + kChannelListNote,
       RowMark::Conflict},
      {"LineupJsonInTheGuideSlot", kZap2ItSlot, lineup_json, "(Zap2It page): 0 stations: " + kChannelListNote,
       RowMark::Conflict},
      {"ScanWithProgramNumbers", kSiliconDustSlot,
       "<Lineup>\n<Program>\n<PhysicalChannel>8</PhysicalChannel>\n<ProgramNumber>3</ProgramNumber>\n"
       "<GuideNumber>2.1</GuideNumber>\n</Program>\n</Lineup>\n",
       "(SiliconDust scan): 1 program", RowMark::Clean},
  };
  return cases;
}

// Each case runs the CLI on its own, with the file given only to its slot, then checks stderr, the
// slot's stdout line, and the rebuilt table's line and mark.
TEST_F(SlotListTest, TheSummarySaysWhatAFileIs) {
  test::TempDir dir;
  for (const SummaryCase& c : SummaryCases()) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.Write("file", c.bytes);
    const test::CliRun run = test::Cli({"--no-defaults", kOptions[c.slot], path, "files"});
    // A named file that gave no record says why on stderr as well.
    const std::size_t none = c.line.find("): 0 ");
    // The search starts five bytes on, past "): 0 ", so it finds the ": " after the count word; in
    // "(Zap2It page): 0 stations: empty file" it lands on ": empty file".
    const std::size_t why = none == std::string::npos ? none : c.line.find(": ", none + 5);
    // The expected stderr is the program name, the path and that tail, with the count and the
    // slot's format name cut out.
    EXPECT_EQ(run.err, why == std::string::npos ? "" : "chanxref-cli: " + path + c.line.substr(why) + "\n");
    const std::string start = std::string(kLabels[c.slot]) + ": " + path + " ";
    // Several slot lines may be printed; only the one starting with this slot's label and path is
    // compared.
    const std::size_t at = run.out.find(start);
    ASSERT_NE(at, std::string::npos) << run.out;
    const std::size_t end = run.out.find('\n', at);
    // The text after the label and path, up to the newline, must equal the case's line exactly.
    EXPECT_EQ(run.out.substr(at + start.size(), end - at - start.size()), c.line);
    // The table is built from the state this run left behind, and the row number equals the slot
    // tag.
    const Table files = FilesTable();
    EXPECT_EQ(SummaryLine(files, c.slot).text, start + c.line);
    EXPECT_EQ(files.Mark(c.slot), c.mark);
  }
}

}  // namespace
}  // namespace chanxref
