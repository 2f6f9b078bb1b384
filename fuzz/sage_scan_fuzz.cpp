// LoadSageScan on any bytes, checked against the plain model of the reader.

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
  chanxref::fuzz::TempFile file{"sage-scan"};
  chanxref::fuzz::TempFile small_prior{"sage-scan-prior"};
  chanxref::fuzz::TempFile large_prior{"sage-scan-large-prior"};
  // A few channels, and more than the list's first capacity, so that some
  // fuzzed loads replace a list that has grown.
  Files() {
    small_prior.Write(Text(3));
    large_prior.Write(Text(1100));
  }
  static std::string Text(int records) {
    std::string text;
    for (int i = 0; i < records; ++i) {
      text += "CH:" + std::to_string(i) + " major:" + std::to_string(i) + " minor:1 prog:3 phy:15 frq:479000000 mod:11 ctrl:1 #:DTV\n";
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
  fuzz::CheckReader(LoadSageScan, SageScanList, SageScanCount, bytes, files.file, size % 8 == 1 ? files.large_prior : files.small_prior,
                    ref::ReadSageScan(bytes), "   -|   -|   -");
  return 0;
}
