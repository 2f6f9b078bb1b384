// The Zap2It slot on any bytes: an XMLTV guide, plain or gzip-compressed,
// checked against the plain model of the guide's rules, any other file
// against the listing reader's model; a broken guide gives its error and
// leaves the slot as it was.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/text/errors.h"
#include "core/reading/input_file.h"
#include "core/loading/loading.h"
#include "core/state/state.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/record_list_check.h"
#include "fuzz/reference.h"

namespace {

std::string Guide(int channels) {
  std::string text = "<?xml version=\"1.0\"?>\n<tv>\n";
  for (int i = 0; i < channels; ++i) {
    text += "<channel id=\"I" + std::to_string(10000 + i) + ".labs.zap2it.com\"><display-name>" + std::to_string(i) +
            " K" + std::to_string(i) + "</display-name></channel>\n";
  }
  return text + "</tv>\n";
}

// For some sizes, the bytes behind a long comment, so that the parser's
// 256 KiB chunks end inside them. Not for a document with an XML
// declaration, a byte-order mark or gzip's magic bytes, which must stand
// first.
std::string MaybeBehindALongComment(std::string_view data) {
  if (data.size() % 16 != 5 || data.substr(0, 2) == "<?" || data.substr(0, 3) == "\xef\xbb\xbf" ||
      data.substr(0, 2) == "\xff\xfe" || data.substr(0, 2) == "\xfe\xff" || data.substr(0, 2) == "\x1f\x8b") {
    return std::string(data);
  }
  const std::size_t on_boundary = data.size() * 3 / 5;
  return "<!--" + std::string(chanxref::kReadChunk - on_boundary - 7, 'x') + "-->" + std::string(data);
}

bool LoadZap2ItSlot(const std::string& name) { return chanxref::LoadSlot(chanxref::kZap2ItSlot, name); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace chanxref;
  static const fuzz::ReaderFiles files("xmltv", "xmltv-prior", "xmltv-large-prior", Guide);
  const std::string bytes = MaybeBehindALongComment(std::string_view(reinterpret_cast<const char*>(data), size));
  const ref::XmltvResult model = ref::ReadXmltv(bytes);
  if (!model.guide || !model.error) {
    fuzz::CheckReader(LoadZap2ItSlot, Zap2ItList, Zap2ItCount, bytes, files.file,
                      size % 8 == 1 ? files.large_prior : files.small_prior,
                      model.guide ? model.records : ref::ReadZap2It(bytes), "   -|   -|   -");
    // The ids the load summary counts.
    LoadZap2ItSlot(files.file.Name());
    const ReadNotes& notes = SlotLoads[kZap2ItSlot].notes;
    FUZZ_CHECK(notes.channel_ids == model.channel_ids && notes.repeated_ids == model.repeated_ids,
               "ids " + std::to_string(notes.channel_ids) + "/" + std::to_string(notes.repeated_ids) + ", expected " +
                   std::to_string(model.channel_ids) + "/" + std::to_string(model.repeated_ids));
    ResetState();
    return 0;
  }
  files.file.Write(bytes);
  ResetState();
  FUZZ_CHECK(LoadZap2ItSlot(files.small_prior.Name()), "the prior guide gave false");
  const std::vector<Zap2ItData> before = Zap2ItList.Read();
  try {
    LoadZap2ItSlot(files.file.Name());
    FUZZ_CHECK(false, "a broken guide loaded, expected " + fuzz::Quote(*model.error));
  } catch (const FormatError& error) {
    const std::string expected = files.file.Name() + ": " + *model.error;
    FUZZ_CHECK(error.Text() == expected, "error " + fuzz::Quote(error.Text()) + ", expected " + fuzz::Quote(expected));
  }
  FUZZ_CHECK(Zap2ItLoaded, "a broken guide cleared the loaded flag");
  FUZZ_CHECK(Zap2ItList.Read() == before && Zap2ItCount == static_cast<int>(before.size()) - 1,
             "a broken guide changed the list");
  ResetState();
  return 0;
}
