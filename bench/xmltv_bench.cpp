// The files users make today, loaded through their slots:
//
//   guide/100k_channels          an XMLTV guide of 100,000 channels (no
//                                programmes): the channel section's cost;
//   guide/1k_channels            the channel section of the next file alone;
//   guide/1k_channels+500MB      the same 1,000 channels followed by 500 MB of
//                                programmes: reading stops at the first one,
//                                so this should cost what the line above does;
//   scan_log/200k_programs       a tuner scan log of 200,000 programs.
//
//   chanxref-bench-xmltv [--programme_mb=N] [benchmark flags]
//
// The inputs are generated at start into a new folder in the temporary
// directory ($TMPDIR, else /tmp) and removed at the end.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "core/loading/loading.h"
#include "core/state/state.h"

namespace {

namespace fs = std::filesystem;

// The size, in MiB, of the programme section of the third guide file. It defaults to 500, and main
// overrides it with --programme_mb=N before the inputs are built.
std::uint64_t programme_mb = 500;

// Appends its arguments to `text` (plain appends: no temporaries).
template <typename... Parts>
void Append(std::string& text, const Parts&... parts) {
  (text.append(parts), ...);
}

std::string Channels(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    // Each channel gets a number of the form "major.minor". For example, i=0 gives "2.1" and i=150
    // gives "52.2". With 100,000 channels these numbers repeat, while the ids and call signs stay
    // unique.
    const std::string number = std::to_string(i % 100 + 2) + '.' + std::to_string(i / 100 % 10 + 1);
    const std::string call = std::string("W").append(std::to_string(100000 + i));
    Append(text, "  <channel id=\"I", std::to_string(10000 + i), ".labs.zap2it.com\">\n    <display-name>", number,
           " ", call, "</display-name>\n    <display-name>", number, "</display-name>\n    <display-name>", call,
           "</display-name>\n    <display-name>Network &amp; Co</display-name>\n    <icon src=\"http://example.org/",
           call, ".png\"/>\n  </channel>\n");
  }
  return text;
}

const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE tv SYSTEM \"xmltv.dtd\">\n"
                          "<tv source-info-name=\"bench\" generator-info-name=\"chanxref-bench-xmltv\">\n";

void AppendProgramme(std::string& text, int i) {
  // The channel attribute cycles through I10000 to I10999, which are the ids of the 1,000 channels
  // written ahead of the programmes. The start and stop values wrap every 140,000 programmes.
  Append(text, "  <programme start=\"20261216", std::to_string(100000 + i % 140000), " -0500\" stop=\"20261216",
         std::to_string(100000 + (i + 1) % 140000), " -0500\" channel=\"I", std::to_string(10000 + i % 1000),
         ".labs.zap2it.com\">\n    <title lang=\"en\">Programme ", std::to_string(i),
         "</title>\n    <sub-title lang=\"en\">Part ", std::to_string(i % 7),
         "</sub-title>\n    <desc lang=\"en\">A description of the programme, as long as guides write them, "
         "with its cast &amp; crew, its story and where it was made.</desc>\n    <credits><actor>A. Actor</actor>"
         "<director>D. Director</director></credits>\n    <category lang=\"en\">Drama</category>\n"
         "    <episode-num system=\"xmltv_ns\">2.11.</episode-num>\n  </programme>\n");
}

