#include "cli/cli.h"

#include <exception>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/lineup.h"
#include "core/loading.h"
#include "core/name_list.h"
#include "core/sage_names.h"
#include "core/slot_list.h"
#include "core/state.h"
#include "core/table_model.h"
#include "core/text_pane.h"
#include "core/view_list.h"

namespace chanxref {
namespace {

// The synopsis, filled to 100 columns with its lines indented under the
// first option.
std::string Synopsis() {
  std::vector<std::string> items = {"[--dir DIR]", "[--no-defaults]"};
  for (const FileSlot& slot : FileSlots()) items.push_back("[" + std::string(slot.option) + " FILE]");
  items.insert(items.end(), {"[--provider ID | --provider-index N]", "[--sort COLUMN]",
                             "[--format text|tsv|csv|json|properties]", "VIEW..."});
  const std::string start = "usage: chanxref-cli";
  std::string synopsis = start;
  std::size_t line_start = 0;
  for (const std::string& item : items) {
    if (synopsis.size() - line_start + 1 + item.size() > 100) {
      synopsis += '\n';
      line_start = synopsis.size();
      synopsis.append(start.size(), ' ');
    }
    synopsis += ' ' + item;
  }
  return synopsis + '\n';
}

// "--zap2it also reads an XMLTV guide, ..., recognised by content": the
// formats a slot takes besides its own reader's.
std::string ContentFormatsLine() {
  std::string line;
  for (const FileSlot& slot : FileSlots()) {
    std::vector<const FileFormat*> formats = SlotFormats(slot.tag);
    formats.pop_back();  // the slot's own reader
    if (formats.empty()) continue;
    line += line.empty() ? std::string(slot.option) + " also reads " : ", " + std::string(slot.option) + " ";
    for (std::size_t i = 0; i < formats.size(); ++i) {
      if (i > 0) line += " or ";
      line += formats[i]->kind;
    }
  }
  return line.empty() ? line : line + ", recognised by content\n";
}

std::string Usage() {
  std::string usage = Synopsis() + "views, run in the order given:\n";
  for (const ViewInfo& view : Views()) {
    usage += "  ";
    usage += view.name;
    usage.append(view.name.size() < 13 ? 13 - view.name.size() : 1, ' ');
    usage += view.shows;
    usage += '\n';
  }
  usage += ContentFormatsLine();
  usage += "formats other than text: table views only (all but";
  const char* separator = " ";
  for (const ViewInfo& view : Views()) {
    if (view.machine_formats) continue;
    usage += separator;
    usage += view.name;
    separator = " and ";
  }
  usage += ");\ntsv and csv print one view; json prints one document per view, one per line (JSON Lines);\n"
           "properties prints only the fixes view's line to paste into Sage.properties, nothing when there is\n"
           "nothing to change\n";
  return usage;
}

struct UsageError {
  std::string message;
};

struct Options {
  std::optional<std::string> dir;  // --dir, when given
  bool defaults = true;
  std::vector<std::pair<int, std::string>> loads;  // slot tag, file name
  std::optional<std::string> provider_id;
  std::optional<int> provider_index;
  int sort = 0;
  TableFormat format = TableFormat::Text;
  bool properties = false;  // --format properties: the fixes view's line alone
  std::vector<const ViewInfo*> views;
};

// A pane that writes a view's lines to the output as they come, a chunk at a
// time, and its notices to the error stream. A view decides to refuse before
// its first line (ShowView), so a refusal still prints nothing; a view that
// fails half-way leaves the lines printed before the error, as a pane would.
class CliPane : public TextPane {
 public:
  explicit CliPane(std::ostream& out) : out_(out) {}
  void ClearPane() override { text_.clear(); }
  void AddLine(std::string line) override { AddLineBytes(line); }
  void AddLineBytes(std::string_view line) override {
    text_ += line;
    text_ += '\n';
    if (text_.size() >= kChunk) WriteText();
  }
  void ShowNotice(const std::string& sentence) override { notices_.push_back(sentence); }
  void Flush(std::ostream& err) {
    for (const std::string& notice : notices_) err << notice << '\n';
    if (notices_.empty()) WriteText();
  }
  bool Refused() const { return !notices_.empty(); }

