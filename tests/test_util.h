#pragma once
// Helpers shared by the tests: private folders for fixture files, fixture
// text in UTF-16 and gzip, special files (FIFO, socket, links) for the I/O
// error paths, a count of a folder's file opens, the built programs run as
// processes, and the canonical dump of a record list.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "core/text/errors.h"
#include "core/reading/input_file.h"
#include "core/state/records.h"
#include "core/state/state.h"
#include "fuzz/code_points.h"

namespace chanxref::test {

// ---- Fixtures -------------------------------------------------------------

// Every test of such a fixture starts on fresh program-wide state.
template <typename Base>
class FreshState : public Base {
 protected:
  void SetUp() override { ResetState(); }
};
using StateTest = FreshState<::testing::Test>;
template <typename Param>
using StateTestWithParam = FreshState<::testing::TestWithParam<Param>>;

// Runs a load that must fail with an I/O error of `text`; no file stays open.
template <typename Load>
void ExpectIoError(Load load, const std::string& text) {
  try {
    load();
    ADD_FAILURE() << "no error";
  } catch (const IoError& error) {
    EXPECT_EQ(std::string(error.what()), text);
  }
  EXPECT_FALSE(InputFileOpen());
}

// ---- Files ---------------------------------------------------------------

// Writes `bytes` exactly as given.
inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Lines ended by CR LF, as the Windows tools write them.
inline std::string Crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A Zap2It listing page of stations {station number, channel, name}.
inline std::string Zap2ItPage(const std::vector<std::vector<std::string>>& stations) {
  std::vector<std::string> lines = {"<html>"};
  for (const auto& s : stations) {
    lines.push_back("<tr><td><a href=\"/l?stnNum=" + s[0] + "&channel=" + s[1] + "\">x</a></td>");
    lines.push_back("<td class=\"zc-st-c\">" + s[2] + "</td>");
  }
  return Crlf(lines);
}

inline std::string Repeat(const std::string& unit, std::size_t times) {
  std::string out;
  out.reserve(unit.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += unit;
  return out;
}

// ---- Encodings of fixture text ----------------------------------------------

// UTF-8 text as UTF-16 with its byte-order mark, as Windows' PowerShell
// saves a command's output with ">".
inline std::string Utf16(const std::string& utf8, bool big_endian = false) {
  std::string out = big_endian ? "\xfe\xff" : "\xff\xfe";
  auto unit = [&](char32_t u) {
    const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
    out += big_endian ? std::string{high, low} : std::string{low, high};
  };
  for (const char32_t code : ref::CodePoints(utf8)) {
    if (code >= 0x10000) {
      unit(0xD800 + ((code - 0x10000) >> 10));
      unit(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      unit(code);
    }
  }
  return out;
}

// A gzip file (one member) made a piece at a time, as grabbers compress
// their guides.
class GzipWriter {
 public:
  explicit GzipWriter(int level = Z_DEFAULT_COMPRESSION) {
    if (deflateInit2(&stream_, level, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
      throw std::runtime_error("deflateInit2 failed");
  }
  ~GzipWriter() { deflateEnd(&stream_); }
  GzipWriter(const GzipWriter&) = delete;
  GzipWriter& operator=(const GzipWriter&) = delete;

  void Add(std::string_view bytes) { Run(bytes, Z_NO_FLUSH); }
  // Ends the compressed data so far on a byte, so that the file cut here
  // inflates to exactly the bytes added so far.
  const std::string& Flushed() {
    Run({}, Z_SYNC_FLUSH);
    return out_;
  }
  std::string Finish() {
    Run({}, Z_FINISH);
    return std::move(out_);
  }

 private:
  void Run(std::string_view bytes, int flush) {
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream_.avail_in = static_cast<uInt>(bytes.size());
    char piece[1 << 16];
    do {
      stream_.next_out = reinterpret_cast<Bytef*>(piece);
      stream_.avail_out = sizeof piece;
      deflate(&stream_, flush);
      out_.append(piece, sizeof piece - stream_.avail_out);
    } while (stream_.avail_out == 0);
  }
  z_stream stream_{};
  std::string out_;
};

inline std::string Gzip(std::string_view bytes) {
  GzipWriter writer;
  writer.Add(bytes);
  return writer.Finish();
}

inline void MakeFifo(const std::filesystem::path& path) {
  if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed for " + path.string());
}

// A Unix-domain socket file; opening it fails even for root.
inline void MakeSocket(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.native().size() >= sizeof(address.sun_path)) throw std::runtime_error("socket path too long");
  std::memcpy(address.sun_path, path.c_str(), path.native().size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
  ::close(fd);
  if (bound != 0) throw std::runtime_error("bind failed for " + path.string());
}

// A fresh folder per test (below `base`, the system's temporary folder by
// default), removed with everything in it at the end.
class TempDir {
 public:
  explicit TempDir(const std::filesystem::path& base = std::filesystem::temp_directory_path()) {
    std::string pattern = (base / "chanxref-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Root() const { return path_; }
  std::string Path(const std::string& name) const { return (path_ / name).string(); }

  // Writes `bytes` exactly as given and returns the file's path.
  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::string path = Path(name);
    WriteFile(path, bytes);
    return path;
  }

  // A folder holding the files given as (name, bytes); returns its path.
  std::string Folder(const std::string& name,
                     const std::vector<std::pair<std::string, std::string>>& files = {}) const {
    const std::string path = Path(name);
    std::filesystem::create_directories(path);
    for (const auto& [file, bytes] : files) WriteFile(path + "/" + file, bytes);
    return path;
  }

  std::string Fifo(const std::string& name) const {
    const std::string path = Path(name);
    MakeFifo(path);
    return path;
  }

  std::string Socket(const std::string& name) const {
    const std::string path = Path(name);
    MakeSocket(path);
    return path;
  }

  std::string Symlink(const std::string& name, const std::string& target) const {
    const std::string path = Path(name);
    std::filesystem::create_symlink(target, path);
    return path;
  }

 private:
  std::filesystem::path path_;
};

// The opens of the files in one folder, by file name, as the kernel reports
// them (inotify): for a test of how often the code looks at a file. Each
// open is followed by its close, so no two reports in a row are alike and
// the kernel never merges two opens into one report.
class OpenCounter {
 public:
  explicit OpenCounter(const std::filesystem::path& dir) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ < 0 || ::inotify_add_watch(fd_, dir.c_str(), IN_OPEN | IN_CLOSE) < 0) {
      throw std::runtime_error(std::string("inotify: ") + std::strerror(errno));
    }
  }
  ~OpenCounter() { ::close(fd_); }
  OpenCounter(const OpenCounter&) = delete;
  OpenCounter& operator=(const OpenCounter&) = delete;

  // The opens since the counter started or since the last call.
  std::map<std::string, int> Take() {
    std::map<std::string, int> opens;
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
      const ssize_t size = ::read(fd_, buffer, sizeof buffer);
      if (size <= 0) break;
      for (ssize_t at = 0; at < size;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if ((event->mask & IN_OPEN) != 0 && event->len > 0) ++opens[event->name];
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return opens;
  }

 private:
  int fd_;
};

// ---- Built programs as processes ---------------------------------------------

// One run of chanxref-cli, in this process or as the built program.
struct CliRun {
  int status = -1;  // the exit status; 128 + the signal for a program a signal ended
  std::string out;
  std::string err;
  bool timed_out = false;     // the program outran its time and was killed
  std::uint64_t peak_kb = 0;  // the program's peak memory, when measured
};

// Kills the process group of `pid` when `pid` has not ended by `deadline`;
// returns whether it had to.
inline bool WaitOrKill(pid_t pid, std::chrono::steady_clock::time_point deadline, int& status) {
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return false;
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(-pid, SIGKILL);
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

struct ProgramLimits {
  int timeout_seconds = 60;
  // Runs the program under /usr/bin/time (package "time"), which reports
  // the program's own peak memory.
  bool measure_peak = false;
};

// Runs `program` with `args` in the folder `dir`, in a process group of its
// own, stdin from /dev/null; its output is kept in files of a private folder.
inline CliRun RunProgram(const std::filesystem::path& dir, const std::string& program,
                         const std::vector<std::string>& args, ProgramLimits limits = {}) {
  const TempDir io;
  const std::filesystem::path out = io.Root() / "out", err = io.Root() / "err", peak = io.Root() / "peak";
  std::vector<std::string> command;
  if (limits.measure_peak) {
    if (::access("/usr/bin/time", X_OK) != 0)
      throw std::runtime_error("/usr/bin/time is missing (package time; sh scripts/deps.sh installs it)");
    command = {"/usr/bin/time", "-f", "%M", "-o", peak.string()};
  }
  command.push_back(program);
  command.insert(command.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : command) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);
    const int i = ::open("/dev/null", O_RDONLY);
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (i < 0 || o < 0 || e < 0 || ::chdir(dir.c_str()) != 0) ::_exit(125);
    ::dup2(i, 0);
    ::dup2(o, 1);
    ::dup2(e, 2);
    ::execv(argv[0], argv.data());
    ::_exit(126);
  }
  CliRun run;
  int status = 0;
  run.timed_out =
      WaitOrKill(pid, std::chrono::steady_clock::now() + std::chrono::seconds(limits.timeout_seconds), status);
  // /usr/bin/time passes the program's exit status on, and 128 + a signal.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = ReadFile(out);
  run.err = ReadFile(err);
  if (limits.measure_peak) {
    // The report ends with the peak; a program killed by a signal gets a
    // line about that before it.
    const std::string measured = ReadFile(peak);
    const std::size_t last = measured.find_last_not_of('\n');
    if (last != std::string::npos) {
      const std::size_t start = measured.find_last_of('\n', last);
      run.peak_kb = std::stoull(measured.substr(start == std::string::npos ? 0 : start + 1));
    }
  }
  return run;
}

// ---- Records -----------------------------------------------------------------

// Records 1..count, one Dump per line, after a first line with the count.
// Also checks the list's shape: exactly count + 1 slots, slot 0 the
// placeholder record.
template <typename Record>
std::string DumpList(const std::vector<Record>& list, int count) {
  EXPECT_EQ(list.size(), static_cast<std::size_t>(count) + 1);
  if (!list.empty()) {
    EXPECT_EQ(list[0], Record{}) << "slot 0 must be the placeholder";
  }
  std::string out = "count=" + std::to_string(count);
  for (int i = 1; i <= count && static_cast<std::size_t>(i) < list.size(); ++i) {
    out += '\n';
    out += Dump(list[static_cast<std::size_t>(i)]);
  }
  return out;
}

template <typename Record>
std::string DumpList(const RecordList<Record>& list, int count) {
  return DumpList(list.Read(), count);
}

// One case of a reader table: the file's bytes and the dump they give.
struct ReaderCase {
  const char* name;
  std::string bytes;
  std::string expected;
};

inline std::ostream& operator<<(std::ostream& out, const ReaderCase& c) { return out << c.name; }

inline std::string CaseName(const ::testing::TestParamInfo<ReaderCase>& info) { return info.param.name; }

// The fixture of a reader's case table: fresh program-wide state and a
// folder for the case's file.
class ReaderCaseTest : public StateTestWithParam<ReaderCase> {
 protected:
  TempDir dir_;
};

}  // namespace chanxref::test
