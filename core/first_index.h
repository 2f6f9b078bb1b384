#pragma once
// The joins' index: from a key text to the number of the first record of a
// list (records 1..count) whose key field equals it byte for byte. It is an
// open-addressing table in one flat array of (hash, record number) slots,
// built once per view run: a lookup touches one slot line and the record it
// names, where a node-based map would chase a pointer per entry. The list
// must not grow, shrink or change that field while the index is used.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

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

template <typename Record>
class FirstIndex {
 public:
  FirstIndex() = default;
  FirstIndex(const std::vector<Record>& list, int count, std::string Record::*key) : list_(&list), key_(key) {
    std::size_t slots = 16;
    // A list without slots (never loaded) comes with a count of -1 or 0.
    while (count > 0 && slots < static_cast<std::size_t>(count) * 2) slots *= 2;
    slots_.assign(slots, Slot{});
    mask_ = slots - 1;
    for (int number = 1; number <= count; ++number) Insert(number);
  }

  // The first record's number, or 0 (the placeholder slot) when none has it.
  int Find(std::string_view text) const {
    if (slots_.empty()) return 0;
    const std::uint64_t hash = KeyHash(text);
    const auto tag = static_cast<std::uint32_t>(hash);
    for (std::size_t i = (hash >> 32) & mask_;; i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      if (slot.number == 0) return 0;
      if (slot.tag == tag && KeyOf(slot.number) == text) return slot.number;
    }
  }

 private:
  struct Slot {
    std::uint32_t tag = 0;
    std::int32_t number = 0;  // 0: empty
  };

  std::string_view KeyOf(int number) const { return (*list_)[static_cast<std::size_t>(number)].*key_; }

  void Insert(int number) {
    const std::string_view text = KeyOf(number);
    const std::uint64_t hash = KeyHash(text);
    const auto tag = static_cast<std::uint32_t>(hash);
    for (std::size_t i = (hash >> 32) & mask_;; i = (i + 1) & mask_) {
      Slot& slot = slots_[i];
      if (slot.number == 0) {
        slot = Slot{tag, number};
        return;
      }
      // An earlier record with the same key keeps the place.
      if (slot.tag == tag && KeyOf(slot.number) == text) return;
    }
  }

  const std::vector<Record>* list_ = nullptr;
  std::string Record::*key_ = nullptr;
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
};

}  // namespace chanxref