class Inputs {
 public:
  Inputs() {
    std::string pattern = (fs::temp_directory_path() / "chanxref-bench-xmltv-XXXXXX").string();
    // mkdtemp fills in the trailing XXXXXX inside pattern's own buffer, so pattern then names the
    // folder it created.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    Write("100k.xml", kHead + Channels(100000) + "</tv>\n");
    Write("1k.xml", kHead + Channels(1000) + "</tv>\n");
    std::ofstream out(dir_ / "1k+programmes.xml", std::ios::binary);
    out << kHead << Channels(1000);
    std::string block;
    // One block of at least 8 MiB of programmes is built once and then written over and over. This
    // avoids generating the whole section in memory.
    for (int i = 0; block.size() < (8u << 20); ++i) AppendProgramme(block, i);
    // Only whole blocks are written, so the section is rounded up to a multiple of the block size.
    // With --programme_mb=0 it holds no programmes at all.
    for (std::uint64_t written = 0; written < (programme_mb << 20); written += block.size()) out << block;
    out << "</tv>\n";
    std::string log;
    for (int i = 0; i < 200000; ++i) {
      // Every fourth program opens a new scan block. For example, i=8 gives physical channel 4 at
      // 69,000,000. Its programs are then listed as 4.1 to 4.4.
      if (i % 4 == 0) {
        const std::string physical = std::to_string(i / 4 + 2);
        Append(log, "SCANNING: ", std::to_string(57'000'000LL + i / 4 * 6'000'000LL), " (us-cable:", physical,
               ", us-irc:", physical, ")\nLOCK: qam256 (ss=100 snq=100 seq=100)\nTSID: 0x0A1B\n");
      }
      // Every ninth program is marked encrypted. For example, i=9 prints "PROGRAM 2: 4.2 W100009
      // (encrypted)".
      Append(log, "PROGRAM ", std::to_string(i % 4 + 1), ": ", std::to_string(i / 4 + 2), ".",
             std::to_string(i % 4 + 1), " W", std::to_string(100000 + i), i % 9 == 0 ? " (encrypted)\n" : "\n");
    }
    Write("scan.txt", log);
  }
  ~Inputs() {
    std::error_code ignored;
    // The error code keeps a failed removal from throwing out of the destructor.
    fs::remove_all(dir_, ignored);
  }
  Inputs(const Inputs&) = delete;
  Inputs& operator=(const Inputs&) = delete;

  std::string Path(const char* name) const { return (dir_ / name).string(); }

 private:
  void Write(const char* name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  fs::path dir_;
};

// main points this at its Inputs before any benchmark runs, and Load reads file paths through it.
const Inputs* inputs = nullptr;

void Load(benchmark::State& state, int slot, const char* name, int records) {
  const std::string path = inputs->Path(name);
  const auto bytes = static_cast<std::int64_t>(fs::file_size(path));
  // Each iteration loads the same file again, and the timing covers only these loads.
  for (auto _ : state) {
    if (!chanxref::LoadSlot(slot, path)) state.SkipWithError("the file did not load");
  }
  // The count is read after the loop, so it reflects the last load. A mismatch with the expected
  // number marks the run as an error instead of reporting a time for the wrong work.
  const int count = slot == chanxref::kZap2ItSlot ? chanxref::Zap2ItCount : chanxref::SiliconDustCount;
  if (count != records) state.SkipWithError(("loaded " + std::to_string(count) + " records").c_str());
  state.counters["file_MB"] = static_cast<double>(bytes) / (1 << 20);
  state.counters["records"] = count;
  // Multiplying by the record count makes the items-per-second figure count records loaded.
  state.SetItemsProcessed(state.iterations() * count);
  chanxref::ResetState();
}

}  // namespace

int main(int argc, char** argv) {
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    // 15 is the length of "--programme_mb=". std::stoull throws on a value that is not a number.
    if (std::strncmp(argv[i], "--programme_mb=", 15) == 0) {
      programme_mb = std::stoull(argv[i] + 15);
    } else {
      // argv[0] stays at index 0, and only the arguments left after this loop reach
      // benchmark::Initialize.
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  benchmark::Initialize(&argc, argv);
  // The files are generated here and removed when main returns, which is after every benchmark has
  // run.
  const Inputs files;
  inputs = &files;
  // The third benchmark's name carries the size chosen, for example "guide/1k_channels+50MB". The
  // string lives in main until after the run.
  const std::string big = "guide/1k_channels+" + std::to_string(programme_mb) + "MB";
  benchmark::RegisterBenchmark("guide/100k_channels", Load, chanxref::kZap2ItSlot, "100k.xml", 100000)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("guide/1k_channels", Load, chanxref::kZap2ItSlot, "1k.xml", 1000)
      ->Unit(benchmark::kMillisecond);
  // The expected count is 1,000, the same as the file without programmes, because the programmes
  // add no records.
  benchmark::RegisterBenchmark(big.c_str(), Load, chanxref::kZap2ItSlot, "1k+programmes.xml", 1000)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("scan_log/200k_programs", Load, chanxref::kSiliconDustSlot, "scan.txt", 200000)
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
