#pragma once
// The frame every record reader runs in: existence test, open, a fresh list
// that starts with the placeholder, the line loop, and in every case the
// close and the publication of the records read (RecordList::Publish):
// a load builds its records aside, and the list changes only when it is
// done, or when an error has ended the reading. A reader supplies only its
// line step, which gets each line as a view into the input buffer
// (NextLine) and may read further lines itself. The list grows as the file
// needs, so every matching line gives its record.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/huge_pages.h"
#include "core/reading/input_file.h"
#include "core/state/record_list.h"
#include "core/state/records.h"

namespace chanxref {

template <typename Record>
class RecordSink {
 public:
  explicit RecordSink(std::vector<Record>& records) : records_(records) {}
  // Starts the next record as the placeholder, every field not given.
  Record& NewRecord() {
    if (records_.size() == records_.capacity()) MakeRoom();
    return records_.emplace_back();
  }

 private:
  // A full list gets room for as many records as the rest of the file
  // likely holds, judged by the records per byte so far, instead of
  // doubling step by step (each step moves every record to fresh memory).
  // The guess is bounded by twice the file's size in record bytes; past a
  // low guess the list doubles as usual.
  void MakeRoom() {
    std::size_t wanted = records_.size() * 2;
    const std::uint64_t consumed = InputConsumed();
    const std::uint64_t size = InputFileSize();
    if (consumed > 0 && size > consumed) {
      const double count = static_cast<double>(records_.size() - 1);
      const double guess = count * static_cast<double>(size) / static_cast<double>(consumed);
      const double bound = 2.0 * static_cast<double>(size) / sizeof(Record);
      wanted = std::max(wanted, static_cast<std::size_t>(std::min(guess * 1.1 + 16, bound)));
    }
    records_.reserve(wanted);
    AdviseHugePages(records_.data() + records_.size(), records_.data() + records_.capacity());
  }

  std::vector<Record>& records_;
};

// `published()` runs right after the records are published, for what a
// reader keeps besides them.
template <typename Record, typename LineStep, typename Published>
bool RunReaderFrame(const std::string& name, RecordList<Record>& list, LineStep step, Published published) {
  if (!FileExists(name)) return false;
  OpenInputFile(name);
  std::vector<Record> records;
  records.reserve(ListCapacity);
  records.emplace_back();
  RecordSink<Record> sink(records);
  try {
    while (!AtEnd()) step(sink, NextLine());
  } catch (...) {
    FinishInputFile();
    list.Publish(std::move(records));
    published();
    throw;
  }
  FinishInputFile();
  // A list much larger than its records gives the memory back; a little
  // room left from the guess is not worth moving every record for.
  if (records.capacity() - records.size() > records.size() / 4 + ListCapacity) records.shrink_to_fit();
  list.Publish(std::move(records));
  published();
  return true;
}

template <typename Record, typename LineStep>
bool RunReaderFrame(const std::string& name, RecordList<Record>& list, LineStep step) {
  return RunReaderFrame(name, list, step, [] {});
}

}  // namespace chanxref
