// The scan comparison: both scans grouped by PhyProg, then the Sage
// channels' findings and the tuner programs'.

#include "core/reports/scan_diff_report.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/reports/channel_keys.h"
#include "core/text/first_index.h"
#include "core/tables/report_layout.h"
#include "core/state/state.h"
#include "core/text/text.h"

namespace chanxref {
namespace {

// Columns in the order every row's seven cells are given below: finding, PhyProg, channel, name,
// Sage frequency, tuner frequency, detail.
const std::vector<ReportColumn>& ScanDiffColumns() {
  static const std::vector<ReportColumn> columns = {
      {"Finding", "Finding", true},       {"PhyProg", "Prog", true},
      {"Channel", "Channel", true},       {"GuideName", "Name", true},
      {"SageFrequency", "Sage Frq", false}, {"TunerFrequency", "Tuner Frq", false},
      {"Detail", "Detail", true},
  };
  return columns;
}

// Only an exact difference of this many Hz, either way, counts as a carrier offset; 1,750,001 Hz
// apart reads as a frequency that differs.
constexpr std::int64_t kCarrierOffsetHz = 1'750'000;

enum class Hz { Number, Empty, NotNumber };

// A whole number of Hz: ASCII digits, at most 18 significant, blanks
// around them allowed.
Hz ParseHz(std::string_view text, std::int64_t& hz) {
  text = TrimSpaces(text);
  if (text.empty()) return Hz::Empty;
  std::int64_t value = 0;
  int significant = 0;
  for (const char c : text) {
    if (!IsDigit(c)) return Hz::NotNumber;
    // Leading zeros are skipped and not counted, so "000123" has three significant digits and
    // "000" parses as 0 Hz.
    if (value == 0 && c == '0') continue;
    // Eighteen digits keep the value under 10^18, so value * 10 + digit stays inside int64_t; a
    // nineteenth makes the text no number rather than overflowing.
    if (++significant > 18) return Hz::NotNumber;
    value = value * 10 + (c - '0');
  }
  hz = value;
  return Hz::Number;
}

// Which scan has a value of the given kind: "Sage", "tuner" or "both".
std::string Sides(Hz sage, Hz tuner, Hz kind) {
  // Called only when at least one side has the kind: Sage NotNumber and tuner Empty, asked for
  // NotNumber, gives "Sage".
  if (sage == kind && tuner == kind) return "both";
  return sage == kind ? "Sage" : "tuner";
}

// A difference in Hz as MHz, with as many decimals as it needs.
std::string Megahertz(std::int64_t hz) {
  // The sign is dropped, so the detail says how far apart the two are, not which one is higher.
  const std::int64_t magnitude = hz < 0 ? -hz : hz;
  std::string text = std::to_string(magnitude / 1'000'000);
  std::string fraction = std::to_string(magnitude % 1'000'000);
  // Pads the remainder to six digits so it reads as millionths: 500 Hz becomes "000500", trimmed
  // to "0005", giving "0.0005 MHz"; 250,000 Hz gives "0.25 MHz" and 3,000,000 Hz gives "3 MHz".
  fraction.insert(0, 6 - fraction.size(), '0');
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) text += "." + fraction;
  return text + " MHz";
}

// The counts of the summary, in its order.
enum Count { kInBoth, kOnlySage, kOnlyTuner, kRepeatedSage, kRepeatedTuner, kDiffers, kOffset, kNotNumber, kNoFrequency,
             kCounts };

// What the two frequencies of a channel in both scans say, when they
// disagree.
struct FrequencyFinding {
  Count count;
  std::string finding, detail;
  // Every finding is a conflict to settle except the carrier offset, which sets Clean.
  RowMark mark = RowMark::Conflict;
};

// Returns no finding only when both sides are numbers and equal, which adds no row; NotNumber is
// checked before Empty, so a side with no number outranks an empty one.
std::optional<FrequencyFinding> CompareFrequencies(std::string_view sage, std::string_view tuner) {
  std::int64_t sage_hz = 0, tuner_hz = 0;
  const Hz sage_kind = ParseHz(sage, sage_hz);
  const Hz tuner_kind = ParseHz(tuner, tuner_hz);
  if (sage_kind == Hz::NotNumber || tuner_kind == Hz::NotNumber) {
    return FrequencyFinding{kNotNumber, "not a number", "rescan: " + Sides(sage_kind, tuner_kind, Hz::NotNumber) + " has no number"};
  }
  if (sage_kind == Hz::Empty || tuner_kind == Hz::Empty) {
    return FrequencyFinding{kNoFrequency, "no frequency", "rescan: " + Sides(sage_kind, tuner_kind, Hz::Empty) + " has none"};
  }
  if (tuner_hz == sage_hz) return std::nullopt;
  const std::int64_t difference = tuner_hz - sage_hz;
  // Video carrier against centre frequency: one channel, two ways of
  // naming its frequency.
  if (difference == kCarrierOffsetHz || difference == -kCarrierOffsetHz) {
    return FrequencyFinding{kOffset, "carrier offset", "none: carrier vs centre", RowMark::Clean};
  }
  return FrequencyFinding{kDiffers, "frequency differs", "rescan: they differ by " + Megahertz(difference)};
}

// The PhyProg and channel of each Sage channel as Sage reads its line
// (SagePhyProg, SageChannelText), by record number.
struct SageKeys {
  std::vector<std::string> phy_progs, channels;
  std::vector<std::string_view> phy_prog_views;

