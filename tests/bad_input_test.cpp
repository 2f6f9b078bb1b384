// Bad input through the four readers and through chanxref-cli: empty files,
// binary garbage, NUL and 0x80-0xFF bytes in every field, huge lines and
// huge line counts, files that vanish around the open, special files at the
// default names, link loops, non-UTF-8 names and folders named like files;
// XMLTV guides broken at every byte, entity bombs, external entities, other
// encodings and a guide with a gigabyte of programmes, plain and
// gzip-compressed; compressed guides cut short, corrupt, in members, and
// compression bombs (a gigabyte of zeros, a gigabyte comment in the root,
// each in a megabyte); scan logs with missing, repeated and huge lines, in
// the older form, in UTF-16 with broken units, and in UTF-8.
//
// Every case must give the defined result or a clear error, within a time
// limit and, outside the sanitizer builds, within a memory bound. Readers run
// in a forked child (a hang cannot stop the suite, and the child's own peak
// memory is measured); the CLI runs under /usr/bin/time, which reports the
// program's peak memory alone. Defined results come from the plain models of
// the readers and views that the fuzz targets use.
//
// The sanitizer build shrinks the long-line case from 200 MB to 20 MB, the
// million-line cases to 100,000 lines and the guide's programmes from 1 GB
// to 50 MB, and checks no memory bound:
// shadow memory and the quarantine dwarf the program's own use there.

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/reading/byte_source.h"
#include "core/text/errors.h"
#include "core/reading/readers.h"
#include "core/loading/loading.h"
#include "core/state/state.h"
#include "core/tables/text_pane.h"
#include "core/view_list.h"
#include "fuzz/reference.h"
#include "tests/test_util.h"

