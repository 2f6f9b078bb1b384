#pragma once
// The four readers. Each takes a file name and returns false only when no
// file of that name exists (nothing changes then); true when the file was
// read to its end. I/O failures throw IoError.

#include <string>
#include <string_view>

namespace chanxref {

bool LoadZap2It(const std::string& name);
bool LoadSiliconDust(const std::string& name);
bool LoadSageScan(const std::string& name);
bool LoadSageProperties(const std::string& name);

// Splits one properties line into its key segments and returns its value.
// Sets the segment count (LastPart + 1) that KeyPart/LastPart report.
std::string_view SplitPropertyLine(std::string_view line);
int LastPart();
// Segment `slot` of the line last split (with its trailing "/"), or the
// empty text when the line has no such segment.
std::string_view KeyPart(int slot);

}  // namespace chanxref
