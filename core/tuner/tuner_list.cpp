// The JSON list is parsed whole with nlohmann-json (a list is small and
// bounded); the XML with expat, collecting the texts of each <Program>'s
// child elements. Both give the same entries, and one function makes the
// records of either.

#include "core/tuner/tuner_list.h"

#include <expat.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <new>
#include <nlohmann/json.hpp>
#include <utility>

#include "core/reading/byte_source.h"
#include "core/reading/input_file.h"
#include "core/state/state.h"
#include "core/text/errors.h"
#include "core/text/text.h"
#include "core/text/windows1252.h"
#include "core/tuner/channel_maps.h"

namespace chanxref {
namespace {

// Strips the three-byte UTF-8 byte-order mark, so IsJson and the marker checks see the first real
// character.
std::string_view WithoutByteOrderMark(std::string_view bytes) {
  return bytes.starts_with("\xef\xbb\xbf") ? bytes.substr(3) : bytes;
}

bool Has(std::string_view text, std::string_view marker) { return text.find(marker) != std::string_view::npos; }

// Each character the code page lacks becomes '?'.
std::string ToWindows1252(std::string_view utf8) {
  std::string text;
  AppendUtf8AsWindows1252(text, utf8);
  return text;
}

[[noreturn]] void ThrowAt(const std::string& name, unsigned long line, unsigned long column, const std::string& message) {
  throw FormatError(name + ": line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message);
}

// The line and column (from 1) of the byte at `offset`.
void PlaceOf(std::string_view text, std::size_t offset, unsigned long& line, unsigned long& column) {
  offset = std::min(offset, text.size());
  line = 1;
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  column = static_cast<unsigned long>(offset - line_start) + 1;
}

// ---- JSON ----------------------------------------------------------------

std::optional<std::string> JsonText(const nlohmann::json& object, const char* key) {
  // A missing key and a null value both give nullopt. Any other non-string value gives its JSON
  // text, so a numeric Frequency of 177000000 becomes "177000000", which Hertz can still read.
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return std::nullopt;
  if (found->is_string()) return ToWindows1252(found->get_ref<const std::string&>());
  return ToWindows1252(found->dump());
}

// True for true, for a nonzero number, or for the string "1". The string "true" counts as false.
bool JsonFlag(const nlohmann::json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end()) return false;
  if (found->is_boolean()) return found->get<bool>();
  if (found->is_number()) return found->get<double>() != 0;
  return found->is_string() && found->get_ref<const std::string&>() == "1";
}

std::vector<TunerEntry> ParseJson(std::string_view text, const std::string& name) {
  nlohmann::json list;
  try {
    list = nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& error) {
    // The library's text says where in its own words; the place is given
    // here as for the other formats, and its reason kept.
    std::string reason = error.what();
    // Keeps only what follows the first ": " after "parse error". When that marker is absent, the
    // library's whole text is kept.
    const std::size_t at = reason.find("parse error");
    const std::size_t colon = at == std::string::npos ? at : reason.find(": ", at);
    if (colon != std::string::npos) reason = reason.substr(colon + 2);
    unsigned long line = 0, column = 0;
    // error.byte is taken as one past the offset; a 0 is kept at 0 so the subtraction cannot wrap.
    PlaceOf(text, error.byte == 0 ? 0 : error.byte - 1, line, column);
    ThrowAt(name, line, column, "broken JSON: " + reason);
  }
  if (!list.is_array()) ThrowAt(name, 1, 1, "not a channel list: the JSON is no array");
  std::vector<TunerEntry> entries;
  entries.reserve(list.size());
  for (const nlohmann::json& object : list) {
    if (!object.is_object()) ThrowAt(name, 1, 1, "not a channel list: an entry is no object");
    // One entry per object, in list order; a key the object lacks leaves its field nullopt.
    TunerEntry& entry = entries.emplace_back();
    entry.guide_number = JsonText(object, "GuideNumber");
    entry.guide_name = JsonText(object, "GuideName");
    entry.modulation = JsonText(object, "Modulation");
    entry.frequency = JsonText(object, "Frequency");
    entry.program_number = JsonText(object, "ProgramNumber");
    entry.drm = JsonFlag(object, "DRM");
    entry.atsc3 = JsonFlag(object, "ATSC3");
  }
  return entries;
}

// ---- XML -----------------------------------------------------------------

class ListParse {
 public:
  // The entity-declaration handler turns any declared entity into a refusal. Parameter entities
  // are never parsed, so no external DTD is read. XML_ParserCreate returns null only when it
  // cannot allocate, hence bad_alloc.
  ListParse() : parser_(XML_ParserCreate(nullptr)) {
    if (parser_ == nullptr) throw std::bad_alloc();
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, &ListParse::Start, &ListParse::End);
    XML_SetCharacterDataHandler(parser_, &ListParse::Text);
    XML_SetEntityDeclHandler(parser_, &ListParse::EntityDecl);
    XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
  }
  ~ListParse() { XML_ParserFree(parser_); }
  ListParse(const ListParse&) = delete;
  ListParse& operator=(const ListParse&) = delete;

