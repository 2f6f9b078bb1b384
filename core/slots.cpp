/*
 * Routes each slot tag to its reader and loaded flag, names each slot's start-up file, and picks a
 * folder's first "*.frq" entry by byte order for the scan slot, which has no fixed name.
 */
#include "core/slots.h"

#include <cerrno>
#include <dirent.h>

#include "core/errors.h"
#include "core/readers.h"
#include "core/state.h"

namespace chanxref {

bool LoadSlot(int tag, const std::string& name) {
  switch (tag) {
    case kZap2ItSlot: return Zap2ItLoaded = LoadZap2It(name);
    case kSiliconDustSlot: return SiliconDustLoaded = LoadSiliconDust(name);
    case kSageScanSlot: return SageScanLoaded = LoadSageScan(name);
    case kSagePropertiesSlot: return SagePropertiesLoaded = LoadSageProperties(name);
    default: return false;
  }
}

std::string DefaultFileName(int tag) {
  switch (tag) {
    case kZap2ItSlot: return "Zap2It.txt";
    case kSiliconDustSlot: return "SiliconDust.txt";
    case kSagePropertiesSlot: return "Sage.properties";
    default: return {};
  }
}

namespace {
bool MatchesFrq(const std::string& name) {
  if (name.size() < 4) return false;
  const std::string tail = name.substr(name.size() - 4);
  // Only ASCII capitals fold, so "A.FRQ" and "a.Frq" both match; a name of just ".frq" matches
  // too.
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  return tail[0] == '.' && lower(tail[1]) == 'f' && lower(tail[2]) == 'r' && lower(tail[3]) == 'q';
}
}  // namespace

std::string FirstFrqEntry(const std::string& dir) {
  // An empty folder name reads the current directory.
  DIR* folder = ::opendir(dir.empty() ? "." : dir.c_str());
  if (folder == nullptr) return {};
  std::string first;
  bool found = false;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    // `found` keeps the first match from being compared with the empty starting text, which every
    // name would lose to.
    if (MatchesFrq(name) && (!found || name < first)) {
      first = name;
      found = true;
    }
  }
  ::closedir(folder);
  return first;
}

}  // namespace chanxref
