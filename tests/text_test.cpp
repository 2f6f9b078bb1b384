// Position-of, copy and TextBetween: every reader cuts its fields with these,
// so their edge rules (0 for absent, empty copies, start below 1) decide
// what the readers store.

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/reading/input_file.h"
#include "core/state/state.h"
#include "core/text/text.h"
#include "tests/test_util.h"

using namespace std::string_literals;

namespace chanxref {
namespace {

class TextTest : public test::StateTest {};

TEST_F(TextTest, PosFindsTheFirstOccurrenceFromOne) {
  struct Case {
    std::string pattern, text;
    std::int64_t expected;
  };
  const Case cases[] = {
      {"b", "abc", 2},
      {"abc", "abc", 1},
      {"c", "abcabc", 3},
      {"bc", "abcabc", 2},
      {"abcd", "abc", 0},
      {"x", "abc", 0},
      {"", "abc", 0},
      {"a", "", 0},
      {"", "", 0},
      {"B", "abc", 0},
      {"\0"s, "a\0b"s, 2},
      {"\xE9", "caf\xE9", 4},
      {"aab", "aaab", 2},
      {"aa", "aaa", 1},
      {"ba", "aaaba", 4},
      {"Qx Q", "Q Qx Q", 3},
      {" frq", "phy:15 frq: frq", 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Pos(c.pattern, c.text), c.expected) << "pattern '" << c.pattern << "' in '" << c.text << "'";
    EXPECT_EQ(FixedPos(c.pattern, c.text), c.expected) << "fixed: pattern '" << c.pattern << "' in '" << c.text << "'";
  }
}

// Any search strategy must find the leftmost match: compare with a plain
// search on many small texts over a few bytes, so that near-matches abound.
TEST_F(TextTest, PosAgreesWithAPlainSearch) {
  std::mt19937 random(20261215);
  const std::string bytes = "ab \"=\0\xFF\x1a"s;
  auto draw = [&](std::size_t max) {
    std::string text(random() % (max + 1), ' ');
    for (char& c : text) c = bytes[random() % bytes.size()];
    return text;
  };
  for (int i = 0; i < 20000; ++i) {
    const std::string pattern = draw(5);
    const std::string text = draw(40);
    const auto at = text.find(pattern);
    const std::int64_t expected =
        pattern.empty() || text.empty() || at == std::string::npos ? 0 : static_cast<std::int64_t>(at) + 1;
    ASSERT_EQ(Pos(pattern, text), expected) << i;
  }
}

// The one-pass search of several markers must give what Pos gives for each:
// markers sharing first bytes, overlapping, empty, longer than the text,
// and texts long enough to be scanned in blocks with a short tail.
TEST_F(TextTest, MarkerSetAgreesWithPos) {
  std::mt19937 random(20261216);
  const std::string bytes = "ab :\0\xFF"s;
  auto draw = [&](std::size_t max) {
    std::string text(random() % (max + 1), ' ');
    for (char& c : text) c = bytes[random() % bytes.size()];
    return text;
  };
  for (int set = 0; set < 300; ++set) {
    std::vector<std::string> markers;
    const std::size_t count = 1 + random() % 10;
    for (std::size_t m = 0; m < count; ++m) markers.push_back(draw(4));
    std::vector<std::string_view> views(markers.begin(), markers.end());
    MarkerSet finder(views);
    std::vector<std::int64_t> found(markers.size());
    for (int t = 0; t < 50; ++t) {
      const std::string text = draw(t % 2 == 0 ? 20 : 70);
      finder.Find(text, found.data());
      for (std::size_t m = 0; m < markers.size(); ++m) {
        ASSERT_EQ(found[m], Pos(markers[m], text)) << "marker '" << markers[m] << "' in '" << text << "'";
      }
    }
  }
  // The Sage scan markers on a real line.
  const MarkerSet scan{"phy:", " frq", "major:", " minor", "minor:", " prog", "prog:", " phy", "frq:", " mod"};
  const std::string line = "CH:7 major:7 minor:1 prog:3 phy:7 frq:57000000 mod:11 ctrl:1";
  std::int64_t at[10];
  scan.Find(line, at);
  EXPECT_EQ(std::vector<std::int64_t>(at, at + 10),
            (std::vector<std::int64_t>{29, 34, 6, 13, 14, 21, 22, 28, 35, 47}));
}

// The masks of a short text, taken sixteen bytes at a time, must be the
// plain loop's at every length and offset, with the bytes that follow the
// text (read by the blocks) left out.
TEST_F(TextTest, ShortTextByteMasksAgreeWithThePlainLoop) {
  const std::string padded = "</a>x/" + std::string(16, '<');
  const auto fixed = ShortTextByteMasks(std::string_view(padded.data(), 6), {'<', '>', '/'});
  EXPECT_EQ(fixed, (std::array<std::uint64_t, 3>{0b1, 0b1000, 0b100010}));

  std::mt19937 random(20261217);
  const std::string bytes = "<>/a\0\xFF"s;
  std::string buffer(16 + kShortText + 16, ' ');
  for (int i = 0; i < 20000; ++i) {
    for (char& c : buffer) c = bytes[random() % bytes.size()];
    const std::string_view text(buffer.data() + random() % 16, random() % kShortText);
    ASSERT_EQ(ShortTextByteMasks(text, {'<', '>', '/'}), ShortTextByteMasksPlain(text, {'<', '>', '/'}))
        << i << " '" << text << "'";
  }
}

TEST_F(TextTest, CopyClampsStartAndCount) {
  struct Case {
    std::string text;
    std::int64_t start, count;
    std::string expected;
  };
  const Case cases[] = {
      {"abcdef", 1, 2, "ab"},
      {"abcdef", 3, 2, "cd"},
      {"abcdef", 0, 2, "ab"},
      {"abcdef", -5, 2, "ab"},
      {"abcdef", INT64_MIN, 3, "abc"},
      {"abcdef", 6, 1, "f"},
      {"abcdef", 7, 1, ""},
      {"abcdef", INT64_MAX, 1, ""},
      {"abcdef", 3, 0, ""},
      {"abcdef", 3, -1, ""},
      {"abcdef", 4, 100, "def"},
      {"abcdef", 2, INT64_MAX, "bcdef"},
      {"", 1, 1, ""},
      {"a\0b"s, 2, 2, "\0b"s},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Copy(c.text, c.start, c.count), c.expected) << c.text << " from " << c.start << " count " << c.count;
  }
}

TEST_F(TextTest, TextBetweenCutsBetweenTheFirstMarkersOfTheWholeLine) {
  struct Case {
    const char* why;
    std::string line, open, close, expected;
  };
  const Case cases[] = {
      {"plain element", "<a>val</a>", ">", "</", "val"},
      // s = length of the opening marker (4), e = 30: characters 4 to 29.
      {"opening marker absent", "abcdefghijklmnopqrstuvwxyz0123", "QQQQ", "3", "defghijklmnopqrstuvwxyz012"},
      {"closing marker absent", "<a>val", ">", "</", ""},
      {"closing marker inside the opening one", "x<y>z", "<y>", "y", ""},
      {"closing marker right after the opening one", "<>", "<", ">", ""},
      {"first closing marker before the opening one", "x]<v>y]", "<v>", "]", ""},
      {"only first occurrences count", "<a>1</a><b>2</b>", ">", "</", "1"},
      {"markers overlap the value's bytes", "a>b>c</d", ">", "</", "b>c"},
      {"empty line", "", "<", ">", ""},
      {"bytes kept as they are", "<v>\0\xFF\n</v>"s, ">", "</", "\0\xFF\n"s},
  };
  for (const Case& c : cases) {
    CurrentLine = c.line;
    EXPECT_EQ(TextBetween(c.open, c.close), c.expected) << c.why;
    EXPECT_EQ(CurrentLine, c.line) << c.why << ": the line must not change";
  }
}

// "%Ns" pads on the left, "%-Ns" on the right, and never cuts a value.
TEST_F(TextTest, RowFormatPadsWithoutCutting) {
  const RowFormat row("%4s|%-4s|%s%%");
  EXPECT_EQ(row.ItemCount(), 3u);
  EXPECT_EQ(row({"a", "b", "c"}), "   a|b   |c%");
  EXPECT_EQ(row({"abcdef", "ghijkl", ""}), "abcdef|ghijkl|%");
  EXPECT_EQ(row({"\0\xE9"s, "", "x"}), "  \0\xE9"s + "|    |x%");
  EXPECT_THROW(row({"a"}), std::invalid_argument);
  EXPECT_THROW(RowFormat("%d"), std::invalid_argument);
}

// The error box adds "." when the last byte sorts after "." (unsigned).
TEST_F(TextTest, WithFullStopFollowsTheByteOrderOfTheLastCharacter) {
  EXPECT_EQ(WithFullStop("Not a regular file"), "Not a regular file.");
  EXPECT_EQ(WithFullStop("done."), "done.");
  EXPECT_EQ(WithFullStop("what!"), "what!");
  EXPECT_EQ(WithFullStop("-"), "-");
  EXPECT_EQ(WithFullStop("a/"), "a/.");
  EXPECT_EQ(WithFullStop("caf\xE9"), "caf\xE9.");
  EXPECT_EQ(WithFullStop(""), "");
}

}  // namespace
}  // namespace chanxref