  // The whole text is parsed in one call, marked final, so a document cut short is an error.
  std::vector<TunerEntry> Run(std::string_view text, const std::string& name) {
    const bool ok = XML_Parse(parser_, text.data(), static_cast<int>(text.size()), XML_TRUE) == XML_STATUS_OK;
    // refused_ is tested too because a stopped parser reports only that it was aborted; the
    // message names the real reason.
    if (!ok || refused_) {
      const std::string message = refused_ ? "entity declarations are not allowed"
                                           : XML_ErrorString(XML_GetErrorCode(parser_));
      // Expat counts columns from 0; the +1 matches PlaceOf and the JSON errors.
      ThrowAt(name, static_cast<unsigned long>(XML_GetCurrentLineNumber(parser_)),
              static_cast<unsigned long>(XML_GetCurrentColumnNumber(parser_)) + 1, message);
    }
    return std::move(entries_);
  }

 private:
  // Depth is 1 at the root. A <Program> at any depth starts an entry when no Program is open. A
  // Program inside an open one starts nothing. Only direct children of the open Program become
  // fields.
  static void Start(void* data, const XML_Char* name, const XML_Char**) {
    auto& self = *static_cast<ListParse*>(data);
    ++self.depth_;
    if (self.program_depth_ == 0) {
      if (std::strcmp(name, "Program") == 0) {
        self.program_depth_ = self.depth_;
        self.entries_.emplace_back();
      }
    } else if (self.depth_ == self.program_depth_ + 1) {
      self.field_ = name;
      self.text_.clear();
    }
  }

  // Closes a field only at child depth, then the Program itself when its own depth ends.
  static void End(void* data, const XML_Char*) {
    auto& self = *static_cast<ListParse*>(data);
    if (self.program_depth_ != 0 && self.depth_ == self.program_depth_ + 1) self.EndField();
    if (self.depth_ == self.program_depth_) self.program_depth_ = 0;
    --self.depth_;
  }

  // Text nested deeper inside a field joins it, so <GuideName>A<b>B</b></GuideName> gives "AB".
  // Blanks between fields land here too, but Start clears text_ when each field opens.
  static void Text(void* data, const XML_Char* text, int length) {
    auto& self = *static_cast<ListParse*>(data);
    if (self.program_depth_ != 0 && self.depth_ > self.program_depth_) {
      self.text_.append(text, static_cast<std::size_t>(length));
    }
  }

  // Any entity declaration, internal or external, stops the parse.
  static void EntityDecl(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                         const XML_Char*, const XML_Char*) {
    auto& self = *static_cast<ListParse*>(data);
    self.refused_ = true;
    XML_StopParser(self.parser_, XML_FALSE);
  }

