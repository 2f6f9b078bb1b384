// The line rules of the input file and the reader frame that the three list
// readers share: existence test, open failures, read failures, reloads and
// lists longer than the initial capacity.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "core/text/errors.h"
#include "core/reading/input_file.h"
#include "core/reading/readers.h"
#include "core/loading/loading.h"
#include "core/state/state.h"
#include "tests/test_util.h"

using namespace std::string_literals;

namespace chanxref {
namespace {

using test::Repeat;
using test::TempDir;

// ---- Line rules -------------------------------------------------------------

struct LineCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

std::ostream& operator<<(std::ostream& out, const LineCase& c) { return out << c.name; }

// Files that cross the read buffer's size, so line ends fall on chunk edges.
std::string Big(std::size_t size, char fill = 'x') { return std::string(size, fill); }

const std::vector<LineCase>& LineCases() {
  static const std::vector<LineCase> cases = {
      {"EmptyFile", "", {}},
      {"LastLineWithoutEnd", "a", {"a"}},
      {"CrEndsLines", "a\rb\r", {"a", "b"}},
      {"CrLfIsOneLineEnd", "a\r\nb\r\n", {"a", "b"}},
      {"EmptyLinesBetweenCrs", "a\r\r\r\nb", {"a", "", "", "b"}},
      {"OnlyOneLfAfterCrIsSkipped", "a\r\n\nb\r", {"a", "\nb"}},
      {"LfBeforeCrIsOrdinary", "a\n\rb", {"a\n", "b"}},
      {"LoneLfInCrFileIsOrdinary", "a\nb\rc\nd\r\n", {"a\nb", "c\nd"}},
      {"LfOnlyFileSplitsAtEveryLf", "a\nb\n\nc", {"a", "b", "", "c"}},
      {"OneStrayCrMakesLfsOrdinary", "a\nb\nc\r", {"a\nb\nc"}},
      {"StrayCrInTheMiddle", "a\nb\rc\nd", {"a\nb", "c\nd"}},
      {"CtrlZEndsTheData", "a\rb\x1a" "c\rd\r", {"a", "b"}},
      {"CtrlZFirst", "\x1a" "a\rb", {}},
      {"CtrlZAfterCr", "a\r\x1a\nb", {"a"}},
      {"CtrlZAfterLfOnlyData", "a\nb\n\x1a" "c\r", {"a", "b"}},
      {"CrOnlyAfterCtrlZLeavesLfRules", "a\nb\x1a\rc\r", {"a", "b"}},
      {"NulAndHighBytesAreOrdinary", "a\0b\xFF\rc"s, {"a\0b\xFF"s, "c"}},
      {"CrLfAcrossTheFirstChunk", Big((1 << 18) - 1) + "\r\nb", {Big((1 << 18) - 1), "b"}},
      {"CrLastInTheFirstChunk", Big(1 << 18) + "\r\nb", {Big(1 << 18), "b"}},
      {"LongLinesOverSeveralChunks", Big(1'000'003) + "\r" + Big(700'001, 'y'),
       {Big(1'000'003), Big(700'001, 'y')}},
      {"FirstCrFarIntoTheFile", Big(600'000) + "\n" + Big(600'000) + "\rz\n",
       {Big(600'000) + "\n" + Big(600'000), "z\n"}},
      {"LongLfFile", Big(600'000) + "\n" + Big(600'000, 'y') + "\n",
       {Big(600'000), Big(600'000, 'y')}},
      {"CtrlZFarIntoALongLine", Big(300'000) + "\x1a" + Big(10) + "\r", {Big(300'000)}},
      {"CtrlZAfterManyLines", Repeat("ab\r", 100'000) + "\x1a" + "cd\r", std::vector<std::string>(100'000, "ab")},
      {"CtrlZAfterManyLfLines", Repeat("ab\n", 100'000) + "\x1a" + "cd\r",
       std::vector<std::string>(100'000, "ab")},
      {"CrAfterManyLfLines", Repeat("ab\n", 100'000) + "c\rd\n\x1a",
       {Repeat("ab\n", 100'000) + "c", "d\n"}},
  };
  return cases;
}

class LineRulesTest : public test::StateTestWithParam<LineCase> {
 protected:
  TempDir dir_;
};

TEST_P(LineRulesTest, ReadsTheExpectedLines) {
  OpenInputFile(dir_.Write("lines.txt", GetParam().bytes));
  std::vector<std::string> lines;
  while (!AtEnd()) {
    ReadNextLine();
    lines.push_back(CurrentLine);
  }
  // Reading on past the end gives empty lines and no error.
  CurrentLine = "stale";
  ReadNextLine();
  EXPECT_EQ(CurrentLine, "");
  EXPECT_TRUE(AtEnd());
  CloseInputFile();
  ASSERT_EQ(lines.size(), GetParam().lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_TRUE(lines[i] == GetParam().lines[i]) << "line " << i << " differs (sizes " << lines[i].size()
                                                 << " and " << GetParam().lines[i].size() << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(Files, LineRulesTest, ::testing::ValuesIn(LineCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Reader frame, run by each of the three list readers ---------------------

// What the frame tests need of a reader: the bytes that give record i of a
// file, the dump line that record gives, and the dump of the whole list.
struct ListReader {
  const char* name;
  bool (*load)(const std::string&);
  int slot;
  std::string (*record_bytes)(int i);
  std::string (*record_dump)(int i);
  std::string (*dump)();
};

std::ostream& operator<<(std::ostream& out, const ListReader& r) { return out << r.name; }

const ListReader kReaders[] = {
    {"Zap2It", &LoadZap2It, kZap2ItSlot,
     [](int i) {
       const std::string n = std::to_string(i);
       return "<a href=\"ZCSGrid.do?stnNum=" + n + "&channel=" + n + "\">\r\n<span class=\"zc-st-c\">N" + n +
              "</span>\r\n";
     },
     [](int i) { return std::to_string(i) + "|" + std::to_string(i) + "|N" + std::to_string(i); },
     [] { return test::DumpList(Zap2ItList, Zap2ItCount); }},
    {"SiliconDust", &LoadSiliconDust, kSiliconDustSlot,
     [](int i) {
       const std::string n = std::to_string(i);
       return "<Program>\r\n<PhysicalChannel>" + n + "</PhysicalChannel>\r\n<ProgramNumber>1</ProgramNumber>\r\n"
              "<GuideName>N" + n + "</GuideName>\r\n</Program>\r\n";
     },
     [](int i) { return "   -|   -|" + std::to_string(i) + "-1|   -|N" + std::to_string(i) + "|   -|   -"; },
     [] { return test::DumpList(SiliconDustList, SiliconDustCount); }},
    {"SageScan", &LoadSageScan, kSageScanSlot,
     [](int i) {
       const std::string n = std::to_string(i);
       return "CH:" + n + " major:" + n + " minor:1 prog:2 phy:" + n + " frq:5 mod:1\r\n";
     },
     [](int i) { return std::to_string(i) + "-" + std::to_string(i) + "-1|" + std::to_string(i) + "-2|5"; },
     [] { return test::DumpList(SageScanList, SageScanCount); }},
};

class ReaderFrameTest : public test::StateTestWithParam<ListReader> {
 protected:
  // A file with records first..last, each preceded by a line that is no record.
  std::string File(const std::string& name, int first, int last) {
    std::string bytes = "header\r\n";
    for (int i = first; i <= last; ++i) bytes += GetParam().record_bytes(i) + "noise\r\n";
    return dir_.Write(name, bytes);
  }
  static std::string Expected(int first, int last) {
    std::string out = "count=" + std::to_string(last - first + 1);
    for (int i = first; i <= last; ++i) out += "\n" + GetParam().record_dump(i);
    return out;
  }
  // Loads a file of two records, the state every failure must leave alone.
  void LoadTwo() {
    if (two_.empty()) two_ = File("two.txt", 1, 2);
    ASSERT_TRUE(GetParam().load(two_));
    ASSERT_EQ(GetParam().dump(), Expected(1, 2));
  }
  // Runs a load that must fail with `text` and leave the two records alone.
  void ExpectFailedOpen(const std::string& name, const std::string& text) {
    SCOPED_TRACE(name);
    LoadTwo();
    test::ExpectIoError([&name] { GetParam().load(name); }, text);
    EXPECT_EQ(GetParam().dump(), Expected(1, 2));
  }

  TempDir dir_;
  std::string two_;
};

TEST_P(ReaderFrameTest, ReadsRecordsInFileOrder) {
  EXPECT_TRUE(GetParam().load(File("three.txt", 1, 3)));
  EXPECT_EQ(GetParam().dump(), Expected(1, 3));
  EXPECT_FALSE(InputFileOpen());
}

TEST_P(ReaderFrameTest, MissingNamesChangeNothing) {
  LoadTwo();
  CurrentLine = "kept";
  const std::string plain = dir_.Write("plain.txt", "x");
  std::filesystem::create_directory(dir_.Path("folder.txt"));
  for (const std::string& name : {std::string(), dir_.Path("absent.txt"), dir_.Path("folder.txt"), dir_.Path(""),
                                  dir_.Symlink("dangling", "absent.txt"), plain + "/below"}) {
    EXPECT_FALSE(GetParam().load(name)) << name;
  }
  EXPECT_EQ(GetParam().dump(), Expected(1, 2));
  EXPECT_EQ(CurrentLine, "kept");
}

TEST_P(ReaderFrameTest, ReloadKeepsOnlyTheNewFile) {
  ASSERT_TRUE(GetParam().load(File("three.txt", 1, 3)));
  EXPECT_TRUE(GetParam().load(File("one.txt", 7, 7)));
  EXPECT_EQ(GetParam().dump(), Expected(7, 7));
  EXPECT_TRUE(GetParam().load(dir_.Write("empty.txt", "")));
  EXPECT_EQ(GetParam().dump(), "count=0");
  ASSERT_TRUE(GetParam().load(File("three.txt", 1, 3)));
  EXPECT_TRUE(GetParam().load(dir_.Write("norecords.txt", "a\r\nb\r\n\x1a" + GetParam().record_bytes(1))));
  EXPECT_EQ(GetParam().dump(), "count=0");
}

TEST_P(ReaderFrameTest, KeepsEveryRecordPastTheInitialCapacity) {
  ASSERT_TRUE(GetParam().load(File("many.txt", 1, 2500)));
  EXPECT_EQ(GetParam().dump(), Expected(1, 2500));
  // A shorter file after a long one is cut to its own records.
  ASSERT_TRUE(GetParam().load(File("fewer.txt", 1, 1200)));
  EXPECT_EQ(GetParam().dump(), Expected(1, 1200));
}

// The readers look at lines where they stand in the read buffer; CurrentLine
// still ends up holding the last line read, as if each had been copied in.
TEST_P(ReaderFrameTest, CurrentLineHoldsTheLastLineRead) {
  CurrentLine = "stale";
  ASSERT_TRUE(GetParam().load(File("three.txt", 1, 3)));
  EXPECT_EQ(CurrentLine, "noise");
  // A record's first line at the very end: the readers that read on from it
  // (Zap2It and SiliconDust) get empty lines past the data.
  const std::string record = GetParam().record_bytes(1);
  const std::string first = record.substr(0, record.find("\r\n"));
  ASSERT_TRUE(GetParam().load(dir_.Write("last.txt", "header\r\n" + first)));
  EXPECT_EQ(CurrentLine, GetParam().name == std::string("SageScan") ? first : "");
  // An empty file has no line to read: CurrentLine is not touched.
  CurrentLine = "kept";
  ASSERT_TRUE(GetParam().load(dir_.Write("empty.txt", "")));
  EXPECT_EQ(CurrentLine, "kept");
}

TEST_P(ReaderFrameTest, LfOnlyFilesGiveEveryRecord) {
  std::string bytes;
  for (int i = 1; i <= 3; ++i) bytes += GetParam().record_bytes(i);
  std::erase(bytes, '\r');
  ASSERT_TRUE(GetParam().load(dir_.Write("lf.txt", bytes)));
  EXPECT_EQ(GetParam().dump(), Expected(1, 3));
}

TEST_P(ReaderFrameTest, OpenFailuresLeaveTheListAsItWas) {
  ExpectFailedOpen(dir_.Socket("socket"), std::strerror(ENXIO));
  ExpectFailedOpen(dir_.Fifo("fifo"), "Not a regular file");
  ExpectFailedOpen(dir_.Symlink("to-fifo", "fifo"), "Not a regular file");
  ExpectFailedOpen("/dev/null", "Not a regular file");
  dir_.Symlink("loop-a", "loop-b");
  ExpectFailedOpen(dir_.Symlink("loop-b", "loop-a"), std::strerror(ELOOP));
  ExpectFailedOpen(dir_.Path(std::string(300, 'n')), std::strerror(ENAMETOOLONG));
}

TEST_P(ReaderFrameTest, PermissionFailuresAreIoErrors) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  const std::string locked = File("locked.txt", 1, 1);
  ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
  ExpectFailedOpen(locked, std::strerror(EACCES));
  // A folder on the path that cannot be searched fails the existence test.
  const std::string folder = dir_.Path("unsearchable");
  std::filesystem::create_directory(folder);
  dir_.Write("unsearchable/inside.txt", GetParam().record_bytes(1));
  ASSERT_EQ(::chmod(folder.c_str(), 0600), 0);
  ExpectFailedOpen(folder + "/inside.txt", std::strerror(EACCES));
  ::chmod(folder.c_str(), 0700);
}

TEST_P(ReaderFrameTest, ReadErrorCutsTheListToWhatWasRead) {
  LoadTwo();
  test::ExpectIoError([] { GetParam().load("/proc/self/mem"); }, std::strerror(EIO));
  EXPECT_EQ(GetParam().dump(), "count=0");
}

// The window keeps a kind's loaded flag when its reader ends in an error,
// and stores false for a missing file while the records stay.
TEST_P(ReaderFrameTest, SlotFlagFollowsTheResultOnly) {
  const bool* flags[] = {&Zap2ItLoaded, &SiliconDustLoaded, &SageScanLoaded};
  const bool& flag = *flags[GetParam().slot];
  const std::string fifo = dir_.Fifo("fifo");
  EXPECT_TRUE(LoadSlot(GetParam().slot, File("one.txt", 1, 1)));
  EXPECT_TRUE(flag);
  EXPECT_THROW(LoadSlot(GetParam().slot, fifo), IoError);
  EXPECT_TRUE(flag);
  EXPECT_FALSE(LoadSlot(GetParam().slot, dir_.Path("absent.txt")));
  EXPECT_FALSE(flag);
  EXPECT_THROW(LoadSlot(GetParam().slot, fifo), IoError);
  EXPECT_FALSE(flag);
  EXPECT_EQ(GetParam().dump(), Expected(1, 1));
}

INSTANTIATE_TEST_SUITE_P(Readers, ReaderFrameTest, ::testing::ValuesIn(kReaders),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Memory -------------------------------------------------------------------

// Finding out that a file holds no CR must not keep the file in memory: a
// 32 MB LF file with a few records loads within the read buffer and its
// records. The load runs in a child, whose peak memory is its own.
TEST(InputFileMemory, LfOnlyFileIsNotHeldWhole) {
  TempDir dir;
  std::string path;
  int records = 0;
  {
    std::string bytes;
    const std::string noise(99, '#');
    for (int i = 0; bytes.size() < (32u << 20); ++i) {
      if (i % 1000 == 0) {
        bytes += "CH:" + std::to_string(i) + " major:1 minor:1 prog:1 phy:1 frq:1 mod:1\n";
        ++records;
      } else {
        bytes += noise + "\n";
      }
    }
    path = dir.Write("scan.frq", bytes);
  }
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    ResetState();
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const long before = usage.ru_maxrss;
    const bool loaded = LoadSageScan(path);
    ::getrusage(RUSAGE_SELF, &usage);
    const std::string out = std::to_string(loaded ? SageScanCount : -1) + " " + std::to_string(usage.ru_maxrss - before);
    const bool written = ::write(fds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size());
    ::_exit(written ? 0 : 1);
  }
  ::close(fds[1]);
  std::string out;
  char buffer[64];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  const std::size_t blank = out.find(' ');
  ASSERT_NE(blank, std::string::npos) << out;
  EXPECT_EQ(std::stoi(out.substr(0, blank)), records);
  // Two 256 KiB chunks of buffer and 1,000 list slots (96 KiB) need well
  // under 4 MB; holding the file would take 32.
  EXPECT_LT(std::stol(out.substr(blank + 1)), 4096) << "peak growth in KiB";
}

}  // namespace
}  // namespace chanxref
