// The station listing, the SiliconDust listing, the remap suggestions and
// the panels' contents: builders and printers.

#include "core/views.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/first_index.h"
#include "core/loading.h"
#include "core/state.h"
#include "core/text.h"

namespace chanxref {
namespace {

// A joined record's field, or a missing cell when the join found nothing
// (record 0: the placeholder slot, which a list never loaded lacks).
template <typename Record>
std::optional<std::string_view> Joined(const std::vector<Record>& list, int number, std::string Record::*field) {
  if (number == 0) return std::nullopt;
  return list[static_cast<std::size_t>(number)].*field;
}

// Stations 1..count as they stand in the list.
class Zap2ItRows : public CellSource {
 public:
  explicit Zap2ItRows(int count) : count_(static_cast<std::size_t>(count)) {}
  std::size_t Rows() const override { return count_; }
  std::optional<std::string_view> At(std::size_t row, std::size_t column) const override {
    static constexpr std::string Zap2ItData::*kFields[] = {&Zap2ItData::StaName, &Zap2ItData::Channel,
                                                           &Zap2ItData::StnNum};
    return Zap2ItList[row + 1].*kFields[column];
  }
  void ShownRow(std::size_t row, std::size_t, std::string_view* shown) const override {
    const Zap2ItData& s = Zap2ItList[row + 1];
    shown[0] = s.StaName;
    shown[1] = s.Channel;
    shown[2] = s.StnNum;
  }

 private:
  std::size_t count_;
};

constexpr std::string SiliconDustData::*kProgramFields[] = {
    &SiliconDustData::Modulation, &SiliconDustData::PhyProg,    &SiliconDustData::Frequency,
    &SiliconDustData::GuideNumber, &SiliconDustData::GuideName, &SiliconDustData::Resolution,
    &SiliconDustData::Aspect};

using StationIndex = FirstIndex<FieldKey<Zap2ItData>>;

// Programs 1..n, each joined to the first station of its guide name. A
// row's join is made when its cells are first read, so that printing the
// table walks the programs once; it is kept for the row's other cells.
class SiliconDustRows : public CellSource {
 public:
  SiliconDustRows(int count, StationIndex stations)
      : stations_(std::move(stations)), joined_(static_cast<std::size_t>(count), kNotYet) {}
  std::size_t Rows() const override { return joined_.size(); }
  std::optional<std::string_view> At(std::size_t row, std::size_t column) const override {
    const SiliconDustData& p = SiliconDustList[row + 1];
    if (column < 7) return p.*kProgramFields[column];
    return Joined(Zap2ItList, Station(row, p), column == 7 ? &Zap2ItData::Channel : &Zap2ItData::StnNum);
  }
  void ShownRow(std::size_t row, std::size_t, std::string_view* shown) const override {
    const SiliconDustData& p = SiliconDustList[row + 1];
    for (std::size_t column = 0; column < 7; ++column) shown[column] = p.*kProgramFields[column];
    const int station = Station(row, p);
    shown[7] = station == 0 ? std::string_view(PlaceholderText) : Zap2ItList[static_cast<std::size_t>(station)].Channel;
    shown[8] = station == 0 ? std::string_view(PlaceholderText) : Zap2ItList[static_cast<std::size_t>(station)].StnNum;
  }

 private:
  int Station(std::size_t row, const SiliconDustData& p) const {
    int& station = joined_[row];
    if (station == kNotYet) station = stations_.Find(p.GuideName);
    return station;
  }

