#include "cli/cli.h"

#include <langinfo.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <exception>
#include <filesystem>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/text/errors.h"
#include "core/tables/lineup.h"
#include "core/loading/load_summary.h"
#include "core/loading/loading.h"
#include "core/text/name_list.h"
#include "core/sage/sage_names.h"
#include "core/loading/slot_list.h"
#include "core/state/state.h"
#include "core/tables/table_model.h"
#include "core/text/text.h"
#include "core/tables/text_pane.h"
#include "core/view_list.h"
#include "core/text/windows1252.h"

namespace chanxref {
namespace {

// The synopsis, filled to 100 columns with its lines indented under the
// first option.
std::string Synopsis() {
  std::vector<std::string> items = {"[--dir DIR]", "[--no-defaults]"};
  for (const FileSlot& slot : FileSlots()) items.push_back("[" + std::string(slot.option) + " FILE]");
  items.insert(items.end(), {"[--provider ID | --provider-index N]", "[--sort COLUMN]",
                             "[--format text|tsv|csv|json|properties]", "[--encoding windows-1252|utf-8]",
                             "VIEW..."});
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
  usage += "--encoding: the text format's encoding (default: utf-8 under a UTF-8 locale, else windows-1252);\n"
           "tsv, csv and json are utf-8\n";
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
  std::optional<TextOutput> encoding;  // --encoding, when given
  bool properties = false;  // --format properties: the fixes view's line alone
  std::vector<const ViewInfo*> views;
};

// A pane that writes a view's lines to the output as they come, a chunk at a
// time, and its notices to the error stream. A view decides to refuse before
// its first line (ShowView), so a refusal still prints nothing; a view that
// fails half-way leaves the lines printed before the error, as a pane would.
class CliPane : public TextPane {
 public:
  CliPane(std::ostream& out, TextOutput encoding) : out_(out), encoding_(encoding) {}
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
    // Each byte is one character, so a chunk decodes on its own.
    if (encoding_ == TextOutput::Utf8 && !IsAscii(text_)) text_ = Windows1252ToUtf8(text_);
    out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
    text_.clear();
  }
  std::ostream& out_;
  TextOutput encoding_;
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

// A sort column's title as the option compares it: without blanks, so that
// "Sta Name", "sta name" and "StaName" are one title.
std::string WithoutBlanks(std::string_view text) {
  std::string squeezed;
  for (const char c : text) {
    if (c != ' ' && c != '\t') squeezed += c;
  }
  return squeezed;
}

// -1..6, or a column's title as the sort drop-down or the table formats
// write it, ignoring letter case and blanks.
int ParseSort(const std::string& text) {
  int column = 0;
  if (ParseInt(text, column) && column >= -1 && column <= 6) return column;
  const std::string given = WithoutBlanks(text);
  for (std::size_t i = 0; i < std::size(kLineupColumns); ++i) {
    const LineupColumn& column = kLineupColumns[i];
    if (!given.empty() && (SameTextIgnoreCase(given, WithoutBlanks(column.sort_entry)) ||
                           SameTextIgnoreCase(given, column.name))) {
      return static_cast<int>(i);
    }
  }
  std::string accepted;
  std::string names;
  for (const LineupColumn& column : kLineupColumns) {
    accepted += " \"" + std::string(TrimSpaces(column.sort_entry)) + "\",";
    names += (names.empty() ? "" : ", ") + std::string(column.name);
  }
  throw UsageError{"unknown sort column: " + text + "; accepted: -1 to 6," + accepted +
                   " or a column name of the table formats (" + names + ")"};
}

// The edit distance of two names, ignoring letter case.
std::size_t Distance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      const bool same = FoldCase(static_cast<unsigned char>(a[i - 1])) == FoldCase(static_cast<unsigned char>(b[j - 1]));
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// "unknown view: NAME", with the views nearest to a slip of the keyboard
// (two edits at most), or those that begin with NAME.
std::string UnknownView(const std::string& name) {
  constexpr std::size_t kSlips = 2;
  std::size_t nearest = kSlips + 1;
  for (const ViewInfo& view : Views()) nearest = std::min(nearest, Distance(name, view.name));
  std::vector<std::string_view> close;
  for (const ViewInfo& view : Views()) {
    const bool begins = name.size() >= 2 && view.name.size() > name.size() &&
                        SameTextIgnoreCase(view.name.substr(0, name.size()), name);
    if ((nearest <= kSlips && Distance(name, view.name) == nearest) || (nearest > kSlips && begins)) {
      close.push_back(view.name);
    }
  }
  std::string message = "unknown view: " + name;
  for (std::size_t i = 0; i < close.size(); ++i) {
    message += i == 0 ? "; did you mean " : i + 1 == close.size() ? " or " : ", ";
    message += close[i];
  }
  return close.empty() ? message : message + "?";
}

Options ParseArgs(const std::vector<std::string>& args) {
  Options options;
  bool views_only = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    if (views_only || arg.empty() || arg[0] != '-') {
      const ViewInfo* view = FindView(arg);
      if (view == nullptr) throw UsageError{UnknownView(arg)};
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
    } else if (arg == "--encoding") {
      const std::string name = value();
      if (name == "windows-1252") {
        options.encoding = TextOutput::Windows1252;
      } else if (name == "utf-8") {
        options.encoding = TextOutput::Utf8;
      } else {
        throw UsageError{"unknown encoding: " + name + "; accepted: windows-1252, utf-8"};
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

// Runs one load; an error writes the line that names the file and gives
// nullopt, leaving the slot as the error left it.
template <typename LoadFile>
std::optional<bool> TryLoad(const std::string& name, LoadFile load, std::ostream& err) {
  try {
    return load();
  } catch (const FormatError& error) {
    err << "chanxref-cli: " << ErrorBoxText(error) << '\n';  // its text names the file
  } catch (const std::exception& error) {
    err << "chanxref-cli: " << name << ": " << ErrorBoxText(error) << '\n';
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
bool LoadFiles(const Options& options, std::ostream& err) {
  bool loaded = true;
  const auto fail = [&](const std::string& name, const std::string& reason) {
    err << "chanxref-cli: " << name << ": " << reason << '\n';
    loaded = false;
  };
  const std::string folder = options.dir && !options.dir->empty() ? *options.dir : ".";
  const std::string not_a_folder = options.defaults ? NotAFolder(folder) : std::string();
  if (!not_a_folder.empty()) fail(folder, not_a_folder);
  if (options.defaults && not_a_folder.empty()) {
    for (const StartupFile& file : StartupFiles(folder)) {
      const std::string path = InFolder(options.dir.value_or(""), file.name);
      const std::optional<bool> read = TryLoad(path, [&] { return LoadStartupFile(file, path); }, err);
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
  for (const auto& load : options.loads) {
    // Plain names, not a structured binding: clang before 16 cannot capture
    // one in a lambda.
    const int tag = load.first;
    const std::string& name = load.second;
    const std::optional<bool> read = TryLoad(name, [&] { return LoadSlot(tag, name); }, err);
    if (!read) {
      loaded = false;
    } else if (!*read) {
      fail(name, SlotLoads[tag].missing_reason);
    } else if (const std::string diagnosis = NoRecordsDiagnosis(tag); !diagnosis.empty()) {
      err << "chanxref-cli: " << name << ": " << diagnosis << '\n';
    }
  }
  return loaded;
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

// An error's text in the output's encoding where it quotes the loaded
// files; the system's words stay as they are.
void PrintError(std::ostream& err, const std::exception& error, TextOutput encoding) {
  const std::string text = ErrorBoxText(error);
  const bool decode = encoding == TextOutput::Utf8 && ErrorBoxEncoding(error) == TextEncoding::Windows1252;
  err << "chanxref-cli: " << (decode ? Windows1252ToUtf8(text) : text) << '\n';
}

void PrintUsageError(std::ostream& err, const UsageError& usage) {
  err << "chanxref-cli: " << usage.message << "\nTry 'chanxref-cli --help'.\n";
}

}  // namespace

bool LocaleIsUtf8() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current != nullptr ? current : "C";
  const bool utf8 = std::setlocale(LC_CTYPE, "") != nullptr && std::string_view(nl_langinfo(CODESET)) == "UTF-8";
  std::setlocale(LC_CTYPE, saved.c_str());
  return utf8;
}

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, TextOutput text) {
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
    PrintUsageError(err, usage);
    return 2;
  }
  const bool loaded = LoadFiles(options, err);
  int provider = -1;
  try {
    provider = ResolveProvider(options);
  } catch (const UsageError& usage) {
    PrintUsageError(err, usage);
    return 2;
  }
  SortColumn = options.sort;
  const ViewContext context =
      ProviderContext(provider, options.provider_id.has_value() || options.provider_index.has_value());
  const TextOutput encoding = options.encoding.value_or(text);
  bool refused = false;
  for (const ViewInfo* view : options.views) {
    CliPane pane(out, encoding);
    try {
      if (const std::string refusal = MissingFilesNotice(view->cli_needs); !refusal.empty()) {
        pane.ShowNotice(refusal);
        pane.Flush(err);
      } else if (options.format == TableFormat::Text && !options.properties) {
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
      PrintError(err, error, encoding);
      return 1;
    }
    refused = refused || pane.Refused();
  }
  return !loaded ? 1 : refused ? 3 : 0;
}

}  // namespace chanxref
