// The lineup audit: the provider's lineup read once, then each kind of
// finding in its turn, every lookup hashed.

#include "core/reports/lineup_audit.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/reports/channel_keys.h"
#include "core/text/first_index.h"
#include "core/tables/lineup.h"
#include "core/tables/report_layout.h"
#include "core/sage/sage_names.h"
#include "core/state/state.h"

namespace chanxref {
namespace {

const std::vector<ReportColumn>& AuditColumns() {
  static const std::vector<ReportColumn> columns = {
      {"Finding", "Finding", true},       {"StnNum", "StnNum", false},  {"StaName", "Sta Name", true},
      {"Lineup", "Lineup", false},        {"Override", "Ovr", false},   {"PhyOverride", "PhyOvr", false},
      {"Detail", "Detail", true},
  };
  return columns;
}

using Station = ProviderLineup::Station;
constexpr auto kLineup = ProviderLineup::kLineup;
constexpr auto kOverride = ProviderLineup::kOverride;

// Calls `use` with each "&" part of a value, empty parts left out.
template <typename Use>
void ForEachNumber(std::string_view value, Use use) {
  while (!value.empty()) {
    const std::size_t amp = value.find('&');
    if (amp != 0) use(value.substr(0, amp));
    if (amp == std::string_view::npos) return;
    value.remove_prefix(amp + 1);
  }
}

// The channel a number names, for comparing numbers written differently:
// its major part ("2-1" and "2.1" are on channel 2), or the text itself
// when it is no channel number.
std::string MajorOf(std::string_view number) {
  std::string key = VirtualNumberKey(number);
  if (key.empty()) return std::string(number);
  key.resize(std::min(key.size(), key.find('.')));
  return key;
}

// The override moves the station off all the numbers its lineup gives it.
bool OverrideOffItsNumbers(const Station& row) {
  if (!row.named[kOverride] || row.values[kOverride].empty()) return false;
  std::vector<std::string> majors;
  ForEachNumber(row.values[kLineup], [&majors](std::string_view number) { majors.push_back(MajorOf(number)); });
  bool on_one = false;
  ForEachNumber(row.values[kOverride], [&](std::string_view number) {
    on_one = on_one || std::find(majors.begin(), majors.end(), MajorOf(number)) != majors.end();
  });
  return !on_one;
}

// Every use of a channel number (the override's "&" parts, or else the
// lineup's), in station order, numbered from 1.
struct NumberUse {
  std::string_view number;
  std::size_t station = 0;
};

std::vector<NumberUse> NumberUses(const ProviderLineup& lineup) {
  std::vector<NumberUse> uses(1);
  for (std::size_t r = 0; r < lineup.rows.size(); ++r) {
    const Station& row = lineup.rows[r];
    const int which = row.named[kOverride] ? kOverride : row.named[kLineup] ? kLineup : -1;
    if (which == -1) continue;
    ForEachNumber(row.values[which], [&uses, r](std::string_view number) { uses.push_back({number, r}); });
  }
  return uses;
}

struct UseNumber {
  const std::vector<NumberUse>* uses;
  std::string_view operator()(int u) const { return (*uses)[static_cast<std::size_t>(u)].number; }
};

// A number with the station that uses it: the first use of each pair is
// that station's use of the number, however often it lists it ("5&5").
struct UseHolder {
  const std::vector<NumberUse>* uses;
  std::pair<std::string_view, std::int64_t> operator()(int u) const {
    const NumberUse& use = (*uses)[static_cast<std::size_t>(u)];
    return {use.number, static_cast<std::int64_t>(use.station)};
  }
};

// The report's first line: the provider audited, with the name of the data
// source that uses it when one does.
std::string AuditTitle(const ViewContext& context) {
  if (context.provider_index == -1) return "Lineup audit: no provider selected";
  return "Lineup audit of provider " + ProviderWithDataSource(context.provider_id, context.data_source_count);
}

class Audit {
 public:
  Audit(const ViewContext& context, Table& table)
      : lineup_(ReadProviderLineup(context)),
        // Read whatever the flag says, as the lineup view does.
        listing_(IndexByField(Zap2ItList.Read(), Zap2ItCount, &Zap2ItData::StnNum)),
        table_(table) {}

  void NotInListing() {
    for (std::size_t r = 0; r < lineup_.rows.size(); ++r) {
      if (listing_.Find(StnNum(r)) != 0) continue;
      Add(kNotListed, "not in listing", RowMark::Unmatched, r, "look it up in the guide");
    }
  }

