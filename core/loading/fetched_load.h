#pragma once
// A channel list fetched from a tuner (core/tuner/tuner_fetch.h), loaded
// into the SiliconDust slot as a file of the tuner's channel list would be.

#include <optional>
#include <string>

#include "core/tuner/tuner_fetch.h"

namespace chanxref {

// Replaces the SiliconDust list with the fetched programs, read with
// ChosenChannelMap when it is set, else with the tuner's own map, else by
// their modulation; sets the slot's loaded flag and its record for the load
// summary, named fetched.Name(). A list that does not parse throws
// FormatError and changes nothing.
void LoadFetchedList(const FetchedList& fetched);

// Fetches the list of the tuner at `host` into the SiliconDust slot, as the
// command line's --tuner does, and writes what came to `save` when given.
// Errors are FormatError, a failed save naming its file.
void FetchIntoSlot(const std::string& host, const std::optional<std::string>& save);

}  // namespace chanxref
