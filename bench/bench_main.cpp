// In-process benchmarks of the four readers and the four views on one set
// of generated inputs, each next to the limit it is judged against:
//
//   read/<file>.<ends>   a plain buffered read of the same file that splits it
//                        into lines (256 KiB read() chunks, memchr for the
//                        line end: LF, or CR in a file of CR line ends): the
//                        least any line reader can cost;
//   store/<file>.<ends>  the plain read plus storing the records the reader
//                        keeps (the loaded texts copied into a list of the
//                        same length that is reused): the least any reader
//                        that keeps these records can cost, with no search;
//   load/<file>.<ends>   the reader, loading again into the list it filled
//                        before (its slots are reused);
//   fresh/<file>.<ends>  the reader into a list released beforehand, so the
//                        list's memory is new, as at a program's first load;
//   base/<view>          the join views' own work written as a plain hash
//                        join: same lists, same lookups (std::unordered_map),
//                        same sort, same output bytes, written to a file;
//   write/zap2it         writing the station listing's bytes (it joins
//                        nothing);
//   view/<view>          the view, its lines written to the same file.
//
// Every file is read in three versions, with CR LF, CR and LF line ends
// (<ends> is crlf, cr or lf), converted from the generated file; each must
// load to the same records, and each baseline must print exactly what its
// view prints, or the program stops before measuring.
//
//   chanxref-bench DATA_DIR [--tsv=PATH] [--label=LABEL] [benchmark flags]
//
// Medians of the repetitions go to the TSV file as "LABEL name field value"
// lines (wall and CPU times in ms, sizes in bytes) for scripts/bench.sh to
// tabulate.

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>
#include <vector>

#include "bench/join_baselines.h"
#include "core/tables/lineup.h"
#include "core/loading/loading.h"
#include "core/reading/readers.h"
#include "core/state/state.h"
#include "core/tables/text_pane.h"
#include "core/view_list.h"

namespace {

using chanxref::TextPane;

std::string data_dir;
std::string output_path;

enum LineEnds { kCrLf, kCr, kLf };
const char* const kEndsNames[] = {"crlf", "cr", "lf"};

struct InputFile {
  const char* key;
  const char* file;
  int slot;
  LineEnds ends;  // of the generated file
};

const InputFile kInputs[] = {
    {"zap2it", "Zap2It.txt", chanxref::kZap2ItSlot, kCrLf},
    {"silicondust", "SiliconDust.txt", chanxref::kSiliconDustSlot, kCrLf},
    {"frq", "Scan.frq", chanxref::kSageScanSlot, kLf},
    {"properties", "Sage.properties", chanxref::kSagePropertiesSlot, kLf},
};

std::string PathOf(const InputFile& input) { return data_dir + "/" + input.file; }

std::string VariantPath(const InputFile& input, LineEnds ends) {
  if (ends == input.ends) return PathOf(input);
  return data_dir + "/variants/" + input.key + "." + kEndsNames[ends];
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) throw std::runtime_error("cannot read " + path);
  return bytes;
}

// The generated files hold no line-end byte but their line ends, so a
// conversion keeps every line as it is.
void WriteVariants(const InputFile& input) {
  std::filesystem::create_directories(data_dir + "/variants");
  const std::string bytes = ReadFile(PathOf(input));
  const std::string_view from = input.ends == kCrLf ? "\r\n" : input.ends == kCr ? "\r" : "\n";
  for (const LineEnds ends : {kCrLf, kCr, kLf}) {
    if (ends == input.ends) continue;
    const std::string_view to = ends == kCrLf ? "\r\n" : ends == kCr ? "\r" : "\n";
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16);
    std::size_t at = 0;
    for (std::size_t end = bytes.find(from); end != std::string::npos; end = bytes.find(from, at)) {
      out.append(bytes, at, end - at).append(to);
      at = end + from.size();
    }
    out.append(bytes, at);
    std::ofstream file(VariantPath(input, ends), std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file) throw std::runtime_error("cannot write " + VariantPath(input, ends));
  }
}

std::uint64_t FileSize(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) throw std::runtime_error("cannot stat " + path);
  return static_cast<std::uint64_t>(info.st_size);
}

// The reference line reader: what reading a file line by line costs at
// least on this machine, with no record work at all.
std::uint64_t PlainRead(const std::string& path, char line_end) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + path);
  static std::vector<char> buffer(1 << 18);
  std::uint64_t lines = 0;
  for (;;) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    const char* at = buffer.data();
    const char* end = at + got;
    while (const void* found = std::memchr(at, line_end, static_cast<std::size_t>(end - at))) {
      ++lines;
      at = static_cast<const char*>(found) + 1;
    }
  }
  ::close(fd);
  return lines;
}