  void Unavailable() {
    const int d = lineup_.data_source;
    const std::string source = d >= 0 && d < DataSourceList.Count() ? DataSourceList.Entry(d) : "";
    for (std::size_t r = 0; r < lineup_.rows.size(); ++r) {
      const Station& row = lineup_.rows[r];
      if (!row.unavailable || !row.Maps()) continue;
      Add(kUnavailable, "unavailable", RowMark::Conflict, r, "unmap: " + source + " lacks it");
    }
  }

  void UselessOverrides() {
    for (std::size_t r = 0; r < lineup_.rows.size(); ++r) {
      const Station& row = lineup_.rows[r];
      if (!row.named[kLineup] || !row.named[kOverride] || row.values[kLineup] != row.values[kOverride]) continue;
      Add(kUseless, "useless override", RowMark::Conflict, r, "remove it: same as lineup");
    }
  }

  // One group of rows per number that two or more stations use, in the
  // order of the numbers' first uses.
  void SharedNumbers() {
    const std::vector<NumberUse> uses = NumberUses(lineup_);
    const int count = static_cast<int>(uses.size()) - 1;
    const KeyGroups<UseNumber> by_number(UseNumber{&uses}, count);
    const KeyGroups<UseHolder> by_holder(UseHolder{&uses}, count);
    shares_.assign(lineup_.rows.size(), false);
    for (int u = 1; u <= count; ++u) {
      if (by_number.FirstOf(u) != u) continue;
      std::vector<std::size_t> holders;
      for (int v = u; v != 0; v = by_number.Next(v)) {
        if (by_holder.FirstOf(v) == v) holders.push_back(uses[static_cast<std::size_t>(v)].station);
      }
      if (holders.size() < 2) continue;
      ++counts_[kShared];
      const std::string_view number = uses[static_cast<std::size_t>(u)].number;
      const std::string detail = "keep " + std::string(number) + " on one of " + std::to_string(holders.size());
      for (const std::size_t r : holders) {
        shares_[r] = true;
        Add("shared number", RowMark::Conflict, r, detail);
      }
    }
  }

  // A station with several numbers is how cable lineups list a channel on
  // two tiers; it needs the user only when one of its numbers is another
  // station's too, or when its override moves it off all of them.
  void SeveralNumbers() {
    for (std::size_t r = 0; r < lineup_.rows.size(); ++r) {
      const Station& row = lineup_.rows[r];
      if (!row.named[kLineup] || row.values[kLineup].find('&') == std::string_view::npos) continue;
      if (shares_[r]) {
        Add(kSeveral, "several numbers", RowMark::Conflict, r, "drop the shared one");
      } else if (OverrideOffItsNumbers(row)) {
        Add(kSeveral, "several numbers", RowMark::Conflict, r, "override is none of them");
      }
    }
  }

  std::vector<std::pair<std::string, std::int64_t>> Summary() const {
    return {{"stations", static_cast<std::int64_t>(lineup_.rows.size())},
            {"not in listing", counts_[kNotListed]},
            {"unavailable", counts_[kUnavailable]},
            {"useless override", counts_[kUseless]},
            {"shared numbers", counts_[kShared]},
            {"several numbers", counts_[kSeveral]}};
  }

 private:
  enum Count { kNotListed, kUnavailable, kUseless, kShared, kSeveral, kCounts };

  const std::string& StnNum(std::size_t r) const { return lineup_.stations.Entry(static_cast<int>(r)); }

  void Add(Count count, const char* finding, RowMark mark, std::size_t r, const std::string& detail) {
    ++counts_[count];
    Add(finding, mark, r, detail);
  }
  void Add(const char* finding, RowMark mark, std::size_t r, const std::string& detail) {
    const int found = listing_.Find(StnNum(r));
    const Station& row = lineup_.rows[r];
    table_.AddRow({finding, StnNum(r),
                   found == 0 ? CellValue() : FieldCell(Zap2ItList[static_cast<std::size_t>(found)], Zap2ItData::kStaName),
                   row.values[kLineup], row.values[kOverride], row.values[ProviderLineup::kPhysical], detail},
                  mark);
  }

  const ProviderLineup lineup_;
  const FirstIndex<FieldKey<Zap2ItData>> listing_;
  Table& table_;
  std::vector<bool> shares_;  // by station: a number of it is another station's too
  std::int64_t counts_[kCounts] = {};
};

}  // namespace

BuiltView BuildAuditReport(const ViewContext& context) {
  BuiltView built;
  built.table = ReportTable(AuditColumns());
  built.table.title = AuditTitle(context);
  Audit audit(context, built.table);
  audit.NotInListing();
  audit.Unavailable();
  audit.UselessOverrides();
  audit.SharedNumbers();
  audit.SeveralNumbers();
  built.table.summary = audit.Summary();
  return built;
}

void PrintAuditReport(const Table& table, TextPane& pane) { PrintReportTable(AuditColumns(), table, pane); }

}  // namespace chanxref
