// XMLTV guides are parsed as XML (expat), a chunk at a time, and only up to
// the first <programme>: every channel comes before the programmes, so a
// guide of hundreds of MB is read as far as its channel section. A
// gzip-compressed guide is inflated as it is read (core/reading/byte_source.h);
// inflating that stops early (corrupt or truncated data, a compression
// bomb) ends the data there: before the root element the file is no guide,
// after it the guide is refused with the problem at the place reached.
//
// The document's own encoding is decoded (UTF-8, UTF-16, ISO-8859-1,
// US-ASCII, Windows-1252) and every text is stored in Windows-1252, with
// "?" for a character the page lacks. A UTF-16 byte-order mark decides the
// encoding, whatever the declaration says. Only XML's own entities and
// character references are decoded: a guide that declares entities is
// refused. An undeclared entity is an error, except in a guide with an
// external DTD (never read), which might declare it: the parser skips it.
//
// One Zap2ItData per <channel> child of <tv>, from its id attribute and the
// trimmed texts (blanks, tabs, CR, LF) of its <lcn> and <display-name>
// children, whose text includes that of any elements inside them:
// - StnNum: only the ids of the forms that carry the guide data service's
//   station number give one: its own "I10436.labs.zap2it.com" and
//   "I2.1.10436.zap2it.com" (the last piece), Schedules Direct's
//   "10436.json.schedulesdirect.org" (with or without the "I"), each with at
//   least five digits (the service's station numbers have five or more);
//   and its clients' "EPG123.10436.schedulesdirect.org" and
//   "guide2go.10436.schedulesdirect.org", whose digits are the station
//   number however many. Every other id gives none: bare numbers ("16",
//   "12.1", "110") are channel or sequence numbers, mc2xml's
//   "I2.1.28459048.microsoft.com" carries another guide service's number,
//   and names ("bbc1.uk") carry none.
// - Channel: the first <lcn>; else the first display name that is a channel
//   number (digits, optionally "." or "-" and digits); else the first word
//   of the first "number name" display name.
// - StaName: the first display name of one word that is not a channel
//   number; else what follows "number " in the first "number name" display
//   name; else the first display name.
// A field none of these rules finds is not given, and empty.
// The reader also counts the distinct ids of the channels that have one,
// how many of those more than one channel has, and the channels with
// mc2xml's ids, and notes the ids of the channels without a display name.

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <strings.h>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/reading/byte_source.h"
#include "core/text/errors.h"
#include "core/reading/input_file.h"
#include "core/state/records.h"
#include "core/state/state.h"
#include "core/text/text.h"
#include "core/reading/today_readers.h"
#include "core/text/windows1252.h"

