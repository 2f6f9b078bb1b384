// Sage scan lines begin with "CH:" and carry "name:value" fields separated
// by single blanks. Each piece is cut between its own "name:" and " " plus
// the next field's name, both searched from the start of the line, so the
// field order major, minor, prog, phy, frq, mod is what the reader needs.
// The ten markers' first positions are found in one pass over the line.

#include <array>
#include <initializer_list>
#include <vector>

#include "core/input_file.h"
#include "core/reader_frame.h"
#include "core/readers.h"
#include "core/state.h"
#include "core/text.h"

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

}  // namespace

bool LoadSageScan(const std::string& name) {
  return RunReaderFrame(name, SageScanList, SageScanCount, [](RecordSink<SageScanData>& sink, std::string_view line) {
    if (CopyView(line, 1, 3) != "CH:") return;
    SageScanData& record = sink.NewRecord();
    MarkerPositions found;
    kMarkers.Find(line, found.at);
    const std::string_view phy = Cut(line, found, kPhy);
    Join(record.Channel, {phy, Cut(line, found, kMajor), Cut(line, found, kMinor)});
    Join(record.PhyProg, {phy, Cut(line, found, kProg)});
    record.Frequency = Cut(line, found, kFrq);
    // The frequency as the line holds it: after the first "frq:" up to the
    // next blank, whatever follows.
    const std::int64_t frq_at = found.Open(kFrq);
    const std::string_view frq =
        frq_at == 0 ? std::string_view()
                    : line.substr(static_cast<std::size_t>(frq_at - 1) + kPieceMarkers[kFrq].open.size());
    record.FrqValue = frq.substr(0, frq.find(' '));
    std::size_t digits = 3;
    while (digits < line.size() && IsDigit(line[digits])) ++digits;
    record.Index = line.substr(3, digits - 3);
  });
}

}  // namespace chanxref
