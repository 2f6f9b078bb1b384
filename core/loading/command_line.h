#pragma once
// The command lines of both programs. The options that say what to load
// are the same in the window and in chanxref-cli: LoadOptions() lists them
// once, and each program adds its own options to them and reads its
// command line with ReadCommandLine, by these rules:
//   --NAME VALUE, --NAME=VALUE  an option with a value; the value may
//                               begin with "-"
//   --NAME                      an option without one
//   --                          the end of the options: every argument
//                               after it is an operand
//   -, -X, --X                  any other: an unknown option
//   anything else               an operand, handed over in order
// --help, -h and --version before "--" answer alone, whatever the rest of
// the line holds, even a mistake.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/loading/slot_list.h"
#include "core/text/mixed_text.h"

namespace chanxref {

// A mistake in a command line. The program writes it as one line, then a
// pointer to --help, and exits with status 2.
struct UsageError {
  MixedText message;
};

// A load that fetches the tuner's channel list (--tuner) rather than
// reading a file: its name is the tuner's address, and it fills the
// SiliconDust slot.
inline constexpr int kTunerLoad = -1;

// What the load options ask for.
struct LoadRequest {
  std::string dir;  // --dir: the folder of the default files; empty: the working directory
  std::vector<std::pair<int, std::string>> loads;  // slot tag (or kTunerLoad), file name, in the order given
  std::optional<std::string> save;                 // --save: where a fetched list is written
  std::string channel_map;                         // --channel-map: the tuner lists' map; empty: their own
};

// The slot a load of the request fills.
inline int SlotOfLoad(int tag) { return tag == kTunerLoad ? kSiliconDustSlot : tag; }

struct CommandOption {
  std::string_view name;   // "--dir"
  std::string_view value;  // what the usage calls its value ("DIR"); empty for an option without one
  // Takes the value (the empty text for an option without one); may throw
  // UsageError.
  std::function<void(const std::string& value)> take;
};

// The load options, storing into `request`: --dir DIR, one option per file
// slot (FileSlots()), then --tuner HOST[:PORT], --save FILE and
// --channel-map MAP. A load option of both programs is one entry here.
std::vector<CommandOption> LoadOptions(LoadRequest& request);

// What the load options cannot check one by one: --save without --tuner.
// Throws UsageError.
void CheckLoadRequest(const LoadRequest& request);

enum class Asked { Run, Help, Version };

// Reads `args` (the command line without the program's name) by `options`,
// each option's take() in the order given, each operand to `operand`.
// Returns Help or Version, having read nothing else, when the line asks for
// one; throws UsageError for a mistake.
Asked ReadCommandLine(const std::vector<std::string>& args, const std::vector<CommandOption>& options,
                      const std::function<void(const std::string& operand)>& operand);

// Whether the line asks for --help or --version: what a program that must
// answer before it can read the rest (the window, before the toolkit takes
// out its own options) asks first.
Asked AskedFor(const std::vector<std::string>& args);

// "[--dir DIR]", "[--no-defaults]": an option as the synopsis shows it.
std::string SynopsisItem(const CommandOption& option);

// "usage: PROGRAM ITEM...", lines filled to 100 columns, each line after the
// first indented under the first item; ends with a line end.
std::string Synopsis(std::string_view program, const std::vector<std::string>& items);

// "PROGRAM VERSION" and a line end, for --version.
std::string VersionLine(std::string_view program);

}  // namespace chanxref
