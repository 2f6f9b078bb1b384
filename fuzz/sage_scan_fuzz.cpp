// LoadSageScan on any bytes, checked against the plain model of the reader.

#include <cstdint>
#include <string>

#include "core/reading/readers.h"
#include "core/state/state.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/record_list_check.h"
#include "fuzz/reference.h"

namespace {

// Builds scan text of `records` lines that differ only in CH and major, both i. For example, i=2
// gives "CH:2 major:2 minor:1 prog:3 phy:15 ...", and zero records give an empty string.
std::string Text(int records) {
  std::string text;
  for (int i = 0; i < records; ++i) {
    text += "CH:" + std::to_string(i) + " major:" + std::to_string(i) + " minor:1 prog:3 phy:15 frq:479000000 mod:11 ctrl:1 #:DTV\n";
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace chanxref;
  static const fuzz::ReaderFiles files("sage-scan", "sage-scan-prior", "sage-scan-large-prior", Text);
  // The last argument matches the dump of a default scan record: three placeholder fields.
  return fuzz::FuzzRecordReader(data, size, files, LoadSageScan, SageScanList, SageScanCount, ref::ReadSageScan,
                                "   -|   -|   -");
}
