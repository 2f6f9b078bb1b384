/*
 * Holds the tables of file slots, file formats and wrong-file diagnoses, and the lookups over
 * them. Each table is a function-local static built on its first call, so references and pointers
 * into it stay valid for the program's life. The lookups scan these lists in order. Loading walks
 * a slot's formats in FileFormats order, and the load summary uses the helpers above the tables to
 * guess at, explain and count what a file held. DialogFilters turns the same lists into the browse
 * dialog's filter order.
 */
#include "core/loading/slot_list.h"

#include <algorithm>

#include "core/reading/readers.h"
#include "core/state/state.h"
#include "core/reading/today_readers.h"
#include "core/tuner/tuner_list.h"

namespace chanxref {
namespace {

// A plain substring test anywhere in the head, not a match on whole tokens.
bool Has(std::string_view head, std::string_view marker) { return head.find(marker) != std::string_view::npos; }

// Checks the start of the text, then the position after each CR or LF. For "A\r\nCH:" it tries
// "A\r", then "\nCH", then "CH:" and finds it; a CRLF only adds a harmless empty line. An empty
// text gives false.
bool HasLineStarting(std::string_view text, std::string_view start) {
  for (std::size_t at = 0; at < text.size();) {
    if (text.substr(at, start.size()) == start) return true;
    const std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) return false;
    at = end + 1;
  }
  return false;
}

// A scan log without a program: the tuner locked no channel, or the log's
// program lines are of a form not read.
std::string LogWithoutPrograms(const ReadNotes& notes) {
  // For example, 1 locked channel gives "1 channel locked but no PROGRAM lines", and 3 give "3
  // channels ...".
  if (notes.locked == 0) return "no PROGRAM lines: no channel locked";
  return std::to_string(notes.locked) + (notes.locked == 1 ? " channel" : " channels") +
         " locked but no PROGRAM lines";
}

// Needs the root tag and at least one channel or programme element. CompressedNotGuide uses the
// same test.
bool LooksLikeGuide(std::string_view head) {
  return Has(head, "<tv") && (Has(head, "<channel") || Has(head, "<programme"));
}

// The repeated ids, ids that carry no station number, and the channels
// without a name, each by its id.
std::string XmltvCounts(const ReadNotes& notes) {
  std::string counts;
  // Joins the parts with ", ". For 95 ids with 77 repeated and one unnamed id "a", the result is
  // "95 channel ids, 77 repeated, 1 without a display-name (a)". It is the empty text when nothing
  // was noted.
  const auto add = [&counts](const std::string& text) { counts += (counts.empty() ? "" : ", ") + text; };
  if (notes.repeated_ids > 0) {
    add(std::to_string(notes.channel_ids) + (notes.channel_ids == 1 ? " channel id, " : " channel ids, ") +
        std::to_string(notes.repeated_ids) + " repeated");
  }
  if (notes.mc2xml_ids > 0) add("ids of mc2xml carry no station numbers");
  if (!notes.unnamed_ids.empty()) {
    std::string ids;
    for (const std::string& id : notes.unnamed_ids) ids += (ids.empty() ? "" : ", ") + id;
    add(std::to_string(notes.unnamed_ids.size()) + " without a display-name (" + ids + ")");
  }
  return counts;
}

std::string NoChannelMap(const ReadNotes& notes) {
  // The empty text makes the summary add nothing for this format.
  if (notes.no_rf == 0) return {};
  return std::to_string(notes.no_rf) + " on a frequency in no channel map";
}

// The tuner's channel list, saved from its web page: lineup.xml puts each
// program on one line, lineup.json is a list of objects; neither has a
// physical channel or a program number.
std::string TunerChannelList(const FileHead& head) {
  // Only the head is searched, so a marker past the first bytes counts as absent. Both forms are
  // recognised by having a guide number and lacking the tuning fields.
  const std::string_view text = head.text;
  const bool xml = Has(text, "<Lineup>") && Has(text, "<GuideNumber>") && !Has(text, "<PhysicalChannel>") &&
                   !Has(text, "<ProgramNumber>");
  // The JSON form must open with '[' after any leading whitespace; an all-whitespace head is not
  // it.
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  const bool json = first != std::string_view::npos && text[first] == '[' && Has(text, "\"GuideNumber\"") &&
                    !Has(text, "\"ProgramNumber\"");
  if (!xml && !json) return {};
  return "the tuner's channel list without tuning data (lineup.xml/lineup.json): it has no physical channels or "
         "program numbers; fetch the one with tuning data (chanxref-cli --tuner HOST, \"From Tuner...\" in the "
         "window, or save http://HOST/lineup.json?tuning), or save a scan log (see README)";
}

// An XML document (it has a declaration) whose root is not the guide's.
std::string OtherXmlRoot(const FileHead& head) {
  // The declaration must open the text, which has any byte-order mark already dropped. The root is
  // then read from the raw bytes, and a head whose root cannot be named gives nothing.
  if (!head.text.starts_with("<?xml")) return {};
  const std::optional<std::string> root = XmlRootName(head.bytes);
  if (!root || *root == "tv") return {};
  return "XML whose root is <" + *root + ">, not an XMLTV guide's <tv>";
}

std::string CompressedNotGuide(const FileHead& head) {
  return head.compressed && !LooksLikeGuide(head.text) ? "gzip-compressed, not a guide" : "";
}

// Shared by the Zap2It page and the SiliconDust scan, the last and catch-all format of their
// slots.
constexpr std::string_view kTextFiles = "Text files (*.txt) (*.TXT)";

}  // namespace

