#include "core/loading/load_summary.h"

#include <array>
#include <exception>
#include <iterator>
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
  static constexpr const char* kNames[FilesCol::kCount] = {"Slot",      "File",       "Format", "Records",
                                                           "Diagnosis", "PassedOver", "Device"};
  Table table(std::vector<std::string>(std::begin(kNames), std::end(kNames)));
  table.verbatim_columns = {FilesCol::kFile, FilesCol::kPassedOver};
  for (const FileSlot& slot : FileSlots()) {
    const SlotLoad& load = SlotLoads[slot.tag];
    std::array<CellValue, FilesCol::kCount> cells;
    cells[FilesCol::kSlot] = slot.label;
    if (!load.name.empty()) cells[FilesCol::kFile] = load.name;
    const std::string passed_over = Joined(load.passed_over);
    cells[FilesCol::kPassedOver] = passed_over;
    std::string records, diagnosis, device;
    RowMark mark = RowMark::Unmatched;
    if (!load.read) {
      diagnosis = load.name.empty() ? "no file read" : load.missing_reason;
    } else {
      bool none = false;
      records = Records(slot, load, none);
      diagnosis = ReadDiagnosis(slot, load, none);
      if (slot.tag == kSageScanSlot) device = ScanDevice(load);
      cells[FilesCol::kFormat] = load.format->name;
      cells[FilesCol::kRecords] = records;
      mark = none || !diagnosis.empty() ? RowMark::Conflict : RowMark::Clean;
    }
    cells[FilesCol::kDiagnosis] = diagnosis;
    cells[FilesCol::kDevice] = device;
    for (const CellValue& cell : cells) {
      if (cell) {
        table.Add(*cell);
      } else {
        table.AddMissing();
      }
    }
    table.SetMark(static_cast<std::size_t>(slot.tag), mark);
  }
  return table;
}

// "SLOT: FILE (FORMAT): RECORDS[: DIAGNOSIS][; DEVICE]", or "SLOT: no file
// read" with the name and reason of a load that found none; then the entries
// start-up passed over.
MixedText SummaryLine(const Table& files, std::size_t row) {
  const auto missing = [&files, row](int column) { return files.Missing(row, static_cast<std::size_t>(column)); };
  const auto cell = [&files, row](int column) {
    return std::string(files.Cell(row, static_cast<std::size_t>(column)));
  };
  MixedText line(cell(FilesCol::kSlot) + ": ");
  if (missing(FilesCol::kFormat)) {
    line += "no file read";
    if (!missing(FilesCol::kFile)) {
      line += " (";
      line.AddVerbatim(cell(FilesCol::kFile)) += ": " + cell(FilesCol::kDiagnosis) + ")";
    }
  } else {
    line.AddVerbatim(cell(FilesCol::kFile)) += " (" + cell(FilesCol::kFormat) + "): " + cell(FilesCol::kRecords);
    if (!cell(FilesCol::kDiagnosis).empty()) line += ": " + cell(FilesCol::kDiagnosis);
  }
  if (!cell(FilesCol::kDevice).empty()) line += "; " + cell(FilesCol::kDevice);
  if (!cell(FilesCol::kPassedOver).empty()) {
    line += "; passed over ";
    line.AddVerbatim(cell(FilesCol::kPassedOver));
  }
  return line;
}

std::string NoRecordsDiagnosis(int tag) {
  const FileSlot* slot = FindSlot(tag);
  if (slot == nullptr || !SlotLoads[tag].read) return {};
  bool none = false;
  Records(*slot, SlotLoads[tag], none);
  return none ? ReadDiagnosis(*slot, SlotLoads[tag], none) : std::string();
}

void PrintFilesTable(const Table& table, TextPane& pane) {
  pane.ClearPane();
  for (std::size_t row = 0; row < table.RowCount(); ++row) pane.AddMixedLine(SummaryLine(table, row));
}

}  // namespace chanxref
