#pragma once
// chanxref-cli's command line: the load options both programs take
// (core/loading/command_line.h), its own options and its views, and its
// usage text.

#include <optional>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "core/loading/command_line.h"
#include "core/tables/table_model.h"
#include "core/view_list.h"

namespace chanxref {

struct CliOptions {
  LoadRequest load;
  bool defaults = true;  // false: --no-defaults
  std::optional<std::string> provider_id;
  std::optional<int> provider_index;
  int sort = 0;
  TableFormat format = TableFormat::Text;
  std::optional<TextOutput> encoding;  // --encoding, when given
  bool properties = false;             // --format properties: the fixes view's line alone
  std::vector<const ViewInfo*> views;
};

// Reads the command line (without the program's name) into `options`, and
// checks that its views can print in its format. Throws UsageError.
Asked ParseCliArgs(const std::vector<std::string>& args, CliOptions& options);

// What --help prints.
std::string CliUsage();

}  // namespace chanxref
