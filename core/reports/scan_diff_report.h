#pragma once
// The scan comparison: where Sage's scan and the tuner scan disagree, the
// two joined by PhyProg. For each Sage channel in list order: "repeated in
// Sage" at the first of several channels with one PhyProg, "only in Sage"
// when the tuner scan has no program with that PhyProg, otherwise its
// frequency against the first such program's: "not a number", "no
// frequency", "carrier offset" (exactly 1,750,000 Hz apart: video carrier
// against centre frequency) or "frequency differs"; equal frequencies give
// no row. Then for each tuner program in list order: "repeated in tuner" and
// "only in tuner" the same way. A Sage channel's frequency is the one its
// line holds (FrqValue), not the Frequency field, which lines without "mod"
// leave empty. A Sage channel is read as Sage reads its line: its PhyProg
// and Channel are Sage's "phy-prog" and "phy-major-minor", and only a line
// Sage skips (no "phy:") is joined and shown by its own texts. A frequency is a whole number of Hz: ASCII digits, at most 18
// significant, blanks around them allowed. Each finding's detail says what
// to do. It only reads, and reads the programs' names as scanned. Needs the
// SiliconDust and the Sage scan files.

#include "core/tables/built_view.h"
#include "core/tables/table_model.h"
#include "core/tables/text_pane.h"

namespace chanxref {

BuiltView BuildScanDiffReport(const ViewContext& context);
void PrintScanDiffReport(const Table& table, TextPane& pane);

}  // namespace chanxref
