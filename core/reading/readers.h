#pragma once
// The four readers. Each takes a file name and returns false only when no
// file of that name exists (nothing changes then); true when the file was
// read to its end. I/O failures throw IoError. The Sage scan reader also
// reads each line as Sage itself reads it: each record carries that reading
// of its line, and SageChannels holds every line Sage reads as a channel.

#include <string>
#include <string_view>

#include "core/state/records.h"

namespace chanxref {

bool LoadZap2It(const std::string& name);
bool LoadSiliconDust(const std::string& name);
bool LoadSageScan(const std::string& name);
bool LoadSageProperties(const std::string& name);

// A .frq line as Sage itself reads it (core/state/records.h): true, with its
// fields in `channel`, for a channel line.
bool ReadSageChannel(std::string_view line, SageChannel& channel);
// What a "TYPE" line of a .frq names ("TYPE QAM" gives "QAM", after leading
// blanks); the empty text for any other line.
std::string_view FrqTypeOf(std::string_view line);

// Splits one properties line into its key segments and returns its value.
// Sets the segment count (LastPart + 1) that KeyPart/LastPart report.
std::string_view SplitPropertyLine(std::string_view line);
int LastPart();
// Segment `slot` of the line last split (with its trailing "/"), or the
// empty text when the line has no such segment.
std::string_view KeyPart(int slot);

}  // namespace chanxref
