#pragma once
// The files users can make today, read in two of the four slots when their
// content says what they are: an XMLTV guide in the Zap2It slot, the tuner's
// command-line scan log in the SiliconDust slot. Every other file goes to
// the slot's own reader.
//
// Each Try... returns false, changing nothing, when no file of that name
// exists or the file is not of its kind; true when it has replaced the
// slot's list (slot 0 the placeholder, then one record per channel or
// program). A special file fails as for every reader (IoError "Not a
// regular file").

#include <optional>
#include <string>
#include <string_view>

namespace chanxref {

// XMLTV: the root element is "tv" (after a byte-order mark, the XML
// declaration, comments, processing instructions and the document type),
// in the file or in the gzip-compressed file. A file that does not parse up
// to its root element is not XMLTV. One Zap2ItData per <channel> child of
// <tv>, up to the first <programme>. Throws FormatError "FILE: line L,
// column C: MESSAGE" when a guide is not well-formed up to there, declares
// entities, or its compressed data stops early; the list stays as it was.
// Notes the channel ids and the repeated ones.
bool TryLoadXmltv(const std::string& name);

// The name of the root element of the XML document whose first bytes are
// `head`, in Windows-1252, as the guide reader finds it; nullopt when
// those bytes do not parse up to a root element.
std::optional<std::string> XmlRootName(std::string_view head);

// Scan log: the first non-empty line, after a byte-order mark, starts with
// "SCANNING: ", once the shell lines before it are passed over. One
// SiliconDustData per program line. Notes how many channels locked.
bool TryLoadScanLog(const std::string& name);
// Whether the first bytes of a file, as text, are a scan log's.
bool LooksLikeScanLog(std::string_view head);
// A line that a log pasted from a terminal has before its first
// "SCANNING: ": the command (it names hdhomerun_config, after any prompt),
// or a prompt alone (its last character, blanks aside, is "$", "#", ">" or
// "%", and it has no "<"). At most 16 of them come before the log.
bool IsShellLine(std::string_view line);

}  // namespace chanxref
