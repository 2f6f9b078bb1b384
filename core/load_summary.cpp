/*
 * Builds the files view, one row per load slot from kZap2ItSlot through kSagePropertiesSlot,
 * showing the file read, its format, a record count and any entries start-up passed over.
 * BuildFilesTable takes these from SlotLoads and the global counts, and adds a diagnosis only for
 * a slot that read its file but got no record. SummaryLine turns a table row back into one text
 * line. It depends on the column order and on the Format cell being missing exactly when the slot
 * read no file. PrintFilesTable prints every row this way, and SlotSummary gives the line of one
 * slot.
 */
#include "core/load_summary.h"

#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

#include "core/loading.h"
#include "core/state.h"

namespace chanxref {
namespace {

// Every tag not matched, including kSagePropertiesSlot, is labelled "Properties".
const char* SlotLabel(int tag) {
  switch (tag) {
    case kZap2ItSlot: return "Zap2It";
    case kSiliconDustSlot: return "SiliconDust";
    case kSageScanSlot: return "Sage scan";
    default: return "Properties";
  }
}

const char* FormatName(FileFormat format) {
  switch (format) {
    case FileFormat::Zap2ItPage: return "Zap2It page";
    case FileFormat::Xmltv: return "XMLTV guide";
    case FileFormat::SiliconDustScan: return "SiliconDust scan";
    case FileFormat::ScanLog: return "tuner scan log";
    case FileFormat::SageScan: return "Sage scan file";
    case FileFormat::SageProperties: return "Sage properties";
  }
  return "";
}

// The singular is used only for exactly 1, so 0 gives "0 stations" and 2 gives "2 stations".
std::string Counted(long long count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// What the slot's records are, and whether there is any.
std::string Records(int tag, bool& none) {
  switch (tag) {
    case kZap2ItSlot:
      none = Zap2ItCount == 0;
      return Counted(Zap2ItCount, "station", "stations");
    case kSiliconDustSlot:
      none = SiliconDustCount == 0;
      return Counted(SiliconDustCount, "program", "programs");
    case kSageScanSlot:
      none = SageScanCount == 0;
      return Counted(SageScanCount, "channel", "channels");
    default:
      // The properties slot counts as empty only when providers, data sources and devices are all
      // zero.
      none = ProviderList.Count() == 0 && DataSourceList.Count() == 0 && DeviceCount == 0;
      return Counted(ProviderList.Count(), "provider", "providers") + ", " +
             Counted(DataSourceList.Count(), "data source", "data sources") + ", " +
             Counted(DeviceCount, "device", "devices");
  }
}

// The first bytes of a file, enough to tell what kind of file it is.
std::optional<std::string> Head(const std::string& name) {
  // Gives nullopt when the file cannot be opened. For an empty file it gives an empty string,
  // which Diagnosis reports as "empty file".
  std::ifstream in(name, std::ios::binary);
  if (!in) return std::nullopt;
  std::string head(64 * 1024, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  // A file shorter than 64 KiB leaves the rest of the buffer unread; trimming to gcount drops that
  // zero padding.
  head.resize(static_cast<std::size_t>(in.gcount()));
  return head;
}

// Lines split at either CR or LF, so "x\r\nCH:1" is tested at offsets 0, 2 and 3, and matches at
// 3.
bool HasLineStarting(std::string_view text, std::string_view start) {
  for (std::size_t at = 0; at < text.size();) {
    if (text.substr(at, start.size()) == start) return true;
    const std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) return false;
    at = end + 1;
  }
  return false;
}

// The kind of file the bytes look like, as the slot of that kind reads it.
std::optional<FileFormat> LooksLike(std::string_view head) {
  const auto has = [head](std::string_view marker) { return head.find(marker) != std::string_view::npos; };
  // The scan-log test looks only at the start of the first non-blank line. The tests after it run
  // in order and the first match wins, so a guide holding both "<tv>…<channel" and "stnNum="
  // counts as XMLTV.
  const std::size_t first_line = head.find_first_not_of("\r\n");
  if (first_line != std::string_view::npos && head.substr(first_line, 10) == "SCANNING: ") return FileFormat::ScanLog;
  if (has("<tv") && (has("<channel") || has("<programme"))) return FileFormat::Xmltv;
  if (has("<Program>")) return FileFormat::SiliconDustScan;
  if (HasLineStarting(head, "CH:")) return FileFormat::SageScan;
  if (has("epg/channel_lineups/") || has("epg_data_sources/") || has("mmc/encoders/")) {
    return FileFormat::SageProperties;
  }
  if (has("stnNum=")) return FileFormat::Zap2ItPage;
  return std::nullopt;
}

// Two formats share the Zap2It slot and two share the SiliconDust slot. Diagnosis compares the
// result with the slot tag.
int SlotOf(FileFormat format) {
  switch (format) {
    case FileFormat::Zap2ItPage:
    case FileFormat::Xmltv: return kZap2ItSlot;
    case FileFormat::SiliconDustScan:
    case FileFormat::ScanLog: return kSiliconDustSlot;
    case FileFormat::SageScan: return kSageScanSlot;
    case FileFormat::SageProperties: return kSagePropertiesSlot;
  }
  return kZap2ItSlot;
}

const char* KindOf(FileFormat format) {
  switch (format) {
    case FileFormat::Zap2ItPage: return "a Zap2It page";
    case FileFormat::Xmltv: return "an XMLTV guide";
    case FileFormat::SiliconDustScan: return "a SiliconDust scan";
    case FileFormat::ScanLog: return "a tuner scan log";
    case FileFormat::SageScan: return "a Sage scan file";
    case FileFormat::SageProperties: return "a Sage properties file";
  }
  return "";
}

// Why a load that read its file gave no record.
std::string Diagnosis(int tag, const SlotLoad& load) {
  // The file is opened again here. When that fails, the format's own text below is given.
  const std::optional<std::string> head = Head(load.name);
  if (head && head->empty()) return "empty file";
  if (head) {
    const std::optional<FileFormat> kind = LooksLike(*head);
    // A file that looks like another slot's kind is reported as such, ahead of the format's own
    // reason.
    if (kind && SlotOf(*kind) != tag) return std::string("this looks like ") + KindOf(*kind);
  }
  switch (load.format) {
    case FileFormat::Zap2ItPage:
      return "no `stnNum=` links: a page saved as rendered text: save the page's HTML source";
    case FileFormat::Xmltv: return "no <channel> elements before the programmes";
    case FileFormat::SiliconDustScan: return "no <Program> elements";
    case FileFormat::ScanLog: return "no PROGRAM lines: no channel locked";
    case FileFormat::SageScan: return "no channel lines (CH:)";
    case FileFormat::SageProperties: return "no guide providers, data sources or capture devices";
  }
  return "";
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text;
}

}  // namespace

BuiltView BuildFilesTable(const ViewContext&) {
  BuiltView built;
  Table& table = built.table;
  table = Table({"Slot", "File", "Format", "Records", "Diagnosis", "PassedOver"});
  for (int tag = kZap2ItSlot; tag <= kSagePropertiesSlot; ++tag) {
    const SlotLoad& load = SlotLoads[tag];
    // An empty name becomes a missing cell rather than an empty one.
    const std::optional<std::string_view> file =
        load.name.empty() ? std::nullopt : std::optional<std::string_view>(load.name);
    const std::string passed_over = Joined(load.passed_over);
    // Format and Records stay missing for a slot that read nothing. SummaryLine relies on that to
    // print "no file read".
    if (!load.read) {
      const std::string reason = load.name.empty() ? "no file read" : load.missing_reason;
      table.AddRow({SlotLabel(tag), file, std::nullopt, std::nullopt, reason, passed_over});
      table.SetMark(static_cast<std::size_t>(tag), RowMark::Unmatched);
      continue;
    }
    bool none = false;
    const std::string records = Records(tag, none);
    // Diagnosis reopens the file, so it runs only when the slot has no record.
    const std::string diagnosis = none ? Diagnosis(tag, load) : std::string();
    table.AddRow({SlotLabel(tag), file, FormatName(load.format), records, diagnosis, passed_over});
    // Read-but-empty slots are marked Conflict, and unread ones Unmatched.
    table.SetMark(static_cast<std::size_t>(tag), none ? RowMark::Conflict : RowMark::Clean);
  }
  return built;
}

namespace {

// "SLOT: FILE (FORMAT): RECORDS[: DIAGNOSIS]", or "SLOT: no file read" with
// the name and reason of a load that found none; then the entries start-up
// passed over.
std::string SummaryLine(const Table& table, std::size_t row) {
  std::string line = std::string(table.Cell(row, 0)) + ": ";
  // A missing Format cell is how an unread slot is recognised.
  if (table.Missing(row, 2)) {
    line += "no file read";
    if (!table.Missing(row, 1)) line += " (" + std::string(table.Cell(row, 1)) + ": " + std::string(table.Cell(row, 4)) + ")";
  } else {
    line += std::string(table.Cell(row, 1)) + " (" + std::string(table.Cell(row, 2)) + "): " +
            std::string(table.Cell(row, 3));
    if (!table.Cell(row, 4).empty()) line += ": " + std::string(table.Cell(row, 4));
  }
  if (!table.Cell(row, 5).empty()) line += "; passed over " + std::string(table.Cell(row, 5));
  return line;
}

}  // namespace

// The whole table is built to give one line, and the tag serves as the row index.
std::string SlotSummary(int tag) { return SummaryLine(BuildFilesTable({}).table, static_cast<std::size_t>(tag)); }

void PrintFilesTable(const Table& table, TextPane& pane) {
  pane.ClearPane();
  for (std::size_t row = 0; row < table.RowCount(); ++row) pane.AddLine(SummaryLine(table, row));
}

}  // namespace chanxref