// The entries follow SlotTag order. The count lambdas read the global counts each time the summary
// runs, not when the table is built. The last two Properties counts are left out of the summary
// when they are zero.
const std::vector<FileSlot>& FileSlots() {
  static const std::vector<FileSlot> slots = {
      {.tag = kZap2ItSlot,
       .label = "Zap2It",
       .file_noun = "the Zap2It text file",
       .startup_name = "Zap2It.txt",
       .fallback_names = {"xmltv.xml", "xmltv.xml.gz"},
       .option = "--zap2it",
       .more_filters = {"Web page (*.htm *.html) (*.HTM *.HTML)"},
       .loaded = &Zap2ItLoaded,
       .records = {{"station", "stations", [] { return Zap2ItCount; }}}},
      {.tag = kSiliconDustSlot,
       .label = "SiliconDust",
       .file_noun = "the SiliconDust text file",
       .startup_name = "SiliconDust.txt",
       .fallback_names = {"scan.txt", "scan.log", "scan0.log"},
       .option = "--silicondust",
       .loaded = &SiliconDustLoaded,
       .records = {{"program", "programs", [] { return SiliconDustCount; }}}},
      {.tag = kSageScanSlot,
       .label = "Sage scan",
       .file_noun = "the Sage scan file",
       .startup_name = "*.frq",
       .option = "--frq",
       .loaded = &SageScanLoaded,
       .records = {{"channel", "channels", [] { return SageScanCount; }}}},
      {.tag = kSagePropertiesSlot,
       .label = "Properties",
       .file_noun = "the Sage properties file",
       .startup_name = "Sage.properties",
       .option = "--properties",
       .loaded = &SagePropertiesLoaded,
       .records = {{"provider", "providers", [] { return ProviderList.Count(); }},
                   {"data source", "data sources", [] { return DataSourceList.Count(); }},
                   {"device", "devices", [] { return DeviceCount; }},
                   {"with no guide provider", "with no guide provider", [] { return DevicesWithoutProvider(); }, false},
                   {"physical lineup", "physical lineups", [] { return PhysicalLineups.Count(); }, false}}},
  };
  return slots;
}

// Linear search; a number such as 4 or -1 gives nullptr.
const FileSlot* FindSlot(int tag) {
  for (const FileSlot& slot : FileSlots()) {
    if (slot.tag == tag) return &slot;
  }
  return nullptr;
}

// Exact comparison: "--frq" finds the Sage scan slot, but "--fr" finds nothing.
const FileSlot* FindSlotOption(std::string_view option) {
  for (const FileSlot& slot : FileSlots()) {
    if (slot.option == option) return &slot;
  }
  return nullptr;
}

