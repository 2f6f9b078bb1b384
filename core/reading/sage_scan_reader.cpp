// Sage scan lines begin with "CH:" and carry "name:value" fields separated
// by single blanks. Each piece is cut between its own "name:" and " " plus
// the next field's name, both searched from the start of the line, so the
// field order major, minor, prog, phy, frq, mod is what the reader needs.
// The ten markers' first positions are found in one pass over the line.
//
// Each line is also read as Sage itself reads a .frq, fields by name in any
// order: every line Sage reads as a channel goes to SageChannels, each
// record carries that reading of its own line, and a "TYPE" line says
// whether the scan is of cable. What the tuner does with a tune string,
// and what the reports make of a channel, depend on that reading.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <vector>

#include "core/reading/input_file.h"
#include "core/text/name_list.h"
#include "core/reading/reader_frame.h"
#include "core/reading/readers.h"
#include "core/state/state.h"
#include "core/sage/sage_tuning.h"
#include "core/text/text.h"

namespace chanxref {
namespace {

// The pieces a channel line is cut into, and the markers each lies between.
enum Piece { kPhy, kMajor, kMinor, kProg, kFrq, kPieceCount };
struct PieceMarkers {
  std::string_view open;
  std::string_view close;
};
constexpr std::array<PieceMarkers, kPieceCount> kPieceMarkers{{
    {"phy:", " frq"},
    {"major:", " minor"},
    {"minor:", " prog"},
    {"prog:", " phy"},
    {"frq:", " mod"},
}};

// Piece p's opening marker is marker 2p of the set, its closing one 2p + 1.
const MarkerSet kMarkers = [] {
  std::vector<std::string_view> markers;
  for (const PieceMarkers& piece : kPieceMarkers) {
    markers.push_back(piece.open);
    markers.push_back(piece.close);
  }
  return MarkerSet(markers);
}();

// The first positions of the markers on one line.
struct MarkerPositions {
  std::int64_t at[2 * kPieceCount];
  std::int64_t Open(Piece piece) const { return at[2 * piece]; }
  std::int64_t Close(Piece piece) const { return at[2 * piece + 1]; }
};

// `out` := the pieces joined by "-", with room for the whole text made
// once (a reloaded slot keeps its own).
void Join(std::string& out, std::initializer_list<std::string_view> pieces) {
  std::size_t size = pieces.size() - 1;
  for (const std::string_view piece : pieces) size += piece.size();
  out.clear();
  out.reserve(size);
  bool first = true;
  for (const std::string_view piece : pieces) {
    if (!first) out += '-';
    first = false;
    out.append(piece);
  }
}

// TextBetween of one piece, from the markers' positions.
std::string_view Cut(std::string_view line, const MarkerPositions& found, Piece piece) {
  const std::int64_t start = found.Open(piece) + static_cast<std::int64_t>(kPieceMarkers[piece].open.size());
  return CopyView(line, start, found.Close(piece) - start);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The first blank in [at, end), or `end`; eight bytes are tested at a
// time, a byte that equals a blank being one that turns zero when xor'ed
// with it (the lowest such flag is always a true one).
const char* NextBlank(const char* at, const char* end) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  for (; end - at >= 8; at += 8) {
    std::uint64_t word;
    std::memcpy(&word, at, 8);
    const std::uint64_t spaces = word ^ (kOnes * ' ');
    const std::uint64_t tabs = word ^ (kOnes * '\t');
    const std::uint64_t blanks = (((spaces - kOnes) & ~spaces) | ((tabs - kOnes) & ~tabs)) & kHighBits;
    if (blanks != 0) return at + (std::countr_zero(blanks) >> 3);
  }
  while (at != end && !IsBlank(*at)) ++at;
  return at;
}

// A field's value as Sage reads it (SageInteger), the short plain numbers
// a scan writes read at once.
std::optional<std::int32_t> FieldInteger(std::string_view text) {
  if (text.empty() || text.size() > 9) return SageInteger(text);
  std::int32_t value = 0;
  for (const char c : text) {
    if (!IsDigit(c)) return SageInteger(text);
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string_view WithoutLeadingBlanks(std::string_view line) {
  std::size_t start = 0;
  while (start < line.size() && IsBlank(line[start])) ++start;
  return line.substr(start);
}

// Sage's own reading of a .frq's lines, gathered aside as the file is read.
struct SageReading {
  std::vector<SageChannel> lines;
  bool typed = false;
  bool cable = false;

  // Reads one line: true, with its fields in `channel`, for a line Sage
  // reads as a channel, which is then its last line; the first "TYPE"
  // line says what the scan is of.
  bool Read(std::string_view line, SageChannel& channel) {
    if (ReadSageChannel(line, channel)) {
      lines.push_back(channel);
      return true;
    }
    if (const std::string_view type = FrqTypeOf(line); !type.empty() && !typed) {
      typed = true;
      cable = SameTextIgnoreCase(type, "QAM") || SameTextIgnoreCase(type, "DVB-C");
    }
    return false;
  }
};

}  // namespace

bool ReadSageChannel(std::string_view line, SageChannel& channel) {
  line = WithoutLeadingBlanks(line);
  if (line.substr(0, 3) != "CH:" && line.substr(0, 3) != "ch:") return false;
  channel = SageChannel{};
  // Once the four fields a channel is tuned by are found, the rest of the
  // line (frequency, name) is not read.
  bool has_phy = false;
  unsigned found = 0;
  bool first = true;
  const char* at = line.data();
  const char* const end = at + line.size();
  while (at != end && found != 0xF) {
    // A field runs to the next blank; its name ends at its first ":".
    const char* const start = at;
    const char* const stop = NextBlank(at, end);
    const char* const colon = std::find(start, stop, ':');
    at = stop;
    while (at != end && IsBlank(*at)) ++at;
    if (colon == stop) continue;
    const std::string_view name(start, static_cast<std::size_t>(colon - start));
    const std::string_view text(colon + 1, static_cast<std::size_t>(stop - colon - 1));
    if (first) {
      first = false;
      channel.index = FieldInteger(text).value_or(-1);
      continue;
    }
    std::int32_t* field = nullptr;
    unsigned bit = 0;
    if (name == "phy") {
      field = &channel.phy;
      bit = 1;
    } else if (name == "major") {
      field = &channel.major;
      bit = 2;
    } else if (name == "minor") {
      field = &channel.minor;
      bit = 4;
    } else if (name == "prog") {
      field = &channel.prog;
      bit = 8;
    } else if (name == "#") {
      break;  // the name, which may hold blanks, ends the line
    } else {
      continue;
    }
    const std::optional<std::int32_t> value = FieldInteger(text);
    *field = value.value_or(0);
    found |= bit;
    if (bit == 1) has_phy = value.has_value();
  }
  return has_phy;
}

std::string_view FrqTypeOf(std::string_view line) {
  line = WithoutLeadingBlanks(line);
  if (line.substr(0, 4) != "TYPE" || line.size() < 5 || !IsBlank(line[4])) return {};
  line = WithoutLeadingBlanks(line.substr(4));
  std::size_t end = 0;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  return line.substr(0, end);
}

bool LoadSageScan(const std::string& name) {
  SageReading sage;
  const auto step = [&sage](RecordSink<SageScanData>& sink, std::string_view line) {
    SageChannel channel;
    const bool reads = sage.Read(line, channel);
    if (CopyView(line, 1, 3) != "CH:") return;
    SageScanData& record = sink.NewRecord();
    // A line that begins with "CH:" is one Sage looks at: its fields are
    // read, phy or not.
    record.Sage = channel;
    record.SageLine = reads ? static_cast<std::int32_t>(sage.lines.size() - 1) : -1;
    MarkerPositions found;
    kMarkers.Find(line, found.at);
    const std::string_view phy = Cut(line, found, kPhy);
    Join(Give(record, SageScanData::kChannel), {phy, Cut(line, found, kMajor), Cut(line, found, kMinor)});
    Join(Give(record, SageScanData::kPhyProg), {phy, Cut(line, found, kProg)});
    Give(record, SageScanData::kFrequency) = Cut(line, found, kFrq);
    // The frequency as the line holds it: after the first "frq:" up to the
    // next blank, whatever follows.
    const std::int64_t frq_at = found.Open(kFrq);
    const std::string_view frq =
        frq_at == 0 ? std::string_view()
                    : line.substr(static_cast<std::size_t>(frq_at - 1) + kPieceMarkers[kFrq].open.size());
    Give(record, SageScanData::kFrqValue) = frq.substr(0, frq.find(' '));
  };
  return RunReaderFrame(name, SageScanList, step, [&sage] {
    SageChannels.Publish(std::move(sage.lines));
    SageScanCable = sage.cable;
  });
}

}  // namespace chanxref
