// LoadZap2It on any bytes, checked against the plain model of the reader.

#include <cstdint>
#include <string>

#include "core/reading/readers.h"
#include "core/state/state.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/record_list_check.h"
#include "fuzz/reference.h"

namespace {

// Builds a page of `records` stations with CRLF line ends: an href line with stnNum 10000+i and
// channel i, then a span line naming Ki. For example, i=3 gives stnNum=10003, channel 3 and K3.
std::string Text(int records) {
  std::string text;
  for (int i = 0; i < records; ++i) {
    text += "<a href=\"ZCSGrid.do?stnNum=" + std::to_string(10000 + i) + "&channel=" + std::to_string(i) +
            "\">\r\n<span class=\"zc-st-c\">K" + std::to_string(i) + "</span>\r\n";
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace chanxref;
  static const fuzz::ReaderFiles files("zap2it", "zap2it-prior", "zap2it-large-prior", Text);
  // Matches the dump of a default Zap2It record: three placeholder fields.
  return fuzz::FuzzRecordReader(data, size, files, LoadZap2It, Zap2ItList, Zap2ItCount, ref::ReadZap2It,
                                "   -|   -|   -");
}
