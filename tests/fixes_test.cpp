// The fixes view on a small folder in Sage's own layout, one station for
// each action and each form of value: the whole table, the line to paste,
// the refusals, and the round trip (the line applied to a copy of
// Sage.properties makes every row that had a value "keep", and leaves every
// other row's action as it was).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/loading/loading.h"
#include "core/reports/fixes_report.h"
#include "core/state/state.h"
#include "core/tables/text_pane.h"
#include "core/view_list.h"
#include "tests/state_fixtures.h"

namespace chanxref {
namespace {

using test::Cli;
using test::CliRun;
using test::Crlf;

// The guide: stations 101 to 112. KJJJ is two stations on one number, so
// its channel matches ambiguously; 105 is not received; 108 is not in the
// provider's lineup.
std::string Guide() {
  return test::Zap2ItPage({
      {"101", "2.1", "KAAA"},  {"102", "4.1", "KBBB"},  {"103", "5.1", "KCCC"},  {"104", "7.1", "KDDD"},
      {"105", "9.1", "KEEE"},  {"106", "11.1", "KFFF"}, {"107", "11.1", "KGGG"}, {"108", "13.1", "KHHH"},
      {"110", "15.1", "KJJJ"}, {"111", "15.1", "KJJJ"}, {"112", "16.1", "KLLL"},
  });
}

// The scan over the air: KDDD on two RF channels, 11-1 twice (KGGG first,
// then KFFF), and KLLL without a virtual channel (major 0).
const std::vector<std::vector<std::string>> kChannels = {
    // index, major, minor, prog, phy, name
    {"1", "2", "1", "1", "30", "KAAA"},  {"2", "4", "1", "1", "31", "KBBB"},  {"3", "5", "1", "1", "32", "KCCC"},
    {"4", "7", "1", "1", "33", "KDDD"},  {"5", "7", "1", "1", "34", "KDDD"},  {"6", "11", "1", "1", "20", "KGGG"},
    {"7", "11", "1", "3", "21", "KFFF"}, {"8", "13", "1", "1", "22", "KHHH"}, {"9", "15", "1", "1", "23", "KJJJ"},
    {"10", "0", "5", "5", "24", "KLLL"},
};

std::string Frq(const std::string& type = "ATSC") {
  std::vector<std::string> lines = {"VERSION 3.0, country:1", "TYPE " + type, "# Tuner 0"};
  for (const auto& c : kChannels) {
    lines.push_back("CH:" + c[0] + " major:" + c[1] + " minor:" + c[2] + " prog:" + c[3] + " phy:" + c[4] +
                    " frq:57000000 #:" + c[5]);
  }
  return Crlf(lines);
}

std::string Programs() {
  std::vector<std::string> lines;
  for (const auto& c : kChannels) {
    lines.insert(lines.end(), {"<Program>", "<PhysicalChannel>" + c[4] + "</PhysicalChannel>",
                               "<ProgramNumber>" + c[3] + "</ProgramNumber>",
                               "<GuideNumber>" + c[1] + "." + c[2] + "</GuideNumber>",
                               "<GuideName>" + c[5] + "</GuideName>", "</Program>"});
  }
  return Crlf(lines);
}

// Provider 1000 of the device "Tuner" #0: a lineup, a physical lineup and
// physical overrides, right (103 after the round trip), wrong (103: no such
// line), onto another station's channel (104) and onto an ambiguous one
// (110).
std::string Properties(const std::string& extra = "") {
  return "#Sage Preferences\n#Tue Dec 16 18:42:17 EST 2025\n"
         "epg/channel_lineups/1000=101,2-1;102,4-1;103,5-1;104,7-1;105,9-1;106,11-1;107,11-1;110,15-1;112,16-1;\n"
         "epg/channel_lineups/2000=108,13;\n"
         "epg/lineup_physical_overrides/1000=103,32-5-2;104,31-4-1;110,23-15-1;\n"
         "epg/physical_channel_lineups/1000=102,31-4-1;106,21-11-1;\n"
         "epg_data_sources/7/epg_name=Antenna\\: test\n"
         "epg_data_sources/7/provider_id=1000\n"
         "epg_data_sources/7/unavailable_stations=105,\n"
         "epg_data_sources/8/epg_name=Cable\n"
         "epg_data_sources/8/provider_id=2000\n" +
         extra +
         "mmc/encoders/11/100/0/provider_id=2000\n"
         "mmc/encoders/11/video_capture_device_name=Cable Box\n"
         "mmc/encoders/11/video_capture_device_num=1\n"
         "mmc/encoders/12/100/0/provider_id=1000\n"
         "mmc/encoders/12/100/0/tuning_mode=Air\n"
         "mmc/encoders/12/video_capture_device_name=Tuner\n"
         "mmc/encoders/12/video_capture_device_num=0\n"
         "zzz=true\n";
}

const std::string kStripping = "mmc/remove_non_numeric_characters_from_channel_change_strings=true\n";

class FixesTest : public test::StateTest {
 protected:
  std::string Folder(const std::string& name, const std::string& properties, const std::string& frq = Frq()) {
    return temp_.Folder(name, {{"Zap2It.txt", Guide()},
                               {"SiliconDust.txt", Programs()},
                               {"Tuner-0-ATSC.frq", frq},
                               {"Sage.properties", properties}});
  }
  // Action and value of every row, by station number and channel.
  static std::map<std::string, std::pair<std::string, std::string>> Actions(const CliRun& run) {
    std::map<std::string, std::pair<std::string, std::string>> actions;
    const nlohmann::json json = nlohmann::json::parse(run.out);
    for (const auto& row : json["rows"]) {
      actions[row["StnNum"].get<std::string>() + " " + row["ShouldBe"].get<std::string>()] = {
          row["Action"].get<std::string>(), row["Value"].get<std::string>()};
    }
    return actions;
  }
  test::TempDir temp_;
};

TEST_F(FixesTest, EveryAction) {
  const std::string dir = Folder("sage", Properties());
  const CliRun run = Cli({"--dir", dir, "fixes"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "Fixes for provider 1000 (Antenna: test (7)): the provider of Tuner, which Tuner-0-ATSC.frq is named after\n"
            "StnNum Station Lineup Tunes   From              Lands on                                Should be      Rule               Action        Value  Detail\n"
            "------ ------- ------ ------- ----------------- --------------------------------------- -------------- ------------------ ------------- ------ ------\n"
            "   101 KAAA       2-1 2-1     lineup number     30-2-1                                  30-2-1         name+num           keep\n"
            "   102 KBBB       4-1 31-4-1  physical lineup   31-4-1                                  31-4-1         name+num           keep\n"
            "   103 KCCC       5-1 32-5-2  physical override no channel: standard frequency of RF 32 32-5-1         name+num           change        32-5-1\n"
            "   104 KDDD       7-1 31-4-1  physical override 31-4-1                                  33-7-1, 34-7-1 name+num, name+num ambiguous            it is on several channels: choose one\n"
            "   105 KEEE       9-1 9-1     lineup number     no channel: standard frequency of RF 2                                    no channel           not received, or the match failed\n"
            "   106 KFFF      11-1 21-11-1 physical lineup   20-11-1                                 21-11-1        name+num           set           21*3\n"
            "   107 KGGG      11-1 11-1    lineup number     20-11-1                                 20-11-1        name+num           keep\n"
            "   110 KJJJ      15-1 23-15-1 physical override 23-15-1                                 23-15-1        name+num           ambiguous            23-15-1 or 111 15.1\n"
            "   112 KLLL      16-1 16-1    lineup number     no channel: standard frequency of RF 2  24-0-5         name               set           24-0-5\n"
            "   108 KHHH              -       -                 -                                    22-13-1        name+num           not in lineup        add it to this lineup at the guide service, then update Sage's guide\n"
            "\n"
            "keep: 3, set: 2, change: 1, ambiguous: 2, not in lineup: 1, no channel: 1\n"
            "\n"
            "The line to paste into Sage.properties:\n"
            "epg/lineup_physical_overrides/1000=103,32-5-1;104,31-4-1;110,23-15-1;106,21*3;112,24-0-5;\n"
            "To apply it: stop Sage (it reads Sage.properties once when it starts and writes it back\n"
            "from memory, so an edit made while it runs is lost); back up Sage.properties on the\n"
            "server, not on a client; replace the line that starts with\n"
            "epg/lineup_physical_overrides/1000= with this one, or add it;\n"
            "keep zzz=true as the last line; start Sage. Or type each value in Sage's channel\n"
            "setup: the station's channel, \"Remap Physical Channel #\". This changes only what\n"
            "Sage tunes for these stations, not the guide's channel numbers.\n");
  const CliRun line = Cli({"--dir", dir, "--format", "properties", "fixes"});
  EXPECT_EQ(line.status, 0);
  EXPECT_EQ(line.out, "epg/lineup_physical_overrides/1000=103,32-5-1;104,31-4-1;110,23-15-1;106,21*3;112,24-0-5;\n");
  const nlohmann::json json = nlohmann::json::parse(Cli({"--dir", dir, "--format", "json", "fixes"}).out);
  EXPECT_EQ(json["fix_line"], "epg/lineup_physical_overrides/1000=103,32-5-1;104,31-4-1;110,23-15-1;106,21*3;112,24-0-5;");
  EXPECT_EQ(json["rows"][4]["Tunes"], "9-1");
  EXPECT_EQ(json["rows"][9]["Tunes"], nullptr);
  // The machine formats name the provider the fixes are of: the scan's
  // device's, although none is selected.
  const CliRun none_selected = Cli({"--dir", dir, "--provider-index", "-1", "--format", "json", "fixes"});
  EXPECT_EQ(nlohmann::json::parse(none_selected.out)["provider"], "1000");
}

// Every row is counted once, under its action, in the action's own words
// (snake_case in JSON); every action has its count, 0 included.
TEST_F(FixesTest, TheSummaryCountsTheRows) {
  const CliRun run = Cli({"--dir", Folder("sage", Properties()), "--format", "json", "fixes"});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json json = nlohmann::json::parse(run.out);
  std::map<std::string, std::int64_t> rows;
  for (const auto& row : json["rows"]) {
    std::string action = row["Action"].get<std::string>();
    std::replace(action.begin(), action.end(), ' ', '_');
    ++rows[action];
  }
  std::map<std::string, std::int64_t> summary;
  std::int64_t total = 0;
  for (const auto& [key, count] : json["summary"].items()) {
    summary[key] = count.get<std::int64_t>();
    total += summary[key];
  }
  EXPECT_EQ(total, static_cast<std::int64_t>(json["rows"].size()));
  std::map<std::string, std::int64_t> expected = rows;
  for (const FixActionName& action : kFixActions) {
    std::string key(action.name);
    std::replace(key.begin(), key.end(), ' ', '_');
    expected.emplace(key, 0);
  }
  EXPECT_EQ(summary, expected);
  EXPECT_EQ(rows.size(), std::size(kFixActions)) << "the fixture shows every action";
}

// Each row's mark says what the line to paste does about it: nothing
// (keep), a fix it carries (set, change), or nothing, the row being left to
// the user (ambiguous, no channel, not in lineup); the table counts the
// line's entries, the provider's overrides with the changes among them.
TEST_F(FixesTest, RowsAreMarkedByWhatTheLineDoes) {
  const std::string dir = Folder("marks", Properties());
  for (const StartupFile& file : StartupFiles(dir)) ASSERT_TRUE(LoadStartupFile(file, InFolder(dir, file.name)));
  LinesPane pane;
  const std::optional<Table> fixes = ShowView(ViewId::Fixes, pane, ProviderContext(-1));
  ASSERT_TRUE(fixes.has_value());
  const std::map<std::string_view, RowMark> marks = {
      {"keep", RowMark::Clean},        {"set", RowMark::Fix},           {"change", RowMark::Fix},
      {"ambiguous", RowMark::Conflict}, {"no channel", RowMark::Conflict}, {"not in lineup", RowMark::Conflict}};
  std::set<std::string_view> seen;
  for (std::size_t r = 0; r < fixes->RowCount(); ++r) {
    const std::string_view action = fixes->Cell(r, 8);
    seen.insert(action);
    EXPECT_EQ(fixes->Mark(r), marks.at(action)) << r << " " << action;
  }
  EXPECT_EQ(seen.size(), marks.size());
  EXPECT_EQ(fixes->fix_line_entries, 5u);  // 103, 104, 110 changed or kept, 106 and 112 new
}

// With tune strings stripped to their digits, "21*3" would tune 213: the
// value is the channel's index.
TEST_F(FixesTest, IndexWhereSageStripsTheStar) {
  const CliRun run = Cli({"--dir", Folder("strip", Properties(kStripping)), "--format", "json", "fixes"});
  const nlohmann::json json = nlohmann::json::parse(run.out);
  EXPECT_EQ(json["rows"][5]["Value"], "7");
  EXPECT_EQ(json["rows"][5]["Detail"], "the channel's CH: index: a rescan renumbers it");
  EXPECT_EQ(json["fix_line"], "epg/lineup_physical_overrides/1000=103,32-5-1;104,31-4-1;110,23-15-1;106,7;112,24-0-5;");
}

// On a cable scan the tuner finds "P-A-B" on its RF channel P, so the
// physical lineup's 21-11-1 is KFFF's own channel, not KGGG's 11-1.
TEST_F(FixesTest, CableScanLooksUpTheRfChannel) {
  const CliRun run = Cli({"--dir", Folder("cable", Properties(), Frq("QAM")), "--format", "json", "fixes"});
  using Action = std::pair<std::string, std::string>;
  EXPECT_EQ(Actions(run), (std::map<std::string, Action>{{"101 30-2-1", {"keep", ""}},
                                                          {"102 31-4-1", {"keep", ""}},
                                                          {"103 32-5-1", {"change", "32-5-1"}},
                                                          {"104 33-7-1, 34-7-1", {"ambiguous", ""}},
                                                          {"105 ", {"no channel", ""}},
                                                          {"106 21-11-1", {"keep", ""}},
                                                          {"107 20-11-1", {"keep", ""}},
                                                          {"108 22-13-1", {"not in lineup", ""}},
                                                          {"110 23-15-1", {"ambiguous", ""}},
                                                          {"112 24-0-5", {"set", "24-0-5"}}}));
  EXPECT_EQ(nlohmann::json::parse(run.out)["fix_line"],
            "epg/lineup_physical_overrides/1000=103,32-5-1;104,31-4-1;110,23-15-1;112,24-0-5;");
}

// The printed line, pasted into a copy of Sage.properties as the view says,
// makes every row that had a value "keep"; every other row keeps its action.
TEST_F(FixesTest, RoundTrip) {
  for (const std::string& extra : {std::string(), kStripping}) {
    SCOPED_TRACE(extra);
    const std::string dir = Folder(extra.empty() ? "before" : "before-stripped", Properties(extra));
    const CliRun before = Cli({"--dir", dir, "--format", "json", "fixes"});
    const std::string line = Cli({"--dir", dir, "--format", "properties", "fixes"}).out;
    ASSERT_FALSE(line.empty());
    std::string properties = test::ReadFile(dir + "/Sage.properties");
    const std::string key = line.substr(0, line.find('=') + 1);
    const std::size_t at = properties.find("\n" + key) + 1;
    properties.replace(at, properties.find('\n', at) + 1 - at, line);
    const std::string after_dir = Folder(extra.empty() ? "after" : "after-stripped", properties);
    const CliRun after = Cli({"--dir", after_dir, "--format", "json", "fixes"});
    std::map<std::string, std::pair<std::string, std::string>> expected = Actions(before);
    for (auto& [row, action] : expected) {
      if (!action.second.empty()) action = {"keep", ""};
    }
    EXPECT_EQ(Actions(after), expected);
    EXPECT_EQ(nlohmann::json::parse(after.out)["fix_line"], nullptr);
    EXPECT_EQ(Cli({"--dir", after_dir, "--format", "properties", "fixes"}).out, "");
    EXPECT_NE(Cli({"--dir", after_dir, "fixes"}).out.find("\n\nnothing to change\n"),
              std::string::npos);
  }
}

TEST_F(FixesTest, ProviderAndRefusals) {
  const std::string dir = Folder("refuse", Properties());
  // Chosen, the provider says so; without the device's scan and none
  // chosen, the view refuses and lists the providers with their devices.
  CliRun run = Cli({"--dir", dir, "--provider", "2000", "fixes"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "Fixes for provider 2000 (Cable (8)): as chosen");
  const std::string other = temp_.Write("Other-0-ATSC.frq", Frq());
  run = Cli({"--dir", dir, "--frq", other, "fixes", "zap2it"});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err,
            "No capture device is named like Other-0-ATSC.frq: pick the provider of the tuner that scanned it. "
            "Providers and their devices: 1000 (Antenna: test (7)): Tuner (Tuner-0-*.frq); 2000 (Cable (8)): "
            "Cable Box (Cable Box-1-*.frq).\n");
  EXPECT_EQ(run.out.substr(0, 24), "Sta Name Channel StnNum\n");
  run = Cli({"--no-defaults", "--properties", dir + "/Sage.properties", "fixes"});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err, "You must first identify the Zap2It text file and the Sage scan file.\n");
  EXPECT_EQ(Cli({"--dir", dir, "--format", "csv", "fixes", "zap2it"}).status, 2);
  EXPECT_EQ(Cli({"--dir", dir, "--format", "properties", "zap2it"}).status, 2);
}

// A scan whose lines the fixes and the match report read as Sage reads
// them: WIVB's line with its fields out of order is 39-4-1, and its copy
// without "phy:" is no channel of it; WKBW has only a line without "phy:",
// which shows as its own text; the programs without a name, or with an
// empty one, match neither the station without a name nor the one with an
// empty name.
class SagesReadingTest : public FixesTest {
 protected:
  std::string Folder() {
    const std::string guide = Crlf({
        "<html>",
        "<tr><td><a href=\"/l?stnNum=201&channel=4.1\">x</a></td>", "<td class=\"zc-st-c\">WIVB</td>",
        "<tr><td><a href=\"/l?stnNum=203&channel=6.1\">x</a></td>", "<td class=\"zc-st-c\"></td>",
        "<tr><td><a href=\"/l?stnNum=204&channel=7.1\">x</a></td>", "<td class=\"zc-st-c\">WKBW</td>",
        "<tr><td><a href=\"/l?stnNum=202&channel=2.1\">x</a></td>",
    });
    const auto program = [](const std::string& phy, const std::string& prog, const std::string& number,
                            const std::string& name_line) {
      return std::vector<std::string>{"<Program>", "<PhysicalChannel>" + phy + "</PhysicalChannel>",
                                      "<ProgramNumber>" + prog + "</ProgramNumber>",
                                      "<GuideNumber>" + number + "</GuideNumber>", name_line, "</Program>"};
    };
    std::vector<std::string> programs = program("39", "1", "4.1", "<GuideName>WIVB</GuideName>");
    for (const auto& more : {program("40", "3", "9.1", ""), program("41", "2", "8.1", "<GuideName></GuideName>")}) {
      programs.insert(programs.end(), more.begin(), more.end());
    }
    const std::string frq = Crlf({
        "VERSION 3.0, country:1",
        "TYPE ATSC",
        "CH:1 minor:1 major:4 prog:1 phy:39 frq:623000000 #:WIVB",
        "CH:2 major:4 minor:1 prog:1 frq:623000000 #:WIVB",
        "CH:3 major:9 minor:1 prog:3 phy:40 frq:629000000 #:DTV-40-3",
        "CH:4 major:8 minor:1 prog:2 phy:41 frq:635000000 #:DTV-41-2",
        "CH:5 major:7 minor:1 prog:1 frq:641000000 #:WKBW",
    });
    // WIVB's physical lineup names a channel the scan lacks.
    const std::string properties =
        "epg/channel_lineups/1000=201,4-1;202,2-1;203,6-1;204,7-1;\n"
        "epg/physical_channel_lineups/1000=201,39-4-2;\n"
        "epg_data_sources/7/epg_name=Antenna\n"
        "epg_data_sources/7/provider_id=1000\n"
        "mmc/encoders/12/100/0/provider_id=1000\n"
        "mmc/encoders/12/video_capture_device_name=Tuner\n"
        "mmc/encoders/12/video_capture_device_num=0\n";
    return temp_.Folder("reading", {{"Zap2It.txt", guide},
                                    {"SiliconDust.txt", Crlf(programs)},
                                    {"Tuner-0-ATSC.frq", frq},
                                    {"Sage.properties", properties}});
  }
};

TEST_F(SagesReadingTest, MatchReport) {
  const CliRun run = Cli({"--dir", Folder(), "matches"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "Channel                      Prog                      Name  No. Station   Ch StnNum Rule     Detail\n"
            "---------------------------- ------------------------- ---- ---- ------- ---- ------ -------- ------\n"
            "39-4-1                       39-1                      WIVB  4.1 WIVB     4.1    201 name+num\n"
            "2 major:4 minor:1 prog:1-4-1 2 major:4 minor:1 prog:1-    -    - WIVB     4.1    201 number   Sage skips this line: no phy; remap view: none\n"
            "40-9-1                       40-3                         -  9.1    -       -      - none     map by hand\n"
            "41-8-1                       41-2                            8.1    -       -      - none     map by hand\n"
            "5 major:7 minor:1 prog:1-7-1 5 major:7 minor:1 prog:1-    -    - WKBW     7.1    204 number   Sage skips this line: no phy; remap view: none\n"
            "\n"
            "channels: 5, name: 0, name+num: 1, name+DT: 0, name+DT+num: 0, callsign: 0,\n"
            "callsign+num: 0, number: 2, none: 2, ambiguous: 0, not as remap view: 4\n");
}

TEST_F(SagesReadingTest, Fixes) {
  const CliRun run = Cli({"--dir", Folder(), "fixes"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.substr(0, run.out.find("\nThe line to paste")),
            "Fixes for provider 1000 (Antenna (7)): the provider of Tuner, which Tuner-0-ATSC.frq is named after\n"
            "StnNum Station Lineup Tunes  From            Lands on                                Should be                    Rule     Action     Value  Detail\n"
            "------ ------- ------ ------ --------------- --------------------------------------- ---------------------------- -------- ---------- ------ ------\n"
            "   201 WIVB       4-1 39-4-2 physical lineup no channel: standard frequency of RF 39 39-4-1                       name+num set        39-4-1\n"
            "   202    -       2-1 2-1    lineup number   no channel: standard frequency of RF 2                                        no channel        not received, or the match failed\n"
            "   203            6-1 6-1    lineup number   no channel: standard frequency of RF 2                                        no channel        not received, or the match failed\n"
            "   204 WKBW       7-1 7-1    lineup number   no channel: standard frequency of RF 2  5 major:7 minor:1 prog:1-7-1 number   no channel        Sage skips this line: no phy\n"
            "\n"
            "keep: 0, set: 1, change: 0, ambiguous: 0, not in lineup: 0, no channel: 3\n");
  EXPECT_EQ(Cli({"--dir", Folder(), "--format", "properties", "fixes"}).out,
            "epg/lineup_physical_overrides/1000=201,39-4-1;\n");
}

}  // namespace
}  // namespace chanxref
