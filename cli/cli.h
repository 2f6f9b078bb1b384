#pragma once
// chanxref-cli: loads the four files as the window's start-up does, then
// runs the named views and prints their panes to stdout.

#include <iosfwd>
#include <string>
#include <vector>

namespace chanxref {

// Runs the command line `args` (without the program name); returns the exit
// status: 0 all views printed, 3 a view refused, 1 an error, 2 a usage error.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace chanxref
