/*
 * Derives the keys the reports compare channels by: call signs stripped of spacing, case and a
 * known suffix, virtual numbers as dot-joined digit groups, and a Sage channel's text, PhyProg and
 * major-minor number, read from the channel's own fields whenever SageSkips is set.
 */
#include "core/reports/channel_keys.h"

#include <utility>

namespace chanxref {

CallSign NormalizeCallSign(std::string_view name) {
  std::string sign;
  sign.reserve(name.size());
  for (const char c : name) {
    if (c == ' ' || c == '-' || c == '_' || c == '.') continue;
    sign += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  // Trailing digits are the subchannel: "wkbw-dt2" becomes "WKBWDT2", leaves five characters
  // before the digits, and splits at DT into {"WKBW", "2"}.
  std::size_t digits = sign.size();
  while (digits > 0 && IsDigit(sign[digits - 1])) --digits;
  // At least three characters must stay: four-letter call signs such as WUTV
  // or KUSD end in a suffix's letters themselves.
  if (digits >= 5) {
    const std::string_view suffix = std::string_view(sign).substr(digits - 2, 2);
    for (const char* known : {"DT", "HD", "LD", "CD", "SD", "TV"}) {
      if (suffix != known) continue;
      return {sign.substr(0, digits - 2), sign.substr(digits)};
    }
  }
  // Without a known suffix the digits stay in the base, so "WKBW2" is returned whole with an empty
  // subchannel.
  return {std::move(sign), ""};
}

std::string VirtualNumberKey(std::string_view text) {
  std::string key;
  const bool number = ForEachNumberGroup(TrimSpaces(text), [&key](std::string_view digits) {
    if (!key.empty()) key += '.';
    key += digits;
  });
  // An empty key marks text that is no channel number.
  return number ? key : std::string();
}

std::string SageChannelText(const SageScanData& channel) {
  return channel.SageSkips() ? channel.Channel : channel.Sage.Channel();
}

std::string SagePhyProg(const SageScanData& channel) {
  return channel.SageSkips() ? channel.PhyProg : channel.Sage.PhyProg();
}

CellValue SageReadingCell(const SageScanData& channel, const std::string& reading, SageScanData::Field field) {
  return channel.SageSkips() ? FieldCell(channel, field) : CellValue(reading);
}

std::string SageVirtualNumber(const SageScanData& channel) {
  return VirtualNumberKey(std::to_string(channel.Sage.major) + "-" + std::to_string(channel.Sage.minor));
}

bool TakesDTName(std::string_view aspect, std::string_view name) {
  return aspect == "16:9" && !name.ends_with(kDTSuffix);
}

}  // namespace chanxref
