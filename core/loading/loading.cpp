/*
 * Loads slots through the FileSlots and FileFormats tables. For each try, LastReadNotes is reset;
 * the first of the slot's formats that reads the file sets the slot's flag through its pointer and
 * fills SlotLoads. StartupFiles gives each slot either its fixed name, or a fallback when the
 * fixed name is absent, or the first pattern match that is not one of Sage's own files, with the
 * others passed over.
 */
#include "core/loading/loading.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <utility>

#include "core/text/name_list.h"
#include "core/sage/sage_names.h"
#include "core/state/state.h"

namespace chanxref {

bool LoadSlot(int tag, const std::string& name) {
  const FileSlot* slot = FindSlot(tag);
  if (slot == nullptr) return false;
  const FileFormat* read_as = nullptr;
  // The first of the slot's formats whose load succeeds is used, so FileFormats order sets the
  // precedence; the reset stops a refused try's notes from reaching the record.
  for (const FileFormat& format : FileFormats()) {
    LastReadNotes = ReadNotes{};
    if (format.slot == tag && format.load(name)) {
      read_as = &format;
      break;
    }
  }
  const bool read = read_as != nullptr;
  *slot->loaded = read;
  SlotLoads[tag] = SlotLoad{name, read, read ? std::string() : MissingReason(name), read_as, {}, LastReadNotes};
  return read;
}

bool LoadStartupFile(const StartupFile& file, const std::string& path) {
  // With no name (only Sage files matched), nothing is loaded, but passed_over is still recorded
  // so the summary lists them.
  if (file.name.empty()) {
    SlotLoads[file.tag].passed_over = file.passed_over;
    return false;
  }
  const bool read = LoadSlot(file.tag, path);
  SlotLoads[file.tag].passed_over = file.passed_over;
  return read;
}

namespace {
bool Matches(std::string_view name, std::string_view pattern) {
  // Splits the pattern at the star and compares head and tail ignoring case, without overlap:
  // "*.frq" matches "x.FRQ" and ".frq". StartupFiles passes only patterns that hold a star.
  const std::size_t star = pattern.find('*');
  const std::string_view head = pattern.substr(0, star);
  const std::string_view tail = pattern.substr(star + 1);
  return name.size() >= head.size() + tail.size() && SameTextIgnoreCase(name.substr(0, head.size()), head) &&
         SameTextIgnoreCase(name.substr(name.size() - tail.size()), tail);
}
// Whether `dir` has an entry of that name, of any kind; a dangling link is
// none.
bool HasEntry(const std::string& dir, std::string_view name) {
  struct stat info {};
  return ::stat(InFolder(dir, std::string(name)).c_str(), &info) == 0;
}

}  // namespace

std::string InFolder(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  // Avoids a doubled slash; an empty dir leaves the name relative to the working directory.
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

std::vector<std::string> EntriesMatching(const std::string& dir, std::string_view pattern) {
  std::vector<std::string> names;
  DIR* folder = ::opendir(dir.empty() ? "." : dir.c_str());
  if (folder == nullptr) return names;
  while (const dirent* entry = ::readdir(folder)) {
    if (Matches(entry->d_name, pattern)) names.emplace_back(entry->d_name);
  }
  ::closedir(folder);
  std::sort(names.begin(), names.end());
  return names;
}

std::string MissingFilesNotice(const std::vector<int>& slots) {
  std::vector<std::string_view> missing;
  for (const int tag : slots) {
    const FileSlot* slot = FindSlot(tag);
    // Unknown tags are skipped.
    if (slot != nullptr && !*slot->loaded) missing.push_back(slot->file_noun);
  }
  if (missing.empty()) return {};
  std::string notice = "You must first identify ";
  for (std::size_t i = 0; i < missing.size(); ++i) {
    if (i > 0) notice += i + 1 == missing.size() ? " and " : ", ";
    notice += missing[i];
  }
  return notice + ".";
}

std::string MissingReason(const std::string& name) {
  struct stat info {};
  int error = ENOENT;
  if (::stat(name.c_str(), &info) != 0) {
    error = errno;
  } else if (S_ISDIR(info.st_mode)) {
    error = EISDIR;
  }
  return std::strerror(error);
}

std::vector<StartupFile> StartupFiles(const std::string& dir) {
  std::vector<StartupFile> files;
  for (const FileSlot& slot : FileSlots()) {
    // When the fixed name is absent, the first fallback that exists replaces it; if none exists,
    // the fixed name stays, so the failed load's reason names it.
    if (slot.startup_name.find('*') == std::string_view::npos) {
      std::string_view name = slot.startup_name;
      if (!HasEntry(dir, name)) {
        const auto& fallbacks = slot.fallback_names;
        const auto found = std::find_if(fallbacks.begin(), fallbacks.end(), [&](auto f) { return HasEntry(dir, f); });
        if (found != fallbacks.end()) name = *found;
      }
      files.push_back({slot.tag, std::string(name), {}});
      continue;
    }
    // Sage's own files in its program folder match "*.frq" too: they are
    // passed over, with what they are.
    StartupFile file{slot.tag, {}, {}};
    for (std::string& entry : EntriesMatching(dir, slot.startup_name)) {
      const std::string_view kind = FrqKindName(FrqKind(entry));
      // Of sorted ["a.frq" (a Sage file of kind K), "b.frq", "c.frq"], b.frq is loaded and "a.frq
      // (K)" and "c.frq" are passed over.
      if (file.name.empty() && kind.empty()) {
        file.name = std::move(entry);
      } else {
        file.passed_over.push_back(kind.empty() ? std::move(entry) : entry + " (" + std::string(kind) + ")");
      }
    }
    // A pattern slot drops out only when no entry matches.
    if (!file.name.empty() || !file.passed_over.empty()) files.push_back(std::move(file));
  }
  return files;
}

}  // namespace chanxref
