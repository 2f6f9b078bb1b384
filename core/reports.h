#pragma once
// Three reports beyond the four tables: why each Sage channel matched a
// Zap2It station (match report), where the two scans disagree (scan
// comparison) and what in a provider's lineup is stale (lineup audit).
//
// They only read: no renaming pass, no change to any record, list, table or
// flag, and no use of CurrentLine or of the lineup view's working state. Like
// the views they are built once and printed through a TextPane (a header, a
// dash line, one row per finding with its trailing blanks cut, an empty line
// and a summary line of counts), and refuse with a notice when an input they
// need is not loaded. Every lookup is hashed: a report is linear in its
// inputs.

#include "core/table_model.h"
#include "core/text_pane.h"
#include "core/view_list.h"

namespace chanxref {

// Match report: one row per Sage scan channel, in list order. The program is
// the first SiliconDust record with the channel's PhyProg (as the remap view
// joins); the station is found by the first of these rules that finds one:
//   "name"      the program's GuideName equals a StaName byte for byte;
//   "name+DT"   the program is "16:9", its GuideName does not end in "DT",
//               and GuideName + "DT" equals a StaName (the remap view's
//               renaming rule, evaluated only);
//   "callsign"  NormalizeCallSign of GuideName and StaName are equal;
//   "number"    the row's virtual number equals VirtualNumberKey of the
//               station's Channel;
//   "none"      no rule found a station.
// The row's virtual number is VirtualNumberKey of the program's GuideNumber,
// or, when that is no channel number or there is no program, of the Sage
// channel's major and minor. The row shows the best station the deciding
// rule found: the first in list order whose Channel is the virtual number,
// else the first in list order; and how many other distinct stations (by
// StnNum) the rule found: more than none marks the row "ambiguous". Joins
// that find nothing show the placeholder.
// Needs the three scan and listing files, as the remap view does.
BuiltView BuildMatchReport(const ViewContext& context);
void PrintMatchReport(const Table& table, TextPane& pane);

// Scan comparison: the Sage scan and the SiliconDust scan joined by PhyProg.
// For each Sage channel in list order: "repeated in Sage" at the first of
// several channels with one PhyProg, "only in Sage" when the SiliconDust
// scan has no program with that PhyProg, otherwise its frequency against the
// first such program's: "not a number", "no frequency" (an empty value, as
// Sage writes for over-the-air channels), "carrier offset" (exactly
// 1,750,000 Hz apart: video carrier against centre frequency) or "frequency
// differs"; equal frequencies give no row. Then for each SiliconDust program in list
// order: "repeated in HD-HR" and "only in HD-HR" the same way. A frequency is
// a whole number of Hz: ASCII digits, at most 18 significant, blanks around
// them allowed. Needs the SiliconDust and the Sage scan files.
BuiltView BuildScanDiffReport(const ViewContext& context);
void PrintScanDiffReport(const Table& table, TextPane& pane);

// Lineup audit of the context's provider, reading its three texts as the
// lineup view does (stations found ignoring case, a later entry replacing
// an earlier value) and its unavailable list from the first of the
// context's data sources with that provider id. Findings, in this order, each in station order:
//   "not in listing"     a station that no Zap2It record has as StnNum;
//   "unavailable mapped" an unavailable station with a non-empty lineup,
//                        override or physical override value;
//   "useless override"   an override value equal to the station's lineup value;
//   "shared number"      one channel number ("&" parts of the override, or
//                        else of the lineup value) given to two or more
//                        stations: one row per station, grouped by number;
//   "several numbers"    a lineup or override value with "&".
// Like the lineup view it tests no loaded flag and never refuses.
BuiltView BuildAuditReport(const ViewContext& context);
void PrintAuditReport(const Table& table, TextPane& pane);

}  // namespace chanxref
