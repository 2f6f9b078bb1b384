#pragma once
// The listing's stations grouped as candidates for a program: by one key
// per station (its name, its call sign, the family of its call sign or its
// channel number), and by that key on one virtual channel number. A group
// is its first station in list order, the stations after it with the same
// key, and how many candidates they are: one per distinct station number,
// and one per station without a number, since nothing tells two of those
// apart. Built on KeyGroups (core/text/first_index.h), so every lookup is hashed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text/first_index.h"

namespace chanxref {

class StationCandidates {
 public:
  struct Group {
    int first = 0;  // 0: no station
    int candidates = 0;  // see above
    bool on_channel = false;  // found by FindOn
  };

  // Zap2It stations 1..keys.size()-1 by `keys` (keys[r] is station r's; a
  // station whose key is empty is in no group). `channels[r]` is
  // VirtualNumberKey of station r's Channel. The texts both name must
  // outlive the candidates.
  StationCandidates(std::vector<std::string_view> keys, const std::vector<std::string>& channels);
  // Its groups' key functions point into it.
  StationCandidates(const StationCandidates&) = delete;
  StationCandidates& operator=(const StationCandidates&) = delete;

  Group Find(std::string_view key) const;
  // The stations of `key` on the virtual number `channel`.
  Group FindOn(std::string_view key, std::string_view channel) const;
  // The first station of a group found by Find whose channel is `channel`,
  // else the group's first.
  int Best(std::string_view key, const Group& group, std::string_view channel) const;
  // The candidates of a group, in list order, at most `limit` of them: the
  // first station of each distinct station number, and every station
  // without a number.
  std::vector<int> Candidates(const Group& group, std::size_t limit) const;

 private:
  struct KeyAndChannel {
    const std::vector<std::string_view>* keys;
    const std::vector<std::string>* channels;
    std::pair<std::string_view, std::string_view> operator()(int r) const {
      return {(*keys)[static_cast<std::size_t>(r)], (*channels)[static_cast<std::size_t>(r)]};
    }
  };
  static std::string_view StnNum(int station);
  // Station r is a candidate of its own in its group.
  template <typename Numbers>
  static bool OwnCandidate(const Numbers& numbers, int r) {
    const int first = numbers.FirstOf(r);
    return first == r || (first != 0 && StnNum(r).empty());
  }
  // A station's group (its first station) with its station number.
  template <typename Groups>
  struct GroupAndStnNum {
    const Groups* groups;
    std::pair<std::int64_t, std::string_view> operator()(int r) const { return {groups->FirstOf(r), StnNum(r)}; }
  };

  std::vector<std::string_view> keys_;
  KeyGroups<TableKey> by_key_;
  KeyGroups<KeyAndChannel> by_channel_;
  // The first station of each station number within a group.
  KeyGroups<GroupAndStnNum<KeyGroups<TableKey>>> key_numbers_;
  KeyGroups<GroupAndStnNum<KeyGroups<KeyAndChannel>>> channel_numbers_;
  std::vector<int> candidates_, candidates_on_channel_;  // by a group's first station
};

}  // namespace chanxref