namespace chanxref {
namespace {

// Digits, optionally followed by one "." or "-" and more digits.
bool IsChannelNumber(std::string_view text) {
  const std::size_t mark = text.find_first_of(".-");
  if (mark == std::string_view::npos) return AllDigits(text);
  return AllDigits(text.substr(0, mark)) && AllDigits(text.substr(mark + 1));
}

bool IsMc2xmlId(std::string_view id) { return id.starts_with("I") && id.ends_with(".microsoft.com"); }

// The text without one leading "I" before a digit.
std::string_view WithoutI(std::string_view text) {
  if (text.size() >= 2 && text[0] == 'I' && IsDigit(text[1])) text.remove_prefix(1);
  return text;
}

std::string StationNumber(std::string_view id) {
  constexpr std::string_view kSchedulesDirect = ".schedulesdirect.org";
  for (const std::string_view client : {"EPG123.", "guide2go."}) {
    if (id.size() > client.size() + kSchedulesDirect.size() && id.starts_with(client) &&
        id.ends_with(kSchedulesDirect)) {
      const std::string_view digits = id.substr(client.size(), id.size() - client.size() - kSchedulesDirect.size());
      if (AllDigits(digits)) return std::string(digits);
    }
  }
  std::string_view number;
  const auto body = [id](std::string_view domain) { return WithoutI(id.substr(0, id.size() - domain.size())); };
  if (constexpr std::string_view kLabs = ".labs.zap2it.com"; id.ends_with(kLabs)) {
    number = body(kLabs);
  } else if (constexpr std::string_view kJson = ".json.schedulesdirect.org"; id.ends_with(kJson)) {
    number = body(kJson);
  } else if (constexpr std::string_view kZap2It = ".zap2it.com"; id.ends_with(kZap2It)) {
    // "2.1.10436": the channel's number, then the station's.
    const std::string_view pieces = body(kZap2It);
    number = pieces.substr(pieces.rfind('.') + 1);
    for (std::size_t start = 0; start < pieces.size();) {
      const std::size_t dot = std::min(pieces.find('.', start), pieces.size());
      if (!AllDigits(pieces.substr(start, dot - start))) number = {};
      start = dot + 1;
    }
  }
  if (!AllDigits(number) || number.size() < 5) return {};
  return std::string(number);
}

// A channel's id, first <lcn> and display names, with the positions of the
// first display name of each kind the rules ask for. Each text is held
// once, however long.
struct ChannelTexts {
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  std::string id;
  std::optional<std::string> lcn;
  std::vector<std::string> names;
  std::size_t number = kNone;       // a channel number
  std::size_t number_name = kNone;  // "number name"
  std::size_t one_word = kNone;     // one word, not a channel number

  void AddDisplayName(std::string text) {
    const std::size_t at = names.size();
    const std::size_t space = text.find(' ');
    if (space == std::string::npos) {
      if (IsChannelNumber(text)) {
        if (number == kNone) number = at;
      } else if (one_word == kNone && !text.empty()) {
        one_word = at;
      }
    } else if (number_name == kNone && IsChannelNumber(std::string_view(text).substr(0, space))) {
      number_name = at;
    }
    names.push_back(std::move(text));
  }

  // What the channel gives: a station number only when its id holds one,
  // a channel number or a name only when some text of it is one.
  Zap2ItData Record() const {
    Zap2ItData record;
    record.StnNum.clear();
    record.Channel.clear();
    record.StaName.clear();
    if (std::string number = StationNumber(id); !number.empty()) Give(record, Zap2ItData::kStnNum) = std::move(number);
    const std::string* both = number_name == kNone ? nullptr : &names[number_name];
    const std::size_t space = both == nullptr ? 0 : both->find(' ');
    if (lcn) {
      Give(record, Zap2ItData::kChannel) = *lcn;
    } else if (number != kNone) {
      Give(record, Zap2ItData::kChannel) = names[number];
    } else if (both != nullptr) {
      Give(record, Zap2ItData::kChannel) = both->substr(0, space);
    }
    if (one_word != kNone) {
      Give(record, Zap2ItData::kStaName) = names[one_word];
    } else if (both != nullptr) {
      Give(record, Zap2ItData::kStaName) = both->substr(space + 1);
    } else if (!names.empty()) {
      Give(record, Zap2ItData::kStaName) = names.front();
    }
    return record;
  }
};

struct Position {
  unsigned long line = 0;
  unsigned long column = 0;
  std::string message;
};

class GuideParse {
 public:
  GuideParse() : parser_(XML_ParserCreate(nullptr)) {
    if (parser_ == nullptr) throw std::bad_alloc();
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, &GuideParse::Start, &GuideParse::End);
    XML_SetCharacterDataHandler(parser_, &GuideParse::Text);
    XML_SetEntityDeclHandler(parser_, &GuideParse::EntityDecl);
    XML_SetUnknownEncodingHandler(parser_, &GuideParse::Encoding, nullptr);
    XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
    records_.emplace_back();
  }
  ~GuideParse() { XML_ParserFree(parser_); }
  GuideParse(const GuideParse&) = delete;
  GuideParse& operator=(const GuideParse&) = delete;

