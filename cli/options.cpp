/*
 * Builds chanxref-cli's option table by joining the load options shared by both programs with its
 * own, reads the arguments into a CliOptions, and then checks the options together. Each table
 * entry pairs a name and an argument label with a lambda that writes into the CliOptions captured
 * by reference, so a table must only be used while that object lives. Words that are not options
 * are view names: each is looked up and appended in the order given, and an unknown one throws a
 * UsageError with suggestions. CliUsage builds its synopsis and view list from the same table and
 * Views(), so help follows any change to them.
 */
#include "cli/options.h"

#include <algorithm>
#include <exception>
#include <string_view>

#include "core/loading/slot_list.h"
#include "core/tables/lineup.h"
#include "core/text/text.h"

namespace chanxref {
namespace {

// Every usage error quotes only the command line and the system's words, so
// its bytes are shown as the terminal gave them.
UsageError Mistake(const std::string& message) { return UsageError{MixedText::Verbatim(message)}; }

// The load options of both programs, with --no-defaults beside --dir, the
// other option about the default files.
std::vector<CommandOption> LoadPart(CliOptions& options) {
  std::vector<CommandOption> table = LoadOptions(options.load);
  const auto dir = std::find_if(table.begin(), table.end(), [](const CommandOption& o) { return o.name == "--dir"; });
  // When the table has no --dir, find_if returns end() and --no-defaults goes last; otherwise it
  // goes right after --dir.
  table.insert(dir == table.end() ? dir : dir + 1,
               {"--no-defaults", "", [&options](const std::string&) { options.defaults = false; }});
  return table;
}

// "--zap2it also reads an XMLTV guide, ..., recognised by content": the
// formats a slot takes besides its own reader's.
std::string ContentFormatsLine() {
  std::string line;
  for (const FileSlot& slot : FileSlots()) {
    std::vector<const FileFormat*> formats = SlotFormats(slot.tag);
    formats.pop_back();  // the slot's own reader
    if (formats.empty()) continue;
    // The first slot with extra formats starts the sentence ("X also reads A or B"), and each
    // later one adds ", Y C".
    line += line.empty() ? std::string(slot.option) + " also reads " : ", " + std::string(slot.option) + " ";
    for (std::size_t i = 0; i < formats.size(); ++i) {
      if (i > 0) line += " or ";
      line += formats[i]->kind;
    }
  }
  // When no slot reads a format besides its own, the usage text gets no line at all.
  return line.empty() ? line : line + ", recognised by content\n";
}

bool ParseInt(const std::string& text, int& value) {
  // Eleven characters is the length of "-2147483648", so longer texts cannot be in int range and
  // are refused before parsing.
  if (text.empty() || text.size() > 11) return false;
  std::size_t used = 0;
  try {
    const long parsed = std::stol(text, &used);
    // A used count short of the size means trailing characters, as in "3x". std::stol skips
    // leading blanks, so " 3" gives 3. The range test makes the cast to int exact.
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
  // A number is tried first: "7" fails the range test and is then compared as a title.
  if (ParseInt(text, column) && column >= -1 && column <= 6) return column;
  const std::string given = WithoutBlanks(text);
  for (std::size_t i = 0; i < std::size(kLineupColumns); ++i) {
    const LineupColumn& column = kLineupColumns[i];
    // The title may match the drop-down entry without blanks or the table formats' name, and the
    // result is the column's position in kLineupColumns. An all-blank text never matches, even a
    // blank entry.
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
  // The message lists every accepted form, built from the same column table.
  throw Mistake("unknown sort column: " + text + "; accepted: -1 to 6," + accepted +
                " or a column name of the table formats (" + names + ")");
}

// The edit distance of two names, ignoring letter case.
std::size_t Distance(std::string_view a, std::string_view b) {
  // Levenshtein distance kept in one row: row[j] holds the previous row's value until it is
  // overwritten, and diagonal carries the old row[j-1].
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      const bool same = FoldCase(static_cast<unsigned char>(a[i - 1])) == FoldCase(static_cast<unsigned char>(b[j - 1]));
      // The three choices are deletion, insertion and substitution (free when the folded bytes are
      // equal). "fixs" against "fixes" gives 1.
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
  // Starting at three means only distances of two or less count as slips.
  std::size_t nearest = kSlips + 1;
  for (const ViewInfo& view : Views()) nearest = std::min(nearest, Distance(name, view.name));
  std::vector<std::string_view> close;
  for (const ViewInfo& view : Views()) {
    const bool begins = name.size() >= 2 && view.name.size() > name.size() &&
                        SameTextIgnoreCase(view.name.substr(0, name.size()), name);
    // When some view is within two edits, every view at that least distance is listed. Otherwise
    // views are listed whose names are strictly longer than the given name and begin with it,
    // ignoring case, provided the given name has at least two characters.
    if ((nearest <= kSlips && Distance(name, view.name) == nearest) || (nearest > kSlips && begins)) {
      close.push_back(view.name);
    }
  }
  std::string message = "unknown view: " + name;
  for (std::size_t i = 0; i < close.size(); ++i) {
    // Three suggestions read "; did you mean A, B or C", and a question mark is added at the end.
    message += i == 0 ? "; did you mean " : i + 1 == close.size() ? " or " : ", ";
    message += close[i];
  }
  return close.empty() ? message : message + "?";
}

std::string ViewNames() {
  std::string names;
  for (const ViewInfo& view : Views()) {
    if (!names.empty()) names += ", ";
    names += view.name;
  }
  return names;
}

std::vector<CommandOption> OwnOptions(CliOptions& options) {
  return {
      {"--provider", "ID", [&options](const std::string& id) { options.provider_id = id; }},
      {"--provider-index", "N",
       [&options](const std::string& text) {
         int index = 0;
         // -1 is accepted here. The upper bound depends on the loaded provider list and is checked
         // when the run resolves the provider.
         if (!ParseInt(text, index) || index < -1) throw Mistake("bad provider index: " + text);
         options.provider_index = index;
       }},
      {"--sort", "COLUMN", [&options](const std::string& text) { options.sort = ParseSort(text); }},
      {"--format", "FORMAT",
       [&options](const std::string& name) {
         // Every --format resets the properties flag, so a later --format overrides an earlier
         // one. The properties form sets the Text format, so the machine-format checks do not
         // apply to it.
         options.properties = name == "properties";
         if (options.properties) {
           options.format = TableFormat::Text;
         } else if (!ParseTableFormat(name, options.format)) {
           throw Mistake("unknown format: " + name);
         }
       }},
      {"--encoding", "ENCODING",
       [&options](const std::string& name) {
         if (name == "windows-1252") {
           options.encoding = TextOutput::Windows1252;
         } else if (name == "utf-8") {
           options.encoding = TextOutput::Utf8;
         } else {
           throw Mistake("unknown encoding: " + name + "; accepted: windows-1252, utf-8");
         }
       }},
  };
}

// What no option checks alone: options that exclude each other, and views
// that cannot print in the format.
void CheckTogether(const CliOptions& options) {
  // Both are optionals, so giving each option even once trips this.
  if (options.provider_id && options.provider_index) {
    throw Mistake("--provider and --provider-index exclude each other");
  }
  CheckLoadRequest(options.load);
  if (options.views.empty()) throw Mistake("no view given; views: " + ViewNames());
  if ((options.format == TableFormat::Tsv || options.format == TableFormat::Csv) && options.views.size() > 1) {
    throw Mistake("tsv and csv print one view; use json for several (one document per line)");
  }
  // Properties output needs exactly one view, and it must be the fixes view.
  if (options.properties && (options.views.size() != 1 || options.views.front()->id != ViewId::Fixes)) {
    throw Mistake("--format properties prints the fixes view alone");
  }
  if (options.format != TableFormat::Text) {
    for (const ViewInfo* view : options.views) {
      if (!view->machine_formats) throw Mistake("view " + std::string(view->name) + " has only the text format");
    }
  }
}

}  // namespace

Asked ParseCliArgs(const std::vector<std::string>& args, CliOptions& options) {
  std::vector<CommandOption> table = LoadPart(options);
  // The load options come first, then chanxref-cli's own, in the order they appear in the table.
  for (CommandOption& option : OwnOptions(options)) table.push_back(std::move(option));
  const Asked asked = ReadCommandLine(args, table, [&options](const std::string& name) {
    const ViewInfo* view = FindView(name);
    if (view == nullptr) throw Mistake(UnknownView(name));
    options.views.push_back(view);
  });
  // The checks run only for a run, so --help and --version succeed even without views or with
  // conflicting options.
  if (asked == Asked::Run) CheckTogether(options);
  return asked;
}

std::string CliUsage() {
  // The table is only needed for its names and labels; its lambdas write to this throwaway object
  // and are never called.
  CliOptions unused;
  std::vector<std::string> items;
  for (const CommandOption& option : LoadPart(unused)) items.push_back(SynopsisItem(option));
  items.insert(items.end(), {"[--provider ID | --provider-index N]", "[--sort COLUMN]",
                             "[--format text|tsv|csv|json|properties]", "[--encoding windows-1252|utf-8]", "VIEW..."});
  std::string usage = Synopsis("chanxref-cli", items) + "views, run in the order given:\n";
  for (const ViewInfo& view : Views()) {
    usage += "  ";
    usage += view.name;
    // Names are padded to 13 columns, so "fixes" gets eight blanks. A name of 13 characters or
    // more gets a single blank.
    usage.append(view.name.size() < 13 ? 13 - view.name.size() : 1, ' ');
    usage += view.shows;
    usage += '\n';
  }
  usage += ContentFormatsLine();
  usage += "--tuner fetches the tuner's channel list with its tuning data (http://HOST/lineup.json?tuning) into the\n"
           "SiliconDust slot; --save writes what was fetched to FILE; --channel-map reads the RF channels of\n"
           "every tuner channel list with MAP (us-bcast, us-cable, us-hrc, us-irc, eu-bcast, au-bcast, ...)\n";
  // This lists the views without machine formats, joined by " and ".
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

}  // namespace chanxref
