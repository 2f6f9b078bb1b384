#pragma once
// Program-wide state set directly for the view, lineup and report tests, the
// records they are made of, and chanxref-cli run in this process.

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "core/state/records.h"
#include "core/state/state.h"
#include "core/tables/text_pane.h"
#include "tests/test_util.h"

namespace chanxref::test {

// ---- Records -------------------------------------------------------------------

// A record whose file gave `fields`, set to `texts` in the same order.
template <typename Record>
Record Given(std::initializer_list<typename Record::Field> fields, std::initializer_list<std::string> texts) {
  Record record;
  auto text = texts.begin();
  for (const auto field : fields) Give(record, field) = *text++;
  return record;
}

// A station whose file gave all three fields.
inline Zap2ItData Station(std::string stn_num, std::string channel, std::string name) {
  return Given<Zap2ItData>({Zap2ItData::kStnNum, Zap2ItData::kChannel, Zap2ItData::kStaName},
                           {std::move(stn_num), std::move(channel), std::move(name)});
}

// A program with the fields the joins read; the others are not given.
inline SiliconDustData Program(std::string phy_prog, std::string guide_name, std::string aspect) {
  return Given<SiliconDustData>({SiliconDustData::kPhyProg, SiliconDustData::kGuideName, SiliconDustData::kAspect},
                                {std::move(phy_prog), std::move(guide_name), std::move(aspect)});
}
inline SiliconDustData Program(std::string phy_prog, std::string guide_name, std::string aspect, std::string frequency) {
  SiliconDustData p = Program(std::move(phy_prog), std::move(guide_name), std::move(aspect));
  Give(p, SiliconDustData::kFrequency) = std::move(frequency);
  return p;
}

// A channel as a line with a "mod" field and its fields in order gives it:
// the frequency in both Frequency and FrqValue, and Sage's reading of the
// line, "phy-major-minor" and "phy-prog" as numbers, on the line after the
// scan's last (SetSageScan numbers them). A channel whose texts are no
// numbers is one Sage skips.
inline SageScanData Channel(std::string channel, std::string phy_prog, std::string frequency = "57000000") {
  SageScanData c = Given<SageScanData>(
      {SageScanData::kChannel, SageScanData::kPhyProg, SageScanData::kFrequency, SageScanData::kFrqValue},
      {std::move(channel), std::move(phy_prog), frequency, frequency});
  int phy = 0, major = 0, minor = 0, prog = 0;
  char end = 0;
  if (std::sscanf(c.Channel.c_str(), "%d-%d-%d%c", &phy, &major, &minor, &end) == 3 &&
      std::sscanf(c.PhyProg.c_str(), "%d-%d%c", &phy, &prog, &end) == 2) {
    c.Sage = {-1, major, minor, prog, phy};
    c.SageLine = 0;
  }
  return c;
}

// ---- The loaded lists ------------------------------------------------------------

// A list as a reader leaves it: slot 0 the placeholder, then the records.
template <typename Record>
void Fill(RecordList<Record>& list, bool& loaded, const std::vector<Record>& records, bool is_loaded) {
  std::vector<Record> slots(1);
  slots.insert(slots.end(), records.begin(), records.end());
  list.Publish(std::move(slots));
  loaded = is_loaded;
}

// `loaded` false: the records stay, as after a browse to a missing file.
inline void SetZap2It(const std::vector<Zap2ItData>& records, bool loaded = true) {
  Fill(Zap2ItList, Zap2ItLoaded, records, loaded);
}
inline void SetSiliconDust(const std::vector<SiliconDustData>& records, bool loaded = true) {
  Fill(SiliconDustList, SiliconDustLoaded, records, loaded);
}
// The channels Sage reads are its lines, in order, each with its CH:
// index: its place in the scan.
inline void SetSageScan(std::vector<SageScanData> records, bool loaded = true) {
  std::vector<SageChannel> lines;
  for (std::size_t i = 0; i < records.size(); ++i) {
    SageScanData& c = records[i];
    c.Sage.index = static_cast<std::int32_t>(i) + 1;
    if (c.SageSkips()) continue;
    c.SageLine = static_cast<std::int32_t>(lines.size());
    lines.push_back(c.Sage);
  }
  SageChannels.Publish(std::move(lines));
  Fill(SageScanList, SageScanLoaded, records, loaded);
}

// One provider "P" at position 0 with its three texts.
inline void SetProvider(const std::string& lineup, const std::string& overrides = "",
                        const std::string& physical = "") {
  ProviderList.Clear();
  ProviderList.Append("P");
  Lineups = {lineup};
  LineupOverrides = {overrides};
  PhysicalOverrides = {physical};
}

// ---- Running views ------------------------------------------------------------------

// Fresh state and a pane that holds an earlier line, which a view that
// refuses must leave.
class ViewTest : public StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    pane.AddLine("earlier text");
  }
  LinesPane pane;
};

// A view's lines: its header, then its rows.
inline std::vector<std::string> Lines(std::vector<std::string> header, const std::vector<std::string>& rows) {
  header.insert(header.end(), rows.begin(), rows.end());
  return header;
}

// The text a view prints on a fresh pane; the view must not refuse.
template <typename View>
std::string PaneText(View view) {
  LinesPane pane;
  view(pane);
  EXPECT_TRUE(pane.notices.empty());
  return pane.Text();
}

// The station numbers of a lineup's printed rows (the lines after its two
// header lines), in printed order.
inline std::vector<std::string> LineupNumbers(const std::string& text) {
  std::vector<std::string> numbers;
  std::istringstream lines(text);
  std::string line;
  for (int n = 0; std::getline(lines, line); ++n) {
    if (n < 2) continue;
    const std::string cell = line.substr(0, 9);
    numbers.push_back(cell.substr(cell.find_first_not_of(' ')));
  }
  return numbers;
}

// chanxref-cli in this process, on fresh program-wide state.
inline CliRun Cli(const std::vector<std::string>& args) {
  ResetState();
  std::ostringstream out, err;
  CliRun run;
  run.status = RunCli(args, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

}  // namespace chanxref::test
