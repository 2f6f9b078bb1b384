#pragma once
// Loading a file slot, by the window's browse buttons (by tag), the CLI's
// load options and start-up, as the slot list (core/loading/slot_list.h) describes
// the slots; and the notices of views that need files not loaded.

#include <string>
#include <string_view>
#include <vector>

#include "core/loading/slot_list.h"

namespace chanxref {

// Tries the slot's formats on `name` in list order and stores whether one
// read it in the slot's loaded flag, and what it was read as in SlotLoads
// (an error leaves both as they were). Returns the flag; an unknown tag
// does nothing and returns false.
bool LoadSlot(int tag, const std::string& name);

// The entries of `dir` (entries of every kind) whose names match `pattern`,
// a name with one "*" for any run of bytes, ignoring letter case; in byte
// order of the names, without any folder.
std::vector<std::string> EntriesMatching(const std::string& dir, std::string_view pattern);

// The notice of a view that needs the files of `slots`: "You must first
// identify" and the files whose loaded flags are false, in slot order; the
// empty text when every one is loaded.
std::string MissingFilesNotice(const std::vector<int>& slots);

// Why the existence test found no file of that name: the system's text for
// a missing name, a path through a non-folder, or a folder.
std::string MissingReason(const std::string& name);

// A start-up file's path: the name alone for an empty `dir`, else `dir` and
// the name joined by one "/".
std::string InFolder(const std::string& dir, const std::string& name);

// One file that start-up loads: the slot and the entry's name in `dir`,
// without any folder; for a start-up pattern, the other matching entries,
// those that are Sage's own files with what they are ("PredefinedDVBC.frq
// (Sage's channel table)"). The name is empty when every match was passed
// over: nothing is loaded then.
struct StartupFile {
  int tag;
  std::string name;
  std::vector<std::string> passed_over;
};

// LoadSlot on a start-up file found at `path`, noting the entries it passed
// over for the load summary; false, loading nothing, for a file without a
// name.
bool LoadStartupFile(const StartupFile& file, const std::string& path);

// The files start-up loads from `dir`, in slot order: each slot's start-up
// name, or when `dir` has no entry of that name the first of its fallback
// names that it has; or the first entry that matches its start-up pattern
// and is not one of Sage's own files (core/sage/sage_names.h), none when no
// entry matches.
// Every caller loads them with LoadStartupFile in this order.
std::vector<StartupFile> StartupFiles(const std::string& dir);

}  // namespace chanxref
