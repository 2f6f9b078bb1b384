#pragma once
// The one input file every reader reads through, and the line rules.
//
// Bytes are read as they are, with no code-page conversion. A line ends at a
// CR; an LF right after the CR belongs to that line end. A lone LF is an
// ordinary byte in a file that holds any CR, so lines keep the bytes the
// recorder wrote; in a file without a single CR (before its first Ctrl-Z)
// every LF ends a line, since such files are plain LF text files. A Ctrl-Z
// (byte 26) ends the data. The last line needs no line end.
//
// Files are read through one buffer, 256 KiB at a time. Whether the data
// holds a CR is found out before the first line: the first chunk usually
// answers it; otherwise the rest of the file is scanned chunk by chunk
// without being kept, and reading then goes on after the first chunk.
//
// Names that are not regular files (FIFOs, devices, sockets) are refused at
// the open without blocking, since reading them could hang or never end.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/text/text.h"

namespace chanxref {

// True when `name` is an existing non-folder entry. A missing name, a path
// through a non-folder and a dangling link give false; any other failure of
// the test (a link loop, a name too long, a folder that cannot be searched)
// throws IoError with the system's text.
bool FileExists(const std::string& name);

// Opens `name` for reading and returns its descriptor, in blocking mode,
// with its size in `size` when given. Throws IoError when it cannot, and
// "Not a regular file" for FIFOs, devices and sockets, without waiting on
// them. The input file and the other readers open their files this way.
int OpenRegularFile(const std::string& name, std::uint64_t* size = nullptr);

// How many bytes every reader asks for at a time.
inline constexpr std::size_t kReadChunk = std::size_t{1} << 18;

// Reads up to `size` bytes of the open file `fd` into `into`: from its file
// position, which moves on, or from `offset` when one is given, leaving the
// position where it is. Returns how many came, 0 at the end of the file. A
// read that a signal interrupts is tried again; any other failure throws
// IoError with the system's text.
std::size_t ReadSome(int fd, char* into, std::size_t size, std::optional<std::uint64_t> offset = std::nullopt);

// A descriptor from OpenRegularFile, closed with the object: the source of
// bytes of the readers that read their files on their own.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor();
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  std::size_t ReadSome(char* into, std::size_t size) const { return chanxref::ReadSome(fd_, into, size); }

 private:
  int fd_;
};

// Opens `name` as the input file; throws IoError when it cannot ("Not a
// regular file" for FIFOs and devices).
void OpenInputFile(const std::string& name);
void CloseInputFile();
bool InputFileOpen();

// AtEnd (below): true when no byte is left or the next byte is 26.
// Reads the next line into CurrentLine; the empty text at the end of data.
void ReadNextLine();

// The text of CurrentLine between the first `open` and the first `close`,
// both searched from the start of the line (Pos/Copy edge rules apply).
std::string_view TextBetween(std::string_view open, std::string_view close);

// For the readers, which look at each line where it stands in the buffer
// instead of copying it into CurrentLine:
//
// NextLine (below) reads the next line as ReadNextLine does, but returns it
// as a view that stays valid until the next NextLine, AtEnd or close. A
// view shorter than 64 bytes lies in the read buffer and is followed by at
// least 16 readable bytes, so it may be scanned in sixteen-byte blocks.
//
// What CurrentLine would hold had every line been read with ReadNextLine,
// also when a read failed half-way; `known` is false while no line has been
// asked for since the open (CurrentLine then keeps its earlier text).
std::string_view LineAtStop(bool& known);
// Sets CurrentLine to LineAtStop (when known) and closes the input file: how
// a reader ends, whether it reached the end or an error stopped it.
void FinishInputFile();
// Bytes of the file consumed up to the next unread byte, and the file's size
// at the open: how far a reader has got, to size its list ahead.
std::uint64_t InputConsumed();
std::uint64_t InputFileSize();

// The inline part of AtEnd and NextLine: a line that lies whole in the
// buffer is taken here, anything else (the first line, a read, the end of
// the data, a CR as the buffer's last byte) by the input file itself.
namespace input_detail {
struct Cursor {
  const char* data = nullptr;  // the buffer
  std::size_t pos = 0;         // the next unread byte
  std::size_t data_end = 0;    // the bytes read, cut at the first Ctrl-Z
  char line_end = 0;           // '\r' or '\n' once decided; 0 before
  // What CurrentLine would hold: data[line_at, line_at + line_size), or
  // CurrentLine itself, where a line too long for the buffer is gathered.
  bool line_known = false;
  bool line_in_text = false;
  std::size_t line_at = 0;
  std::size_t line_size = 0;
};
extern Cursor cursor;
bool AtEndSlow();
std::string_view NextLineSlow();
}  // namespace input_detail

inline bool AtEnd() {
  const input_detail::Cursor& c = input_detail::cursor;
  if (c.line_end != 0 && c.pos < c.data_end) return false;
  return input_detail::AtEndSlow();
}

inline std::string_view NextLine() {
  input_detail::Cursor& c = input_detail::cursor;
  if (c.line_end != 0 && c.pos < c.data_end) {
    const char* const begin = c.data + c.pos;
    const char* const limit = c.data + c.data_end;
    const char* const found = FindByte(begin, limit, c.line_end);
    // A CR needs the byte after it in the buffer, for the LF that may follow.
    if (found < limit && (c.line_end == '\n' || found + 1 < limit)) {
      c.line_known = true;
      c.line_in_text = false;
      c.line_at = c.pos;
      c.line_size = static_cast<std::size_t>(found - begin);
      c.pos += c.line_size + 1;
      if (c.line_end == '\r' && c.data[c.pos] == '\n') ++c.pos;
      return {begin, c.line_size};
    }
  }
  return input_detail::NextLineSlow();
}

}  // namespace chanxref
