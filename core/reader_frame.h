#pragma once
// The frame every record reader runs in: existence test, open, list reset to
// the placeholder, the line loop, and in every case the close and the cut of
// the list to count + 1 slots. A reader supplies only its line step.
//
// The list starts with ListCapacity slots and grows when a file has more
// records, so every matching line gives its record.

#include <string>
#include <vector>

#include "core/input_file.h"
#include "core/records.h"
#include "core/state.h"

namespace chanxref {

template <typename Record>
class RecordSink {
 public:
  RecordSink(std::vector<Record>& list, int& count) : list_(list), count_(count) {}
  // Starts the next record as a copy of the placeholder slot.
  Record& NewRecord() {
    ++count_;
    const auto slot = static_cast<std::size_t>(count_);
    // Past the prepared slots the list grows by one copy at a time (the
    // vector doubles its capacity), never constructing slots ahead of use.
    if (slot < list_.size()) {
      list_[slot] = list_[0];
    } else {
      list_.push_back(list_[0]);
    }
    return list_[slot];
  }

 private:
  std::vector<Record>& list_;
  int& count_;
};

template <typename Record, typename LineStep>
bool RunReaderFrame(const std::string& name, std::vector<Record>& list, int& count, LineStep step) {
  if (!FileExists(name)) return false;
  OpenInputFile(name);
  list.resize(ListCapacity);
  count = 0;
  list[0] = Record{};
  RecordSink<Record> sink(list, count);
  try {
    while (!AtEnd()) {
      ReadNextLine();
      step(sink);
    }
  } catch (...) {
    CloseInputFile();
    list.resize(static_cast<std::size_t>(count) + 1);
    throw;
  }
  CloseInputFile();
  list.resize(static_cast<std::size_t>(count) + 1);
  list.shrink_to_fit();
  return true;
}

}  // namespace chanxref
