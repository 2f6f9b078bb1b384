// The machine formats: Windows-1252 decoding, each format's escaping of
// hostile values, whole tables, and --format in chanxref-cli.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/state/state.h"
#include "core/tables/table_model.h"
#include "core/view_list.h"
#include "core/text/windows1252.h"
#include "tests/state_fixtures.h"

using namespace std::string_literals;

namespace chanxref {
namespace {

TEST(Windows1252Test, EveryByteDecodes) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"abc", "abc"},
      {"\0\x01\x7F"s, "\0\x01\x7F"s},
      {"\x80", "\xE2\x82\xAC"},                  // euro sign
      {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},  // undefined: C1 controls
      {"\x85\x91\x92\x99", "\xE2\x80\xA6\xE2\x80\x98\xE2\x80\x99\xE2\x84\xA2"},
      {"\x83\x9F", "\xC6\x92\xC5\xB8"},
      {"\xA0\xE9\xFF", "\xC2\xA0\xC3\xA9\xC3\xBF"},
      // Runs of ASCII longer than a word, a byte above it on either side of
      // a word's end.
      {"abcdefg\xE9hijklmnopqrstuvw", "abcdefg\xC3\xA9hijklmnopqrstuvw"},
      {"abcdefgh\xE9ijklmnopqrstuvwx\x80", "abcdefgh\xC3\xA9ijklmnopqrstuvwx\xE2\x82\xAC"},
  };
  for (const auto& [bytes, utf8] : cases) EXPECT_EQ(Windows1252ToUtf8(bytes), utf8);
  // Every byte, at every place in a word, as its code point in UTF-8.
  std::string all, expected;
  for (int round = 0; round < 9; ++round) {
    for (int b = 0; b < 256; ++b) {
      all += static_cast<char>(b);
      AppendUtf8(expected, Windows1252Table()[static_cast<std::size_t>(b)]);
    }
    all += 'x';
    expected += 'x';
  }
  EXPECT_EQ(Windows1252ToUtf8(all), expected);
  for (std::size_t at = 0; at < 40; ++at) {
    std::string text(40, 'a');
    EXPECT_TRUE(IsAscii(text));
    text[at] = '\x80';
    EXPECT_FALSE(IsAscii(text)) << at;
  }
  EXPECT_TRUE(nlohmann::json::accept(nlohmann::json(Windows1252ToUtf8(all)).dump()));
}

// One hostile cell in column "v" of a one-row table, beside a plain "x":
// the field each format writes for it (JSON: the string literal).
struct EscapeCase {
  const char* name;
  std::string cell;
  std::string tsv;
  std::string csv;
  std::string json;
};

