// Channel lists are built by the library from its own tables on each
// lookup; a list of a few hundred channels costs microseconds, and a
// tuner's channel list has a few hundred programs at most.

#include "core/tuner/channel_maps.h"

#include <libhdhomerun/hdhomerun.h>

#include <memory>

namespace chanxref {

std::string ChosenChannelMap;

namespace {

struct ListDeleter {
  void operator()(hdhomerun_channel_list_t* list) const { hdhomerun_channel_list_destroy(list); }
};
using ChannelList = std::unique_ptr<hdhomerun_channel_list_t, ListDeleter>;

ChannelList ListOf(std::string_view map) {
  // The library takes a NUL-terminated name and creates no list for a name
  // it does not know.
  return ChannelList(hdhomerun_channel_list_create(std::string(map).c_str()));
}

constexpr std::uint32_t kRounding = 125000;

}  // namespace

bool KnownChannelMap(std::string_view map) { return !map.empty() && ListOf(map) != nullptr; }

std::optional<int> RfChannel(std::string_view map, std::uint32_t frequency) {
  const ChannelList list = ListOf(map);
  if (list == nullptr) return std::nullopt;
  const std::uint16_t channel =
      hdhomerun_channel_frequency_to_number(list.get(), hdhomerun_channel_frequency_round(frequency, kRounding));
  if (channel == 0) return std::nullopt;
  return channel;
}

std::optional<int> RfChannelByModulation(std::string_view modulation, std::uint32_t frequency) {
  if (modulation == "8vsb" || modulation == "atsc3") return RfChannel("us-bcast", frequency);
  if (modulation.starts_with("qam")) {
    for (const std::string_view map : {"us-cable", "us-hrc", "us-irc"}) {
      if (const std::optional<int> channel = RfChannel(map, frequency)) return channel;
    }
    return std::nullopt;
  }
  if (modulation.starts_with("t7")) return RfChannel("au-bcast", frequency);
  if (modulation.starts_with("t8")) return RfChannel("eu-bcast", frequency);
  return std::nullopt;
}

}  // namespace chanxref
