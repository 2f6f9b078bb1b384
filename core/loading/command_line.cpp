/*
 * Builds the shared load options and reads argument lists against option tables. LoadOptions
 * returns options whose take callbacks write into the caller's LoadRequest by reference, so the
 * request must outlive both the list and the read. ReadCommandLine lets AskedFor answer help and
 * version first, then walks the arguments, splitting --NAME=VALUE, finding the option by exact
 * name and taking the next argument as a value when one is needed. CheckLoadRequest runs after the
 * whole line is read, and the synopsis helpers format the usage text.
 */
#include "core/loading/command_line.h"

#include <algorithm>
#include <optional>

#include "core/loading/slot_list.h"
#include "core/tuner/channel_maps.h"
#include "core/tuner/tuner_fetch.h"

namespace chanxref {

std::vector<CommandOption> LoadOptions(LoadRequest& request) {
  std::vector<CommandOption> options = {
      {"--dir", "DIR", [&request](const std::string& dir) { request.dir = dir; }}};
  for (const FileSlot& slot : FileSlots()) {
    // The tag is captured by value for each slot, so each callback records its own slot; loads
    // keep the order given.
    options.push_back({slot.option, "FILE", [&request, tag = slot.tag](const std::string& name) {
                         request.loads.emplace_back(tag, name);
                       }});
  }
  options.push_back({"--tuner", "HOST[:PORT]", [&request](const std::string& host) {
                       // The address is checked as the option is read, so a bad one stops the line
                       // before any fetch.
                       if (!ValidTunerAddress(host)) {
                         throw UsageError{MixedText::Verbatim("bad tuner address: " + host + "; give HOST or HOST:PORT")};
                       }
                       request.loads.emplace_back(kTunerLoad, host);
                     }});
  options.push_back({"--save", "FILE", [&request](const std::string& file) { request.save = file; }});
  options.push_back({"--channel-map", "MAP", [&request](const std::string& map) {
                       if (!KnownChannelMap(map)) {
                         throw UsageError{MixedText::Verbatim(
                             "unknown channel map: " + map +
                             "; accepted: the tuners' maps, such as us-bcast, us-cable, us-hrc, us-irc, eu-bcast, "
                             "eu-cable, au-bcast, au-cable")};
                       }
                       request.channel_map = map;
                     }});
  return options;
}

void CheckLoadRequest(const LoadRequest& request) {
  const bool fetches = std::any_of(request.loads.begin(), request.loads.end(),
                                   [](const auto& load) { return load.first == kTunerLoad; });
  // Checked only after reading, because --save may come before --tuner on the line.
  if (request.save && !fetches) throw UsageError{"--save writes what --tuner fetched: give --tuner"};
}

Asked AskedFor(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    // Stops at "--", so in "-- --help" the "--help" is an operand; the first of help or version
    // wins.
    if (arg == "--") break;
    if (arg == "--help" || arg == "-h") return Asked::Help;
    if (arg == "--version") return Asked::Version;
  }
  return Asked::Run;
}

Asked ReadCommandLine(const std::vector<std::string>& args, const std::vector<CommandOption>& options,
                      const std::function<void(const std::string& operand)>& operand) {
  if (const Asked asked = AskedFor(args); asked != Asked::Run) return asked;
  bool operands_only = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An empty argument is an operand, but a lone "-" goes on to the option lookup and is reported
    // as unknown.
    if (operands_only || arg.empty() || arg[0] != '-') {
      operand(arg);
      continue;
    }
    if (arg == "--") {
      operands_only = true;
      continue;
    }
    std::string name = arg;
    std::optional<std::string> value;
    // Only "--" arguments split at the first '=': "--dir=a=b" gives name "--dir" and value "a=b";
    // "-x=1" is looked up whole.
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      name.resize(eq);
    }
    const CommandOption* option = nullptr;
    // When two options share a name, the last one wins.
    for (const CommandOption& candidate : options) {
      if (candidate.name == name) option = &candidate;
    }
    // An option without a value given one is no option of the line's.
    if (option == nullptr || (option->value.empty() && value)) {
      throw UsageError{MixedText::Verbatim("unknown option: " + arg)};
    }
    if (!option->value.empty() && !value) {
      if (i + 1 >= args.size()) throw UsageError{MixedText::Verbatim("option " + name + " needs a value")};
      // The next argument is taken as it is, even "-out", and i moves past it so it is not read
      // again.
      value = args[++i];
    }
    option->take(value.value_or(""));
  }
  return Asked::Run;
}

std::string SynopsisItem(const CommandOption& option) {
  std::string item = "[" + std::string(option.name);
  if (!option.value.empty()) item += " " + std::string(option.value);
  return item + "]";
}

std::string Synopsis(std::string_view program, const std::vector<std::string>& items) {
  const std::string start = "usage: " + std::string(program);
  std::string synopsis = start;
  std::size_t line_start = 0;
  for (const std::string& item : items) {
    // Breaks before an item that would push the line past 100 columns; continuation lines start
    // with as many spaces as "usage: PROGRAM" so items line up, for example 11 for "usage: prog".
    if (synopsis.size() - line_start + 1 + item.size() > 100) {
      synopsis += '\n';
      line_start = synopsis.size();
      synopsis.append(start.size(), ' ');
    }
    synopsis += ' ' + item;
  }
  return synopsis + '\n';
}

std::string VersionLine(std::string_view program) { return std::string(program) + " " + CHANXREF_VERSION + "\n"; }

}  // namespace chanxref
