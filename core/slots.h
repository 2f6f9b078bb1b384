#pragma once
// The four file slots that the window's browse buttons (by tag) and the
// CLI's load options share: which reader fills a slot and which loaded flag
// takes its result, and the default files looked up at start-up.

#include <string>

namespace chanxref {

enum SlotTag { kZap2ItSlot = 0, kSiliconDustSlot = 1, kSageScanSlot = 2, kSagePropertiesSlot = 3 };

// Runs the slot's reader on `name` and stores its result in the slot's
// loaded flag (an error leaves the flag as it was). Returns the flag; an
// unknown tag does nothing and returns false.
bool LoadSlot(int tag, const std::string& name);

// "Zap2It.txt", "SiliconDust.txt", "Sage.properties"; empty for the scan
// slot, whose start-up file is found by FirstFrqEntry.
std::string DefaultFileName(int tag);

// The first entry of `dir` (entries of every kind) whose name matches
// "*.frq" ignoring letter case, in byte order of the names; empty when
// none matches. The name is returned without any folder.
std::string FirstFrqEntry(const std::string& dir);

}  // namespace chanxref
