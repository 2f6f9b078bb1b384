#pragma once
// The fixes view: for one guide provider, what Sage tunes now for each of
// its stations and where the tuner lands with it (core/sage/sage_tuning.h), the
// Sage channel the match report matches to the station, what to do about
// it, and at the end the one line to paste into Sage.properties that makes
// Sage tune every channel it can.
//
// The provider is the one chosen (ViewContext::provider_chosen), else the
// provider of the capture device the loaded .frq is named after
// (core/sage/sage_names.h); without either, or when that device's input has no
// provider, the view refuses and lists the providers with their devices.
// Rows: each station of the provider, in the order the lineup, the physical
// lineup, the lineup overrides and the physical overrides first name it
// (Sage's grammar); then each Sage channel, in scan order, that the match
// report matches to a station the provider does not name. Actions:
//   "keep"          it lands on the channel matched to the station;
//   "set"/"change"  it lands elsewhere or on no channel, and one channel is
//                   matched to the station: a physical override is written
//                   ("change" where the station has one), its value as
//                   ValueLandingOn gives it;
//   "ambiguous"     the channel it lands on, or the one channel matched,
//                   has other candidate stations, or several channels are
//                   matched and it lands on none: nothing is written;
//   "not in lineup" the channel's station is none of the provider's: Sage
//                   drops overrides of stations it does not know;
//   "no channel"    no channel is matched to the station; where only lines
//                   Sage skips are, "Sage skips this line: no phy".
// A line Sage skips (no "phy:") is no channel of any station: the
// channels are those Sage reads, each as it reads it (SageScanData::Sage).
// The summary counts the rows by action, so its counts add up to the rows.
// Stations are compared as Sage compares them, as integers: a guide station
// whose number is no integer is none of a lineup's.
//
// Needs the Zap2It listing, the Sage scan and the properties file.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "core/tables/built_view.h"
#include "core/tables/table_model.h"
#include "core/tables/text_pane.h"

namespace chanxref {

enum class FixAction : std::uint8_t { Keep, Set, Change, Ambiguous, NotInLineup, NoChannel };

// Each action in the order the summary counts them, with its own words (its
// rows' Action cell and its count's name in the summary) and its rows' mark.
struct FixActionName {
  FixAction action;
  std::string_view name;
  RowMark mark;
};
inline constexpr FixActionName kFixActions[] = {
    {FixAction::Keep, "keep", RowMark::Clean},
    {FixAction::Set, "set", RowMark::Fix},
    {FixAction::Change, "change", RowMark::Fix},
    {FixAction::Ambiguous, "ambiguous", RowMark::Conflict},
    {FixAction::NotInLineup, "not in lineup", RowMark::Conflict},
    {FixAction::NoChannel, "no channel", RowMark::Conflict},
};
static_assert([] {
  for (std::size_t i = 0; i < std::size(kFixActions); ++i) {
    if (static_cast<std::size_t>(kFixActions[i].action) != i) return false;
  }
  return true;
}(), "kFixActions lists the actions in their enum order");
inline constexpr const FixActionName& NameOf(FixAction action) { return kFixActions[static_cast<std::size_t>(action)]; }

BuiltView BuildFixesReport(const ViewContext& context);
// The report, then the line to paste and how to apply it.
void PrintFixesReport(const Table& table, TextPane& pane);

}  // namespace chanxref
