#include "core/input_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/errors.h"
#include "core/state.h"
#include "core/text.h"

namespace chanxref {
namespace {

constexpr std::size_t kChunk = 1 << 18;
constexpr char kCtrlZ = 26;

enum class LineEnds { Unknown, Cr, Lf };

struct InputFileState {
  int fd = -1;
  std::string buffer;     // unread bytes are buffer[pos, buffer.size())
  std::size_t pos = 0;
  bool eof = false;       // the file has no more bytes to read
  bool stopped = false;   // a Ctrl-Z was reached: no more data
  LineEnds ends = LineEnds::Unknown;
  // Buffer index of the first byte 26 at or after pos, or the buffer's size
  // when it holds none; found once per chunk instead of once per line.
  std::size_t ctrl_z = 0;
  bool ctrl_z_known = false;
  std::size_t file_size = 0;  // at the open; sizes the read-ahead
};

InputFileState input;

// Appends up to one chunk to the buffer; false at the end of the file.
bool ReadChunk(bool ahead = false) {
  if (input.eof) return false;
  input.ctrl_z_known = false;
  if (input.pos > 0 && input.pos == input.buffer.size()) {
    input.buffer.clear();
    input.pos = 0;
  } else if (input.pos >= kChunk) {
    input.buffer.erase(0, input.pos);
    input.pos = 0;
  }
  const std::size_t old = input.buffer.size();
  if (ahead && old + kChunk > input.buffer.capacity()) {
    // The read-ahead keeps the whole file: one allocation of its size, not
    // a doubling that would leave up to twice the file allocated.
    input.buffer.reserve(std::max(old + old / 2, input.file_size) + kChunk);
  }
  input.buffer.resize(old + kChunk);
  ssize_t got;
  do {
    got = ::read(input.fd, input.buffer.data() + old, kChunk);
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    const int error = errno;
    input.buffer.resize(old);
    throw IoError::FromErrno(error);
  }
  input.buffer.resize(old + static_cast<std::size_t>(got));
  if (got == 0) input.eof = true;
  return got > 0;
}

// The line-end rule depends on whether the data holds any CR: read ahead
// until the first CR, the first Ctrl-Z or the end of the file. For files
// with CRs this reads only the first line; LF files are read ahead whole.
void DecideLineEnds() {
  std::size_t scanned = input.pos;
  for (;;) {
    const char* begin = input.buffer.data() + scanned;
    const std::size_t size = input.buffer.size() - scanned;
    const void* cr = std::memchr(begin, '\r', size);
    const std::size_t cr_at = cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - begin) : size;
    if (std::memchr(begin, kCtrlZ, cr_at) != nullptr) break;
    if (cr != nullptr) {
      input.ends = LineEnds::Cr;
      return;
    }
    // Nothing is consumed yet, so the read-ahead only appends.
    scanned = input.buffer.size();
    if (!ReadChunk(true)) break;
  }
  input.ends = LineEnds::Lf;
}

void EnsureDecided() {
  if (input.ends == LineEnds::Unknown) DecideLineEnds();
}

// True when at least one unread byte is in the buffer.
bool Fill() {
  while (input.pos == input.buffer.size()) {
    if (!ReadChunk()) return false;
  }
  return true;
}

std::size_t CtrlZAt() {
  if (!input.ctrl_z_known) {
    const char* begin = input.buffer.data() + input.pos;
    const void* stop = std::memchr(begin, kCtrlZ, input.buffer.size() - input.pos);
    input.ctrl_z = stop ? input.pos + static_cast<std::size_t>(static_cast<const char*>(stop) - begin)
                        : input.buffer.size();
    input.ctrl_z_known = true;
  }
  return input.ctrl_z;
}

}  // namespace

bool FileExists(const std::string& name) {
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return false;
    throw IoError::FromErrno(error);
  }
  return !S_ISDIR(info.st_mode);
}

void OpenInputFile(const std::string& name) {
  CloseInputFile();
  int fd;
  do {
    fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw IoError::FromErrno(errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    throw IoError::FromErrno(error);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    throw IoError("Not a regular file");
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  input = InputFileState{};
  input.fd = fd;
  input.file_size = static_cast<std::size_t>(info.st_size);
  input.buffer.reserve(kChunk);
}

void CloseInputFile() {
  if (input.fd >= 0) ::close(input.fd);
  input = InputFileState{};
}

bool InputFileOpen() { return input.fd >= 0; }

bool AtEnd() {
  if (input.fd < 0 || input.stopped) return true;
  EnsureDecided();
  if (!Fill()) return true;
  if (input.buffer[input.pos] == kCtrlZ) {
    input.stopped = true;
    return true;
  }
  return false;
}

void ReadNextLine() {
  CurrentLine.clear();
  if (AtEnd()) return;
  const char end = input.ends == LineEnds::Cr ? '\r' : '\n';
  for (;;) {
    const char* begin = input.buffer.data() + input.pos;
    const std::size_t size = input.buffer.size() - input.pos;
    const void* found = std::memchr(begin, end, size);
    const std::size_t line = found ? static_cast<std::size_t>(static_cast<const char*>(found) - begin) : size;
    const std::size_t stop = CtrlZAt();
    if (stop < input.pos + line) {
      const std::size_t kept = stop - input.pos;
      CurrentLine.append(begin, kept);
      input.pos += kept;
      input.stopped = true;
      return;
    }
    CurrentLine.append(begin, line);
    input.pos += line;
    if (found != nullptr) {
      ++input.pos;  // the line end itself
      if (end == '\r' && Fill() && input.buffer[input.pos] == '\n') ++input.pos;
      return;
    }
    if (!Fill()) return;  // the last line has no line end
  }
}

std::string_view TextBetween(std::string_view open, std::string_view close) {
  const std::int64_t start = Pos(open, CurrentLine) + static_cast<std::int64_t>(open.size());
  const std::int64_t end = Pos(close, CurrentLine);
  return CopyView(CurrentLine, start, end - start);
}

}  // namespace chanxref
