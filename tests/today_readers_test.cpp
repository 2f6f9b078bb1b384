// The files users make today, through the slots: an XMLTV guide in the
// Zap2It slot (station number from the channel id, channel and name from
// <lcn> and <display-name>), a tuner scan log in the SiliconDust slot, what
// is and what is not taken for either, the guide's errors, and the
// Windows-1252 conversion of the guide's texts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/errors.h"
#include "core/reading/input_file.h"
#include "core/loading/load_summary.h"
#include "core/loading/loading.h"
#include "core/reading/readers.h"
#include "core/state/state.h"
#include "core/reading/today_readers.h"
#include "core/text/windows1252.h"
#include "tests/test_util.h"

using namespace std::string_literals;

namespace chanxref {
namespace {

using test::Gzip;
using test::ReaderCase;
using test::Utf16;

std::string Guide(const std::string& channels) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE tv SYSTEM \"xmltv.dtd\">\n"
         "<tv source-info-name=\"x\" generator-info-name=\"y\">\n" + channels + "</tv>\n";
}
std::string Channel(const std::string& id, const std::string& inside = "") {
  return "  <channel id=\"" + id + "\">" + inside + "</channel>\n";
}
std::string Name(const std::string& text) { return "<display-name>" + text + "</display-name>"; }
std::string Lcn(const std::string& text) { return "<lcn>" + text + "</lcn>"; }
const std::string kProgramme =
    "  <programme start=\"20261216190000 -0500\" stop=\"20261216200000 -0500\" channel=\"I1.x\">"
    "<title>News</title></programme>\n";

// A guide as a grabber writes it, declared UTF-8, with names beyond ASCII.
const std::string kSmallGuide = Guide(Channel("I10436.labs.zap2it.com", Name("2.1 WGRZ") + Name("2.1") + Name("WGRZ")) +
                                      Channel("I2.1.10437.zap2it.com", Name("T\xc3\xa9l\xc3\xa9-Qu\xc3\xa9" "bec")) +
                                      kProgramme);
const std::string kSmallGuideDump = "count=2\n10436|2.1|WGRZ\n10437|~|T\xe9l\xe9-Qu\xe9" "bec";

// A guide of 20,000 channels with names that compress badly, so that its
// compressed bytes span several of the reader's pieces and its inflated
// bytes several of the parser's, followed by a programme and bytes that
// are never read.
std::string LargeGuideChannel(int i, bool dump) {
  std::uint32_t state = static_cast<std::uint32_t>(i) * 2654435761u;
  std::string name;
  for (int k = 0; k < 16; ++k) {
    state = state * 1103515245u + 12345u;
    name += static_cast<char>('A' + (state >> 16) % 26);
  }
  const std::string id = std::to_string(20000 + i);
  return dump ? "\n" + id + "|" + std::to_string(i) + "|" + name : Channel("I" + id + ".labs.zap2it.com", Name(std::to_string(i) + " " + name));
}
std::string LargeGuide() {
  std::string channels;
  for (int i = 0; i < 20000; ++i) channels += LargeGuideChannel(i, false);
  return Guide(channels + kProgramme);
}
std::string LargeGuideDump() {
  std::string dump = "count=20000";
  for (int i = 0; i < 20000; ++i) dump += LargeGuideChannel(i, true);
  return dump;
}

// Dumps are "StnNum|Channel|StaName", one line per channel in file order;
// "~" marks a field no rule finds, which is not given.
const std::vector<ReaderCase>& GuideCases() {
  static const std::vector<ReaderCase> cases = {
      {"StationNumberFromTheId",
       Guide(Channel("I10436.labs.zap2it.com") + Channel("I2.1.12345.zap2it.com") +
             Channel("I10436.json.schedulesdirect.org") + Channel("10436") + Channel("bbc1.uk") + Channel("2.1") +
             Channel("2.1.12345") + Channel("I2") + Channel("10436.") + Channel("12.x.34") + Channel("II10.x") +
             Channel("i10.x") + Channel("I.10") + Channel(".10") + Channel(" 10") + Channel("1a.2") + Channel("") +
             "  <channel><display-name>A</display-name></channel>\n"),
       "count=18\n10436|~|~\n12345|~|~\n10436|~|~\n~|~|~\n~|~|~\n~|~|~\n~|~|~\n~|~|~\n~|~|~\n~|~|~\n~|~|~\n~|~|~\n~|~|~\n~|~|~\n~|~|~\n~|~|~\n~|~|~\n~|~|A"},
      // Only the forms of the data service and its clients carry a station
      // number.
      {"OnlyTheServicesFormsCarryANumber",
       Guide(Channel("10436.json.schedulesdirect.org") + Channel("I10436.zap2it.com") + Channel("2.1.10436.zap2it.com") +
             Channel("I2.x.10436.zap2it.com") + Channel("I10436.x.zap2it.com") + Channel("I10436.labs.zap2it.com.x") +
             Channel("I10436.labs.zap2it.org") + Channel("I10436.json.schedulesdirect.org.x") + Channel("10436.json") +
             Channel("I10436.microsoft.com") + Channel("10436.") + Channel("123456.x") + Channel(".zap2it.com") +
             Channel("II10436.labs.zap2it.com")),
       "count=14\n10436|~|~\n10436|~|~\n10436|~|~\n~|~|~\n~|~|~\n~|~|~\n~|~|~\n~|~|~\n~|~|~\n~|~|~\n~|~|~\n~|~|~\n~|~|~\n~|~|~"},
      // EPG123's ids give their digits, however many; the other forms give
      // no number of fewer than five digits, and bare numbers none at all
      // (channel or sequence numbers).
      {"Epg123AndShortNumbers",
       Guide(Channel("EPG123.66025.schedulesdirect.org") + Channel("EPG123.123.schedulesdirect.org") +
             Channel("EPG123..schedulesdirect.org") + Channel("EPG123.6602a.schedulesdirect.org") +
             Channel("epg123.66025.schedulesdirect.org") + Channel("EPG123.66025.schedulesdirect.org.x") +
             Channel("EPG123.66025.json.schedulesdirect.org") + Channel("16") + Channel("1") + Channel("110") +
             Channel("1234") + Channel("01234") + Channel("I12.1.23.x") + Channel("I2.1.1234.zap2it.com") +
             Channel("I1234.labs.zap2it.com") + Channel("123456.x")),
       "count=16\n66025|~|~\n123|~|~\n~|~|~\n~|~|~\n~|~|~\n~|~|~\n~|~|~\n~|~|~\n~|~|~\n~|~|~\n~|~|~\n~|~|~\n~|~|~\n~|~|~\n~|~|~\n~|~|~"},
      {"NumberAndNameSpellings",
       Guide(Channel("I10001.labs.zap2it.com", Name("2.1 WGRZ") + Name("2.1") + Name("WGRZ")) + Channel("I10002.labs.zap2it.com", Name("2.1 WGRZ")) +
             Channel("I10003.labs.zap2it.com", Name("WGRZ") + Name("NBC")) + Channel("I10004.labs.zap2it.com", Name("NBC 2") + Name("702 WGRZ") + Name("7")) +
             Channel("I10005.labs.zap2it.com", Name("BBC One")) + Channel("I10006.labs.zap2it.com", Name("2-1") + Name("X")) + Channel("I10007.labs.zap2it.com")),
       "count=7\n10001|2.1|WGRZ\n10002|2.1|WGRZ\n10003|~|WGRZ\n10004|7|WGRZ\n10005|~|BBC One\n10006|2-1|X\n10007|~|~"},
      {"LcnComesFirst",
       Guide(Channel("I10001.labs.zap2it.com", Name("2.1 WGRZ") + Lcn(" 7 ") + Lcn("8")) + Channel("I10002.labs.zap2it.com", Lcn("") + Name("2.1")) +
             Channel("I10003.labs.zap2it.com", Lcn("  \n ") + Name("ABC"))),
       "count=3\n10001|7|WGRZ\n10002||2.1\n10003||ABC"},
      // Names are trimmed; the name after "number " is taken as it stands.
      // A tab is no word break, and "2.1.1" is no channel number.
      {"TrimmingAndWords",
       Guide(Channel("I10001.labs.zap2it.com", Name(" \n\t25.1  KAVU \r\n")) + Channel("I10002.labs.zap2it.com", Name("2.1\tWGRZ")) +
             Channel("I10003.labs.zap2it.com", Name("2.1.1 Z")) + Channel("I10004.labs.zap2it.com", Name("") + Name("  ") + Name("ABC")) + Channel("I10005.labs.zap2it.com", Name(" ")) +
             Channel("I10006.labs.zap2it.com", Name("12") + Name("12 ABC")) + Channel("I10007.labs.zap2it.com", Name("1. A") + Name("-1"))),
       "count=7\n10001|25.1| KAVU\n10002|~|2.1\tWGRZ\n10003|~|2.1.1 Z\n10004|~|ABC\n10005|~|\n10006|12|ABC\n10007|~|-1"},
      {"EntitiesAndCharacters",
       Guide(Channel("I10001.labs.zap2it.com", Name("AT&amp;T") + Name("&#233;t&#xE9; &lt;x&gt;")) +
             Channel("I10002.labs.zap2it.com", Name("T\xc3\xa9l\xc3\xa9-Qu\xc3\xa9" "bec")) +
             Channel("I10003.labs.zap2it.com", Name("&#x20AC;&#x3A9;&#x1F600;&#x81;&#x80;") + Name("&quot;&apos;")) +
             Channel("I10004.labs.zap2it.com", Name("<![CDATA[A&B <c>]]>"))),
       "count=4\n10001|~|AT&T\n10002|~|T\xe9l\xe9-Qu\xe9" "bec\n10003|~|\x80??\x81?\n10004|~|A&B <c>"},
      // Texts of elements inside a display name count; names and channels
      // outside their places do not.
      {"OnlyTheGuidesOwnPlaces",
       Guide(Channel("I10001.labs.zap2it.com", Name("2.1 <b>WG</b>RZ") + "<x><display-name>9</display-name><lcn>9</lcn></x>") +
             "  <group><channel id=\"I10002.labs.zap2it.com\"/></group>\n" + Channel("I10003.labs.zap2it.com", "<icon src=\"a.png\"/><url>u</url>") +
             "  <channel id=\"I10004.labs.zap2it.com\"/>\n"),
       "count=3\n10001|2.1|WGRZ\n10003|~|~\n10004|~|~"},
      // The channels come before the programmes; what follows the first
      // programme is never read, broken or not.
      {"StopsAtTheFirstProgramme",
       Guide(Channel("I10001.labs.zap2it.com", Name("1 A")) + kProgramme + Channel("I10002.labs.zap2it.com", Name("2 B"))) + "<broken",
       "count=1\n10001|1|A"},
      {"ProgrammeInsideAChannel", "<tv>" + Channel("I10005.labs.zap2it.com", Name("5 A") + "<programme/>" + Name("B")) + "<broken",
       "count=1\n10005|5|A"},
      {"ByteOrderMarkCommentsAndCrLf",
       "\xef\xbb\xbf<?xml version=\"1.0\"?>\r\n<!-- from a grabber -->\r\n<?xml-stylesheet href=\"x\"?>\r\n"
       "<tv>\r\n<channel id=\"I10007.labs.zap2it.com\">\r\n<display-name>7 KABC</display-name>\r\n</channel>\r\n</tv>\r\n",
       "count=1\n10007|7|KABC"},
      {"EmptyGuide", "<tv/>", "count=0"},
      // A compressed guide is read as the plain one, member after member;
      // bytes after the last member that start no other are ignored.
      {"Gzip", Gzip(kSmallGuide), kSmallGuideDump},
      {"GzipMembers", Gzip(kSmallGuide.substr(0, 100)) + Gzip(kSmallGuide.substr(100)), kSmallGuideDump},
      {"GzipTrailingZeros", Gzip(kSmallGuide) + std::string(9, '\0'), kSmallGuideDump},
      {"GzipOverManyChunks", Gzip(LargeGuide()) + "\x1f\x8b broken", LargeGuideDump()},
      // A UTF-16 byte-order mark decides the encoding, whatever the
      // declaration says.
      {"Utf16MarkOverTheDeclaration", Utf16(kSmallGuide), kSmallGuideDump},
      {"Utf16BigEndianMarkOverTheDeclaration", Utf16(kSmallGuide, true), kSmallGuideDump},
      {"GzipUtf16", Gzip(Utf16(kSmallGuide)), kSmallGuideDump},
      {"OneLongLine", "<tv>" + Channel("I10009.labs.zap2it.com", Name("9.1 A")) + Channel("I10010.labs.zap2it.com", Lcn("10")) + "</tv>",
       "count=2\n10009|9.1|A\n10010|10|~"},
  };
  return cases;
}

class GuideTest : public test::ReaderCaseTest {};

TEST_P(GuideTest, Reads) {
  ASSERT_TRUE(LoadSlot(kZap2ItSlot, dir_.Write("guide.xml", GetParam().bytes)));
  EXPECT_TRUE(Zap2ItLoaded);
  EXPECT_EQ(test::DumpList(Zap2ItList, Zap2ItCount), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Guides, GuideTest, ::testing::ValuesIn(GuideCases()), test::CaseName);

// The guide's own encodings: the same channel in UTF-16 (both byte orders),
// ISO-8859-1 and Windows-1252, all stored in Windows-1252.
TEST(GuideEncodingTest, DeclaredEncodingsAreDecoded) {
  ResetState();
  test::TempDir dir;
  const std::string doc =
      "<?xml version=\"1.0\" encoding=\"UTF-16\"?><tv><channel id=\"I10003.labs.zap2it.com\">"
      "<display-name>T\xc3\xa9l\xc3\xa9\xe2\x82\xac\xce\xa9</display-name></channel></tv>";
  const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><tv><channel id=\"I10003.labs.zap2it.com\">"
                             "<display-name>T\xe9l\xe9\x80</display-name></channel></tv>";
  const std::string cp1252 = "<?xml version=\"1.0\" encoding=\"windows-1252\"?><tv><channel id=\"I10003.labs.zap2it.com\">"
                             "<display-name>T\xe9l\xe9\x80\x81</display-name></channel></tv>";
  const std::pair<std::string, std::string> cases[] = {
      {Utf16(doc), "10003|~|T\xe9l\xe9\x80?"},
      {Utf16(doc, true), "10003|~|T\xe9l\xe9\x80?"},
      // ISO-8859-1's 0x80 is the control character U+0080, which
      // Windows-1252 lacks.
      {latin1, "10003|~|T\xe9l\xe9?"},
      {cp1252, "10003|~|T\xe9l\xe9\x80\x81"},
  };
  for (const auto& [bytes, record] : cases) {
    ASSERT_TRUE(TryLoadXmltv(dir.Write("guide.xml", bytes))) << record;
    EXPECT_EQ(test::DumpList(Zap2ItList, Zap2ItCount), "count=1\n" + record);
  }
}

// Dumps are "Modulation|Frequency|PhyProg|GuideNumber|GuideName|Resolution|
// Aspect", one line per PROGRAM line; a log gives no Resolution or Aspect
// ("~": not given).
const std::string kLog =
    "SCANNING: 479000000 (us-bcast:15)\nLOCK: 8vsb (ss=100 snq=100 seq=100)\nTSID: 0x0A1B\n"
    "PROGRAM 3: 25.1 KAVUDT\nPROGRAM 4: 25.2 KAVUSD\nSCANNING: 473000000 (us-bcast:14)\n"
    "LOCK: none (ss=45 snq=0 seq=0)\nSCANNING: 561000000 (us-cable:80, us-irc:80)\n"
    "LOCK: qam256 (ss=100 snq=100 seq=100)\nPROGRAM 1: 0 (encrypted)\nPROGRAM 2: 80.2 (no data)\n";
const std::string kLogDump =
    "count=4\n8vsb|479000000|15-3|25.1|KAVUDT|~|~\n8vsb|479000000|15-4|25.2|KAVUSD|~|~\n"
    "qam256|561000000|80-1|||~|~\nqam256|561000000|80-2|80.2||~|~";

std::string WithCrLf(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '\n' ? "\r\n" : std::string(1, c);
  return out;
}

// A log whose line `line` starts `offset` bytes before the end of the
// reader's first chunk, behind a SCANNING line and a long line of padding.
std::string AtChunkEnd(const std::string& line, std::size_t offset) {
  const std::string head = "SCANNING: 1 (m:2)\n";
  return head + std::string(kReadChunk - head.size() - offset - 1, 'x') + "\n" + line;
}

// Names in UTF-8, as the tool prints them: "WDR HD K\u00f6ln", the euro sign
// and the Greek Omega (which Windows-1252 lacks).
const std::string kUtf8Log =
    "SCANNING: 522000000 (de-bcast:27)\nLOCK: t8qam64 (ss=90 snq=80 seq=100)\nPROGRAM 28006: 0 WDR HD K\xc3\xb6ln\n"
    "PROGRAM 28007: 0 \xe2\x82\xac \xce\xa9\n";
const std::string kUtf8LogDump =
    "count=2\nt8qam64|522000000|27-28006||WDR HD K\xf6ln|~|~\nt8qam64|522000000|27-28007||\x80 ?|~|~";

const std::vector<ReaderCase>& LogCases() {
  static const std::vector<ReaderCase> cases = {
      {"IssueExample", kLog, kLogDump},
      {"CrLfLineEnds", WithCrLf(kLog), kLogDump},
      {"LeadingEmptyLines", "\n\r\n\n" + kLog, kLogDump},
      {"NamesAndNumbers",
       "SCANNING: 57000000 (us-bcast:2)\nLOCK: 8vsb (ss=90)\nPROGRAM 5: 7.1 My Station (control)\n"
       "PROGRAM 6: 8.1\nPROGRAM 7\nPROGRAM 8:9.1 X\nPROGRAM 9: 10.1 A (B) C\nPROGRAM 10: 0 NAME\n"
       "PROGRAM 11: 00 X  \nPROGRAM 12:  5.1 Y\nPROGRAM 13: 4.1 A(B)\n PROGRAM 14: 1.1 Z\nprogram 15: 1.1 Z\n"
       "PROGRAM 16: 6.1 \xc9" "cole\x80\n",
       "count=10\n8vsb|57000000|2-5|7.1|My Station|~|~\n8vsb|57000000|2-6|8.1||~|~\n8vsb|57000000|2-7|||~|~\n"
       "8vsb|57000000|2-8|9.1|X|~|~\n8vsb|57000000|2-9|10.1|A|~|~\n8vsb|57000000|2-10||NAME|~|~\n"
       "8vsb|57000000|2-11|00|X|~|~\n8vsb|57000000|2-12||5.1 Y|~|~\n8vsb|57000000|2-13|4.1|A(B)|~|~\n"
       "8vsb|57000000|2-16|6.1|\xc9" "cole\x80|~|~"},
      // The physical channel: the digits after the first ":" inside the
      // parentheses after the frequency; a new frequency empties the
      // modulation.
      {"PhysicalChannels",
       "SCANNING: 1 (a:b:3)\nLOCK: qam64 (x)\nPROGRAM 1: 1.1 A\nSCANNING: 2 x:5 (a:7, b:8)\nPROGRAM 2: 1.1 A\n"
       "SCANNING: 3 (a) b:5\nPROGRAM 3: 1.1 A\nSCANNING: 4 (a:5\nPROGRAM 4: 1.1 A\nSCANNING: 5\nPROGRAM 5: 1.1 A\n"
       "SCANNING: (a:9)\nPROGRAM 6: 1.1 A\nSCANNING:  (a:10)\nPROGRAM 7: 1.1 A\n",
       "count=7\nqam64|1|-1|1.1|A|~|~\n|2|7-2|1.1|A|~|~\n|3|-3|1.1|A|~|~\n|4|5-4|1.1|A|~|~\n|5|-5|1.1|A|~|~\n"
       "|(a:9)|-6|1.1|A|~|~\n||10-7|1.1|A|~|~"},
      // Missing, repeated and unknown lines: a LOCK without a space after
      // its colon, a repeated LOCK, programs with no LOCK before them.
      {"MissingAndRepeatedLines",
       "SCANNING: 100 (m:1)\nPROGRAM 1: 1.1 A\nLOCK:qam256\nLOCK: 8vsb (x)\nLOCK: qam64\nPROGRAM 2: 1.2 B\n"
       "SCANNING: 100 (m:1)\nSCANNING: 200 (m:2)\nPROGRAM 3: 2.1 C\nPROGRAM 3: 2.1 C\nTSID: 0x1\nONID: 0x2\n",
       "count=4\n|100|1-1|1.1|A|~|~\nqam64|100|1-2|1.2|B|~|~\n|200|2-3|2.1|C|~|~\n|200|2-3|2.1|C|~|~"},
      // Only an LF ends a line: a lone CR or a Ctrl-Z is one more byte.
      {"LoneCrAndCtrlZ", "SCANNING: 1 (m:2)\nPROGRAM 1: 1.1 A\rB\x1a\nPROGRAM 2: 2.1 C\r\r\nPROGRAM 3: 3.1 D\r",
       "count=3\n|1|2-1|1.1|A\rB\x1a|~|~\n|1|2-2|2.1|C|~|~\n|1|2-3|3.1|D|~|~"},
      {"OnlyTheScanningLine", "SCANNING: ", "count=0"},
      // Pasted from a terminal: the prompt and the command come first.
      {"PastedWithThePrompt", "$ hdhomerun_config 1013FADA scan /tuner0 scan.txt\n" + kLog, kLogDump},
      {"PastedWithPromptLines",
       "root@box:~# \r\nroot@box:~# hdhomerun_config 1013FADA scan /tuner0\r\n\r\nPS C:\\> \n" + kLog, kLogDump},
      // The tool before about 2010: "PROGRAM: N: REST" is a program when N
      // is all digits; "PROGRAM: tsid=..." and the like are not.
      {"OlderForm",
       "SCANNING: 593000000 (us-bcast:35)\nLOCK: 8vsb (ss=100 snq=100 seq=100)\nPROGRAM: 1: 6.1 WPVI-HD\n"
       "PROGRAM: 2: 6.2 WPVI-SD (encrypted)\nPROGRAM: tsid=0x82B2\nPROGRAM: 3: 0\nPROGRAM: 4\nPROGRAM: x: 1.1 A\n"
       "PROGRAM: : 1.1 A\nPROGRAM:5: 1.1 A\nPROGRAM:  6: 1.1 A\nPROGRAM: 7 : 1.1 A\nPROGRAM: 08: 1.1 B\n",
       "count=5\n8vsb|593000000|35-1|6.1|WPVI-HD|~|~\n8vsb|593000000|35-2|6.2|WPVI-SD|~|~\n8vsb|593000000|35-3|||~|~\n"
       "8vsb|593000000|35-4|||~|~\n8vsb|593000000|35-08|1.1|B|~|~"},
      // Byte-order marks: UTF-8's is skipped, UTF-16's decides the text's
      // encoding; detection looks at the first non-empty line after it.
      {"Utf8ByteOrderMark", "\xef\xbb\xbf" + kLog, kLogDump},
      {"Utf8ByteOrderMarkThenEmptyLines", "\xef\xbb\xbf\r\n\n" + kLog, kLogDump},
      {"Utf16LittleEndianCrLf", Utf16(WithCrLf(kLog)), kLogDump},
      {"Utf16BigEndian", Utf16("\n" + kLog, true), kLogDump},
      {"Utf16Names", Utf16(kUtf8Log), kUtf8LogDump},
      // A lone surrogate (high, then low) and an odd last byte are U+FFFD,
      // which the page lacks; a pair is one character.
      {"Utf16BrokenUnits",
       Utf16("SCANNING: 1 (m:2)\nPROGRAM 1: 1.1 A") + "\x00\xd8"s + Utf16("B \xf0\x9f\x98\x80\nPROGRAM 2: 2.1 C").substr(2) +
           "\x00\xdc"s + Utf16("\nPROGRAM 3: 3.1 D").substr(2) + "\x44",
       "count=3\n|1|2-1|1.1|A?B ?|~|~\n|1|2-2|2.1|C?|~|~\n|1|2-3|3.1|D?|~|~"},
      {"Utf8Names", kUtf8Log, kUtf8LogDump},
      // One byte that is not UTF-8, anywhere in the log, makes the whole log
      // Windows-1252.
      {"Windows1252WhenAnyByteIsNotUtf8", kUtf8Log + "TSID: 0x\xff\n",
       "count=2\nt8qam64|522000000|27-28006||WDR HD K\xc3\xb6ln|~|~\nt8qam64|522000000|27-28007||\xe2\x82\xac \xce\xa9|~|~"},
      {"Windows1252WhenTheLogEndsInsideACharacter", "SCANNING: 1 (m:2)\nPROGRAM 1: 1.1 \xc3\xa9\xc3",
       "count=1\n|1|2-1|1.1|\xc3\xa9\xc3|~|~"},
      {"Utf8AfterAnUtf8Mark", "\xef\xbb\xbf" + kUtf8Log, kUtf8LogDump},
      // A character split between the reader's chunks is still one.
      {"Utf8AcrossChunks", AtChunkEnd("PROGRAM 1: 1.1 K\xc3\xb6ln\n", 17), "count=1\n|1|2-1|1.1|K\xf6ln|~|~"},
      {"Utf16AcrossChunks",
       Utf16(AtChunkEnd("PROGRAM 1: 1.1 K\xf0\x9f\x98\x80\xc3\xb6ln\n", 17) + std::string(kReadChunk / 2, '\n')),
       "count=1\n|1|2-1|1.1|K?\xf6ln|~|~"},
  };
  return cases;
}

class ScanLogTest : public test::ReaderCaseTest {};

TEST_P(ScanLogTest, Reads) {
  ASSERT_TRUE(LoadSlot(kSiliconDustSlot, dir_.Write("scan.txt", GetParam().bytes)));
  EXPECT_TRUE(SiliconDustLoaded);
  EXPECT_EQ(test::DumpList(SiliconDustList, SiliconDustCount), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Logs, ScanLogTest, ::testing::ValuesIn(LogCases()), test::CaseName);

// What is taken for a guide or a scan log, and what goes to the slot's own
// reader.
struct Detection {
  const char* name;
  std::string bytes;
  bool recognised;
};

std::ostream& operator<<(std::ostream& out, const Detection& d) { return out << d.name; }

TEST(DetectionTest, GuidesByTheirRootElement) {
  const std::string page = "<!DOCTYPE html>\n<html><body><td class=\"zc-st\"><a href=\"ZCSGrid.do?stnNum=10098"
                           "&amp;channel=2.1\">2.1</a>\n<span class=\"zc-st-c\">KABC</span></td></body></html>\n";
  const Detection cases[] = {
      {"BareRoot", "<tv></tv>", true},
      {"Prolog", "\xef\xbb\xbf<?xml version=\"1.0\"?>\n<!-- c -->\n<!DOCTYPE tv SYSTEM \"xmltv.dtd\">\n<!-- d -->\n<tv/>",
       true},
      {"InternalSubsetWithoutEntities", "<!DOCTYPE tv [<!ELEMENT tv ANY>]><tv/>", true},
      {"HtmlGuidePage", page, false},
      {"XhtmlPage", "<?xml version=\"1.0\"?>\n<html><body><tv/></body></html>", false},
      {"OtherCase", "<TV></TV>", false},
      {"PrefixedName", "<x:tv xmlns:x=\"u\"/>", false},
      {"LongerName", "<tvguide/>", false},
      {"TextBeforeTheRoot", "guide <tv/>", false},
      {"BlankBeforeTheDeclaration", " <?xml version=\"1.0\"?><tv/>", false},
      {"BrokenDeclaration", "<?xml version=1.0?><tv/>", false},
      {"UnknownEncoding", "<?xml version=\"1.0\" encoding=\"KOI8-R\"?><tv/>", false},
      {"UnclosedComment", "<!-- <tv>", false},
      {"BrokenRootTag", "<tv a=b>", false},
      {"Empty", "", false},
      {"ScanLog", kLog, false},
      {"Gzip", Gzip("<tv/>"), true},
      {"GzipOfAPage", Gzip(page), false},
      {"GzipCutBeforeTheRoot", Gzip("<?xml version=\"1.0\"?>\n<tv/>").substr(0, 15), false},
      {"GzipCorrupt", "\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\xff<tv/>"s, false},
      {"JustGzipsMagic", "\x1f\x8b", false},
      {"Utf16MarkWithUtf8Declaration", Utf16("<?xml version=\"1.0\" encoding=\"UTF-8\"?><tv/>"), true},
  };
  test::TempDir dir;
  for (const Detection& d : cases) {
    ResetState();
    EXPECT_EQ(TryLoadXmltv(dir.Write("file", d.bytes)), d.recognised) << d;
  }
}

TEST(DetectionTest, ScanLogsByTheirFirstNonEmptyLine) {
  const Detection cases[] = {
      {"FirstLine", "SCANNING: 1 (m:2)\n", true},
      {"AfterEmptyLines", "\n\r\n\nSCANNING: x", true},
      {"JustTheMarker", "SCANNING: ", true},
      {"BlankLineFirst", " \nSCANNING: 1 (m:2)\n", false},
      {"BlankBeforeTheMarker", " SCANNING: 1 (m:2)\n", false},
      {"NoBlankAfterTheColon", "SCANNING:1 (m:2)\n", false},
      {"LowerCase", "scanning: 1 (m:2)\n", false},
      {"Utf8ByteOrderMark", "\xef\xbb\xbfSCANNING: 1 (m:2)\n", true},
      {"Utf16ByteOrderMark", Utf16("SCANNING: 1 (m:2)\n"), true},
      {"Utf16WithoutMark", Utf16("SCANNING: 1 (m:2)\n").substr(2), false},
      {"TwoMarks", "\xef\xbb\xbf\xef\xbb\xbfSCANNING: 1 (m:2)\n", false},
      {"JustAMark", "\xff\xfe", false},
      {"LoneCrFirst", "\rSCANNING: 1 (m:2)\n", false},
      {"ProgramFirst", "PROGRAM 1: 2.1 A\nSCANNING: 1 (m:2)\n", false},
      {"TunerScan", "<Program>\n <Modulation>8vsb</Modulation>\n</Program>\nSCANNING: 1\n", false},
      {"CutMarker", "\n\nSCANNING:", false},
      {"PromptThenLog", "user@box:~$ hdhomerun_config.exe 1013FADA scan /tuner0\nSCANNING: 1 (m:2)\n", true},
      {"OtherTextBeforeTheLog", "scan of tuner 0\nSCANNING: 1 (m:2)\n", false},
      {"MarkupEndingInAPromptSign", "<Program>\nSCANNING: 1 (m:2)\n", false},
      {"SeventeenPrompts", test::Repeat("$\n", 17) + "SCANNING: 1 (m:2)\n", false},
      {"SixteenPrompts", test::Repeat("$\n", 16) + "SCANNING: 1 (m:2)\n", true},
      {"OnlyEmptyLines", "\n\r\n", false},
      {"Empty", "", false},
  };
  test::TempDir dir;
  for (const Detection& d : cases) {
    ResetState();
    EXPECT_EQ(TryLoadScanLog(dir.Write("file", d.bytes)), d.recognised) << d;
    // The load summary's test sees the text without its mark, decoded.
    if (!d.bytes.starts_with("\xff\xfe") && !d.bytes.starts_with("\xfe\xff")) {
      EXPECT_EQ(LooksLikeScanLog(d.bytes.starts_with("\xef\xbb\xbf") ? d.bytes.substr(3) : d.bytes), d.recognised)
          << d << " by its head";
    }
  }
}

// The sample files of the four slots are none of the new kinds.
TEST(DetectionTest, SampleFilesGoToTheirOwnReaders) {
  for (const char* name : {"Zap2It.txt", "SiliconDust.txt", "HDHomeRun 1013FADA Tuner 0-0-ATSC.frq", "Sage.properties"}) {
    const std::string path = CHANXREF_EXAMPLES_DIR "/"s + name;
    EXPECT_FALSE(TryLoadXmltv(path)) << name;
    EXPECT_FALSE(TryLoadScanLog(path)) << name;
  }
  // And the slot gives what the listing reader gives.
  ResetState();
  ASSERT_TRUE(LoadSlot(kZap2ItSlot, CHANXREF_EXAMPLES_DIR "/Zap2It.txt"));
  const std::string through_slot = test::DumpList(Zap2ItList, Zap2ItCount);
  ASSERT_TRUE(LoadZap2It(CHANXREF_EXAMPLES_DIR "/Zap2It.txt"));
  EXPECT_EQ(through_slot, test::DumpList(Zap2ItList, Zap2ItCount));
  EXPECT_GT(Zap2ItCount, 0);
}

// A broken guide: an error naming the file, the line, the column and the
// parser's message; the slot keeps its records and its flag.
class GuideErrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetState();
    ASSERT_TRUE(LoadSlot(kZap2ItSlot, dir_.Write("Zap2It.txt", "stnNum=10098&channel=2.1\"\r\nzc-st-c\">KABC</\r\n")));
    ASSERT_TRUE(LoadSlot(kSiliconDustSlot, dir_.Write("scan.txt", kLog)));
  }
  std::string Fails(const std::string& bytes) {
    const std::string name = dir_.Write("guide.xml", bytes);
    try {
      LoadSlot(kZap2ItSlot, name);
    } catch (const FormatError& error) {
      EXPECT_TRUE(Zap2ItLoaded);
      EXPECT_EQ(test::DumpList(Zap2ItList, Zap2ItCount), "count=1\n10098|2.1|KABC");
      return error.Text().substr(0, name.size()) == name ? error.Text().substr(name.size()) : error.Text();
    }
    return "no error";
  }
  test::TempDir dir_;
};

TEST_F(GuideErrorTest, NamesTheFileTheLineTheColumnAndTheMessage) {
  EXPECT_EQ(Fails("<tv>\n <channel id=\"1\">\n  <display-name>A</display>\n"), ": line 3, column 20: mismatched tag");
  EXPECT_EQ(Fails("<tv>\n<channel id=\"1\"><display-name>T\xc3\xa9l\xc3\xa9</x></channel></tv>\n"),
            ": line 2, column 37: mismatched tag");
  EXPECT_EQ(Fails("<tv>" + Channel("1", Name("A\xff")) + "</tv>"), ": line 1, column 38: not well-formed (invalid token)");
  EXPECT_EQ(Fails("<tv>" + Channel("1", Name("A&nbsp;")) + "</tv>"), ": line 1, column 38: undefined entity");
  EXPECT_EQ(Fails("<tv>" + Channel("1")), ": line 2, column 1: no element found");
  EXPECT_EQ(Fails("<tv/><tv/>"), ": line 1, column 6: junk after document element");
  EXPECT_EQ(Fails("<tv><channel id=\"1\" id=\"2\"/></tv>"), ": line 1, column 21: duplicate attribute");
  EXPECT_EQ(Fails("<tv>" + Channel("1", Name("&#1;")) + "</tv>"), ": line 1, column 37: reference to invalid character number");
  // Entities declared in the document are refused, used or not; the place
  // is where the parser stands in the declaration.
  EXPECT_EQ(Fails("<!DOCTYPE tv [\n <!ENTITY a \"b\">\n]>\n<tv/>"), ": line 2, column 13: entity declarations are not allowed");
  EXPECT_EQ(Fails("<!DOCTYPE tv [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><tv>&x;</tv>"),
            ": line 1, column 53: entity declarations are not allowed");
  // The other slot is untouched.
  EXPECT_EQ(test::DumpList(SiliconDustList, SiliconDustCount), kLogDump);
  EXPECT_TRUE(SiliconDustLoaded);
}

// A compressed guide whose data stops early, after its root: the problem,
// at the place the parser reached.
TEST_F(GuideErrorTest, CompressedDataThatStopsEarly) {
  test::GzipWriter writer;
  writer.Add("<tv>\n<channel id=\"I10001.labs.zap2it.com\">\n<display-name>A");
  const std::string cut = writer.Flushed();
  EXPECT_EQ(Fails(cut), ": line 3, column 16: truncated gzip data");
  // A block of the reserved type.
  EXPECT_EQ(Fails(cut + "\xff"), ": line 3, column 16: corrupt gzip data (invalid block type)");
}

TEST_F(GuideErrorTest, AMissingFileChangesNothingButTheFlag) {
  EXPECT_FALSE(LoadSlot(kZap2ItSlot, dir_.Path("missing.xml")));
  EXPECT_FALSE(Zap2ItLoaded);
  EXPECT_EQ(test::DumpList(Zap2ItList, Zap2ItCount), "count=1\n10098|2.1|KABC");
  EXPECT_FALSE(LoadSlot(kSiliconDustSlot, dir_.Path("missing.txt")));
  EXPECT_FALSE(SiliconDustLoaded);
  EXPECT_EQ(test::DumpList(SiliconDustList, SiliconDustCount), kLogDump);
}

// A guide or log after a longer one leaves exactly its own records.
TEST_F(GuideErrorTest, ALaterLoadReplacesTheWholeList) {
  ASSERT_TRUE(LoadSlot(kZap2ItSlot, dir_.Write("a.xml", Guide(Channel("I10001.labs.zap2it.com") + Channel("I10002.labs.zap2it.com") + Channel("I10003.labs.zap2it.com")))));
  ASSERT_TRUE(LoadSlot(kZap2ItSlot, dir_.Write("b.xml", Guide(Channel("I10004.labs.zap2it.com")))));
  EXPECT_EQ(test::DumpList(Zap2ItList, Zap2ItCount), "count=1\n10004|~|~");
  ASSERT_TRUE(LoadSlot(kSiliconDustSlot, dir_.Write("b.txt", "SCANNING: 9 (m:9)\nPROGRAM 1: 9.1 N\n")));
  EXPECT_EQ(test::DumpList(SiliconDustList, SiliconDustCount), "count=1\n|9|9-1|9.1|N|~|~");
}

// What the summary says of a guide's ids and of channels without a name.
TEST(GuideSummaryTest, Mc2xmlIdsAndChannelsWithoutDisplayNames) {
  test::TempDir dir;
  ResetState();
  const std::string path = dir.Write(
      "guide.xml", Guide(Channel("I2.1.28459048.microsoft.com", Name("2.1 WGRZ")) + Channel("bbc1.uk") +
                         Channel("I10436.labs.zap2it.com", Lcn("4")) + Channel("I3.43482163.microsoft.com", Name("X"))));
  ASSERT_TRUE(LoadSlot(kZap2ItSlot, path));
  EXPECT_EQ(SummaryLine(FilesTable(), kZap2ItSlot).text, "Zap2It: " + path +
                                          " (XMLTV guide): 4 stations, ids of mc2xml carry no station numbers, 2 "
                                          "without a display-name (bbc1.uk, I10436.labs.zap2it.com)");
}

TEST(Windows1252Test, CharactersOfThePageAndTheOthers) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain ASCII\t\n", "plain ASCII\t\n"},
      {"\xc3\xa9\xc3\xbf\xc2\xa0", "\xe9\xff\xa0"},
      {"\xe2\x82\xac\xe2\x80\x9a\xc5\xb8\xe2\x84\xa2", "\x80\x82\x9f\x99"},
      // The five bytes the page leaves undefined keep their code points;
      // the other C1 controls are not on the page.
      {"\xc2\x81\xc2\x8d\xc2\x8f\xc2\x90\xc2\x9d", "\x81\x8d\x8f\x90\x9d"},
      {"\xc2\x80\xc2\x9f", "??"},
      {"\xce\xa9\xe2\x98\x83\xf0\x9f\x98\x80", "???"},
      // Each byte of an invalid sequence: a stray continuation, a cut
      // sequence, an overlong form, a surrogate.
      {"a\x80" "b\xe2\x82" "c\xc0\xaf" "d\xed\xa0\x80", "a?b??c??d???"},
  };
  for (const auto& [utf8, expected] : cases) {
    std::string out;
    AppendUtf8AsWindows1252(out, utf8);
    EXPECT_EQ(out, expected) << utf8;
  }
  for (int byte = 0; byte < 256; ++byte) {
    EXPECT_EQ(static_cast<unsigned char>(Windows1252Byte(Windows1252Table()[static_cast<std::size_t>(byte)])), byte);
  }
}

}  // namespace
}  // namespace chanxref
