// HDHomeRun scans hold one element per line. A line whose tag (between the
// first "<" and the first ">") is exactly "Program" starts a record whose
// body is the next eight lines at most, ended early by "/Program". A body
// line's tag is looked up by its first position in the fixed tag list, so a
// leading part of a name acts as that name; its value runs from the first
// ">" to the first "</". The physical channel is held across records.

#include "core/reading/input_file.h"
#include "core/reading/reader_frame.h"
#include "core/reading/readers.h"
#include "core/state/state.h"
#include "core/text/text.h"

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

Element CutAt(std::string_view line, std::int64_t lt, std::int64_t gt, std::int64_t close) {
  const std::int64_t tag_start = lt + 1;
  const std::int64_t value_start = gt + 1;
  return {CopyView(line, tag_start, gt - tag_start), CopyView(line, value_start, close - value_start)};
}

// `line` comes from NextLine, so a short one may be read in blocks.
Element Cut(std::string_view line) {
  if (line.size() < kShortText) {
    const auto [lt, gt, slash] = ShortTextByteMasks(line, {'<', '>', '/'});
    // "</": a "<" whose next byte, inside the line, is "/".
    return CutAt(line, FirstBitPos(lt), FirstBitPos(gt), FirstBitPos(lt & (slash >> 1)));
  }
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  const char* const lt = FindByte(begin, end, '<');
  const char* const gt = FindByte(begin, end, '>');
  const char* close = lt;
  while (close < end && (close + 1 == end || close[1] != '/')) close = FindByte(close + 1, end, '<');
  const auto at = [begin, end](const char* p) { return p == end ? 0 : static_cast<std::int64_t>(p - begin) + 1; };
  return CutAt(line, at(lt), at(gt), at(close));
}

// The positions a tag is looked up to: where each name of the list begins.
enum TagPosition : std::int64_t {
  kModulation = FixedPos("Modulation", kTagList),
  kFrequency = FixedPos("Frequency", kTagList),
  kPhysicalChannel = FixedPos("PhysicalChannel", kTagList),
  kProgramNumber = FixedPos("ProgramNumber", kTagList),
  kGuideNumber = FixedPos("GuideNumber", kTagList),
  kGuideName = FixedPos("GuideName", kTagList),
  kResolution = FixedPos("Resolution", kTagList),
  kAspect = FixedPos("Aspect", kTagList),
};

// Pos(tag, kTagList), with the eight names themselves looked up directly.
std::int64_t FindTag(std::string_view tag) {
  switch (tag.size()) {
    case 6:
      if (tag == "Aspect") return kAspect;
      break;
    case 9:
      if (tag == "Frequency") return kFrequency;
      if (tag == "GuideName") return kGuideName;
      break;
    case 10:
      if (tag == "Modulation") return kModulation;
      if (tag == "Resolution") return kResolution;
      break;
    case 11:
      if (tag == "GuideNumber") return kGuideNumber;
      break;
    case 13:
      if (tag == "ProgramNumber") return kProgramNumber;
      break;
    case 15:
      if (tag == "PhysicalChannel") return kPhysicalChannel;
      break;
    default:
      break;
  }
  return Pos(tag, kTagList);
}

}  // namespace

bool LoadSiliconDust(const std::string& name) {
  std::string held_physical;
  return RunReaderFrame(name, SiliconDustList, [&held_physical](RecordSink<SiliconDustData>& sink, std::string_view line) {
    if (Cut(line).tag != "Program") return;
    SiliconDustData& record = sink.NewRecord();
    for (int body = 0; body < 8; ++body) {
      const Element element = Cut(NextLine());
      if (element.tag == "/Program") break;
      const std::string_view value = element.value;
      switch (FindTag(element.tag)) {
        case kModulation: Give(record, SiliconDustData::kModulation) = value; break;
        case kFrequency: Give(record, SiliconDustData::kFrequency) = value; break;
        case kPhysicalChannel: held_physical = value; break;
        case kProgramNumber:
          Give(record, SiliconDustData::kPhyProg).assign(held_physical).append("-").append(value);
          break;
        case kGuideNumber: Give(record, SiliconDustData::kGuideNumber) = value; break;
        case kGuideName: Give(record, SiliconDustData::kGuideName) = value; break;
        case kResolution: Give(record, SiliconDustData::kResolution) = value; break;
        case kAspect: Give(record, SiliconDustData::kAspect) = value; break;
        default: break;
      }
    }
  });
}

}  // namespace chanxref
