// chanxref-cli end to end: RunCli on fixture folders made in a temporary
// folder, and the built program itself for its exit status and its default
// folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/terminal.h"
#include "core/state/state.h"
#include "tests/state_fixtures.h"

namespace chanxref {
namespace {

namespace fs = std::filesystem;

using test::Crlf;
using test::Zap2ItPage;

const std::string kStationName12("T\0V\xE9", 4);
const std::string kZap2It = Zap2ItPage({{"10", "4", "WABC"}, {"11", "2", "WXYZDT"}, {"12", "3", kStationName12}});
const std::string kSiliconDust =
    Crlf({"<Program>", "<PhysicalChannel>8</PhysicalChannel>", "<ProgramNumber>3</ProgramNumber>",
          "<GuideNumber>2.1</GuideNumber>", "<GuideName>WXYZ</GuideName>", "<Aspect>16:9</Aspect>", "</Program>"});
std::string Frq(const std::string& major) {
  return Crlf({"CH:1 major:" + major + " minor:1 prog:3 phy:8 frq:57000 mod:8vsb"});
}
std::string Properties(const std::string& p1_overrides = "") {
  return Crlf({"# recorder settings", "epg/channel_lineups/P1=10,5;12,6;11,7;",
               "epg/lineup_overrides/P1=" + p1_overrides, "epg/channel_lineups/P2=99,1;",
               "epg_data_sources/DS1/provider_id=P1", "epg_data_sources/DS1/unavailable_stations=12,"});
}

const std::string kZap2ItOut = "Sta Name Channel StnNum\n"
                               "-------- ------- ------\n"
                               "WABC    " "       4" "     10\n"
                               "WXYZDT  " "       2" "     11\n" +
                               kStationName12 + "    " "       3" "     12\n";
const std::string kHDHRHead = "  Mod   Phy-Prog  Frequency Number   Name   Resolution Aspect Channel StnNum\n"
                              "------ ---------- --------- ------ -------- ---------- ------ ------- ------\n";
const std::string kLineupHead = "  StnNum  Lineup  Override Phy-Override Avail Sta Name Channel\n"
                                "--------- ------- -------- ------------ ----- -------- -------\n";
const std::string kZap2ItNotice = "You must first identify a valid Zap2It text file.\n";
const std::string kHDHRNotice = "You must first identify the SiliconDust text file.\n";
const std::string kRemapNotice = "You must first identify the first three files.\n";
const std::string kPropertiesNotice = "You must first identify the Sage properties file.\n";

using test::Cli;
using test::CliRun;
using test::LineupNumbers;
using test::WriteFile;

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetState();
    dir = temp_.Folder("full", {{"Zap2It.txt", kZap2It},
                                {"SiliconDust.txt", kSiliconDust},
                                {"scan.frq", Frq("2")},
                                {"Sage.properties", Properties()}});
  }

  test::TempDir temp_;
  const std::string root = temp_.Root().string();
  std::string dir;
};

const std::string kTryHelp = "Try 'chanxref-cli --help'.\n";

// Arguments and view names are checked before anything is loaded; a usage
// error is one line and a pointer to the help.
TEST_F(CliTest, UsageErrorsExitTwoBeforeAnyLoad) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"zap2it", "bogus"},
      {"--bogus", "zap2it"},
      {"--sort", "7", "lineup"},
      {"--sort", "-2", "lineup"},
      {"--sort", "Name", "lineup"},
      {"--sort", "", "lineup"},
      {"--provider-index", "-2", "lineup"},
      {"--provider-index", "x", "lineup"},
      {"--provider", "P1", "--provider-index", "0", "lineup"},
      {"lineup", "--sort"},
  };
  for (const auto& tail : cases) {
    std::vector<std::string> args = {"--dir", dir};
    args.insert(args.end(), tail.begin(), tail.end());
    SCOPED_TRACE(::testing::PrintToString(tail));
    const CliRun r = Cli(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("chanxref-cli: ", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n') + 1 + kTryHelp.size(), r.err.size()) << r.err;
    EXPECT_TRUE(r.err.ends_with("\n" + kTryHelp)) << r.err;
    EXPECT_FALSE(Zap2ItLoaded);
  }
}

// The provider is resolved after the loads: unknown ids and indexes out of
// range are usage errors then; ids are found ignoring case.
TEST_F(CliTest, ProviderSelection) {
  struct Case {
    std::vector<std::string> args;
    int code;
    std::vector<std::string> numbers;
  };
  const std::vector<Case> cases = {
      {{"--dir", dir, "lineup"}, 0, {"10", "11", "12"}},
      {{"--dir", dir, "--provider", "p2", "lineup"}, 0, {"99"}},
      {{"--dir", dir, "--provider-index", "1", "lineup"}, 0, {"99"}},
      {{"--dir", dir, "--provider-index", "-1", "lineup"}, 0, {}},
      {{"--dir", dir, "--provider-index", "2", "lineup"}, 2, {}},
      {{"--dir", dir, "--provider", "P3", "lineup"}, 2, {}},
      {{"--no-defaults", "--provider-index", "0", "lineup"}, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const CliRun r = Cli(c.args);
    EXPECT_EQ(r.status, c.code);
    if (c.code == 0) {
      EXPECT_EQ(r.out.substr(0, kLineupHead.size()), kLineupHead);
      EXPECT_EQ(LineupNumbers(r.out), c.numbers);
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_EQ(r.out, "");
      EXPECT_TRUE(r.err.ends_with(kTryHelp)) << r.err;
    }
  }
}

// --sort takes -1..6 or a column's title as the sort drop-down or the table
// formats write it, in any letter case, with or without its blanks. Station order is 10, 12, 11; 12 is unavailable, and the
// Zap2It names and channels are 10 WABC 4, 11 WXYZDT 2, 12 "T\0V\xE9" 3.
TEST_F(CliTest, SortOption) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"0", {"10", "11", "12"}},       {"StnNum", {"10", "11", "12"}},   {"-1", {"10", "12", "11"}},
      {"1", {"10", "12", "11"}},       {"Lineup", {"10", "12", "11"}},   {"Avail", {"10", "11", "12"}},
      {"Sta Name", {"12", "10", "11"}}, {"Channel", {"11", "12", "10"}}, {"Channel ", {"11", "12", "10"}},
      {"6", {"11", "12", "10"}},       {"Override", {"10", "12", "11"}}, {"Phy-Override", {"10", "12", "11"}},
      {"sta name", {"12", "10", "11"}}, {"STANAME", {"12", "10", "11"}}, {" Sta  Name ", {"12", "10", "11"}},
      {"phy-override", {"10", "12", "11"}}, {"phyoverride", {"10", "12", "11"}}, {"channel", {"11", "12", "10"}},
      {"aVaIl", {"10", "11", "12"}},
  };
  for (const auto& [sort, numbers] : cases) {
    SCOPED_TRACE("--sort [" + sort + "]");
    const CliRun r = Cli({"--dir", dir, "--sort", sort, "lineup"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(LineupNumbers(r.out), numbers);
  }
  const CliRun r = Cli({"--dir", dir, "--sort", "Sta Name", "lineup"});
  EXPECT_EQ(r.out, kLineupHead +
                       "       12" "       6" "         " "             " "   " "no" "  " + kStationName12 + "    " "       3\n"
                       "       10" "       5" "         " "             " "   " "  " "  " "WABC    " "       4\n"
                       "       11" "       7" "         " "             " "   " "  " "  " "WXYZDT  " "       2\n");
}

TEST_F(CliTest, HelpAndVersion) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, {"zap2it", "--help"}}) {
    const CliRun r = Cli(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("usage: chanxref-cli", 0), 0u);
    EXPECT_EQ(r.err, "");
  }
  const CliRun r = Cli({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, std::string("chanxref-cli ") + CHANXREF_VERSION + "\n");
}

