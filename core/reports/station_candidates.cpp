/*
 * Groups stations by a key, and by that key plus channel, so a rule can find the stations it
 * relates to a program and those on the program's number. Records with an empty key are left out,
 * and only records that by_key_ groups and that have a channel join the channel grouping. The
 * constructor counts, at each group's first record, the records OwnCandidate accepts. Find and
 * FindOn return a group's first record with that count, and Candidates walks the same group to
 * list those records.
 */
#include "core/reports/station_candidates.h"

#include "core/state/state.h"

namespace chanxref {
namespace {

// Slot 0 of keys is unused, so n + 1 keys hold n stations numbered from 1.
int Stations(const std::vector<std::string_view>& keys) { return static_cast<int>(keys.size()) - 1; }

}  // namespace

std::string_view StationCandidates::StnNum(int station) {
  const Zap2ItData& s = Zap2ItList[static_cast<std::size_t>(station)];
  return s.given.Has(Zap2ItData::kStnNum) ? std::string_view(s.StnNum) : std::string_view();
}

StationCandidates::StationCandidates(std::vector<std::string_view> keys, const std::vector<std::string>& channels)
    : keys_(std::move(keys)),
      by_key_(TableKey{&keys_}, Stations(keys_), [this](int r) { return !keys_[static_cast<std::size_t>(r)].empty(); }),
      by_channel_(KeyAndChannel{&keys_, &channels}, Stations(keys_),
                  [this, &channels](int r) {
                    return by_key_.FirstOf(r) != 0 && !channels[static_cast<std::size_t>(r)].empty();
                  }),
      key_numbers_(GroupAndStnNum<KeyGroups<TableKey>>{&by_key_}, Stations(keys_), [this](int r) { return by_key_.FirstOf(r) != 0; }),
      channel_numbers_(GroupAndStnNum<KeyGroups<KeyAndChannel>>{&by_channel_}, Stations(keys_),
                       [this](int r) { return by_channel_.FirstOf(r) != 0; }),
      candidates_(keys_.size(), 0),
      candidates_on_channel_(keys_.size(), 0) {
  for (int r = 1; r <= Stations(keys_); ++r) {
    if (OwnCandidate(key_numbers_, r)) ++candidates_[static_cast<std::size_t>(by_key_.FirstOf(r))];
    if (OwnCandidate(channel_numbers_, r)) ++candidates_on_channel_[static_cast<std::size_t>(by_channel_.FirstOf(r))];
  }
}

StationCandidates::Group StationCandidates::Find(std::string_view key) const {
  const int first = by_key_.First(key);
  return {first, first == 0 ? 0 : candidates_[static_cast<std::size_t>(first)], false};
}

StationCandidates::Group StationCandidates::FindOn(std::string_view key, std::string_view channel) const {
  // An empty channel finds nothing, so no station is ever matched on a missing number.
  if (channel.empty()) return {};
  const int first = by_channel_.First({key, channel});
  return {first, first == 0 ? 0 : candidates_on_channel_[static_cast<std::size_t>(first)], true};
}

int StationCandidates::Best(std::string_view key, const Group& group, std::string_view channel) const {
  // Prefers a record of the key that is on the channel: if records 5 and 9 share the key and only
  // 9 is on it, 9 wins; with no such record or an empty channel, the group's first record does.
  const int on_channel = FindOn(key, channel).first;
  return on_channel != 0 ? on_channel : group.first;
}

std::vector<int> StationCandidates::Candidates(const Group& group, std::size_t limit) const {
  std::vector<int> stations;
  for (int r = group.first; r != 0 && stations.size() < limit;
       r = group.on_channel ? by_channel_.Next(r) : by_key_.Next(r)) {
    if (group.on_channel ? OwnCandidate(channel_numbers_, r) : OwnCandidate(key_numbers_, r)) stations.push_back(r);
  }
  return stations;
}

}  // namespace chanxref
