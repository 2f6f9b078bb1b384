#pragma once
// Plain models of the readers and views, written straight from their rules
// with no buffering, hashing or sorting shortcuts, for the fuzz targets to
// compare the real code against. Slow on purpose; fine for fuzz-sized input.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/state/records.h"

namespace chanxref::ref {

// 1-based position of `pattern` in `text`, 0 when absent or either is empty.
std::int64_t Pos(std::string_view pattern, std::string_view text);
// The copy rule: start below 1 counts as 1, past the end or count <= 0 empty.
std::string Copy(std::string_view text, std::int64_t start, std::int64_t count);
std::string TextBetween(std::string_view line, std::string_view open, std::string_view close);

// The lines of a file: data ends at the first byte 26; a file with a CR in
// that data ends lines at CR (an LF right after it belongs to the line end),
// a file without one ends lines at LF. The last line needs no line end.
std::vector<std::string> Lines(std::string_view data);

std::vector<Zap2ItData> ReadZap2It(std::string_view data);
std::vector<SiliconDustData> ReadSiliconDust(std::string_view data);
std::vector<SageScanData> ReadSageScan(std::string_view data);

// An XMLTV guide, plain or gzip-compressed: whether the root element is
// "tv", the error text after "FILE: " when it is not well-formed up to the
// first <programme>, declares entities or its compressed data stops early,
// one record per channel, and the counts of distinct and repeated ids.
struct XmltvResult {
  bool guide = false;
  std::optional<std::string> error;
  std::vector<Zap2ItData> records;
  int channel_ids = 0;
  int repeated_ids = 0;
};
XmltvResult ReadXmltv(std::string_view data);

// The tuner's scan log: detection, one record per program line, and the
// count of LOCK: lines that locked.
bool IsScanLog(std::string_view data);
struct ScanLogResult {
  std::vector<SiliconDustData> records;
  int locked = 0;
};
ScanLogResult ReadScanLog(std::string_view data);

struct PropertySplit {
  std::vector<std::string> parts;  // every segment, the last one without "="
  std::string value;
};
PropertySplit SplitProperty(std::string_view line);

// Java's properties escapes decoded into Windows-1252.
std::string DecodeEscapes(std::string_view text);

struct Properties {
  std::vector<std::string> providers;
  std::vector<std::string> lineups, overrides, physical;  // by provider position
  std::vector<std::string> sources;                       // without the trailing "/"
  std::vector<std::string> service_levels, epg_names, source_providers, unavailable;
  std::vector<CaptureDevice> devices;                     // devices 1..n at 0..n-1
  // The physical lineups: provider ids, found ignoring case, and their texts.
  std::vector<std::string> physical_providers, physical_lineups;
  // The unavailable channel numbers: data source names, found ignoring case,
  // and their texts.
  std::vector<std::string> number_sources, unavailable_numbers;
  bool numeric_only = false;  // mmc/remove_non_numeric_characters_from_channel_change_strings
};
Properties ReadProperties(std::string_view data);

// The integer conversion; nullopt where the real one throws.
std::optional<std::int32_t> StrToInt(std::string_view text);

// A key or the text whose conversion failed.
struct Key {
  std::int32_t value = 0;
  std::optional<std::string> failed;
};
Key DashKey(std::string_view text);
Key AmpersandKey(std::string_view text);

// Right- and left-aligned padding to `width`, never cutting.
std::string PadLeft(std::string_view value, std::size_t width);
std::string PadRight(std::string_view value, std::size_t width);

// The views over the loaded state (read from core's program-wide state),
// each giving the pane's lines, or nullopt for a refusal.
std::optional<std::vector<std::string>> Zap2ItView();
std::optional<std::vector<std::string>> HdhrView(const std::vector<SiliconDustData>& programs);
// Runs the renaming pass on `programs` first.
std::optional<std::vector<std::string>> RemapView(std::vector<SiliconDustData>& programs);

struct LineupResult {
  std::vector<std::string> lines;
  std::vector<std::string> stations;
  std::vector<std::vector<std::string>> cells;  // [row][column]
  std::optional<std::string> error;             // the conversion error's message
};
LineupResult LineupView(int provider_index, std::string_view provider_id, int data_source_count,
                        int sort_column);

// The station list and cells that the three provider texts give.
void ParseLineup(std::string_view text, int column, std::vector<std::string>& stations,
                 std::vector<std::vector<std::string>>& cells);

}  // namespace chanxref::ref
