/*
 * Loads files into four slots by tag, each slot with its own reader and loaded flag, and keeps a
 * record of each load for the summary. ReadSlot picks the reader and the format, and LoadSlot
 * stores the name, the outcome, a reason from stat when nothing was read, and the format in
 * SlotLoads. StartupFiles lists the default names in slot order; the scan slot takes the first
 * sorted "*.frq" entry and keeps the rest as passed over. LoadStartupFile loads one of them and
 * adds those passed-over names to the record.
 */
#include "core/loading.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <utility>

#include "core/readers.h"
#include "core/state.h"
#include "core/today_readers.h"

namespace chanxref {

namespace {

// For the Zap2It and SiliconDust slots, the content reader (XMLTV, scan log) is tried first, and
// the slot's own reader runs only when it refuses. Any tag past the first three falls to the
// properties reader, so callers must check the range first.
bool ReadSlot(int tag, const std::string& name, FileFormat& format) {
  switch (tag) {
    case kZap2ItSlot:
      if (TryLoadXmltv(name)) {
        format = FileFormat::Xmltv;
        return Zap2ItLoaded = true;
      }
      format = FileFormat::Zap2ItPage;
      return Zap2ItLoaded = LoadZap2It(name);
    case kSiliconDustSlot:
      if (TryLoadScanLog(name)) {
        format = FileFormat::ScanLog;
        return SiliconDustLoaded = true;
      }
      format = FileFormat::SiliconDustScan;
      return SiliconDustLoaded = LoadSiliconDust(name);
    case kSageScanSlot:
      format = FileFormat::SageScan;
      return SageScanLoaded = LoadSageScan(name);
    default:
      format = FileFormat::SageProperties;
      return SagePropertiesLoaded = LoadSageProperties(name);
  }
}

}  // namespace

bool LoadSlot(int tag, const std::string& name) {
  // Without this check, ReadSlot's default case would read any other tag, such as 4 or -1, as the
  // properties slot; here they return false and leave SlotLoads untouched.
  if (tag < kZap2ItSlot || tag > kSagePropertiesSlot) return false;
  FileFormat format{};
  const bool read = ReadSlot(tag, name, format);
  // The whole record is replaced, which empties passed_over, so LoadStartupFile must set it after
  // this call.
  SlotLoads[tag] = SlotLoad{name, read, read ? std::string() : MissingReason(name), format, {}};
  return read;
}

bool LoadStartupFile(const StartupFile& file, const std::string& path) {
  const bool read = LoadSlot(file.tag, path);
  // Must come after LoadSlot, which has just overwritten the slot's record.
  SlotLoads[file.tag].passed_over = file.passed_over;
  return read;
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
  // Compares the last four characters as '.' then f, r, q, lowering only ASCII A–Z. "SCAN.FRQ" and
  // even ".frq" match; "frq" is too short.
  if (name.size() < 4) return false;
  const std::string tail = name.substr(name.size() - 4);
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  return tail[0] == '.' && lower(tail[1]) == 'f' && lower(tail[2]) == 'r' && lower(tail[3]) == 'q';
}
}  // namespace

std::vector<std::string> FrqEntries(const std::string& dir) {
  std::vector<std::string> names;
  // An empty dir means the working directory.
  DIR* folder = ::opendir(dir.empty() ? "." : dir.c_str());
  if (folder == nullptr) return names;
  while (const dirent* entry = ::readdir(folder)) {
    if (MatchesFrq(entry->d_name)) names.emplace_back(entry->d_name);
  }
  ::closedir(folder);
  // Sorting in byte order makes the first entry independent of readdir's order; "B.frq" sorts
  // before "a.frq".
  std::sort(names.begin(), names.end());
  return names;
}

std::string FirstFrqEntry(const std::string& dir) {
  std::vector<std::string> names = FrqEntries(dir);
  return names.empty() ? std::string() : std::move(names.front());
}

namespace {
const char* SlotFileNoun(int tag) {
  switch (tag) {
    case kZap2ItSlot: return "the Zap2It text file";
    case kSiliconDustSlot: return "the SiliconDust text file";
    case kSageScanSlot: return "the Sage scan file";
    default: return "the Sage properties file";
  }
}

bool SlotLoaded(int tag) {
  switch (tag) {
    case kZap2ItSlot: return Zap2ItLoaded;
    case kSiliconDustSlot: return SiliconDustLoaded;
    case kSageScanSlot: return SageScanLoaded;
    default: return SagePropertiesLoaded;
  }
}
}  // namespace

std::string MissingFilesNotice(const std::vector<int>& slots) {
  std::vector<const char*> missing;
  for (const int tag : slots) {
    if (!SlotLoaded(tag)) missing.push_back(SlotFileNoun(tag));
  }
  if (missing.empty()) return {};
  std::string notice = "You must first identify ";
  for (std::size_t i = 0; i < missing.size(); ++i) {
    // Joins as "A", "A and B", or "A, B and C": with three nouns, i=1 adds ", " and i=2 adds " and
    // ".
    if (i > 0) notice += i + 1 == missing.size() ? " and " : ", ";
    notice += missing[i];
  }
  return notice + ".";
}

std::string MissingReason(const std::string& name) {
  struct stat info {};
  // ENOENT stays in place when stat succeeds on anything other than a folder.
  int error = ENOENT;
  if (::stat(name.c_str(), &info) != 0) {
    error = errno;
  } else if (S_ISDIR(info.st_mode)) {
    error = EISDIR;
  }
  return std::strerror(error);
}

std::vector<StartupFile> StartupFiles(const std::string& dir) {
  std::vector<StartupFile> files = {{kZap2ItSlot, DefaultFileName(kZap2ItSlot), {}},
                                    {kSiliconDustSlot, DefaultFileName(kSiliconDustSlot), {}}};
  std::vector<std::string> scans = FrqEntries(dir);
  if (!scans.empty()) {
    // The first sorted entry is loaded, and the rest move into passed_over; with no match the list
    // has only three files.
    std::string first = std::move(scans.front());
    scans.erase(scans.begin());
    files.push_back({kSageScanSlot, std::move(first), std::move(scans)});
  }
  files.push_back({kSagePropertiesSlot, DefaultFileName(kSagePropertiesSlot), {}});
  return files;
}

}  // namespace chanxref
