/*
 * Helpers the fuzz targets share. Fail prints a message with its location and aborts; FUZZ_CHECK
 * calls it, and Quote makes bytes readable inside such messages. TempFile is the one file a target
 * rewrites with each input, and MissingName is the path of a load that must fail. SplitParts cuts
 * an input into a fixed count of parts, and MaybeAcrossBufferBoundary moves some inputs across the
 * reader's buffer edge.
 */
#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace chanxref::fuzz {

// stderr is flushed before abort, which does not flush streams, so the message is out when the
// process ends.
void Fail(const char* file, int line, const std::string& what) {
  std::fprintf(stderr, "%s:%d: invariant failed: %s\n", file, line, what.c_str());
  std::fflush(stderr);
  std::abort();
}

std::string Quote(std::string_view bytes, std::size_t limit) {
  static const char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (std::size_t i = 0; i < bytes.size() && i < limit; ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    // The quote and the backslash are escaped too, so the bytes a, quote and newline come out as
    // "a\x22\x0a".
    if (c >= 32 && c < 127 && c != '"' && c != '\\') {
      out.push_back(static_cast<char>(c));
    } else {
      out += "\\x";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  out += bytes.size() > limit ? "\"..." : "\"";
  return out;
}

TempFile::TempFile(const char* tag) {
  // Memory-backed when there is such a folder: rewriting a file on a disk
  // file system may wait for the disk at every input.
  const char* dir = std::getenv("TMPDIR");
  if (dir == nullptr || *dir == '\0') dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  std::string pattern = std::string(dir) + "/chanxref-fuzz-" + tag + "-XXXXXX";
  // mkstemp creates the file and fills in the Xs; the descriptor is closed because Write reopens
  // the file by name for every input.
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) throw std::runtime_error("cannot create a temporary file");
  ::close(fd);
  name_ = pattern;
}

TempFile::~TempFile() { ::unlink(name_.c_str()); }

void TempFile::Write(std::string_view bytes) const {
  std::FILE* file = std::fopen(name_.c_str(), "wb");
  FUZZ_CHECK(file != nullptr, "cannot open " + name_ + " for writing");
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  FUZZ_CHECK(std::fclose(file) == 0 && written, "cannot write " + name_);
}

const std::string& MissingName() {
  static const std::string name = "/nonexistent-chanxref-fuzz/missing.txt";
  return name;
}

// The result always holds exactly `parts` views, with missing ones empty: "a", the separator and
// "b", split into 4 parts, give "a", "b", "" and "".
std::vector<std::string_view> SplitParts(std::string_view data, std::size_t parts) {
  std::vector<std::string_view> out;
  while (out.size() + 1 < parts) {
    const std::size_t at = data.find(kSeparator);
    if (at == std::string_view::npos) break;
    out.push_back(data.substr(0, at));
    data.remove_prefix(at + kSeparator.size());
  }
  out.push_back(data);
  out.resize(parts);
  return out;
}

std::string MaybeAcrossBufferBoundary(std::string_view data) {
  constexpr std::size_t kBuffer = 1 << 18;
  // Only sizes of the form 16k+5 are shifted. For 21 bytes on_boundary is 12 and the prefix is
  // 262144 - 12 bytes, so data byte 12 lands on the first byte past the buffer.
  if (data.size() % 16 != 5) return std::string(data);
  const std::size_t on_boundary = data.size() * 3 / 5;
  std::string out(kBuffer - on_boundary, 'x');
  out.append(data);
  return out;
}

}  // namespace chanxref::fuzz
