#pragma once
// The one index of the joins and reports: from a key to the number of the
// first record (in list order, from 1) that has it. It is an open-addressing
// table in one flat array of (hash tag, record number) slots: a lookup
// touches one slot line and the record it names, where a node-based map
// would chase a pointer per entry. Keys are read back from the records
// through a key function, so the index stores no text; the records must not
// change their keys while the index is used.
//
// A key function takes a record number and returns its key: a text, a
// number, or a pair of them for keys made of two parts. It may also tell
// where a record lies (`Where`), so that batches can ask for it early.
//
// Looking up or inserting many keys in a row mostly waits on memory: the
// slot a key hashes to and the record a slot names lie anywhere in lists of
// tens of megabytes. `FindEach` and `IndexByField` look a few keys ahead and
// prefetch those lines, so that several waits overlap instead of following
// one another. Prefetching changes no result.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/text/huge_pages.h"

namespace chanxref {

inline std::uint64_t KeyHash(std::string_view text) {
  constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;
  std::uint64_t hash = text.size() * kMul;
  const char* at = text.data();
  std::size_t left = text.size();
  while (left >= 8) {
    std::uint64_t word;
    std::memcpy(&word, at, 8);
    hash = (hash ^ word) * kMul;
    hash ^= hash >> 32;
    at += 8;
    left -= 8;
  }
  if (left > 0) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, left);
    hash = (hash ^ word) * kMul;
  }
  hash ^= hash >> 29;
  hash *= 0xBF58476D1CE4E5B9ull;
  return hash ^ (hash >> 32);
}

inline std::uint64_t KeyHash(std::int64_t value) {
  auto hash = static_cast<std::uint64_t>(value) + 0x9E3779B97F4A7C15ull;
  hash = (hash ^ (hash >> 30)) * 0xBF58476D1CE4E5B9ull;
  hash = (hash ^ (hash >> 27)) * 0x94D049BB133111EBull;
  return hash ^ (hash >> 31);
}

template <typename First, typename Second>
std::uint64_t KeyHash(const std::pair<First, Second>& key) {
  const std::uint64_t first = KeyHash(key.first);
  return first ^ (KeyHash(key.second) * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull + (first << 6) + (first >> 2));
}

// The key function of one text field of a list's records.
template <typename Record>
struct FieldKey {
  const std::vector<Record>* list = nullptr;
  std::string Record::*field = nullptr;
  std::string_view operator()(int number) const { return (*list)[static_cast<std::size_t>(number)].*field; }
  const void* Where(int number) const { return &((*list)[static_cast<std::size_t>(number)].*field); }
};

// The key function of a table of precomputed keys, one per record number.
struct TableKey {
  const std::vector<std::string_view>* keys = nullptr;
  std::string_view operator()(int number) const { return (*keys)[static_cast<std::size_t>(number)]; }
};

template <typename KeyOf>
class FirstIndex {
 public:
  using Key = std::invoke_result_t<const KeyOf&, int>;

  FirstIndex() = default;
  // Room for `records` insertions.
  FirstIndex(KeyOf key_of, std::size_t records) : key_of_(std::move(key_of)) {
    std::size_t slots = 16;
    while (slots < records * 2) slots *= 2;
    slots_.reserve(slots);
    AdviseHugePages(slots_.data(), slots_.data() + slots);
    slots_.assign(slots, Slot{});
    mask_ = slots - 1;
  }

  // Adds record `number` and returns the first record with its key: the
  // record itself when no earlier one has it. At most as many records as
  // the constructor was told may be inserted.
  int Insert(int number) { return InsertHashed(number, KeyHash(key_of_(number))); }

  // The first record with `key`, or 0 (the placeholder slot) when none has it.
  int Find(const Key& key) const {
    if (slots_.empty()) return 0;
    return FindHashed(key, KeyHash(key));
  }

  // out(i, Find(key_at(i))) for i = 0..n-1 in order. Keys are read a few
  // turns ahead of their lookup; when key_at also tells where key i lies
  // (key_at.Where(i)), that is asked for earlier still.
  template <typename KeyAt, typename Out>
  void FindEach(std::size_t n, KeyAt key_at, Out out) const {
    if (slots_.empty()) {
      for (std::size_t i = 0; i < n; ++i) out(i, 0);
      return;
    }
    std::uint64_t hashes[kRing];
    const std::size_t lead = std::min(n, 2 * kStep);
    for (std::size_t i = 0; i < std::min(n, 3 * kStep); ++i) PrefetchKey(key_at, i);
    for (std::size_t i = 0; i < lead; ++i) {
      hashes[i % kRing] = KeyHash(key_at(i));
      if (i < kStep) PrefetchSlot(hashes[i % kRing]);
    }
    for (std::size_t i = 0; i < n; ++i) {
      if (i + 3 * kStep < n) PrefetchKey(key_at, i + 3 * kStep);
      if (i + 2 * kStep < n) {
        hashes[(i + 2 * kStep) % kRing] = KeyHash(key_at(i + 2 * kStep));
        PrefetchSlot(hashes[(i + 2 * kStep) % kRing]);
      }
      if (i + kStep < n) PrefetchRecord(hashes[(i + kStep) % kRing]);
      out(i, FindHashed(key_at(i), hashes[i % kRing]));
    }
  }

