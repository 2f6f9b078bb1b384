// The station listing, the SiliconDust listing, the remap suggestions and
// the panels' contents: builders and printers.

#include "core/tables/views.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/reports/channel_keys.h"
#include "core/text/first_index.h"
#include "core/tables/row_printer.h"
#include "core/state/state.h"
#include "core/text/text.h"

namespace chanxref {
namespace {

// A table's share of a record list (core/state/record_list.h).
template <typename Record>
using Shared = std::shared_ptr<const std::vector<Record>>;

// Asks early for record `number` of a list, unless it is the placeholder
// slot: the rows that joined it are printed a little later.
template <typename Record>
void Prefetch(const Shared<Record>& records, int number) {
  if (number != 0) __builtin_prefetch(records->data() + number);
}

// A joined record's field, or a cell without a value when the join found
// nothing.
template <typename Record>
CellValue Joined(const Shared<Record>& records, int number, typename Record::Field field) {
  if (number == 0) return std::nullopt;
  return FieldCell((*records)[static_cast<std::size_t>(number)], field);
}

// Stations 1..count as they stand in the list.
class Zap2ItRows : public RowSource {
 public:
  explicit Zap2ItRows(int count) : stations_(Zap2ItList.Share()), count_(static_cast<std::size_t>(count)) {}
  std::size_t Rows() const override { return count_; }
  void Read(std::size_t row, CellValue* cells) const override {
    const Zap2ItData& s = (*stations_)[row + 1];
    cells[0] = FieldCell(s, Zap2ItData::kStaName);
    cells[1] = FieldCell(s, Zap2ItData::kChannel);
    cells[2] = FieldCell(s, Zap2ItData::kStnNum);
  }

 private:
  Shared<Zap2ItData> stations_;
  std::size_t count_;
};

using StationIndex = FirstIndex<FieldKey<Zap2ItData>>;
using ProgramIndex = FirstIndex<FieldKey<SiliconDustData>>;

// Programs 1..n, each joined to the first station of its guide name.
class SiliconDustRows : public RowSource {
 public:
  SiliconDustRows(int count, const StationIndex& stations)
      : programs_(SiliconDustList.Share()), stations_(Zap2ItList.Share()), joined_(static_cast<std::size_t>(count)) {
    stations.FindEach(
        joined_.size(), [this](std::size_t i) { return std::string_view((*programs_)[i + 1].GuideName); },
        [this](std::size_t i, int found) { joined_[i] = found; });
  }
  std::size_t Rows() const override { return joined_.size(); }
  void Read(std::size_t row, CellValue* cells) const override {
    static constexpr SiliconDustData::Field kFields[] = {
        SiliconDustData::kModulation,  SiliconDustData::kPhyProg,   SiliconDustData::kFrequency,
        SiliconDustData::kGuideNumber, SiliconDustData::kGuideName, SiliconDustData::kResolution,
        SiliconDustData::kAspect};
    const SiliconDustData& p = (*programs_)[row + 1];
    for (std::size_t column = 0; column < 7; ++column) cells[column] = FieldCell(p, kFields[column]);
    cells[7] = Joined(stations_, joined_[row], Zap2ItData::kChannel);
    cells[8] = Joined(stations_, joined_[row], Zap2ItData::kStnNum);
  }
  bool ReadsAnywhere() const override { return true; }
  void PrefetchRow(std::size_t row) const override { Prefetch(stations_, joined_[row]); }

