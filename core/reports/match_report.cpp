// The match report: the listing's stations indexed every way a rule relates
// a station to a program, then each Sage channel matched on its own.

#include "core/reports/match_report.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "core/reports/channel_keys.h"
#include "core/text/first_index.h"
#include "core/tables/report_layout.h"
#include "core/state/state.h"
#include "core/reports/station_candidates.h"
#include "core/text/text.h"

namespace chanxref {
namespace {

// At most this many other candidates are named in a row's detail.
constexpr std::size_t kCandidatesShown = 2;

const Zap2ItData& StationOf(int station) { return Zap2ItList[static_cast<std::size_t>(station)]; }

// A station's number, or the empty text when the guide gave it none.
std::string_view StnNumOf(int station) {
  const Zap2ItData& s = StationOf(station);
  return s.given.Has(Zap2ItData::kStnNum) ? std::string_view(s.StnNum) : std::string_view();
}

// Two stations are one when they share a station number; a station without
// a number is only itself.
bool SameStation(int a, int b) { return a == b || (!StnNumOf(a).empty() && StnNumOf(a) == StnNumOf(b)); }

// A station's name, or the empty text when it has none: the guide gave it
// none, or an empty one. No rule relates a station without a name.
std::string_view NameOf(const Zap2ItData& station) {
  return station.given.Has(Zap2ItData::kStaName) ? std::string_view(station.StaName) : std::string_view();
}

// A call sign as one hashable text: the subchannel has digits only, so the
// last NUL tells the two parts apart.
std::string CallSignKey(std::string_view name) {
  CallSign sign = NormalizeCallSign(name);
  if (sign.base.empty()) return {};
  sign.base += '\0';
  sign.base += sign.subchannel;
  return std::move(sign.base);
}

// The keys of one station per way of relating it, by station number.
struct StationKeys {
  std::vector<std::string> channels, call_signs, families;

  StationKeys() {
    const auto slots = static_cast<std::size_t>(Zap2ItCount) + 1;
    channels.resize(slots);
    call_signs.resize(slots);
    families.resize(slots);
    for (std::size_t i = 1; i < slots; ++i) {
      const Zap2ItData& s = Zap2ItList[i];
      channels[i] = VirtualNumberKey(s.Channel);
      call_signs[i] = CallSignKey(NameOf(s));
      families[i] = NormalizeCallSign(NameOf(s)).base;
    }
  }

  static std::vector<std::string_view> Views(const std::vector<std::string>& keys) {
    return {keys.begin(), keys.end()};
  }
  static std::vector<std::string_view> Names() {
    std::vector<std::string_view> names(static_cast<std::size_t>(Zap2ItCount) + 1);
    for (std::size_t i = 1; i < names.size(); ++i) names[i] = NameOf(Zap2ItList[i]);
    return names;
  }
};

// The keys a Sage channel's program is looked up by. A program without a
// name (the scan gave it none, or an empty one) has no name keys.
struct ProgramKeys {
  std::string_view name;  // as scanned
  bool named;
  std::string number;     // the virtual number
  bool widescreen;
  std::string with_dt, call_sign, family;

  ProgramKeys(const SageScanData& channel, const SiliconDustData* p)
      : name(p == nullptr ? std::string_view() : NameAsRead(*p)),
        named(p != nullptr && p->given.Has(SiliconDustData::kGuideName) && !name.empty()),
        number(p == nullptr ? std::string() : VirtualNumberKey(p->GuideNumber)),
        widescreen(named && TakesDTName(p->Aspect, name)) {
    if (named) {
      with_dt = std::string(name).append(kDTSuffix);
      call_sign = CallSignKey(name);
      family = NormalizeCallSign(name).base;
    }
    if (number.empty()) number = SageVirtualNumber(channel);
  }
};

// A rule as it applies to one program: where it looks and for what.
struct RuleKey {
  MatchRule rule;
  const StationCandidates* candidates;
  std::string_view key;
};

// The rules that apply to a program, in the order they are tried.
class RuleKeys {
 public:
  void Add(MatchRule rule, const StationCandidates& candidates, std::string_view key) {
    keys_[count_++] = {rule, &candidates, key};
  }
  const RuleKey* begin() const { return keys_; }
  const RuleKey* end() const { return keys_ + count_; }