// Writes `text` to the output file, replacing what it held.
void WriteOutput(const std::string& text) {
  const int fd = ::open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + output_path);
  std::size_t done = 0;
  while (done < text.size()) {
    const std::size_t chunk = std::min<std::size_t>(text.size() - done, 1 << 18);
    const ssize_t put = ::write(fd, text.data() + done, chunk);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) throw std::runtime_error("write failed");
    done += static_cast<std::size_t>(put);
  }
  ::close(fd);
}

// Keeps a view's lines as the output bytes, each line followed by "\n".
class OutputPane : public TextPane {
 public:
  void ClearPane() override { text.clear(); }
  void AddLine(std::string line) override {
    text += line;
    text += '\n';
  }
  void ShowNotice(const std::string& sentence) override { throw std::runtime_error("view refused: " + sentence); }
  std::string text;
};

struct View {
  std::string key;
  void (*run)(TextPane&);
  int sort = 0;
  std::function<std::string()> baseline;  // empty: the view joins nothing
};

std::vector<chanxref::SiliconDustData> pristine_programs;

// The remap renames programs in place; every view run starts from the
// loaded names so that each run does the same work and prints the same.
void RestorePrograms() { chanxref::SiliconDustList.Publish(pristine_programs); }

void RunView(const View& view, OutputPane& pane) {
  chanxref::SortColumn = view.sort;
  view.run(pane);
}

std::vector<View> Views() {
  std::vector<View> views = {
      {"zap2it", [](TextPane& p) { chanxref::ShowView(chanxref::ViewId::Zap2It, p, {}); }, 0, {}},
      {"silicondust", [](TextPane& p) { chanxref::ShowView(chanxref::ViewId::SiliconDust, p, {}); }, 0,
       bench::SiliconDustBaseline},
      {"remap", [](TextPane& p) { chanxref::ShowView(chanxref::ViewId::Remap, p, {}); }, 0, bench::RemapBaseline},
  };
  for (int sort = -1; sort <= 6; ++sort) {
    views.push_back({"lineup[" + std::to_string(sort) + "]",
                     [](TextPane& p) { chanxref::ShowView(chanxref::ViewId::Lineup, p, chanxref::ProviderContext(0)); },
                     sort, [sort] { return bench::LineupBaseline(sort); }});
  }
  return views;
}

// A digest of everything a slot's reader loads, to tell that the three
// versions of a file give the same records.
std::uint64_t Digest(std::uint64_t hash, std::string_view text) {
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
  return (hash ^ 0xFF) * 0x100000001B3ull;
}

template <typename Record>
std::uint64_t ListDigest(const std::vector<Record>& list, int count) {
  std::uint64_t hash = Digest(0xCBF29CE484222325ull, std::to_string(count));
  for (int i = 0; i <= count; ++i) hash = Digest(hash, chanxref::Dump(list[static_cast<std::size_t>(i)]));
  return hash;
}

std::uint64_t SlotDigest(int slot) {
  using namespace chanxref;
  switch (slot) {
    case kZap2ItSlot: return ListDigest(Zap2ItList.Read(), Zap2ItCount);
    case kSiliconDustSlot: return ListDigest(SiliconDustList.Read(), SiliconDustCount);
    case kSageScanSlot: return ListDigest(SageScanList.Read(), SageScanCount);
    default: break;
  }
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (const NameList* list : {&ProviderList, &DataSourceList}) {
    for (const std::string& entry : list->Entries()) hash = Digest(hash, entry);
  }
  for (const auto* table : {&Lineups, &LineupOverrides, &PhysicalOverrides, &AppliedServiceLevels, &EpgNames,
                            &DsProviderIds, &UnavailableStations}) {
    for (const std::string& cell : *table) hash = Digest(hash, cell);
  }
  for (int d = 1; d <= DeviceCount; ++d) hash = Digest(hash, Dump(Device(d)));
  return hash;
}

// The memory the loaded records take: the list's slots and the texts too
// long for a string's own buffer.
std::size_t TextBytes(const std::string& text) { return text.capacity() > 15 ? text.capacity() + 1 : 0; }

template <typename Record>
std::uint64_t ListBytes(const std::vector<Record>& list) {
  std::uint64_t bytes = list.capacity() * sizeof(Record);
  for (const Record& record : list) {
    if constexpr (std::is_same_v<Record, chanxref::Zap2ItData>) {
      bytes += TextBytes(record.StnNum) + TextBytes(record.Channel) + TextBytes(record.StaName);
    } else if constexpr (std::is_same_v<Record, chanxref::SageScanData>) {
      bytes += TextBytes(record.Channel) + TextBytes(record.PhyProg) + TextBytes(record.Frequency);
    } else {
      bytes += TextBytes(record.Modulation) + TextBytes(record.Frequency) + TextBytes(record.PhyProg) +
               TextBytes(record.GuideNumber) + TextBytes(record.GuideName) + TextBytes(record.Resolution) +
               TextBytes(record.Aspect);
    }
  }
  return bytes;
}

