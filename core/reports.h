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
// joins), read with its guide name as scanned. The row's virtual number is
// VirtualNumberKey of the program's GuideNumber, or, when that is no
// channel number or there is no program, of the Sage channel's major and
// minor. The name rules relate stations to the program:
//   "name"      the guide name equals a StaName byte for byte;
//   "name+DT"   the program is "16:9", its name does not end in "DT", and
//               name + "DT" equals a StaName (the remap view's renaming
//               rule, evaluated only);
//   "callsign"  NormalizeCallSign of name and StaName are equal.
// Numbers decide first: among the stations that "name", "name+DT" or the
// call sign's family (the same base, any subchannel) relate to the program,
// the first whose channel is the virtual number wins, by the first of
// those rules that has one on it, and the rule reads "<rule>+num". Only
// when none is on it does the first rule that finds a station decide, then
// "number" (a station on the virtual number), else "none". The deciding
// rule's other stations with other station numbers make the row ambiguous:
// its detail lists them ("or STNNUM CHANNEL, ..."). A row whose station is
// not the one the remap view suggests says so ("remap view: STNNUM" or
// "remap view: none"); an unmatched row says "map by hand".
// Needs the three scan and listing files, as the remap view does.
BuiltView BuildMatchReport(const ViewContext& context);
void PrintMatchReport(const Table& table, TextPane& pane);

// Scan comparison: the Sage scan and the tuner scan joined by PhyProg. For
// each Sage channel in list order: "repeated in Sage" at the first of
// several channels with one PhyProg, "only in Sage" when the tuner scan has
// no program with that PhyProg, otherwise its frequency against the first
// such program's: "not a number", "no frequency", "carrier offset" (exactly
// 1,750,000 Hz apart: video carrier against centre frequency) or
// "frequency differs"; equal frequencies give no row. Then for each tuner
// program in list order: "repeated in tuner" and "only in tuner" the same
// way. A Sage channel's frequency is the one its line holds (FrqValue), not
// the Frequency field, which lines without "mod" leave empty. A frequency
// is a whole number of Hz: ASCII digits, at most 18 significant, blanks
// around them allowed. Each finding's detail says what
// to do. Needs the SiliconDust and the Sage scan files.
BuiltView BuildScanDiffReport(const ViewContext& context);
void PrintScanDiffReport(const Table& table, TextPane& pane);

// Lineup audit of the context's provider, reading its three texts as the
// lineup view does (stations found ignoring case, a later entry replacing
// an earlier value) and its unavailable list from the first of the
// context's data sources with that provider id. Its title names the
// provider and that data source. Findings, in this order, each in station
// order, each with what to do:
//   "not in listing"   a station that no Zap2It record has as StnNum;
//   "unavailable"      an unavailable station with a non-empty lineup,
//                      override or physical override value;
//   "useless override" an override value equal to the station's lineup value;
//   "shared number"    one channel number ("&" parts of the override, or
//                      else of the lineup value) given to two or more
//                      stations: one row per station, grouped by number;
//   "several numbers"  a lineup value with "&" (how cable lineups list a
//                      channel twice) whose numbers are another station's
//                      too, or whose override is on none of them.
// Needs the Zap2It listing and the properties file.
BuiltView BuildAuditReport(const ViewContext& context);
void PrintAuditReport(const Table& table, TextPane& pane);

}  // namespace chanxref
