/*
 * Loads a tuner's fetched channel list into the SiliconDust slot, then optionally writes it to a
 * file.
 */
#include "core/loading/fetched_load.h"

#include "core/loading/slot_list.h"
#include "core/text/errors.h"
#include "core/state/state.h"
#include "core/tuner/channel_maps.h"
#include "core/tuner/tuner_list.h"

namespace chanxref {

void LoadFetchedList(const FetchedList& fetched) {
  // Reset so the slot's record keeps only this load's notes.
  LastReadNotes = ReadNotes{};
  const std::string name = fetched.Name();
  LoadTunerListBytes(fetched.body, name, ChosenChannelMap.empty() ? fetched.channel_map : ChosenChannelMap);
  SiliconDustLoaded = true;
  SlotLoads[kSiliconDustSlot] = SlotLoad{name, true, {}, &TunerListFormat(), {}, LastReadNotes};
}

void FetchIntoSlot(const std::string& host, const std::optional<std::string>& save) {
  const FetchedList fetched = FetchTunerList(host);
  LoadFetchedList(fetched);
  // The list is loaded before the save, so a failed save leaves it loaded.
  if (!save) return;
  try {
    SaveFetchedList(fetched, *save);
  } catch (const IoError& error) {
    throw FormatError(*save + ": " + ErrorText(error));
  }
}

}  // namespace chanxref
