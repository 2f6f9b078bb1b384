#pragma once
// The four file slots that the window's browse buttons (by tag) and the
// CLI's load options share: which reader fills a slot and which loaded flag
// takes its result, and the default files that start-up loads.

#include <string>
#include <vector>

namespace chanxref {

enum SlotTag { kZap2ItSlot = 0, kSiliconDustSlot = 1, kSageScanSlot = 2, kSagePropertiesSlot = 3 };

// Runs the slot's reader on `name` and stores its result in the slot's
// loaded flag (an error leaves the flag as it was). Returns the flag; an
// unknown tag does nothing and returns false. The Zap2It slot reads an XMLTV
// guide, the SiliconDust slot a tuner scan log, when the file's content is
// one (core/today_readers.h); every other file goes to the slot's reader.
bool LoadSlot(int tag, const std::string& name);

// "Zap2It.txt", "SiliconDust.txt", "Sage.properties"; empty for the scan
// slot, whose start-up file is found by FirstFrqEntry.
std::string DefaultFileName(int tag);

// The entries of `dir` (entries of every kind) whose names match "*.frq"
// ignoring letter case, in byte order of the names, without any folder.
std::vector<std::string> FrqEntries(const std::string& dir);
// The first of them; empty when none matches.
std::string FirstFrqEntry(const std::string& dir);

// The notice of a view that needs the files of `slots`: "You must first
// identify" and the files whose loaded flags are false, in slot order; the
// empty text when every one is loaded.
std::string MissingFilesNotice(const std::vector<int>& slots);

// Why the existence test found no file of that name: the system's text for
// a missing name, a path through a non-folder, or a folder.
std::string MissingReason(const std::string& name);

// One file that start-up loads: the slot and the entry's name in `dir`,
// without any folder; for the scan slot, the other "*.frq" entries.
struct StartupFile {
  int tag;
  std::string name;
  std::vector<std::string> passed_over;
};

// LoadSlot on a start-up file found at `path`, noting the entries it passed
// over for the load summary.
bool LoadStartupFile(const StartupFile& file, const std::string& path);

// The files start-up loads from `dir`, in their order: "Zap2It.txt",
// "SiliconDust.txt", the first "*.frq" entry when there is one, and
// "Sage.properties". Every caller loads them with LoadSlot in this order.
std::vector<StartupFile> StartupFiles(const std::string& dir);

}  // namespace chanxref
