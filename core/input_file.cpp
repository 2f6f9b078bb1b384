#include "core/input_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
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
  // Two chunks to start with: the one being read, and room to scan ahead
  // for the first CR. It grows for lines longer than that.
  std::unique_ptr<char[]> buffer;
  std::size_t capacity = 0;
  std::size_t end = 0;       // buffer[0, end) holds bytes of the file
  std::size_t data_end = 0;  // end, or the index of the first Ctrl-Z
  std::size_t pos = 0;       // the next unread byte
  bool eof = false;          // nothing more is read: end of file, or a Ctrl-Z came
  LineEnds ends = LineEnds::Unknown;
  std::uint64_t dropped = 0;  // bytes of the file moved out at the buffer's front
  std::uint64_t file_size = 0;
  // What CurrentLine would hold: buffer[line_at, line_at + line_size). Kept
  // in the buffer across reads, so that a failed read can still give it.
  bool line_known = false;
  std::size_t line_at = 0;
  std::size_t line_size = 0;
};

InputFileState input;

void SetLine(std::size_t at, std::size_t size) {
  input.line_known = true;
  input.line_at = at;
  input.line_size = size;
}

[[noreturn]] void ThrowErrno() {
  const int error = errno;
  throw IoError::FromErrno(error);
}

// Reads the next chunk after the buffered bytes, moving buffer[keep, end)
// to the front first. Call only while !eof; every index shifts by `keep`.
void Refill(std::size_t keep) {
  if (keep > 0) {
    std::memmove(input.buffer.get(), input.buffer.get() + keep, input.end - keep);
    input.end -= keep;
    input.pos -= keep;
    input.line_at = input.line_at >= keep ? input.line_at - keep : 0;
    input.dropped += keep;
  }
  if (input.end + kChunk > input.capacity) {
    const std::size_t capacity = std::max(input.capacity * 2, input.end + kChunk);
    std::unique_ptr<char[]> grown(new char[capacity]);
    std::memcpy(grown.get(), input.buffer.get(), input.end);
    input.buffer = std::move(grown);
    input.capacity = capacity;
  }
  char* const at = input.buffer.get() + input.end;
  ssize_t got;
  do {
    got = ::read(input.fd, at, kChunk);
  } while (got < 0 && errno == EINTR);
  if (got < 0) ThrowErrno();
  const auto size = static_cast<std::size_t>(got);
  input.end += size;
  input.data_end = input.end;
  if (size == 0) {
    input.eof = true;
  } else if (const void* stop = std::memchr(at, kCtrlZ, size)) {
    input.data_end = static_cast<std::size_t>(static_cast<const char*>(stop) - input.buffer.get());
    input.eof = true;
  }
}

// The line-end rule depends on whether the data holds any CR. The first
// chunk mostly tells; an LF file is scanned on to its end (or its first
// Ctrl-Z) in the buffer's spare chunk, and the bytes scanned are read again
// as their lines are reached, so memory stays at two chunks.
void DecideLineEnds() {
  if (input.end == 0 && !input.eof) Refill(0);
  const char* const data = input.buffer.get();
  if (std::memchr(data + input.pos, '\r', input.data_end - input.pos) != nullptr) {
    input.ends = LineEnds::Cr;
    return;
  }
  input.ends = LineEnds::Lf;
  if (input.eof) return;
  char* const scratch = input.buffer.get() + input.end;  // end <= kChunk here
  auto offset = static_cast<off_t>(input.dropped + input.end);
  for (;;) {
    ssize_t got;
    do {
      got = ::pread(input.fd, scratch, kChunk, offset);
    } while (got < 0 && errno == EINTR);
    if (got < 0) ThrowErrno();
    if (got == 0) return;
    const auto size = static_cast<std::size_t>(got);
    const void* stop = std::memchr(scratch, kCtrlZ, size);
    const std::size_t data = stop ? static_cast<std::size_t>(static_cast<const char*>(stop) - scratch) : size;
    if (std::memchr(scratch, '\r', data) != nullptr) {
      input.ends = LineEnds::Cr;
      return;
    }
    if (stop != nullptr) return;
    offset += got;
  }
}

