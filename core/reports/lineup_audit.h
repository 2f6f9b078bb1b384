#pragma once
// The lineup audit: what in a provider's lineup needs attention. It reads
// the context provider's three texts as the lineup view does (stations found
// ignoring case, a later entry replacing an earlier value; ReadProviderLineup)
// and its unavailable list from the first of the context's data sources with
// that provider id, and changes nothing. Its title names the provider and
// that data source. Findings, in this order, each in station order, each
// with what to do:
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

#include "core/tables/built_view.h"
#include "core/tables/table_model.h"
#include "core/tables/text_pane.h"

namespace chanxref {

BuiltView BuildAuditReport(const ViewContext& context);
void PrintAuditReport(const Table& table, TextPane& pane);

}  // namespace chanxref