namespace chanxref {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using test::CliRun;
using test::MakeFifo;
using test::MakeSocket;
using test::Gzip;
using test::ReadFile;
using test::Repeat;
using test::Utf16;
using test::WriteFile;

#ifdef CHANXREF_SANITIZED
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
constexpr std::uint64_t kMiB = 1 << 20;
constexpr std::uint64_t kLongLineBytes = (kSanitized ? 20 : 200) * kMiB;
constexpr std::size_t kManyLines = kSanitized ? 100000 : 1000000;
constexpr std::uint64_t kProgrammeBytes = (kSanitized ? 50 : 1024) * kMiB;
// What the gzip bombs inflate to.
constexpr std::uint64_t kBombBytes = 1024 * kMiB;
constexpr int kTimeoutSeconds = kSanitized ? 120 : 30;
// "A few times the file size": peak memory above the idle program at most
// four times the bytes read and printed. The worst case, a 200 MB properties
// line, needs three: the read buffer, the line and the copy of its key.
constexpr std::uint64_t kMemoryFactor = 4;
constexpr std::uint64_t kMemorySlackKb = 8 * 1024;

// ---------------------------------------------------------------------------
// Fixture folders.

// Memory-backed when there is such a folder: the largest inputs are written
// and read again several times.
fs::path TempBase() {
  if (const char* dir = std::getenv("TMPDIR"); dir != nullptr && *dir != '\0') return dir;
  return ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm") : fs::temp_directory_path();
}

// `bytes` repeated to exactly `size` bytes, written a block at a time so that
// the test itself never holds the whole file.
void WriteRepeated(const fs::path& path, const std::string& unit, std::uint64_t size) {
  std::string block;
  while (block.size() < kMiB) block += unit;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (std::uint64_t left = size; left > 0;) {
    const std::uint64_t n = left < block.size() ? left : block.size();
    out.write(block.data(), static_cast<std::streamsize>(n));
    left -= n;
  }
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

// Deterministic bytes (no byte 26 unless `with_ctrl_z`), with the readers'
// markers dropped in at random places so that records come out of it.
std::string Garbage(std::size_t size, std::uint32_t seed, bool with_markers, bool with_ctrl_z) {
  static const char* const kMarkers[] = {"stnNum=", "&channel=", "\"", "zc-st-c", "</", "<Program>", "</Program>",
                                         "<GuideName>", "<PhysicalChannel>", "<ProgramNumber>", "CH:", " major:",
                                         " minor:", " prog:", " phy:", " frq:", " mod", "epg/channel_lineups/",
                                         "epg_data_sources/", "/provider_id=", "mmc/encoders/",
                                         "epg/physical_channel_lineups/", "\\u00e9", "\\u", "\\", ",", ";", "\r\n",
                                         "\r", "\n"};
  std::string out;
  out.reserve(size);
  std::uint32_t state = seed;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  while (out.size() < size) {
    const std::uint32_t r = next();
    if (with_markers && r % 16 == 0) {
      out += kMarkers[next() % (sizeof kMarkers / sizeof kMarkers[0])];
      continue;
    }
    auto byte = static_cast<char>(next() & 0xFF);
    if (byte == 26 && !with_ctrl_z) byte = 27;
    out.push_back(byte);
  }
  out.resize(size);
  return out;
}

// ---------------------------------------------------------------------------
// The loaded state, as text: what a reader gave, or what the plain model of
// that reader gives for the same bytes.

std::string StateDump(int tag) {
  std::string out;
  auto list = [&out](const auto& records, int count) {
    out += "count " + std::to_string(count) + ", slots " + std::to_string(records.size()) + "\n";
    for (const auto& record : records) out += Dump(record) + "\n";
  };
  switch (tag) {
    case kZap2ItSlot: list(Zap2ItList, Zap2ItCount); break;
    case kSiliconDustSlot: list(SiliconDustList, SiliconDustCount); break;
    case kSageScanSlot: list(SageScanList, SageScanCount); break;
    default:
      for (int i = 0; i < ProviderList.Count(); ++i) {
        out += "provider " + ProviderList.Entry(i) + "|" + TableEntry(Lineups, i) + "|" +
               TableEntry(LineupOverrides, i) + "|" + TableEntry(PhysicalOverrides, i) + "\n";
      }
      for (const std::string& provider : PhysicalLineups.Names().Entries()) {
        out += "physical " + provider + "|" + PhysicalLineups.Of(provider) + "\n";
      }
      for (int i = 0; i < DataSourceList.Count(); ++i) {
        out += "source " + DataSourceList.Entry(i) + "|" + TableEntry(AppliedServiceLevels, i) + "|" +
               TableEntry(EpgNames, i) + "|" + TableEntry(DsProviderIds, i) + "|" +
               TableEntry(UnavailableStations, i) + "\n";
      }
      for (const std::string& source : UnavailableChannelNums.Names().Entries()) {
        out += "numbers " + source + "|" + UnavailableChannelNums.Of(source) + "\n";
      }
      for (int n = 1; n <= DeviceCount; ++n) out += "device " + Dump(Device(n)) + "\n";
      if (RemoveNonNumericChannelChars) out += "numeric only\n";
      break;
  }
  return out;
}

// A record list as StateDump prints it.
template <typename Record>
std::string ListDump(const std::vector<Record>& records) {
  std::string out = "count " + std::to_string(records.size()) + ", slots " + std::to_string(records.size() + 1) + "\n";
  out += Dump(Record{}) + "\n";
  for (const Record& record : records) out += Dump(record) + "\n";
  return out;
}

// A guide or scan log in the first two slots is read as one (the models of
// their rules); every other file by the model of the slot's reader.
std::string ModelDump(int tag, std::string_view bytes) {
  std::string out;
  auto list = [&out](const auto& records) { out += ListDump(records); };
  switch (tag) {
    case kZap2ItSlot: {
      const ref::XmltvResult guide = ref::ReadXmltv(bytes);
      list(guide.guide ? guide.records : ref::ReadZap2It(bytes));
      break;
    }
    case kSiliconDustSlot: list(ref::IsScanLog(bytes) ? ref::ReadScanLog(bytes).records : ref::ReadSiliconDust(bytes)); break;
    case kSageScanSlot: list(ref::ReadSageScan(bytes)); break;
    default: {
      const ref::Properties p = ref::ReadProperties(bytes);
      for (std::size_t i = 0; i < p.providers.size(); ++i) {
        out += "provider " + p.providers[i] + "|" + p.lineups[i] + "|" + p.overrides[i] + "|" + p.physical[i] + "\n";
      }
      for (std::size_t i = 0; i < p.physical_providers.size(); ++i) {
        out += "physical " + p.physical_providers[i] + "|" + p.physical_lineups[i] + "\n";
      }
      for (std::size_t i = 0; i < p.sources.size(); ++i) {
        out += "source " + p.sources[i] + "|" + p.service_levels[i] + "|" + p.epg_names[i] + "|" +
               p.source_providers[i] + "|" + p.unavailable[i] + "\n";
      }
      for (std::size_t i = 0; i < p.number_sources.size(); ++i) {
        out += "numbers " + p.number_sources[i] + "|" + p.unavailable_numbers[i] + "\n";
      }
      for (const CaptureDevice& d : p.devices) out += "device " + Dump(d) + "\n";
      if (p.numeric_only) out += "numeric only\n";
      break;
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// Running a reader in a forked child, and the CLI under /usr/bin/time.

std::uint64_t PeakKb() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<std::uint64_t>(usage.ru_maxrss);
}

struct ReaderRun {
  bool timed_out = false;
  std::string result;            // "true\n" + the state, "false\n" or "error: " + text
  std::uint64_t grown_kb = 0;    // the child's peak memory above its start
};

ReaderRun LoadInChild(int tag, const std::string& name) {
  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    ::setpgid(0, 0);
    ResetState();
    const std::uint64_t before = PeakKb();
    std::string out;
    try {
      out = LoadSlot(tag, name) ? "true\n" : "false\n";
    } catch (const Error& error) {
      out = "error: " + error.Text();
    } catch (const std::exception& error) {
      out = "unexpected exception: "s + error.what();
    }
    const std::uint64_t grown = PeakKb() - before;
    if (out == "true\n") out += StateDump(tag);
    out = std::to_string(grown) + "\n" + out;
    for (std::size_t done = 0; done < out.size();) {
      const ssize_t n = ::write(fds[1], out.data() + done, out.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  ReaderRun run;
  std::string raw;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kTimeoutSeconds);
  char buffer[65536];
  for (;;) {
    pollfd p{fds[0], POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
      run.timed_out = true;
      break;
    }
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    raw.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  run.timed_out = test::WaitOrKill(pid, run.timed_out ? std::chrono::steady_clock::now() : deadline, status) || run.timed_out;
  const std::size_t line = raw.find('\n');
  if (line != std::string::npos) {
    run.grown_kb = std::stoull(raw.substr(0, line));
    run.result = raw.substr(line + 1);
  }
  return run;
}

// In the C locale, whose text is the bytes as read, as the models print it.
CliRun RunCliIn(const fs::path& dir, std::vector<std::string> args) {
  args.insert(args.begin(), {"LC_ALL=C", CHANXREF_CLI_PATH});
  return test::RunProgram(dir, "/usr/bin/env", args, {.timeout_seconds = kTimeoutSeconds, .measure_peak = true});
}

// ---------------------------------------------------------------------------
// What chanxref-cli prints for a folder, run there with no --dir: the four
// default files loaded in start-up order, the first provider, the sort on
// column 0. The views with a plain model (the four tables) by their models;
// every other view (the panels, the reports, the load summary) by core
// itself, with the command line's refusals.

struct Expected {
  int status = 0;
  std::string out;
  std::string err;
};

// Every view the command line knows, in the order of the view list.
std::vector<std::string> AllViews() {
  std::vector<std::string> names;
  for (const ViewInfo& view : Views()) names.emplace_back(view.name);
  return names;
}

Expected ModelOfCli(const fs::path& dir, const std::vector<std::string>& views) {
  ResetState();
  const fs::path cwd = fs::current_path();
  fs::current_path(dir);
  Expected e;
  // A default file that fails to load, or that is there and is no file,
  // writes its line by its bare name; the loads and views go on, and the
  // status is 1 at the end.
  bool failed = false;
  for (const StartupFile& file : StartupFiles(".")) {
    try {
      const bool read = LoadStartupFile(file, file.name);
      std::error_code missing;
      if (!read && !file.name.empty()) (void)fs::status(file.name, missing);
      if (!read && !file.name.empty() && missing != std::errc::no_such_file_or_directory) {
        e.err += "chanxref-cli: " + file.name + ": " + SlotLoads[file.tag].missing_reason + "\n";
        failed = true;
      }
    } catch (const FormatError& error) {
      e.err += "chanxref-cli: " + error.Text() + "\n";
      failed = true;
    } catch (const Error& error) {
      e.err += "chanxref-cli: " + file.name + ": " + error.Text() + "\n";
      failed = true;
    }
  }
  const int provider = ProviderList.Count() > 0 ? 0 : -1;
  auto print = [&e](const std::optional<std::vector<std::string>>& lines, const char* notice) {
    if (!lines) {
      e.err += std::string(notice) + "\n";
      e.status = 3;
      return;
    }
    for (const std::string& line : *lines) e.out += line + "\n";
  };
  for (const std::string& name : views) {
    const ViewInfo& view = *FindView(name);
    const std::string refusal = MissingFilesNotice(view.cli_needs);
    if (!refusal.empty()) {
      e.err += refusal + "\n";
      e.status = 3;
    } else if (view.id == ViewId::Zap2It) {
      print(ref::Zap2ItView(), "You must first identify a valid Zap2It text file.");
    } else if (view.id == ViewId::SiliconDust) {
      print(ref::HdhrView(SiliconDustList.Read()), "You must first identify the SiliconDust text file.");
    } else if (view.id == ViewId::Remap) {
      std::vector<SiliconDustData> renamed = SiliconDustList.Read();
      print(ref::RemapView(renamed), "You must first identify the first three files.");
      // Core's own renaming pass, which the later views read.
      LinesPane pane;
      ShowView(ViewId::Remap, pane, {});
    } else if (view.id == ViewId::Lineup) {
      const std::string id = provider >= 0 ? ProviderList.Entry(provider) : "";
      const ref::LineupResult lineup = ref::LineupView(provider, id, DataSourceList.Count(), 0);
      print(lineup.lines, "");
      if (lineup.error) {
        e.err += "chanxref-cli: " + *lineup.error + "\n";
        e.status = 1;
        break;
      }
    } else {
      LinesPane pane;
      ShowView(view.id, pane, ProviderContext(provider));
      for (const std::string& notice : pane.notices) e.err += notice + "\n";
      if (!pane.notices.empty()) e.status = 3;
      e.out += pane.Text();
    }
  }
  if (failed) e.status = 1;
  ResetState();
  fs::current_path(cwd);
  return e;
}

// ---------------------------------------------------------------------------
// The cases.

// One field value per field of every file, each with NUL and high bytes;
// names that fold together in Windows-1252 (0xC9 and 0xE9) share an entry.
const std::string kZap2ItHigh = "<a href=\"ZCSGrid.do?stnNum=\0\xff\x31&channel=\x80\0\xe9\">\r\n"
                                "<span class=\"zc-st-c\">K\0\xc9\xff</span>\r\n"
                                "stnNum=\xfe\0&channel=\0\0\"\r\nzc-st-c\">\x80\0</\r\n"s;
const std::string kSiliconDustHigh =
    "<Program>\r\n<Modulation>\0\x80</Modulation>\r\n<Frequency>\xff\0</Frequency>\r\n"
    "<PhysicalChannel>\xfe\0</PhysicalChannel>\r\n<ProgramNumber>\0\x9f</ProgramNumber>\r\n"
    "<GuideNumber>\x90\0</GuideNumber>\r\n<GuideName>K\0\xc9\xff</GuideName>\r\n<Resolution>\xa0\0</Resolution>\r\n"
    "<Aspect>16:9</Aspect>\r\n</Program>\r\n<Program>\r\n<GuideName\0>\xff</GuideName>\r\n<Aspect>\0\xe0</Aspect>\r\n"
    "</Program>\r\n"s;
const std::string kFrqHigh = "CH:\0 major:\x80\0 minor:\xff prog:\0\x9f phy:\xfe\0 frq:\0\0\x80 mod:\xff\r\n"
                             "C\0H: major:1\r\nCH:\xff\xfe\r\n"s;
const std::string kPropertiesHigh = "epg/channel_lineups/P\0\xff=1\0,\x80;2,5;\r\n"
                                    "epg_data_sources/S\xc9\0/provider_id=P\0\xff\r\n"
                                    "epg_data_sources/s\xe9\0/unavailable_stations=1\0,\r\n"
                                    "mmc/encoders/E\0/1/0/provider_id=\xff\0\r\n"
                                    "mmc/encoders/E\0/1/0/tuning_mode=\0\r\n"
                                    "mmc/encoders/E\0/video_capture_device_name=\x80\0\r\n"s;

// Java's escapes where Sage writes them and where it never would: cut
// short, at the end of a value, escaped themselves, as half a character, in
// the provider and data source segments and in a physical lineup's.
const std::string kPropertiesEscapes =
    "epg/channel_lineups/P\\u00e9\\:1=\\u12,\\u00;10,\\\\u0041;\\\r\n"
    "epg/physical_channel_lineups/p\\u00C9\\:1=10,39-4-1;\\uD83D\\r\n"
    "epg/physical_channel_lineups/\\u=\\uDE00\\uD83D\\uDE00\\u00\r\n"
    "epg_data_sources/1042\\/epg_name=Schedules Direct\\: Burlington VT \\u2013 Antenna\\\\\r\n"
    "epg_data_sources/1042/provider_id=P\\u00E9\\:1\\t\\n\\r\\f\\x\r\n"
    "mmc/encoders/E/100/0/provider_id=\\0\r\nmmc/encoders/E/100/0/tuning_mode=Air\r\n"
    "mmc/encoders/E/100/1/provider_id=\\u0030\\u0031\r\nmmc/encoders/E/video_capture_device_name=\\ \\#2\\\r\n"
    "epg_data_sources/1042\\/unavailable_channel_nums=702\\,704,\\u\r\n"
    "mmc/remove_non_numeric_characters_from_channel_change_strings=\\u0074rue\r\n"s;

void WriteHighBytes(const fs::path& dir) {
  WriteFile(dir / "Zap2It.txt", kZap2ItHigh);
  WriteFile(dir / "SiliconDust.txt", kSiliconDustHigh);
  WriteFile(dir / "scan.frq", kFrqHigh);
  WriteFile(dir / "Sage.properties", kPropertiesHigh);
}

// A million lines of one kind: every station line reads the next four as its
// look-ahead, and every "<Program>" line the next eight as its body.
const std::string kStationLine = "<a href=\"ZCSGrid.do?stnNum=10098&channel=2.1\">\r\n";
const std::string kProgramLine = "<Program>\r\n";
const std::string kSlashLine = "epg/channel_lineups/" + Repeat("/", 1000000) + "=v\r\n";

// The long line: the readers' markers repeated with no line end anywhere.
// Written once for every case that reads it.
const std::string kLongLineUnit = "stnNum=1&channel=22\"<Program>CH:/";

const fs::path& LongLineFile() {
  static const test::TempDir dir{TempBase()};
  static const fs::path file = [] {
    const fs::path path = dir.Root() / "long-line";
    WriteRepeated(path, kLongLineUnit, kLongLineBytes);
    return path;
  }();
  return file;
}

std::function<std::string(const fs::path&)> LongLineAt(const char* name) {
  return [name](const fs::path& dir) {
    fs::create_hard_link(LongLineFile(), dir / name);
    return (dir / name).string();
  };
}

struct ReaderCase {
  std::string name;
  int tag;
  // Builds the input in `dir` and returns the name to load.
  std::function<std::string(const fs::path& dir)> build;
  // The expected result for that name: "false\n", "error: " + text, or
  // "true\n" + the state.
  std::function<std::string(const std::string& name)> expected;
  std::uint64_t bytes = 0;  // the input's size, for the memory bound
};

std::string Missing(const std::string&) { return "false\n"; }
std::function<std::string(const std::string&)> Fails(std::string text) {
  return [text](const std::string&) { return "error: " + text; };
}
// The models' result, a broken guide's error included.
std::function<std::string(const std::string&)> ByModel(int tag) {
  return [tag](const std::string& name) {
    const std::string bytes = ReadFile(name);
    if (tag == kZap2ItSlot) {
      const ref::XmltvResult guide = ref::ReadXmltv(bytes);
      if (guide.guide && guide.error) return "error: " + name + ": " + *guide.error;
    }
    return "true\n" + ModelDump(tag, bytes);
  };
}

std::function<std::string(const fs::path&)> File(const char* name, std::string bytes) {
  return [name, bytes](const fs::path& dir) {
    WriteFile(dir / name, bytes);
    return (dir / name).string();
  };
}

// ---------------------------------------------------------------------------
// XMLTV guides and scan logs.

std::string GuideHead() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE tv SYSTEM \"xmltv.dtd\">\n"
         "<tv source-info-name=\"x\" generator-info-name=\"y\">\n";
}

std::string GuideChannels(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    text += "  <channel id=\"I" + std::to_string(10000 + i) + ".labs.zap2it.com\">\n    <display-name>" + n +
            ".1 K" + n + "</display-name>\n    <display-name>" + n + ".1</display-name>\n    <display-name>K" + n +
            "</display-name>\n    <icon src=\"http://example.org/" + n + ".png\"/>\n  </channel>\n";
  }
  return text;
}

const std::string kProgramme =
    "  <programme start=\"20261216190000 -0500\" stop=\"20261216200000 -0500\" channel=\"I10001.labs.zap2it.com\">\n"
    "    <title lang=\"en\">Evening News</title>\n    <desc lang=\"en\">The day's news &amp; weather.</desc>\n"
    "    <category lang=\"en\">News</category>\n    <credits><presenter>A. Person</presenter></credits>\n"
    "  </programme>\n";

// A guide of `channels` channels and `programme_bytes` of programmes, given
// to `out` a block at a time; it ends broken, so that reading past the
// first programme would fail. Returns the part before the programmes.
std::string MakeGuide(int channels, std::uint64_t programme_bytes, const std::function<void(std::string_view)>& out) {
  const std::string head = GuideHead() + GuideChannels(channels);
  out(head);
  std::string block;
  while (block.size() < kMiB) block += kProgramme;
  for (std::uint64_t left = programme_bytes; left > 0;) {
    const std::uint64_t n = left < block.size() ? left : block.size();
    out(std::string_view(block).substr(0, n));
    left -= n;
  }
  out("</tv>\n<broken");
  return head;
}

std::string WriteGuide(const fs::path& path, int channels, std::uint64_t programme_bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  const std::string head = MakeGuide(channels, programme_bytes, [&file](std::string_view bytes) {
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  });
  if (!file.flush()) throw std::runtime_error("cannot write " + path.string());
  return head;
}

// N nested entities, each ten of the one before: 10^N bytes when expanded.
std::string EntityLevels(int levels, const std::string& kind) {
  std::string text = "<!ENTITY " + kind + "e0 \"lol\">\n";
  for (int i = 1; i <= levels; ++i) {
    text += "<!ENTITY " + kind + "e" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) text += (kind.empty() ? "&e" : "%e") + std::to_string(i - 1) + ";";
    text += "\">\n";
  }
  return text;
}

// Gzip bombs, made once for every case that reads them: a gigabyte of
// zeros, and a guide whose root holds a comment of a gigabyte of blanks,
// each compressed to about a megabyte.
const fs::path& BombFile(bool comment) {
  static const test::TempDir dir{TempBase()};
  auto make = [](const std::string& head, char fill, const char* name) {
    test::GzipWriter writer(Z_BEST_COMPRESSION);
    writer.Add(head);
    const std::string block(kMiB, fill);
    for (std::uint64_t done = 0; done < kBombBytes; done += kMiB) writer.Add(block);
    const fs::path path = dir.Root() / name;
    WriteFile(path, writer.Finish());
    return path;
  };
  static const fs::path zeros = make("", '\0', "zeros.gz");
  static const fs::path blanks = make("<tv><!--", ' ', "comment.gz");
  return comment ? blanks : zeros;
}

std::function<std::string(const fs::path&)> BombAt(bool comment, const char* name) {
  return [comment, name](const fs::path& dir) {
    fs::create_hard_link(BombFile(comment), dir / name);
    return (dir / name).string();
  };
}

std::vector<ReaderCase> GuideCases() {
  std::vector<ReaderCase> cases;
  auto add = [&cases](std::string name, std::string bytes) {
    const std::uint64_t size = bytes.size();
    cases.push_back(ReaderCase{"Guide_" + name, kZap2ItSlot, File("guide.xml", std::move(bytes)), ByModel(kZap2ItSlot),
                               size});
  };
  const std::string channel = "<channel id=\"I1.x\"><display-name>1 A</display-name></channel>";
  add("BillionLaughs", "<!DOCTYPE tv [\n" + EntityLevels(9, "") + "]>\n<tv>" + channel + "<x>&e9;</x></tv>\n");
  add("BombInTheRootAttribute", "<!DOCTYPE tv [\n" + EntityLevels(9, "") + "]>\n<tv a=\"&e9;\">" + channel + "</tv>\n");
  add("QuadraticBlowup", "<!DOCTYPE tv [<!ENTITY a \"" + std::string(100000, 'a') + "\">]>\n<tv>" + channel + "<x>" +
                             Repeat("&a;", 10000) + "</x></tv>\n");
  add("ParameterEntityBomb", "<!DOCTYPE tv [\n" + EntityLevels(9, "% ") + "%e9;\n]>\n<tv>" + channel + "</tv>\n");
  add("ExternalEntity", "<!DOCTYPE tv [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n<tv>" + channel + "&x;</tv>\n");
  add("ExternalParameterEntity",
      "<!DOCTYPE tv [<!ENTITY % x SYSTEM \"http://127.0.0.1:9/x.dtd\"> %x;]>\n<tv>" + channel + "</tv>\n");
  // The DTD is never fetched; an entity it might declare is skipped.
  add("ExternalDtdNotFetched", "<!DOCTYPE tv SYSTEM \"http://127.0.0.1:9/xmltv.dtd\">\n<tv>" +
                                   std::string("<channel id=\"I1.x\"><display-name>A&nbsp;B</display-name></channel>") +
                                   "</tv>\n");
  const std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-16\"?><tv>" + channel + "</tv>";
  add("Utf16LittleEndian", Utf16(doc));
  add("Utf16BigEndian", Utf16(doc, true));
  add("Utf16WithoutByteOrderMark", Utf16(doc).substr(2));
  // The byte-order mark over the declaration.
  add("Utf16MarkUnderAUtf8Declaration", Utf16("<?xml version=\"1.0\" encoding=\"UTF-8\"?><tv>" + channel + "</tv>"));
  add("Iso88591", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><tv><channel id=\"I1.x\"><display-name>T\xe9l\xe9\x80\xff"
                  "</display-name></channel></tv>");
  add("Windows1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><tv><channel id=\"I1.x\"><display-name>\x80\x81\x9f"
                     "</display-name></channel></tv>");
  add("InvalidUtf8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><tv><channel id=\"I1.x\"><display-name>T\xe9l\xe9"
                     "</display-name></channel></tv>");
  add("CutUtf8AtTheEnd", "<tv><channel id=\"I1.x\"><display-name>\xc3");
  add("NulByte", "<tv><channel id=\"I1.x\"><display-name>A\0B</display-name></channel></tv>"s);
  add("DeepNesting", "<tv>" + Repeat("<a>", 100000) + Repeat("</a>", 100000) + channel + "</tv>");
  // A 20 MB name, made when the case runs.
  cases.push_back(ReaderCase{"Guide_LongName", kZap2ItSlot,
                             [](const fs::path& dir) {
                               return File("guide.xml", "<tv><channel id=\"I1.x\"><display-name> " +
                                                            std::string(kLongLineBytes / 10, 'N') +
                                                            " </display-name></channel></tv>")(dir);
                             },
                             ByModel(kZap2ItSlot), kLongLineBytes / 10});
  // The channels are read; the gigabyte of programmes after them is not.
  const int channels = 1000;
  cases.push_back(ReaderCase{"Guide_GigabyteOfProgrammes", kZap2ItSlot,
                             [](const fs::path& dir) {
                               WriteGuide(dir / "guide.xml", channels, kProgrammeBytes);
                               return (dir / "guide.xml").string();
                             },
                             [](const std::string&) {
                               return "true\n" + ModelDump(kZap2ItSlot, GuideHead() + GuideChannels(channels) + kProgramme);
                             },
                             (GuideHead() + GuideChannels(channels)).size()});
  // Compressed guides: whole, in members, cut short, corrupt, cut in the
  // header, with bytes after the last member.
  const std::string guide = GuideHead() + GuideChannels(200) + kProgramme + "</tv>\n";
  const std::string packed = Gzip(guide);
  add("Gzip", packed);
  add("GzipMembers", Gzip(guide.substr(0, 5000)) + Gzip(guide.substr(5000, 7)) + Gzip("") + Gzip(guide.substr(5007)));
  add("GzipCutShort", packed.substr(0, packed.size() / 2));
  add("GzipCorrupt", packed.substr(0, packed.size() / 2) + Garbage(1000, 5, false, false) + packed.substr(packed.size() / 2));
  add("GzipCutInTheHeader", packed.substr(0, 5));
  add("GzipTrailingGarbage", packed + Garbage(1000, 9, false, false));
  add("GzipUtf16UnderAUtf8Declaration", Gzip(Utf16(guide)));
  add("GzipOfGarbage", Gzip(Garbage(1 << 20, 21, true, true)));
  // The channels of a compressed guide are read; the gigabyte of
  // programmes after them is never inflated.
  cases.push_back(ReaderCase{"Guide_GzipGigabyteOfProgrammes", kZap2ItSlot,
                             [](const fs::path& dir) {
                               test::GzipWriter writer(Z_BEST_SPEED);
                               MakeGuide(channels, kProgrammeBytes, [&writer](std::string_view bytes) { writer.Add(bytes); });
                               WriteFile(dir / "guide.xml.gz", writer.Finish());
                               return (dir / "guide.xml.gz").string();
                             },
                             [](const std::string&) {
                               return "true\n" + ModelDump(kZap2ItSlot, GuideHead() + GuideChannels(channels) + kProgramme);
                             },
                             (GuideHead() + GuideChannels(channels)).size()});
  // A gigabyte of zeros is no XML: the guide's reading ends at its first
  // piece, and the page reader reads the compressed bytes.
  cases.push_back(ReaderCase{"Guide_GzipBombOfZeros", kZap2ItSlot, BombAt(false, "guide.xml.gz"),
                             [](const std::string& name) {
                               return "true\n" + ListDump(ref::ReadZap2It(ReadFile(name)));
                             },
                             2 * kMiB});
  // A comment of a gigabyte in the root: the reading stops where the data
  // has inflated a hundred times its compressed bytes.
  cases.push_back(ReaderCase{"Guide_GzipBombInTheRoot", kZap2ItSlot, BombAt(true, "guide.xml.gz"),
                             [](const std::string& name) {
                               return "error: " + name + ": line 1, column 5: gzip data that expands more than 100 times";
                             },
                             ByteSource::kExpansionAllowance});
  return cases;
}

std::vector<ReaderCase> ScanLogCases() {
  std::vector<ReaderCase> cases;
  auto add = [&cases](std::string name, std::string bytes) {
    const std::uint64_t size = bytes.size();
    cases.push_back(ReaderCase{"ScanLog_" + name, kSiliconDustSlot, File("scan.txt", std::move(bytes)),
                               ByModel(kSiliconDustSlot), size});
  };
  add("MissingLines", "SCANNING: 1 (us-bcast:2)\nPROGRAM 3: 4.1 A\nLOCK:\nLOCK: \nPROGRAM 4:\nPROGRAM\nPROGRAM \n"
                      "SCANNING:\nSCANNING: \nPROGRAM 5: 6.1 B\nSCANNING: 7 (\nPROGRAM 6: 7.1 C\nSCANNING: 8 (:)\n"
                      "PROGRAM 7: 8.1 D\n");
  add("RepeatedLines", "SCANNING: 1 (us-bcast:2)\nSCANNING: 3 (us-bcast:4)\nLOCK: 8vsb (x)\nLOCK: qam64 (y)\n"
                       "PROGRAM 5: 6.1 A\nPROGRAM 5: 6.1 A\nTSID: 0x1\nTSID: 0x2\nPROGRAM 5: 7.1 B\n");
  add("NulAndHighBytes", "SCANNING: \0\xff (m:\x80" "9)\nLOCK: \xe9\0 (x)\nPROGRAM \0: \xff\0 \xc9\0 (\x80)\n"s);
  add("Garbage", "SCANNING: 1 (m:2)\n" + Garbage(1 << 20, 17, true, true));
  add("ManyEmptyLinesFirst", std::string(1 << 20, '\n') + "SCANNING: 1 (m:2)\nPROGRAM 1: 1.1 A\n");
  add("ManyCrLfLinesFirst", Repeat("\r\n", 1 << 19) + "SCANNING: 1 (m:2)\r\nPROGRAM 1: 1.1 A\r\n");
  // Every eighth line a program.
  add("MillionLines", "SCANNING: 1 (m:2)\n" + Repeat("LOCK: qam256 (ss=100)\nTSID: 0x0A1B\nSCANNING: 3 (us-cable:4)\n"
                                                     "LOCK: 8vsb (x)\nONID: 0x1\nLOCK: none (ss=1)\nSCANNING: 5\n"
                                                     "PROGRAM 6: 7.1 KAVU (control)\n",
                                                     kManyLines / 8));
  // Older logs, and logs saved on Windows.
  add("OlderForm", "SCANNING: 593000000 (us-bcast:35)\nLOCK: 8vsb (ss=100)\nPROGRAM: 1: 6.1 WPVI-HD\n"
                   "PROGRAM: tsid=0x82B2\nPROGRAM: \nPROGRAM:\nPROGRAM: 2\nPROGRAM: 3:\nPROGRAM: 4:4:4 x (y\n"
                   "PROGRAM: \xff: 1.1 A\nPROGRAM: 5\0: 1.1 B\nPROGRAM 6: 1.1 C\n"s);
  const std::string log = "SCANNING: 522000000 (de-bcast:27)\r\nLOCK: t8qam64 (ss=90)\r\n"
                          "PROGRAM 28006: 0 WDR HD K\xc3\xb6ln\r\nPROGRAM 28007: 5.1 \xe2\x82\xac \xce\xa9 \xf0\x9f\x98\x80\r\n";
  add("Utf16LittleEndian", Utf16(log));
  add("Utf16BigEndian", Utf16(log, true));
  add("Utf16OddLength", Utf16(log) + "\x41");
  add("Utf16LoneSurrogates", Utf16(log) + Utf16("PROGRAM 1: 1.1 ").substr(2) + "\x00\xd8\x00\xdc\x00\xdc\x00\xd8"s);
  add("Utf16Garbage", Utf16("SCANNING: 1 (m:2)\n") + Garbage(1 << 20, 23, true, true));
  add("Utf8MarkAndNames", "\xef\xbb\xbf" + log);
  add("Utf8NamesAndOneStrayByte", log + "TSID: \x80\r\n");
  add("MillionUtf16Lines", Utf16("SCANNING: 1 (m:2)\n" + Repeat("LOCK: qam256 (ss=100)\nPROGRAM 6: 7.1 K\xc3\xb6ln\n",
                                                                  kManyLines / 2)));
  cases.push_back(ReaderCase{"ScanLog_LongProgramLine", kSiliconDustSlot,
                             [](const fs::path& dir) {
                               return File("scan.txt", "SCANNING: 1 (m:2)\nLOCK: 8vsb (x)\nPROGRAM 1: 2.1 " +
                                                           std::string(kLongLineBytes / 10, 'x'))(dir);
                             },
                             ByModel(kSiliconDustSlot), kLongLineBytes / 10});
  return cases;
}

// A guide broken at every byte: cut there, or that byte replaced by one
// that breaks the markup (or the compressed data). Each load gives the
// models' result, records or error, and an error leaves the slot's earlier
// guide and flag. Counts the outcomes.
struct Outcomes {
  int errors = 0, guides = 0, pages = 0;
};

Outcomes BreakAtEveryByte(const std::string& guide) {
  ResetState();
  Outcomes outcomes;
  const test::TempDir dir{TempBase()};
  const std::string earlier = dir.Path("earlier.xml");
  WriteFile(earlier, GuideHead() + GuideChannels(3) + "</tv>\n");
  const std::string name = dir.Path("guide.xml");
  for (std::size_t at = 0; at <= guide.size(); ++at) {
    for (const char* change : {"", "<", "&", "\xff", ">", "\""}) {
      std::string bytes = guide.substr(0, at);
      if (*change != '\0') {
        if (at == guide.size()) continue;
        bytes = guide;
        bytes[at] = *change;
      }
      WriteFile(name, bytes);
      EXPECT_TRUE(LoadSlot(kZap2ItSlot, earlier));
      const std::string before = StateDump(kZap2ItSlot);
      const ref::XmltvResult model = ref::ReadXmltv(bytes);
      const std::string label = "cut at " + std::to_string(at) + (*change ? " with " + std::string(change) : "");
      try {
        EXPECT_TRUE(LoadSlot(kZap2ItSlot, name)) << label;
        EXPECT_TRUE(!model.guide || !model.error) << label << ": no error, expected " << *model.error;
        EXPECT_EQ(StateDump(kZap2ItSlot), ModelDump(kZap2ItSlot, bytes)) << label;
        ++(model.guide ? outcomes.guides : outcomes.pages);
      } catch (const FormatError& error) {
        ++outcomes.errors;
        EXPECT_TRUE(model.guide && model.error) << label << ": " << error.Text();
        EXPECT_EQ(error.Text(), name + ": " + model.error.value_or("")) << label;
        EXPECT_TRUE(Zap2ItLoaded) << label;
        EXPECT_EQ(StateDump(kZap2ItSlot), before) << label;
      }
    }
  }
  ResetState();
  ::testing::Test::RecordProperty("outcomes", "errors " + std::to_string(outcomes.errors) + ", guides " +
                                                  std::to_string(outcomes.guides) + ", pages " +
                                                  std::to_string(outcomes.pages));
  return outcomes;
}

const std::string kSmallGuide = GuideHead() + GuideChannels(2) +
                                "  <channel id=\"I7.x\"><display-name>7 <b>A&amp;B</b></display-name><lcn>7</lcn></channel>\n" +
                                kProgramme + "</tv>\n";

TEST(BadInputGuide, BrokenAtEveryByte) {
  const Outcomes outcomes = BreakAtEveryByte(kSmallGuide);
  EXPECT_GT(outcomes.errors, 1000);
  EXPECT_GT(outcomes.guides, 1000);
  EXPECT_GT(outcomes.pages, 100);
}

// The same guide compressed: cuts and changes stop the inflating inside
// the root (errors) or before it (pages), or touch only what inflates after
// the first programme, or the trailer, which is never read (guides).
TEST(BadInputGuide, CompressedBrokenAtEveryByte) {
  const Outcomes outcomes = BreakAtEveryByte(Gzip(kSmallGuide));
  EXPECT_GT(outcomes.errors, 500);
  EXPECT_GT(outcomes.guides, 300);
  EXPECT_GT(outcomes.pages, 300);
}

std::vector<ReaderCase> ReaderCases() {
  std::vector<ReaderCase> cases;
  const char* const names[] = {"Zap2It.txt", "SiliconDust.txt", "scan.frq", "Sage.properties"};
  const std::string high[] = {kZap2ItHigh, kSiliconDustHigh, kFrqHigh, kPropertiesHigh};
  const char* const kinds[] = {"Zap2It", "SiliconDust", "SageScan", "Properties"};
  for (int tag = 0; tag < 4; ++tag) {
    const std::string kind = kinds[tag];
    auto add = [&cases, tag](std::string name, auto build, auto expected, std::uint64_t bytes = 0) {
      cases.push_back(ReaderCase{std::move(name), tag, build, expected, bytes});
    };
    add(kind + "_EmptyFile", File(names[tag], ""), ByModel(tag));
    add(kind + "_Garbage", File(names[tag], Garbage(1 << 20, 7 + tag, false, false)), ByModel(tag), 1 << 20);
    add(kind + "_GarbageWithMarkers", File(names[tag], Garbage(1 << 20, 11 + tag, true, false)), ByModel(tag), 1 << 20);
    add(kind + "_GarbageWithCtrlZ", File(names[tag], Garbage(1 << 20, 13 + tag, true, true)), ByModel(tag), 1 << 20);
    add(kind + "_NulAndHighBytesInEveryField", File(names[tag], high[tag]), ByModel(tag));
    add(kind + "_Fifo", [tag, names](const fs::path& dir) { MakeFifo(dir / names[tag]); return (dir / names[tag]).string(); },
        Fails("Not a regular file"));
    add(kind + "_Socket", [tag, names](const fs::path& dir) { MakeSocket(dir / names[tag]); return (dir / names[tag]).string(); },
        Fails(std::strerror(ENXIO)));
    add(kind + "_DevNullLink", [tag, names](const fs::path& dir) {
      fs::create_symlink("/dev/null", dir / names[tag]);
      return (dir / names[tag]).string();
    }, Fails("Not a regular file"));
    add(kind + "_DevZeroLink", [tag, names](const fs::path& dir) {
      fs::create_symlink("/dev/zero", dir / names[tag]);
      return (dir / names[tag]).string();
    }, Fails("Not a regular file"));
    add(kind + "_SymlinkLoop", [tag, names](const fs::path& dir) {
      fs::create_symlink("other", dir / names[tag]);
      fs::create_symlink(names[tag], dir / "other");
      return (dir / names[tag]).string();
    }, Fails(std::strerror(ELOOP)));
    add(kind + "_FolderOfThatName", [tag, names](const fs::path& dir) {
      fs::create_directory(dir / names[tag]);
      return (dir / names[tag]).string();
    }, Missing);
    add(kind + "_NonUtf8Name", File("\xe9t\xe9-\xff\xfe.txt", high[tag]), ByModel(tag));
    add(kind + "_MissingNonUtf8Name", [](const fs::path& dir) { return (dir / "\x80\xff-missing").string(); },
        Missing);
  }
  cases.push_back(ReaderCase{"Zap2It_LongLineWithoutLineEnd",
                             kZap2ItSlot,
                             LongLineAt("Zap2It.txt"),
                             [](const std::string&) { return "true\ncount 1, slots 2\n   -|   -|   -\n1|22|   -\n"s; },
                             kLongLineBytes});
  cases.push_back(ReaderCase{"SiliconDust_LongLineWithoutLineEnd",
                             kSiliconDustSlot,
                             LongLineAt("SiliconDust.txt"),
                             [](const std::string&) {
                               return "true\ncount 1, slots 2\n" + Repeat("   -|", 6) + "   -\n" + Repeat("   -|", 6) +
                                      "   -\n";
                             },
                             kLongLineBytes});
  cases.push_back(ReaderCase{"SageScan_LongLineWithoutLineEnd",
                             kSageScanSlot,
                             LongLineAt("scan.frq"),
                             [](const std::string&) { return "true\ncount 0, slots 1\n   -|   -|   -\n"s; },
                             kLongLineBytes});
  cases.push_back(ReaderCase{"Properties_LongLineWithoutLineEnd",
                             kSagePropertiesSlot,
                             LongLineAt("Sage.properties"),
                             [](const std::string&) { return "true\n"s; },
                             kLongLineBytes});
  cases.push_back(ReaderCase{"Properties_Escapes", kSagePropertiesSlot, File("Sage.properties", kPropertiesEscapes),
                             ByModel(kSagePropertiesSlot)});
  cases.push_back(ReaderCase{"Properties_MillionSlashes", kSagePropertiesSlot, File("Sage.properties", kSlashLine),
                             [](const std::string&) { return "true\nprovider /|v||\n"s; }, kSlashLine.size()});
  cases.push_back(ReaderCase{"Zap2It_MillionStationLines", kZap2ItSlot,
                             [](const fs::path& dir) {
                               WriteFile(dir / "Zap2It.txt", Repeat(kStationLine, kManyLines));
                               return (dir / "Zap2It.txt").string();
                             },
                             ByModel(kZap2ItSlot), kStationLine.size() * kManyLines});
  cases.push_back(ReaderCase{"SiliconDust_MillionProgramLines", kSiliconDustSlot,
                             [](const fs::path& dir) {
                               WriteFile(dir / "SiliconDust.txt", Repeat(kProgramLine, kManyLines));
                               return (dir / "SiliconDust.txt").string();
                             },
                             ByModel(kSiliconDustSlot), kProgramLine.size() * kManyLines});
  for (ReaderCase& c : GuideCases()) cases.push_back(std::move(c));
  for (ReaderCase& c : ScanLogCases()) cases.push_back(std::move(c));
  return cases;
}

class BadInputReaderTest : public test::StateTestWithParam<ReaderCase> {};

TEST_P(BadInputReaderTest, GivesTheDefinedResultOrAClearError) {
  const ReaderCase& c = GetParam();
  const test::TempDir dir{TempBase()};
  const std::string name = c.build(dir.Root());
  const auto start = std::chrono::steady_clock::now();
  const ReaderRun run = LoadInChild(c.tag, name);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  RecordProperty("peak_growth_kb", std::to_string(run.grown_kb));
  RecordProperty("milliseconds", std::to_string(took.count()));
  ASSERT_FALSE(run.timed_out) << "the reader hung";
  const std::string expected = c.expected(name);
  EXPECT_EQ(run.result.size(), expected.size());
  EXPECT_TRUE(run.result == expected) << "got: " << run.result.substr(0, 300) << "\nexpected: " << expected.substr(0, 300);
  if (!kSanitized) {
    EXPECT_LE(run.grown_kb, kMemoryFactor * c.bytes / 1024 + kMemorySlackKb) << "for " << c.bytes << " bytes";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInputReaderTest, ::testing::ValuesIn(ReaderCases()),
                         [](const ::testing::TestParamInfo<ReaderCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// The same inputs at the default names, through the built program.

struct CliCase {
  std::string name;
  // Builds the folder; returns the bytes of input in it.
  std::function<std::uint64_t(const fs::path& dir)> build;
  std::vector<std::string> views;
  // Set for the errors; the other cases are compared with the model.
  std::optional<Expected> expected;
  // For a folder too large to load again in the test's process: builds a
  // smaller one that gives the same state, whose model is taken instead.
  std::function<void(const fs::path& dir)> stand_in = nullptr;
};

std::uint64_t AllFour(const fs::path& dir, const std::string& bytes) {
  WriteFile(dir / "Zap2It.txt", bytes);
  WriteFile(dir / "SiliconDust.txt", bytes);
  WriteFile(dir / "scan.frq", bytes);
  WriteFile(dir / "Sage.properties", bytes);
  return 4 * bytes.size();
}

std::vector<CliCase> CliCases() {
  const std::vector<std::string> all = AllViews();
  std::vector<CliCase> cases = {
      {"EmptyFiles", [](const fs::path& dir) { return AllFour(dir, ""); }, all, std::nullopt},
      {"Garbage", [](const fs::path& dir) { return AllFour(dir, Garbage(1 << 20, 3, false, false)); }, all,
       std::nullopt},
      {"GarbageWithMarkers", [](const fs::path& dir) { return AllFour(dir, Garbage(1 << 20, 5, true, false)); }, all,
       std::nullopt},
      {"NulAndHighBytesInEveryField",
       [](const fs::path& dir) {
         WriteHighBytes(dir);
         return std::uint64_t{4096};
       },
       all, std::nullopt},
      {"LongLineWithoutLineEnd",
       [](const fs::path& dir) {
         for (const char* name : {"Zap2It.txt", "SiliconDust.txt", "scan.frq", "Sage.properties"}) {
           LongLineAt(name)(dir);
         }
         return kLongLineBytes;
       },
       all, std::nullopt,
       // One station (1, channel 22, no name); one program, all placeholders,
       // whose name joins that station's placeholder name; no scan channel:
       // what a megabyte of the same line gives.
       [](const fs::path& dir) {
         for (const char* name : {"Zap2It.txt", "SiliconDust.txt", "scan.frq", "Sage.properties"}) {
           WriteRepeated(dir / name, kLongLineUnit, kMiB);
         }
       }},
      {"MillionSlashes",
       [](const fs::path& dir) {
         WriteFile(dir / "Sage.properties", kSlashLine);
         return std::uint64_t{kSlashLine.size()};
       },
       {"devices", "datasources", "lineup"}, std::nullopt},
      {"MillionStationLines",
       [](const fs::path& dir) {
         WriteFile(dir / "Zap2It.txt", Repeat(kStationLine, kManyLines));
         return std::uint64_t{kStationLine.size() * kManyLines};
       },
       {"zap2it"}, std::nullopt},
      {"MillionProgramLines",
       [](const fs::path& dir) {
         WriteFile(dir / "SiliconDust.txt", Repeat(kProgramLine, kManyLines));
         return std::uint64_t{kProgramLine.size() * kManyLines};
       },
       {"silicondust"}, std::nullopt},
      {"FoldersNamedLikeTheFiles",
       [](const fs::path& dir) {
         for (const char* name : {"Zap2It.txt", "SiliconDust.txt", "scan.frq", "Sage.properties"}) {
           fs::create_directory(dir / name);
         }
         return std::uint64_t{0};
       },
       all, std::nullopt},
      // Today's files at the default names, read by their content.
      {"GuideAndScanLog",
       [](const fs::path& dir) {
         const std::string guide = GuideHead() + GuideChannels(50) + kProgramme + "</tv>\n";
         const std::string log = "SCANNING: 479000000 (us-bcast:15)\nLOCK: 8vsb (ss=100)\nPROGRAM 3: 2.1 K2\n"
                                 "PROGRAM 4: 3.1 K3 (encrypted)\nSCANNING: 485000000 (us-bcast:16)\nLOCK: none\n";
         const std::string frq = "CH:1 major:2 minor:1 prog:3 phy:15 frq:479000000 ctrl:1 #:K2\n"
                                 "CH:2 major:3 minor:1 prog:4 phy:15 frq:479000000 mod:11 ctrl:1 #:K3\n";
         WriteFile(dir / "Zap2It.txt", guide);
         WriteFile(dir / "SiliconDust.txt", log);
         WriteFile(dir / "scan.frq", frq);
         return std::uint64_t{guide.size() + log.size() + frq.size()};
       },
       {"zap2it", "silicondust", "remap"}, std::nullopt},
      {"GuideWithAGigabyteOfProgrammes",
       [](const fs::path& dir) {
         return std::uint64_t{WriteGuide(dir / "Zap2It.txt", 1000, kProgrammeBytes).size()};
       },
       {"zap2it"}, std::nullopt},
      // Compressed guides at the default name: the channels of one with a
      // gigabyte of programmes, and the two bombs, quickly and in bounded
      // memory.
      {"CompressedGuideWithAGigabyteOfProgrammes",
       [](const fs::path& dir) {
         test::GzipWriter writer(Z_BEST_SPEED);
         const std::string head =
             MakeGuide(1000, kProgrammeBytes, [&writer](std::string_view bytes) { writer.Add(bytes); });
         WriteFile(dir / "Zap2It.txt", writer.Finish());
         return std::uint64_t{head.size()};
       },
       {"zap2it"}, std::nullopt},
      {"GzipBombOfZeros",
       [](const fs::path& dir) {
         BombAt(false, "Zap2It.txt")(dir);
         return std::uint64_t{2 * kMiB};
       },
       {"zap2it", "files"},
       Expected{0,
                "Sta Name Channel StnNum\n-------- ------- ------\n"
                "Zap2It: Zap2It.txt (Zap2It page): 0 stations: gzip-compressed, not a guide\n"
                "SiliconDust: no file read (SiliconDust.txt: No such file or directory)\n"
                "Sage scan: no file read\nProperties: no file read (Sage.properties: No such file or directory)\n",
                ""}},
      {"GzipBombInTheRoot",
       [](const fs::path& dir) {
         BombAt(true, "Zap2It.txt")(dir);
         return std::uint64_t{ByteSource::kExpansionAllowance};
       },
       {"zap2it"},
       // The failed load says why; the view then runs and refuses.
       Expected{1, "",
                "chanxref-cli: Zap2It.txt: line 1, column 5: gzip data that expands more than 100 times\n"
                "You must first identify a valid Zap2It text file.\n"}},
      {"BrokenGuide",
       [](const fs::path& dir) {
         WriteFile(dir / "Zap2It.txt", GuideHead() + "  <channel id=\"1\">\n</tv>\n");
         return std::uint64_t{0};
       },
       all, std::nullopt},
      // Sage's program folder: its channel tables and QAM cache (of any
      // content) sort before the tuner's scan and are passed over; without
      // the scan no scan file loads.
      {"SagesOwnFiles",
       [](const fs::path& dir) {
         const std::string garbage = Garbage(1 << 16, 17, true, false);
         for (const char* name : {"PredefinedDVBC.frq", "PredefinedScanCable.frq", "QAMScan-Tuner 0.frq", "qamscan-.FRQ"}) {
           WriteFile(dir / name, garbage);
         }
         WriteFile(dir / "Tuner 0-0-ATSC.frq", kFrqHigh);
         WriteFile(dir / "Sage.properties", kPropertiesEscapes);
         return std::uint64_t{4 * garbage.size() + kFrqHigh.size() + kPropertiesEscapes.size()};
       },
       all, std::nullopt},
      {"OnlySagesOwnFiles",
       [](const fs::path& dir) {
         WriteFile(dir / "PredefinedDVBS.frq", "CH:87 frq:603000000\r\r\nCH:999 frq:0000\r\r\n");
         WriteFile(dir / "QAMScan-T.frq", "CH:87 frq:603000000\r\r\nCH:999 frq:0000\r\r\n");
         fs::create_directory(dir / "PredefinedScan.frq");
         return std::uint64_t{0};
       },
       all, std::nullopt},
      {"SymlinkLoop",
       [](const fs::path& dir) {
         fs::create_symlink("loop", dir / "Zap2It.txt");
         fs::create_symlink("Zap2It.txt", dir / "loop");
         return std::uint64_t{0};
       },
       all, std::nullopt},
  };
  const char* const names[] = {"Zap2It.txt", "SiliconDust.txt", "scan.frq", "Sage.properties"};
  const char* const kinds[] = {"Zap2It", "SiliconDust", "Frq", "Properties"};
  for (int tag = 0; tag < 4; ++tag) {
    const std::string name = names[tag];
    const std::string kind = kinds[tag];
    cases.push_back({kind + "Fifo", [name](const fs::path& dir) {
                       MakeFifo(dir / name);
                       return std::uint64_t{0};
                     }, all, std::nullopt});
    cases.push_back({kind + "Socket", [name](const fs::path& dir) {
                       MakeSocket(dir / name);
                       return std::uint64_t{0};
                     }, all, std::nullopt});
    cases.push_back({kind + "DevNullLink", [name](const fs::path& dir) {
                       fs::create_symlink("/dev/null", dir / name);
                       return std::uint64_t{0};
                     }, all, std::nullopt});
    cases.push_back({kind + "DevZeroLink", [name](const fs::path& dir) {
                       fs::create_symlink("/dev/zero", dir / name);
                       return std::uint64_t{0};
                     }, all, std::nullopt});
  }
  return cases;
}

// The idle program's peak memory: the views on an empty folder.
std::uint64_t IdlePeakKb() {
  static const std::uint64_t peak = [] {
    const test::TempDir dir{TempBase()};
    return RunCliIn(dir.Root(), AllViews()).peak_kb;
  }();
  return peak;
}

class BadInputCliTest : public test::StateTestWithParam<CliCase> {
 protected:
  void TearDown() override { ResetState(); }
};

TEST_P(BadInputCliTest, GivesTheDefinedResultOrAClearError) {
  const CliCase& c = GetParam();
  const test::TempDir dir{TempBase()};
  const std::uint64_t bytes = c.build(dir.Root());
  const CliRun run = RunCliIn(dir.Root(), c.views);
  RecordProperty("peak_kb", std::to_string(run.peak_kb));
  ASSERT_FALSE(run.timed_out) << "chanxref-cli hung";
  std::optional<test::TempDir> stand_in;
  if (c.stand_in) {
    stand_in.emplace(TempBase());
    c.stand_in(stand_in->Root());
  }
  const Expected expected = c.expected ? *c.expected : ModelOfCli(stand_in ? stand_in->Root() : dir.Root(), c.views);
  EXPECT_EQ(run.status, expected.status);
  EXPECT_EQ(run.err, expected.err);
  EXPECT_EQ(run.out.size(), expected.out.size());
  EXPECT_TRUE(run.out == expected.out) << "got: " << run.out.substr(0, 400) << "\nexpected: " << expected.out.substr(0, 400);
  if (!kSanitized) {
    EXPECT_GT(run.peak_kb, 0u);
    const std::uint64_t moved = bytes + run.out.size();
    EXPECT_LE(run.peak_kb, IdlePeakKb() + kMemoryFactor * moved / 1024 + kMemorySlackKb)
        << "for " << bytes << " bytes read and " << run.out.size() << " printed";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInputCliTest, ::testing::ValuesIn(CliCases()),
                         [](const ::testing::TestParamInfo<CliCase>& info) { return info.param.name; });

// Default files that fail to load each write their line by their bare
// name, in slot order; the views still run, and the status is 1.
TEST(BadInputCliText, FailedDefaultsWriteTheirLinesAndTheViewsRun) {
  const test::TempDir dir{TempBase()};
  MakeFifo(dir.Root() / "Zap2It.txt");
  fs::create_directory(dir.Root() / "SiliconDust.txt");
  WriteFile(dir.Root() / "Sage.properties", GuideHead() + "  <channel id=\"1\">\n</tv>\n");
  const CliRun run = RunCliIn(dir.Root(), {"zap2it", "silicondust", "devices"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "chanxref-cli: Zap2It.txt: Not a regular file\n"
                     "chanxref-cli: SiliconDust.txt: Is a directory\n"
                     "You must first identify a valid Zap2It text file.\n"
                     "You must first identify the SiliconDust text file.\n");
  EXPECT_EQ(run.out, "Device Name & No | Provider ID | Tuning Mode | Tuning Plugin | Encoder Merit\n");
}

// The CLI's text for the NUL bytes in a sort key: the whole key, NULs
// included, in the conversion error; nothing cut at the first NUL.
TEST(BadInputCliText, ConversionErrorKeepsNulBytes) {
  const test::TempDir dir{TempBase()};
  WriteHighBytes(dir.Root());
  const CliRun run = RunCliIn(dir.Root(), {"lineup"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "chanxref-cli: '1\0' is not a valid integer value\n"s);
  EXPECT_EQ(run.out,
            "  StnNum  Lineup  Override Phy-Override Avail Sta Name Channel\n"
            "--------- ------- -------- ------------ ----- -------- -------\n");
}

// ---------------------------------------------------------------------------
// A file deleted or replaced between the existence test and the open: a
// second thread keeps deleting the file and renaming one of two versions
// over it while the reader loads it again and again. Each load must be one
// of: missing (false), either version whole, or the open's "No such file or
// directory"; the list is never left half-built.

// A second thread that, until it is destroyed, deletes `name` and puts
// each of two versions in its place in turn (by rename, as editors save).
class Churn {
 public:
  Churn(const fs::path& name, const std::string (&versions)[2])
      : thread_([this, name, &versions] {
          for (unsigned i = 0; !stop_; ++i) {
            if (i % 3 == 0) {
              ::unlink(name.c_str());
            } else {
              const fs::path next = name.parent_path() / ("next" + std::to_string(i % 3));
              WriteFile(next, versions[i % 3 - 1]);
              ::rename(next.c_str(), name.c_str());
            }
          }
        }) {}
  ~Churn() {
    stop_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TEST(BadInputRace, FileDeletedOrReplacedAroundTheOpen) {
  ResetState();
  const test::TempDir dir{TempBase()};
  const fs::path name = dir.Root() / "Zap2It.txt";
  const std::string versions[] = {
      "stnNum=1&channel=2.1\"\r\nzc-st-c\">A</\r\n",
      "stnNum=7&channel=9\"\r\nzc-st-c\">B</\r\nstnNum=8&channel=10\"\r\nzc-st-c\">C</\r\n"};
  const std::string models[] = {ModelDump(kZap2ItSlot, versions[0]), ModelDump(kZap2ItSlot, versions[1])};
  std::optional<Churn> churn(std::in_place, name, versions);
  int missing = 0, loaded[2] = {0, 0}, vanished = 0;
  std::string unexpected;
  for (int i = 0; i < 3000 && unexpected.empty(); ++i) {
    try {
      if (!LoadZap2It(name.string())) {
        ++missing;
        continue;
      }
      const std::string state = StateDump(kZap2ItSlot);
      if (state == models[0] || state == models[1]) {
        ++loaded[state == models[0] ? 0 : 1];
      } else {
        unexpected = "records: " + state;
      }
    } catch (const IoError& error) {
      if (error.Text() == std::strerror(ENOENT)) {
        ++vanished;
      } else {
        unexpected = "error: " + error.Text();
      }
    }
  }
  churn.reset();
  EXPECT_EQ(unexpected, "");
  RecordProperty("outcomes", "missing " + std::to_string(missing) + ", first " + std::to_string(loaded[0]) +
                                 ", second " + std::to_string(loaded[1]) + ", vanished " + std::to_string(vanished));
  EXPECT_GT(missing + loaded[0] + loaded[1] + vanished, 0);
  ResetState();
}

// The same churn with chanxref-cli: each run prints the listing of one
// version, refuses for want of the file, or writes the open's error and
// then refuses.
TEST(BadInputRace, CliWhileTheFileIsDeletedOrReplaced) {
  const test::TempDir dir{TempBase()};
  const fs::path name = dir.Root() / "Zap2It.txt";
  const std::string versions[] = {"stnNum=1&channel=2.1\"\r\nzc-st-c\">A</\r\n",
                                  "stnNum=7&channel=9\"\r\nzc-st-c\">B</\r\n"};
  const std::string outputs[] = {"Sta Name Channel StnNum\n-------- ------- ------\nA            2.1      1\n",
                                 "Sta Name Channel StnNum\n-------- ------- ------\nB              9      7\n"};
  std::optional<Churn> churn(std::in_place, name, versions);
  for (int i = 0; i < (kSanitized ? 8 : 20); ++i) {
    const CliRun run = RunCliIn(dir.Root(), {"zap2it"});
    EXPECT_FALSE(run.timed_out);
    if (run.status == 0) {
      EXPECT_TRUE(run.out == outputs[0] || run.out == outputs[1]) << run.out;
      EXPECT_EQ(run.err, "");
    } else if (run.status == 3) {
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, "You must first identify a valid Zap2It text file.\n");
    } else {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, "chanxref-cli: Zap2It.txt: "s + std::strerror(ENOENT) + "\n"
                         "You must first identify a valid Zap2It text file.\n");
    }
  }
  churn.reset();
}

// A folder whose name is not UTF-8, holding the default files.
TEST(BadInputCliText, NonUtf8FolderName) {
  const test::TempDir root{TempBase()};
  const fs::path dir = root.Root() / "scans-\xe9t\xe9-\xff\xfe\x80";
  fs::create_directory(dir);
  WriteHighBytes(dir);
  // Every view but the load summary, which names the files by the path
  // given where the model loads them by their bare names, and the lineup,
  // whose sort key in these files ends the run
  // (ConversionErrorKeepsNulBytes).
  std::vector<std::string> views = AllViews();
  std::erase(views, "files");
  std::erase(views, "lineup");
  std::vector<std::string> args = {"--dir", dir.string()};
  args.insert(args.end(), views.begin(), views.end());
  const CliRun run = RunCliIn(root.Root(), args);
  const Expected expected = ModelOfCli(dir, views);
  EXPECT_EQ(run.status, expected.status);
  EXPECT_EQ(run.err, expected.err);
  EXPECT_TRUE(run.out == expected.out) << run.out;
  EXPECT_NE(run.out.find("K\0\xc9\xff    "s), std::string::npos);
}

}  // namespace
}  // namespace chanxref