// Order is behaviour: a slot takes the first of its formats that reads the file. For SiliconDust
// that means the scan log, then the vendor channel file, then the tuner's list, and
// LoadSiliconDust last. For Zap2It it means the XMLTV guide, then the page. Moving a catch-all
// reader earlier would hide the formats after it.
const std::vector<FileFormat>& FileFormats() {
  static const std::vector<FileFormat> formats = {
      {.slot = kSiliconDustSlot,
       .name = "tuner scan log",
       .kind = "a tuner scan log",
       .dialog_filter = "Tuner scan log (*.txt *.log) (*.TXT *.LOG)",
       .looks_like = LooksLikeScanLog,
       .load = TryLoadScanLog,
       .no_records = LogWithoutPrograms},
      {.slot = kSiliconDustSlot,
       .name = "the tuner software's channel file",
       .kind = "the tuner software's channel file",
       .dialog_filter = "Tuner software's channel file (*.xml) (*.XML)",
       .looks_like = LooksLikeVendorChannelFile,
       .load = TryLoadVendorChannelFile,
       .no_records = [](const ReadNotes&) { return std::string("no <Program> elements"); },
       .more_counts = NoChannelMap},
      {.slot = kSiliconDustSlot,
       .name = "the tuner's channel list",
       .kind = "the tuner's channel list",
       .dialog_filter = "Tuner's channel list (*.json *.xml) (*.JSON *.XML)",
       .looks_like = LooksLikeTunerList,
       .load = TryLoadTunerList,
       .no_records = [](const ReadNotes&) { return std::string("no channels: the tuner had not scanned"); },
       .more_counts = NoChannelMap},
      {.slot = kZap2ItSlot,
       .name = "XMLTV guide",
       .kind = "an XMLTV guide",
       .dialog_filter = "XMLTV guide (*.xml *.xml.gz) (*.XML *.XML.GZ)",
       .looks_like = LooksLikeGuide,
       .load = TryLoadXmltv,
       .no_records = [](const ReadNotes&) {
         return std::string("no <channel> elements before the programmes");
       },
       .more_counts = XmltvCounts},
      {.slot = kSiliconDustSlot,
       .name = "SiliconDust scan",
       .kind = "a SiliconDust scan",
       .dialog_filter = kTextFiles,
       .looks_like = [](std::string_view head) { return Has(head, "<Program>"); },
       .load = LoadSiliconDust,
       .no_records = [](const ReadNotes&) {
         return std::string("no <Program> elements");
       }},
      {.slot = kSageScanSlot,
       .name = "Sage scan file",
       .kind = "a Sage scan file",
       .dialog_filter = "Sage scan file (*.frq) (*.FRQ)",
       .looks_like = [](std::string_view head) { return HasLineStarting(head, "CH:"); },
       .load = LoadSageScan,
       .no_records = [](const ReadNotes&) {
         return std::string("no channel lines (CH:)");
       }},
      {.slot = kSagePropertiesSlot,
       .name = "Sage properties",
       .kind = "a Sage properties file",
       .dialog_filter = "Sage properties file (*.properties) (*.PROPERTIES)",
       .looks_like =
           [](std::string_view head) {
             // Any one of the three key fragments Sage writes for providers, data sources or
             // encoders is enough.
             return Has(head, "epg/channel_lineups/") || Has(head, "epg_data_sources/") || Has(head, "mmc/encoders/");
           },
       .load = LoadSageProperties,
       .no_records = [](const ReadNotes&) {
         return std::string("no guide providers, data sources or capture devices");
       }},
      {.slot = kZap2ItSlot,
       .name = "Zap2It page",
       .kind = "a Zap2It page",
       .dialog_filter = kTextFiles,
       .looks_like = [](std::string_view head) { return Has(head, "stnNum="); },
       .load = LoadZap2It,
       .no_records = [](const ReadNotes&) {
         // A page saved as rendered text keeps its listings but loses the link markup this reader
         // counts.
         return std::string("no stnNum= links: a page saved as rendered text: save the page's HTML source");
       }},
  };
  return formats;
}

// Tested in this order. The tuner's list is flagged even when it gave records, because its own
// format reads it but finds no tuning data. A non-guide XML root is only said for Zap2It;
// compressed non-guides are said for every slot.
const std::vector<WrongFile>& WrongFiles() {
  static const std::vector<WrongFile> files = {
      {.with_records = true, .diagnose = TunerChannelList},
      {.only_in = kZap2ItSlot, .diagnose = OtherXmlRoot},
      {.diagnose = CompressedNotGuide},
  };
  return files;
}

// Found once by its load function and cached, which is valid because FileFormats() is a static
// list that never changes.
const FileFormat& TunerListFormat() {
  static const FileFormat& tuner_list = *std::find_if(FileFormats().begin(), FileFormats().end(),
                                                      [](const FileFormat& format) { return format.load == TryLoadTunerList; });
  return tuner_list;
}

// The pointers refer into the static list, so they stay valid after this returns.
std::vector<const FileFormat*> SlotFormats(int tag) {
  std::vector<const FileFormat*> formats;
  for (const FileFormat& format : FileFormats()) {
    if (format.slot == tag) formats.push_back(&format);
  }
  return formats;
}

std::vector<std::string_view> DialogFilters(int tag) {
  const std::vector<const FileFormat*> formats = SlotFormats(tag);
  // An unknown tag has no formats and returns here, so FindSlot below always finds a slot.
  if (formats.empty()) return {};
  // The slot's last format, its own reader, is put first. For Zap2It the order becomes the text
  // files, the XMLTV guide, the web page, then all files.
  std::vector<std::string_view> filters = {formats.back()->dialog_filter};
  for (std::size_t i = 0; i + 1 < formats.size(); ++i) filters.push_back(formats[i]->dialog_filter);
  const std::vector<std::string_view>& more = FindSlot(tag)->more_filters;
  filters.insert(filters.end(), more.begin(), more.end());
  filters.push_back("All files (*)");
  return filters;
}

}  // namespace chanxref
