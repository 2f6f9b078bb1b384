// The Sage properties reader: line splitting, recognition of key segments by
// their first position in fixed name lists, providers and data sources found
// ignoring case, devices under encoders, and the reset that comes before the
// open.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "core/text/errors.h"
#include "core/reading/input_file.h"
#include "core/reading/property_escapes.h"
#include "core/reading/readers.h"
#include "core/state/state.h"
#include "tests/test_util.h"

namespace chanxref {
namespace {

using test::ReaderCase;

// Providers (P), physical lineups (L), data sources (D), unavailable channel
// numbers (U) and devices (V, marked when they have no guide provider), one
// line each, fields in table order; "S"
// when Sage strips tune strings to their digits.
std::string PropertiesDump() {
  std::string out;
  for (int i = 0; i < ProviderList.Count(); ++i) {
    out += "P " + ProviderList.Entry(i) + "|" + TableEntry(Lineups, i) + "|" + TableEntry(LineupOverrides, i) + "|" +
           TableEntry(PhysicalOverrides, i) + "\n";
  }
  for (const std::string& provider : PhysicalLineups.Names().Entries()) {
    out += "L " + provider + "|" + PhysicalLineups.Of(provider) + "\n";
  }
  for (int i = 0; i < DataSourceList.Count(); ++i) {
    out += "D " + DataSourceList.Entry(i) + "|" + TableEntry(AppliedServiceLevels, i) + "|" +
           TableEntry(EpgNames, i) + "|" + TableEntry(DsProviderIds, i) + "|" + TableEntry(UnavailableStations, i) +
           "\n";
  }
  for (const std::string& source : UnavailableChannelNums.Names().Entries()) {
    out += "U " + source + "|" + UnavailableChannelNums.Of(source) + "\n";
  }
  for (int n = 1; n <= DeviceCount; ++n) {
    const CaptureDevice& device = Device(n);
    out += "V " + Dump(device) + (device.HasProvider ? "" : " (no guide provider)") + "\n";
  }
  if (RemoveNonNumericChannelChars) out += "S\n";
  // Past the last device every slot reads as empty.
  EXPECT_EQ(Device(DeviceCount + 1), CaptureDevice{});
  return out;
}

const std::string kRealistic =
    "#Sage.properties\r\n"
    "#Sun Dec 14 10:00:00 EST 2025\r\n"
    "videoframe/audio_delay=0\r\n"
    "epg/channel_lineups/100=10098,2&702;11164,4;\r\n"
    "epg/lineup_overrides/100=10098,5;\r\n"
    "epg/lineup_physical_overrides/100=10098,15-3;\r\n"
    "epg/physical_channel_lineups/100=10098,15-3-1;\r\n"
    "epg/service_levels/200=1\r\n"
    "epg/channel_lineups/200=1,1;\r\n"
    "epg_data_sources/Src1/epg_name=Local\r\n"
    "epg_data_sources/Src1/enabled=true\r\n"
    "epg_data_sources/Src1/provider_id=100\r\n"
    "epg_data_sources/Src1/unavailable_stations=11164,\r\n"
    "epg_data_sources/Src1/applied_service_level=3\r\n"
    "epg_data_sources/Src2/provider_id=200\r\n"
    "mmc/encoders/31035317/encoder_merit=9\r\n"
    "mmc/encoders/31035317/0/0/provider_id=100\r\n"
    "mmc/encoders/31035317/0/0/tuning_mode=Cable\r\n"
    "mmc/encoders/31035317/0/0/tuning_plugin=DCT\r\n"
    "mmc/encoders/31035317/0/1/provider_id=0\r\n"
    "mmc/encoders/31035317/0/1/tuning_mode=Air\r\n"
    "mmc/encoders/31035317/1/0/provider_id=200\r\n"
    "mmc/encoders/31035317/video_capture_device_name=HDHomeRun Tuner\r\n"
    "mmc/encoders/31035317/video_capture_device_num=0\r\n"
    "mmc/encoders/31035317/encoder_merit=2\r\n"
    "mmc/encoders/42/1/0/provider_id=100\r\n"
    "mmc/encoders/42/video_capture_device_name=Second\r\n"
    "seeker/video_storage=/var/media\r\n";

const std::string kRealisticDump =
    "P 100|10098,2&702;11164,4;|10098,5;|10098,15-3;\n"
    "P 200|1,1;||\n"
    "L 100|10098,15-3-1;\n"
    "D Src1|3|Local|100|11164,\n"
    "D Src2|||200|\n"
    "V 100|Cable|DCT|2|HDHomeRun Tuner|0\n"
    "V 200|||2|HDHomeRun Tuner|0\n"
    "V 100||||Second|\n";

const std::vector<ReaderCase>& Cases() {
  static const std::vector<ReaderCase> cases = {
      {"Realistic", kRealistic, kRealisticDump},
      {"OnlyCommentsAndEmptyLines", "# a comment\r\n\r\n#epg/channel_lineups/P1=1\r\n", ""},
      {"ProvidersFoundIgnoringCase", "epg/channel_lineups/A1=x\r\nepg/channel_lineups/a1=y\r\n", "P A1|y||\n"},
      {"ServiceLevelsOnlyRegister", "epg/service_levels/P9=1\r\n", "P P9|||\n"},
      {"DataSourceNameLosesItsSlash", "epg_data_sources/Src1/epg_name=Local\r\n", "D Src1||Local||\n"},
      {"EmptyDataSourceName", "epg_data_sources//epg_name=x\r\n", "D ||x||\n"},
      {"DataSourcesFoundIgnoringCase",
       "epg_data_sources/Src/epg_name=a\r\nepg_data_sources/SRC/epg_name=b\r\nepg_data_sources/src/provider_id=1\r\n",
       "D Src||b|1|\n"},
      {"OrderOfFirstNaming",
       "epg/lineup_physical_overrides/B=1\r\nepg/service_levels/A=2\r\nepg/channel_lineups/B=3\r\n"
       "epg_data_sources/Y/unavailable_stations=5,\r\nepg_data_sources/X/provider_id=B\r\n"
       "epg_data_sources/Y/epg_name=y\r\n",
       "P B|3||1\nP A|||\nD Y||y||5,\nD X|||B|\n"},
      {"UnknownKeysRegisterNothing",
       "epg/physical_lineups/P=1\r\nepg_data_sources/S/enabled=true\r\nepg/overrides/P=2\r\n"
       "epg_data_sources/S/name=x\r\nChannelSxxx/channel_lineups/P=3\r\n",
       ""},
      // Physical lineups have a list of their own, found ignoring case: a
      // provider that only they name is no provider of ProviderList.
      {"PhysicalLineupsRegisterNoProvider",
       "epg/physical_channel_lineups/A1=10375,39-4-1;\r\nepg/channel_lineups/B=1,2;\r\n"
       "epg/physical_channel_lineups/b=5,7-1-1;\r\nepg/physical_channel_lineups/a1=10371,33-2-1;\r\n"
       "epg/physical_channel/C=x\r\nepg/physical_channel_lineups=y\r\n",
       "P B|1,2;||\nL A1|10371,33-2-1;\nL b|5,7-1-1;\n"},
      // A data source's unavailable channel numbers are kept by its name and
      // register no data source; only their own key, whole, sets them.
      {"UnavailableChannelNumbers",
       "epg_data_sources/1042/unavailable_channel_nums=702,704,\r\nepg_data_sources/1042/epg_name=A\r\n"
       "epg_data_sources/99/unavailable_channel_nums=5,\r\nepg_data_sources/99/unavailable_channel=6,\r\n"
       "epg_data_sources/1042/unavailable_channel_nums/x=7,\r\nepg_data_sources/S\\:1/unavailable_channel_nums=8,\r\n"
       "epg_data_sources/s:1/unavailable_channel_nums=9,\r\n",
       "D 1042||A||\nU 1042|702,704,\nU 99|5,\nU S:1|9,\n"},
      // Sage strips tune strings to their digits when this key is "true",
      // in any case; a later line sets it again.
      {"RemoveNonNumericCharacters",
       "mmc/remove_non_numeric_characters_from_channel_change_strings=TRUE\r\n"
       "mmc/remove_non_numeric_characters=false\r\n", "S\n"},
      {"RemoveNonNumericCharactersSetAgain",
       "mmc/remove_non_numeric_characters_from_channel_change_strings=true\r\n"
       "mmc/remove_non_numeric_characters_from_channel_change_strings=yes\r\n", ""},
      // Values, provider ids and data source names are decoded as Sage
      // reads them; segments are split and recognised before that, so an
      // escaped "/" or "=" still splits.
      {"EscapesDecoded",
       "epg/channel_lineups/P\\u00e9\\:1=10375,4-1;\r\nepg/lineup_overrides/p\\u00C9:1=10375,2-1;\r\n"
       "epg/physical_channel_lineups/p\\u00c9\\:1=1\\,2;\r\n"
       "epg_data_sources/1042/epg_name=Schedules Direct\\: Burlington VT \\u2013 Antenna\r\n"
       "epg_data_sources/1042/provider_id=P\\u00E9\\:1\r\n"
       "epg_data_sources/S\\ \\u00e9/epg_name=a\\tb\\nc\\rd\\fe\\\\f\\=g\r\n"
       "epg_data_sources/s \\u00c9/applied_service_level=\\u12 \\\\u0041 \\uD83D\\uDE00\\uDE00\\\r\n"
       "mmc/encoders/E/100/0/provider_id=\\0\r\nmmc/encoders/E/100/0/tuning_mode=Air\r\n"
       "mmc/encoders/E/100/1/provider_id=P\\u00e9\\:1\r\nmmc/encoders/E/100/1/tuning_mode=\\u0041ir\r\n"
       "mmc/encoders/E/video_capture_device_name=Hauppauge WinTV 7164 TS Capture \\#2\r\n"
       "epg/channel_lineups/Q\\/1=x\\=y\r\n",
       "P P\xe9:1|10375,4-1;|10375,2-1;|\nP Q/|x=y||\nL p\xc9:1|1,2;\n"
       "D 1042||Schedules Direct: Burlington VT \x96 Antenna|P\xe9:1|\n"
       "D S \xe9|\\u12 \\u0041 ??\\|a\tb\nc\rd\fe\\f=g||\n"
       "V P\xe9:1|Air|||Hauppauge WinTV 7164 TS Capture #2|\n"},
      {"SegmentsAreCaseSensitive",
       "EPG/channel_lineups/P1=x\r\nEpg_data_sources/S/epg_name=y\r\nmmc/encoders/E1/1/0/provider_id=5\r\n"
       "mmc/Encoders/E1/encoder_merit=5\r\nMMC/encoders/E1/encoder_merit=6\r\nmmc/encoders/E1/1/0/Tuning_mode=C\r\n",
       "V 5|||||\n"},
      // A leading part of a name that occurs nowhere earlier in its list acts
      // as that name; one that occurs only inside a name does nothing.
      {"LeadingPartsSelectBranches",
       "epg_data_sources/S/a=3\r\nepg_data_sources/S/epg=Guide\r\nepg_data_sources/S/provider=7\r\n"
       "epg_data_sources/S/unavailable=1,\r\nepg_data_sources/S/service_level=9\r\n",
       "D S|3|Guide|7|1,\n"},
      {"LeadingPartsOfDeviceKeys",
       "mmc/encoders/E/1/0/p=5\r\nmmc/encoders/E/1/0/tuning=Cable\r\nmmc/encoders/E/1/0/tuning_p=X\r\n"
       "mmc/encoders/E/1/0/mode=Q\r\nmmc/encoders/E/encoder=9\r\nmmc/encoders/E/video=Tuner\r\n"
       "mmc/encoders/E/device_num=7\r\nmmc/encoders/E/video_capture_device_num=3\r\n",
       "V 5|Cable|X|9|Tuner|3\n"},
      // Only the key is split: a value may hold "/", as a device name does.
      {"SlashesOfTheValueSplitNothing",
       "epg/lineup_overrides/P1=x/y\r\nmmc/encoders/E/100/0/provider_id=1\r\n"
       "mmc/encoders/E/video_capture_device_name=Hauppauge WinTV-quadHD ATSC/QAM Tuner 1\r\n",
       "P P1||x/y|\nV 1||||Hauppauge WinTV-quadHD ATSC/QAM Tuner 1|\n"},
      {"ValueIsNeverTrimmed", "epg/channel_lineups/P1= a=b \r\n", "P P1| a=b ||\n"},
      // Without "=" the last segment is empty and the value is the rest.
      {"LineWithoutEquals", "epg/channel_lineups/P1\r\n", "P |P1||\n"},
      {"MoreThanTenSlashes", "epg/channel_lineups/P1/a/b/c/d/e/f/g/h/i=x\r\n", "P P1/|x||\n"},
      // An encoder none of whose inputs has a provider (a network encoder)
      // is one device with no guide provider, at its first key; its
      // inputs' tuning lines are not its own.
      {"EncoderWithoutAProviderIsADeviceOfItsOwn",
       "mmc/encoders/E0/1/0/provider_id=7\r\n"
       "mmc/encoders/E1/1/0/provider_id=0\r\nmmc/encoders/E1/1/0/tuning_mode=Cable\r\n"
       "mmc/encoders/E1/video_capture_device_name=N\r\nmmc/encoders/E2/video_capture_device_name=Net\r\n"
       "mmc/encoders/E2/encoding_host=192.168.0.15\\:7000\r\n",
       "V 7|||||\nV ||||N| (no guide provider)\nV ||||Net| (no guide provider)\n"},
      {"OtherZeroLikeValuesMakeDevices",
       "mmc/encoders/E1/1/0/provider_id=00\r\nmmc/encoders/E1/1/1/provider_id= 0\r\n"
       "mmc/encoders/E1/1/2/provider_id=\r\nmmc/encoders/E1/1/3/provider_id=0 \r\n",
       "V 00|||||\nV  0|||||\nV |||||\nV 0 |||||\n"},
      // Tuning lines go to the input their key names, before or after its
      // provider id; devices stand in the order of their provider ids.
      {"TuningLinesGoToTheirOwnInput",
       "mmc/encoders/E1/2/0/tuning_mode=Air\r\nmmc/encoders/E1/1/0/provider_id=5\r\n"
       "mmc/encoders/E1/9/9/tuning_mode=Cable\r\nmmc/encoders/E1/1/1/provider_id=0\r\n"
       "mmc/encoders/E1/1/0/tuning_plugin=P\r\nmmc/encoders/E1/2/0/provider_id=6\r\n"
       "mmc/encoders/E1/1/0/tuning_plugin=Q\r\nmmc/encoders/E1/1/1/tuning_mode=X\r\n",
       "V 5||Q|||\nV 6|Air||||\n"},
      // Encoder-level keys reach every device of their encoder, wherever
      // they stand; a later line replaces an earlier one.
      {"EncoderLevelKeysInAnyOrder",
       "mmc/encoders/E1/encoder_merit=1\r\nmmc/encoders/E2/video_capture_device_num=0\r\n"
       "mmc/encoders/E1/1/0/provider_id=5\r\nmmc/encoders/E1/2/0/provider_id=6\r\n"
       "mmc/encoders/E1/video_capture_device_name=N1\r\nmmc/encoders/E2/1/0/provider_id=7\r\n"
       "mmc/encoders/E2/video_capture_device_name=N2\r\nmmc/encoders/E1/encoder_merit=3\r\n",
       "V 5|||3|N1|\nV 6|||3|N1|\nV 7||||N2|0\n"},
      // "encoder_merit/" is a leading part of the encoder-level name list.
      {"ExtraSegmentAfterAnEncoderLevelName",
       "mmc/encoders/E1/1/0/provider_id=5\r\nmmc/encoders/E1/encoder_merit/x=7\r\n", "V 5|||7||\n"},
      {"DeviceKeysNeedExactlySixSegments",
       "mmc/encoders/E1/1/provider_id=5\r\nmmc/encoders/E1/1/0/x/provider_id=6\r\n", "V ||||| (no guide provider)\n"},
      // A key without the segment its branch reads is ignored at that level;
      // nothing of an earlier line stands in for the missing segment.
      {"TooFewSegments",
       "epg/channel_lineups/P1=a\r\nepg/channel_lineups=z\r\nepg_data_sources/S/epg_name=s\r\n"
       "epg_data_sources/epg_name=t\r\nmmc/encoders/E1/1/0/provider_id=5\r\nmmc/encoders=6\r\n"
       "mmc/encoders/E1/encoder_merit=1\r\n",
       "P P1|a||\nD S||s||\nV 5|||1||\n"},
      // An encoder key without segment 3 names no encoder.
      {"EncoderKeyWithoutAnEncoder",
       "mmc/encoders/E1/1/0/provider_id=5\r\nmmc/encoders/encoder_merit=1\r\nmmc/encoders/E1/encoder_merit=2\r\n",
       "V 5|||2||\n"},
      {"LfOnlyFile", "epg/channel_lineups/P1=a\nepg_data_sources/S/epg_name=b\n", "P P1|a||\nD S||b||\n"},
      // One CR makes the LFs ordinary: one line, whose value runs to its end.
      {"LfFileWithOneStrayCr", "epg/channel_lineups/P1=a\nepg/channel_lineups/P2=b\r\n",
       "P P1|a\nepg/channel_lineups/P2=b||\n"},
      {"LfFileWithOneStrayCrStartingWithHash", "#x\nepg/channel_lineups/P2=b\r\n", ""},
      {"CtrlZEndsTheFile", "epg/channel_lineups/P1=a\r\n\x1a" "epg/channel_lineups/P2=b\r\n", "P P1|a||\n"},
      {"EmptyFile", "", ""},
  };
  return cases;
}

class PropertiesReaderTest : public test::ReaderCaseTest {};

TEST_P(PropertiesReaderTest, Reads) {
  ASSERT_TRUE(LoadSageProperties(dir_.Write("Sage.properties", GetParam().bytes)));
  EXPECT_EQ(PropertiesDump(), GetParam().expected);
  EXPECT_FALSE(InputFileOpen());
}

INSTANTIATE_TEST_SUITE_P(Files, PropertiesReaderTest, ::testing::ValuesIn(Cases()), test::CaseName);

// ---- SplitPropertyLine ----------------------------------------------------------

TEST(SplitPropertyLineTest, SplitsTheKeyAtEverySlash) {
  ResetState();
  struct Case {
    std::string line, value;
    std::vector<std::string> segments;
  };
  const Case cases[] = {
      {"mmc/encoders/123/1/0/provider_id=456", "456", {"mmc/", "encoders/", "123/", "1/", "0/", "provider_id"}},
      {"a=b", "b", {"a"}},
      {"abc", "abc", {""}},
      {"", "", {""}},
      {"=x", "x", {""}},
      {"a/b/", "", {"a/", "b/", ""}},
      {"a/b=c=d", "c=d", {"a/", "b"}},
      {"a=b/c=d", "b/c=d", {"a"}},
      {"a\\=b/c=d", "d", {"a\\=b/", "c"}},
      {"a/b\\/c=d/e", "d/e", {"a/", "b\\/", "c"}},
      {"a/b\n/c=d\r", "d\r", {"a/", "b\n/", "c"}},
      {"0/1/2/3/4/5/6/7/8/9/10/11/k=v", "v",
       {"0/", "1/", "2/", "3/", "4/", "5/", "6/", "7/", "8/", "9/", "10/", "11/", "k"}},
  };
  for (const Case& c : cases) {
    // The line is a temporary: the segments must outlive it.
    const std::string value(SplitPropertyLine(std::string(c.line)));
    EXPECT_EQ(value, c.value) << c.line;
    ASSERT_EQ(LastPart(), static_cast<int>(c.segments.size()) - 1) << c.line;
    for (int i = 0; i <= LastPart(); ++i) EXPECT_EQ(KeyPart(i), c.segments[static_cast<std::size_t>(i)]) << c.line;
    EXPECT_EQ(KeyPart(LastPart() + 1), "") << c.line << ": no segment carries over from a longer line";
  }
}

// After a load the segments are those of the last line that was split, not
// of comment lines read after it.
TEST(SplitPropertyLineTest, SegmentsOfTheLastSplitLineSurviveTheLoad) {
  ResetState();
  test::TempDir dir;
  ASSERT_TRUE(LoadSageProperties(dir.Write("p", "epg/channel_lineups/P1=a\r\n#" + std::string(100, 'z') + "\r\n")));
  EXPECT_EQ(LastPart(), 2);
  EXPECT_EQ(KeyPart(0), "epg/");
  EXPECT_EQ(KeyPart(1), "channel_lineups/");
  EXPECT_EQ(KeyPart(2), "P1");
}

// ---- Loads and their failures -------------------------------------------------

// Records what the drop-downs that follow the two lists would see.
class ListLog : public NameListObserver {
 public:
  ListLog(std::string tag, std::string& log) : tag_(std::move(tag)), log_(log) {}
  void Cleared() override { log_ += tag_ + " cleared\n"; }
  void Appended(const std::string& name) override { log_ += tag_ + " + " + name + "\n"; }
  void Replaced(int position, const std::string& name) override {
    log_ += tag_ + " " + std::to_string(position) + " := " + name + "\n";
  }