  // The value is trimmed and converted to Windows-1252. A field that repeats keeps its last value,
  // and an unknown field is ignored.
  void EndField() {
    TunerEntry& entry = entries_.back();
    std::string value = ToWindows1252(TrimBlanks(text_));
    if (field_ == "GuideNumber") {
      entry.guide_number = std::move(value);
    } else if (field_ == "GuideName") {
      entry.guide_name = std::move(value);
    } else if (field_ == "Name") {
      // The vendor software's channel file names the program here; the
      // tuner's own list says GuideName, which wins.
      if (!entry.guide_name) entry.guide_name = std::move(value);
    } else if (field_ == "Modulation") {
      entry.modulation = std::move(value);
    } else if (field_ == "Frequency") {
      entry.frequency = std::move(value);
    } else if (field_ == "ProgramNumber") {
      entry.program_number = std::move(value);
    } else if (field_ == "DRM") {
      // Only the text "1" sets the flag.
      entry.drm = value == "1";
    } else if (field_ == "ATSC3") {
      entry.atsc3 = value == "1";
    }
  }

  XML_Parser parser_;
  int depth_ = 0;
  int program_depth_ = 0;  // of the <Program> being read; 0 outside one
  std::string field_;
  std::string text_;  // the field's text so far, in UTF-8
  bool refused_ = false;
  std::vector<TunerEntry> entries_;
};

// Empty or blank text is not JSON, so it goes to expat, which reports that no element was found.
bool IsJson(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && text[first] == '[';
}

// Only digits reach from_chars, so signs and blanks are refused. A value above 4294967295 comes
// back out of range and gives nullopt.
std::optional<std::uint32_t> Hertz(const std::optional<std::string>& text) {
  if (!text || text->empty() || !AllDigits(*text)) return std::nullopt;
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
  return value;
}

// The call sign part of a guide name: up to its first "-".
std::string_view CallSignOf(std::string_view name) { return name.substr(0, name.find('-')); }

// The first ATSC 1.0 entry of the station of ATSC 3.0 entry `i`.
int Atsc1EntryOf(const std::vector<TunerEntry>& entries, std::size_t i) {
  const TunerEntry& entry = entries[i];
  for (const bool by_number : {true, false}) {
    for (std::size_t k = 0; k < entries.size(); ++k) {
      const TunerEntry& other = entries[k];
      if (other.atsc3) continue;
      const bool same =
          by_number ? entry.guide_number && !entry.guide_number->empty() && other.guide_number == entry.guide_number
                    : entry.guide_name && other.guide_name && !CallSignOf(*entry.guide_name).empty() &&
                          CallSignOf(*other.guide_name) == CallSignOf(*entry.guide_name);
      if (same) return static_cast<int>(k) + 1;
    }
  }
  return 0;
}

}  // namespace

std::vector<TunerEntry> ParseTunerList(std::string_view bytes, const std::string& name) {
  const std::string_view text = WithoutByteOrderMark(bytes);
  if (IsJson(text)) return ParseJson(text, name);
  ListParse parse;
  return parse.Run(text, name);
}

// One entry with a Frequency or ProgramNumber is enough. A list that has only names and numbers
// means the firmware ignored "?tuning".
bool HasTuningData(const std::vector<TunerEntry>& entries) {
  for (const TunerEntry& entry : entries) {
    if (entry.frequency || entry.program_number) return true;
  }
  return false;
}

