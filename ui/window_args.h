#pragma once
// The window's command line: where start-up looks for the default files, and
// files to load once start-up is over, each as a browse would: the load
// options that chanxref-cli takes too (core/loading/command_line.h), and
// --help and --version:
//   chanxref [--dir DIR] [--zap2it FILE] [--silicondust FILE] [--frq FILE]
//            [--properties FILE]
// Qt's own options are taken out before these are read.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "core/loading/command_line.h"

using WindowArgs = chanxref::LoadRequest;

// Reads `args` (without the program name) into `parsed`. Returns the exit
// status when the program ends here: 0 after --help or --version, written
// to `out`; 2 after a usage error, one line and a pointer to --help written
// to `err`. nullopt when the window is to open.
std::optional<int> ParseWindowArgs(const std::vector<std::string>& args, WindowArgs& parsed, std::ostream& out,
                                   std::ostream& err);
