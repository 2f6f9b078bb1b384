// Sage scan lines begin with "CH:" and carry "name:value" fields separated
// by single blanks. Each piece is cut between its own "name:" and " " plus
// the next field's name, both searched from the start of the line, so the
// field order major, minor, prog, phy, frq, mod is what the reader needs.
// The ten markers' first positions are found in one pass over the line.

#include <initializer_list>

#include "core/input_file.h"
#include "core/reader_frame.h"
#include "core/readers.h"
#include "core/state.h"
#include "core/text.h"

namespace chanxref {
namespace {

// Each piece's opening and closing marker, in the order of kMarkers.
enum Marker { kPhy, kFrqEnd, kMajor, kMinorEnd, kMinor, kProgEnd, kProg, kPhyEnd, kFrq, kModEnd, kMarkerCount };
const MarkerSet kMarkers{"phy:", " frq", "major:", " minor", "minor:", " prog", "prog:", " phy", "frq:", " mod"};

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
std::string_view Piece(std::string_view line, const std::int64_t* at, Marker open, Marker close, std::int64_t open_size) {
  const std::int64_t start = at[open] + open_size;
  return CopyView(line, start, at[close] - start);
}

}  // namespace

bool LoadSageScan(const std::string& name) {
  return RunReaderFrame(name, SageScanList, SageScanCount, [](RecordSink<SageScanData>& sink, std::string_view line) {
    if (CopyView(line, 1, 3) != "CH:") return;
    SageScanData& record = sink.NewRecord();
    std::int64_t at[kMarkerCount];
    kMarkers.Find(line, at);
    const std::string_view phy = Piece(line, at, kPhy, kFrqEnd, 4);
    const std::string_view major = Piece(line, at, kMajor, kMinorEnd, 6);
    const std::string_view minor = Piece(line, at, kMinor, kProgEnd, 6);
    const std::string_view prog = Piece(line, at, kProg, kPhyEnd, 5);
    Join(record.Channel, {phy, major, minor});
    Join(record.PhyProg, {phy, prog});
    record.Frequency = Piece(line, at, kFrq, kModEnd, 4);
    // The frequency as the line holds it: after the first "frq:" up to the
    // next blank, whatever follows.
    const std::string_view frq =
        at[kFrq] == 0 ? std::string_view() : line.substr(static_cast<std::size_t>(at[kFrq] - 1 + 4));
    record.FrqValue = frq.substr(0, frq.find(' '));
  });
}

}  // namespace chanxref
