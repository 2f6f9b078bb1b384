// The command lines of both programs, read by one reader with one list of
// load options: for each line, what the window makes of it and what
// chanxref-cli makes of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/options.h"
#include "core/loading/command_line.h"
#include "core/loading/slot_list.h"
#include "ui/window_args.h"

namespace chanxref {
namespace {

std::string Loads(const LoadRequest& request) {
  std::string text = "dir=" + request.dir;
  for (const auto& [tag, name] : request.loads) text += " " + std::to_string(tag) + ":" + name;
  if (request.save) text += " save=" + *request.save;
  if (!request.channel_map.empty()) text += " map=" + request.channel_map;
  return text;
}

// What the window does with the line: "help", "version", "run" and what to
// load, or the lines on stderr and the status.
std::string Window(const std::vector<std::string>& args) {
  WindowArgs parsed;
  std::ostringstream out, err;
  const std::optional<int> status = ParseWindowArgs(args, parsed, out, err);
  if (!status) return "run " + Loads(parsed);
  if (*status == 0 && out.str().starts_with("usage: chanxref ")) return "help";
  if (*status == 0 && out.str() == std::string("chanxref ") + CHANXREF_VERSION + "\n") return "version";
  return std::to_string(*status) + " " + err.str();
}

// The same for chanxref-cli's reading of it, before anything is loaded.
std::string Cli(const std::vector<std::string>& args) {
  CliOptions options;
  try {
    switch (ParseCliArgs(args, options)) {
      case Asked::Help: return "help";
      case Asked::Version: return "version";
      case Asked::Run: break;
    }
  } catch (const UsageError& usage) {
    return "error " + usage.message.text;
  }
  std::string text = "run " + Loads(options.load) + (options.defaults ? "" : " no-defaults") + " views=";
  for (const ViewInfo* view : options.views) text += std::string(view->name) + ",";
  return text;
}

TEST(CommandLineTest, BothProgramsReadTheLoadOptionsAlike) {
  struct Case {
    std::vector<std::string> args;
    std::string window, cli;
  };
  const auto window_error = [](const std::string& message) {
    return "2 chanxref: " + message + "\nTry 'chanxref --help'.\n";
  };
  const std::string no_view = "error no view given; views: zap2it, silicondust, remap, lineup, matches, scandiff, "
                              "audit, fixes, devices, datasources, files";
  const std::vector<Case> cases = {
      {{}, "run dir=", no_view},
      // Slot options in any order and any number, their values taken as
      // they stand (a leading "-", an "=", nothing); the last --dir counts.
      {{"--frq", "-a.frq", "--dir=d", "--zap2it", "z", "--zap2it=y=x", "--silicondust", "s", "--properties=",
        "--dir", "e"},
       "run dir=e 2:-a.frq 0:z 0:y=x 1:s 3:", no_view},
      {{"--zap2it", "z", "files", "zap2it"}, window_error("unexpected argument: files"),
       "run dir= 0:z views=files,zap2it,"},
      // --help and --version answer alone, before any mistake and as the
      // value of an option; after "--" they are operands.
      {{"--zap2it", "--help"}, "help", "help"},
      {{"--bogus", "-h"}, "help", "help"},
      {{"files", "--version", "--help"}, "version", "version"},
      {{"--", "--help"}, window_error("unexpected argument: --help"), "error unknown view: --help"},
      {{"--", "files"}, window_error("unexpected argument: files"), "run dir= views=files,"},
      {{"--zap2it"}, window_error("option --zap2it needs a value"), "error option --zap2it needs a value"},
      {{"--zap2it", "z", "--dir"}, window_error("option --dir needs a value"), "error option --dir needs a value"},
      {{"--bogus=1"}, window_error("unknown option: --bogus=1"), "error unknown option: --bogus=1"},
      {{"-"}, window_error("unknown option: -"), "error unknown option: -"},
      {{""}, window_error("unexpected argument: "), "error unknown view: "},
      // chanxref-cli's own options are no options of the window's.
      {{"--no-defaults", "--frq", "f", "files"}, window_error("unknown option: --no-defaults"),
       "run dir= 2:f no-defaults views=files,"},
      {{"--no-defaults=1", "files"}, window_error("unknown option: --no-defaults=1"),
       "error unknown option: --no-defaults=1"},
      {{"--sort", "StnNum", "lineup"}, window_error("unknown option: --sort"), "run dir= views=lineup,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(Window(c.args), c.window);
    EXPECT_EQ(Cli(c.args), c.cli);
  }
}

// A load option is one entry of LoadOptions(): both programs show it in
// their usage and read it into the same request.
TEST(CommandLineTest, EveryLoadOptionIsBothPrograms) {
  LoadRequest unused;
  const std::vector<CommandOption> options = LoadOptions(unused);
  for (const FileSlot& slot : FileSlots()) {
    EXPECT_TRUE(std::any_of(options.begin(), options.end(), [&slot](const auto& o) { return o.name == slot.option; }))
        << slot.option;
  }
  std::ostringstream window_usage, err;
  WindowArgs parsed;
  ASSERT_EQ(ParseWindowArgs({"--help"}, parsed, window_usage, err), 0);
  EXPECT_EQ(window_usage.str().substr(0, window_usage.str().find('\n')),
            "usage: chanxref [--dir DIR] [--zap2it FILE] [--silicondust FILE] [--frq FILE] [--properties FILE]");
  // A value each option takes, and what else it needs.
  const std::map<std::string_view, std::vector<std::string>> lines = {
      {"--tuner", {"--tuner", "tuner.local"}},
      {"--save", {"--tuner", "tuner.local", "--save", "value"}},
      {"--channel-map", {"--channel-map", "us-bcast"}}};
  for (const CommandOption& option : options) {
    SCOPED_TRACE(std::string(option.name));
    const std::string item = SynopsisItem(option);
    EXPECT_NE(window_usage.str().find(item), std::string::npos);
    EXPECT_NE(CliUsage().find(item), std::string::npos);
    const auto special = lines.find(option.name);
    const std::vector<std::string> line =
        special != lines.end() ? special->second : std::vector<std::string>{std::string(option.name), "value"};
    WindowArgs window;
    ASSERT_EQ(ParseWindowArgs(line, window, window_usage, err), std::nullopt);
    CliOptions cli;
    std::vector<std::string> cli_line = line;
    cli_line.push_back("files");
    ASSERT_EQ(ParseCliArgs(cli_line, cli), Asked::Run);
    EXPECT_EQ(Loads(window), Loads(cli.load));
    EXPECT_NE(Loads(window), "dir=");
  }
  // --save alone is a mistake of both programs.
  WindowArgs window;
  EXPECT_EQ(ParseWindowArgs({"--save", "f"}, window, window_usage, err), 2);
  CliOptions cli;
  EXPECT_THROW(ParseCliArgs({"--save", "f", "files"}, cli), UsageError);
}

// The synopsis fills lines to 100 columns, each further line under the
// first item.
TEST(CommandLineTest, SynopsisWrapsUnderTheFirstItem) {
  EXPECT_EQ(Synopsis("p", {"[--a A]", "B"}), "usage: p [--a A] B\n");
  // The second line is 100 columns long.
  const std::string long_item(85, 'x');
  EXPECT_EQ(Synopsis("p", {"[--a A]", long_item, "[--b]", "C"}),
            "usage: p [--a A]\n         " + long_item + " [--b]\n         C\n");
  EXPECT_EQ(CliUsage().substr(0, CliUsage().find("views,")),
            "usage: chanxref-cli [--dir DIR] [--no-defaults] [--zap2it FILE] [--silicondust FILE] [--frq FILE]\n"
            "                    [--properties FILE] [--tuner HOST[:PORT]] [--save FILE] [--channel-map MAP]\n"
            "                    [--provider ID | --provider-index N] [--sort COLUMN]\n"
            "                    [--format text|tsv|csv|json|properties] [--encoding windows-1252|utf-8] VIEW...\n");
}

}  // namespace
}  // namespace chanxref
