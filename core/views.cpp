// The station listing, the SiliconDust listing and the remap suggestions.
// Each join takes the first record in list order whose key is equal byte for
// byte and falls back to slot 0, the placeholder; the index is built once per
// run from the list, keeping the first record of each key.

#include <string>
#include <string_view>

#include "core/first_index.h"
#include "core/state.h"
#include "core/text.h"
#include "core/views.h"

namespace chanxref {

using StationIndex = FirstIndex<Zap2ItData>;

void ShowZap2ItClick(TextPane& pane) {
  if (!Zap2ItLoaded) {
    pane.ShowNotice("You must first identify a valid Zap2It text file.");
    return;
  }
  pane.ClearPane();
  pane.AddLine("Sta Name Channel StnNum");
  pane.AddLine("-------- ------- ------");
  static const RowFormat row("%-8s%8s%7s");
  for (int i = 1; i <= Zap2ItCount; ++i) {
    const Zap2ItData& r = Zap2ItList[static_cast<std::size_t>(i)];
    pane.AddLine(row({r.StaName, r.Channel, r.StnNum}));
  }
}

void ShowHDHRClick(TextPane& pane) {
  if (!SiliconDustLoaded) {
    pane.ShowNotice("You must first identify the SiliconDust text file.");
    return;
  }
  pane.ClearPane();
  pane.AddLine("  Mod   Phy-Prog  Frequency Number   Name   Resolution Aspect Channel StnNum");
  pane.AddLine("------ ---------- --------- ------ -------- ---------- ------ ------- ------");
  static const RowFormat joined("%6s %-10s%10s%7s%9s%11s%7s%8s%7s");
  static const RowFormat alone("%6s %-10s%10s%7s%9s%11s%7s   -       -");
  StationIndex stations;
  if (Zap2ItLoaded) stations = StationIndex(Zap2ItList, Zap2ItCount, &Zap2ItData::StaName);
  for (int i = 1; i <= SiliconDustCount; ++i) {
    const SiliconDustData& p = SiliconDustList[static_cast<std::size_t>(i)];
    if (Zap2ItLoaded) {
      const Zap2ItData& s = Zap2ItList[static_cast<std::size_t>(stations.Find(p.GuideName))];
      pane.AddLine(joined({p.Modulation, p.PhyProg, p.Frequency, p.GuideNumber, p.GuideName,
                           p.Resolution, p.Aspect, s.Channel, s.StnNum}));
    } else {
      pane.AddLine(alone({p.Modulation, p.PhyProg, p.Frequency, p.GuideNumber, p.GuideName,
                          p.Resolution, p.Aspect}));
    }
  }
}

void ShowRemapClick(TextPane& pane) {
  if (!Zap2ItLoaded || !SiliconDustLoaded || !SageScanLoaded) {
    pane.ShowNotice("You must first identify the first three files.");
    return;
  }
  const StationIndex stations(Zap2ItList, Zap2ItCount, &Zap2ItData::StaName);
  // Renaming pass: a widescreen program takes its name + "DT" when the
  // listing has a station of that name. CurrentLine holds the candidate.
  for (int i = 1; i <= SiliconDustCount; ++i) {
    SiliconDustData& p = SiliconDustList[static_cast<std::size_t>(i)];
    if (p.Aspect != "16:9") continue;
    if (CopyView(p.GuideName, static_cast<std::int64_t>(p.GuideName.size()) - 1, 2) == "DT") continue;
    CurrentLine = p.GuideName;
    CurrentLine += "DT";
    if (stations.Find(CurrentLine) != 0) p.GuideName = CurrentLine;
  }
  pane.ClearPane();
  pane.AddLine("            Remap to:             Sage Scan   HD-HR");
  pane.AddLine(" Channel   Number   Name   StnNum Frequency Frequency");
  pane.AddLine("---------- ------ -------- ------ --------- ---------");
  static const RowFormat row("%-10s%7s%9s%7s%10s%10s");
  const FirstIndex<SiliconDustData> programs(SiliconDustList, SiliconDustCount, &SiliconDustData::PhyProg);
  for (int i = 1; i <= SageScanCount; ++i) {
    const SageScanData& c = SageScanList[static_cast<std::size_t>(i)];
    const int program = programs.Find(c.PhyProg);
    const int station = program == 0 ? 0
        : stations.Find(SiliconDustList[static_cast<std::size_t>(program)].GuideName);
    const SiliconDustData& p = SiliconDustList[static_cast<std::size_t>(program)];
    const Zap2ItData& s = Zap2ItList[static_cast<std::size_t>(station)];
    pane.AddLine(row({c.Channel, s.Channel, p.GuideName, s.StnNum, c.Frequency, p.Frequency}));
  }
}

void ShowDevices(TextPane& pane) {
  pane.ClearPane();
  pane.AddLine("Device Name & No | Provider ID | Tuning Mode | Tuning Plugin | Encoder Merit");
  const int last = DeviceCount > 0 ? DeviceCount : 1;
  for (int n = 1; n <= last; ++n) {
    const CaptureDevice& d = Device(n);
    pane.AddLine(std::to_string(n) + ": " + d.DeviceName + " #" + d.DeviceNum + " | " + d.ProviderId +
                 " | " + d.TuningMode + " | " + d.TuningPlugin + " | " + d.EncoderMerit);
  }
}

void ShowDataSources(TextPane& pane) {
  pane.ClearPane();
  pane.AddLine("Data Source | Service Level | EPG Name | Provider ID");
  for (int d = 0; d < DataSourceList.Count(); ++d) {
    pane.AddLine(DataSourceList.Entry(d) + " | " + TableEntry(AppliedServiceLevels, d) + " | " +
                 TableEntry(EpgNames, d) + " | " + TableEntry(DsProviderIds, d));
  }
}

}  // namespace chanxref
