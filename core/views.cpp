// The station listing, the SiliconDust listing, the remap suggestions and
// the panels' contents: builders and printers.

#include "core/views.h"

#include <string>
#include <string_view>

#include "core/first_index.h"
#include "core/state.h"
#include "core/text.h"

namespace chanxref {
namespace {

// Record `number`'s field, or a missing cell when the join found nothing
// (number 0: the placeholder slot, which a list never loaded lacks).
template <typename Record>
void AddJoined(Table& table, const std::vector<Record>& list, int number, std::string Record::*field) {
  if (number == 0) {
    table.AddMissing();
  } else {
    table.Add(list[static_cast<std::size_t>(number)].*field);
  }
}

// One line per row through `format`, which takes the row's first cells.
void PrintRows(const Table& table, TextPane& pane, const RowFormat& format) {
  std::vector<std::string_view> cells(format.ItemCount());
  for (std::size_t r = 0; r < table.RowCount(); ++r) {
    for (std::size_t c = 0; c < cells.size(); ++c) cells[c] = table.Shown(r, c);
    pane.AddLine(format(cells));
  }
}

}  // namespace

BuiltView BuildZap2ItTable(const ViewContext&) {
  if (!Zap2ItLoaded) return {"You must first identify a valid Zap2It text file.", {}, {}};
  BuiltView built;
  Table& table = built.table;
  table = Table("zap2it", {"StaName", "Channel", "StnNum"});
  table.ReserveRows(static_cast<std::size_t>(Zap2ItCount));
  for (int i = 1; i <= Zap2ItCount; ++i) {
    const Zap2ItData& r = Zap2ItList[static_cast<std::size_t>(i)];
    table.Add(r.StaName);
    table.Add(r.Channel);
    table.Add(r.StnNum);
  }
  return built;
}

void PrintZap2ItTable(const Table& table, TextPane& pane) {
  pane.ClearPane();
  pane.AddLine("Sta Name Channel StnNum");
  pane.AddLine("-------- ------- ------");
  static const RowFormat row("%-8s%8s%7s");
  PrintRows(table, pane, row);
}

void ShowZap2ItClick(TextPane& pane) { ShowView(ViewId::Zap2It, pane, {}); }

BuiltView BuildSiliconDustTable(const ViewContext&) {
  if (!SiliconDustLoaded) return {"You must first identify the SiliconDust text file.", {}, {}};
  BuiltView built;
  Table& table = built.table;
  table = Table("silicondust", {"Modulation", "PhyProg", "Frequency", "GuideNumber", "GuideName", "Resolution",
                                "Aspect", "Channel", "StnNum"});
  table.join_skipped = !Zap2ItLoaded;
  table.ReserveRows(static_cast<std::size_t>(SiliconDustCount));
  const auto stations = IndexByField(Zap2ItList, Zap2ItLoaded ? Zap2ItCount : 0, &Zap2ItData::StaName);
  for (int i = 1; i <= SiliconDustCount; ++i) {
    const SiliconDustData& p = SiliconDustList[static_cast<std::size_t>(i)];
    for (const std::string* field : {&p.Modulation, &p.PhyProg, &p.Frequency, &p.GuideNumber, &p.GuideName,
                                     &p.Resolution, &p.Aspect}) {
      table.Add(*field);
    }
    const int station = stations.Find(p.GuideName);
    AddJoined(table, Zap2ItList, station, &Zap2ItData::Channel);
    AddJoined(table, Zap2ItList, station, &Zap2ItData::StnNum);
  }
  return built;
}

void PrintSiliconDustTable(const Table& table, TextPane& pane) {
  pane.ClearPane();
  pane.AddLine("  Mod   Phy-Prog  Frequency Number   Name   Resolution Aspect Channel StnNum");
  pane.AddLine("------ ---------- --------- ------ -------- ---------- ------ ------- ------");
  static const RowFormat joined("%6s %-10s%10s%7s%9s%11s%7s%8s%7s");
  // Without a listing there is no search: a fixed tail stands for the two
  // station columns.
  static const RowFormat alone("%6s %-10s%10s%7s%9s%11s%7s   -       -");
  if (!table.join_skipped) {
    PrintRows(table, pane, joined);
    return;
  }
  PrintRows(table, pane, alone);
}

void ShowHDHRClick(TextPane& pane) { ShowView(ViewId::SiliconDust, pane, {}); }

BuiltView BuildRemapTable(const ViewContext&) {
  if (!Zap2ItLoaded || !SiliconDustLoaded || !SageScanLoaded) {
    return {"You must first identify the first three files.", {}, {}};
  }
  const auto stations = IndexByField(Zap2ItList, Zap2ItCount, &Zap2ItData::StaName);
  // Renaming pass: a widescreen program takes its name + "DT" when the
  // listing has a station of that name.
  std::string candidate;
  for (int i = 1; i <= SiliconDustCount; ++i) {
    SiliconDustData& p = SiliconDustList[static_cast<std::size_t>(i)];
    if (p.Aspect != "16:9") continue;
    if (CopyView(p.GuideName, static_cast<std::int64_t>(p.GuideName.size()) - 1, 2) == "DT") continue;
    candidate = p.GuideName;
    candidate += "DT";
    if (stations.Find(candidate) == 0) continue;
    p.RenamedFrom = std::move(p.GuideName);
    p.GuideName = candidate;
  }
  BuiltView built;
  Table& table = built.table;
  table = Table("remap", {"Channel", "RemapNumber", "RemapName", "RemapStnNum", "SageFrequency", "HDHRFrequency"});
  table.ReserveRows(static_cast<std::size_t>(SageScanCount));
  const auto programs = IndexByField(SiliconDustList, SiliconDustCount, &SiliconDustData::PhyProg);
  for (int i = 1; i <= SageScanCount; ++i) {
    const SageScanData& c = SageScanList[static_cast<std::size_t>(i)];
    const int program = programs.Find(c.PhyProg);
    const int station =
        program == 0 ? 0 : stations.Find(SiliconDustList[static_cast<std::size_t>(program)].GuideName);
    table.Add(c.Channel);
    AddJoined(table, Zap2ItList, station, &Zap2ItData::Channel);
    AddJoined(table, SiliconDustList, program, &SiliconDustData::GuideName);
    AddJoined(table, Zap2ItList, station, &Zap2ItData::StnNum);
    table.Add(c.Frequency);
    AddJoined(table, SiliconDustList, program, &SiliconDustData::Frequency);
  }
  return built;
}

void PrintRemapTable(const Table& table, TextPane& pane) {
  pane.ClearPane();
  pane.AddLine("            Remap to:             Sage Scan   HD-HR");
  pane.AddLine(" Channel   Number   Name   StnNum Frequency Frequency");
  pane.AddLine("---------- ------ -------- ------ --------- ---------");
  static const RowFormat row("%-10s%7s%9s%7s%10s%10s");
  PrintRows(table, pane, row);
}

void ShowRemapClick(TextPane& pane) { ShowView(ViewId::Remap, pane, {}); }

BuiltView BuildDevicesTable(const ViewContext&) {
  BuiltView built;
  Table& table = built.table;
  table = Table("devices",
                {"Device", "DeviceName", "DeviceNum", "ProviderId", "TuningMode", "TuningPlugin", "EncoderMerit"});
  const int last = DeviceCount > 0 ? DeviceCount : 1;
  for (int n = 1; n <= last; ++n) {
    const CaptureDevice& d = Device(n);
    table.Add(std::to_string(n));
    for (const std::string* field :
         {&d.DeviceName, &d.DeviceNum, &d.ProviderId, &d.TuningMode, &d.TuningPlugin, &d.EncoderMerit}) {
      table.Add(*field);
    }
  }
  return built;
}

void PrintDevicesTable(const Table& table, TextPane& pane) {
  pane.ClearPane();
  pane.AddLine("Device Name & No | Provider ID | Tuning Mode | Tuning Plugin | Encoder Merit");
  for (std::size_t r = 0; r < table.RowCount(); ++r) {
    std::string line(table.Cell(r, 0));
    line += ": ";
    line += table.Cell(r, 1);
    line += " #";
    line += table.Cell(r, 2);
    for (std::size_t c = 3; c < table.columns.size(); ++c) {
      line += " | ";
      line += table.Cell(r, c);
    }
    pane.AddLine(std::move(line));
  }
}

BuiltView BuildDataSourcesTable(const ViewContext&) {
  BuiltView built;
  Table& table = built.table;
  table = Table("datasources", {"DataSource", "ServiceLevel", "EpgName", "ProviderId"});
  for (int d = 0; d < DataSourceList.Count(); ++d) {
    table.Add(DataSourceList.Entry(d));
    table.Add(TableEntry(AppliedServiceLevels, d));
    table.Add(TableEntry(EpgNames, d));
    table.Add(TableEntry(DsProviderIds, d));
  }
  return built;
}

void PrintDataSourcesTable(const Table& table, TextPane& pane) {
  pane.ClearPane();
  pane.AddLine("Data Source | Service Level | EPG Name | Provider ID");
  for (std::size_t r = 0; r < table.RowCount(); ++r) {
    std::string line;
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
      if (c > 0) line += " | ";
      line += table.Cell(r, c);
    }
    pane.AddLine(std::move(line));
  }
}

}  // namespace chanxref