// Every line of a view's pane goes to stdout as raw bytes with "\n"; a
// refusal writes its sentence to stderr and the next view still runs.
TEST_F(CliTest, ViewsPrintOrRefuse) {
  CliRun r = Cli({"--dir", dir, "zap2it"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kZap2ItOut);
  EXPECT_EQ(r.err, "");

  // Without a properties file the lineup would be an empty table: it
  // refuses as the devices do.
  r = Cli({"--dir", dir, "--no-defaults", "zap2it", "silicondust", "remap", "lineup", "zap2it"});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, kZap2ItNotice + kHDHRNotice + kRemapNotice + kPropertiesNotice + kZap2ItNotice);
  for (const char* format : {"text", "json"}) {
    r = Cli({"--dir", dir, "--no-defaults", "--format", format, "lineup"});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, kPropertiesNotice);
  }
}

// View names ignore letter case; a mistyped one gets the nearest names.
TEST_F(CliTest, ViewNames) {
  const CliRun upper = Cli({"--dir", dir, "ZAP2IT", "Zap2It"});
  EXPECT_EQ(upper.status, 0);
  EXPECT_EQ(upper.out, kZap2ItOut + kZap2ItOut);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"remapp", "unknown view: remapp; did you mean remap?"},
      {"Devicse", "unknown view: Devicse; did you mean devices?"},
      {"adit", "unknown view: adit; did you mean audit?"},
      {"data", "unknown view: data; did you mean datasources?"},
      {"fils", "unknown view: fils; did you mean files?"},
      {"scan", "unknown view: scan; did you mean scandiff?"},
      {"zzzzzzz", "unknown view: zzzzzzz"},
  };
  for (const auto& [name, line] : cases) {
    const CliRun r = Cli({"--dir", dir, "zap2it", name});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "chanxref-cli: " + line + "\n" + kTryHelp);
  }
}