 private:
  RuleKey keys_[4];
  int count_ = 0;
};

// The station a rule decided on, and the group it chose among.
struct Decision {
  int station = 0;
  MatchRule rule = MatchRule::None;
  bool on_number = false;
  const StationCandidates* candidates = nullptr;
  StationCandidates::Group group;
};

// Why Sage cannot have the program, as a tuner's channel list marks it;
// an ATSC 3.0 program names its station's ATSC 1.0 entry.
std::string Unusable(const SiliconDustData& program) {
  if (program.Atsc3) {
    std::string why = "ATSC 3.0: Sage cannot tune it";
    if (program.Atsc1Program > 0 && program.Atsc1Program <= SiliconDustCount) {
      const SiliconDustData& atsc1 = SiliconDustList[static_cast<std::size_t>(program.Atsc1Program)];
      why += "; its ATSC 1.0 entry: " + atsc1.GuideNumber + " " + std::string(NameAsRead(atsc1)) + " on " +
             atsc1.PhyProg;
    }
    return why;
  }
  return program.CopyProtected ? "copy-protected: Sage cannot record it" : std::string();
}

}  // namespace

struct ChannelMatcher::Indexes {
  StationKeys keys;
  StationCandidates names{StationKeys::Names(), keys.channels};
  StationCandidates call_signs{StationKeys::Views(keys.call_signs), keys.channels};
  StationCandidates families{StationKeys::Views(keys.families), keys.channels};
  StationCandidates numbers{StationKeys::Views(keys.channels), keys.channels};
  FirstIndex<FieldKey<SiliconDustData>> programs =
      IndexByField(SiliconDustList.Read(), SiliconDustCount, &SiliconDustData::PhyProg);
  FirstIndex<FieldKey<Zap2ItData>> remap_names = IndexByField(Zap2ItList.Read(), Zap2ItCount, &Zap2ItData::StaName);

  // A station that a name rule or the call sign's family relates to the
  // program and whose channel is the program's number wins.
  Decision OnNumber(const ProgramKeys& p) const {
    if (!p.named) return {};
    RuleKeys rules;
    rules.Add(MatchRule::Name, names, p.name);
    if (p.widescreen) rules.Add(MatchRule::NameDT, names, p.with_dt);
    if (!p.family.empty()) rules.Add(MatchRule::CallSign, families, p.family);
    for (const RuleKey& rule : rules) {
      const StationCandidates::Group found = rule.candidates->FindOn(rule.key, p.number);
      if (found.first != 0) return {found.first, rule.rule, true, rule.candidates, found};
    }
    return {};
  }

  // Otherwise the first rule that finds a station decides.
  Decision ByRule(const ProgramKeys& p) const {
    RuleKeys rules;
    if (p.named) {
      rules.Add(MatchRule::Name, names, p.name);
      if (p.widescreen) rules.Add(MatchRule::NameDT, names, p.with_dt);
      if (!p.call_sign.empty()) rules.Add(MatchRule::CallSign, call_signs, p.call_sign);
    }
    if (!p.number.empty()) rules.Add(MatchRule::Number, numbers, p.number);
    for (const RuleKey& rule : rules) {
      const StationCandidates::Group found = rule.candidates->Find(rule.key);
      if (found.first == 0) continue;
      return {rule.candidates->Best(rule.key, found, p.number), rule.rule, false, rule.candidates, found};
    }
    return {};
  }