TEST(FormatsTest, EachFormatEscapesHostileValues) {
  const std::vector<EscapeCase> cases = {
      {"Plain", "abc", "abc", "abc", R"("abc")"},
      {"Empty", "", "", "", R"("")"},
      {"Placeholder", "   -", "   -", "   -", R"("   -")"},
      {"Quote", "a\"b", "a\"b", "\"a\"\"b\"", R"("a\"b")"},
      {"OnlyQuotes", "\"\"", "\"\"", "\"\"\"\"\"\"", R"("\"\"")"},
      {"Comma", "a,b", "a,b", "\"a,b\"", R"("a,b")"},
      {"Tab", "a\tb", "a\\tb", "a\tb", R"("a\tb")"},
      {"Lf", "a\nb", "a\\nb", "\"a\nb\"", R"("a\nb")"},
      {"Cr", "a\rb", "a\\rb", "\"a\rb\"", R"("a\rb")"},
      {"CrLf", "a\r\n", "a\\r\\n", "\"a\r\n\"", R"("a\r\n")"},
      {"Backslash", "a\\b\\", "a\\\\b\\\\", "a\\b\\", R"("a\\b\\")"},
      {"EscapeLookalike", "\\t", "\\\\t", "\\t", R"("\\t")"},
      {"Nul", "a\0b"s, "a\\0b", "a\0b"s, R"("a\u0000b")"},
      {"Control", "\x01\x1F\x7F", "\x01\x1F\x7F", "\x01\x1F\x7F", "\"\\u0001\\u001f\x7F\""},
      {"Euro", "\x80", "\xE2\x82\xAC", "\xE2\x82\xAC", "\"\xE2\x82\xAC\""},
      {"Undefined", "\x81", "\xC2\x81", "\xC2\x81", "\"\xC2\x81\""},
      {"HighLatin1", "\xE9\xFF", "\xC3\xA9\xC3\xBF", "\xC3\xA9\xC3\xBF", "\"\xC3\xA9\xC3\xBF\""},
      {"AllAtOnce", "\"q\",\t\r\n\\\0\x93"s, "\"q\",\\t\\r\\n\\\\\\0\xE2\x80\x9C",
       "\"\"\"q\"\",\t\r\n\\\0\xE2\x80\x9C\""s, R"("\"q\",\t\r\n\\\u0000)" "\xE2\x80\x9C\""},
  };
  for (const EscapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Table table({"v", "w"});
    table.view = "t";
    table.AddRow({c.cell, "x"});
    std::string tsv, csv, json;
    AppendTsv(table, tsv);
    AppendCsv(table, csv);
    AppendJson(table, json);
    EXPECT_EQ(tsv, "v\tw\n" + c.tsv + "\tx\n");
    EXPECT_EQ(csv, "v,w\r\n" + c.csv + ",x\r\n");
    EXPECT_EQ(json, R"({"view":"t","columns":["v","w"],"rows":[{"v":)" + c.json + R"(,"w":"x"}]})" "\n");
    const auto parsed = nlohmann::json::parse(json);
    EXPECT_EQ(parsed["rows"][0]["v"].get<std::string>(), Windows1252ToUtf8(c.cell));
  }
}

TEST(FormatsTest, WholeTables) {
  Table table({"A", "B"});
  table.view = "matches";
  table.AddRow({"1", "x y"});
  table.AddRow({"", "2"});
  table.summary = {{"Sage channels", 2}, {"name+DT+num", 0}, {"not as remap view", 1}};
  std::string out;
  AppendTable(table, TableFormat::Tsv, out);
  EXPECT_EQ(out, "A\tB\n1\tx y\n\t2\n");
  EXPECT_EQ(CsvText(table), "A,B\r\n1,x y\r\n,2\r\n");
  out.clear();
  AppendTable(table, TableFormat::Json, out);
  EXPECT_EQ(out, R"({"view":"matches","columns":["A","B"],"rows":[{"A":"1","B":"x y"},{"A":"","B":"2"}],)"
                 R"("summary":{"sage_channels":2,"name_dt_num":0,"not_as_remap_view":1}})" "\n");
  // A table of one provider names it on every line of TSV and CSV, once in
  // JSON; null when none was chosen.
  table.provider = "P\xE9,1";
  table.summary.clear();
  out.clear();
  AppendTable(table, TableFormat::Tsv, out);
  EXPECT_EQ(out, "Provider\tA\tB\nP\xC3\xA9,1\t1\tx y\nP\xC3\xA9,1\t\t2\n");
  EXPECT_EQ(CsvText(table), "Provider,A,B\r\n\"P\xC3\xA9,1\",1,x y\r\n\"P\xC3\xA9,1\",,2\r\n");
  out.clear();
  AppendTable(table, TableFormat::Json, out);
  EXPECT_EQ(out, R"({"view":"matches","provider":"P)" "\xC3\xA9" R"(,1","columns":["A","B"],"rows":[{"A":"1","B":"x y"},{"A":"","B":"2"}]})" "\n");
  table.provider = "";
  out.clear();
  AppendTable(table, TableFormat::Json, out);
  EXPECT_EQ(out.substr(0, out.find(",\"columns\"")), R"({"view":"matches","provider":null)");
  out.clear();
  Table empty({"StaName"});
  empty.view = "zap2it";
  AppendTable(empty, TableFormat::Json, out);
  EXPECT_EQ(out, "{\"view\":\"zap2it\",\"columns\":[\"StaName\"],\"rows\":[]}\n");
  out.clear();
  AppendTable(table, TableFormat::Text, out);
  EXPECT_EQ(out, "");
}