// State carries over from view to view: the remap's renaming shows in a
// later SiliconDust listing.
TEST_F(CliTest, RemapThenSiliconDustShowsRenamedNames) {
  const CliRun r = Cli({"--dir", dir, "silicondust", "remap", "silicondust"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            kHDHRHead +
                "     -" " " "8-3       " "         -" "    2.1" "     WXYZ" "          -" "   16:9" "       -" "      -\n"
                "            Remap to:             Sage Scan   HD-HR\n"
                " Channel   Number   Name   StnNum Frequency Frequency\n"
                "---------- ------ -------- ------ --------- ---------\n"
                "8-2-1     " "      2" "   WXYZDT" "     11" "     57000" "         -\n" +
                kHDHRHead +
                "     -" " " "8-3       " "         -" "    2.1" "   WXYZDT" "          -" "   16:9" "       2" "     11\n");
}

// The load options take an XMLTV guide and a tuner scan log by their
// content, whatever their names.
TEST_F(CliTest, TodaysFilesInTheLoadOptions) {
  const std::string guide = root + "/xmltv.xml", log = root + "/scan.txt";
  WriteFile(guide, "<?xml version=\"1.0\"?>\n<!DOCTYPE tv SYSTEM \"xmltv.dtd\">\n<tv>\n"
               "<channel id=\"I10011.labs.zap2it.com\"><display-name>2.1 WXYZ</display-name></channel>\n"
               "<programme channel=\"I10011.labs.zap2it.com\"><title>News</title></programme>\n</tv>\n");
  WriteFile(log, "SCANNING: 57000 (us-cable:8)\nLOCK: qam256 (ss=100)\nPROGRAM 3: 2.1 WXYZ\n");
  const CliRun r = Cli({"--dir", dir, "--zap2it", guide, "--silicondust", log, "zap2it", "silicondust", "remap"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "Sta Name Channel StnNum\n-------- ------- ------\n"
                   "WXYZ    " "     2.1" "  10011\n" +
                   kHDHRHead + "qam256" " " "8-3       " "     57000" "    2.1" "     WXYZ" "           " "       " "     2.1" "  10011\n"
                   "            Remap to:             Sage Scan   HD-HR\n"
                   " Channel   Number   Name   StnNum Frequency Frequency\n"
                   "---------- ------ -------- ------ --------- ---------\n"
                   "8-2-1     " "    2.1" "     WXYZ" "  10011" "     57000" "     57000\n");
  // The load summary names what each file was read as, and why one gave
  // nothing.
  EXPECT_EQ(Cli({"--no-defaults", "--zap2it", guide, "--silicondust", log, "files"}).out,
            "Zap2It: " + guide + " (XMLTV guide): 1 station\nSiliconDust: " + log +
                " (tuner scan log): 1 program\nSage scan: no file read\nProperties: no file read\n");
  WriteFile(guide, "<tv>\n<programme channel=\"1\"><title>News</title></programme>\n</tv>\n");
  WriteFile(log, "SCANNING: 57000 (us-cable:8)\nLOCK: none (ss=0)\n");
  const std::string summary = Cli({"--no-defaults", "--zap2it", guide, "--silicondust", log, "files"}).out;
  EXPECT_EQ(summary.substr(0, summary.find("Sage scan:")),
            "Zap2It: " + guide + " (XMLTV guide): 0 stations: no <channel> elements before the programmes\n"
            "SiliconDust: " + log + " (tuner scan log): 0 programs: no PROGRAM lines: no channel locked\n");
  // A broken guide writes its line and leaves the slot as it was: the views
  // run on the default listing, and the run fails at its end.
  WriteFile(guide, "<tv>\n<channel id=\"1\">\n</tv>\n");
  const CliRun broken = Cli({"--dir", dir, "--zap2it", guide, "zap2it"});
  EXPECT_EQ(broken.status, 1);
  EXPECT_EQ(broken.out, kZap2ItOut);
  EXPECT_EQ(broken.err, "chanxref-cli: " + guide + ": line 3, column 3: mismatched tag\n");
}

// Explicit loads run after the defaults, in command-line order, each setting
// its flag as a browse does: a missing file clears the flag and leaves the
// records (which the lineup's join still reads), and the line
// "chanxref-cli: FILE: REASON" says why, the views run and the status is 1.
// Relative names are taken from the current folder, not from --dir.
TEST_F(CliTest, ExplicitLoadsInOrder) {
  const std::string other = root + "/other";
  temp_.Folder("other", {{"Zap2It.txt", Zap2ItPage({{"77", "9", "KOTH"}})}});
  const std::string bare = temp_.Folder("bare", {});
  const std::string other_out = "Sta Name Channel StnNum\n-------- ------- ------\n"
                                "KOTH    " "       9" "     77\n";
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string out, err;
  };
  const std::vector<Case> cases = {
      {{"--dir", dir, "--zap2it", other + "/Zap2It.txt", "zap2it"}, 0, other_out, ""},
      {{"--no-defaults", "--zap2it", dir + "/Zap2It.txt", "--zap2it", other + "/Zap2It.txt", "zap2it"}, 0,
       other_out, ""},
      {{"--no-defaults", "--zap2it", other + "/Zap2It.txt", "--zap2it", dir + "/missing.txt", "zap2it"}, 1, "",
       "chanxref-cli: " + dir + "/missing.txt: No such file or directory\n" + kZap2ItNotice},
      {{"--no-defaults", "--zap2it", dir, "zap2it"}, 1, "", "chanxref-cli: " + dir + ": Is a directory\n" + kZap2ItNotice},
      {{"--no-defaults", "--zap2it", dir + "/Zap2It.txt/x", "zap2it"}, 1, "",
       "chanxref-cli: " + dir + "/Zap2It.txt/x: Not a directory\n" + kZap2ItNotice},
      {{"--no-defaults", "--zap2it", root + "/dangling", "zap2it"}, 1, "",
       "chanxref-cli: " + root + "/dangling: No such file or directory\n" + kZap2ItNotice},
      {{"--dir", dir, "--zap2it", dir + "/missing.txt", "--provider-index", "0", "--sort", "-1", "lineup", "zap2it"},
       1,
       kLineupHead +
           "       10" "       5" "         " "             " "   " "  " "  " "WABC    " "       4\n"
           "       12" "       6" "         " "             " "   " "no" "  " + kStationName12 + "    " "       3\n"
           "       11" "       7" "         " "             " "   " "  " "  " "WXYZDT  " "       2\n",
       "chanxref-cli: " + dir + "/missing.txt: No such file or directory\n" + kZap2ItNotice},
      {{"--dir", other, "--no-defaults", "--zap2it", "other/Zap2It.txt", "zap2it"}, 0, other_out, ""},
      {{"--dir", other, "--no-defaults", "--zap2it", "Zap2It.txt", "zap2it"}, 1, "",
       "chanxref-cli: Zap2It.txt: No such file or directory\n" + kZap2ItNotice},
      // A missing default file says nothing; a --dir that is no folder does.
      {{"--dir", bare, "zap2it"}, 3, "", kZap2ItNotice},
      {{"--dir", other + "/none", "zap2it"}, 1, "",
       "chanxref-cli: " + other + "/none: No such file or directory\n" + kZap2ItNotice},
      {{"--dir", other + "/Zap2It.txt", "zap2it"}, 1, "",
       "chanxref-cli: " + other + "/Zap2It.txt: Not a directory\n" + kZap2ItNotice},
  };
  fs::create_symlink("nowhere", root + "/dangling");
  const fs::path cwd = fs::current_path();
  fs::current_path(root);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const CliRun r = Cli(c.args);
    EXPECT_EQ(r.status, c.code);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
  fs::current_path(cwd);
}

// The default scan file is the first entry matching "*.frq" ignoring case,
// in byte order of the names, names beginning with "." included; a folder
// that comes first is taken all the same, and fails to load with its line.
TEST_F(CliTest, FirstFrqEntryInByteOrder) {
  struct Case {
    std::vector<std::string> files, folders;
    std::string channel;  // empty: the remap refuses
  };
  const std::vector<Case> cases = {
      {{"b.Frq", "a.frq", "A.FRQ"}, {}, "8-A.FRQ-1"},
      {{"a.frq", ".a.frq"}, {}, "8-.a.frq-1"},
      {{"a.frq", ".frq"}, {}, "8-.frq-1"},
      {{"a.frqx", "b.Frq", "c.frq.txt"}, {}, "8-b.Frq-1"},
      {{"a.frq"}, {"0.frq"}, ""},
      {{"a.txt"}, {}, ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.files));
    const std::string folder =
        temp_.Folder("frq" + std::to_string(n++), {{"Zap2It.txt", kZap2It}, {"SiliconDust.txt", kSiliconDust}});
    for (const std::string& name : c.files) WriteFile(folder + "/" + name, Frq(name));
    for (const std::string& name : c.folders) fs::create_directory(folder + "/" + name);
    const CliRun r = Cli({"--dir", folder, "remap"});
    if (c.channel.empty()) {
      const std::string line = c.folders.empty() ? "" : "chanxref-cli: " + folder + "/" + c.folders[0] + ": Is a directory\n";
      EXPECT_EQ(r.status, c.folders.empty() ? 3 : 1);
      EXPECT_EQ(r.err, line + kRemapNotice);
    } else {
      EXPECT_EQ(r.status, 0);
      const std::string row = (c.channel + std::string(10, ' ')).substr(0, std::max<std::size_t>(10, c.channel.size()));
      EXPECT_NE(r.out.find("\n" + row + "      2   WXYZDT     11     57000         -\n"), std::string::npos) << r.out;
    }
  }
}

