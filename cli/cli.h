#pragma once
// chanxref-cli: loads the four files as the window's start-up does, then
// runs the named views and prints their panes to stdout. Its command line
// is cli/options.h, what it writes and in which encoding cli/terminal.h,
// and the run itself cli/run.cpp.
//
// The text format prints the loaded texts' Windows-1252 bytes as they are,
// or decoded to UTF-8 for a terminal that shows UTF-8 (one character per
// byte, so the columns still line up); --encoding chooses, else the
// caller's default, which chanxref-cli takes from the locale's name. The
// machine formats are UTF-8 always.

#include <iosfwd>
#include <string>
#include <vector>

namespace chanxref {

enum class TextOutput { Windows1252, Utf8 };

// Whether the environment's locale (LC_ALL, LC_CTYPE, LANG) names the
// character set UTF-8 (cli/terminal.h).
bool LocaleIsUtf8();

// Runs the command line `args` (without the program name); returns the exit
// status: 0 all views printed, 3 a view refused, 1 an error, 2 a usage error.
// `text` is the text format's encoding unless --encoding says otherwise.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           TextOutput text = TextOutput::Windows1252);

}  // namespace chanxref