 private:
  std::string tag_;
  std::string& log_;
};

class PropertiesLoadTest : public test::StateTest {
 protected:
  void SetUp() override {
    test::StateTest::SetUp();
    ASSERT_TRUE(LoadSageProperties(dir_.Write("Sage.properties", kRealistic)));
    ProviderList.SetObserver(&providers_);
    DataSourceList.SetObserver(&sources_);
  }
  void TearDown() override { ResetState(); }
  // Runs a load that must fail with `text`.
  static void ExpectIoError(const std::string& name, const std::string& text) {
    test::ExpectIoError([&name] { LoadSageProperties(name); }, text);
  }

  test::TempDir dir_;
  std::string log_;
  ListLog providers_{"P", log_};
  ListLog sources_{"D", log_};
};

TEST_F(PropertiesLoadTest, ListsAreClearedFirstAndNamesCutAfterTheWholeFile) {
  ASSERT_TRUE(LoadSageProperties(dir_.Write("b", "epg_data_sources/B/epg_name=1\r\nepg/service_levels/P=1\r\n"
                                                 "epg_data_sources/A/epg_name=2\r\n")));
  EXPECT_EQ(log_, "P cleared\nD cleared\nD + B/\nP + P\nD + A/\nD 0 := B\nD 1 := A\n");
}

TEST_F(PropertiesLoadTest, ReloadReplacesEverything) {
  ASSERT_TRUE(LoadSageProperties(dir_.Write("second", "epg/lineup_overrides/300=x\r\n"
                                                      "mmc/encoders/7/0/0/provider_id=300\r\n")));
  EXPECT_EQ(PropertiesDump(), "P 300||x|\nV 300|||||\n");
  ASSERT_TRUE(LoadSageProperties(dir_.Write("none", "# nothing\r\n")));
  EXPECT_EQ(PropertiesDump(), "");
  EXPECT_EQ(Device(1), CaptureDevice{});
}

TEST_F(PropertiesLoadTest, MissingFileChangesNothing) {
  CurrentLine = "kept";
  EXPECT_FALSE(LoadSageProperties(dir_.Path("absent")));
  std::filesystem::create_directory(dir_.Path("folder"));
  EXPECT_FALSE(LoadSageProperties(dir_.Path("folder")));
  EXPECT_FALSE(LoadSageProperties(dir_.Symlink("dangling", "absent")));
  EXPECT_EQ(PropertiesDump(), kRealisticDump);
  EXPECT_EQ(log_, "");
  EXPECT_EQ(CurrentLine, "kept");
}

// The reset stands between the existence test and the open, so a file that
// exists but cannot be opened or read leaves everything empty.
TEST_F(PropertiesLoadTest, FailedOpenOrReadLeavesTheListsEmpty) {
  const std::string fifo = dir_.Fifo("fifo");
  const std::string socket = dir_.Socket("socket");
  const struct {
    std::string name, text;
  } cases[] = {
      {fifo, "Not a regular file"},
      {dir_.Symlink("to-fifo", "fifo"), "Not a regular file"},
      {socket, std::strerror(ENXIO)},
      {"/proc/self/mem", std::strerror(EIO)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(LoadSageProperties(dir_.Path("Sage.properties")));
    log_.clear();
    ExpectIoError(c.name, c.text);
    EXPECT_EQ(PropertiesDump(), "");
    EXPECT_EQ(log_, "P cleared\nD cleared\n");
  }
}

// A failing existence test is no open: it comes before the reset.
TEST_F(PropertiesLoadTest, FailedExistenceTestChangesNothing) {
  dir_.Symlink("loop-a", "loop-b");
  ExpectIoError(dir_.Symlink("loop-b", "loop-a"), std::strerror(ELOOP));
  EXPECT_EQ(PropertiesDump(), kRealisticDump);
  EXPECT_EQ(log_, "");
}

// More than 11 providers and data sources and more than 20 devices: the
// tables grow and nothing is dropped.
TEST_F(PropertiesLoadTest, LargeConfigurationsKeepEverything) {
  std::string file;
  std::string expected;
  for (int i = 0; i < 30; ++i) {
    file += "epg/channel_lineups/P" + std::to_string(i) + "=L" + std::to_string(i) + "\r\n";
    expected += "P P" + std::to_string(i) + "|L" + std::to_string(i) + "||\n";
  }
  for (int i = 0; i < 30; ++i) {
    file += "epg_data_sources/S" + std::to_string(i) + "/epg_name=E" + std::to_string(i) + "\r\n";
    expected += "D S" + std::to_string(i) + "||E" + std::to_string(i) + "||\n";
  }
  for (int e = 0; e < 3; ++e) {
    for (int d = 0; d < 15; ++d) {
      file += "mmc/encoders/" + std::to_string(e) + "/" + std::to_string(d) + "/0/provider_id=" +
              std::to_string(e * 100 + d + 1) + "\r\n";
      expected += "V " + std::to_string(e * 100 + d + 1) + "||||Enc" + std::to_string(e) + "|\n";
    }
    file += "mmc/encoders/" + std::to_string(e) + "/video_capture_device_name=Enc" + std::to_string(e) + "\r\n";
  }
  ASSERT_TRUE(LoadSageProperties(dir_.Write("large", file)));
  EXPECT_EQ(DeviceCount, 45);
  EXPECT_EQ(PropertiesDump(), expected);
}

// Java's escapes as Sage writes them, decoded into Windows-1252; what is no
// escape stays as it stands.
TEST(PropertyEscapesTest, Decoding) {
  const struct {
    const char* name;
    std::string text, decoded;
  } cases[] = {
      {"NoBackslash", "10375,39-4-1;", "10375,39-4-1;"},
      {"PunctuationAndBlanks", "192.168.0.15\\:7000 \\#2 \\! \\= \\ x", "192.168.0.15:7000 #2 ! =  x"},
      {"Controls", "a\\tb\\nc\\rd\\fe", "a\tb\nc\rd\fe"},
      {"AnyOtherCharacterItself", "\\q\\/\\\xe9\\0", "q/\xe9" "0"},
      {"DoubledBackslash", "C:\\\\Sage", "C:\\Sage"},
      {"UnicodeEitherCase", "\\u00e9\\u00C9\\u0041", "\xe9\xc9" "A"},
      {"UnicodeOfThePage", "\\u2013\\u20ac\\u0081", "\x96\x80\x81"},
      {"UnicodeThePageLacks", "\\u0080\\u4e2d\\u0000", std::string("??\0", 3)},
      {"SurrogatePairIsOneCharacter", "\\uD83D\\uDE00!", "?!"},
      {"LoneSurrogates", "\\uDE00\\uD83Dx", "??x"},
      {"ShortUnicodeStays", "\\u12 \\u00g1 \\u", "\\u12 \\u00g1 \\u"},
      {"EscapedBackslashBeforeU", "\\\\u0041", "\\u0041"},
      {"TrailingBackslashStays", "end\\", "end\\"},
      {"BytesAboveAsciiStay", "\x96\xff", "\x96\xff"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodePropertyText(c.text), c.decoded) << c.name;
    std::string storage;
    EXPECT_EQ(DecodedPropertyText(c.text, storage), c.decoded) << c.name;
  }
}

// What Sage writes decodes back to the text, in keys and in values.
TEST(PropertyEscapesTest, EncodingAsSageWrites) {
  EXPECT_EQ(EncodePropertyText("epg/lineup_physical_overrides/-3842345245", true),
            "epg/lineup_physical_overrides/-3842345245");
  EXPECT_EQ(EncodePropertyText("10375,39*3;11,2-1&2-2;", false), "10375,39*3;11,2-1&2-2;");
  EXPECT_EQ(EncodePropertyText(" a b#!=:\\\t\x96\x81\x7f", false), "\\ a b\\#\\!\\=\\:\\\\\\t\\u2013\\u0081\\u007F");
  EXPECT_EQ(EncodePropertyText("a b", true), "a\\ b");
  for (const std::string& text : {std::string(" a\tb\nc\rd\fe\\f:g=h#i!j \x96\xe9\x81\0", 25), std::string("\\u0041")}) {
    for (const bool key : {true, false}) EXPECT_EQ(DecodePropertyText(EncodePropertyText(text, key)), text);
  }
}

}  // namespace
}  // namespace chanxref
