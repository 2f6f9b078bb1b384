// ParseLineupString, the sort keys and the integer conversion on any bytes.
// The input is up to four parts split at "\x1d\x1d\x1d": the lineup, the
// lineup overrides and the physical overrides of one provider, then free
// text whose pieces (split at ";" and at line ends) are converted as keys.
// Every cell and station the parse gives is converted too.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/errors.h"
#include "core/tables/lineup.h"
#include "core/text/name_list.h"
#include "core/state/state.h"
#include "core/tables/sort_keys.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/reference.h"

namespace {

using namespace chanxref;

// Runs one real key function and holds it to the model. A ConvertError's text must be the model's
// message for the failing text, and the error box must add exactly a final period; a success must
// give the model's value.
template <typename Real>
void CheckKey(Real real, const ref::Key& expected, std::string_view text, const char* name) {
  std::string message;
  std::int32_t value = 0;
  try {
    value = real(text);
  } catch (const ConvertError& error) {
    message = error.Text();
    FUZZ_CHECK(ErrorBoxText(error) == message + ".", "the error box text of " + fuzz::Quote(message));
  }
  const std::string what = std::string(name) + "(" + fuzz::Quote(text) + ")";
  // The failing text may be only a piece of the input: DashKey on "x-1" fails on "x".
  if (expected.failed) {
    FUZZ_CHECK(message == "'" + *expected.failed + "' is not a valid integer value",
               what + " gave " + (message.empty() ? std::to_string(value) : fuzz::Quote(message)) +
                   ", expected the error for " + fuzz::Quote(*expected.failed));
  } else {
    FUZZ_CHECK(message.empty() && value == expected.value,
               what + " gave " + (message.empty() ? std::to_string(value) : fuzz::Quote(message)) +
                   ", expected " + std::to_string(expected.value));
  }
}

// The StrToInt model yields only a value, so its failure is stated here with the whole text as the
// failing part.
void CheckKeys(std::string_view text) {
  const auto expected = ref::StrToInt(text);
  CheckKey(StrToInt, ref::Key{expected.value_or(0), expected ? std::nullopt : std::optional<std::string>(text)},
           text, "StrToInt");
  CheckKey(DashKey, ref::DashKey(text), text, "DashKey");
  CheckKey(AmpersandKey, ref::AmpersandKey(text), text, "AmpersandKey");
}

// Checks the whole text, then each piece between ";" or line ends, including the empty one after a
// trailing separator: "1;2\n" checks "1;2\n", "1", "2" and "".
void CheckPieces(std::string_view text) {
  CheckKeys(text);
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ';' || text[i] == '\n') {
      CheckKeys(text.substr(start, i - start));
      start = i + 1;
    }
  }
}

}  // namespace

// State is reset before the parse and after the checks, so no input sees stations left by another.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> parts =
      fuzz::SplitParts(std::string_view(reinterpret_cast<const char*>(data), size), 4);
  ResetState();
  std::vector<std::string> stations;
  std::vector<std::vector<std::string>> cells;
  for (int column = 1; column <= 3; ++column) {
    const std::string_view text = parts[static_cast<std::size_t>(column - 1)];
    // Both parsers get the columns in the same order, because a station first met in a later
    // column adds its row at that point.
    ParseLineupString(text, column);
    ref::ParseLineup(text, column, stations, cells);
  }
  FUZZ_CHECK(StationList.Count() == static_cast<int>(stations.size()),
             "StationList has " + std::to_string(StationList.Count()) + " entries, expected " +
                 std::to_string(stations.size()));
  for (int r = 0; r < StationList.Count(); ++r) {
    const auto row = static_cast<std::size_t>(r);
    FUZZ_CHECK(StationList.Entry(r) == stations[row], "station " + std::to_string(r) + " is " +
                                                          fuzz::Quote(StationList.Entry(r)) + ", expected " +
                                                          fuzz::Quote(stations[row]));
    // The model matches keys ignoring case, so stations are distinct that way and each must be
    // found at its own row.
    FUZZ_CHECK(StationList.Find(stations[row]) == r, "station " + std::to_string(r) + " is not found at its row");
    for (int column = 1; column <= 3; ++column) {
      // Model rows have 7 slots indexed by column directly; slot 0 is not used here.
      const std::string& cell = cells[row][static_cast<std::size_t>(column)];
      FUZZ_CHECK(LineupTable.Get(column, r) == cell,
                 "cell (" + std::to_string(column) + ", " + std::to_string(r) + ") is " +
                     fuzz::Quote(LineupTable.Get(column, r)) + ", expected " + fuzz::Quote(cell));
      CheckKeys(cell);
    }
    CheckKeys(stations[row]);
  }
  CheckPieces(parts[3]);
  ResetState();
  return 0;
}
