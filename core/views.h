#pragma once
// The four table views. Each clears the pane and prints a header and one
// row per record, or refuses with a notice when an input it needs is not
// loaded. Joins take the first match in list order and fall back to the
// placeholder slot; they are hashed once per run, so a view is linear in the
// sizes of its lists.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/text_pane.h"

namespace chanxref {

void ShowZap2ItClick(TextPane& pane);
void ShowHDHRClick(TextPane& pane);
// Runs the renaming pass (widescreen programs take a station's "DT" name),
// then prints one row per Sage scan channel.
void ShowRemapClick(TextPane& pane);

// The lineup of the provider at `provider_index` (-1: none) whose id is
// `provider_id`; `data_source_count` data sources are searched for its
// unavailable list. Throws ConvertError when a sort key is not an integer,
// after the two header lines are in the pane.
void ShowLineupClick(TextPane& pane, int provider_index, std::string_view provider_id,
                     int data_source_count);
// The same with the provider's id taken from ProviderList.
void ShowLineupClick(TextPane& pane, int provider_index);
void SortComboBoxChange(int selected_position);

// The entries of the sort drop-down, in column order.
const std::vector<std::string>& SortEntries();

// Integer conversion of a sort key's text: blanks, then a signed decimal in
// the signed 32-bit range or a hex prefix ($, x, X, 0x, 0X) with at most
// eight significant digits; nothing else. Throws ConvertError.
std::int32_t StrToInt(std::string_view text);
std::int32_t DashKey(std::string_view text);
std::int32_t AmpersandKey(std::string_view text);

// The panels' contents as text, for the CLI.
void ShowDevices(TextPane& pane);
void ShowDataSources(TextPane& pane);

}  // namespace chanxref
