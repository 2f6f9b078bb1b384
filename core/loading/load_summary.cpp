#include "core/loading/load_summary.h"

#include <exception>
#include <optional>
#include <string_view>
#include <vector>

#include "core/reading/byte_source.h"
#include "core/sage/sage_names.h"
#include "core/loading/slot_list.h"
#include "core/state/state.h"
#include "core/text/windows1252.h"

namespace chanxref {
namespace {

// What the slot's records are, and whether there is any.
std::string Records(const FileSlot& slot, const SlotLoad& load, bool& none) {
  std::string text;
  none = true;
  for (const RecordCount& records : slot.records) {
    const int count = records.count();
    if (count == 0 && !records.said_when_none) continue;
    if (!text.empty()) text += ", ";
    text += std::to_string(count) + " ";
    text += count == 1 ? records.one : records.many;
    none = none && count == 0;
  }
  if (load.format->more_counts != nullptr) {
    const std::string more = load.format->more_counts(load.notes);
    if (!more.empty()) text += ", " + more;
  }
  return text;
}

// The first bytes of a file, enough to tell what kind of file it is;
// nullopt when it cannot be read.
std::optional<FileHead> Head(const std::string& name) {
  FileHead head;
  try {
    head.bytes = ReadHead(name, 64 * 1024, &head.compressed);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  std::string_view bytes = head.bytes;
  if (bytes.starts_with("\xef\xbb\xbf")) {
    head.text = bytes.substr(3);
  } else if (bytes.starts_with("\xff\xfe") || bytes.starts_with("\xfe\xff")) {
    Utf16Decoder(bytes[0] == '\xfe').Decode(bytes.substr(2), true, head.text);
  } else {
    head.text = bytes;
  }
  return head;
}

// What the load summary says of what the file is, when that is not what
// the slot reads, or why it gave no record.
std::string Diagnosis(const SlotLoad& load, bool none) {
  const std::optional<FileHead> head = Head(load.name);
  if (none && head && head->bytes.empty() && !head->compressed) return "empty file";
  if (head) {
    for (const WrongFile& wrong : WrongFiles()) {
      if ((wrong.only_in && *wrong.only_in != load.format->slot) || (!none && !wrong.with_records)) continue;
      std::string text = wrong.diagnose(*head);
      if (!text.empty()) return text;
    }
  }
  if (!none) return {};
  if (head) {
    for (const FileFormat& format : FileFormats()) {
      if (!format.looks_like(head->text)) continue;
      if (format.slot != load.format->slot) return "this looks like " + std::string(format.kind);
      break;
    }
  }
  return load.format->no_records(load.notes);
}

// What a file Sage keeps in its program folder is, loaded as a scan.
std::string SageFileNote(const SlotLoad& load) {
  const std::string_view kind = FrqKindName(FrqKind(load.name));
  return kind.empty() ? std::string() : std::string(kind) + ", not a tuner's scan";
}

// The device whose scans are named like the loaded scan file, and its
// provider: "HDHomeRun 1013FADA Tuner 0: provider 100472 (...)".
std::string ScanDevice(const SlotLoad& load) {
  const int device = DeviceOfFrq(load.name);
  if (device == 0) return {};
  return Device(device).DeviceName + ": provider " +
         ProviderWithDataSource(Device(device).ProviderId, DataSourceList.Count());
}

// What to say of a file that was read: what a Sage file is, or why it gave
// no record.
std::string ReadDiagnosis(const FileSlot& slot, const SlotLoad& load, bool none) {
  std::string diagnosis = slot.tag == kSageScanSlot ? SageFileNote(load) : std::string();
  if (diagnosis.empty()) diagnosis = Diagnosis(load, none);
  return diagnosis;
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

Table FilesTable() {
  Table table({"Slot", "File", "Format", "Records", "Diagnosis", "PassedOver", "Device"});
  table.verbatim_columns = {1, 5};
  for (const FileSlot& slot : FileSlots()) {
    const SlotLoad& load = SlotLoads[slot.tag];
    const std::optional<std::string_view> file =
        load.name.empty() ? std::nullopt : std::optional<std::string_view>(load.name);
    const std::string passed_over = Joined(load.passed_over);
    if (!load.read) {
      const std::string reason = load.name.empty() ? "no file read" : load.missing_reason;
      table.AddRow({slot.label, file, std::nullopt, std::nullopt, reason, passed_over, ""});
      table.SetMark(static_cast<std::size_t>(slot.tag), RowMark::Unmatched);
      continue;
    }
    bool none = false;
    const std::string records = Records(slot, load, none);
    const bool scan = slot.tag == kSageScanSlot;
    const std::string diagnosis = ReadDiagnosis(slot, load, none);
    table.AddRow({slot.label, file, load.format->name, records, diagnosis, passed_over,
                  scan ? ScanDevice(load) : std::string()});
    table.SetMark(static_cast<std::size_t>(slot.tag), none || !diagnosis.empty() ? RowMark::Conflict : RowMark::Clean);
  }
  return table;
}

namespace {

// "SLOT: FILE (FORMAT): RECORDS[: DIAGNOSIS][; DEVICE]", or "SLOT: no file
// read" with the name and reason of a load that found none; then the entries
// start-up passed over.
MixedText SummaryLine(const Table& table, std::size_t row) {
  MixedText line(std::string(table.Cell(row, 0)) + ": ");
  if (table.Missing(row, 2)) {
    line += "no file read";
    if (!table.Missing(row, 1)) {
      line += " (";
      line.AddVerbatim(table.Cell(row, 1)) += ": " + std::string(table.Cell(row, 4)) + ")";
    }
  } else {
    line.AddVerbatim(table.Cell(row, 1)) += " (" + std::string(table.Cell(row, 2)) + "): " + std::string(table.Cell(row, 3));
    if (!table.Cell(row, 4).empty()) line += ": " + std::string(table.Cell(row, 4));
  }
  if (!table.Cell(row, 6).empty()) line += "; " + std::string(table.Cell(row, 6));
  if (!table.Cell(row, 5).empty()) {
    line += "; passed over ";
    line.AddVerbatim(table.Cell(row, 5));
  }
  return line;
}

}  // namespace

std::string NoRecordsDiagnosis(int tag) {
  const FileSlot* slot = FindSlot(tag);
  if (slot == nullptr || !SlotLoads[tag].read) return {};
  bool none = false;
  Records(*slot, SlotLoads[tag], none);
  return none ? ReadDiagnosis(*slot, SlotLoads[tag], none) : std::string();
}

std::string SlotSummary(int tag) { return SummaryLine(FilesTable(), static_cast<std::size_t>(tag)).text; }

void PrintFilesTable(const Table& table, TextPane& pane) {
  pane.ClearPane();
  for (std::size_t row = 0; row < table.RowCount(); ++row) pane.AddMixedLine(SummaryLine(table, row));
}

}  // namespace chanxref
