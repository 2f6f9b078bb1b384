// Every example of the README is what chanxref-cli prints. An example is a
// block of the README indented by four blanks whose first line starts with
// "$ ": each "$ chanxref-cli ARGS" line runs the built program with ARGS
// (words split at blanks; quotes are not supported), under a UTF-8 locale,
// and the lines after it, up to the next "$ " line or the block's end, are
// its standard output, each line ended by LF or, as CSV ends its records,
// CR LF. A block runs in the repository's folder until a "$ cd DIR" line
// moves it, as in a shell. Where the README leaves rows out:
// a line that is only "..." stands for any number of lines, none included,
// and "..." inside a line for any text in it.

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/test_util.h"

namespace {

const std::filesystem::path kSource = CHANXREF_SOURCE_DIR;

struct Example {
  int line;  // of the README, counted from 1, where the block starts
  std::vector<std::string> lines;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.ends_with('\r')) line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The README's blocks that start with "$ ", without their indent; empty
// lines inside a block belong to it, those after it do not.
std::vector<Example> Examples(const std::vector<std::string>& readme) {
  std::vector<Example> examples;
  const auto indented = [](const std::string& line) { return line.rfind("    ", 0) == 0; };
  for (std::size_t i = 0; i < readme.size(); ++i) {
    if (!indented(readme[i]) || (i > 0 && (indented(readme[i - 1]) || !readme[i - 1].empty()))) continue;
    Example block{static_cast<int>(i + 1), {}};
    std::size_t end = i;
    for (std::size_t j = i; j < readme.size() && (indented(readme[j]) || readme[j].empty()); ++j) {
      if (indented(readme[j])) end = j;
    }
    for (std::size_t j = i; j <= end; ++j) block.lines.push_back(readme[j].empty() ? "" : readme[j].substr(4));
    if (block.lines.front().rfind("$ ", 0) == 0) examples.push_back(block);
    i = end;
  }
  return examples;
}

// `text` against a line of the README, where "..." stands for any text.
bool LineMatches(std::string_view pattern, std::string_view text) {
  const std::size_t gap = pattern.find("...");
  if (gap == std::string_view::npos) return pattern == text;
  if (text.substr(0, gap) != pattern.substr(0, gap)) return false;
  const std::string_view rest = pattern.substr(gap + 3);
  for (std::size_t from = gap; from <= text.size(); ++from) {
    if (LineMatches(rest, text.substr(from))) return true;
  }
  return false;
}

// The output's lines against the README's, where a line "..." stands for
// any number of lines.
bool LinesMatch(const std::vector<std::string>& pattern, std::size_t p, const std::vector<std::string>& text,
                std::size_t t) {
  if (p == pattern.size()) return t == text.size();
  if (pattern[p] == "...") {
    for (std::size_t skip = t; skip <= text.size(); ++skip) {
      if (LinesMatch(pattern, p + 1, text, skip)) return true;
    }
    return false;
  }
  return t < text.size() && LineMatches(pattern[p], text[t]) && LinesMatch(pattern, p + 1, text, t + 1);
}

std::vector<std::string> Words(std::string_view command) {
  std::vector<std::string> words;
  std::istringstream in{std::string(command)};
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

}  // namespace

TEST(ReadmeTest, EveryExampleIsWhatTheProgramPrints) {
  const std::vector<std::string> readme = Lines(chanxref::test::ReadFile(kSource / "README.md"));
  const std::vector<Example> examples = Examples(readme);
  std::size_t commands = 0;
  for (const Example& example : examples) {
    std::filesystem::path folder = kSource;
    for (std::size_t i = 0; i < example.lines.size();) {
      const std::string& command = example.lines[i];
      SCOPED_TRACE("README.md:" + std::to_string(example.line + static_cast<int>(i)) + ": " + command);
      ASSERT_EQ(command.rfind("$ ", 0), 0u);
      std::size_t next = i + 1;
      while (next < example.lines.size() && example.lines[next].rfind("$ ", 0) != 0) ++next;
      const std::vector<std::string> expected(example.lines.begin() + static_cast<std::ptrdiff_t>(i + 1),
                                              example.lines.begin() + static_cast<std::ptrdiff_t>(next));
      std::vector<std::string> words = Words(std::string_view(command).substr(2));
      ASSERT_FALSE(words.empty());
      ASSERT_EQ(command.find_first_of("'\"\\"), std::string::npos) << "quotes are not supported";
      if (words[0] == "cd") {
        ASSERT_EQ(words.size(), 2u);
        ASSERT_TRUE(expected.empty()) << "cd prints nothing";
        folder /= words[1];
        ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
      } else {
        ASSERT_EQ(words[0], "chanxref-cli") << "an example runs chanxref-cli or cd";
        words[0] = CHANXREF_CLI_PATH;
        words.insert(words.begin(), "LC_ALL=C.UTF-8");
        const chanxref::test::CliRun run = chanxref::test::RunProgram(folder, "/usr/bin/env", words);
        const std::vector<std::string> printed = Lines(run.out);
        EXPECT_TRUE(LinesMatch(expected, 0, printed, 0)) << "printed:\n" << run.out << run.err;
        ++commands;
      }
      i = next;
    }
  }
  // No example was passed over.
  std::size_t shown = 0;
  for (const std::string& line : readme) shown += line.rfind("    $ chanxref-cli ", 0) == 0 ? 1 : 0;
  EXPECT_EQ(commands, shown);
  EXPECT_GT(commands, 0u);
}
