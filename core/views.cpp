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
  // Slot 0 is the join's miss and becomes a missing cell, where ShownRow prints PlaceholderText
  // instead. Any other number must be a valid slot of `list`.
  if (number == 0) return std::nullopt;
  return list[static_cast<std::size_t>(number)].*field;
}

// Stations 1..count as they stand in the list.
class Zap2ItRows : public CellSource {
 public:
  // Row r reads slot r + 1, because slot 0 holds the placeholder; count is the number of stations,
  // not the list's size.
  explicit Zap2ItRows(int count) : count_(static_cast<std::size_t>(count)) {}
  std::size_t Rows() const override { return count_; }
  std::optional<std::string_view> At(std::size_t row, std::size_t column) const override {
    // The order must match the table's header (StaName, Channel, StnNum), and `column` must be
    // below 3.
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

// The first seven columns of the silicondust table, in header order. Columns 7 and 8 come from the
// join to the listing.
constexpr std::string SiliconDustData::*kProgramFields[] = {
    &SiliconDustData::Modulation, &SiliconDustData::PhyProg,    &SiliconDustData::Frequency,
    &SiliconDustData::GuideNumber, &SiliconDustData::GuideName, &SiliconDustData::Resolution,
    &SiliconDustData::Aspect};

using StationIndex = FirstIndex<FieldKey<Zap2ItData>>;

// Where a row's joined records lie, asked for a few rows before the row is
// printed: the rows walk their own list in order, but the records they were
// joined to lie anywhere.
constexpr std::size_t kPrintAhead = 8;

// A cache hint only; it changes no result. Slot 0, a miss, is not fetched.
template <typename Record>
void PrefetchRecord(const std::vector<Record>& list, int number) {
  if (number != 0) __builtin_prefetch(list.data() + number);
}

// Programs 1..n, each joined to the first station of its guide name.
class SiliconDustRows : public CellSource {
 public:
  // Joins every program once, at build time. Each result callback stores the station slot that
  // FindEach found, and 0 means none. With no listing loaded the index covers zero stations, so
  // every row keeps 0.
  SiliconDustRows(int count, const StationIndex& stations) : joined_(static_cast<std::size_t>(count)) {
    stations.FindEach(
        joined_.size(), [](std::size_t i) { return std::string_view(SiliconDustList[i + 1].GuideName); },
        [](std::size_t) {}, [this](std::size_t i, int found) { joined_[i] = found; });
  }
  std::size_t Rows() const override { return joined_.size(); }
  std::optional<std::string_view> At(std::size_t row, std::size_t column) const override {
    const SiliconDustData& p = SiliconDustList[row + 1];
    // Any column from 8 up reads StnNum, since only 7 selects Channel.
    if (column < 7) return p.*kProgramFields[column];
    return Joined(Zap2ItList, joined_[row], column == 7 ? &Zap2ItData::Channel : &Zap2ItData::StnNum);
  }
  void ShownRow(std::size_t row, std::size_t, std::string_view* shown) const override {
    // While row 10 is printed, the station of row 18 is requested. The last eight rows request
    // nothing.
    if (row + kPrintAhead < joined_.size()) PrefetchRecord(Zap2ItList, joined_[row + kPrintAhead]);
    const SiliconDustData& p = SiliconDustList[row + 1];
    for (std::size_t column = 0; column < 7; ++column) shown[column] = p.*kProgramFields[column];
    const int station = joined_[row];
    shown[7] = station == 0 ? std::string_view(PlaceholderText) : Zap2ItList[static_cast<std::size_t>(station)].Channel;
    shown[8] = station == 0 ? std::string_view(PlaceholderText) : Zap2ItList[static_cast<std::size_t>(station)].StnNum;
  }

 private:
  std::vector<int> joined_;
};

// Sage channels 1..n, each joined to the first program of its PhyProg and
// that program to the first station of its guide name.
class RemapRows : public CellSource {
 public:
  // Two passes over the Sage channels. The first finds each channel's PhyProg among the programs,
  // and the second finds that program's GuideName among the stations.
  RemapRows(int count, const StationIndex& stations, const FirstIndex<FieldKey<SiliconDustData>>& programs)
      : joined_(static_cast<std::size_t>(count)) {
    programs.FindEach(
        joined_.size(), [](std::size_t i) { return std::string_view(SageScanList[i + 1].PhyProg); },
        [](std::size_t) {}, [this](std::size_t i, int found) { joined_[i].program = found; });
    // A channel without its program has no station: the placeholder
    // program's name is looked up in vain and the row keeps 0.
    const auto program_of = [this](std::size_t i) -> const SiliconDustData& {
      return SiliconDustList[static_cast<std::size_t>(joined_[i].program)];
    };
    // The middle hook touches each program's name before it is looked up, because programs are
    // reached in Sage-channel order, not list order.
    stations.FindEach(
        joined_.size(), [&program_of](std::size_t i) { return std::string_view(program_of(i).GuideName); },
        [&program_of](std::size_t i) { __builtin_prefetch(&program_of(i).GuideName); },
        [this](std::size_t i, int found) { joined_[i].station = joined_[i].program == 0 ? 0 : found; });
  }
  std::size_t Rows() const override { return joined_.size(); }
  std::optional<std::string_view> At(std::size_t row, std::size_t column) const override {
    const SageScanData& c = SageScanList[row + 1];
    // The channel and its own frequency come from the Sage record and are never missing. Columns 1
    // and 3 need the station, and columns 2 and 5 need the program.
    if (column == 0) return c.Channel;
    if (column == 4) return c.Frequency;
    const Row& joined = joined_[row];
    switch (column) {
      case 1: return Joined(Zap2ItList, joined.station, &Zap2ItData::Channel);
      case 2: return Joined(SiliconDustList, joined.program, &SiliconDustData::GuideName);
      case 3: return Joined(Zap2ItList, joined.station, &Zap2ItData::StnNum);
      default: return Joined(SiliconDustList, joined.program, &SiliconDustData::Frequency);
    }
  }
  void ShownRow(std::size_t row, std::size_t, std::string_view* shown) const override {
    if (row + kPrintAhead < joined_.size()) {
      const Row& ahead = joined_[row + kPrintAhead];
      PrefetchRecord(Zap2ItList, ahead.station);
      PrefetchRecord(SiliconDustList, ahead.program);
    }
    const SageScanData& c = SageScanList[row + 1];
    const Row& joined = joined_[row];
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
  struct Row {
    int program = 0;
    int station = 0;
  };
  std::vector<Row> joined_;
};

// One line per row through `format`, which takes the row's first cells.
void PrintRows(const Table& table, TextPane& pane, const RowFormat& format) {
  // Sized for every column, because ShownRow writes all of them. The format reads only its first
  // ItemCount: the "alone" format has seven and ignores the two station cells.
  std::vector<std::string_view> cells(table.columns.size());
  std::string line;
  for (std::size_t r = 0; r < table.RowCount(); ++r) {
    table.ShownRow(r, cells.data());
    // One buffer is reused for every line, so it must be emptied first.
    line.clear();
    format.Append(line, cells.data(), format.ItemCount());
    pane.AddLineBytes(line);
  }
}

}  // namespace

BuiltView BuildZap2ItTable(const ViewContext&) {
  // The builder checks its input itself, so a direct call refuses even without Run.
  if (!Zap2ItLoaded) return {"You must first identify a valid Zap2It text file.", {}, {}};
  BuiltView built;
  built.table = Table("zap2it", {"StaName", "Channel", "StnNum"});
  // The source keeps only the count. Cells are read from the global list when they are asked for,
  // not copied at build time.
  built.table.SetSource(std::make_shared<Zap2ItRows>(Zap2ItCount));
  return built;
}

void PrintZap2ItTable(const Table& table, TextPane& pane) {
  pane.ClearPane();
  pane.AddLine("Sta Name Channel StnNum");
  pane.AddLine("-------- ------- ------");
  // Built once. The name is left-aligned in 8 columns, the channel right-aligned in 8 and the
  // station number in 7.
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
  // Tells the printer to use the fixed tail, because every station cell would be missing.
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
  // One index serves both the renaming pass and the join to stations. The renames alter only
  // program names, not station names.
  StationIndex stations = IndexByField(Zap2ItList, Zap2ItCount, &Zap2ItData::StaName);
  // Renaming pass: a widescreen program takes its name + "DT" when the
  // listing has a station of that name.
  // The candidates are gathered first and looked up as one batch.
  std::vector<int> widescreen;
  std::vector<std::size_t> ends;
  std::string candidates;
  for (int i = 1; i <= SiliconDustCount; ++i) {
    const SiliconDustData& p = SiliconDustList[static_cast<std::size_t>(i)];
    // Only an exact "16:9" counts; "16x9" or " 16:9" does not.
    if (p.Aspect != "16:9") continue;
    if (CopyView(p.GuideName, static_cast<std::int64_t>(p.GuideName.size()) - 1, 2) == "DT") continue;
    // Candidates are packed into one string, and `ends` holds each end offset. For example, "KABC"
    // and "WXYZ" give "KABCDTWXYZDT" with ends 6 and 12, and candidate(1) is the six bytes from
    // offset 6, "WXYZDT".
    widescreen.push_back(i);
    candidates += p.GuideName;
    candidates += "DT";
    ends.push_back(candidates.size());
  }
  const auto candidate = [&ends, &candidates](std::size_t k) {
    const std::size_t begin = k == 0 ? 0 : ends[k - 1];
    return std::string_view(candidates).substr(begin, ends[k] - begin);
  };
  // The pass writes into the global SiliconDustList, so the SiliconDust view shows the new names
  // afterwards. On a second run a renamed name is a candidate only if the check above lets it
  // through.
  stations.FindEach(widescreen.size(), candidate, [](std::size_t) {}, [&](std::size_t k, int found) {
    if (found == 0) return;
    SiliconDustData& p = SiliconDustList[static_cast<std::size_t>(widescreen[k])];
    // Assigning the view copies the bytes into GuideName, so `candidates` may be destroyed
    // afterwards.
    p.GuideName = candidate(k);
    p.Renamed = true;
  });
  BuiltView built;
  Table& table = built.table;
  table = Table("remap", {"Channel", "RemapNumber", "RemapName", "RemapStnNum", "SageFrequency", "HDHRFrequency"});
  // The program index is built after the renaming, but its key is PhyProg, so a rename does not
  // change which program a channel finds. The station join then uses the new names.
  table.SetSource(std::make_shared<RemapRows>(
      SageScanCount, stations, IndexByField(SiliconDustList, SiliconDustCount, &SiliconDustData::PhyProg)));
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
  // Devices are numbered from 1. Each row adds its cells in header order, beginning with the
  // number itself.
  for (int n = 1; n <= DeviceCount; ++n) {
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
  // Each row reads like "3: Name #Num | provider | mode | plugin | merit": the first three cells
  // are fused and the rest are joined with " | ".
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
  // Data sources are numbered from 0, and the three other columns are read from their lists at the
  // same index d.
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
