// HDHomeRun scans hold one element per line. A line whose tag (between the
// first "<" and the first ">") is exactly "Program" starts a record whose
// body is the next eight lines at most, ended early by "/Program". A body
// line's tag is looked up by its first position in the fixed tag list, so a
// leading part of a name acts as that name; its value runs from the first
// ">" to the first "</". The physical channel is held across records.

#include <cstring>

#include "core/input_file.h"
#include "core/reader_frame.h"
#include "core/readers.h"
#include "core/state.h"
#include "core/text.h"

namespace chanxref {
namespace {

constexpr std::string_view kTagList =
    "Modulation>Frequency>PhysicalChannel>ProgramNumber>GuideNumber>GuideName>Resolution>Aspect";

// A line's tag and value, cut as TextBetween cuts them with the markers
// "<" ">" and ">" "</", from one look at the line's first "<", first ">"
// and first "</".
struct Element {
  std::string_view tag;
  std::string_view value;
};

std::size_t FirstOf(std::string_view line, char byte, std::size_t from) {
  const void* at = std::memchr(line.data() + from, byte, line.size() - from);
  return at ? static_cast<std::size_t>(static_cast<const char*>(at) - line.data()) : std::string_view::npos;
}

Element Cut(std::string_view line) {
  // Positions from 1, 0 when absent, as Pos gives them.
  const std::size_t lt = FirstOf(line, '<', 0);
  const std::size_t gt = FirstOf(line, '>', 0);
  std::size_t close = lt;
  while (close != std::string_view::npos && (close + 1 >= line.size() || line[close + 1] != '/')) {
    close = FirstOf(line, '<', close + 1);
  }
  const auto pos = [](std::size_t at) { return at == std::string_view::npos ? 0 : static_cast<std::int64_t>(at) + 1; };
  const std::int64_t tag_start = pos(lt) + 1;
  const std::int64_t value_start = pos(gt) + 1;
  return {CopyView(line, tag_start, pos(gt) - tag_start), CopyView(line, value_start, pos(close) - value_start)};
}

// Pos(tag, kTagList), with the eight names themselves looked up directly.
std::int64_t TagPosition(std::string_view tag) {
  static const struct Name {
    std::string_view name;
    std::int64_t position;
  } kNames[] = {
      {"Modulation", Pos("Modulation", kTagList)},   {"Frequency", Pos("Frequency", kTagList)},
      {"PhysicalChannel", Pos("PhysicalChannel", kTagList)}, {"ProgramNumber", Pos("ProgramNumber", kTagList)},
      {"GuideNumber", Pos("GuideNumber", kTagList)}, {"GuideName", Pos("GuideName", kTagList)},
      {"Resolution", Pos("Resolution", kTagList)},   {"Aspect", Pos("Aspect", kTagList)},
  };
  for (const Name& name : kNames) {
    if (tag == name.name) return name.position;
  }
  return Pos(tag, kTagList);
}

}  // namespace

bool LoadSiliconDust(const std::string& name) {
  std::string held_physical;
  return RunReaderFrame(name, SiliconDustList, SiliconDustCount,
                        [&held_physical](RecordSink<SiliconDustData>& sink, std::string_view line) {
    if (Cut(line).tag != "Program") return;
    SiliconDustData& record = sink.NewRecord();
    for (int body = 0; body < 8; ++body) {
      const Element element = Cut(NextLine());
      if (element.tag == "/Program") break;
      const std::string_view value = element.value;
      switch (TagPosition(element.tag)) {
        case 1: record.Modulation = value; break;
        case 12: record.Frequency = value; break;
        case 22: held_physical = value; break;
        case 38: record.PhyProg.assign(held_physical).append("-").append(value); break;
        case 52: record.GuideNumber = value; break;
        case 64: record.GuideName = value; break;
        case 74: record.Resolution = value; break;
        case 85: record.Aspect = value; break;
        default: break;
      }
    }
  });
}

}  // namespace chanxref
