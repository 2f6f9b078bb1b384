/*
 * Finds names in a list through an open-addressed hash table over their case-folded bytes, kept
 * beside the entries in their order of arrival. The slots hold entry position plus one, with zero
 * for empty; the table's size is a power of two and it is never more than half full, so every
 * probe ends on an empty slot. Append and FindOrAppend double the table as it fills. Replace only
 * marks the table stale, and the next lookup or append rebuilds it at the same size.
 */
#include "core/text/name_list.h"

#include <array>

namespace chanxref {
namespace {

// Each byte maps to itself, except A-Z and 0xC0-0xDE (not 0xD7), which map to the byte 32 above,
// and the four bytes set below.
constexpr std::array<unsigned char, 256> MakeFoldTable() {
  std::array<unsigned char, 256> table{};
  for (int i = 0; i < 256; ++i) table[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i);
  for (int c = 'A'; c <= 'Z'; ++c) table[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c + 32);
  for (int c = 0xC0; c <= 0xDE; ++c) {
    if (c != 0xD7) table[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c + 32);
  }
  table[0x8A] = 0x9A;
  table[0x8C] = 0x9C;
  table[0x8E] = 0x9E;
  table[0x9F] = 0xFF;
  return table;
}

constexpr std::array<unsigned char, 256> kFold = MakeFoldTable();

// Names equal ignoring case hash alike. The final shift mixes high bits into the low bits that the
// slot mask keeps.
std::uint64_t FoldedHash(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const char c : text) {
    hash ^= kFold[static_cast<unsigned char>(c)];
    hash *= 1099511628211ull;
  }
  return hash ^ (hash >> 29);
}

}  // namespace

unsigned char FoldCase(unsigned char byte) { return kFold[byte]; }

bool SameTextIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (kFold[static_cast<unsigned char>(a[i])] != kFold[static_cast<unsigned char>(b[i])]) return false;
  }
  return true;
}

void NameList::RehashIfStale() const {
  if (stale_) {
    stale_ = false;
    Rehash(slots_.size());
  }
}

// An empty slot ends the run of possible matches and proves the name absent. Equal names never get
// a second slot, so a hit is the first equal entry.
int NameList::Find(std::string_view name) const {
  RehashIfStale();
  if (slots_.empty()) return -1;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = FoldedHash(name) & mask;; i = (i + 1) & mask) {
    const std::int32_t slot = slots_[i];
    if (slot == 0) return -1;
    if (SameTextIgnoreCase(entries_[static_cast<std::size_t>(slot - 1)], name)) return slot - 1;
  }
}

void NameList::Insert(int position) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = FoldedHash(entries_[static_cast<std::size_t>(position)]) & mask;
  while (slots_[i] != 0) {
    // Keep the first of equal entries findable: never displace it.
    if (SameTextIgnoreCase(entries_[static_cast<std::size_t>(slots_[i] - 1)],
                           entries_[static_cast<std::size_t>(position)])) {
      return;
    }
    i = (i + 1) & mask;
  }
  slots_[i] = position + 1;
}

void NameList::Rehash(std::size_t slots) const {
  slots_.assign(slots, 0);
  for (int p = 0; p < Count(); ++p) Insert(p);
}

// Entries are counted before the check. With 16 slots, the ninth entry gives 18 > 16, and a
// rebuild at 32 slots places it along with all the others.
int NameList::Append(std::string_view name) {
  RehashIfStale();
  entries_.emplace_back(name);
  const int position = Count() - 1;
  if (entries_.size() * 2 > slots_.size()) {
    Rehash(slots_.empty() ? 16 : slots_.size() * 2);
  } else {
    Insert(position);
  }
  if (observer_ != nullptr) observer_->Appended(entries_.back());
  return position;
}

int NameList::FindOrAppend(std::string_view name) {
  RehashIfStale();
  // With room for one more entry, the empty slot that ends a vain search is
  // the one Append would fill: one hash and one probe do for both.
  if (!slots_.empty() && (entries_.size() + 1) * 2 <= slots_.size()) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = FoldedHash(name) & mask;; i = (i + 1) & mask) {
      const std::int32_t slot = slots_[i];
      if (slot == 0) {
        entries_.emplace_back(name);
        slots_[i] = Count();
        if (observer_ != nullptr) observer_->Appended(entries_.back());
        return Count() - 1;
      }
      if (SameTextIgnoreCase(entries_[static_cast<std::size_t>(slot - 1)], name)) return slot - 1;
    }
  }
  // Reached when one more entry would pass half the slots, so Append may grow the table.
  const int found = Find(name);
  return found >= 0 ? found : Append(name);
}

// The entry's old slot now holds a name with another hash, so stale_ defers the rebuild to the
// next lookup.
void NameList::Replace(int position, std::string_view name) {
  entries_[static_cast<std::size_t>(position)] = std::string(name);
  stale_ = true;
  if (observer_ != nullptr) observer_->Replaced(position, entries_[static_cast<std::size_t>(position)]);
}

// Doubles from the current size until the table reaches twice the count: a count of 20 gives 16,
// 32, then 64. It rebuilds only when the table grows.
void NameList::Reserve(std::size_t count) {
  entries_.reserve(count);
  std::size_t slots = slots_.empty() ? 16 : slots_.size();
  while (slots < count * 2) slots *= 2;
  if (slots > slots_.size()) {
    RehashIfStale();
    Rehash(slots);
  }
}

void NameList::Clear() {
  entries_.clear();
  slots_.clear();
  stale_ = false;
  if (observer_ != nullptr) observer_->Cleared();
}

}  // namespace chanxref
