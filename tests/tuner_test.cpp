// The tuner's channel list: the channel maps, the list read from a file
// (JSON, XML, the vendor software's channel file), fetched from a fake
// tuner on 127.0.0.1 with its errors, the command line's --tuner, what
// Sage cannot use, and the list against a scan log of the same channels.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/loading/fetched_load.h"
#include "core/loading/load_summary.h"
#include "core/loading/loading.h"
#include "core/state/state.h"
#include "core/text/errors.h"
#include "core/tuner/channel_maps.h"
#include "core/tuner/tuner_fetch.h"
#include "core/tuner/tuner_list.h"
#include "tests/fake_tuner.h"
#include "tests/state_fixtures.h"
#include "tests/test_util.h"

namespace chanxref {
namespace {

using namespace std::chrono_literals;
using test::FakeAnswer;
using test::FakeTuner;

// ---- Channel maps ----------------------------------------------------------

struct RfCase {
  const char* modulation;
  std::uint32_t frequency;
  int rf;  // 0: none
};

// Each modulation picks its own maps. For example, 593 MHz is 34 under both 8vsb and atsc3, and
// 549 MHz under qam256 is 78. The same 480.5 MHz is 21 under t7qam64 but none under t8qam64, and
// an unrecognised modulation such as a8qam64 or the empty string gives none.
TEST(ChannelMapTest, RfByModulation) {
  const RfCase cases[] = {
      {"8vsb", 57000000, 2},        {"8vsb", 593000000, 34},      {"atsc3", 593000000, 34},
      {"8vsb", 593062000, 34},      // rounded to 125 kHz
      {"8vsb", 593100000, 0},       {"8vsb", 545000000, 26},      {"qam256", 549000000, 78},
      {"qam64", 55750000, 2},       // only us-hrc has it
      {"qam256", 1000000000, 0},    {"t8qam64", 522000000, 27},   {"t7qam64", 480500000, 21},
      {"t8qam64", 480500000, 0},    {"a8qam64", 522000000, 0},    {"", 593000000, 0},
  };
  for (const RfCase& c : cases) {
    // value_or(0) turns an empty lookup into 0, so one table column covers both outcomes; the
    // streamed modulation and frequency name the failing case.
    EXPECT_EQ(RfChannelByModulation(c.modulation, c.frequency).value_or(0), c.rf) << c.modulation << " " << c.frequency;
  }
  // RfChannel looks up by map name instead of by modulation; an unknown map name gives an empty
  // result rather than an error, and KnownChannelMap refuses the empty name.
  EXPECT_EQ(RfChannel("us-cable", 57000000).value_or(0), 2);
  EXPECT_FALSE(RfChannel("xx-none", 57000000));
  EXPECT_TRUE(KnownChannelMap("us-irc"));
  EXPECT_FALSE(KnownChannelMap(""));
}

// ---- The list read from a file ----------------------------------------------

const std::string kJsonList =
    "[{\"GuideNumber\":\"4.1\",\"GuideName\":\"WIVB-DT\",\"VideoCodec\":\"MPEG2\",\"AudioCodec\":\"AC3\",\"HD\":1,"
    "\"URL\":\"http://192.168.1.20:5004/auto/v4.1\",\"Modulation\":\"8vsb\",\"Frequency\":593000000,"
    "\"TransportStreamID\":1605,\"ProgramNumber\":3},\n"
    "{\"GuideNumber\":\"702\",\"GuideName\":\"A&E\",\"Modulation\":\"qam256\",\"Frequency\":549000000,"
    "\"ProgramNumber\":12,\"DRM\":1},\n"
    "{\"GuideNumber\":\"9.1\",\"GuideName\":\"T\xc3\xa9l\xc3\xa9\",\"Modulation\":\"8vsb\",\"Frequency\":600000000,"
    "\"ProgramNumber\":1}]\n";
// The expected dump of kJsonList lists three entries in file order. 600 MHz is in no map, so its
// PhyProg is '-1', with only the program number after the dash. The name is held with one byte per
// character where the file had two-byte UTF-8 sequences.
const std::string kJsonListDump =
    "count=3\n8vsb|593000000|34-3|4.1|WIVB-DT|~|~\nqam256|549000000|78-12|702|A&E|~|~\n8vsb|600000000|-1|9.1|T\xe9l\xe9|~|~";

// A&amp;E is unescaped to A&E, and t8qam64 at 522 MHz maps to 27; the OriginalNetworkID element is
// read past and appears nowhere in the expected dump.
const std::string kXmlList =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Lineup><Program><GuideNumber>4.1</GuideNumber><GuideName>WIVB-DT"
    "</GuideName><URL>http://x/auto/v4.1</URL><Modulation>8vsb</Modulation><Frequency>593000000</Frequency>"
    "<TransportStreamID>1605</TransportStreamID><ProgramNumber>3</ProgramNumber></Program>\n<Program><GuideNumber>702"
    "</GuideNumber><GuideName>A&amp;E</GuideName><Modulation>t8qam64</Modulation><Frequency>522000000</Frequency>"
    "<OriginalNetworkID>:8720</OriginalNetworkID><ProgramNumber>12</ProgramNumber></Program></Lineup>\n";

// Dumps: Modulation|Frequency|PhyProg|GuideNumber|GuideName|Resolution|Aspect.
const std::vector<test::ReaderCase>& ListCases() {
  // Each case writes its bytes to a file and compares the loaded list's dump. '   -' stands for a
  // field the entry lacks, and '~' fills Resolution and Aspect in every case.
  static const std::vector<test::ReaderCase> cases = {
      {"Json", kJsonList, kJsonListDump},
      {"JsonWithByteOrderMark", "\xef\xbb\xbf" + kJsonList, kJsonListDump},
      {"Xml", kXmlList, "count=2\n8vsb|593000000|34-3|4.1|WIVB-DT|~|~\nt8qam64|522000000|27-12|702|A&E|~|~"},
      // The vendor software's channel file: <Name>, no <PhysicalChannel>.
      {"VendorChannelFile",
       "<?xml version=\"1.0\"?>\r\n<Channels>\r\n <Program>\r\n  <Name>WJXTDT</Name>\r\n  <Modulation>qam256</Modulation>\r\n"
       "  <Frequency>753000000</Frequency>\r\n  <ProgramNumber>2</ProgramNumber>\r\n  <GuideNumber>437</GuideNumber>\r\n"
       " </Program>\r\n <Program>\r\n  <Name>WCWJ</Name>\r\n  <Modulation>qam256</Modulation>\r\n"
       "  <Frequency>759000000</Frequency>\r\n  <ProgramNumber>1</ProgramNumber>\r\n </Program>\r\n</Channels>\r\n",
       "count=2\nqam256|753000000|117-2|437|WJXTDT|~|~\nqam256|759000000|118-1|   -|WCWJ|~|~"},
      // Fields an entry lacks keep the placeholder; a frequency that is no
      // number is in no map.
      {"MissingFields",
       "[{\"GuideNumber\":\"5.1\",\"ProgramNumber\":4},{\"GuideNumber\":\"6.1\",\"Frequency\":\"x\","
       "\"ProgramNumber\":\"7\",\"Modulation\":\"8vsb\"},{\"GuideNumber\":\"7.1\",\"Frequency\":57000000}]",
       "count=3\n   -|   -|-4|5.1|   -|~|~\n8vsb|x|-7|6.1|   -|~|~\n   -|57000000|   -|7.1|   -|~|~"},
  };
  return cases;
}

// Runs once per entry of ListCases; the fixture's dir_ is where each case's bytes are written.
class TunerListTest : public test::ReaderCaseTest {};

TEST_P(TunerListTest, Reads) {
  // The file is named 'lineup' with no extension, so the reader must tell JSON from XML, byte
  // order mark or not, by content alone.
  ASSERT_TRUE(LoadSlot(kSiliconDustSlot, dir_.Write("lineup", GetParam().bytes)));
  // SiliconDustList and SiliconDustCount are the shared state a load fills; DumpList renders them
  // in the format noted above ListCases.
  EXPECT_EQ(test::DumpList(SiliconDustList, SiliconDustCount), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Lists, TunerListTest, ::testing::ValuesIn(ListCases()), test::CaseName);

// A second load into the same slot replaces the first list. The summary then names the vendor file
// and gives no 'no channel map' count, because 753 and 759 MHz both map under qam256 (117 and
// 118).
TEST_F(TunerListTest, TheSummaryNamesTheListAndCountsFrequenciesInNoMap) {
  const std::string json = dir_.Write("lineup.json", kJsonList);
  ASSERT_TRUE(LoadSlot(kSiliconDustSlot, json));
  EXPECT_EQ(SummaryLine(FilesTable(), kSiliconDustSlot).text,
            "SiliconDust: " + json + " (the tuner's channel list): 3 programs, 1 on a frequency in no channel map");
  // SiliconDustList is indexed from 1, so entry 2 is A&E, whose DRM value of 1 sets CopyProtected.
  EXPECT_TRUE(SiliconDustList[2].CopyProtected);
  const std::string vendor = dir_.Write("channels.xml", ListCases()[3].bytes);
  ASSERT_TRUE(LoadSlot(kSiliconDustSlot, vendor));
  EXPECT_EQ(SummaryLine(FilesTable(), kSiliconDustSlot).text, "SiliconDust: " + vendor + " (the tuner software's channel file): 2 programs");
}

// ChosenChannelMap replaces the modulation's own maps for the whole load.
TEST_F(TunerListTest, TheChannelMapGivenDecides) {
  ChosenChannelMap = "us-cable";
  const bool loaded = LoadSlot(kSiliconDustSlot, dir_.Write("lineup.json", kJsonList));
  // This is cleared before the assertion, so a failed load cannot leave us-cable chosen for later
  // tests that share this global.
  ChosenChannelMap.clear();
  ASSERT_TRUE(loaded);
  // 593 MHz is no us-cable channel; 549 MHz is 78 there.
  EXPECT_EQ(test::DumpList(SiliconDustList, SiliconDustCount),
            "count=3\n8vsb|593000000|-3|4.1|WIVB-DT|~|~\nqam256|549000000|78-12|702|A&E|~|~\n8vsb|600000000|-1|9.1|T\xe9l\xe9|~|~");
}

// Seeding one program named KEPT shows that a load which throws leaves the earlier list untouched.
TEST_F(TunerListTest, BrokenListsAreErrorsThatNameThePlace) {
  test::SetSiliconDust({test::Program("1-1", "KEPT", "")});
  const std::pair<std::string, std::string> cases[] = {
      {"[{\"GuideNumber\":\"4.1\",\"Frequency\":593000000,\n \"ProgramNumber\":3,}]",
       ": line 2, column 20: broken JSON: syntax error"},
      {"<Lineup><Program><GuideNumber>4.1</GuideNumber><Frequency>1</Frequency><ProgramNumber>3</ProgramNumber>\n"
       "</Lineup>",
       ": line 2, column 3: mismatched tag"},
  };
  // Each broken file must throw FormatError; a load that returns instead, true or false, counts as
  // a failure.
  for (const auto& [bytes, place] : cases) {
    const std::string path = dir_.Write("lineup", bytes);
    try {
      LoadSlot(kSiliconDustSlot, path);
      ADD_FAILURE() << "no error for " << bytes;
    } catch (const FormatError& error) {
      // Only the prefix is compared: the path, then line and column, then the first words of the
      // parser's complaint; whatever the message adds after that is not checked.
      EXPECT_EQ(std::string(error.what()).substr(0, path.size() + place.size()), path + place) << error.what();
    }
    EXPECT_EQ(SiliconDustList[1].GuideName, "KEPT");
  }
}

// The list without tuning data keeps its old reading, and the summary says
// how to get the one with it.
TEST_F(TunerListTest, TheListWithoutTuningDataSaysHowToGetIt) {
  // This entry has no Modulation, Frequency or ProgramNumber, so it carries no tuning data.
  const std::string path =
      dir_.Write("lineup.json", "[{\"GuideNumber\":\"4.1\",\"GuideName\":\"WIVB-DT\",\"URL\":\"http://x/auto/v4.1\"}]");
  ASSERT_TRUE(LoadSlot(kSiliconDustSlot, path));
  // The format recorded for the slot is 'SiliconDust scan', not the tuner-list format.
  EXPECT_EQ(SlotLoads[kSiliconDustSlot].format->name, "SiliconDust scan");
  EXPECT_NE(SummaryLine(FilesTable(), kSiliconDustSlot).text.find("fetch the one with tuning data (chanxref-cli --tuner HOST"),
            std::string::npos)
      << SummaryLine(FilesTable(), kSiliconDustSlot).text;
}

// ---- Fetched from a tuner ----------------------------------------------------------

class FetchTest : public test::StateTest {
 protected:
  // Every fetch test starts with a tuner whose discover.json answers; the default Discover body
  // carries device ID 1013FADA, as the tests below expect.
  void SetUp() override {
    test::StateTest::SetUp();
    tuner_.Answer("/discover.json", {200, FakeTuner::Discover()});
  }
  // A short limit keeps the slow tuner's test short.
  FetchLimits limits_{300ms, 16u << 20};
  // It records each request it receives, so tests can check which paths were asked for and in what
  // order.
  FakeTuner tuner_;
};

// The same tuner serves the JSON list, then the XML one. Each fetch is loaded and replaces the
// last, so the final summary counts the XML's two programs. It names the tuner's ID and host where
// a file path would be.
TEST_F(FetchTest, JsonAndXmlListsLoadAsFromAFile) {
  for (const std::string& body : {kJsonList, kXmlList}) {
    tuner_.Answer("/lineup.json?tuning", {200, body});
    const FetchedList fetched = FetchTunerList(tuner_.Host(), limits_);
    EXPECT_EQ(fetched.device_id, "1013FADA");
    // The body is kept byte for byte; the command line's --save writes exactly these bytes.
    EXPECT_EQ(fetched.body, body);
    LoadFetchedList(fetched);
    EXPECT_TRUE(SiliconDustLoaded);
    EXPECT_EQ(SiliconDustList[1].PhyProg, "34-3");
  }
  EXPECT_EQ(SummaryLine(FilesTable(), kSiliconDustSlot).text,
            "SiliconDust: tuner 1013FADA at " + tuner_.Host() + " (the tuner's channel list): 2 programs");
  // GET only, and only these two.
  const std::vector<std::string> expected = {"GET /discover.json HTTP/1.1", "GET /lineup.json?tuning HTTP/1.1",
                                             "GET /discover.json HTTP/1.1", "GET /lineup.json?tuning HTTP/1.1"};
  // Two fetches make two requests each, with discover.json always asked before the list.
  EXPECT_EQ(tuner_.Requests(), expected);
}

// Each entry is one fetch that must fail: the answers for the two paths, the byte limit to apply
// and the exact error text.
struct FetchErrorCase {
  const char* name;
  FakeAnswer discover;
  FakeAnswer lineup;
  std::size_t body_limit;
  std::string message;  // after the host; "" when it starts the message
};

// Each case sets both answers on the shared fake tuner, so nothing from the previous case carries
// over. Cases that fail at discover.json leave the lineup answer at its default, and their
// messages name only discover.json.
TEST_F(FetchTest, ErrorsSayWhatWentWrong) {
  // Served for 'lineup.json?tuning', a list without tuning data is reported as coming from
  // firmware too old for that request.
  const std::string plain = "[{\"GuideNumber\":\"4.1\",\"GuideName\":\"WIVB-DT\",\"URL\":\"http://x/auto/v4.1\"}]";
  const std::string host = tuner_.Host();
  const FetchErrorCase cases[] = {
      {"NoTuner", {404, "no"}, {}, 1000, host + " is not a tuner: discover.json not found"},
      {"NotJson", {200, "<html>"}, {}, 1000, host + " is not a tuner: its discover.json is no JSON"},
      {"NoDeviceId", {200, "{\"x\":1}"}, {}, 1000, host + " is not a tuner: discover.json has no DeviceID"},
      // A redirect is not followed, wherever it points.
      {"Redirect", {301, ""}, {}, 1000, host + " is not a tuner: discover.json not found"},
      {"OldFirmware", {200, FakeTuner::Discover("1013FADA", "20150826")}, {200, plain}, 100000,
       "the tuner sent its list without tuning data: its firmware is older than lineup.json?tuning (firmware "
       "20150826): update the tuner's firmware, or make a scan log"},
      {"NotScanned", {200, FakeTuner::Discover()}, {200, "[]"}, 1000,
       "the tuner 1013FADA has an empty channel list: let it scan for channels first"},
      {"BrokenJson", {200, FakeTuner::Discover()}, {200, "[{\"GuideNumber\":\"4.1\",\n\"Frequency\":5"}, 1000,
       host + ": lineup.json: line 2, column 14: broken JSON: syntax error while parsing object - unexpected end of "
              "input; expected '}'"},
      {"OverTheLimit", {200, FakeTuner::Discover()}, {200, std::string(2000, ' ')}, 1000,
       host + " sent more than 1000 bytes for lineup.json?tuning"},
      {"OverTheLimitWithoutLength", {200, FakeTuner::Discover()}, {200, std::string(200000, ' '), 0ms, false}, 1000,
       host + " sent more than 1000 bytes for lineup.json?tuning"},
      {"ListAnswersWithAnError", {200, FakeTuner::Discover()}, {500, ""}, 1000,
       host + " answered lineup.json?tuning with HTTP 500"},
      {"TooSlow", {200, FakeTuner::Discover()}, {200, kJsonList, 3000ms}, 100000, "no answer from " + host + " in 0.3 s"},
  };
  for (const FetchErrorCase& c : cases) {
    tuner_.Answer("/discover.json", c.discover);
    tuner_.Answer("/lineup.json?tuning", c.lineup);
    const auto start = std::chrono::steady_clock::now();
    try {
      // Only the byte limit changes per case; the 300 ms time limit stays, which TooSlow's 3000 ms
      // delay exceeds, giving the message's 'in 0.3 s'.
      FetchTunerList(host, {limits_.time, c.body_limit});
      ADD_FAILURE() << c.name << ": no error";
    } catch (const FormatError& error) {
      // The whole message is compared here, unlike the file tests' prefix check.
      EXPECT_EQ(std::string(error.what()), c.message) << c.name;
    }
    // Every failure must come back within 2 s; TooSlow in particular must give up at the 0.3 s
    // limit rather than wait out its 3 s delay.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s) << c.name;
  }
  // FetchTunerList only fetches; nothing here calls LoadFetchedList, so no list may be loaded.
  EXPECT_FALSE(SiliconDustLoaded);
}

// The tuner delays 5 s and the time limit is 10 s, so only the flag set after 100 ms from another
// thread can end the fetch early. It must throw FetchCancelled, not FormatError.
TEST_F(FetchTest, ACancelledFetchStopsAtOnce) {
  tuner_.Answer("/lineup.json?tuning", {200, kJsonList, 5000ms});
  std::atomic<bool> cancel{false};
  std::thread canceller([&cancel] {
    std::this_thread::sleep_for(100ms);
    cancel = true;
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(FetchTunerList(tuner_.Host(), {10000ms, 1u << 20}, &cancel), FetchCancelled);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  // The thread is joined before cancel goes out of scope, since the thread holds a reference to
  // it; a joinable std::thread destroyed unjoined calls std::terminate.
  canceller.join();
}

// Accepted are a name or IPv4 address with an optional port, and a bracketed IPv6 address with a
// port. Refused are an empty host, a scheme, '/', '@', '?', a space, an empty port, a port above
// 65535 and an unclosed bracket.
TEST(TunerAddressTest, OnlyAHostAndAPort) {
  for (const char* good : {"192.168.1.20", "192.168.1.20:80", "hdhr-1013fada.local", "[::1]:8080", "localhost"}) {
    EXPECT_TRUE(ValidTunerAddress(good)) << good;
  }
  for (const char* bad : {"", ":80", "a/b", "a@b", "a?x", "http://a", "a:", "a:123456", "a:70000", "[::1", "a b"}) {
    EXPECT_FALSE(ValidTunerAddress(bad)) << bad;
  }
}

// ---- The command line ---------------------------------------------------------------

TEST_F(FetchTest, TheCommandLineFetchesAndSaves) {
  test::TempDir dir;
  tuner_.Answer("/lineup.json?tuning", {200, kJsonList});
  const std::string saved = dir.Path("lineup.json");
  // --no-defaults keeps every other file from loading, so each other slot in the summary reads 'no
  // file read'; the silicondust view prints first, then files.
  const test::CliRun run = test::Cli({"--no-defaults", "--tuner", tuner_.Host(), "--save", saved, "silicondust", "files"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "  Mod   Phy-Prog  Frequency Number   Name   Resolution Aspect Channel StnNum\n"
            "------ ---------- --------- ------ -------- ---------- ------ ------- ------\n"
            "  8vsb 34-3       593000000    4.1  WIVB-DT                     -       -\n"
            "qam256 78-12      549000000    702      A&E                     -       -\n"
            "  8vsb -1         600000000    9.1     T\xe9l\xe9                     -       -\n"
            "Zap2It: no file read\n"
            "SiliconDust: tuner 1013FADA at " + tuner_.Host() +
                " (the tuner's channel list): 3 programs, 1 on a frequency in no channel map\n"
            "Sage scan: no file read\nProperties: no file read\n");
  // --save writes the fetched body unchanged, exactly the bytes the tuner sent.
  EXPECT_EQ(test::ReadFile(saved), kJsonList);
  // The saved file reads back as the same list.
  const test::CliRun again = test::Cli({"--no-defaults", "--silicondust", saved, "silicondust"});
  // The second run prints only the silicondust table, so it must equal the start of the first
  // run's output, before the files summary that names the tuner instead of a path.
  EXPECT_EQ(again.out, run.out.substr(0, again.out.size()));
}

// A 404 on discover.json fails the fetch, giving exit status 1, the fetch error, then the line
// saying the SiliconDust file must be given first.
TEST_F(FetchTest, TheCommandLineSaysWhyAFetchFailed) {
  tuner_.Answer("/discover.json", {404, ""});
  const test::CliRun run = test::Cli({"--no-defaults", "--tuner", tuner_.Host(), "silicondust"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "chanxref-cli: " + tuner_.Host() +
                         " is not a tuner: discover.json not found\n"
                         "You must first identify the SiliconDust text file.\n");
  // Usage errors exit with status 2 and a help hint. They cover a URL instead of HOST or
  // HOST:PORT, --save without --tuner, and an unknown --channel-map, whose message lists accepted
  // maps.
  const std::pair<std::vector<std::string>, std::string> usage[] = {
      {{"--tuner", "http://x/", "silicondust"}, "chanxref-cli: bad tuner address: http://x/; give HOST or HOST:PORT\n"},
      {{"--save", "x.json", "silicondust"}, "chanxref-cli: --save writes what --tuner fetched: give --tuner\n"},
      {{"--channel-map", "xx", "silicondust"},
       "chanxref-cli: unknown channel map: xx; accepted: the tuners' maps, such as us-bcast, us-cable, us-hrc, "
       "us-irc, eu-bcast, eu-cable, au-bcast, au-cable\n"},
  };
  for (const auto& [args, message] : usage) {
    const test::CliRun bad = test::Cli(args);
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, message + "Try 'chanxref-cli --help'.\n");
  }
  // Only the first run's failed discover.json request reached the fake tuner; none of the usage
  // errors did.
  EXPECT_EQ(tuner_.Requests().size(), 1u);
}

// ---- The same channels as a scan log ---------------------------------------------------

// The channel list a tuner would serve for the programs of a scan log: one
// entry per PROGRAM line, with the frequency and modulation of its
// channel, in JSON or XML.
std::string ListOfLog(const std::string& log, bool xml) {
  std::istringstream lines(log);
  // frequency and modulation persist across lines, so each PROGRAM line takes those of the last
  // SCANNING and LOCK lines above it; before any, both are empty.
  std::string line, frequency, modulation, list = xml ? "<Lineup>\n" : "[";
  while (std::getline(lines, line)) {
    // The frequency is the word after 'SCANNING: '; if no space follows, find gives npos, and
    // substr takes the rest of the line.
    if (line.rfind("SCANNING: ", 0) == 0) frequency = line.substr(10, line.find(' ', 10) - 10);
    if (line.rfind("LOCK: ", 0) == 0) modulation = line.substr(6, line.find(' ', 6) - 6);
    if (line.rfind("PROGRAM ", 0) != 0) continue;
    // Take the line 'PROGRAM 3: 4.1 WIVB-DT (x)'. program is '3' and rest is '4.1 WIVB-DT (x)'.
    // number is '4.1', and name becomes 'WIVB-DT' once the ' (' part and leading spaces are cut.
    const std::string program = line.substr(8, line.find(':') - 8);
    std::string rest = line.substr(line.find(':') + 2);
    std::string number = rest.substr(0, rest.find(' '));
    std::string name = rest.substr(number.size());
    name = name.substr(0, name.find(" ("));
    // A name of spaces only becomes empty: find_first_not_of gives npos, so the substring starts
    // at the end.
    name = name.substr(name.find_first_not_of(' ') == std::string::npos ? name.size() : name.find_first_not_of(' '));
    // A guide number of 0 is written as an empty GuideNumber.
    if (number == "0") number.clear();
    if (xml) {
      list += "<Program><GuideNumber>" + number + "</GuideNumber><GuideName>" + name + "</GuideName><Modulation>" +
              modulation + "</Modulation><Frequency>" + frequency + "</Frequency><ProgramNumber>" + program +
              "</ProgramNumber></Program>\n";
    } else {
      // list.size() > 1 holds once any entry follows the opening '[', so commas fall only between
      // entries; Frequency and ProgramNumber go unquoted, as numbers.
      list += std::string(list.size() > 1 ? ",\n" : "") + "{\"GuideNumber\":\"" + number + "\",\"GuideName\":\"" +
              name + "\",\"Modulation\":\"" + modulation + "\",\"Frequency\":" + frequency +
              ",\"ProgramNumber\":" + program + "}";
    }
  }
  return list + (xml ? "</Lineup>\n" : "]\n");
}

// The sample scan log has antenna and cable channels; with the sample
// guide page, Sage scan and properties, the list gives the rows the log
// gives.
TEST(TunerListAsScanLogTest, SameRowsAsTheLog) {
  test::TempDir dir;
  const std::string examples = CHANXREF_EXAMPLES_DIR;
  const std::string log = test::ReadFile(examples + "/today/scan.txt");
  // This guards the premise that both modulations occur; without it, the comparison could pass
  // while exercising only one kind of channel map.
  ASSERT_NE(log.find("LOCK: qam256"), std::string::npos);
  ASSERT_NE(log.find("LOCK: 8vsb"), std::string::npos);
  // There is no --no-defaults here: --dir loads the example directory's other files, and only the
  // SiliconDust input differs between runs.
  const auto run = [&](const std::string& silicondust) {
    return test::Cli({"--dir", examples, "--silicondust", silicondust, "silicondust", "remap", "matches", "fixes"});
  };
  const test::CliRun by_log = run(examples + "/today/scan.txt");
  ASSERT_EQ(by_log.status, 0) << by_log.err;
  for (const bool xml : {false, true}) {
    const test::CliRun by_list = run(dir.Write(xml ? "lineup.xml" : "lineup.json", ListOfLog(log, xml)));
    EXPECT_EQ(by_list.status, 0) << by_list.err;
    // The whole output of all four views must match, for both the JSON and the XML rendering of
    // the log.
    EXPECT_EQ(by_list.out, by_log.out) << (xml ? "XML" : "JSON");
  }
}

// ---- What Sage cannot use -------------------------------------------------------------------

TEST(UnusableProgramTest, CopyProtectedAndAtsc3AreExplainedNotMatched) {
  // There are five programs: a plain 8vsb entry, two atsc3 entries sharing 599 MHz, an 8vsb entry
  // for 7.2, and one marked DRM.
  test::TempDir dir;
  const std::string list =
      "[{\"GuideNumber\":\"4.1\",\"GuideName\":\"WIVB-DT\",\"Modulation\":\"8vsb\",\"Frequency\":593000000,"
      "\"ProgramNumber\":3},"
      "{\"GuideNumber\":\"4.1\",\"GuideName\":\"WIVB\",\"Modulation\":\"atsc3\",\"Frequency\":599000000,"
      "\"ProgramNumber\":1,\"ATSC3\":1},"
      "{\"GuideNumber\":\"7.1\",\"GuideName\":\"WKBW-3\",\"Modulation\":\"atsc3\",\"Frequency\":599000000,"
      "\"ProgramNumber\":2,\"ATSC3\":1},"
      "{\"GuideNumber\":\"7.2\",\"GuideName\":\"WKBW-DT\",\"Modulation\":\"8vsb\",\"Frequency\":605000000,"
      "\"ProgramNumber\":1},"
      "{\"GuideNumber\":\"9.1\",\"GuideName\":\"KHBO\",\"Modulation\":\"8vsb\",\"Frequency\":617000000,"
      "\"ProgramNumber\":1,\"DRM\":1}]";
  // The Sage scan has four channels and none at 605 MHz, so WKBW-DT gets no row in matches, though
  // an ATSC 3.0 detail names it.
  const std::string frq = "TYPE ATSC\r\n"
                          "CH:1 major:4 minor:1 prog:3 phy:34 frq:593000000 ctrl:1 #:WIVB\r\n"
                          "CH:2 major:4 minor:1 prog:1 phy:35 frq:599000000 ctrl:1 #:WIVB\r\n"
                          "CH:3 major:7 minor:1 prog:2 phy:35 frq:599000000 ctrl:1 #:WKBW\r\n"
                          "CH:4 major:9 minor:1 prog:1 phy:38 frq:617000000 ctrl:1 #:KHBO\r\n";
  // Provider P's lineup ties station numbers 10001, 10002 and 10003 to 4-1, 7-1 and 9-1.
  const std::string properties = "epg/channel_lineups/P=10001,4-1;10002,7-1;10003,9-1;\n"
                                 "epg_data_sources/1/provider_id=P\n";
  const test::CliRun run = test::Cli(
      {"--no-defaults", "--zap2it",
       dir.Write("z.txt", test::Zap2ItPage({{"10001", "4.1", "WIVB-DT"}, {"10002", "7.1", "WKBW"}, {"10003", "9.1", "KHBO"}})),
       "--silicondust", dir.Write("lineup.json", list), "--frq", dir.Write("s.frq", frq), "--properties",
       dir.Write("Sage.properties", properties), "--provider", "P", "--format", "tsv", "matches"});
  EXPECT_EQ(run.status, 0) << run.err;
  // Only 34-3 matches, by name and number. The atsc3 and DRM rows get rule none with the reason in
  // Detail. The DRM row still carries remap number 10003, while the atsc3 rows carry none.
  EXPECT_EQ(run.out,
            "Channel\tPhyProg\tGuideName\tGuideNumber\tStaName\tStaChannel\tStnNum\tRule\tOthers\tRemapStnNum\tDetail\n"
            "34-4-1\t34-3\tWIVB-DT\t4.1\tWIVB-DT\t4.1\t10001\tname+num\t0\t10001\t\n"
            "35-4-1\t35-1\tWIVB\t4.1\t\t\t\tnone\t0\t\tATSC 3.0: Sage cannot tune it; its ATSC 1.0 entry: 4.1 "
            "WIVB-DT on 34-3\n"
            "35-7-1\t35-2\tWKBW-3\t7.1\t\t\t\tnone\t0\t\tATSC 3.0: Sage cannot tune it; its ATSC 1.0 entry: 7.2 "
            "WKBW-DT on 36-1\n"
            "38-9-1\t38-1\tKHBO\t9.1\t\t\t\tnone\t0\t10003\tcopy-protected: Sage cannot record it\n");
  // With the same inputs read back by path, the fixes view lists each unusable channel under 'no
  // channel', with its Sage channel and the reason.
  const test::CliRun fixes = test::Cli(
      {"--no-defaults", "--zap2it", dir.Path("z.txt"), "--silicondust", dir.Path("lineup.json"), "--frq",
       dir.Path("s.frq"), "--properties", dir.Path("Sage.properties"), "--provider", "P", "--format", "tsv", "fixes"});
  EXPECT_EQ(fixes.status, 0) << fixes.err;
  EXPECT_NE(fixes.out.find("\tno channel\t\t35-7-1 ATSC 3.0: Sage cannot tune it; its ATSC 1.0 entry: 7.2 WKBW-DT on 36-1\n"),
            std::string::npos)
      << fixes.out;
  EXPECT_NE(fixes.out.find("\tno channel\t\t38-9-1 copy-protected: Sage cannot record it\n"), std::string::npos)
      << fixes.out;
}

}  // namespace
}  // namespace chanxref
