#include "core/reading/input_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "core/text/errors.h"
#include "core/state/state.h"
#include "core/text/text.h"

namespace chanxref {

namespace input_detail {
Cursor cursor;
}  // namespace input_detail

namespace {

using input_detail::cursor;

// Bytes kept readable (and zero) after the buffered data, so that a short
// line may be scanned in sixteen-byte blocks.
constexpr std::size_t kPad = 16;
constexpr char kCtrlZ = 26;

struct InputFileState {
  int fd = -1;
  // Two chunks: the one being read with what is kept of the one before
  // (the line being read, or the line last read), or at the start room to
  // scan ahead for the first CR. A line longer than a chunk is gathered in
  // CurrentLine instead, as the readers did before they read lines in
  // place. The cursor holds the read position, the end of the data and the
  // line last read.
  std::unique_ptr<char[]> buffer;
  std::size_t end = 0;       // buffer[0, end) holds bytes of the file
  bool eof = false;          // nothing more is read: end of file, or a Ctrl-Z came
  bool decided = false;      // whether the data holds a CR is known
  std::uint64_t dropped = 0;  // bytes of the file moved out at the buffer's front
  std::uint64_t file_size = 0;
};

InputFileState input;

void SetLine(std::size_t at, std::size_t size) {
  cursor.line_known = true;
  cursor.line_in_text = false;
  cursor.line_at = at;
  cursor.line_size = size;
}

std::string_view LineInBuffer() { return {input.buffer.get() + cursor.line_at, cursor.line_size}; }

// Moves the line last read into CurrentLine (when it is not there yet), so
// that the buffer need not keep it.
void GatherLine() {
  if (cursor.line_in_text) return;
  CurrentLine.assign(LineInBuffer());
  cursor.line_in_text = true;
}

// Where a read must keep the buffer from so that the line last read stays
// at hand: the line's start, or the read position once the line is in
// CurrentLine. At most a chunk is kept, so the buffer never grows.
std::size_t KeepFrom() {
  if (!cursor.line_known || cursor.line_in_text) return cursor.pos;
  if (input.end - cursor.line_at <= kReadChunk) return cursor.line_at;
  GatherLine();
  return cursor.pos;
}

[[noreturn]] void ThrowErrno() {
  const int error = errno;
  throw IoError::FromErrno(error);
}

// Reads the next chunk after the buffered bytes, moving buffer[keep, end)
// (at most a chunk) to the front first. Call only while !eof; every index
// shifts by `keep`.
void Refill(std::size_t keep) {
  if (keep > 0) {
    std::memmove(input.buffer.get(), input.buffer.get() + keep, input.end - keep);
    input.end -= keep;
    cursor.pos -= keep;
    cursor.line_at = cursor.line_at >= keep ? cursor.line_at - keep : 0;
    input.dropped += keep;
  }
  char* const at = input.buffer.get() + input.end;
  const std::size_t size = ReadSome(input.fd, at, kReadChunk);
  input.end += size;
  std::memset(input.buffer.get() + input.end, 0, kPad);
  cursor.data_end = input.end;
  if (size == 0) {
    input.eof = true;
  } else if (const void* stop = std::memchr(at, kCtrlZ, size)) {
    cursor.data_end = static_cast<std::size_t>(static_cast<const char*>(stop) - input.buffer.get());
    input.eof = true;
  }
}

// The line-end rule depends on whether the data holds any CR. The first
// chunk mostly tells; an LF file is scanned on to its end (or its first
// Ctrl-Z) in the buffer's spare chunk, and the bytes scanned are read again
// as their lines are reached, so memory stays at two chunks.
char DecideLineEnds() {
  if (input.end == 0 && !input.eof) Refill(0);
  const char* const data = input.buffer.get();
  if (std::memchr(data + cursor.pos, '\r', cursor.data_end - cursor.pos) != nullptr) return '\r';
  if (input.eof) return '\n';
  char* const scratch = input.buffer.get() + input.end;  // end <= kReadChunk here
  std::uint64_t offset = input.dropped + input.end;
  for (;;) {
    const std::size_t size = ReadSome(input.fd, scratch, kReadChunk, offset);
    if (size == 0) break;
    const void* stop = std::memchr(scratch, kCtrlZ, size);
    const std::size_t data = stop ? static_cast<std::size_t>(static_cast<const char*>(stop) - scratch) : size;
    if (std::memchr(scratch, '\r', data) != nullptr) return '\r';
    if (stop != nullptr) break;
    offset += size;
  }
  return '\n';
}

void EnsureDecided() {
  if (input.decided) return;
  const char end = DecideLineEnds();
  input.decided = true;
  cursor.line_end = end;
}

// True when a byte of data is at pos; reads on when needed, keeping
// buffer[keep, end).
bool HaveData(std::size_t keep) {
  while (cursor.pos >= cursor.data_end) {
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

int OpenRegularFile(const std::string& name, std::uint64_t* size) {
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
  if (size != nullptr) *size = static_cast<std::uint64_t>(info.st_size);
  return fd;
}

std::size_t ReadSome(int fd, char* into, std::size_t size, std::optional<std::uint64_t> offset) {
  ssize_t got;
  do {
    got = offset ? ::pread(fd, into, size, static_cast<off_t>(*offset)) : ::read(fd, into, size);
  } while (got < 0 && errno == EINTR);
  if (got < 0) ThrowErrno();
  return static_cast<std::size_t>(got);
}

FileDescriptor::~FileDescriptor() { ::close(fd_); }

void OpenInputFile(const std::string& name) {
  CloseInputFile();
  std::uint64_t size = 0;
  const int fd = OpenRegularFile(name, &size);
  if (!input.buffer) input.buffer.reset(new char[2 * kReadChunk + kPad]);
  cursor.data = input.buffer.get();
  input.fd = fd;
  input.file_size = size;
}

void CloseInputFile() {
  if (input.fd >= 0) ::close(input.fd);
  // The buffer is kept for the next file.
  auto buffer = std::move(input.buffer);
  input = InputFileState{};
  input.buffer = std::move(buffer);
  cursor = input_detail::Cursor{};
  cursor.data = input.buffer.get();
}

bool InputFileOpen() { return input.fd >= 0; }

namespace input_detail {

bool AtEndSlow() {
  if (input.fd < 0) return true;
  EnsureDecided();
  while (cursor.pos >= cursor.data_end) {
    if (input.eof) return true;
    Refill(KeepFrom());
  }
  return false;
}

std::string_view NextLineSlow() {
  if (input.fd < 0) return {};
  SetLine(cursor.pos, 0);
  EnsureDecided();
  if (!HaveData(cursor.pos)) return {};
  const char end = cursor.line_end;
  std::size_t scan = cursor.pos;
  for (;;) {
    const char* const data = input.buffer.get();
    const char* const found = FindByte(data + scan, data + cursor.data_end, end);
    const auto stop = static_cast<std::size_t>(found - data);
    if (cursor.line_in_text) {
      CurrentLine.append(data + scan, stop - scan);
      cursor.line_size = CurrentLine.size();
    } else {
      SetLine(cursor.pos, stop - cursor.pos);
    }
    if (stop < cursor.data_end) {
      cursor.pos = stop + 1;
      if (end == '\r') {
        // The LF that may follow belongs to this line end.
        if (cursor.pos == cursor.data_end && !input.eof) Refill(KeepFrom());
        if (cursor.pos < cursor.data_end && input.buffer[cursor.pos] == '\n') ++cursor.pos;
      }
      break;
    }
    // No line end in the buffer: the line ends the data, or runs on.
    if (input.eof) {
      cursor.pos = cursor.data_end;
      break;
    }
    if (!cursor.line_in_text && cursor.line_size >= kReadChunk) GatherLine();
    if (cursor.line_in_text) {
      cursor.pos = cursor.data_end;
      Refill(cursor.pos);
      scan = cursor.pos;
    } else {
      // The read continues after the part of the line already here.
      Refill(cursor.line_at);
      scan = cursor.pos + cursor.line_size;
    }
  }
  bool known = false;
  return LineAtStop(known);
}

}  // namespace input_detail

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
  known = cursor.line_known;
  if (!known || input.fd < 0) return {};
  if (cursor.line_in_text) return CurrentLine;
  return LineInBuffer();
}

void FinishInputFile() {
  bool known = false;
  const std::string_view line = LineAtStop(known);
  if (known && !cursor.line_in_text) CurrentLine.assign(line);
  CloseInputFile();
}

std::uint64_t InputConsumed() { return input.dropped + cursor.pos; }
std::uint64_t InputFileSize() { return input.file_size; }

std::string_view TextBetween(std::string_view open, std::string_view close) {
  return TextBetween(CurrentLine, open, close);
}

}  // namespace chanxref
