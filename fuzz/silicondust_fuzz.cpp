// LoadSiliconDust on any bytes, checked against the plain model of the reader.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/readers.h"
#include "core/state.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/record_list_check.h"
#include "fuzz/reference.h"

namespace {

struct Files {
  chanxref::fuzz::TempFile file{"silicondust"};
  chanxref::fuzz::TempFile small_prior{"silicondust-prior"};
  chanxref::fuzz::TempFile large_prior{"silicondust-large-prior"};
  // A few programs, and more than the list's first capacity, so that some
  // fuzzed loads replace a list that has grown.
  Files() {
    small_prior.Write(Text(3));
    large_prior.Write(Text(1100));
  }
  static std::string Text(int records) {
    std::string text = "<Lineup>\n";
    for (int i = 0; i < records; ++i) {
      text += "<Program>\n <Modulation>qam256</Modulation>\n <PhysicalChannel>" + std::to_string(i / 8) +
              "</PhysicalChannel>\n <ProgramNumber>" + std::to_string(i % 8) + "</ProgramNumber>\n <GuideName>N" +
              std::to_string(i) + "</GuideName>\n <Aspect>16:9</Aspect>\n</Program>\n";
    }
    return text;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace chanxref;
  static const Files files;
  const std::string bytes =
      fuzz::MaybeAcrossBufferBoundary(std::string_view(reinterpret_cast<const char*>(data), size));
  fuzz::CheckReader(LoadSiliconDust, SiliconDustList, SiliconDustCount, bytes, files.file, size % 8 == 1 ? files.large_prior : files.small_prior,
                    ref::ReadSiliconDust(bytes), "   -|   -|   -|   -|   -|   -|   -");
  return 0;
}