std::uint64_t SlotBytes(int slot) {
  using namespace chanxref;
  switch (slot) {
    case kZap2ItSlot: return ListBytes(Zap2ItList.Read());
    case kSiliconDustSlot: return ListBytes(SiliconDustList.Read());
    case kSageScanSlot: return ListBytes(SageScanList.Read());
    default: break;
  }
  std::uint64_t bytes = 0;
  for (const auto* table : {&Lineups, &LineupOverrides, &PhysicalOverrides, &AppliedServiceLevels, &EpgNames,
                            &DsProviderIds, &UnavailableStations}) {
    for (const std::string& cell : *table) bytes += sizeof(std::string) + TextBytes(cell);
  }
  return bytes;
}

// Releases a slot's list, so that the next load starts from no memory.
void ReleaseList(int slot) {
  using namespace chanxref;
  switch (slot) {
    case kZap2ItSlot: Zap2ItList.Clear(); break;
    case kSiliconDustSlot: SiliconDustList.Clear(); break;
    case kSageScanSlot: SageScanList.Clear(); break;
    default: break;  // the properties tables are rebuilt by every load
  }
}

// The records of each slot as loaded, and the lists the store/ benchmarks
// copy them into.
struct StoredRecords {
  std::vector<chanxref::Zap2ItData> stations, stations_out;
  std::vector<chanxref::SiliconDustData> programs, programs_out;
  std::vector<chanxref::SageScanData> channels, channels_out;
  std::vector<std::vector<std::string>> tables, tables_out;
};
StoredRecords stored;

void KeepRecords(int slot) {
  using namespace chanxref;
  switch (slot) {
    case kZap2ItSlot: stored.stations.assign(Zap2ItList.begin(), Zap2ItList.begin() + Zap2ItCount + 1); break;
    case kSiliconDustSlot:
      stored.programs.assign(SiliconDustList.begin(), SiliconDustList.begin() + SiliconDustCount + 1);
      break;
    case kSageScanSlot: stored.channels.assign(SageScanList.begin(), SageScanList.begin() + SageScanCount + 1); break;
    default:
      stored.tables.clear();
      for (const auto* table : {&Lineups, &LineupOverrides, &PhysicalOverrides, &AppliedServiceLevels, &EpgNames,
                                &DsProviderIds, &UnavailableStations}) {
        stored.tables.push_back(*table);
      }
      break;
  }
}

// Copies every stored record of `from` into `to`, slot by slot, as a reader
// fills a list it filled before.
template <typename Record>
void CopyRecords(const std::vector<Record>& from, std::vector<Record>& to) {
  if (to.size() != from.size()) to.resize(from.size());
  for (std::size_t i = 0; i < from.size(); ++i) to[i] = from[i];
  benchmark::DoNotOptimize(to.data());
}

void StoreRecords(int slot) {
  using namespace chanxref;
  switch (slot) {
    case kZap2ItSlot: CopyRecords(stored.stations, stored.stations_out); break;
    case kSiliconDustSlot: CopyRecords(stored.programs, stored.programs_out); break;
    case kSageScanSlot: CopyRecords(stored.channels, stored.channels_out); break;
    default:
      // The properties reader builds its tables anew at every load.
      stored.tables_out = stored.tables;
      benchmark::DoNotOptimize(stored.tables_out.data());
      break;
  }
}

std::map<std::string, double> medians;
// CPU time of the benchmark thread: on a shared machine it counts only this
// program's work.
std::map<std::string, double> cpu_medians;

