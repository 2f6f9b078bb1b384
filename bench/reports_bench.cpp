// The three reports and the machine formats on generated state of 25,000,
// 50,000, 100,000 and 200,000 rows, with the fitted complexity: every lookup
// is hashed, so each must come out linear (the "BigO" line, about O(N)).
//
//   chanxref-bench-reports [benchmark flags]
//
// The state is built in memory, not read from files: the readers have their
// own benchmark, and this one times only the reports.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/state/state.h"
#include "core/tables/table_model.h"
#include "core/tables/text_pane.h"
#include "core/view_list.h"

namespace {

using namespace chanxref;

// Counts what a report prints without keeping it.
class CountingPane : public TextPane {
 public:
  void ClearPane() override { bytes = 0; }
  void AddLine(std::string line) override { bytes += line.size() + 1; }
  void ShowNotice(const std::string&) override {}
  std::size_t bytes = 0;
};

std::string CallSign(int i) {
  std::string sign = "W";
  for (int k = 0; k < 4; ++k, i /= 26) sign += static_cast<char>('A' + i % 26);
  return sign;
}

// N stations, programs and channels in the mix the sample data has: names
// that match as they stand, with "DT", by call sign or by number only, and
// channels that only one scan found; frequencies equal, a carrier apart,
// different or missing. A lineup of N stations with "&" numbers, overrides
// and an unavailable list.
void Generate(int n) {
  ResetState();
  std::vector<Zap2ItData> stations(1);
  std::vector<SiliconDustData> programs(1);
  std::vector<SageScanData> channels(1);
  std::vector<SageChannel> sage_lines;
  std::string lineup, overrides, unavailable;
  for (int i = 0; i < n; ++i) {
    const std::string sign = CallSign(i);
    const std::string number = std::to_string(2 + i / 8) + "." + std::to_string(1 + i % 8);
    const std::string stn = std::to_string(10000 + i);
    Zap2ItData& s = stations.emplace_back();
    Give(s, Zap2ItData::kStnNum) = stn;
    Give(s, Zap2ItData::kChannel) = number;
    Give(s, Zap2ItData::kStaName) = i % 4 == 1 ? sign + "DT" : sign;
    SiliconDustData p;
    Give(p, SiliconDustData::kModulation) = "8vsb";
    Give(p, SiliconDustData::kFrequency) = std::to_string(57000000 + (i / 8) * 6000000);
    Give(p, SiliconDustData::kPhyProg) = std::to_string(2 + i / 8) + "-" + std::to_string(1 + i % 8);
    Give(p, SiliconDustData::kGuideNumber) = number;
    Give(p, SiliconDustData::kGuideName) = i % 4 == 2 ? sign + "-HD" : i % 4 == 3 ? "Sub" + std::to_string(i) : sign;
    Give(p, SiliconDustData::kAspect) = i % 2 == 0 ? "4:3" : "16:9";
    if (i % 50 != 49) programs.push_back(p);
    const int offset = i % 10 == 0 ? 1750000 : i % 10 == 1 ? 3000000 : 0;
    const std::string frequency = i % 10 == 2 ? "" : std::to_string(57000000 + (i / 8) * 6000000 + offset);
    if (i % 50 != 48) {
      SageScanData& c = channels.emplace_back();
      Give(c, SageScanData::kChannel) = std::to_string(2 + i / 8) + "-" + number;
      Give(c, SageScanData::kPhyProg) = p.PhyProg;
      Give(c, SageScanData::kFrequency) = frequency;
      Give(c, SageScanData::kFrqValue) = frequency;
      c.Sage = {static_cast<std::int32_t>(channels.size() - 1), 2 + i / 8, 1 + i % 8, 1 + i % 8, 2 + i / 8};
      c.SageLine = static_cast<std::int32_t>(sage_lines.size());
      sage_lines.push_back(c.Sage);
    }
    lineup += stn + "," + (i % 5 == 0 ? std::to_string(i) + "&" + std::to_string(i + 1000) : std::to_string(i)) + ";";
    if (i % 10 == 0) overrides += stn + "," + std::to_string(i % 20 == 0 ? i : i + 7) + ";";
    if (i % 100 == 0) unavailable += stn + ",";
  }
  Zap2ItList.Publish(std::move(stations));
  SiliconDustList.Publish(std::move(programs));
  SageScanList.Publish(std::move(channels));
  SageChannels.Publish(std::move(sage_lines));
  Zap2ItLoaded = SiliconDustLoaded = SageScanLoaded = SagePropertiesLoaded = true;
  ProviderList.Append("100472");
  Lineups = {lineup};
  LineupOverrides = {overrides};
  PhysicalOverrides = {""};
  DataSourceList.Append("Cable");
  DsProviderIds = {"100472"};
  UnavailableStations = {unavailable};
}

// The state of the last size generated, kept across the benchmarks of that size.
void Prepare(int n) {
  static int generated = -1;
  if (generated == n) return;
  Generate(n);
  generated = n;
}

template <typename Report>
void RunReport(benchmark::State& state, Report report) {
  const int n = static_cast<int>(state.range(0));
  Prepare(n);
  CountingPane pane;
  report(pane);  // untimed: the remap view renames on its first run only
  for (auto _ : state) {
    auto table = report(pane);
    benchmark::DoNotOptimize(table);
  }
  state.SetComplexityN(n);
  state.counters["output_bytes"] = static_cast<double>(pane.bytes);
}

void BM_Matches(benchmark::State& state) {
  RunReport(state, [](TextPane& pane) { return ShowView(ViewId::Matches, pane, {}); });
}
void BM_ScanDiff(benchmark::State& state) {
  RunReport(state, [](TextPane& pane) { return ShowView(ViewId::ScanDiff, pane, {}); });
}
void BM_Audit(benchmark::State& state) {
  RunReport(state, [](TextPane& pane) { return ShowView(ViewId::Audit, pane, ProviderContext(0)); });
}
// The yardstick: the remap view on the same state.
void BM_RemapView(benchmark::State& state) {
  RunReport(state, [](TextPane& pane) {
    ShowView(ViewId::Remap, pane, {});
    return 0;
  });
}

// Writing the match report's table in each machine format.
void BM_Format(benchmark::State& state, TableFormat format) {
  const int n = static_cast<int>(state.range(0));
  Prepare(n);
  CountingPane pane;
  const auto table = ShowView(ViewId::Matches, pane, {});
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string out;
    AppendTable(*table, format, out);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.SetComplexityN(n);
  state.counters["output_bytes"] = static_cast<double>(bytes);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (const int n : {25'000, 50'000, 100'000, 200'000}) b->Arg(n);
  b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

BENCHMARK(BM_Matches)->Apply(Sizes);
BENCHMARK(BM_ScanDiff)->Apply(Sizes);
BENCHMARK(BM_Audit)->Apply(Sizes);
BENCHMARK(BM_RemapView)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Format, tsv, TableFormat::Tsv)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Format, csv, TableFormat::Csv)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Format, json, TableFormat::Json)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
