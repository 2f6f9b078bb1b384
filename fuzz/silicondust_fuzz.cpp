// LoadSiliconDust on any bytes, checked against the plain model of the reader.

#include <cstdint>
#include <string>

#include "core/reading/readers.h"
#include "core/state/state.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/record_list_check.h"
#include "fuzz/reference.h"

namespace {

// Builds a lineup of `records` Program blocks, eight to each physical channel. i/8 is the channel
// and i%8 the program number, so i=9 gives channel 1, program 1 and guide name N9.
std::string Text(int records) {
  std::string text = "<Lineup>\n";
  for (int i = 0; i < records; ++i) {
    text += "<Program>\n <Modulation>qam256</Modulation>\n <PhysicalChannel>" + std::to_string(i / 8) +
            "</PhysicalChannel>\n <ProgramNumber>" + std::to_string(i % 8) + "</ProgramNumber>\n <GuideName>N" +
            std::to_string(i) + "</GuideName>\n <Aspect>16:9</Aspect>\n</Program>\n";
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace chanxref;
  // Static, so the files and their generator are set up once for the whole run rather than for
  // every input.
  static const fuzz::ReaderFiles files("silicondust", "silicondust-prior", "silicondust-large-prior", Text);
  // Matches the dump of a default SiliconDust record: seven placeholder fields.
  return fuzz::FuzzRecordReader(data, size, files, LoadSiliconDust, SiliconDustList, SiliconDustCount, ref::ReadSiliconDust,
                                "   -|   -|   -|   -|   -|   -|   -");
}