// Record 0 is the placeholder, and each entry then gives one record in order. With no map, the RF
// channel is chosen by modulation. no_rf counts the entries whose Frequency gives no RF channel,
// whether it is unreadable or missing from the map.
std::vector<SiliconDustData> TunerPrograms(const std::vector<TunerEntry>& entries, std::string_view map, int& no_rf) {
  std::vector<SiliconDustData> records(1);
  records.reserve(entries.size() + 1);
  no_rf = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const TunerEntry& entry = entries[i];
    SiliconDustData& record = records.emplace_back();
    if (entry.modulation) Give(record, SiliconDustData::kModulation) = *entry.modulation;
    if (entry.frequency) Give(record, SiliconDustData::kFrequency) = *entry.frequency;
    if (entry.guide_number) Give(record, SiliconDustData::kGuideNumber) = *entry.guide_number;
    if (entry.guide_name) Give(record, SiliconDustData::kGuideName) = *entry.guide_name;
    // The list gives no resolution or aspect, so those fields are left empty.
    record.Resolution.clear();
    record.Aspect.clear();
    std::string rf;
    if (entry.frequency) {
      const std::optional<std::uint32_t> hertz = Hertz(entry.frequency);
      std::optional<int> channel;
      if (hertz) {
        channel = map.empty() ? RfChannelByModulation(entry.modulation.value_or(""), *hertz) : RfChannel(map, *hertz);
      }
      if (channel) {
        rf = std::to_string(*channel);
      } else {
        ++no_rf;
      }
    }
    // RF 7 with program 3 gives "7-3". Without an RF channel the result is "-3".
    if (entry.program_number) Give(record, SiliconDustData::kPhyProg) = rf + "-" + *entry.program_number;
    record.CopyProtected = entry.drm;
    record.Atsc3 = entry.atsc3;
    if (entry.atsc3) record.Atsc1Program = Atsc1EntryOf(entries, i);
  }
  return records;
}

// Judged from the file's head alone. JSON needs GuideNumber plus a tuning key. XML needs Program,
// Frequency and ProgramNumber, and a file with <PhysicalChannel> is not taken.
bool LooksLikeTunerList(std::string_view head) {
  const std::string_view text = WithoutByteOrderMark(head);
  if (IsJson(text)) {
    return Has(text, "\"GuideNumber\"") && (Has(text, "\"Frequency\"") || Has(text, "\"ProgramNumber\""));
  }
  return Has(text, "<Program>") && Has(text, "<Frequency>") && Has(text, "<ProgramNumber>") &&
         !Has(text, "<PhysicalChannel>");
}

bool LooksLikeVendorChannelFile(std::string_view head) {
  return LooksLikeTunerList(head) && !IsJson(WithoutByteOrderMark(head)) && Has(head, "<Name>") &&
         !Has(head, "<GuideName>");
}

// The parse runs first, so a FormatError leaves the published list untouched. no_rf is set only
// after the new list is published.
void LoadTunerListBytes(std::string_view bytes, const std::string& name, std::string_view map) {
  const std::vector<TunerEntry> entries = ParseTunerList(bytes, name);
  int no_rf = 0;
  std::vector<SiliconDustData> records = TunerPrograms(entries, map, no_rf);
  SiliconDustList.Publish(std::move(records));
  LastReadNotes.no_rf = no_rf;
}

namespace {

// Loads the file when its head is of this kind.
bool TryLoad(const std::string& name, bool (*looks_like)(std::string_view)) {
  if (!FileExists(name)) return false;
  // Only the first 64 KiB decide the kind of file. Reading one byte past the limit tells a file
  // over the limit from one exactly at it.
  constexpr std::size_t kHead = 64 * 1024;
  if (!looks_like(ReadHead(name, kHead))) return false;
  const std::string bytes = ReadHead(name, kTunerListLimit + 1);
  if (bytes.size() > kTunerListLimit) throw FormatError(name + ": more than 16 MB: too large for a tuner's channel list");
  LoadTunerListBytes(bytes, name, ChosenChannelMap);
  return true;
}

}  // namespace

bool TryLoadTunerList(const std::string& name) {
  // Vendor channel files are excluded here, so each file is claimed by at most one of the two
  // loaders.
  return TryLoad(name, [](std::string_view head) { return LooksLikeTunerList(head) && !LooksLikeVendorChannelFile(head); });
}

bool TryLoadVendorChannelFile(const std::string& name) { return TryLoad(name, LooksLikeVendorChannelFile); }

}  // namespace chanxref
