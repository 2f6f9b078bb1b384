#pragma once
// Program-wide state set directly for the view, lineup and report tests, the
// records they are made of, and chanxref-cli run in this process.

#include <gtest/gtest.h>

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

inline Zap2ItData Station(std::string stn_num, std::string channel, std::string name) {
  return {std::move(stn_num), std::move(channel), std::move(name)};
}

// A program with the fields the joins read; the others keep the placeholder.
inline SiliconDustData Program(std::string phy_prog, std::string guide_name, std::string aspect,
                               std::string frequency = PlaceholderText) {
  SiliconDustData p;
  p.PhyProg = std::move(phy_prog);
  p.GuideName = std::move(guide_name);
  p.Aspect = std::move(aspect);
  p.Frequency = std::move(frequency);
  return p;
}

// A channel as a line with a "mod" field gives it: the frequency in both
// Frequency and FrqValue.
inline SageScanData Channel(std::string channel, std::string phy_prog, std::string frequency = "57000000") {
  SageScanData c{std::move(channel), std::move(phy_prog), std::move(frequency)};
  c.FrqValue = c.Frequency;
  return c;
}

// ---- The loaded lists ------------------------------------------------------------

// A list as a reader leaves it: slot 0 the placeholder, then the records.
template <typename Record>
void Fill(std::vector<Record>& list, int& count, bool& loaded, const std::vector<Record>& records, bool is_loaded) {
  list.assign(1, Record{});
  list.insert(list.end(), records.begin(), records.end());
  count = static_cast<int>(records.size());
  loaded = is_loaded;
}

// `loaded` false: the records stay, as after a browse to a missing file.
inline void SetZap2It(const std::vector<Zap2ItData>& records, bool loaded = true) {
  Fill(Zap2ItList, Zap2ItCount, Zap2ItLoaded, records, loaded);
}
inline void SetSiliconDust(const std::vector<SiliconDustData>& records, bool loaded = true) {
  Fill(SiliconDustList, SiliconDustCount, SiliconDustLoaded, records, loaded);
}
inline void SetSageScan(const std::vector<SageScanData>& records, bool loaded = true) {
  Fill(SageScanList, SageScanCount, SageScanLoaded, records, loaded);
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
