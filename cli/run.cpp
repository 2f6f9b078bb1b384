// chanxref-cli's run: the loads, the choice of provider, and the views in
// the order given.

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/options.h"
#include "cli/terminal.h"
#include "core/loading/fetched_load.h"
#include "core/loading/load_summary.h"
#include "core/loading/loading.h"
#include "core/sage/sage_names.h"
#include "core/state/state.h"
#include "core/text/errors.h"
#include "core/text/name_list.h"
#include "core/text/text.h"
#include "core/tuner/channel_maps.h"
#include "core/view_list.h"

namespace chanxref {
namespace {

// Runs one load; an error writes the line that names the file and gives
// nullopt, leaving the slot as the error left it.
template <typename LoadFile>
std::optional<bool> TryLoad(const std::string& name, LoadFile load, Messages& messages) {
  try {
    return load();
  } catch (const FormatError& error) {
    messages.Error(error);  // its text names the file
  } catch (const std::exception& error) {
    messages.Error(error, name);
  }
  return std::nullopt;
}

// Why `dir` is no folder to read from; the empty text when it is one.
std::string NotAFolder(const std::string& dir) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(dir, error);
  if (error) return error.message();
  return std::filesystem::is_directory(status) ? std::string() : std::strerror(ENOTDIR);
}

// Loads the start-up files, then the named ones in order. Each input that
// fails writes its line and the loads go on; false when one failed. A named
// file that gave no record says why, as the load summary would.
bool LoadFiles(const CliOptions& options, Messages& messages) {
  ChosenChannelMap = options.load.channel_map;
  bool loaded = true;
  const auto fail = [&](const std::string& name, const std::string& reason) {
    messages.AboutFile(name, reason);
    loaded = false;
  };
  const std::string& dir = options.load.dir;
  const std::string folder = dir.empty() ? "." : dir;
  const std::string not_a_folder = options.defaults ? NotAFolder(folder) : std::string();
  if (!not_a_folder.empty()) fail(folder, not_a_folder);
  if (options.defaults && not_a_folder.empty()) {
    for (const StartupFile& file : StartupFiles(folder)) {
      const std::string path = InFolder(dir, file.name);
      const std::optional<bool> read = TryLoad(path, [&] { return LoadStartupFile(file, path); }, messages);
      if (!read) {
        loaded = false;
        continue;
      }
      // A missing default file is no news; one that is there and is no file
      // (a folder) is. The load's own reason tells them apart: a second look
      // could find a file that came or went since.
      const std::string& reason = SlotLoads[file.tag].missing_reason;
      if (!*read && !file.name.empty() && reason != std::strerror(ENOENT)) fail(path, reason);
    }
  }
  for (const auto& load : options.load.loads) {
    // Plain names, not a structured binding: clang before 16 cannot capture
    // one in a lambda.
    const int tag = load.first;
    const std::string& name = load.second;
    const auto load_one = [&] {
      if (tag != kTunerLoad) return LoadSlot(tag, name);
      FetchIntoSlot(name, options.load.save);
      return true;
    };
    const std::optional<bool> read = TryLoad(name, load_one, messages);
    if (!read) {
      loaded = false;
    } else if (!*read) {
      fail(name, SlotLoads[SlotOfLoad(tag)].missing_reason);
    } else if (const std::string diagnosis = NoRecordsDiagnosis(SlotOfLoad(tag)); !diagnosis.empty()) {
      messages.AboutFile(name, diagnosis);
    }
  }
  return loaded;
}

int ResolveProvider(const CliOptions& options) {
  if (options.provider_index) {
    const int index = *options.provider_index;
    if (index >= ProviderList.Count()) {
      throw UsageError{"provider index out of range: " + std::to_string(index) + "; accepted: -1 to " +
                       std::to_string(ProviderList.Count() - 1)};
    }
    return index;
  }
  if (options.provider_id) {
    const auto& entries = ProviderList.Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (SameTextIgnoreCase(entries[i], *options.provider_id)) return static_cast<int>(i);
    }
    std::string accepted;
    for (int i = 0; i < ProviderList.Count(); ++i) {
      // With the data source that uses the provider, as the user may know it.
      accepted += (i == 0 ? " " : ", ") + ProviderWithDataSource(ProviderList.Entry(i), DataSourceList.Count());
    }
    MixedText message = MixedText::Verbatim("unknown provider: " + *options.provider_id);
    message += "; providers:" + (accepted.empty() ? std::string(" none (no properties file loaded)") : accepted);
    throw UsageError{std::move(message)};
  }
  return ProviderList.Count() > 0 ? 0 : -1;
}

// Prints one view; false when an error ended it, which ends the run.
bool RunView(const ViewInfo& view, const CliOptions& options, const ViewContext& context, std::ostream& out,
             Messages& messages, bool& refused, TextOutput encoding) {
  CliPane pane(out, encoding);
  try {
    if (const std::string refusal = MissingFilesNotice(view.cli_needs); !refusal.empty()) {
      pane.ShowNotice(refusal);
      pane.Flush(messages);
    } else if (options.format == TableFormat::Text && !options.properties) {
      ShowView(view.id, pane, context);
      pane.Flush(messages);
    } else {
      // A machine format prints a table whole or not at all.
      const BuiltView built = BuildView(view.id, context);
      if (!built.refusal.empty()) {
        pane.ShowMixedNotice(built.refusal);
        pane.Flush(messages);
      } else {
        std::string text;
        if (options.properties) {
          if (built.table.fix_line && !built.table.fix_line->empty()) text = *built.table.fix_line + '\n';
        } else {
          AppendTable(built.table, options.format, text);
        }
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
      }
    }
  } catch (const std::exception& error) {
    pane.Flush(messages);
    out.flush();
    messages.Error(error);
    return false;
  }
  refused = refused || pane.Refused();
  return true;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, TextOutput text) {
  CliOptions options;
  Messages messages(err, text);
  try {
    switch (ParseCliArgs(args, options)) {
      case Asked::Help: out << CliUsage(); return 0;
      case Asked::Version: out << VersionLine("chanxref-cli"); return 0;
      case Asked::Run: break;
    }
  } catch (const UsageError& usage) {
    messages.Usage(usage);
    return 2;
  }
  const TextOutput encoding = options.encoding.value_or(text);
  messages.SetEncoding(encoding);
  const bool loaded = LoadFiles(options, messages);
  int provider = -1;
  try {
    provider = ResolveProvider(options);
  } catch (const UsageError& usage) {
    messages.Usage(usage);
    return 2;
  }
  SortColumn = options.sort;
  const ViewContext context =
      ProviderContext(provider, options.provider_id.has_value() || options.provider_index.has_value());
  bool refused = false;
  for (const ViewInfo* view : options.views) {
    if (!RunView(*view, options, context, out, messages, refused, encoding)) return 1;
  }
  return !loaded ? 1 : refused ? 3 : 0;
}

}  // namespace chanxref
