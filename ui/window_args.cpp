/*
 * Parses by handing the load options bound to `parsed` to the shared command-line reader, then
 * maps help, version, a run and a usage error to the exit status the caller needs.
 */
#include "ui/window_args.h"

#include <ostream>

namespace {

std::string Usage() {
  // LoadOptions needs a request to bind to; a throwaway one serves, since only the options'
  // synopsis items are read here.
  WindowArgs unused;
  std::vector<std::string> items;
  for (const chanxref::CommandOption& option : chanxref::LoadOptions(unused)) {
    items.push_back(chanxref::SynopsisItem(option));
  }
  return chanxref::Synopsis("chanxref", items) +
         "Opens the window. Start-up loads the default files from DIR (default: the working directory);\n"
         "each load option then loads its file as the slot's browse button would, in the order given.\n";
}

}  // namespace

std::optional<int> ParseWindowArgs(const std::vector<std::string>& args, WindowArgs& parsed, std::ostream& out,
                                   std::ostream& err) {
  try {
    // Any positional argument is a usage error and ends the parse.
    const auto unexpected = [](const std::string& arg) {
      throw chanxref::UsageError{chanxref::MixedText::Verbatim("unexpected argument: " + arg)};
    };
    switch (chanxref::ReadCommandLine(args, chanxref::LoadOptions(parsed), unexpected)) {
      case chanxref::Asked::Help: out << Usage(); return 0;
      case chanxref::Asked::Version: out << chanxref::VersionLine("chanxref"); return 0;
      // This call is inside the try, so a UsageError it throws also ends in status 2.
      case chanxref::Asked::Run: chanxref::CheckLoadRequest(parsed); return std::nullopt;
    }
  } catch (const chanxref::UsageError& usage) {
    // The line's own bytes, as the terminal gave them.
    err << "chanxref: " << usage.message.text << "\nTry 'chanxref --help'.\n";
    return 2;
  }
  return std::nullopt;
}
