#pragma once
// The frame every record reader runs in: existence test, open, list reset to
// the placeholder, the line loop, and in every case the close and the cut of
// the list to count + 1 slots. A reader supplies only its line step, which
// gets each line as a view into the input buffer (NextLine) and may read
// further lines itself.
//
// The list keeps the slots a previous load left and overwrites them, so a
// reload builds no slot twice; it grows when a file has more records than
// it has slots, so every matching line gives its record.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/huge_pages.h"
#include "core/reading/input_file.h"
#include "core/state/pinned_list.h"
#include "core/state/records.h"
#include "core/state/state.h"

namespace chanxref {

template <typename Record>
class RecordSink {
 public:
  RecordSink(std::vector<Record>& list, int& count) : list_(list), count_(count) {}
  // Starts the next record as a copy of the placeholder slot.
  Record& NewRecord() {
    ++count_;
    const auto slot = static_cast<std::size_t>(count_);
    if (slot < list_.size()) {
      list_[slot] = list_[0];
    } else {
      if (list_.size() == list_.capacity()) MakeRoom();
      list_.push_back(list_[0]);
    }
    return list_[slot];
  }

 private:
  // A full list gets room for as many records as the rest of the file
  // likely holds, judged by the records per byte so far, instead of
  // doubling step by step (each step moves every record to fresh memory).
  // The guess is bounded by twice the file's size in record bytes; past a
  // low guess the list doubles as usual.
  void MakeRoom() {
    std::size_t wanted = list_.size() * 2;
    const std::uint64_t consumed = InputConsumed();
    const std::uint64_t size = InputFileSize();
    if (consumed > 0 && size > consumed) {
      const double guess = static_cast<double>(count_) * static_cast<double>(size) / static_cast<double>(consumed);
      const double bound = 2.0 * static_cast<double>(size) / sizeof(Record);
      wanted = std::max(wanted, static_cast<std::size_t>(std::min(guess * 1.1 + 16, bound)));
    }
    list_.reserve(wanted);
    AdviseHugePages(list_.data() + list_.size(), list_.data() + list_.capacity());
  }

  std::vector<Record>& list_;
  int& count_;
};

template <typename Record, typename LineStep>
bool RunReaderFrame(const std::string& name, std::vector<Record>& list, int& count, LineStep step) {
  if (!FileExists(name)) return false;
  OpenInputFile(name);
  HandOverList(list);
  if (list.size() < static_cast<std::size_t>(ListCapacity)) list.resize(ListCapacity);
  count = 0;
  list[0] = Record{};
  RecordSink<Record> sink(list, count);
  try {
    while (!AtEnd()) step(sink, NextLine());
  } catch (...) {
    FinishInputFile();
    list.resize(static_cast<std::size_t>(count) + 1);
    throw;
  }
  FinishInputFile();
  list.resize(static_cast<std::size_t>(count) + 1);
  // A list much larger than its records gives the memory back; a little
  // room left from the guess is not worth moving every record for.
  if (list.capacity() - list.size() > list.size() / 4 + ListCapacity) list.shrink_to_fit();
  return true;
}

}  // namespace chanxref