  // Feeds the whole file, or up to the point where the outcome is known.
  void Run(ByteSource& source) {
    for (bool first = true;; first = false) {
      char* buffer = static_cast<char*>(XML_GetBuffer(parser_, static_cast<int>(kReadChunk)));
      if (buffer == nullptr) throw std::bad_alloc();
      std::size_t got = source.Read(buffer, kReadChunk);
      if (first) {
        while (got == 1) {
          const std::size_t more = source.Read(buffer + got, kReadChunk - got);
          if (more == 0) break;
          got += more;
        }
        SetEncodingByMark(std::string_view(buffer, got));
      }
      if (got == 0 && source.Problem()) {
        // The data ends early: no guide, or a guide cut short.
        if (root_seen_ && !done_ && !error_) error_ = Here(*source.Problem());
        return;
      }
      if (!Feed(got, got == 0) || got == 0) return;
    }
  }

  // Parses the first bytes of a file only: enough to learn its root.
  void RunOnHead(std::string_view head) {
    SetEncodingByMark(head);
    XML_Parse(parser_, head.data(), static_cast<int>(head.size()), XML_FALSE);
  }

  // The root element's name, once the parse has got that far.
  const std::optional<std::string>& Root() const { return root_; }

  // The distinct ids of the channels, and how many of them more than one
  // channel has.
  void NoteIds(ReadNotes& notes) const {
    notes.channel_ids = static_cast<int>(id_counts_.size());
    notes.repeated_ids = 0;
    for (const auto& [id, count] : id_counts_) notes.repeated_ids += count > 1 ? 1 : 0;
    notes.mc2xml_ids = mc2xml_ids_;
    notes.unnamed_ids = unnamed_ids_;
  }
  bool IsGuide() const { return is_guide_; }
  const std::optional<Position>& Failure() const { return error_; }
  std::vector<Zap2ItData>& Records() { return records_; }

 private:
  Position Here(std::string message) const {
    return Position{static_cast<unsigned long>(XML_GetCurrentLineNumber(parser_)),
                    static_cast<unsigned long>(XML_GetCurrentColumnNumber(parser_)) + 1, std::move(message)};
  }

  // A UTF-16 byte-order mark decides the encoding over the declaration.
  void SetEncodingByMark(std::string_view start) {
    if (start.starts_with("\xff\xfe")) XML_SetEncoding(parser_, "UTF-16LE");
    if (start.starts_with("\xfe\xff")) XML_SetEncoding(parser_, "UTF-16BE");
  }

  // Parses the bytes in the parser's buffer; false when the parse ended.
  bool Feed(std::size_t size, bool last) {
    if (XML_ParseBuffer(parser_, static_cast<int>(size), last) == XML_STATUS_OK) return true;
    if (!done_ && root_seen_ && !error_) error_ = Here(XML_ErrorString(XML_GetErrorCode(parser_)));
    return false;
  }

  // Ends the parse: the outcome is known.
  void Stop() {
    done_ = true;
    XML_StopParser(parser_, XML_FALSE);
  }

  void EndChannel() {
    if (capture_depth_ > 0) EndCapture();
    records_.push_back(channel_.Record());
    if (IsMc2xmlId(channel_.id)) ++mc2xml_ids_;
    if (channel_.names.empty()) unnamed_ids_.push_back(channel_.id);
    in_channel_ = false;
  }

  void EndCapture() {
    std::string text;
    AppendUtf8AsWindows1252(text, captured_);
    std::string().swap(captured_);
    text = std::string(TrimBlanks(text));
    if (!capturing_lcn_) {
      channel_.AddDisplayName(std::move(text));
    } else if (!channel_.lcn) {
      channel_.lcn = std::move(text);
    }
    capture_depth_ = 0;
  }