  // What the remap view suggests, joining as it joins: the program of the
  // line's PhyProg text, and the station of its scanned name, or of its
  // "DT" name for a widescreen program when the listing has one, names
  // that are none included.
  int Remap(const SageScanData& channel) const {
    const int program = programs.Find(channel.PhyProg);
    if (program == 0) return 0;
    const SiliconDustData& p = SiliconDustList[static_cast<std::size_t>(program)];
    const std::string_view name = NameAsRead(p);
    const int renamed = TakesDTName(p.Aspect, name) ? remap_names.Find(std::string(name).append(kDTSuffix)) : 0;
    return renamed != 0 ? renamed : remap_names.Find(name);
  }
};

ChannelMatcher::ChannelMatcher() : indexes_(std::make_unique<const Indexes>()) {}

ChannelMatcher::~ChannelMatcher() = default;

ChannelMatch ChannelMatcher::Match(int channel) const {
  ChannelMatch match;
  match.channel = channel;
  const SageScanData& c = SageScanList[static_cast<std::size_t>(channel)];
  match.skipped = c.SageSkips();
  match.program = indexes_->programs.Find(SagePhyProg(c));
  const ProgramKeys keys(c, match.program == 0 ? nullptr : &SiliconDustList[static_cast<std::size_t>(match.program)]);
  match.name = keys.name;
  Decision decision = indexes_->OnNumber(keys);
  if (decision.station == 0) decision = indexes_->ByRule(keys);
  match.station = decision.station;
  match.rule = decision.rule;
  match.on_number = decision.on_number;
  match.others = decision.group.candidates > 0 ? decision.group.candidates - 1 : 0;
  if (match.others > 0) {
    for (const int other : decision.candidates->Candidates(decision.group, kCandidatesShown + 1)) {
      if (!SameStation(other, match.station) && match.named.size() < kCandidatesShown) {
        match.named.push_back(other);
      }
    }
  }
  if (match.program != 0) match.unusable = Unusable(SiliconDustList[static_cast<std::size_t>(match.program)]);
  if (!match.unusable.empty()) {
    match.unusable_station = match.station;
    match.station = 0;
    match.rule = MatchRule::None;
    match.on_number = false;
    match.others = 0;
    match.named.clear();
  }
  match.remap = indexes_->Remap(c);
  match.as_remap = match.station == 0 ? match.remap == 0 : match.remap != 0 && SameStation(match.station, match.remap);
  return match;
}

namespace {

// The Rule column's values by MatchRule, off and on the number. Only the
// name rules and the call sign's family are tried on the number.
constexpr std::string_view kRuleNames[] = {"name", "name+DT", "callsign", "number", "none"};
constexpr std::string_view kRuleNamesOnNumber[] = {"name+num", "name+DT+num", "callsign+num"};
constexpr int kRulesOnNumber = static_cast<int>(std::size(kRuleNamesOnNumber));

}  // namespace

std::string_view ChannelMatch::RuleName() const {
  return (on_number ? kRuleNamesOnNumber : kRuleNames)[static_cast<int>(rule)];
}

namespace {

const std::vector<ReportColumn>& MatchColumns() {
  static const std::vector<ReportColumn> columns = {
      {"Channel", "Channel", true}, {"PhyProg", "Prog", true},       {"GuideName", "Name", true},
      {"GuideNumber", "No.", false}, {"StaName", "Station", true},  {"StaChannel", "Ch", false},
      {"StnNum", "StnNum", false},  {"Rule", "Rule", true},         {"Others", nullptr, false},
      {"RemapStnNum", nullptr, false}, {"Detail", "Detail", true},
  };
  return columns;
}

// What tells the user which station is meant: its station number, or its
// name when it has none.
std::string_view StationText(int station) {
  return StnNumOf(station).empty() ? std::string_view(StationOf(station).StaName) : StnNumOf(station);
}

// What the user sees of a candidate: that, and its channel.
std::string CandidateText(int station) { return std::string(StationText(station)) + " " + StationOf(station).Channel; }

// What to do: map by hand, choose among several stations, or take this
// station where the remap view suggests another one or none; first of all,
// a station without a number is one that Sage's lineups cannot name.
std::string MatchAdvice(const ChannelMatch& match) {
  if (!match.unusable.empty()) return match.unusable;
  if (match.station == 0) return "map by hand";
  std::string detail;
  if (match.others > 0) {
    detail = "or";
    for (std::size_t k = 0; k < match.named.size(); ++k) {
      detail += (k == 0 ? " " : ", ") + CandidateText(match.named[k]);
    }
    const int rest = match.others - static_cast<int>(match.named.size());
    if (rest > 0) detail += " +" + std::to_string(rest);
  } else if (!match.as_remap) {
    detail = "remap view: " + (match.remap == 0 ? std::string("none") : std::string(StationText(match.remap)));
  }
  if (!StnNumOf(match.station).empty()) return detail;
  const std::string no_number = "no station number in the guide: Sage can't map it";
  return detail.empty() ? no_number : no_number + "; " + detail;
}

}  // namespace

// The advice, after the note that a line Sage skips is no channel.
std::string MatchDetail(const ChannelMatch& match) {
  if (!match.skipped) return MatchAdvice(match);
  if (match.station == 0) return std::string(kSageSkipsLine);
  const std::string detail = MatchAdvice(match);
  return detail.empty() ? std::string(kSageSkipsLine) : std::string(kSageSkipsLine) + "; " + detail;
}

namespace {

void AddMatchRow(Table& table, const ChannelMatch& match) {
  const SageScanData& c = SageScanList[static_cast<std::size_t>(match.channel)];
  const SiliconDustData* p = match.program == 0 ? nullptr : &SiliconDustList[static_cast<std::size_t>(match.program)];
  const Zap2ItData* s = match.station == 0 ? nullptr : &StationOf(match.station);
  const auto program_field = [p](SiliconDustData::Field field) {
    return p == nullptr ? CellValue() : FieldCell(*p, field);
  };
  // The name as scanned, a value when the scan gave one.
  const CellValue name = p == nullptr ? CellValue()
                         : p->given.Has(SiliconDustData::kGuideName) ? CellValue(match.name)
                                                                      : CellValue::NoValue(match.name);
  const auto station_field = [s](Zap2ItData::Field field) { return s == nullptr ? CellValue() : FieldCell(*s, field); };
  // A station the remap view would not suggest, or a line Sage skips, is a
  // conflict to settle.
  const RowMark mark = match.station == 0                                      ? RowMark::Unmatched
                       : match.others > 0 || !match.as_remap || match.skipped ? RowMark::Conflict
                                                                              : RowMark::Clean;
  const std::string channel = SageChannelText(c), phy_prog = SagePhyProg(c);
  table.AddRow({SageReadingCell(c, channel, SageScanData::kChannel), SageReadingCell(c, phy_prog, SageScanData::kPhyProg),
                name, program_field(SiliconDustData::kGuideNumber), station_field(Zap2ItData::kStaName),
                station_field(Zap2ItData::kChannel), station_field(Zap2ItData::kStnNum), match.RuleName(),
                std::to_string(match.others),
                match.remap == 0 ? CellValue() : FieldCell(StationOf(match.remap), Zap2ItData::kStnNum),
                MatchDetail(match)},
               mark);
}

// The summary's counts: one per value of the Rule column, each rule off
// the number followed by the same rule on it.
struct MatchTally {
  std::int64_t by_rule[std::size(kRuleNames)] = {};
  std::int64_t on_number[kRulesOnNumber] = {};
  std::int64_t ambiguous = 0, differ = 0;

