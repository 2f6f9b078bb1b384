// HDHomeRun scans hold one element per line. A line whose tag (between the
// first "<" and the first ">") is exactly "Program" starts a record whose
// body is the next eight lines at most, ended early by "/Program". A body
// line's tag is looked up by its first position in the fixed tag list, so a
// leading part of a name acts as that name; its value runs from the first
// ">" to the first "</". The physical channel is held across records.

#include "core/input_file.h"
#include "core/reader_frame.h"
#include "core/readers.h"
#include "core/state.h"
#include "core/text.h"

namespace chanxref {
namespace {
constexpr std::string_view kTagList =
    "Modulation>Frequency>PhysicalChannel>ProgramNumber>GuideNumber>GuideName>Resolution>Aspect";
}

bool LoadSiliconDust(const std::string& name) {
  std::string held_physical;
  return RunReaderFrame(name, SiliconDustList, SiliconDustCount,
                        [&held_physical](RecordSink<SiliconDustData>& sink) {
    if (TextBetween("<", ">") != "Program") return;
    SiliconDustData& record = sink.NewRecord();
    for (int line = 0; line < 8; ++line) {
      ReadNextLine();
      const std::string_view tag = TextBetween("<", ">");
      if (tag == "/Program") break;
      const std::string_view value = TextBetween(">", "</");
      switch (Pos(tag, kTagList)) {
        case 1: record.Modulation = value; break;
        case 12: record.Frequency = value; break;
        case 22: held_physical = value; break;
        case 38: record.PhyProg = held_physical + "-" + std::string(value); break;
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