 private:
  Shared<SiliconDustData> programs_;
  Shared<Zap2ItData> stations_;
  std::vector<int> joined_;
};

// The guide names of the programs the Sage channels joined, as a batch of
// keys that tells where each lies.
struct JoinedProgramNames {
  const std::vector<SiliconDustData>* programs;
  const std::vector<int>* joined;
  const SiliconDustData& Program(std::size_t i) const {
    return (*programs)[static_cast<std::size_t>((*joined)[i])];
  }
  std::string_view operator()(std::size_t i) const { return Program(i).GuideName; }
  const void* Where(std::size_t i) const { return &Program(i).GuideName; }
};

// Sage channels 1..n, each joined to the first program of its PhyProg and
// that program to the first station of its guide name.
class RemapRows : public RowSource {
 public:
  RemapRows(int count, const StationIndex& stations, const ProgramIndex& programs)
      : channels_(SageScanList.Share()), programs_(SiliconDustList.Share()), stations_(Zap2ItList.Share()),
        program_(static_cast<std::size_t>(count)), station_(static_cast<std::size_t>(count)) {
    programs.FindEach(
        program_.size(), [this](std::size_t i) { return std::string_view((*channels_)[i + 1].PhyProg); },
        [this](std::size_t i, int found) { program_[i] = found; });
    // A channel without its program has no station: the placeholder
    // program's name is looked up in vain and the row keeps 0.
    stations.FindEach(program_.size(), JoinedProgramNames{programs_.get(), &program_},
                      [this](std::size_t i, int found) { station_[i] = program_[i] == 0 ? 0 : found; });
  }
  std::size_t Rows() const override { return program_.size(); }
  void Read(std::size_t row, CellValue* cells) const override {
    const SageScanData& c = (*channels_)[row + 1];
    cells[0] = FieldCell(c, SageScanData::kChannel);
    cells[1] = Joined(stations_, station_[row], Zap2ItData::kChannel);
    cells[2] = Joined(programs_, program_[row], SiliconDustData::kGuideName);
    cells[3] = Joined(stations_, station_[row], Zap2ItData::kStnNum);
    cells[4] = FieldCell(c, SageScanData::kFrequency);
    cells[5] = Joined(programs_, program_[row], SiliconDustData::kFrequency);
  }
  bool ReadsAnywhere() const override { return true; }
  void PrefetchRow(std::size_t row) const override {
    Prefetch(stations_, station_[row]);
    Prefetch(programs_, program_[row]);
  }

 private:
  Shared<SageScanData> channels_;
  Shared<SiliconDustData> programs_;
  Shared<Zap2ItData> stations_;
  std::vector<int> program_;
  std::vector<int> station_;
};

// Renaming pass: a widescreen program takes its name + "DT" when the
// listing has a station of that name. The candidates are gathered first
// and looked up as one batch; tables that show the programs keep them as
// they were (RecordList::Edit).
void RenameWidescreenPrograms(const StationIndex& stations) {
  std::vector<int> widescreen;
  std::vector<std::size_t> ends;
  std::string candidates;
  for (int i = 1; i <= SiliconDustCount; ++i) {
    const SiliconDustData& p = SiliconDustList[static_cast<std::size_t>(i)];
    if (!TakesDTName(p.Aspect, p.GuideName)) continue;
    widescreen.push_back(i);
    candidates.append(p.GuideName).append(kDTSuffix);
    ends.push_back(candidates.size());
  }
  const auto candidate = [&ends, &candidates](std::size_t k) {
    const std::size_t begin = k == 0 ? 0 : ends[k - 1];
    return std::string_view(candidates).substr(begin, ends[k] - begin);
  };
  std::vector<std::size_t> renamed;
  stations.FindEach(widescreen.size(), candidate, [&renamed](std::size_t k, int found) {
    if (found != 0) renamed.push_back(k);
  });
  if (renamed.empty()) return;
  SiliconDustList.Edit([&](std::span<SiliconDustData> programs) {
    for (const std::size_t k : renamed) {
      SiliconDustData& p = programs[static_cast<std::size_t>(widescreen[k])];
      p.GuideName = candidate(k);
      p.Renamed = true;
    }
  });
}

// The header, then each row's cells joined by " | ".
void PrintJoinedCells(const Table& table, TextPane& pane, const char* header) {
  pane.ClearPane();
  pane.AddLine(header);
  table.ForEachRow([&](std::size_t, const CellValue* cells) {
    std::string line;
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
      if (c > 0) line += " | ";
      line += cells[c].value_or("");
    }
    pane.AddLine(std::move(line));
  });
}

}  // namespace

BuiltView BuildZap2ItTable(const ViewContext&) {
  BuiltView built;
  built.table = Table({"StaName", "Channel", "StnNum"});
  built.table.SetRows(std::make_shared<Zap2ItRows>(Zap2ItCount));
  return built;
}

void PrintZap2ItTable(const Table& table, TextPane& pane) {
  static const RowFormat row("%-8s%8s%7s");
  PrintRows(table, pane, {"Sta Name Channel StnNum", "-------- ------- ------"}, row);
}

