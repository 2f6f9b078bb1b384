#pragma once
// Shared by the fuzz targets: a failed invariant aborts with a message (so
// libFuzzer keeps the input and the replay test fails), a temporary file
// that the readers load, and the splitting of one input into several parts.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace chanxref::fuzz {

[[noreturn]] void Fail(const char* file, int line, const std::string& what);

#define FUZZ_CHECK(condition, what)                                      \
  do {                                                                   \
    if (!(condition)) ::chanxref::fuzz::Fail(__FILE__, __LINE__, (what)); \
  } while (0)

// Quotes bytes for a failure message: printable ASCII as it is, the rest as
// \xNN, cut after `limit` bytes.
std::string Quote(std::string_view bytes, std::size_t limit = 200);

// A file in the temporary folder that lives as long as the process; each
// target writes its input there and loads it by name.
class TempFile {
 public:
  explicit TempFile(const char* tag);
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::string& Name() const { return name_; }
  void Write(std::string_view bytes) const;

 private:
  std::string name_;
};

// A name that never exists, for the missing-file path of the readers.
const std::string& MissingName();

// The parts of `data` between occurrences of the separator, at most `parts`
// of them (the last part takes the rest, separators included).
inline constexpr std::string_view kSeparator = "\x1d\x1d\x1d";
std::vector<std::string_view> SplitParts(std::string_view data, std::size_t parts);

// For some input sizes, the bytes with a long first line of "x" in front so
// that the data straddles the input file's 256 KiB read buffer boundary: the
// byte at a position chosen from the size falls on the boundary. Otherwise
// the bytes as they are. The readers must treat both the same way.
std::string MaybeAcrossBufferBoundary(std::string_view data);

}  // namespace chanxref::fuzz
