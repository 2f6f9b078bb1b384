// The Zap2It listing reader: station lines, the fixed distances that cut
// the number, channel and name, and the four-line look-ahead for the name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/reading/readers.h"
#include "core/state/state.h"
#include "tests/test_util.h"

using namespace std::string_literals;

namespace chanxref {
namespace {

using test::ReaderCase;

// A station line as listing pages write it, and the name line after it.
std::string Station(const std::string& number, const std::string& channel) {
  return "<td><a href=\"http://tvlistings.zap2it.com/tvlistings/ZCSGrid.do?stnNum=" + number +
         "&channel=" + channel + "\">\r\n";
}
std::string Name(const std::string& name) { return "<span class=\"zc-st-c\">" + name + "</span>\r\n"; }
const std::string kOther = "<td class=\"zc-pg\">News</td>\r\n";

const std::vector<ReaderCase>& Cases() {
  static const std::vector<ReaderCase> cases = {
      {"StationsAndNames",
       "<html>\r\n" + Station("10098", "2.1") + "<td class=\"zc-st\">\r\n" + Name("KABC") + kOther +
           Station("11164", "702") + Name("KCBS") + "</html>\r\n",
       "count=2\n10098|2.1|KABC\n11164|702|KCBS"},
      // A page saved with "&amp;": the channel starts 9 bytes after the "&".
      {"AmpersandEntity", "stnNum=10098&amp;channel=2.1\">\r\n" + Name("KABC"), "count=1\n10098|nel=2.1|KABC"},
      {"NameWrappedInALink",
       Station("1", "5") + "<span class=\"zc-st-c\"><a class=\"zc-st-a\" href=\"x\">KABC</a></span>\r\n",
       "count=1\n1|5|<a class=\"zc-st-a\" href=\"x\">KABC"},
      {"NoAmpersand", "stnNum=12345678ABC\"\r\n" + Name("N"), "count=1\n|ABC|N"},
      {"NoAmpersandQuoteAtNine", "stnNum=12345678\"AB\"\r\n", "count=1\n||   -"},
      {"ValueStartsWithAmpersand", "stnNum=&channel=7\"\r\n", "count=1\n|7|   -"},
      {"QuoteRightAfterTheDistance", "stnNum=1&channel=\"\r\n", "count=1\n1||   -"},
      {"QuoteWithinTheDistance", "stnNum=1&chan\"nel=5\"\r\n", "count=1\n1||   -"},
      {"NoQuote", "stnNum=1&channel=5\r\n", "count=1\n1||   -"},
      // The value text "1&channel=5" is 11 bytes long: the quote after 244
      // blanks is its 256th byte, after 243 blanks its 255th.
      {"QuoteOnlyPast255", "stnNum=1&channel=5" + std::string(244, ' ') + "\"\r\n", "count=1\n1||   -"},
      {"QuoteAt255", "stnNum=1&channel=5" + std::string(243, ' ') + "\"\r\n",
       "count=1\n1|5" + std::string(243, ' ') + "|   -"},
      {"AmpersandOnlyPast255", "stnNum=" + std::string(255, '9') + "&channel=5\"\r\n", "count=1\n||   -"},
      {"TwoStationMarkers", "stnNum=1&channel=5\" stnNum=2&channel=6\"\r\n" + Name("A"), "count=1\n1|5|A"},
      {"MarkerCaseMatters", "stnnum=1&channel=5\"\r\nSTNNUM=2&channel=6\"\r\n" + Name("A"), "count=0"},
      {"NameMarkerOnTheStationLineIsNotSeen",
       "stnNum=1&channel=5\" <span class=\"zc-st-c\">A</span>\r\n" + kOther + kOther + kOther + kOther + Name("B"),
       "count=1\n1|5|   -"},
      {"NameOnTheFourthLine", Station("1", "5") + kOther + kOther + kOther + Name("D"), "count=1\n1|5|D"},
      // A name the page gives is given, even one that reads as the
      // placeholder; a name no line gives is not, whatever joins it.
      {"NameThatReadsAsThePlaceholder", Station("1", "5") + Name("   -"), "count=1\n1|5|\"   -\""},
      // The four lines after a station are used up even when none is a name
      // line: a station among them gives no record.
      {"NoNameWithinFourLines",
       Station("1", "5") + kOther + Station("2", "6") + kOther + kOther + Name("E") + Station("3", "7") + Name("F"),
       "count=2\n1|5|   -\n3|7|F"},
      {"StationInsideTheLookAheadGivesItsNameAway", Station("1", "5") + Station("2", "6") + Name("G"),
       "count=1\n1|5|G"},
      {"NameWithoutClose", Station("1", "5") + "<span class=\"zc-st-c\">H\r\n", "count=1\n1|5|"},
      {"CloseAtTheNameStart", Station("1", "5") + "</b>zc-st-c\">H</span>\r\n", "count=1\n1|5|"},
      {"CloseRightAtTheDistance", Station("1", "5") + "zc-st-c\"></span>\r\n", "count=1\n1|5|"},
      {"StationOnTheLastLine", Name("X") + Station("1", "5"), "count=1\n1|5|   -"},
      {"LastStationWithoutLineEnd", "stnNum=1&channel=5\"", "count=1\n1|5|   -"},
      {"NameBeforeTheEnd", Station("1", "5") + Name("J"), "count=1\n1|5|J"},
      {"BytesKeptAsTheyAre", Station("1\0"s, "5\xE9") + Name("K\0\xFF"s), "count=1\n1\0|5\xE9|K\0\xFF"s},
      {"CtrlZEndsTheListing", Station("1", "5") + Name("A") + "\x1a" + Station("2", "6") + Name("B"),
       "count=1\n1|5|A"},
      {"CtrlZInsideTheLookAhead", Station("1", "5") + kOther + "\x1a" + Name("B"), "count=1\n1|5|   -"},
      {"LfOnlyListing", "stnNum=1&channel=5\"\nzc-st-c\">A</\nstnNum=2&channel=6\"\nzc-st-c\">B</\n",
       "count=2\n1|5|A\n2|6|B"},
      // With one CR somewhere the LFs are ordinary: one line, one station,
      // and the name on that line is not looked at.
      {"LfListingWithOneStrayCr", "stnNum=1&channel=5\"\nzc-st-c\">A</\nstnNum=2&channel=6\"\nzc-st-c\">B</\r\n",
       "count=1\n1|5|   -"},
      {"EmptyFile", "", "count=0"},
  };
  return cases;
}

class Zap2ItReaderTest : public test::ReaderCaseTest {};

TEST_P(Zap2ItReaderTest, Reads) {
  ASSERT_TRUE(LoadZap2It(dir_.Write("Zap2It.txt", GetParam().bytes)));
  EXPECT_EQ(test::DumpList(Zap2ItList, Zap2ItCount), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Listings, Zap2ItReaderTest, ::testing::ValuesIn(Cases()), test::CaseName);

}  // namespace
}  // namespace chanxref
