#pragma once
// Lists of names that are found ignoring the case of letters: the provider
// and data source lists of the properties reader and the lineup's station
// list. Letter case follows Windows-1252, the code page the files are
// written in: ASCII letters and the accented letter pairs of that page fold
// together; every other byte only equals itself.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace chanxref {

unsigned char FoldCase(unsigned char byte);
bool SameTextIgnoreCase(std::string_view a, std::string_view b);

// Told about every change of a NameList, so that a drop-down can follow it.
class NameListObserver {
 public:
  virtual ~NameListObserver() = default;
  virtual void Cleared() = 0;
  virtual void Appended(const std::string& name) = 0;
  virtual void Replaced(int position, const std::string& name) = 0;
};

// An ordered list of names, never sorted, each entry keeping the letter case
// of its first appearance. Find is hashed on the folded bytes.
class NameList {
 public:
  int Count() const { return static_cast<int>(entries_.size()); }
  const std::string& Entry(int position) const { return entries_[static_cast<std::size_t>(position)]; }
  const std::vector<std::string>& Entries() const { return entries_; }

  // Position of the first entry equal to `name` ignoring case, or -1.
  int Find(std::string_view name) const;
  // Adds `name` at the end and returns its position.
  int Append(std::string_view name);
  // Find, and Append when not found.
  int FindOrAppend(std::string_view name);
  void Replace(int position, std::string_view name);
  void Clear();
  // Room for `count` entries, so that filling a large list neither moves
  // its entries nor rehashes them on the way.
  void Reserve(std::size_t count);

  void SetObserver(NameListObserver* observer) { observer_ = observer; }

 private:
  void Rehash(std::size_t slots) const;
  void Insert(int position) const;
  std::vector<std::string> entries_;
  void RehashIfStale() const;
  mutable std::vector<std::int32_t> slots_;  // entry position + 1; 0 is an empty slot
  mutable bool stale_ = false;               // an entry was replaced since the last hash
  NameListObserver* observer_ = nullptr;
};

}  // namespace chanxref