  static constexpr int kNotYet = -1;
  StationIndex stations_;
  mutable std::vector<int> joined_;
};

// Sage channels 1..n, each joined to the first program of its PhyProg and
// that program to the first station of its guide name, when the row's
// cells are first read.
class RemapRows : public CellSource {
 public:
  RemapRows(int count, StationIndex stations, FirstIndex<FieldKey<SiliconDustData>> programs)
      : stations_(std::move(stations)), programs_(std::move(programs)),
        joined_(static_cast<std::size_t>(count), Row{kNotYet, 0}) {}
  std::size_t Rows() const override { return joined_.size(); }
  std::optional<std::string_view> At(std::size_t row, std::size_t column) const override {
    const SageScanData& c = SageScanList[row + 1];
    if (column == 0) return c.Channel;
    if (column == 4) return c.Frequency;
    const Row& joined = Join(row, c);
    switch (column) {
      case 1: return Joined(Zap2ItList, joined.station, &Zap2ItData::Channel);
      case 2: return Joined(SiliconDustList, joined.program, &SiliconDustData::GuideName);
      case 3: return Joined(Zap2ItList, joined.station, &Zap2ItData::StnNum);
      default: return Joined(SiliconDustList, joined.program, &SiliconDustData::Frequency);
    }
  }
  void ShownRow(std::size_t row, std::size_t, std::string_view* shown) const override {
    const SageScanData& c = SageScanList[row + 1];
    const Row& joined = Join(row, c);
    // Joins that find nothing read the placeholder records in slot 0.
    const Zap2ItData& s = Zap2ItList[static_cast<std::size_t>(joined.station)];
    const SiliconDustData& p = SiliconDustList[static_cast<std::size_t>(joined.program)];
    shown[0] = c.Channel;
    shown[1] = s.Channel;
    shown[2] = p.GuideName;
    shown[3] = s.StnNum;
    shown[4] = c.Frequency;
    shown[5] = p.Frequency;
  }

 private:
  static constexpr int kNotYet = -1;
  struct Row {
    int program;
    int station;
  };
  const Row& Join(std::size_t row, const SageScanData& c) const {
    Row& joined = joined_[row];
    if (joined.program == kNotYet) {
      joined.program = programs_.Find(c.PhyProg);
      joined.station =
          joined.program == 0 ? 0 : stations_.Find(SiliconDustList[static_cast<std::size_t>(joined.program)].GuideName);
    }
    return joined;
  }
  StationIndex stations_;
  FirstIndex<FieldKey<SiliconDustData>> programs_;
  mutable std::vector<Row> joined_;
};

// One line per row through `format`, which takes the row's first cells.
void PrintRows(const Table& table, TextPane& pane, const RowFormat& format) {
  std::vector<std::string_view> cells(table.columns.size());
  std::string line;
  for (std::size_t r = 0; r < table.RowCount(); ++r) {
    table.ShownRow(r, cells.data());
    line.clear();
    format.Append(line, cells.data(), format.ItemCount());
    pane.AddLineBytes(line);
  }
}

}  // namespace

BuiltView BuildZap2ItTable(const ViewContext&) {
  if (!Zap2ItLoaded) return {"You must first identify a valid Zap2It text file.", {}, {}};
  BuiltView built;
  built.table = Table("zap2it", {"StaName", "Channel", "StnNum"});
  built.table.SetSource(std::make_shared<Zap2ItRows>(Zap2ItCount));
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
  table.SetSource(std::make_shared<SiliconDustRows>(
      SiliconDustCount, IndexByField(Zap2ItList, Zap2ItLoaded ? Zap2ItCount : 0, &Zap2ItData::StaName)));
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
  StationIndex stations = IndexByField(Zap2ItList, Zap2ItCount, &Zap2ItData::StaName);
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
    p.GuideName = candidate;
    p.Renamed = true;
  }
  BuiltView built;
  Table& table = built.table;
  table = Table("remap", {"Channel", "RemapNumber", "RemapName", "RemapStnNum", "SageFrequency", "HDHRFrequency"});
  table.SetSource(std::make_shared<RemapRows>(
      SageScanCount, std::move(stations), IndexByField(SiliconDustList, SiliconDustCount, &SiliconDustData::PhyProg)));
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
  std::string notice = MissingFilesNotice({kSagePropertiesSlot});
  if (!notice.empty()) return {std::move(notice), {}, {}};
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
  std::string notice = MissingFilesNotice({kSagePropertiesSlot});
  if (!notice.empty()) return {std::move(notice), {}, {}};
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
