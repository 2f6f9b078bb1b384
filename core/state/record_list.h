#pragma once
// A list of loaded records, and the one owner through which it changes.
// Its records are shared, and never changed while shared: whatever reads
// them later (a table printed after another load) takes a share (Share)
// and keeps the records it was built from, whatever replaces or changes
// the list afterwards, without any word from the writers. A load builds
// its records aside and publishes them whole when it is done (Publish);
// the renaming pass changes some in place (Edit), on a copy of its own
// while a share is out; a reset empties the list (Clear). Reading is
// const: there is no other way to write a record list.
//
// For the three record lists, slot 0 is the placeholder record and slots
// 1..Count() the records; a list that was never loaded has no slots.

#include <cstddef>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace chanxref {

template <typename Record>
class RecordList {
 public:
  using Records = std::vector<Record>;

  RecordList() = default;
  RecordList(const RecordList&) = delete;
  RecordList& operator=(const RecordList&) = delete;

  std::size_t size() const { return records_->size(); }
  bool empty() const { return records_->empty(); }
  const Record& operator[](std::size_t slot) const { return (*records_)[slot]; }
  typename Records::const_iterator begin() const { return records_->begin(); }
  typename Records::const_iterator end() const { return records_->end(); }
  // The records as they stand, until the next Publish, Edit or Clear; a
  // reader that keeps them longer takes a share.
  const Records& Read() const { return *records_; }
  // The records after slot 0; 0 for a list without slots.
  const int& Count() const { return count_; }

  // The records as they stand now, kept so for as long as the share lives.
  std::shared_ptr<const Records> Share() const { return records_; }

  // Replaces the records with `records`, built aside.
  void Publish(Records records) {
    count_ = records.empty() ? 0 : static_cast<int>(records.size()) - 1;
    records_ = std::make_shared<Records>(std::move(records));
  }
  void Clear() { Publish({}); }

  // change(records) may change any record, slot 0 included, but not their
  // number. A share taken before keeps the records unchanged.
  template <typename Change>
  void Edit(Change change) {
    if (records_.use_count() > 1) records_ = std::make_shared<Records>(*records_);
    change(std::span<Record>(*records_));
  }

 private:
  std::shared_ptr<Records> records_ = std::make_shared<Records>();
  int count_ = 0;
};

}  // namespace chanxref
