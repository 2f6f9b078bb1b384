// The SiliconDust slot on any bytes: a tuner scan log checked against the
// plain model of the log's rules, any other file against the scan reader's
// model.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/reading/input_file.h"
#include "core/text/errors.h"
#include "core/tuner/tuner_list.h"
#include "core/loading/loading.h"
#include "core/state/state.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/record_list_check.h"
#include "fuzz/reference.h"

namespace {

std::string Log(int programs) {
  std::string text;
  for (int i = 0; i < programs; ++i) {
    if (i % 4 == 0) {
      text += "SCANNING: " + std::to_string(57000000 + i * 1500000) + " (us-cable:" + std::to_string(i / 4) +
              ")\nLOCK: qam256 (ss=100 snq=100 seq=100)\n";
    }
    text += "PROGRAM " + std::to_string(i % 4 + 1) + ": " + std::to_string(i) + ".1 N" + std::to_string(i) + "\n";
  }
  return text;
}

// For some sizes, the bytes behind empty lines, so that the reader's
// 256 KiB chunks end inside them; empty lines leave a log a log.
std::string MaybeBehindEmptyLines(std::string_view data) {
  if (data.size() % 16 != 5) return std::string(data);
  return std::string(chanxref::kReadChunk - data.size() * 3 / 5, '\n') + std::string(data);
}

bool LoadSiliconDustSlot(const std::string& name) { return chanxref::LoadSlot(chanxref::kSiliconDustSlot, name); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace chanxref;
  static const fuzz::ReaderFiles files("scan-log", "scan-log-prior", "scan-log-large-prior", Log);
  const std::string bytes = MaybeBehindEmptyLines(std::string_view(reinterpret_cast<const char*>(data), size));
  const bool log = ref::IsScanLog(bytes);
  // The tuner's channel lists have readers of their own, tried after the
  // log's and before the scan's: they load, or are refused as broken.
  const std::string_view head = std::string_view(bytes).substr(0, 64 * 1024);
  if (!log && (LooksLikeVendorChannelFile(head) || LooksLikeTunerList(head))) {
    files.file.Write(bytes);
    try {
      LoadSiliconDustSlot(files.file.Name());
    } catch (const FormatError&) {
    }
    ResetState();
    return 0;
  }
  const ref::ScanLogResult model = log ? ref::ReadScanLog(bytes) : ref::ScanLogResult{};
  fuzz::CheckReader(LoadSiliconDustSlot, SiliconDustList, SiliconDustCount, bytes, files.file,
                    size % 8 == 1 ? files.large_prior : files.small_prior,
                    log ? model.records : ref::ReadSiliconDust(bytes), "   -|   -|   -|   -|   -|   -|   -");
  // What the load summary says of a log without programs.
  LoadSiliconDustSlot(files.file.Name());
  FUZZ_CHECK(SlotLoads[kSiliconDustSlot].notes.locked == model.locked,
             "locked " + std::to_string(SlotLoads[kSiliconDustSlot].notes.locked) + ", expected " +
                 std::to_string(model.locked));
  ResetState();
  return 0;
}