  // Insert of records 1..count in order, prefetching the slots ahead.
  void InsertAll(int count) {
    if (count <= 0) return;
    std::uint64_t hashes[kRing];
    const auto n = static_cast<std::size_t>(count);
    for (std::size_t i = 0; i < std::min(n, kStep); ++i) {
      hashes[i % kRing] = KeyHash(key_of_(static_cast<int>(i) + 1));
      PrefetchSlot(hashes[i % kRing]);
    }
    for (std::size_t i = 0; i < n; ++i) {
      if (i + kStep < n) {
        hashes[(i + kStep) % kRing] = KeyHash(key_of_(static_cast<int>(i + kStep) + 1));
        PrefetchSlot(hashes[(i + kStep) % kRing]);
      }
      InsertHashed(static_cast<int>(i) + 1, hashes[i % kRing]);
    }
  }

 private:
  struct Slot {
    std::uint32_t tag = 0;
    std::int32_t number = 0;  // 0: empty
  };
  // How many keys a batch looks ahead per stage: enough misses in flight to
  // overlap, few enough that the lines asked for are still there.
  static constexpr std::size_t kStep = 8;
  static constexpr std::size_t kRing = 32;  // > 2 * kStep

  void PrefetchSlot(std::uint64_t hash) const { __builtin_prefetch(&slots_[(hash >> 32) & mask_]); }

  template <typename KeyAt>
  static void PrefetchKey(const KeyAt& key_at, std::size_t i) {
    if constexpr (requires { key_at.Where(i); }) __builtin_prefetch(key_at.Where(i));
  }

  // Prefetches the record that the home slot of `hash` names, when its tag
  // matches: the record a lookup will compare.
  void PrefetchRecord(std::uint64_t hash) const {
    if constexpr (requires(const KeyOf& k) { k.Where(0); }) {
      const Slot& slot = slots_[(hash >> 32) & mask_];
      if (slot.number != 0 && slot.tag == static_cast<std::uint32_t>(hash)) __builtin_prefetch(key_of_.Where(slot.number));
    } else {
      (void)hash;
    }
  }

  int InsertHashed(int number, std::uint64_t hash) {
    const Key key = key_of_(number);
    const auto tag = static_cast<std::uint32_t>(hash);
    for (std::size_t i = (hash >> 32) & mask_;; i = (i + 1) & mask_) {
      Slot& slot = slots_[i];
      if (slot.number == 0) {
        slot = Slot{tag, number};
        return number;
      }
      if (slot.tag == tag && key_of_(slot.number) == key) return slot.number;
    }
  }

  int FindHashed(const Key& key, std::uint64_t hash) const {
    const auto tag = static_cast<std::uint32_t>(hash);
    for (std::size_t i = (hash >> 32) & mask_;; i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      if (slot.number == 0) return 0;
      if (slot.tag == tag && key_of_(slot.number) == key) return slot.number;
    }
  }

  KeyOf key_of_{};
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
};

// Records 1..count of a list indexed by one text field. A list that was
// never loaded has no slots at all: it gives an index that finds nothing.
template <typename Record>
FirstIndex<FieldKey<Record>> IndexByField(const std::vector<Record>& list, int count, std::string Record::*field) {
  const int records = count > 0 && static_cast<std::size_t>(count) < list.size() ? count : 0;
  FirstIndex<FieldKey<Record>> index(FieldKey<Record>{&list, field}, static_cast<std::size_t>(records));
  index.InsertAll(records);
  return index;
}

// Records 1..count grouped by key, in list order: for each record the
// first and the next record with its key, and for each first record how
// many records have its key. A record for which `member` is false is in no
// group: its first is 0.
template <typename KeyOf>
class KeyGroups {
 public:
  KeyGroups(KeyOf key_of, int count) : KeyGroups(std::move(key_of), count, [](int) { return true; }) {}
  template <typename Member>
  KeyGroups(KeyOf key_of, int count, Member member)
      : index_(std::move(key_of), static_cast<std::size_t>(count)),
        first_of_(static_cast<std::size_t>(count) + 1, 0),
        next_(static_cast<std::size_t>(count) + 1, 0),
        size_(static_cast<std::size_t>(count) + 1, 0) {
    std::vector<int> last(static_cast<std::size_t>(count) + 1, 0);  // of each group so far
    for (int number = 1; number <= count; ++number) {
      if (!member(number)) continue;
      const int first = index_.Insert(number);
      first_of_[static_cast<std::size_t>(number)] = first;
      int& last_of_group = last[static_cast<std::size_t>(first)];
      if (last_of_group != 0) next_[static_cast<std::size_t>(last_of_group)] = number;
      last_of_group = number;
      ++size_[static_cast<std::size_t>(first)];
    }
  }

  // The first record with `key`, or 0.
  int First(const typename FirstIndex<KeyOf>::Key& key) const { return index_.Find(key); }
  // The first record with the key of record `number`.
  int FirstOf(int number) const { return first_of_[static_cast<std::size_t>(number)]; }
  // The record after `number` with its key, or 0 after the last.
  int Next(int number) const { return next_[static_cast<std::size_t>(number)]; }
  // How many records have the key whose first record is `first`.
  int Size(int first) const { return size_[static_cast<std::size_t>(first)]; }

 private:
  FirstIndex<KeyOf> index_;
  std::vector<int> first_of_;
  std::vector<int> next_;
  std::vector<int> size_;
};

template <typename Record>
KeyGroups<FieldKey<Record>> GroupByField(const std::vector<Record>& list, int count, std::string Record::*field) {
  const int records = count > 0 && static_cast<std::size_t>(count) < list.size() ? count : 0;
  return KeyGroups<FieldKey<Record>>(FieldKey<Record>{&list, field}, records);
}

}  // namespace chanxref
