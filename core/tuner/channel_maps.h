#pragma once
// The tuners' channel maps, as the vendor's library (libhdhomerun) knows
// them: which RF channel a frequency is. A tuner's channel list gives each
// program's frequency, and Sage and the scan logs name channels by RF.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace chanxref {

// Whether the library knows a map of that name ("us-bcast").
bool KnownChannelMap(std::string_view map);

// The RF channel of `frequency` (Hz) in `map`, the frequency rounded to
// 125 kHz first; nullopt when it is no channel of the map, or the map is
// unknown.
std::optional<int> RfChannel(std::string_view map, std::uint32_t frequency);

// The RF channel of `frequency` where the map is not known, chosen by the
// modulation: "8vsb" and "atsc3" us-bcast; "qam..." us-cable, else us-hrc,
// else us-irc (the first map that has the frequency); "t7..." au-bcast;
// "t8..." eu-bcast. nullopt for any other modulation or a frequency the
// map lacks.
std::optional<int> RfChannelByModulation(std::string_view modulation, std::uint32_t frequency);

// The map given with --channel-map, which every tuner channel list is read
// with when it is not empty; else the tuner's own map when it told it, else
// the map its modulation chooses.
extern std::string ChosenChannelMap;

}  // namespace chanxref
