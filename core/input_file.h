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
#include <string>
#include <string_view>

namespace chanxref {

// True when `name` is an existing non-folder entry. A missing name, a path
// through a non-folder and a dangling link give false; any other failure of
// the test (a link loop, a name too long, a folder that cannot be searched)
// throws IoError with the system's text.
bool FileExists(const std::string& name);

// Opens `name` as the input file; throws IoError when it cannot ("Not a
// regular file" for FIFOs and devices).
void OpenInputFile(const std::string& name);
void CloseInputFile();
bool InputFileOpen();

// True when no byte is left or the next byte is 26.
bool AtEnd();
// Reads the next line into CurrentLine; the empty text at the end of data.
void ReadNextLine();

// The text of CurrentLine between the first `open` and the first `close`,
// both searched from the start of the line (Pos/Copy edge rules apply).
std::string_view TextBetween(std::string_view open, std::string_view close);

// For the readers, which look at each line where it stands in the buffer
// instead of copying it into CurrentLine:
//
// NextLine reads the next line as ReadNextLine does, but returns it as a
// view that stays valid until the next NextLine, AtEnd or close.
std::string_view NextLine();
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

}  // namespace chanxref