// A missing cell reads as empty and shows as the placeholder; a row with
// one is unmatched unless its view marked it otherwise.
TEST(FormatsTest, MissingCellsAndRowMarks) {
  Table table({"a", "b"});
  table.AddRow({"x", std::nullopt});
  table.AddRow({"", "y"});
  table.AddRow({std::nullopt, "z"});
  table.SetMark(2, RowMark::Conflict);
  EXPECT_TRUE(table.Missing(0, 1));
  EXPECT_FALSE(table.Missing(1, 0));
  EXPECT_EQ(table.Cell(0, 1), "");
  EXPECT_EQ(Shown(table.At(0, 1)), "   -");
  EXPECT_EQ(table.Row(2), (std::vector<std::string>{"   -", "z"}));
  EXPECT_EQ(table.Mark(0), RowMark::Unmatched);
  EXPECT_EQ(table.Mark(1), RowMark::Clean);
  EXPECT_EQ(table.Mark(2), RowMark::Conflict);
}

// A table is a value: a copy shows what the table showed, whatever either
// of them is given afterwards.
TEST(FormatsTest, CopiesOfATableAreApart) {
  Table table({"a"});
  table.AddRow({"1"});
  Table copy = table;
  copy.AddRow({"2"}, RowMark::Conflict);
  table.AddRow({std::nullopt});
  EXPECT_EQ(CsvText(table), "a\r\n1\r\n\r\n");
  EXPECT_EQ(CsvText(copy), "a\r\n1\r\n2\r\n");
  EXPECT_EQ(table.Mark(1), RowMark::Unmatched);
  EXPECT_EQ(copy.Mark(1), RowMark::Conflict);
}

TEST(FormatsTest, FormatAndViewNames) {
  TableFormat format = TableFormat::Text;
  EXPECT_TRUE(ParseTableFormat("csv", format));
  EXPECT_EQ(format, TableFormat::Csv);
  EXPECT_FALSE(ParseTableFormat("CSV", format));
  EXPECT_FALSE(ParseTableFormat("", format));
  for (const ViewInfo& view : Views()) {
    const ViewInfo* found = FindView(view.name);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->id, view.id);
  }
  EXPECT_EQ(FindView("Zap2It")->id, ViewId::Zap2It);
  EXPECT_EQ(FindView("DataSources")->id, ViewId::DataSources);
  EXPECT_EQ(FindView("zap"), nullptr);
  EXPECT_FALSE(FindView("devices")->machine_formats);
}

// ---- chanxref-cli --format ---------------------------------------------------------

using test::Cli;
using test::CliRun;

const std::string kExamples = CHANXREF_EXAMPLES_DIR;

TEST(CliFormatTest, TextIsTodaysOutput) {
  for (const ViewInfo& view : Views()) {
    if (!view.machine_formats) continue;
    const std::string name(view.name);
    SCOPED_TRACE(name);
    const CliRun plain = Cli({"--dir", kExamples, name});
    const CliRun text = Cli({"--dir", kExamples, "--format", "text", name});
    EXPECT_EQ(plain.status, 0);
    EXPECT_FALSE(plain.out.empty());
    EXPECT_EQ(text.out, plain.out);
    EXPECT_EQ(text.status, plain.status);
  }
}

TEST(CliFormatTest, CsvOfTheListingDecodesTheCodePage) {
  test::TempDir dir;
  dir.Write("Zap2It.txt",
            "<a href=\"/l?stnNum=10&channel=4\">x</a>\r\n<td class=\"zc-st-c\">WABC</td>\r\n"
            "<a href=\"/l?stnNum=11&channel=5.1\">x</a>\r\n<td class=\"zc-st-c\">Caf\xE9, \"Le\"</td>\r\n");
  const CliRun run = Cli({"--dir", dir.Path(""), "--format", "csv", "zap2it"});
  EXPECT_EQ(run.status, 0);
  const std::string table = "StaName,Channel,StnNum\r\nWABC,4,10\r\n\"Caf\xC3\xA9, \"\"Le\"\"\",5.1,11\r\n";
  EXPECT_EQ(run.out, table);
  EXPECT_EQ(run.err, "");
}

