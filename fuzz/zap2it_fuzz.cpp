// LoadZap2It on any bytes, checked against the plain model of the reader.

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
  chanxref::fuzz::TempFile file{"zap2it"};
  chanxref::fuzz::TempFile small_prior{"zap2it-prior"};
  chanxref::fuzz::TempFile large_prior{"zap2it-large-prior"};
  // A few stations, and more than the list's first capacity, so that some
  // fuzzed loads replace a list that has grown.
  Files() {
    small_prior.Write(Text(3));
    large_prior.Write(Text(1100));
  }
  static std::string Text(int records) {
    std::string text;
    for (int i = 0; i < records; ++i) {
      text += "<a href=\"ZCSGrid.do?stnNum=" + std::to_string(10000 + i) + "&channel=" + std::to_string(i) +
              "\">\r\n<span class=\"zc-st-c\">K" + std::to_string(i) + "</span>\r\n";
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
  fuzz::CheckReader(LoadZap2It, Zap2ItList, Zap2ItCount, bytes, files.file, size % 8 == 1 ? files.large_prior : files.small_prior, ref::ReadZap2It(bytes),
                    "   -|   -|   -");
  return 0;
}
