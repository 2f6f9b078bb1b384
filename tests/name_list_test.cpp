// Name lists found ignoring letter case (providers, data sources, stations):
// Windows-1252 case pairs, first entry wins, never sorted, and the hashed
// lookup agreeing with a plain search after appends, replaces and clears.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/text/name_list.h"
#include "core/state/state.h"
#include "tests/test_util.h"

using namespace std::string_literals;

namespace chanxref {
namespace {

class NameListTest : public test::StateTest {};

// The letter pairs of Windows-1252: ASCII, the accented letters 0xC0-0xDE
// with 0xE0-0xFE (not the signs 0xD7 and 0xF7), and the four pairs of the
// 0x80-0x9F row.
bool IsCasePair(unsigned a, unsigned b) {
  if (a > b) std::swap(a, b);
  if (a >= 'A' && a <= 'Z') return b == a + 32;
  if (a >= 0xC0 && a <= 0xDE && a != 0xD7) return b == a + 32;
  return (a == 0x8A && b == 0x9A) || (a == 0x8C && b == 0x9C) || (a == 0x8E && b == 0x9E) ||
         (a == 0x9F && b == 0xFF);
}

TEST_F(NameListTest, EveryPairOfBytesComparesByWindows1252Case) {
  for (unsigned a = 0; a < 256; ++a) {
    for (unsigned b = 0; b < 256; ++b) {
      const std::string x(1, static_cast<char>(a));
      const std::string y(1, static_cast<char>(b));
      ASSERT_EQ(SameTextIgnoreCase(x, y), a == b || IsCasePair(a, b)) << a << " " << b;
    }
  }
}

TEST_F(NameListTest, TextsCompareWholly) {
  EXPECT_TRUE(SameTextIgnoreCase("\xC9T\xC9 \x8A", "\xE9t\xE9 \x9A"));
  EXPECT_TRUE(SameTextIgnoreCase("", ""));
  EXPECT_TRUE(SameTextIgnoreCase("a\0B"s, "A\0b"s));
  EXPECT_FALSE(SameTextIgnoreCase("a", "a\0"s));
  EXPECT_FALSE(SameTextIgnoreCase("abc", "abd"));
  EXPECT_FALSE(SameTextIgnoreCase("stra\xDF" "e", "STRASSE"));
}

TEST_F(NameListTest, FindOrAppendKeepsTheFirstSpellingInFileOrder) {
  NameList list;
  EXPECT_EQ(list.Find("x"), -1);
  EXPECT_EQ(list.FindOrAppend("Zulu"), 0);
  EXPECT_EQ(list.FindOrAppend("alpha"), 1);
  EXPECT_EQ(list.FindOrAppend("ZULU"), 0);
  EXPECT_EQ(list.FindOrAppend("\xC9t\xE9"), 2);
  EXPECT_EQ(list.FindOrAppend("\xE9T\xC9"), 2);
  EXPECT_EQ(list.FindOrAppend(""), 3);
  EXPECT_EQ(list.FindOrAppend(""), 3);
  EXPECT_EQ(list.Entries(), (std::vector<std::string>{"Zulu", "alpha", "\xC9t\xE9", ""}));
  EXPECT_EQ(list.Find("ALPHA"), 1);
  EXPECT_EQ(list.Find("alph"), -1);
}

TEST_F(NameListTest, FindGivesTheFirstOfEqualEntries) {
  NameList list;
  list.Append("a");
  list.Append("A");
  list.Append("b");
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Find("a"), 0);
  list.Replace(2, "a");
  EXPECT_EQ(list.Find("A"), 0);
  list.Replace(0, "z");
  EXPECT_EQ(list.Find("a"), 1);
  EXPECT_EQ(list.Find("Z"), 0);
  EXPECT_EQ(list.Find("b"), -1);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Find("a"), -1);
  EXPECT_EQ(list.FindOrAppend("A"), 0);
}

TEST_F(NameListTest, LargeListsFindEveryEntry) {
  NameList list;
  const int n = 5000;
  for (int i = 0; i < n; ++i) ASSERT_EQ(list.FindOrAppend("Station" + std::to_string(i)), i);
  for (int i = 0; i < n; ++i) ASSERT_EQ(list.Find("sTATION" + std::to_string(i)), i);
  // Cutting the last byte of every entry, as the data source names are cut.
  for (int i = 0; i < n; ++i) list.Replace(i, "s" + std::to_string(i));
  for (int i = 0; i < n; ++i) ASSERT_EQ(list.Find("S" + std::to_string(i)), i);
  EXPECT_EQ(list.Find("Station1"), -1);
  // A find-or-append right after the replaces sees them, and appends once.
  EXPECT_EQ(list.FindOrAppend("S7"), 7);
  EXPECT_EQ(list.FindOrAppend("Station1"), n);
  EXPECT_EQ(list.FindOrAppend("STATION1"), n);
  EXPECT_EQ(list.Count(), n + 1);
}

TEST_F(NameListTest, ObserverSeesEveryChange) {
  struct Log : NameListObserver {
    void Cleared() override { text += "clear;"; }
    void Appended(const std::string& name) override { text += "+" + name + ";"; }
    void Replaced(int position, const std::string& name) override {
      text += std::to_string(position) + "=" + name + ";";
    }
    std::string text;
  } log;
  NameList list;
  list.SetObserver(&log);
  list.FindOrAppend("a");
  list.FindOrAppend("A");
  list.Append("b");
  list.Replace(1, "c");
  list.Clear();
  EXPECT_EQ(log.text, "+a;+b;1=c;clear;");
}

}  // namespace
}  // namespace chanxref
