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

#include <string>

namespace chanxref {

// XMLTV: the root element is "tv" (after a byte-order mark, the XML
// declaration, comments, processing instructions and the document type). A
// file that does not parse up to its root element is not XMLTV. One
// Zap2ItData per <channel> child of <tv>, up to the first <programme>.
// Throws FormatError "FILE: line L, column C: MESSAGE" when a guide is not
// well-formed up to there, or declares entities; the list stays as it was.
bool TryLoadXmltv(const std::string& name);

// Scan log: the first non-empty line starts with "SCANNING: ". One
// SiliconDustData per "PROGRAM " line.
bool TryLoadScanLog(const std::string& name);

}  // namespace chanxref
