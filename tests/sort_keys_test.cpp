// The lineup's sort keys and the integer conversion under them. A text that
// is not an integer must fail with exactly the text that was converted, since
// that text is what the user sees in the error box.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <variant>

#include "core/text/errors.h"
#include "core/state/state.h"
#include "core/tables/sort_keys.h"
#include "tests/test_util.h"

namespace chanxref {
namespace {

// The int32 bounds: the widest texts that still convert, and the key a dash key gives with no dash
// or an ampersand key gives on empty text.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Either the key or the text that the conversion error names.
struct Failed {
  // Only the part that was converted, so for a dash key it is the text before the first dash, not
  // the whole input.
  std::string text;
};
using Outcome = std::variant<std::int32_t, Failed>;

struct KeyCase {
  std::string input;
  Outcome expected;
};

// Turns a key and an error into one string, so a single EXPECT_EQ compares either kind;
// Failed{"x"} becomes "'x' is not a valid integer value".
std::string Describe(const Outcome& outcome) {
  if (const auto* value = std::get_if<std::int32_t>(&outcome)) return std::to_string(*value);
  return "'" + std::get<Failed>(outcome).text + "' is not a valid integer value";
}

template <typename Key>
void ExpectKeys(Key key, const std::vector<KeyCase>& cases) {
  // A key that returns is compared through Describe, a thrown ConvertError by its message, so a
  // value where an error was expected, or the reverse, still fails the case.
  for (const KeyCase& c : cases) {
    // The brackets make leading and trailing blanks in the input visible in a failure.
    SCOPED_TRACE("input [" + c.input + "]");
    try {
      EXPECT_EQ(Describe(Outcome(key(c.input))), Describe(c.expected));
    } catch (const ConvertError& error) {
      EXPECT_EQ(std::string(error.what()), Describe(c.expected));
    }
  }
}

class IntConvertTest : public test::StateTest {};

// Hex takes three prefixes ($, x, 0x) and fills 32 bits before reading them as signed, so
// $80000000 gives kMin and $FFFFFFFF gives -1; only spaces may lead, a sign only goes before
// decimal digits, and nothing may trail.
TEST_F(IntConvertTest, AcceptsBlanksThenDecimalOrHexAndNothingMore) {
  ExpectKeys(StrToInt, {
      {"0", 0},
      {"7", 7},
      {"-7", -7},
      {"+7", 7},
      {"-0", 0},
      {"   42", 42},
      {"000000000000000000012", 12},
      {"2147483647", kMax},
      {"-2147483648", kMin},
      {"$1F", 31},
      {"$1f", 31},
      {"x10", 16},
      {"X10", 16},
      {"0x10", 16},
      {"0XaB", 171},
      {"  $A", 10},
      {"$7FFFFFFF", kMax},
      {"$80000000", kMin},
      {"$FFFFFFFF", -1},
      {"0x00000000000FF", 255},  // leading zeros are not significant digits
      {"$000000000", 0},
      {"", Failed{""}},
      {" ", Failed{" "}},
      {"+", Failed{"+"}},
      {"-", Failed{"-"}},
      {"12 ", Failed{"12 "}},
      {"1 2", Failed{"1 2"}},
      {"\t12", Failed{"\t12"}},
      {"\xA0" "12", Failed{"\xA0" "12"}},
      {"12\n", Failed{"12\n"}},
      {"2147483648", Failed{"2147483648"}},
      {"-2147483649", Failed{"-2147483649"}},
      {"99999999999999999999999", Failed{"99999999999999999999999"}},
      {"1.0", Failed{"1.0"}},
      {"1e3", Failed{"1e3"}},
      {"$", Failed{"$"}},
      {"x", Failed{"x"}},
      {"0x", Failed{"0x"}},
      {"$G", Failed{"$G"}},
      {"0x 5", Failed{"0x 5"}},
      {"$100000000", Failed{"$100000000"}},
      {"0xFFFFFFFFF", Failed{"0xFFFFFFFFF"}},
      {"-$5", Failed{"-$5"}},
      {"+0x5", Failed{"+0x5"}},
      {"$-5", Failed{"$-5"}},
      {"00x5", Failed{"00x5"}},
      {"0b101", Failed{"0b101"}},
      {"5x", Failed{"5x"}},
  });
}

// Text with no dash gives kMax, so "-5" fails naming the empty text before its dash.
TEST_F(IntConvertTest, DashKeyConvertsTheTextBeforeTheFirstDash) {
  ExpectKeys(DashKey, {
      {"", kMax},
      {"7", kMax},
      {"abc", kMax},
      {"7-1", 7},
      {"12-3-4", 12},
      {" 7-1", 7},
      {"$A-3", 10},
      {"-5", Failed{""}},
      {"--", Failed{""}},
      {"7 -1", Failed{"7 "}},
      {"x-1", Failed{"x"}},
  });
}

TEST_F(IntConvertTest, AmpersandKeyTakesTheSmallerPartBeforeFailingOnTheFirst) {
  // Longer than 256, so the error text shows the cut: exactly the first 256 ones.
  const std::string ones(300, '1');
  // The text is split at its first "&" only, so "5&3&1" fails on "3&1"; 255 zeros plus "3" fill
  // the 256 characters read, and the trailing "junk" is dropped.
  ExpectKeys(AmpersandKey, {
      {"", kMax},
      {"5", 5},
      {"5&3", 3},
      {"3&5", 3},
      {"-2&-9", -9},
      {"$10&17", 16},
      {"abc", Failed{"abc"}},
      {" ", Failed{" "}},
      {"&", Failed{""}},
      {"5&", Failed{""}},
      {"&5", Failed{""}},
      {"x&y", Failed{"x"}},
      {"5&y", Failed{"y"}},
      {"5&3&1", Failed{"3&1"}},
      {"5& 7 ", Failed{" 7 "}},
      // Only 256 characters after the "&" are converted.
      {"5&" + std::string(255, '0') + "3junk", 3},
      {"5&" + ones, Failed{ones.substr(0, 256)}},
  });
}

}  // namespace
}  // namespace chanxref