class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if (median || single) {
        medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        cpu_medians[run.run_name.function_name] = run.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

void Register() {
  for (const InputFile& input : kInputs) {
    for (const LineEnds ends : {kCrLf, kCr, kLf}) {
      const std::string path = VariantPath(input, ends);
      const std::string name = std::string(input.key) + "." + kEndsNames[ends];
      const char line_end = ends == kCr ? '\r' : '\n';
      benchmark::RegisterBenchmark(("read/" + name).c_str(), [path, line_end](benchmark::State& state) {
        for (auto _ : state) benchmark::DoNotOptimize(PlainRead(path, line_end));
      })->Unit(benchmark::kMillisecond)->UseRealTime();
      const int slot = input.slot;
      benchmark::RegisterBenchmark(("store/" + name).c_str(), [path, line_end, slot](benchmark::State& state) {
        for (auto _ : state) {
          benchmark::DoNotOptimize(PlainRead(path, line_end));
          StoreRecords(slot);
        }
      })->Unit(benchmark::kMillisecond)->UseRealTime();
      benchmark::RegisterBenchmark(("load/" + name).c_str(), [path, slot](benchmark::State& state) {
        for (auto _ : state) {
          if (!chanxref::LoadSlot(slot, path)) state.SkipWithError("file missing");
        }
      })->Unit(benchmark::kMillisecond)->UseRealTime();
      if (slot == chanxref::kSagePropertiesSlot) continue;  // every load is fresh there
      benchmark::RegisterBenchmark(("fresh/" + name).c_str(), [path, slot](benchmark::State& state) {
        for (auto _ : state) {
          state.PauseTiming();
          ReleaseList(slot);
          state.ResumeTiming();
          if (!chanxref::LoadSlot(slot, path)) state.SkipWithError("file missing");
        }
      })->Unit(benchmark::kMillisecond)->UseRealTime();
    }
  }
  for (const View& view : Views()) {
    benchmark::RegisterBenchmark(("view/" + view.key).c_str(), [view](benchmark::State& state) {
      for (auto _ : state) {
        state.PauseTiming();
        RestorePrograms();
        state.ResumeTiming();
        OutputPane pane;
        RunView(view, pane);
        WriteOutput(pane.text);
      }
    })->Unit(benchmark::kMillisecond)->UseRealTime();
    RestorePrograms();
    OutputPane pane;
    RunView(view, pane);
    medians["out/" + view.key] = static_cast<double>(pane.text.size());
    if (!view.baseline) {
      benchmark::RegisterBenchmark(("write/" + view.key).c_str(), [text = pane.text](benchmark::State& state) {
        for (auto _ : state) WriteOutput(text);
      })->Unit(benchmark::kMillisecond)->UseRealTime();
      continue;
    }
    RestorePrograms();
    if (view.baseline() != pane.text) throw std::runtime_error("the baseline of view " + view.key + " prints other bytes");
    benchmark::RegisterBenchmark(("base/" + view.key).c_str(), [view](benchmark::State& state) {
      for (auto _ : state) {
        state.PauseTiming();
        RestorePrograms();
        state.ResumeTiming();
        WriteOutput(view.baseline());
      }
    })->Unit(benchmark::kMillisecond)->UseRealTime();
  }
}

void LoadAll() {
  for (const InputFile& input : kInputs) {
    WriteVariants(input);
    std::uint64_t digest = 0;
    for (const LineEnds ends : {kCrLf, kCr, kLf}) {
      if (!chanxref::LoadSlot(input.slot, VariantPath(input, ends))) {
        throw std::runtime_error("missing " + VariantPath(input, ends));
      }
      const std::uint64_t loaded = SlotDigest(input.slot);
      if (ends != kCrLf && loaded != digest) {
        throw std::runtime_error(std::string(input.key) + ": the " + kEndsNames[ends] + " version loads other records");
      }
      digest = loaded;
    }
    // The generated file last, as the views see it.
    chanxref::LoadSlot(input.slot, PathOf(input));
    KeepRecords(input.slot);
    medians["in/" + std::string(input.key)] = static_cast<double>(FileSize(PathOf(input)));
    medians["records/" + std::string(input.key)] = static_cast<double>(SlotBytes(input.slot));
  }
  pristine_programs = chanxref::SiliconDustList.Read();
}

}  // namespace

int main(int argc, char** argv) {
  std::string tsv;
  std::string label = "x";
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--tsv=", 0) == 0) {
      tsv = arg.substr(6);
    } else if (arg.rfind("--label=", 0) == 0) {
      label = arg.substr(8);
    } else if (i > 0 && data_dir.empty() && arg.rfind("--", 0) != 0) {
      data_dir = arg;
    } else {
      rest.push_back(argv[i]);
    }
  }
  if (data_dir.empty()) {
    std::cerr << "usage: chanxref-bench DATA_DIR [--tsv=PATH] [--label=LABEL] [benchmark flags]\n";
    return 2;
  }
  output_path = data_dir + "/view-output.txt";
  int rest_count = static_cast<int>(rest.size());
  benchmark::Initialize(&rest_count, rest.data());
  try {
    LoadAll();
    Register();
  } catch (const std::exception& error) {
    std::cerr << "chanxref-bench: " << error.what() << '\n';
    return 1;
  }
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  ::unlink(output_path.c_str());
  std::error_code ignored;
  std::filesystem::remove_all(data_dir + "/variants", ignored);
  if (!tsv.empty()) {
    std::ofstream out(tsv, std::ios::app);
    for (const auto& [name, value] : medians) {
      const bool size = name.rfind("in/", 0) == 0 || name.rfind("out/", 0) == 0 || name.rfind("records/", 0) == 0;
      out << label << '\t' << name << '\t' << (size ? "bytes" : "ms") << '\t' << std::fixed << value << '\n';
    }
    for (const auto& [name, value] : cpu_medians) {
      out << label << '\t' << name << "\tcpu_ms\t" << std::fixed << value << '\n';
    }
  }
  return 0;
}
