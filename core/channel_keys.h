#pragma once
// The keys the match report compares names and channel numbers by.

#include <string>
#include <string_view>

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

// A channel number reduced for comparison: groups of ASCII digits separated
// by single ".", "-" or blanks, blanks around the whole allowed; leading
// zeros of a group dropped; groups joined by ".". So "25.1", "25-1" and
// "25 1" all give "25.1", and "702" gives "702". The empty text when the
// text is no channel number.
std::string VirtualNumberKey(std::string_view text);

}  // namespace chanxref