void EnsureDecided() {
  if (input.ends == LineEnds::Unknown) DecideLineEnds();
}

// True when a byte of data is at pos; reads on when needed, keeping
// buffer[keep, end).
bool HaveData(std::size_t keep) {
  while (input.pos >= input.data_end) {
    if (input.eof) return false;
    Refill(keep);
  }
  return true;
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
  if (fd < 0) ThrowErrno();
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
  if (!input.buffer) {
    input.buffer.reset(new char[2 * kChunk]);
    input.capacity = 2 * kChunk;
  }
  input.fd = fd;
  input.file_size = static_cast<std::uint64_t>(info.st_size);
}

void CloseInputFile() {
  if (input.fd >= 0) ::close(input.fd);
  // The buffer is kept for the next file unless a long line grew it.
  std::unique_ptr<char[]> buffer;
  std::size_t capacity = 0;
  if (input.capacity == 2 * kChunk) {
    buffer = std::move(input.buffer);
    capacity = input.capacity;
  }
  input = InputFileState{};
  input.buffer = std::move(buffer);
  input.capacity = capacity;
}

bool InputFileOpen() { return input.fd >= 0; }

bool AtEnd() {
  if (input.fd < 0) return true;
  EnsureDecided();
  return !HaveData(input.line_known ? input.line_at : input.pos);
}

std::string_view NextLine() {
  if (input.fd < 0) return {};
  SetLine(input.pos, 0);
  EnsureDecided();
  if (!HaveData(input.pos)) return {};
  const char end = input.ends == LineEnds::Cr ? '\r' : '\n';
  std::size_t scan = input.pos;
  for (;;) {
    const char* const data = input.buffer.get();
    const void* found = std::memchr(data + scan, end, input.data_end - scan);
    if (found != nullptr) {
      const auto at = static_cast<std::size_t>(static_cast<const char*>(found) - data);
      SetLine(input.pos, at - input.pos);
      input.pos = at + 1;
      if (end == '\r') {
        // The LF that may follow belongs to this line end.
        if (input.pos == input.data_end && !input.eof) Refill(input.line_at);
        if (input.pos < input.data_end && input.buffer[input.pos] == '\n') ++input.pos;
      }
      return {input.buffer.get() + input.line_at, input.line_size};
    }
    // No line end in the buffer: the line runs on, or ends the data.
    SetLine(input.pos, input.data_end - input.pos);
    if (input.eof) {
      input.pos = input.data_end;
      return {input.buffer.get() + input.line_at, input.line_size};
    }
    scan = input.data_end - input.pos;
    Refill(input.pos);
    scan += input.pos;
  }
}

void ReadNextLine() {
  try {
    CurrentLine.assign(NextLine());
  } catch (...) {
    bool known = false;
    CurrentLine.assign(LineAtStop(known));
    throw;
  }
}

std::string_view LineAtStop(bool& known) {
  known = input.line_known;
  if (!known || input.fd < 0) return {};
  return {input.buffer.get() + input.line_at, input.line_size};
}

void FinishInputFile() {
  bool known = false;
  const std::string_view line = LineAtStop(known);
  if (known) CurrentLine.assign(line);
  CloseInputFile();
}

std::uint64_t InputConsumed() { return input.dropped + input.pos; }
std::uint64_t InputFileSize() { return input.file_size; }

std::string_view TextBetween(std::string_view open, std::string_view close) {
  const std::int64_t start = Pos(open, CurrentLine) + static_cast<std::int64_t>(open.size());
  const std::int64_t end = Pos(close, CurrentLine);
  return CopyView(CurrentLine, start, end - start);
}

}  // namespace chanxref
