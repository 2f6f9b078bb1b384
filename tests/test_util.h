#pragma once
// Helpers shared by the reader tests: a private folder for fixture files,
// special files (FIFO, socket, links) for the I/O error paths, and the
// canonical dump of a record list.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/records.h"
#include "core/state.h"

namespace chanxref::test {

// A fresh folder per test, removed with everything in it at the end.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "chanxref-test-XXXXXX").string();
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

  std::string Path(const std::string& name) const { return (path_ / name).string(); }

  // Writes `bytes` exactly as given and returns the file's path.
  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::string path = Path(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
    return path;
  }

  std::string Fifo(const std::string& name) const {
    const std::string path = Path(name);
    if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
    return path;
  }

  // A Unix-domain socket file; opening it fails even for root.
  std::string Socket(const std::string& name) const {
    const std::string path = Path(name);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path)) throw std::runtime_error("socket path too long");
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    ::close(fd);
    if (bound != 0) throw std::runtime_error("bind failed");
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
class ReaderCaseTest : public ::testing::TestWithParam<ReaderCase> {
 protected:
  void SetUp() override { ResetState(); }
  TempDir dir_;
};

}  // namespace chanxref::test
