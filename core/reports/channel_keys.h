#pragma once
// The keys the match report compares names and channel numbers by, the
// grammar of a channel number, a Sage channel as the reports read it, and
// the remap view's renaming rule.

#include <string>
#include <string_view>

#include "core/state/records.h"
#include "core/tables/table_model.h"
#include "core/text/text.h"

namespace chanxref {

// A call sign reduced for comparison: ASCII letters upper-cased; blanks, "-",
// "_" and "." removed; then one trailing suffix DT, HD, LD, CD, SD or TV
// removed when at least three characters stay before it, with the digits
// that follow the suffix kept apart as the subchannel. KCBS-DT, kcbs dt and
// KCBS give {"KCBS", ""}; WJLPDT1 gives {"WJLP", "1"}; HBOHD gives {"HBO", ""}
// but HBOHDP stays {"HBOHDP", ""}, and WUTV stays {"WUTV", ""}. An empty base
// means the name has no call sign and matches nothing.
struct CallSign {
  std::string base;
  std::string subchannel;
  bool operator==(const CallSign&) const = default;
};
CallSign NormalizeCallSign(std::string_view name);

// A channel number: groups of ASCII digits separated by single ".", "-" or
// blanks. Calls group(digits) for each group of `number`, its leading zeros
// dropped (a group of zeros keeps one), and returns true; for a text that is
// no channel number it returns false, having called it for the groups
// before the fault.
template <typename Group>
bool ForEachNumberGroup(std::string_view number, Group group) {
  std::size_t i = 0;
  for (;;) {
    const std::size_t start = i;
    while (i < number.size() && IsDigit(number[i])) ++i;
    if (i == start) return false;
    std::string_view digits = number.substr(start, i - start);
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    group(digits);
    if (i == number.size()) return true;
    if (number[i] != '.' && number[i] != '-' && number[i] != ' ') return false;
    ++i;
  }
}

// A channel number reduced for comparison: blanks around the whole allowed,
// groups joined by ".". So "25.1", "25-1" and "25 1" all give "25.1", and
// "702" gives "702". The empty text when the text is no channel number.
std::string VirtualNumberKey(std::string_view text);

// A Sage scan channel as the reports read it: Sage's own reading of its
// line, "phy-major-minor" and "phy-prog", or the line's own texts where
// Sage skips the line (it has no "phy:"); and its virtual number, the major
// and minor number Sage reads, as VirtualNumberKey gives it.
std::string SageChannelText(const SageScanData& channel);
std::string SagePhyProg(const SageScanData& channel);
std::string SageVirtualNumber(const SageScanData& channel);
inline constexpr std::string_view kSageSkipsLine = "Sage skips this line: no phy";
// The cell of one of those: `reading` (SageChannelText or SagePhyProg of
// the channel), or where Sage skips the line, the line's own field.
CellValue SageReadingCell(const SageScanData& channel, const std::string& reading, SageScanData::Field field);

// The remap view's renaming rule: a widescreen program ("16:9") whose name
// does not end in "DT" takes the name + "DT" when the listing has a station
// of that name.
bool TakesDTName(std::string_view aspect, std::string_view name);
inline constexpr std::string_view kDTSuffix = "DT";

}  // namespace chanxref
