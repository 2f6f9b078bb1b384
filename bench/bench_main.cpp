// In-process benchmarks of the four readers and the four views on one set
// of generated inputs, each next to the limit it is judged against:
//
//   read/<file>   a plain buffered read of the same file that splits it into
//                 lines (256 KiB read() chunks, memchr for LF): the least
//                 any line reader can cost;
//   load/<file>   the reader;
//   write/<view>  writing the view's output bytes, already formatted, to a
//                 file: the least any view can cost;
//   view/<view>   the view, its lines written to the same file.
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
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/lineup.h"
#include "core/loading.h"
#include "core/readers.h"
#include "core/state.h"
#include "core/text_pane.h"
#include "core/views.h"

namespace {

using chanxref::TextPane;

std::string data_dir;
std::string output_path;

struct InputFile {
  const char* key;
  const char* file;
  int slot;
};

const InputFile kInputs[] = {
    {"zap2it", "Zap2It.txt", chanxref::kZap2ItSlot},
    {"silicondust", "SiliconDust.txt", chanxref::kSiliconDustSlot},
    {"frq", "Scan.frq", chanxref::kSageScanSlot},
    {"properties", "Sage.properties", chanxref::kSagePropertiesSlot},
};

std::string PathOf(const InputFile& input) { return data_dir + "/" + input.file; }

std::uint64_t FileSize(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) throw std::runtime_error("cannot stat " + path);
  return static_cast<std::uint64_t>(info.st_size);
}

// The reference line reader: what reading a file line by line costs at
// least on this machine, with no record work at all.
std::uint64_t PlainRead(const std::string& path) {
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
    while (const void* lf = std::memchr(at, '\n', static_cast<std::size_t>(end - at))) {
      ++lines;
      at = static_cast<const char*>(lf) + 1;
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
  std::string group;  // the views whose outputs have the same size share a limit
  void (*run)(TextPane&);
  int sort = 0;
};

std::vector<chanxref::SiliconDustData> pristine_programs;

// The remap renames programs in place; every view run starts from the
// loaded names so that each run does the same work and prints the same.
void RestorePrograms() { chanxref::SiliconDustList = pristine_programs; }

void RunView(const View& view, OutputPane& pane) {
  chanxref::SortColumn = view.sort;
  view.run(pane);
}

std::vector<View> Views() {
  std::vector<View> views = {
      {"zap2it", "zap2it", [](TextPane& p) { chanxref::ShowZap2ItClick(p); }},
      {"silicondust", "silicondust", [](TextPane& p) { chanxref::ShowHDHRClick(p); }},
      {"remap", "remap", [](TextPane& p) { chanxref::ShowRemapClick(p); }},
  };
  for (int sort = -1; sort <= 6; ++sort) {
    views.push_back({"lineup[" + std::to_string(sort) + "]", "lineup",
                     [](TextPane& p) { chanxref::ShowLineupClick(p, 0); }, sort});
  }
  return views;
}

std::map<std::string, double> medians;
// Process CPU time: on a shared machine it counts only this program's work.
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
    const std::string path = PathOf(input);
    benchmark::RegisterBenchmark(("read/" + std::string(input.key)).c_str(), [path](benchmark::State& state) {
      for (auto _ : state) benchmark::DoNotOptimize(PlainRead(path));
    })->Unit(benchmark::kMillisecond)->UseRealTime();
    const int slot = input.slot;
    benchmark::RegisterBenchmark(("load/" + std::string(input.key)).c_str(), [path, slot](benchmark::State& state) {
      for (auto _ : state) {
        if (!chanxref::LoadSlot(slot, path)) state.SkipWithError("file missing");
      }
    })->Unit(benchmark::kMillisecond)->UseRealTime();
  }
  std::map<std::string, View> first_of_group;
  for (const View& view : Views()) {
    first_of_group.try_emplace(view.group, view);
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
  }
  for (const auto& [group, view] : first_of_group) {
    benchmark::RegisterBenchmark(("write/" + group).c_str(), [group = group, view = view](benchmark::State& state) {
      // The output is made before the timed loop, as the view makes it.
      RestorePrograms();
      OutputPane pane;
      RunView(view, pane);
      medians["out/" + group] = static_cast<double>(pane.text.size());
      for (auto _ : state) WriteOutput(pane.text);
    })->Unit(benchmark::kMillisecond)->UseRealTime();
  }
  for (const InputFile& input : kInputs) medians["in/" + std::string(input.key)] = static_cast<double>(FileSize(PathOf(input)));
}

void LoadAll() {
  for (const InputFile& input : kInputs) {
    if (!chanxref::LoadSlot(input.slot, PathOf(input))) throw std::runtime_error("missing " + PathOf(input));
  }
  pristine_programs = chanxref::SiliconDustList;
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
  if (!tsv.empty()) {
    std::ofstream out(tsv, std::ios::app);
    for (const auto& [name, value] : medians) {
      const bool size = name.rfind("in/", 0) == 0 || name.rfind("out/", 0) == 0;
      out << label << '\t' << name << '\t' << (size ? "bytes" : "ms") << '\t' << std::fixed << value << '\n';
    }
    for (const auto& [name, value] : cpu_medians) {
      out << label << '\t' << name << "\tcpu_ms\t" << std::fixed << value << '\n';
    }
  }
  return 0;
}
