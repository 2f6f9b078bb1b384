// Zap2It listing pages are read as text, not markup: a station line holds
// "stnNum=", the value text after it gives the station number (up to "&")
// and the channel (from 9 bytes after the "&" up to the first double quote),
// and the first of the next four lines holding "zc-st-c" gives the name.
// The fixed distances skip "channel=" and the `">` of the page's markup.

#include "core/reading/input_file.h"
#include "core/reading/reader_frame.h"
#include "core/reading/readers.h"
#include "core/state/state.h"
#include "core/text/text.h"

namespace chanxref {

bool LoadZap2It(const std::string& name) {
  return RunReaderFrame(name, Zap2ItList, [](RecordSink<Zap2ItData>& sink, std::string_view line) {
    const std::int64_t p = Pos("stnNum=", line);
    if (p == 0) return;
    Zap2ItData& record = sink.NewRecord();
    // The value text: the station line cut to 255 bytes after the marker.
    const std::string_view value = CopyView(line, p + 7, 255);
    const std::int64_t a = Pos("&", value);
    Give(record, Zap2ItData::kStnNum) = CopyView(value, 1, a - 1);
    const std::int64_t q = Pos("\"", value);
    Give(record, Zap2ItData::kChannel) = CopyView(value, a + 9, q - a - 9);
    for (int look = 0; look < 4; ++look) {
      const std::string_view next = NextLine();
      const std::int64_t z = Pos("zc-st-c", next);
      if (z > 0) {
        const std::int64_t e = Pos("</", next);
        Give(record, Zap2ItData::kStaName) = CopyView(next, z + 9, e - z - 9);
        break;
      }
    }
  });
}

}  // namespace chanxref
