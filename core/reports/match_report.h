#pragma once
// The match report: one row per Sage scan channel, in list order, saying
// which Zap2It station it matched, by which rule, and what to check. It only
// reads: no renaming pass, no change to any record, list, table or flag, and
// the programs are read with their names as scanned, so what ran before it
// never changes it.
//
// A channel is read as Sage reads its line (SageScanData::Sage): its
// Channel and PhyProg are Sage's "phy-major-minor" and "phy-prog", and only
// a line Sage skips (no "phy:") shows its own texts. The program is the
// first SiliconDust record with that PhyProg. The row's virtual number is
// VirtualNumberKey of the program's GuideNumber, or, when that is no
// channel number or there is no program, of the major and minor Sage reads.
// The name rules relate stations to the program, and never a program or a
// station without a name (none given, or an empty one):
//   "name"      the guide name equals a StaName byte for byte;
//   "name+DT"   the remap view's renaming rule (TakesDTName), evaluated
//               only: name + "DT" equals a StaName;
//   "callsign"  NormalizeCallSign of name and StaName are equal.
// Numbers decide first: among the stations that "name", "name+DT" or the
// call sign's family (the same base, any subchannel) relate to the program,
// the first whose channel is the virtual number wins, by the first of
// those rules that has one on it, and the rule reads "<rule>+num". Only
// when none is on it does the first rule that finds a station decide, then
// "number" (a station on the virtual number), else "none". The deciding
// rule's other stations make the row ambiguous: those with other station
// numbers, and every other one without a number (a guide whose ids carry
// no station numbers, or that lists a channel twice, once as "UNK"); its
// detail lists them ("or STNNUM CHANNEL, ...", the name for a station
// without a number). A row whose station is not the one the remap view
// suggests says so ("remap view: STNNUM" or "remap view: none"); an
// unmatched row says "map by hand". A station without a number is one no
// lineup of Sage's names, and the detail says so first. A line Sage skips
// is no channel Sage tunes: its detail starts "Sage skips this line: no
// phy", which stands alone where no station matched. A program that a
// tuner's channel list marks copy-protected or ATSC 3.0, which Sage cannot
// record or tune, matches no station: the detail says why instead.
// The remap view's station is found as that view joins: by the line's own
// PhyProg text and by names as they are, names that are none included.
// Needs the three scan and listing files, as the remap view does.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/tables/built_view.h"
#include "core/tables/table_model.h"
#include "core/tables/text_pane.h"

namespace chanxref {

enum class MatchRule { Name, NameDT, CallSign, Number, None };

// How one Sage channel matched. Record numbers count from 1; 0 is none.
struct ChannelMatch {
  int channel = 0;              // Sage scan record
  bool skipped = false;         // Sage skips its line: it has no "phy:"
  int program = 0;              // SiliconDust record of its PhyProg
  std::string_view name;        // the program's guide name as scanned
  int station = 0;              // the Zap2It station matched
  MatchRule rule = MatchRule::None;
  bool on_number = false;       // the station is on the virtual number ("+num")
  int others = 0;               // the deciding rule's other stations (see above)
  std::vector<int> named;       // the first few of them, as the detail names them
  int remap = 0;                // the station the remap view suggests
  bool as_remap = false;        // the match is that station, or both are none
  // Why the program cannot be Sage's channel ("copy-protected: Sage cannot
  // record it"), and the station it would have matched; empty and 0 for a
  // program Sage can use.
  std::string unusable;
  int unusable_station = 0;

  // "name", ..., "none", with "+num" when on the number.
  std::string_view RuleName() const;
};

// Matches the loaded Sage channels, reading the lists as they stand when it
// is made; they must not change while it is used.
class ChannelMatcher {
 public:
  ChannelMatcher();
  ~ChannelMatcher();
  ChannelMatch Match(int channel) const;

 private:
  struct Indexes;
  std::unique_ptr<const Indexes> indexes_;
};

// What to check about a match, as the row's detail says it: "map by hand",
// the other candidates ("or STNNUM CHANNEL, ..."), or the remap view's
// other station; empty when there is nothing to check.
std::string MatchDetail(const ChannelMatch& match);

BuiltView BuildMatchReport(const ViewContext& context);
void PrintMatchReport(const Table& table, TextPane& pane);

}  // namespace chanxref