// Without a default name, start-up tries the names today's tools give
// their files, in order; the default name, even a folder, comes first.
TEST_F(CliTest, StartUpFallbackNames) {
  const std::string guide = "<tv>\n<channel id=\"I11\"><display-name>2.1 WXYZ</display-name></channel>\n</tv>\n";
  const std::string log = "SCANNING: 57000 (us-cable:8)\nLOCK: qam256 (ss=100)\nPROGRAM 3: 2.1 WXYZ\n";
  struct Case {
    std::vector<std::string> files;  // a name ending in "/" is a folder
    std::string zap2it, silicondust;  // how the summary begins after the slot's label; "@" is the folder
  };
  const std::vector<Case> cases = {
      {{"xmltv.xml", "xmltv.xml.gz", "scan.txt"}, "@/xmltv.xml (", "@/scan.txt ("},
      {{"xmltv.xml.gz", "scan.txt", "SiliconDust.txt"}, "@/xmltv.xml.gz (", "@/SiliconDust.txt ("},
      {{"Zap2It.txt", "xmltv.xml"}, "@/Zap2It.txt (", "no file read (@/SiliconDust.txt: No such"},
      {{"Zap2It.txt/", "xmltv.xml"}, "no file read (@/Zap2It.txt: Is a directory)", "no file read (@/SiliconDust.txt"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.files));
    const std::string folder = temp_.Folder("fallback" + std::to_string(n++), {});
    for (const std::string& name : c.files) {
      if (name.ends_with("/")) {
        fs::create_directory(folder + "/" + name);
      } else {
        WriteFile(folder + "/" + name, name.starts_with("scan") || name.starts_with("Silicon") ? log : guide);
      }
    }
    const std::string files = Cli({"--dir", folder, "files"}).out;
    const auto line = [&folder](const std::string& label, std::string start) {
      start.replace(start.find('@'), 1, folder);
      return "\n" + label + ": " + start;
    };
    EXPECT_EQ(("\n" + files).find(line("Zap2It", c.zap2it)), 0u) << files;
    EXPECT_NE(files.find(line("SiliconDust", c.silicondust)), std::string::npos) << files;
  }
}

// An error writes "chanxref-cli: " + the error box's text and makes the
// status 1. A load's error leaves the slot as it was and the views run; a
// view's error comes after the lines that the view had written, and no
// later view runs.
TEST_F(CliTest, Errors) {
  const std::string fifo = temp_.Fifo("fifo");
  const std::string bad =
      temp_.Folder("bad", {{"Zap2It.txt", kZap2It}, {"Sage.properties", Properties("10,-1;12,2-1;")}});
  temp_.Fifo("bad/SiliconDust.txt");
  struct Case {
    std::vector<std::string> args;
    std::string out, err;
  };
  const std::vector<Case> cases = {
      {{"--dir", bad, "zap2it"}, kZap2ItOut, "chanxref-cli: " + bad + "/SiliconDust.txt: Not a regular file\n"},
      {{"--no-defaults", "--zap2it", dir + "/Zap2It.txt", "--frq", fifo, "zap2it"}, kZap2ItOut,
       "chanxref-cli: " + fifo + ": Not a regular file\n"},
      {{"--no-defaults", "--zap2it", bad + "/Zap2It.txt", "--properties", bad + "/Sage.properties", "--sort",
        "Override", "zap2it", "lineup", "zap2it"},
       kZap2ItOut + kLineupHead, "chanxref-cli: '' is not a valid integer value\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const CliRun r = Cli(c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
}

// An error's line names the file: as given, or a default file's name alone
// without --dir and joined to DIR by one "/" with it.
TEST_F(CliTest, ErrorLinesNameTheFile) {
  const std::string bad = temp_.Folder("named", {});
  temp_.Fifo("named/SiliconDust.txt");
  const std::string fifo = temp_.Fifo("pipe");
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"--dir", bad, "silicondust"}, "chanxref-cli: " + bad + "/SiliconDust.txt: Not a regular file\n"},
      {{"--dir", bad + "/", "silicondust"}, "chanxref-cli: " + bad + "/SiliconDust.txt: Not a regular file\n"},
      {{"--no-defaults", "--silicondust", fifo, "silicondust"}, "chanxref-cli: " + fifo + ": Not a regular file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const CliRun r = Cli(c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err + kHDHRNotice);
  }
  const fs::path cwd = fs::current_path();
  fs::current_path(bad);
  const CliRun bare = Cli({"silicondust"});
  fs::current_path(cwd);
  EXPECT_EQ(bare.err, "chanxref-cli: SiliconDust.txt: Not a regular file\n" + kHDHRNotice);
}

