#pragma once
// A record list as the tables built from it hold it. A table reads the
// loaded records where they stand instead of copying them, and pins the
// lists it reads; whatever replaces a list's records or changes them in
// place hands them over first (HandOverList, CopyToPins). The pins then
// keep the records as they were, so a table never shows a load, a reset or
// a renaming pass that came after it, and a list that no table pins costs
// nothing more. Only what hands over may change a pinned list.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace chanxref {

template <typename Record>
class PinnedList {
 public:
  explicit PinnedList(const std::vector<Record>& list) : records_(&list) {}

  const Record& operator[](std::size_t number) const { return (*records_)[number]; }
  // Asks early for record `number`, unless it is the placeholder slot: the
  // rows that joined it are printed a little later.
  void Prefetch(int number) const {
    if (number != 0) __builtin_prefetch(records_->data() + number);
  }
  bool Reads(const std::vector<Record>& list) const { return records_ == &list; }

  // The records as they stand now, from here on the pin's own: moved out of
  // the list (which is left empty), or copied.
  void Take(std::vector<Record>& list) {
    kept_.swap(list);
    list.clear();
    records_ = &kept_;
  }
  void Copy(const std::vector<Record>& list) {
    kept_ = list;
    records_ = &kept_;
  }

 private:
  const std::vector<Record>* records_;
  std::vector<Record> kept_;
};

namespace pins {

// The pins that still read a list, one per list at most.
template <typename Record>
std::vector<std::weak_ptr<PinnedList<Record>>>& Live() {
  static std::vector<std::weak_ptr<PinnedList<Record>>> live;
  return live;
}

template <typename Record>
std::shared_ptr<PinnedList<Record>> Of(const std::vector<Record>& list) {
  auto& live = Live<Record>();
  std::erase_if(live, [](const auto& pin) { return pin.expired(); });
  for (const auto& weak : live) {
    std::shared_ptr<PinnedList<Record>> pin = weak.lock();
    if (pin && pin->Reads(list)) return pin;
  }
  return nullptr;
}

}  // namespace pins

// The list's records, held for as long as the pin lives.
template <typename Record>
std::shared_ptr<const PinnedList<Record>> PinList(const std::vector<Record>& list) {
  if (std::shared_ptr<PinnedList<Record>> pin = pins::Of(list)) return pin;
  auto pin = std::make_shared<PinnedList<Record>>(list);
  pins::Live<Record>().push_back(pin);
  return pin;
}

// Before `list`'s records are replaced: the pins take them and `list` is
// left empty; without a pin nothing happens.
template <typename Record>
void HandOverList(std::vector<Record>& list) {
  if (std::shared_ptr<PinnedList<Record>> pin = pins::Of(list)) pin->Take(list);
}

// Before `list`'s records change in place: the pins take a copy.
template <typename Record>
void CopyToPins(const std::vector<Record>& list) {
  if (std::shared_ptr<PinnedList<Record>> pin = pins::Of(list)) pin->Copy(list);
}

}  // namespace chanxref
