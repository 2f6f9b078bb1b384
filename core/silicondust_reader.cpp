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

Element Cut(std::string_view line) {
  // Positions from 1, 0 when absent, as Pos gives them. A line under 64
  // bytes from NextLine may be read up to 15 bytes past its end.
  const char* const begin = line.data();
  const std::size_t size = line.size();
  if (size == 0) return {};
  const auto pos = [](std::uint64_t bits) { return bits == 0 ? 0 : __builtin_ctzll(bits) + 1; };
#if defined(__SSE2__)
  if (size < 64) {
    // A bit per byte of the line for "<", ">" and "/", sixteen at a time.
    std::uint64_t lt = 0, gt = 0, slash = 0;
    for (std::size_t at = 0; at <= size; at += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + at));
      lt |= static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('<')))) << at;
      gt |= static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('>')))) << at;
      slash |= static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('/')))) << at;
    }
    const std::uint64_t in_line = (std::uint64_t{1} << size) - 1;
    lt &= in_line;
    // "</": a "<" whose next byte, inside the line, is "/".
    const std::uint64_t close = lt & ((slash & in_line) >> 1);
    return CutAt(line, pos(lt), pos(gt & in_line), pos(close));
  }
#endif
  const char* const end = begin + size;
  const char* const lt = FindByte(begin, end, '<');
  const char* const gt = FindByte(begin, end, '>');
  const char* close = lt;
  while (close < end && (close + 1 == end || close[1] != '/')) close = FindByte(close + 1, end, '<');
  const auto at = [begin, end](const char* p) { return p == end ? 0 : static_cast<std::int64_t>(p - begin) + 1; };
  return CutAt(line, at(lt), at(gt), at(close));
}

// Pos(tag, kTagList), with the eight names themselves looked up directly.
std::int64_t TagPosition(std::string_view tag) {
  static const std::int64_t kModulation = Pos("Modulation", kTagList), kFrequency = Pos("Frequency", kTagList),
                            kPhysicalChannel = Pos("PhysicalChannel", kTagList),
                            kProgramNumber = Pos("ProgramNumber", kTagList),
                            kGuideNumber = Pos("GuideNumber", kTagList), kGuideName = Pos("GuideName", kTagList),
                            kResolution = Pos("Resolution", kTagList), kAspect = Pos("Aspect", kTagList);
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