// The load summary says, per slot, what was read as what, how many records
// it gave and why a load that gave none did; and which "*.frq" entries
// start-up passed over.
TEST_F(CliTest, FilesSaysWhatWasLoaded) {
  CliRun r = Cli({"--dir", dir, "files"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "Zap2It: " + dir + "/Zap2It.txt (Zap2It page): 3 stations\n"
            "SiliconDust: " + dir + "/SiliconDust.txt (SiliconDust scan): 1 program\n"
            "Sage scan: " + dir + "/scan.frq (Sage scan file): 1 channel\n"
            "Properties: " + dir + "/Sage.properties (Sage properties): 2 providers, 1 data source, 0 devices\n");

  const std::string odd = temp_.Folder(
      "odd", {{"Zap2It.txt", Crlf({"Listings", "2.1 WGRZ NBC", "4.1 WIVB CBS"})},
              {"SiliconDust.txt", Properties()},
              {"b.frq", ""},
              {"a.FRQ", Frq("2")},
              {"c.frq", Frq("3")}});
  r = Cli({"--dir", odd, "--properties", odd + "/none.properties", "files"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "Zap2It: " + odd + "/Zap2It.txt (Zap2It page): 0 stations: no stnNum= links: a page saved as rendered "
            "text: save the page's HTML source\n"
            "SiliconDust: " + odd + "/SiliconDust.txt (SiliconDust scan): 0 programs: this looks like a Sage "
            "properties file\n"
            "Sage scan: " + odd + "/a.FRQ (Sage scan file): 1 channel; passed over b.frq, c.frq\n"
            "Properties: no file read (" + odd + "/none.properties: No such file or directory)\n");
  EXPECT_EQ(r.err, "chanxref-cli: " + odd + "/none.properties: No such file or directory\n");

  const std::string empty = temp_.Folder("empty", {{"x.frq", ""}});
  r = Cli({"--dir", empty, "files"});
  EXPECT_EQ(r.out,
            "Zap2It: no file read (" + empty + "/Zap2It.txt: No such file or directory)\n"
            "SiliconDust: no file read (" + empty + "/SiliconDust.txt: No such file or directory)\n"
            "Sage scan: " + empty + "/x.frq (Sage scan file): 0 channels: empty file\n"
            "Properties: no file read (" + empty + "/Sage.properties: No such file or directory)\n");
  EXPECT_EQ(Cli({"--no-defaults", "files"}).out,
            "Zap2It: no file read\nSiliconDust: no file read\nSage scan: no file read\nProperties: no file read\n");
}

// A named file that gave no record says why on stderr, as the load summary
// words it, and the run goes on; default files and files with records say
// nothing.
TEST_F(CliTest, NamedFilesWithoutRecords) {
  const std::string odd = temp_.Folder("odd", {{"empty.txt", ""}, {"page.txt", Crlf({"Listings", "2.1 WGRZ NBC"})}});
  struct Case {
    std::vector<std::string> args;
    std::string out, err;
  };
  const std::vector<Case> cases = {
      {{"--no-defaults", "--zap2it", dir + "/Sage.properties", "zap2it"}, "Sta Name Channel StnNum\n-------- ------- ------\n",
       "chanxref-cli: " + dir + "/Sage.properties: this looks like a Sage properties file\n"},
      {{"--dir", dir, "--frq", dir + "/Sage.properties", "--frq", odd + "/empty.txt", "scandiff"}, "",
       "chanxref-cli: " + dir + "/Sage.properties: this looks like a Sage properties file\n"
       "chanxref-cli: " + odd + "/empty.txt: empty file\n"},
      {{"--dir", dir, "--zap2it", odd + "/page.txt", "--properties", odd + "/empty.txt", "files"}, "",
       "chanxref-cli: " + odd + "/page.txt: no stnNum= links: a page saved as rendered text: save the page's HTML "
       "source\n"
       "chanxref-cli: " + odd + "/empty.txt: empty file\n"},
      {{"--dir", odd, "--zap2it", dir + "/Zap2It.txt", "--silicondust", dir + "/SiliconDust.txt", "--frq",
        dir + "/scan.frq", "--properties", dir + "/Sage.properties", "files"}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const CliRun r = Cli(c.args);
    EXPECT_EQ(r.status, 0);
    if (!c.out.empty()) {
      EXPECT_EQ(r.out, c.out);
    }
    EXPECT_EQ(r.err, c.err);
  }
}

// A folder as Sage leaves it: its own channel tables and QAM cache beside the
// tuner's scan, and Sage.properties as Sage saves it (sorted keys, Java's
// escapes, data sources by number, "zzz=true" last). Start-up loads the
// tuner's scan, every name shows decoded, and the scan is tied to its
// device and that device's provider.
TEST_F(CliTest, SagesOwnFolder) {
  const std::string sage = temp_.Folder(
      "sage", {{"Zap2It.txt", kZap2It},
               {"PredefinedDVBC.frq", "VERSION 3.0, country:1\r\r\nTYPE DVB-C\r\r\n"},
               {"PredefinedScan.frq", ""},
               {"QAMScan-HDHomeRun 1013FADA Tuner 1.frq", "CH:87 frq:603000000\r\r\nCH:999 frq:0000\r\r\n"},
               {"HDHomeRun 1013FADA Tuner 0-0-ATSC.frq", "VERSION 3.0, country:1\r\r\nTYPE ATSC\r\r\n" + Frq("2")},
               {"Sage.properties",
                Crlf({"#Sage Preferences", "#Tue Dec 16 18:42:17 EST 2025", "encoding_host=192.168.0.15\\:7000",
                      "epg/channel_lineups/1981238176869=10,4-1;11,2-1;",
                      "epg/physical_channel_lineups/1981238176869=10,39-4-1;",
                      "epg_data_sources/1042/epg_name=Schedules Direct\\: Burlington VT \\u2013 Antenna",
                      "epg_data_sources/1042/provider_id=1981238176869",
                      "mmc/encoders/31035317/100/0/provider_id=1981238176869",
                      "mmc/encoders/31035317/100/0/tuning_mode=Air",
                      "mmc/encoders/31035317/video_capture_device_name=HDHomeRun 1013FADA Tuner 0",
                      "mmc/encoders/31035317/video_capture_device_num=0",
                      "mmc/encoders/42/1/0/provider_id=0",
                      "mmc/encoders/42/video_capture_device_name=Hauppauge WinTV 7164 TS Capture \\#2", "zzz=true"})}});
  CliRun r = Cli({"--dir", sage, "files", "datasources", "devices", "audit"});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string source = "Schedules Direct: Burlington VT \x96 Antenna";
  EXPECT_EQ(r.out,
            "Zap2It: " + sage + "/Zap2It.txt (Zap2It page): 3 stations\n"
            "SiliconDust: no file read (" + sage + "/SiliconDust.txt: No such file or directory)\n"
            "Sage scan: " + sage + "/HDHomeRun 1013FADA Tuner 0-0-ATSC.frq (Sage scan file): 1 channel; "
            "HDHomeRun 1013FADA Tuner 0: provider 1981238176869 (" + source + " (1042)); "
            "passed over PredefinedDVBC.frq (Sage's channel table), PredefinedScan.frq (Sage's channel table), "
            "QAMScan-HDHomeRun 1013FADA Tuner 1.frq (Sage's QAM cache)\n"
            "Properties: " + sage + "/Sage.properties (Sage properties): 1 provider, 1 data source, 2 devices, "
            "1 with no guide provider, 1 physical lineup\n"
            "Data Source | Service Level | EPG Name | Provider ID\n"
            "1042 |  | " + source + " | 1981238176869\n"
            "Device Name & No | Provider ID | Tuning Mode | Tuning Plugin | Encoder Merit\n"
            "1: HDHomeRun 1013FADA Tuner 0 #0 | 1981238176869 | Air |  | \n"
            "2: Hauppauge WinTV 7164 TS Capture #2 # | no guide provider |  |  | \n"
            "Lineup audit of provider 1981238176869 (" + source + " (1042))\n"
            "Finding StnNum Sta Name Lineup Ovr PhyOvr Detail\n"
            "------- ------ -------- ------ --- ------ ------\n"
            "\n"
            "stations: 2, not in listing: 0, unavailable: 0, useless override: 0,\n"
            "shared numbers: 0, several numbers: 0\n");
  r = Cli({"--dir", sage, "--provider", "1", "lineup"});
  EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
            "chanxref-cli: unknown provider: 1; providers: 1981238176869 (" + source + " (1042))");

  // Sage's own files loaded by hand load as before, and say what they are.
  r = Cli({"--dir", sage, "--frq", sage + "/QAMScan-HDHomeRun 1013FADA Tuner 1.frq", "--frq",
           sage + "/PredefinedDVBC.frq", "files"});
  EXPECT_EQ(r.out.substr(r.out.find("Sage scan:"), r.out.find("Properties:") - r.out.find("Sage scan:")),
            "Sage scan: " + sage + "/PredefinedDVBC.frq (Sage scan file): 0 channels: Sage's channel table, not a "
            "tuner's scan\n");
  EXPECT_EQ(Cli({"--no-defaults", "--frq", sage + "/QAMScan-HDHomeRun 1013FADA Tuner 1.frq", "files"}).out,
            "Zap2It: no file read\nSiliconDust: no file read\nSage scan: " + sage +
                "/QAMScan-HDHomeRun 1013FADA Tuner 1.frq (Sage scan file): 2 channels: Sage's QAM cache, not a "
                "tuner's scan\nProperties: no file read\n");

  // Only Sage's own files: no scan is loaded, and the summary says why.
  const std::string own = temp_.Folder("own", {{"PredefinedDVBT.frq", ""}, {"QAMScan-X.frq", ""}});
  EXPECT_EQ(Cli({"--dir", own, "files"}).out,
            "Zap2It: no file read (" + own + "/Zap2It.txt: No such file or directory)\n"
            "SiliconDust: no file read (" + own + "/SiliconDust.txt: No such file or directory)\n"
            "Sage scan: no file read; passed over PredefinedDVBT.frq (Sage's channel table), QAMScan-X.frq (Sage's "
            "QAM cache)\n"
            "Properties: no file read (" + own + "/Sage.properties: No such file or directory)\n");

  // A properties file without devices lists none.
  r = Cli({"--dir", dir, "devices"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Device Name & No | Provider ID | Tuning Mode | Tuning Plugin | Encoder Merit\n");
}

// --sort and --provider name what they accept.
TEST_F(CliTest, UsageErrorsListTheAcceptedValues) {
  CliRun r = Cli({"--dir", dir, "--sort", "Name", "lineup"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
            "chanxref-cli: unknown sort column: Name; accepted: -1 to 6, \"StnNum\", \"Lineup\", \"Override\", "
            "\"Phy-Override\", \"Avail\", \"Sta Name\", \"Channel\", or a column name of the table formats "
            "(StnNum, Lineup, Override, PhyOverride, Avail, StaName, Channel)");
  r = Cli({"--dir", dir, "--provider", "TWC", "lineup"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "chanxref-cli: unknown provider: TWC; providers: P1 (DS1), P2");
  // The table formats' column names sort too, ignoring case.
  EXPECT_EQ(Cli({"--dir", dir, "--sort", "staname", "lineup"}).out,
            Cli({"--dir", dir, "--sort", "Sta Name", "lineup"}).out);
}

// The text format in the terminal's encoding: UTF-8 when the locale's
// character set is UTF-8 or --encoding says so, one character per byte of
// Windows-1252 so that the columns line up; the bytes as read otherwise.
// The machine formats are UTF-8 whatever the encoding.
TEST_F(CliTest, TextInTheTerminalsEncoding) {
  const std::string quebec = temp_.Folder(
      "quebec", {{"Zap2It.txt", Zap2ItPage({{"10436", "2.1", "T\xe9l\xe9-Qu\xe9" "bec"}, {"10437", "3", "\x80\x81\xff"}})},
                 {"Sage.properties", Properties("10,\xe9-1;12,2-1;")}});
  const std::string head = "Sta Name Channel StnNum\n-------- ------- ------\n";
  const std::string bytes = head + "T\xe9l\xe9-Qu\xe9" "bec" "     2.1" "  10436\n" "\x80\x81\xff     " "       3" "  10437\n";
  const std::string utf8 = head + "T\u00e9l\u00e9-Qu\u00e9" "bec" "     2.1" "  10436\n" "\u20ac\u0081\u00ff     " "       3" "  10437\n";
  const std::string csv = "StaName,Channel,StnNum\r\nT\u00e9l\u00e9-Qu\u00e9" "bec,2.1,10436\r\n\u20ac\u0081\u00ff,3,10437\r\n";
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const std::vector<Case> in_process = {
      {{"zap2it"}, bytes},
      {{"--encoding", "utf-8", "zap2it"}, utf8},
      {{"--encoding=windows-1252", "zap2it"}, bytes},
      {{"--encoding", "windows-1252", "--format", "csv", "zap2it"}, csv},
  };
  for (const Case& c : in_process) {
    std::vector<std::string> args = {"--dir", quebec};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(::testing::PrintToString(args));
    const CliRun r = Cli(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out);
  }
  // The built program takes its default from the locale, which "env -i"
  // sets for each run.
  struct BuiltCase {
    std::vector<std::string> locale;
    std::vector<std::string> options;
    std::string out;
  };
  const std::vector<BuiltCase> built = {
      {{"LC_ALL=C.UTF-8"}, {}, utf8},
      {{"LANG=ru_RU.UTF-8"}, {}, utf8},
      {{"LANG=C.UTF-8", "LC_CTYPE=C"}, {}, bytes},
      {{"LC_ALL=C"}, {}, bytes},
      {{}, {}, bytes},
      {{"LC_ALL=C.UTF-8"}, {"--encoding", "windows-1252"}, bytes},
  };
  for (const BuiltCase& c : built) {
    std::vector<std::string> args = {"-i"};
    args.insert(args.end(), c.locale.begin(), c.locale.end());
    args.push_back(CHANXREF_CLI_PATH);
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back("zap2it");
    SCOPED_TRACE(::testing::PrintToString(args));
    const CliRun r = test::RunProgram(quebec, "/usr/bin/env", args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.out);
  }
  // An error that quotes a file's bytes is in the same encoding.
  const CliRun r = Cli({"--dir", quebec, "--encoding", "utf-8", "--sort", "Override", "lineup"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "chanxref-cli: '\u00e9' is not a valid integer value\n");
  const CliRun unknown = Cli({"--dir", quebec, "--encoding", "latin1", "zap2it"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.err.substr(0, unknown.err.find('\n')),
            "chanxref-cli: unknown encoding: latin1; accepted: windows-1252, utf-8");
}

// The locale's character set by its name alone: the first of LC_ALL,
// LC_CTYPE and LANG that is set and not empty names it.
TEST(CliLocaleTest, Utf8ByTheNameOfTheLocale) {
  struct Case {
    const char *lc_all, *lc_ctype, *lang;
    bool utf8;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, false},
      {nullptr, nullptr, "xx_YY.UTF-8", true},
      {"", "", "xx_YY.UTF-8", true},
      {nullptr, "C.utf8", "C", true},
      {"C", "C.UTF-8", "C.UTF-8", false},
      {nullptr, "POSIX", "en_US.UTF-8", false},
      {"de_DE.ISO-8859-15@euro", nullptr, nullptr, false},
      {"sr_RS.UTF-8@latin", nullptr, nullptr, true},
      {"en_US.Utf_8", nullptr, nullptr, true},
      {"en_US", nullptr, nullptr, false},
      {"UTF-8", nullptr, nullptr, false},
      {"en_US.UTF-16", nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lc_all ? c.lc_all : "(unset)") + " " + (c.lc_ctype ? c.lc_ctype : "(unset)") + " " +
                 (c.lang ? c.lang : "(unset)"));
    EXPECT_EQ(LocaleIsUtf8(c.lc_all, c.lc_ctype, c.lang), c.utf8);
  }
}

// Names with accents in every encoding of the terminal: the loaded texts
// (Windows-1252) decoded under a UTF-8 locale, installed or not, or with
// --encoding utf-8, one character per byte so that the columns stay in line;
// the file names and the command line's words as their bytes, always; stderr
// in the same encoding as stdout.
TEST_F(CliTest, AccentedNamesInTheTerminalsEncoding) {
  const std::string videos = temp_.Folder(
      "Vid\xc3\xa9os",
      {{"Zap2It.txt", Zap2ItPage({{"10436", "2.1", "Qu\xe9" "bec"}, {"10437", "3", "\x80 TV"}})},
       {"Caf\xc3\xa9 0-0.frq", Frq("2")},
       {"Sage.properties", Crlf({"epg/channel_lineups/Vid\xe9otron=10436,2;",
                                 "mmc/encoders/31035317/100/0/provider_id=Vid\xe9otron",
                                 "mmc/encoders/31035317/video_capture_device_name=T\xe9l\xe9 Tuner",
                                 "mmc/encoders/31035317/video_capture_device_num=0"})}});
  struct Case {
    std::vector<std::string> environment, options;
    bool utf8;
  };
  const std::vector<Case> cases = {
      {{"LC_ALL=C"}, {}, false},
      {{}, {}, false},
      {{"LANG=xx_YY.UTF-8"}, {}, true},
      {{"LANG=C", "LC_CTYPE=xx_YY.utf8"}, {}, true},
      {{"LC_ALL=C.UTF-8", "LANG=C"}, {}, true},
      {{"LC_ALL=C"}, {"--encoding", "utf-8"}, true},
      {{"LANG=xx_YY.UTF-8"}, {"--encoding=windows-1252"}, false},
  };
  const std::string files = "Zap2It: " + videos + "/Zap2It.txt (Zap2It page): 2 stations\n"
                            "SiliconDust: no file read (" + videos + "/SiliconDust.txt: No such file or directory)\n"
                            "Sage scan: " + videos + "/Caf\xc3\xa9 0-0.frq (Sage scan file): 1 channel\n"
                            "Properties: " + videos + "/Sage.properties (Sage properties): 1 provider, "
                            "0 data sources, 1 device\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.environment) + " " + ::testing::PrintToString(c.options));
    const auto text = [&c](const std::string& windows1252, const std::string& utf8) {
      return c.utf8 ? utf8 : windows1252;
    };
    const auto run = [&](std::vector<std::string> args) {
      std::vector<std::string> line = {"-i"};
      line.insert(line.end(), c.environment.begin(), c.environment.end());
      line.push_back(CHANXREF_CLI_PATH);
      line.insert(line.end(), c.options.begin(), c.options.end());
      line.insert(line.end(), {"--dir", videos});
      line.insert(line.end(), args.begin(), args.end());
      return test::RunProgram(root, "/usr/bin/env", line);
    };
    CliRun r = run({"zap2it", "files"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Sta Name Channel StnNum\n-------- ------- ------\n" +
                         text("Qu\xe9" "bec  ", "Qu\u00e9" "bec  ") + "     2.1  10436\n" +
                         text("\x80 TV    ", "\u20ac TV    ") + "       3  10437\n" + files);
    if (c.utf8) {
      // Each line of the table is as many characters long as its header.
      std::istringstream lines(r.out);
      for (std::string line; std::getline(lines, line) && !line.starts_with("Zap2It:");) {
        EXPECT_EQ(std::count_if(line.begin(), line.end(), [](char b) { return (b & 0xC0) != 0x80; }), 23) << line;
      }
    }
    r = run({"fixes"});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "No capture device is named like Caf\xc3\xa9 0-0.frq: pick the provider of the tuner that "
                     "scanned it. Providers and their devices: " +
                         text("Vid\xe9otron: T\xe9l\xe9 Tuner (T\xe9l\xe9 Tuner-0-*.frq)",
                              "Vid\u00e9otron: T\u00e9l\u00e9 Tuner (T\u00e9l\u00e9 Tuner-0-*.frq)") +
                         ".\n");
    r = run({"--provider", "Vid\xc3\xa9o", "lineup"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "chanxref-cli: unknown provider: Vid\xc3\xa9o; providers: " +
                         text("Vid\xe9otron", "Vid\u00e9otron") + "\n" + kTryHelp);
  }
}

// The fixes' title quotes the scan file that names the provider's device:
// the device's name is a loaded text, the file's name its own bytes, here
// Windows-1252 ones as Sage's device names give them; JSON, which must be
// UTF-8, decodes them.
TEST_F(CliTest, FixesTitleQuotesTheScanFileAsItsBytes) {
  const std::string tuner = temp_.Folder(
      "tuner", {{"Zap2It.txt", kZap2It},
                {"T\xe9l\xe9 Tuner-0-0.frq", Frq("2")},
                {"Sage.properties", Crlf({"epg/channel_lineups/Vid\xe9otron=10,2;",
                                          "mmc/encoders/31035317/100/0/provider_id=Vid\xe9otron",
                                          "mmc/encoders/31035317/video_capture_device_name=T\xe9l\xe9 Tuner",
                                          "mmc/encoders/31035317/video_capture_device_num=0"})}});
  const std::string rest = " Tuner-0-0.frq is named after; no data source serves it, so Sage tunes nothing for it";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"windows-1252", "Fixes for provider Vid\xe9otron: the provider of T\xe9l\xe9 Tuner, which T\xe9l\xe9" + rest},
      {"utf-8", "Fixes for provider Vid\u00e9otron: the provider of T\u00e9l\u00e9 Tuner, which T\xe9l\xe9" + rest},
  };
  for (const auto& [encoding, title] : cases) {
    const CliRun r = Cli({"--dir", tuner, "--encoding", encoding, "fixes"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), title);
  }
  const CliRun json = Cli({"--dir", tuner, "--format", "json", "fixes"});
  EXPECT_NE(json.out.find("\"title\":\"Fixes for provider Vid\u00e9otron: the provider of T\u00e9l\u00e9 Tuner, "
                          "which T\u00e9l\u00e9" + rest + "\""),
            std::string::npos)
      << json.out;
}

// The machine formats are UTF-8 whatever the terminal: file names as their
// bytes where they are UTF-8, decoded as the loaded texts where they are not.
TEST_F(CliTest, FileNamesInTheMachineFormats) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Vid\xc3\xa9os.txt", "Vid\u00e9os.txt"},
      {"Vid\xe9os.txt", "Vid\u00e9os.txt"},
      {"\x80.txt", "\u20ac.txt"},
  };
  for (const auto& [name, shown] : cases) {
    SCOPED_TRACE(name);
    WriteFile(root + "/" + name, kZap2It);
    CliRun r = Cli({"--no-defaults", "--zap2it", root + "/" + name, "--format", "csv", "files"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find("\r\nSiliconDust")),
              "Slot,File,Format,Records,Diagnosis,PassedOver,Device\r\nZap2It," + root + "/" + shown +
                  ",Zap2It page,3 stations,,,");
    r = Cli({"--no-defaults", "--zap2it", root + "/" + name, "--format", "json", "files"});
    EXPECT_NE(r.out.find("\"File\":\"" + root + "/" + shown + "\""), std::string::npos) << r.out;
  }
}

// The program passes RunCli's status out and reads the current folder when
// no --dir is given.
TEST_F(CliTest, BuiltProgram) {
  // In the C locale, whose text is the bytes as read.
  auto run = [this](std::vector<std::string> args) {
    args.insert(args.begin(), {"LC_ALL=C", CHANXREF_CLI_PATH});
    return test::RunProgram(dir, "/usr/bin/env", args);
  };
  CliRun r = run({"zap2it"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kZap2ItOut);
  r = run({"--no-defaults", "zap2it"});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, kZap2ItNotice);
  r = run({"--frq", "/no/such/folder/x.frq", "--sort", "9", "remap"});
  EXPECT_EQ(r.status, 2);
  // A folder is no file: its line, the views, and 1 at the end.
  r = run({"--properties", ".", "zap2it", "lineup"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, kZap2ItOut);
  EXPECT_EQ(r.err, "chanxref-cli: .: Is a directory\n" + kPropertiesNotice);
}

}  // namespace
}  // namespace chanxref