 private:
  // Output goes in chunks: a large view is never held whole.
  static constexpr std::size_t kChunk = 1 << 20;
  void WriteText() {
    out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
    text_.clear();
  }
  std::ostream& out_;
  std::string text_;
  std::vector<std::string> notices_;
};

bool ParseInt(const std::string& text, int& value) {
  if (text.empty() || text.size() > 11) return false;
  std::size_t used = 0;
  try {
    const long parsed = std::stol(text, &used);
    if (used != text.size() || parsed < -2147483648L || parsed > 2147483647L) return false;
    value = static_cast<int>(parsed);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// The sort drop-down's entries (with or without the last entry's blank),
// the machine formats' column names ignoring case, or -1..6.
int ParseSort(const std::string& text) {
  int column = 0;
  if (ParseInt(text, column) && column >= -1 && column <= 6) return column;
  for (std::size_t i = 0; i < std::size(kLineupColumns); ++i) {
    const LineupColumn& column = kLineupColumns[i];
    if (text == column.sort_entry || text + " " == column.sort_entry || SameTextIgnoreCase(text, column.name)) {
      return static_cast<int>(i);
    }
  }
  std::string accepted;
  std::string names;
  for (const LineupColumn& column : kLineupColumns) {
    accepted += " \"" + std::string(column.sort_entry) + "\",";
    names += (names.empty() ? "" : ", ") + std::string(column.name);
  }
  throw UsageError{"unknown sort column: " + text + "; accepted: -1 to 6," + accepted +
                   " or a column name of the table formats (" + names + ")"};
}

Options ParseArgs(const std::vector<std::string>& args) {
  Options options;
  bool views_only = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    if (views_only || arg.empty() || arg[0] != '-') {
      const ViewInfo* view = FindView(arg);
      if (view == nullptr) throw UsageError{"unknown view: " + arg};
      options.views.push_back(view);
      continue;
    }
    if (arg == "--") {
      views_only = true;
      continue;
    }
    std::optional<std::string> inline_value;
    if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      inline_value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
    }
    auto value = [&]() -> std::string {
      if (inline_value) return *inline_value;
      if (i + 1 >= args.size()) throw UsageError{"option " + arg + " needs a value"};
      return args[++i];
    };
    if (arg == "--no-defaults" && !inline_value) {
      options.defaults = false;
    } else if (arg == "--dir") {
      options.dir = value();
    } else if (const FileSlot* slot = FindSlotOption(arg)) {
      options.loads.emplace_back(slot->tag, value());
    } else if (arg == "--provider") {
      options.provider_id = value();
    } else if (arg == "--provider-index") {
      int index = 0;
      const std::string text = value();
      if (!ParseInt(text, index) || index < -1) throw UsageError{"bad provider index: " + text};
      options.provider_index = index;
    } else if (arg == "--sort") {
      options.sort = ParseSort(value());
    } else if (arg == "--format") {
      const std::string name = value();
      options.properties = name == "properties";
      if (options.properties) {
        options.format = TableFormat::Text;
      } else if (!ParseTableFormat(name, options.format)) {
        throw UsageError{"unknown format: " + name};
      }
    } else {
      throw UsageError{"unknown option: " + args[i]};
    }
  }
  if (options.provider_id && options.provider_index) {
    throw UsageError{"--provider and --provider-index exclude each other"};
  }
  if (options.views.empty()) throw UsageError{"no view given"};
  if ((options.format == TableFormat::Tsv || options.format == TableFormat::Csv) && options.views.size() > 1) {
    throw UsageError{"tsv and csv print one view; use json for several (one document per line)"};
  }
  if (options.properties && (options.views.size() != 1 || options.views.front()->id != ViewId::Fixes)) {
    throw UsageError{"--format properties prints the fixes view alone"};
  }
  if (options.format != TableFormat::Text) {
    for (const ViewInfo* view : options.views) {
      if (!view->machine_formats) throw UsageError{"view " + std::string(view->name) + " has only the text format"};
    }
  }
  return options;
}

// A start-up file's name: bare without --dir, else DIR and the name joined
// by one "/".
std::string InDir(const std::optional<std::string>& dir, const std::string& name) {
  if (!dir || dir->empty()) return name;
  return dir->back() == '/' ? *dir + name : *dir + "/" + name;
}

// An error while loading names the file it was loading.
struct LoadError {
  std::string file;
  std::string text;
};

template <typename LoadFile>
bool Load(const std::string& name, LoadFile load) {
  try {
    return load();
  } catch (const FormatError& error) {
    throw LoadError{"", ErrorBoxText(error)};  // its text names the file
  } catch (const std::exception& error) {
    throw LoadError{name, ErrorBoxText(error)};
  }
}

void LoadFiles(const Options& options, std::ostream& err) {
  if (options.defaults) {
    const std::string folder = options.dir && !options.dir->empty() ? *options.dir : ".";
    // A missing default file is no news.
    for (const StartupFile& file : StartupFiles(folder)) {
      const std::string path = InDir(options.dir, file.name);
      Load(path, [&] { return LoadStartupFile(file, path); });
    }
  }
  for (const auto& load : options.loads) {
    const int tag = load.first;
    const std::string& name = load.second;
    if (!Load(name, [&] { return LoadSlot(tag, name); })) {
      err << "chanxref-cli: " << name << ": " << SlotLoads[tag].missing_reason << '\n';
    }
  }
}

int ResolveProvider(const Options& options) {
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
    throw UsageError{"unknown provider: " + *options.provider_id + "; providers:" +
                     (accepted.empty() ? std::string(" none (no properties file loaded)") : accepted)};
  }
  return ProviderList.Count() > 0 ? 0 : -1;
}

void PrintError(std::ostream& err, const std::exception& error) {
  err << "chanxref-cli: " << ErrorBoxText(error) << '\n';
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  for (const std::string& arg : args) {
    if (arg == "--") break;
    if (arg == "--help" || arg == "-h") {
      out << Usage();
      return 0;
    }
    if (arg == "--version") {
      out << "chanxref-cli " << CHANXREF_VERSION << '\n';
      return 0;
    }
  }
  Options options;
  try {
    options = ParseArgs(args);
  } catch (const UsageError& usage) {
    err << "chanxref-cli: " << usage.message << '\n' << Usage();
    return 2;
  }
  try {
    LoadFiles(options, err);
  } catch (const LoadError& error) {
    err << "chanxref-cli: " << (error.file.empty() ? "" : error.file + ": ") << error.text << '\n';
    return 1;
  }
  int provider = -1;
  try {
    provider = ResolveProvider(options);
  } catch (const UsageError& usage) {
    err << "chanxref-cli: " << usage.message << '\n' << Usage();
    return 2;
  }
  SortColumn = options.sort;
  const ViewContext context =
      ProviderContext(provider, options.provider_id.has_value() || options.provider_index.has_value());
  bool refused = false;
  for (const ViewInfo* view : options.views) {
    CliPane pane(out);
    try {
      if (options.format == TableFormat::Text && !options.properties) {
        ShowView(view->id, pane, context);
        pane.Flush(err);
      } else {
        // A machine format prints a table whole or not at all.
        const BuiltView built = BuildView(view->id, context);
        if (!built.refusal.empty()) {
          pane.ShowNotice(built.refusal);
          pane.Flush(err);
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
      pane.Flush(err);
      out.flush();
      PrintError(err, error);
      return 1;
    }
    refused = refused || pane.Refused();
  }
  return refused ? 3 : 0;
}

}  // namespace chanxref