  void Count(const ChannelMatch& match) {
    ++(match.on_number ? on_number : by_rule)[static_cast<int>(match.rule)];
    if (match.station != 0 && match.others > 0) ++ambiguous;
    if (!match.as_remap) ++differ;
  }

  std::vector<std::pair<std::string, std::int64_t>> Summary() const {
    std::vector<std::pair<std::string, std::int64_t>> counts = {{"channels", SageScanCount}};
    for (int rule = 0; rule < static_cast<int>(std::size(kRuleNames)); ++rule) {
      counts.emplace_back(kRuleNames[rule], by_rule[rule]);
      if (rule < kRulesOnNumber) counts.emplace_back(kRuleNamesOnNumber[rule], on_number[rule]);
    }
    counts.emplace_back("ambiguous", ambiguous);
    counts.emplace_back("not as remap view", differ);
    return counts;
  }
};

}  // namespace

BuiltView BuildMatchReport(const ViewContext&) {
  BuiltView built;
  built.table = ReportTable(MatchColumns());
  const ChannelMatcher matcher;
  MatchTally tally;
  built.table.ReserveRows(static_cast<std::size_t>(SageScanCount));
  for (int i = 1; i <= SageScanCount; ++i) {
    const ChannelMatch match = matcher.Match(i);
    tally.Count(match);
    AddMatchRow(built.table, match);
  }
  built.table.summary = tally.Summary();
  return built;
}

void PrintMatchReport(const Table& table, TextPane& pane) { PrintReportTable(MatchColumns(), table, pane); }

}  // namespace chanxref