  static void Start(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto& self = *static_cast<GuideParse*>(data);
    ++self.depth_;
    if (!self.root_seen_) {
      self.root_seen_ = true;
      self.root_.emplace();
      AppendUtf8AsWindows1252(*self.root_, name);
      self.is_guide_ = std::strcmp(name, "tv") == 0;
      if (!self.is_guide_) return self.Stop();
      if (self.pending_) {
        self.error_ = std::move(self.pending_);
        self.Stop();
      }
      return;
    }
    if (std::strcmp(name, "programme") == 0) {
      if (self.in_channel_) self.EndChannel();
      return self.Stop();
    }
    if (self.depth_ == 2 && std::strcmp(name, "channel") == 0) {
      self.in_channel_ = true;
      self.channel_ = ChannelTexts{};
      for (const XML_Char** attribute = attributes; *attribute != nullptr; attribute += 2) {
        if (std::strcmp(attribute[0], "id") != 0) continue;
        AppendUtf8AsWindows1252(self.channel_.id, attribute[1]);
        ++self.id_counts_[attribute[1]];
      }
    } else if (self.in_channel_ && self.depth_ == 3) {
      const bool lcn = std::strcmp(name, "lcn") == 0;
      if (lcn || std::strcmp(name, "display-name") == 0) {
        self.capture_depth_ = self.depth_;
        self.capturing_lcn_ = lcn;
      }
    }
  }

  static void End(void* data, const XML_Char*) {
    auto& self = *static_cast<GuideParse*>(data);
    if (self.capture_depth_ == self.depth_) self.EndCapture();
    if (self.in_channel_ && self.depth_ == 2) self.EndChannel();
    --self.depth_;
  }

  static void Text(void* data, const XML_Char* text, int length) {
    auto& self = *static_cast<GuideParse*>(data);
    if (self.capture_depth_ > 0) self.captured_.append(text, static_cast<std::size_t>(length));
  }

  static void EntityDecl(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                         const XML_Char*, const XML_Char*, const XML_Char*) {
    // Declarations stand before the root element, which decides whether
    // the file is a guide at all.
    auto& self = *static_cast<GuideParse*>(data);
    if (!self.pending_) self.pending_ = self.Here("entity declarations are not allowed");
  }

  static int Encoding(void*, const XML_Char* name, XML_Encoding* info) {
    auto same = [name](const char* known) { return ::strcasecmp(name, known) == 0; };
    if (!same("windows-1252") && !same("cp1252")) return XML_STATUS_ERROR;
    const auto& table = Windows1252Table();
    for (int byte = 0; byte < 256; ++byte) info->map[byte] = static_cast<int>(table[static_cast<std::size_t>(byte)]);
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
  }

  XML_Parser parser_;
  int depth_ = 0;
  bool root_seen_ = false;
  std::optional<std::string> root_;
  bool is_guide_ = false;
  bool done_ = false;
  std::optional<Position> pending_;  // an entity declaration before the root
  std::optional<Position> error_;
  bool in_channel_ = false;
  ChannelTexts channel_;
  int capture_depth_ = 0;  // depth of the <lcn> or <display-name> being read
  bool capturing_lcn_ = false;
  std::string captured_;   // its text so far, in UTF-8
  std::vector<Zap2ItData> records_;
  // How many channels have each id, by the id as the document spells it.
  std::unordered_map<std::string, int> id_counts_;
  int mc2xml_ids_ = 0;
  std::vector<std::string> unnamed_ids_;  // in Windows-1252
};

}  // namespace

bool TryLoadXmltv(const std::string& name) {
  if (!FileExists(name)) return false;
  GuideParse parse;
  {
    const FileDescriptor file(OpenRegularFile(name));
    ByteSource source(file);
    parse.Run(source);
  }
  if (!parse.IsGuide()) return false;
  if (const auto& failure = parse.Failure()) {
    throw FormatError(name + ": line " + std::to_string(failure->line) + ", column " +
                      std::to_string(failure->column) + ": " + failure->message);
  }
  Zap2ItList.Publish(std::move(parse.Records()));
  parse.NoteIds(LastReadNotes);
  return true;
}

std::optional<std::string> XmlRootName(std::string_view head) {
  GuideParse parse;
  parse.RunOnHead(head);
  return parse.Root();
}

}  // namespace chanxref
