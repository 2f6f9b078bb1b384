#pragma once
// Sage's lineup strings: a provider's lineups and overrides hold one
// "station,value;" entry after another ("10098,2&702;11164,4;"). One walker
// reads them, in two readings:
//
// - Sage's own (kSageLineupGrammar), which the tuning rules follow: the text
//   split at ";", each piece cut at its first ",", and a piece Sage cannot
//   use skipped;
// - the lineup view's (kLineupViewGrammar), which the lineup view and its
//   audit print: the text before the first "," is a station and the text up
//   to the first ";" its value, and the next entry starts after that ";".
//
// On well-formed text the two give the same entries. Each field of
// LineupGrammar is one place where they part; Sage's reading sets none.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace chanxref {

// A Java int, as Integer.parseInt reads it: an optional sign and decimal
// digits, within 32 bits; nullopt for any other text.
std::optional<std::int32_t> SageInteger(std::string_view text);

struct LineupGrammar {
  // A piece without ",": Sage skips it; the view takes the text up to the
  // next "," as a station, over the ";"s on the way, with an empty value
  // (";101,5;" names the station ";101", and "101;102,5;" "101;102").
  bool station_runs_to_next_comma = false;
  // The last entry, with no ";" after it: Sage reads it as any other; the
  // view gives it an empty value ("10,5" maps 10 to "").
  bool unended_entry_has_no_value = false;
  // A piece with its "," first: Sage skips it; the view keeps the empty
  // station.
  bool keeps_empty_station = false;
  // A piece with its "," last: Sage skips it; the view keeps the station
  // with an empty value.
  bool keeps_empty_value = false;
  // Sage's stations are Java ints: a piece whose station is none is
  // skipped, and "0101" is station 101. The view's stations are texts, which
  // it compares ignoring case ("A5" and "a5" are one station).
  bool text_stations = false;
};

inline constexpr LineupGrammar kSageLineupGrammar{};
inline constexpr LineupGrammar kLineupViewGrammar{
    .station_runs_to_next_comma = true,
    .unended_entry_has_no_value = true,
    .keeps_empty_station = true,
    .keeps_empty_value = true,
    .text_stations = true,
};

// One entry as read: texts point into the string.
struct LineupEntry {
  std::string_view station;
  std::string_view value;
  std::int32_t number = 0;  // the station as an integer; 0 with text stations
};

// Calls use(entry) for each entry of `text` in order, as `grammar` reads
// them. A station named twice is met twice: which entry counts is the
// caller's business.
template <typename Use>
void ForEachLineupEntry(std::string_view text, const LineupGrammar& grammar, Use use) {
  constexpr std::size_t npos = std::string_view::npos;
  std::string_view rest = text;
  for (;;) {
    const std::size_t end = rest.find(';');
    const std::string_view piece = rest.substr(0, end);
    const std::size_t comma = (grammar.station_runs_to_next_comma ? rest : piece).find(',');
    // With the station running on, no "," left means no entry left.
    if (comma == npos && grammar.station_runs_to_next_comma) return;
    if (comma != npos) {
      LineupEntry entry{rest.substr(0, comma), {}, 0};
      if (comma < piece.size() && !(end == npos && grammar.unended_entry_has_no_value)) {
        entry.value = piece.substr(comma + 1);
      }
      bool kept = (grammar.keeps_empty_station || !entry.station.empty()) &&
                  (grammar.keeps_empty_value || !entry.value.empty());
      if (kept && !grammar.text_stations) {
        const std::optional<std::int32_t> number = SageInteger(entry.station);
        kept = number.has_value();
        entry.number = number.value_or(0);
      }
      if (kept) use(entry);
    }
    if (end == npos) return;
    rest.remove_prefix(end + 1);
  }
}

}  // namespace chanxref