  SageKeys() {
    const auto slots = static_cast<std::size_t>(SageScanCount) + 1;
    phy_progs.resize(slots);
    channels.resize(slots);
    for (std::size_t i = 1; i < slots; ++i) {
      phy_progs[i] = SagePhyProg(SageScanList[i]);
      channels[i] = SageChannelText(SageScanList[i]);
    }
    // The views are taken only after phy_progs is complete; they point into its strings, which
    // stay put while the vector is not resized.
    phy_prog_views.assign(phy_progs.begin(), phy_progs.end());
  }
};

// Fills one table in two passes, SageChannel for each Sage record and then TunerProgram for each
// tuner program, with counts_ raised by Add and read by Summary at the end.
class ScanDiff {
 public:
  // sage_ groups Sage records by the views in keys_, so keys_ must be declared, and so built,
  // before sage_; tuner_ groups tuner programs by their own PhyProg field.
  explicit ScanDiff(Table& table)
      : table_(table),
        sage_(TableKey{&keys_.phy_prog_views}, SageScanCount),
        tuner_(GroupByField(SiliconDustList.Read(), SiliconDustCount, &SiliconDustData::PhyProg)) {}

  void SageChannel(int i) {
    const SageScanData& c = SageScanList[static_cast<std::size_t>(i)];
    const std::string& phy_prog = keys_.phy_progs[static_cast<std::size_t>(i)];
    const CellValue prog = SageReadingCell(c, phy_prog, SageScanData::kPhyProg);
    const CellValue channel = SageReadingCell(c, keys_.channels[static_cast<std::size_t>(i)], SageScanData::kChannel);
    const CellValue frequency = FieldCell(c, SageScanData::kFrqValue);
    // Only the first record of a shared PhyProg gets the repeated row, carrying the group's size:
    // three channels on one PhyProg add one row reading "3 channels", and each of them is still
    // compared below.
    if (sage_.FirstOf(i) == i && sage_.Size(i) > 1) {
      Add(kRepeatedSage, RowMark::Conflict, {"repeated in Sage", prog, channel, "", frequency, "",
                                             std::to_string(sage_.Size(i)) + " channels: delete all but one"});
    }
    // The first tuner program with this PhyProg, or 0 when there is none; later programs with the
    // same PhyProg are not compared.
    const int other = tuner_.First(phy_prog);
    if (other == 0) {
      Add(kOnlySage, RowMark::Unmatched,
          {"only in Sage", prog, channel, std::nullopt, frequency, std::nullopt, "rescan the tuner"});
      return;
    }
    // Counts channels found in both scans, whether or not a frequency row follows.
    ++counts_[kInBoth];
    const SiliconDustData& p = SiliconDustList[static_cast<std::size_t>(other)];
    if (const auto found = CompareFrequencies(c.FrqValue, p.Frequency)) {
      Add(found->count, found->mark,
          {found->finding, prog, channel, ScannedName(p), frequency, FieldCell(p, SiliconDustData::kFrequency),
           found->detail});
    }
  }

  void TunerProgram(int i) {
    const SiliconDustData& p = SiliconDustList[static_cast<std::size_t>(i)];
    const CellValue prog = FieldCell(p, SiliconDustData::kPhyProg);
    const CellValue frequency = FieldCell(p, SiliconDustData::kFrequency);
    if (tuner_.FirstOf(i) == i && tuner_.Size(i) > 1) {
      Add(kRepeatedTuner, RowMark::Conflict, {"repeated in tuner", prog, "", ScannedName(p), "", frequency,
                                              std::to_string(tuner_.Size(i)) + " programs: rescan the tuner"});
    }
    // Checked for every tuner program, so each program of a repeated PhyProg that Sage lacks gets
    // its own "only in tuner" row.
    if (sage_.First(p.PhyProg) == 0) {
      Add(kOnlyTuner, RowMark::Unmatched,
          {"only in tuner", prog, std::nullopt, ScannedName(p), std::nullopt, frequency, "rescan in Sage"});
    }
  }

  std::vector<std::pair<std::string, std::int64_t>> Summary() const {
    // The first two entries are the list sizes, not row counts; the rest follow the Count order.
    return {{"Sage channels", SageScanCount},         {"tuner programs", SiliconDustCount},
            {"in both", counts_[kInBoth]},            {"only in Sage", counts_[kOnlySage]},
            {"only in tuner", counts_[kOnlyTuner]},   {"repeated in Sage", counts_[kRepeatedSage]},
            {"repeated in tuner", counts_[kRepeatedTuner]}, {"frequency differs", counts_[kDiffers]},
            {"carrier offset", counts_[kOffset]},     {"not a number", counts_[kNotNumber]},
            {"no frequency", counts_[kNoFrequency]}};
  }

 private:
  void Add(Count count, RowMark mark, std::initializer_list<CellValue> cells) {
    // Every row goes through here, so each row adds one to one count; "in both" is the only count
    // raised without a row.
    ++counts_[count];
    table_.AddRow(cells, mark);
  }

  // The program's name as scanned, a value when the scan gave one.
  static CellValue ScannedName(const SiliconDustData& p) {
    return p.given.Has(SiliconDustData::kGuideName) ? CellValue(NameAsRead(p)) : CellValue::NoValue(NameAsRead(p));
  }

  Table& table_;
  const SageKeys keys_;
  KeyGroups<TableKey> sage_;
  KeyGroups<FieldKey<SiliconDustData>> tuner_;
  std::int64_t counts_[kCounts] = {};
};

}  // namespace

BuiltView BuildScanDiffReport(const ViewContext&) {
  BuiltView built;
  built.table = ReportTable(ScanDiffColumns());
  ScanDiff diff(built.table);
  for (int i = 1; i <= SageScanCount; ++i) diff.SageChannel(i);
  for (int i = 1; i <= SiliconDustCount; ++i) diff.TunerProgram(i);
  built.table.summary = diff.Summary();
  return built;
}

void PrintScanDiffReport(const Table& table, TextPane& pane) { PrintReportTable(ScanDiffColumns(), table, pane); }

}  // namespace chanxref