namespace {

void PrintSiliconDustRows(const Table& table, TextPane& pane, const RowFormat& row) {
  PrintRows(table, pane,
            {"  Mod   Phy-Prog  Frequency Number   Name   Resolution Aspect Channel StnNum",
             "------ ---------- --------- ------ -------- ---------- ------ ------- ------"},
            row);
}

// Without a listing there is no search: a fixed tail stands for the two
// station columns.
void PrintSiliconDustAlone(const Table& table, TextPane& pane) {
  static const RowFormat alone("%6s %-10s%10s%7s%9s%11s%7s   -       -");
  PrintSiliconDustRows(table, pane, alone);
}

}  // namespace

BuiltView BuildSiliconDustTable(const ViewContext&) {
  BuiltView built;
  built.table = Table({"Modulation", "PhyProg", "Frequency", "GuideNumber", "GuideName", "Resolution", "Aspect",
                       "Channel", "StnNum"});
  built.table.SetRows(std::make_shared<SiliconDustRows>(
      SiliconDustCount, IndexByField(Zap2ItList.Read(), Zap2ItLoaded ? Zap2ItCount : 0, &Zap2ItData::StaName)));
  if (!Zap2ItLoaded) built.print = PrintSiliconDustAlone;
  return built;
}

void PrintSiliconDustTable(const Table& table, TextPane& pane) {
  static const RowFormat joined("%6s %-10s%10s%7s%9s%11s%7s%8s%7s");
  PrintSiliconDustRows(table, pane, joined);
}

BuiltView BuildRemapTable(const ViewContext&) {
  const StationIndex stations = IndexByField(Zap2ItList.Read(), Zap2ItCount, &Zap2ItData::StaName);
  RenameWidescreenPrograms(stations);
  BuiltView built;
  built.table = Table({"Channel", "RemapNumber", "RemapName", "RemapStnNum", "SageFrequency", "HDHRFrequency"});
  built.table.SetRows(std::make_shared<RemapRows>(
      SageScanCount, stations, IndexByField(SiliconDustList.Read(), SiliconDustCount, &SiliconDustData::PhyProg)));
  return built;
}

void PrintRemapTable(const Table& table, TextPane& pane) {
  static const RowFormat row("%-10s%7s%9s%7s%10s%10s");
  PrintRows(table, pane,
            {"            Remap to:             Sage Scan   HD-HR",
             " Channel   Number   Name   StnNum Frequency Frequency",
             "---------- ------ -------- ------ --------- ---------"},
            row);
}

BuiltView BuildDevicesTable(const ViewContext&) {
  BuiltView built;
  Table& table = built.table;
  table = Table({"Device", "DeviceName", "DeviceNum", "ProviderId", "TuningMode", "TuningPlugin", "EncoderMerit"});
  for (int n = 1; n <= DeviceCount; ++n) {
    const CaptureDevice& d = Device(n);
    table.AddRow({std::to_string(n), d.DeviceName, d.DeviceNum, d.HasProvider ? d.ProviderId : kNoGuideProvider,
                  d.TuningMode, d.TuningPlugin, d.EncoderMerit});
  }
  return built;
}

void PrintDevicesTable(const Table& table, TextPane& pane) {
  pane.ClearPane();
  pane.AddLine("Device Name & No | Provider ID | Tuning Mode | Tuning Plugin | Encoder Merit");
  table.ForEachRow([&](std::size_t, const CellValue* cells) {
    std::string line = std::string(Shown(cells[0])) + ": " + std::string(Shown(cells[1])) + " #";
    line += Shown(cells[2]);
    for (std::size_t c = 3; c < table.columns.size(); ++c) {
      line += " | ";
      line += Shown(cells[c]);
    }
    pane.AddLine(std::move(line));
  });
}

BuiltView BuildDataSourcesTable(const ViewContext&) {
  BuiltView built;
  Table& table = built.table;
  table = Table({"DataSource", "ServiceLevel", "EpgName", "ProviderId"});
  for (int d = 0; d < DataSourceList.Count(); ++d) {
    table.AddRow({DataSourceList.Entry(d), TableEntry(AppliedServiceLevels, d), TableEntry(EpgNames, d),
                  TableEntry(DsProviderIds, d)});
  }
  return built;
}

void PrintDataSourcesTable(const Table& table, TextPane& pane) {
  PrintJoinedCells(table, pane, "Data Source | Service Level | EPG Name | Provider ID");
}

}  // namespace chanxref