TEST(CliFormatTest, StateCarriesOverAsInText) {
  // The remap view renames CBLT to CBLTDT; the listing after it shows that.
  const CliRun run = Cli({"--dir", kExamples, "--format=json", "remap", "silicondust"});
  EXPECT_EQ(run.status, 0);
  const std::size_t first_end = run.out.find('\n');
  ASSERT_NE(first_end, std::string::npos);
  EXPECT_NE(run.out.find("\"GuideName\":\"CBLTDT\"", first_end), std::string::npos);
  EXPECT_EQ(Cli({"--dir", kExamples, "--format=tsv", "silicondust"}).out.find("\tCBLTDT\t"), std::string::npos);
}

// TSV and CSV hold one table: several views are a usage error that says
// so. JSON writes one document per view, one per line.
TEST(CliFormatTest, OneTableForTsvAndCsvJsonLinesForSeveral) {
  for (const char* format : {"tsv", "csv"}) {
    SCOPED_TRACE(format);
    const CliRun run = Cli({"--dir", kExamples, "--format", format, "zap2it", "remap"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("chanxref-cli: tsv and csv print one view; use json for several (one document per line)\n", 0),
              0u);
  }
  const CliRun json = Cli({"--dir", kExamples, "--format", "json", "zap2it", "remap", "matches"});
  EXPECT_EQ(json.status, 0);
  std::istringstream lines(json.out);
  std::vector<std::string> views;
  for (std::string line; std::getline(lines, line);) views.push_back(nlohmann::json::parse(line)["view"]);
  EXPECT_EQ(views, (std::vector<std::string>{"zap2it", "remap", "matches"}));
  EXPECT_NE(Cli({"--help"}).out.find("JSON Lines"), std::string::npos);
}

// A cell where a join found nothing, or that the file never gave, is no
// value: empty in TSV and CSV, null in JSON; the text keeps its placeholder.
TEST(CliFormatTest, MissingCellsAreEmptyOrNull) {
  test::TempDir dir;
  dir.Write("Zap2It.txt", "<a href=\"/l?stnNum=10&channel=4\">x</a>\r\n<td class=\"zc-st-c\">WABC</td>\r\n");
  dir.Write("SiliconDust.txt", "<Program>\r\n<PhysicalChannel>8</PhysicalChannel>\r\n<ProgramNumber>3</ProgramNumber>\r\n"
                               "<GuideName>KXYZ</GuideName>\r\n</Program>\r\n");
  const auto run = [&](const char* format) { return Cli({"--dir", dir.Path(""), "--format", format, "silicondust"}).out; };
  EXPECT_EQ(run("tsv"), "Modulation\tPhyProg\tFrequency\tGuideNumber\tGuideName\tResolution\tAspect\tChannel\tStnNum\n"
                        "\t8-3\t\t\tKXYZ\t\t\t\t\n");
  EXPECT_EQ(run("csv"), "Modulation,PhyProg,Frequency,GuideNumber,GuideName,Resolution,Aspect,Channel,StnNum\r\n"
                        ",8-3,,,KXYZ,,,,\r\n");
  const auto json = nlohmann::json::parse(run("json"));
  for (const char* column : {"Modulation", "Frequency", "GuideNumber", "Resolution", "Aspect", "Channel", "StnNum"}) {
    EXPECT_TRUE(json["rows"][0][column].is_null()) << column;
  }
  const std::string text = Cli({"--dir", dir.Path(""), "silicondust"}).out;
  EXPECT_TRUE(text.ends_with("     KXYZ" "          -" "      -" "       -" "      -\n")) << text;
}

// Every view that has a table writes a field that no file gave as a missing
// cell, the listing's fields joined into another table too, and prints the
// placeholder for it as before. Here a station has no name, a program only
// its PhyProg, name and guide number, and a Sage channel an empty frequency.
class NeverGivenTest : public test::StateTest {};

TEST_F(NeverGivenTest, FieldsNoFileGaveAreMissingInEveryView) {
  const std::string dash = PlaceholderText;
  test::SetZap2It({test::Station("10", "4", "WABC"),
                   test::Given<Zap2ItData>({Zap2ItData::kStnNum, Zap2ItData::kChannel}, {"20", "5.1"})});
  test::SetSiliconDust({test::Given<SiliconDustData>(
      {SiliconDustData::kPhyProg, SiliconDustData::kGuideNumber, SiliconDustData::kGuideName}, {"8-3", "4", "WABC"})});
  test::SetSageScan({test::Channel("8-4-1", "8-3", ""), test::Channel("9-5-1", "9-1")});
  test::SetProvider("10,4;20,5.1;", "20,5.1;");
  SagePropertiesLoaded = true;
  // Each view, its TSV, and the mark of its last row: a missing cell flags
  // a row of the listings as a failed join does, and a lineup station
  // without a guide name as one the listing lacks.
  struct Case {
    ViewId view;
    std::string tsv;
    RowMark last;
  };
  const Case cases[] = {
      {ViewId::Zap2It, "StaName\tChannel\tStnNum\nWABC\t4\t10\n\t5.1\t20\n", RowMark::Unmatched},
      {ViewId::SiliconDust,
       "Modulation\tPhyProg\tFrequency\tGuideNumber\tGuideName\tResolution\tAspect\tChannel\tStnNum\n"
       "\t8-3\t\t4\tWABC\t\t\t4\t10\n",
       RowMark::Unmatched},
      {ViewId::Remap,
       "Channel\tRemapNumber\tRemapName\tRemapStnNum\tSageFrequency\tHDHRFrequency\n"
       "8-4-1\t4\tWABC\t10\t\t\n9-5-1\t\t\t\t57000000\t\n",
       RowMark::Unmatched},
      {ViewId::Lineup, "Provider\tStnNum\tLineup\tOverride\tPhyOverride\tAvail\tStaName\tChannel\n"
                       "P\t10\t4\t\t\t\tWABC\t4\nP\t20\t5.1\t5.1\t\t\t\t5.1\n",
       RowMark::Unmatched},
      {ViewId::Matches,
       "Channel\tPhyProg\tGuideName\tGuideNumber\tStaName\tStaChannel\tStnNum\tRule\tOthers\tRemapStnNum\tDetail\n"
       "8-4-1\t8-3\tWABC\t4\tWABC\t4\t10\tname+num\t0\t10\t\n"
       "9-5-1\t9-1\t\t\t\t5.1\t20\tnumber\t0\t\tremap view: none\n",
       RowMark::Conflict},
      // The tuner's frequency is not given: its text, the placeholder, is no
      // number.
      {ViewId::ScanDiff, "Finding\tPhyProg\tChannel\tGuideName\tSageFrequency\tTunerFrequency\tDetail\n"
                         "not a number\t8-3\t8-4-1\tWABC\t\t\trescan: tuner has no number\n"
                         "only in Sage\t9-1\t9-5-1\t\t57000000\t\trescan the tuner\n",
       RowMark::Unmatched},
      {ViewId::Audit, "Provider\tFinding\tStnNum\tStaName\tLineup\tOverride\tPhyOverride\tDetail\n"
                      "P\tuseless override\t20\t\t5.1\t5.1\t\tremove it: same as lineup\n",
       RowMark::Conflict},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(View(c.view).name);
    LinesPane pane;
    const std::optional<Table> table = ShowView(c.view, pane, ProviderContext(0));
    ASSERT_TRUE(table.has_value());
    std::string out;
    AppendTsv(*table, out);
    EXPECT_EQ(out, c.tsv);
    EXPECT_EQ(table->Mark(table->RowCount() - 1), c.last);
    out.clear();
    AppendJson(*table, out);
    EXPECT_EQ(out.find(dash), std::string::npos) << out;
    EXPECT_NE(pane.Text().find(dash), std::string::npos) << pane.Text();
  }
}

// A folder whose files leave fields out: a station without a name line, a
// program without a name, and programs without modulation, frequency,
// resolution and aspect. Every view in every data format prints no
// placeholder, and null exactly where a field was not given; the text
// tables print the placeholder there as before.
TEST(CliFormatTest, NeverGivenFieldsInEveryViewAndFormat) {
  test::TempDir dir;
  dir.Write("Zap2It.txt", test::Crlf({"<tr><td><a href=\"/l?stnNum=10098&channel=2.1\">x</a></td>",
                                      "<td class=\"zc-st-c\">KABC</td>",
                                      "<tr><td><a href=\"/l?stnNum=10099&channel=4.1\">x</a></td>"}));
  dir.Write("SiliconDust.txt",
            test::Crlf({"<Program>", "<PhysicalChannel>15</PhysicalChannel>", "<ProgramNumber>3</ProgramNumber>",
                        "<GuideNumber>2.1</GuideNumber>", "<GuideName>KABC</GuideName>", "</Program>", "<Program>",
                        "<PhysicalChannel>15</PhysicalChannel>", "<ProgramNumber>4</ProgramNumber>",
                        "<GuideNumber>4.1</GuideNumber>", "</Program>"}));
  dir.Write("Tuner-0-ATSC.frq", test::Crlf({"CH:1 major:2 minor:1 prog:3 phy:15 frq:479000000 mod:11 #:KABC",
                                            "CH:2 major:4 minor:1 prog:4 phy:15 frq:479000000 mod:11 #:X"}));
  dir.Write("Sage.properties",
            "epg/channel_lineups/1000=10098,2-1;10099,4-1;\nepg/lineup_overrides/1000=10099,4-1;\n"
            "epg_data_sources/7/epg_name=Antenna\nepg_data_sources/7/provider_id=1000\n"
            "mmc/encoders/12/100/0/provider_id=1000\nmmc/encoders/12/video_capture_device_name=Tuner\n"
            "mmc/encoders/12/video_capture_device_num=0\n");
  // The cells without a value, as "row column", by view; every view that
  // has a table is here. The program without a name still joins the
  // station without one where the four tables join by text.
  const std::map<std::string, std::set<std::string>> nulls = {
      {"zap2it", {"1 StaName"}},
      {"silicondust",
       {"0 Modulation", "0 Frequency", "0 Resolution", "0 Aspect", "1 Modulation", "1 Frequency", "1 GuideName",
        "1 Resolution", "1 Aspect"}},
      {"remap", {"0 HDHRFrequency", "1 RemapName", "1 HDHRFrequency"}},
      {"lineup", {"1 StaName"}},
      {"matches", {"1 GuideName", "1 StaName"}},
      {"scandiff", {"0 TunerFrequency", "1 GuideName", "1 TunerFrequency"}},
      {"audit", {"0 StaName"}},
      {"fixes", {"1 StaName"}},
      {"files", {}},
  };
  for (const ViewInfo& view : Views()) {
    if (!view.machine_formats) continue;
    const std::string name(view.name);
    SCOPED_TRACE(name);
    ASSERT_EQ(nulls.count(name), 1u);
    for (const char* format : {"tsv", "csv", "json"}) {
      const CliRun run = Cli({"--dir", dir.Path(""), "--provider-index", "0", "--format", format, name});
      EXPECT_EQ(run.status, 0) << format << ": " << run.err;
      EXPECT_EQ(run.out.find(PlaceholderText), std::string::npos) << format << ": " << run.out;
      if (std::string(format) != "json") continue;
      std::set<std::string> found;
      const nlohmann::json json = nlohmann::json::parse(run.out);
      EXPECT_FALSE(json["rows"].empty());
      for (std::size_t r = 0; r < json["rows"].size(); ++r) {
        for (const auto& [column, value] : json["rows"][r].items()) {
          if (value.is_null()) found.insert(std::to_string(r) + " " + column);
        }
      }
      EXPECT_EQ(found, nulls.at(name));
    }
  }
  EXPECT_NE(Cli({"--dir", dir.Path(""), "zap2it"}).out.find("\n   -         4.1  10099\n"), std::string::npos);
}

// A file's own text is data even where it reads as the placeholder: it
// prints as it stands, and joins as the four tables join, by text.
TEST(CliFormatTest, FileTextThatReadsAsThePlaceholderIsData) {
  test::TempDir dir;
  dir.Write("Zap2It.txt", test::Crlf({"<tr><td><a href=\"/l?stnNum=10099&channel=4.1\">x</a></td>"}));
  dir.Write("SiliconDust.txt", test::Crlf({"<Program>", "<GuideName>   -</GuideName>", "</Program>"}));
  const nlohmann::json json =
      nlohmann::json::parse(Cli({"--dir", dir.Path(""), "--format", "json", "silicondust"}).out);
  EXPECT_EQ(json["rows"][0]["GuideName"], "   -");
  EXPECT_EQ(json["rows"][0]["StnNum"], "10099");
  EXPECT_TRUE(json["rows"][0]["Modulation"].is_null());
}

TEST(CliFormatTest, NamesAreCheckedBeforeAnythingLoads) {
  test::TempDir dir;
  const std::string fifo = dir.Fifo("pipe");
  // Loading the FIFO would be an error (exit 1); a usage error comes first.
  EXPECT_EQ(Cli({"--no-defaults", "--zap2it", fifo, "--format", "xml", "zap2it"}).status, 2);
  const CliRun panel = Cli({"--no-defaults", "--zap2it", fifo, "--format", "json", "zap2it", "devices"});
  EXPECT_EQ(panel.status, 2);
  EXPECT_NE(panel.err.find("view devices has only the text format"), std::string::npos);
  EXPECT_EQ(Cli({"--no-defaults", "--zap2it", fifo, "--format", "text", "devices"}).status, 1);
  EXPECT_EQ(Cli({"--no-defaults", "--zap2it", fifo, "--format", "json", "matches"}).status, 1);
}

// The lineup and the audit are of one provider, which their machine
// formats name.
TEST(CliFormatTest, ProviderTablesNameTheirProvider) {
  test::TempDir dir;
  dir.Write("Zap2It.txt", "<a href=\"/l?stnNum=10&channel=4\">x</a>\r\n<td class=\"zc-st-c\">WABC</td>\r\n");
  dir.Write("Sage.properties", "epg/channel_lineups/P1=10,4;\r\nepg/channel_lineups/P2=10,5;11,6;\r\n");
  const auto run = [&](const char* format, const char* view) {
    return Cli({"--dir", dir.Path(""), "--provider", "p2", "--format", format, view}).out;
  };
  EXPECT_EQ(run("csv", "lineup"), "Provider,StnNum,Lineup,Override,PhyOverride,Avail,StaName,Channel\r\n"
                                  "P2,10,5,,,,WABC,4\r\nP2,11,6,,,,,\r\n");
  EXPECT_EQ(run("tsv", "audit").substr(0, 17), "Provider\tFinding\t");
  for (const char* view : {"lineup", "audit"}) {
    EXPECT_EQ(nlohmann::json::parse(run("json", view))["provider"], "P2") << view;
  }
  EXPECT_EQ(nlohmann::json::parse(run("json", "zap2it")).count("provider"), 0u);
}

TEST(CliFormatTest, RefusalsAndErrorsPrintNoTable) {
  const CliRun refused = Cli({"--no-defaults", "--format", "json", "matches", "audit"});
  EXPECT_EQ(refused.status, 3);
  EXPECT_EQ(refused.err,
            "You must first identify the Zap2It text file, the SiliconDust text file and the Sage scan file.\n"
            "You must first identify the Zap2It text file and the Sage properties file.\n");
  EXPECT_EQ(refused.out, "");

  test::TempDir dir;
  dir.Write("Sage.properties", "epg/channel_lineups/P=1,x;2,3;\r\n");
  const CliRun failed = Cli({"--dir", dir.Path(""), "--sort", "Lineup", "--format", "csv", "lineup"});
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.out, "");
  EXPECT_EQ(failed.err, "chanxref-cli: 'x' is not a valid integer value\n");
}

}  // namespace
}  // namespace chanxref
