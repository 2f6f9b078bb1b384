/*
 * Plain models of the program's readers and views, which the fuzz targets compare the real code
 * against. Each reader model takes the whole input and returns the records it should yield. They
 * are built from 1-based string helpers (Pos, Copy, TextBetween) over the lines that Lines makes,
 * and most walk a Cursor over those lines. The key models give either a value or the text whose
 * conversion fails. The view models read the shared loaded lists and tables and rebuild a window's
 * text lines. ReadXmltv runs expat over a guide, gunzipped first when needed, and ReadScanLog
 * reads a scan log; both bring UTF-8 text into Windows-1252.
 */
#include "fuzz/reference.h"

#include <expat.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <map>
#include <optional>
#include <regex>
#include <set>

#include "core/text/errors.h"
#include "core/text/name_list.h"
#include "core/state/state.h"
#include "core/text/windows1252.h"
#include "fuzz/code_points.h"

namespace chanxref::ref {

// Returns the 1-based position of the first `pattern` in `text`, or 0 when it is absent or either
// string is empty. For example, Pos("b", "abc") is 2, so callers test against 0 and add lengths to
// skip past a match.
std::int64_t Pos(std::string_view pattern, std::string_view text) {
  if (pattern.empty() || text.empty()) return 0;
  const std::size_t at = text.find(pattern);
  return at == std::string_view::npos ? 0 : static_cast<std::int64_t>(at) + 1;
}

// Returns a 1-based substring of at most `count` bytes. A start below 1 counts as 1 without
// shortening `count`, and a non-positive count or a start past the end gives empty. For example,
// Copy("abcdef", 3, 2) is "cd" and Copy("abc", 2, 99) is "bc".
std::string Copy(std::string_view text, std::int64_t start, std::int64_t count) {
  if (start < 1) start = 1;
  const auto size = static_cast<std::int64_t>(text.size());
  if (count <= 0 || start > size) return {};
  return std::string(text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(count)));
}

// Both searches run from the line's start. For "<Program>" with "<" and ">", s is 2, e is 9 and
// the result is "Program". A missing `close`, or one before the open's end, gives empty; a missing
// `open` makes the text start at position open.size().
std::string TextBetween(std::string_view line, std::string_view open, std::string_view close) {
  const std::int64_t s = Pos(open, line) + static_cast<std::int64_t>(open.size());
  const std::int64_t e = Pos(close, line);
  return Copy(line, s, e - s);
}

// Everything from the first 0x1A byte on is dropped. Lines end at CR when the data holds any CR,
// in which case an LF right after a CR is skipped and other LFs stay inside lines; otherwise they
// end at LF. A final separator adds no empty line, so "a\r\nb\r\n" gives "a" and "b", and empty
// data gives no lines.
std::vector<std::string> Lines(std::string_view data) {
  if (const std::size_t z = data.find('\x1a'); z != std::string_view::npos) data = data.substr(0, z);
  const char end = data.find('\r') != std::string_view::npos ? '\r' : '\n';
  std::vector<std::string> lines;
  while (!data.empty()) {
    const std::size_t at = data.find(end);
    lines.emplace_back(data.substr(0, at));
    if (at == std::string_view::npos) break;
    data.remove_prefix(at + 1);
    if (end == '\r' && !data.empty() && data[0] == '\n') data.remove_prefix(1);
  }
  return lines;
}

namespace {

// The shared input file as the readers see it: lines read past the end are
// empty.
class Cursor {
 public:
  explicit Cursor(std::string_view data) : lines_(Lines(data)) {}
  bool AtEnd() const { return next_ >= lines_.size(); }
  // Past the end each call gives an empty line, so a record that looks ahead beyond the last line
  // reads blanks.
  std::string Next() { return AtEnd() ? std::string() : lines_[next_++]; }

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

}  // namespace

// Makes one record per line holding "stnNum=", searching only the 255 bytes after it. The station
// number runs up to the first "&" and is empty without one; the channel starts 9 bytes after that
// "&" and runs to the first double quote.
std::vector<Zap2ItData> ReadZap2It(std::string_view data) {
  std::vector<Zap2ItData> out;
  Cursor in(data);
  while (!in.AtEnd()) {
    std::string line = in.Next();
    const std::int64_t p = Pos("stnNum=", line);
    if (p == 0) continue;
    Zap2ItData r;
    line = Copy(line, p + 7, 255);
    const std::int64_t a = Pos("&", line);
    Give(r, Zap2ItData::kStnNum) = Copy(line, 1, a - 1);
    const std::int64_t q = Pos("\"", line);
    Give(r, Zap2ItData::kChannel) = Copy(line, a + 9, q - a - 9);
    // The name is looked for in at most the next four lines, stopping at the first that holds
    // "zc-st-c". The lines looked at are consumed, so a "stnNum=" line among them starts no record
    // of its own.
    for (int look = 0; look < 4; ++look) {
      const std::string next = in.Next();
      const std::int64_t z = Pos("zc-st-c", next);
      if (z > 0) {
        const std::int64_t e = Pos("</", next);
        // The name starts 9 bytes after the start of "zc-st-c" and runs to that line's first "</".
        Give(r, Zap2ItData::kStaName) = Copy(next, z + 9, e - z - 9);
        break;
      }
    }
    out.push_back(r);
  }
  return out;
}

// Makes one record per line whose first tag is exactly "Program", filled from at most the eight
// lines that follow, or fewer when a "/Program" tag comes first. Each line's tag picks the field,
// and its value lies between the first ">" and the first "</".
std::vector<SiliconDustData> ReadSiliconDust(std::string_view data) {
  // The tags are chained so that Pos gives each a fixed offset: Modulation 1, Frequency 12,
  // PhysicalChannel 22, ProgramNumber 38, GuideNumber 52, GuideName 64, Resolution 74, Aspect 85.
  // Any tag that first occurs at one of these offsets selects that field, including a leading part
  // such as "Guide".
  static const std::string kTags =
      "Modulation>Frequency>PhysicalChannel>ProgramNumber>GuideNumber>GuideName>Resolution>Aspect";
  std::vector<SiliconDustData> out;
  // Kept across programs: a ProgramNumber line joins the last PhysicalChannel value seen on any
  // earlier line. A program with no physical channel of its own, or with it after the number,
  // therefore takes the previous one.
  std::string held;
  Cursor in(data);
  while (!in.AtEnd()) {
    if (TextBetween(in.Next(), "<", ">") != "Program") continue;
    SiliconDustData r;
    for (int body = 0; body < 8; ++body) {
      const std::string line = in.Next();
      const std::string tag = TextBetween(line, "<", ">");
      if (tag == "/Program") break;
      const std::string value = TextBetween(line, ">", "</");
      // An empty tag gives 0 here and sets nothing.
      switch (Pos(tag, kTags)) {
        case 1: Give(r, SiliconDustData::kModulation) = value; break;
        case 12: Give(r, SiliconDustData::kFrequency) = value; break;
        case 22: held = value; break;
        case 38: Give(r, SiliconDustData::kPhyProg) = held + "-" + value; break;
        case 52: Give(r, SiliconDustData::kGuideNumber) = value; break;
        case 64: Give(r, SiliconDustData::kGuideName) = value; break;
        case 74: Give(r, SiliconDustData::kResolution) = value; break;
        case 85: Give(r, SiliconDustData::kAspect) = value; break;
        default: break;
      }
    }
    out.push_back(r);
  }
  return out;
}

namespace {

// The text of `text` before the first `stop`, or all of it.
std::string TextBefore(std::string_view text, char stop) {
  std::string out;
  for (const char c : text) {
    if (c == stop) break;
    out += c;
  }
  return out;
}

}  // namespace

namespace {

bool Blank(char c) { return c == ' ' || c == '\t'; }

// A Java int as Integer.parseInt reads it: an optional sign, then decimal
// digits, within 32 bits.
std::optional<std::int32_t> JavaInt(const std::string& text) {
  // Only text made of an optional sign and digits gets past this test to stoll.
  static const std::regex form("[+-]?[0-9]+");
  if (!std::regex_match(text, form)) return std::nullopt;
  // Leading zeros are skipped before counting, keeping the last digit. "-0002147483648" thus has
  // 10 significant digits and goes on to the range check, while 11 or more are rejected before
  // stoll.
  std::size_t digits = text.find_first_of("0123456789");
  while (digits + 1 < text.size() && text[digits] == '0') ++digits;
  if (text.size() - digits > 10) return std::nullopt;
  const long long value = std::stoll(text);
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// Sage's reading of a line: true, with `channel` read, for a line that
// starts with "CH:" or "ch:" after blanks; `phy` tells whether it has a
// phy that is an integer. Its words are separated by blanks; the first is
// the index; after it, the words phy, major, minor and prog with a colon
// set their fields, until all four have been seen or a word named "#"
// (the name, which may hold blanks) comes.
bool SageReading(const std::string& line, SageChannel& channel, bool& phy) {
  std::size_t at = 0;
  while (at < line.size() && Blank(line[at])) ++at;
  const std::string head = line.substr(at, 3);
  if (head != "CH:" && head != "ch:") return false;
  // Words are runs of non-blank bytes. The first word includes the "CH:" head, so it is the first
  // to hold a colon and it sets the index.
  std::vector<std::string> words(1);
  for (; at < line.size(); ++at) {
    if (!Blank(line[at])) {
      words.back() += line[at];
    } else if (!words.back().empty()) {
      words.emplace_back();
    }
  }
  channel = SageChannel{};
  phy = false;
  std::set<std::string> seen;
  bool first = true;
  for (const std::string& word : words) {
    if (seen.size() == 4) break;
    const std::size_t colon = word.find(':');
    // A word without a colon is skipped, so a bare "#" ends nothing. Names are counted once in
    // `seen`, so a repeated "phy:" overwrites the field without counting again. For example, "ch:3
    // phy:x prog:4" gives index 3, phy 0 with `phy` false, and prog 4.
    if (colon == std::string::npos) continue;
    const std::string name = word.substr(0, colon);
    const std::optional<std::int32_t> value = JavaInt(word.substr(colon + 1));
    if (first) {
      first = false;
      // An index that is not a Java int reads as -1, while the other fields read as 0.
      channel.index = value.value_or(-1);
      continue;
    }
    // Only a word whose name before its colon is "#" stops the reading.
    if (name == "#") break;
    std::int32_t* field = name == "phy" ? &channel.phy : name == "major" ? &channel.major
                          : name == "minor" ? &channel.minor : name == "prog" ? &channel.prog : nullptr;
    if (field == nullptr) continue;
    *field = value.value_or(0);
    seen.insert(name);
    if (name == "phy") phy = value.has_value();
  }
  return true;
}

}  // namespace

// Makes one record per line starting exactly with "CH:" (uppercase, no leading blanks); Sage's own
// reading, which also takes "ch:" and leading blanks, is tracked apart. For example, "CH:2 major:4
// minor:1 prog:3 phy:7 frq:177 mod:x" gives channel "7-4-1", phy-prog "7-3" and frequency "177".
std::vector<SageScanData> ReadSageScan(std::string_view data) {
  std::vector<SageScanData> out;
  std::int32_t sage_lines = 0;
  Cursor in(data);
  while (!in.AtEnd()) {
    const std::string line = in.Next();
    SageChannel channel;
    bool phy = false;
    const bool sage_reads = SageReading(line, channel, phy) && phy;
    // sage_lines counts the lines Sage reads with an integer phy, whether or not they make a
    // record here. SageLine is the record's 0-based place among them, or -1 when Sage would not
    // read the line.
    if (sage_reads) ++sage_lines;
    if (Copy(line, 1, 3) != "CH:") continue;
    const std::string phy_piece = TextBetween(line, "phy:", " frq");
    SageScanData r;
    Give(r, SageScanData::kChannel) =
        phy_piece + "-" + TextBetween(line, "major:", " minor") + "-" + TextBetween(line, "minor:", " prog");
    Give(r, SageScanData::kPhyProg) = phy_piece + "-" + TextBetween(line, "prog:", " phy");
    Give(r, SageScanData::kFrequency) = TextBetween(line, "frq:", " mod");
    const std::int64_t f = Pos("frq:", line);
    // FrqValue runs from just after "frq:" to the next blank or the line's end, while Frequency
    // needs a following " mod" and is empty without one. Because f is 1-based, substr(f + 3)
    // starts right after the four bytes of "frq:".
    Give(r, SageScanData::kFrqValue) =
        f == 0 ? std::string() : TextBefore(line.substr(static_cast<std::size_t>(f) + 3), ' ');
    r.Sage = channel;
    r.SageLine = sage_reads ? sage_lines - 1 : -1;
    out.push_back(r);
  }
  return out;
}

// The input "a/b\=c/d=e" gives parts "a/", "b\=c/" and "d" with value "e". Without any "=", as in
// "a/b", the parts are "a/" and an empty last part, and the text after the last slash, "b",
// becomes the value.
PropertySplit SplitProperty(std::string_view line) {
  PropertySplit split;
  // The key runs to the first "=" that no backslash escapes.
  std::size_t equals = std::string_view::npos;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\') {
      ++i;
    } else if (line[i] == '=') {
      equals = i;
      break;
    }
  }
  std::string_view rest = equals == std::string_view::npos ? line : line.substr(0, equals);
  // Slashes split the key whether or not a backslash precedes them, and each part keeps its
  // trailing slash; the property model's comparisons rely on that slash.
  for (std::int64_t p = Pos("/", rest); p != 0; p = Pos("/", rest)) {
    split.parts.emplace_back(rest.substr(0, static_cast<std::size_t>(p)));
    rest.remove_prefix(static_cast<std::size_t>(p));
  }
  if (equals == std::string_view::npos) {
    split.parts.emplace_back();
    split.value = rest;
  } else {
    split.parts.emplace_back(rest);
    split.value = line.substr(equals + 1);
  }
  return split;
}

std::string DecodeEscapes(std::string_view text) {
  const auto unit_at = [text](std::size_t at) -> long {
    if (text.size() < at + 6 || text.substr(at, 2) != "\\u") return -1;
    const std::string digits(text.substr(at + 2, 4));
    for (const char c : digits) {
      if (!std::isxdigit(static_cast<unsigned char>(c))) return -1;
    }
    return std::strtol(digits.c_str(), nullptr, 16);
  };
  const std::map<char, char> controls = {{'t', '\t'}, {'n', '\n'}, {'r', '\r'}, {'f', '\f'}};
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      i += 1;
    } else if (text[i + 1] != 'u') {
      const auto control = controls.find(text[i + 1]);
      out += control == controls.end() ? text[i + 1] : control->second;
      i += 2;
    } else if (const long unit = unit_at(i); unit < 0) {
      out += "\\u";
      i += 2;
    } else {
      const long next = unit_at(i + 6);
      // A high surrogate followed by an escaped low one is read as a single character beyond the
      // page, so the pair gives one "?" and consumes both escapes, 12 bytes. A lone surrogate goes
      // to Windows1252Byte by itself and also gives "?".
      const bool pair = unit >= 0xD800 && unit < 0xDC00 && next >= 0xDC00 && next < 0xE000;
      out += Windows1252Byte(pair ? 0x10000 : static_cast<char32_t>(unit));
      i += pair ? 12 : 6;
    }
  }
  return out;
}

namespace {

// Finds `name` in `names` ignoring case. A new name is appended and each of the first `tables`
// columns gets an empty slot, so the columns stay parallel to the names and a later key can set
// any of them.
std::size_t FindOrAppend(std::vector<std::string>& names, const std::string& name, std::size_t tables,
                         std::vector<std::vector<std::string>*> columns) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (SameTextIgnoreCase(names[i], name)) return i;
  }
  names.push_back(name);
  for (std::size_t t = 0; t < tables; ++t) columns[t]->emplace_back();
  return names.size() - 1;
}

}  // namespace

// Empty lines and lines starting with "#" are skipped and not counted. Every other line is split
// into key parts and a decoded value, and the first part picks the family. line_number numbers
// only the counted lines, and the devices are ordered by it.
Properties ReadProperties(std::string_view data) {
  Properties out;
  // Device keys, gathered by encoder and input, made into devices at the end.
  struct Input {
    std::string name, provider, mode, plugin;
    std::size_t line = 0;
    bool used = false;
  };
  struct Encoder {
    std::string id, merit, name, num;
    std::size_t line = 0;
    std::vector<Input> inputs;
  };
  std::vector<Encoder> encoders;
  std::size_t line_number = 0;
  Cursor in(data);
  while (!in.AtEnd()) {
    const std::string line = in.Next();
    if (line.empty() || line[0] == '#') continue;
    ++line_number;
    const PropertySplit split = SplitProperty(line);
    const auto& seg = split.parts;
    const std::size_t last = seg.size() - 1;
    const std::string value = DecodeEscapes(split.value);
    // Because the first part keeps its slash, "epg/" gives 13, "epg_data_sources/" 17 and "mmc/"
    // 34. A key without a slash has an empty first part, for which Pos gives 0.
    const std::int64_t level1 = Pos(seg[0], "ChannelSxxx/epg/epg_data_sources/mmc/");
    if (level1 == 13 && last >= 2) {
      // The second part's offsets are 1 channel_lineups, 17 lineup_overrides, 34
      // lineup_physical_overrides, 60 service_levels and 75 physical_channel_lineups. The provider
      // name is the decoded third part.
      const std::int64_t b = Pos(seg[1],
                                 "channel_lineups/lineup_overrides/lineup_physical_overrides/service_levels/"
                                 "physical_channel_lineups/");
      if (b == 75) {
        // Physical channel lineups form a name list of their own, separate from the providers.
        const std::size_t i = FindOrAppend(out.physical_providers, DecodeEscapes(seg[2]), 1, {&out.physical_lineups});
        out.physical_lineups[i] = value;
        continue;
      }
      // A service_levels key (offset 60) adds the provider with empty tables and sets none of
      // them.
      if (b != 1 && b != 17 && b != 34 && b != 60) continue;
      const std::size_t i =
          FindOrAppend(out.providers, DecodeEscapes(seg[2]), 3, {&out.lineups, &out.overrides, &out.physical});
      if (b == 1) out.lineups[i] = value;
      if (b == 17) out.overrides[i] = value;
      if (b == 34) out.physical[i] = value;
    } else if (level1 == 17 && last >= 2) {
      // The third part is the key's last and has no slash. Any text first found at 1, 23, 32 or 44
      // therefore selects applied_service_level, epg_name, provider_id or unavailable_stations,
      // including a leading part such as "epg".
      const std::int64_t b = Pos(seg[2], "applied_service_level/epg_name/provider_id/unavailable_stations");
      // "unavailable_channel_nums" is not found in that string, so Pos gives 0 for it. Its data
      // source name drops the second part's trailing slash here.
      if (b == 0 && last == 2 && seg[2] == "unavailable_channel_nums") {
        const std::string name = DecodeEscapes(seg[1]);
        const std::size_t i = FindOrAppend(out.number_sources, name.substr(0, name.size() - 1), 1,
                                           {&out.unavailable_numbers});
        out.unavailable_numbers[i] = value;
      }
      // A data source's name keeps its slash while lines are read; the slash is cut from every
      // name once reading ends.
      if (b != 1 && b != 23 && b != 32 && b != 44) continue;
      const std::size_t i = FindOrAppend(out.sources, DecodeEscapes(seg[1]), 4,
                                         {&out.service_levels, &out.epg_names, &out.source_providers, &out.unavailable});
      if (b == 1) out.service_levels[i] = value;
      if (b == 23) out.epg_names[i] = value;
      if (b == 32) out.source_providers[i] = value;
      if (b == 44) out.unavailable[i] = value;
    } else if (level1 == 34 && last == 1 && seg[1] == "remove_non_numeric_characters_from_channel_change_strings") {
      out.numeric_only = SameTextIgnoreCase(value, "true");
    } else if (level1 == 34 && last >= 3 && seg[1] == "encoders/") {
      const std::string id = seg[2].substr(0, seg[2].size() - 1);
      std::size_t e = 0;
      while (e < encoders.size() && encoders[e].id != id) ++e;
      if (e == encoders.size()) encoders.push_back({id, {}, {}, {}, line_number, {}});
      Encoder& encoder = encoders[e];
      // A six-part key belongs to the input named by parts three and four, so "1/" and "0/" give
      // "1/0". Keys of other lengths set encoder fields chosen by the fourth part.
      if (last == 5) {
        const std::string name = seg[3] + seg[4].substr(0, seg[4].size() - 1);
        std::size_t i = 0;
        while (i < encoder.inputs.size() && encoder.inputs[i].name != name) ++i;
        if (i == encoder.inputs.size()) encoder.inputs.push_back({name, {}, {}, {}, 0, false});
        Input& input = encoder.inputs[i];
        // Offsets 1, 13 and 25 select provider_id, tuning_mode and tuning_plugin.
        const std::int64_t b = Pos(seg[5], "provider_id/tuning_mode/tuning_plugin");
        if (b == 1) {
          input.provider = value;
          // An input counts as used unless its last provider_id is "0", and its line is the line
          // of that last provider_id.
          input.used = value != "0";
          input.line = line_number;
        }
        if (b == 13) input.mode = value;
        if (b == 25) input.plugin = value;
      } else {
        // Offsets 1, 15 and 41 select encoder_merit, video_capture_device_name and
        // video_capture_device_num.
        const std::int64_t b = Pos(seg[3], "encoder_merit/video_capture_device_name/video_capture_device_num");
        if (b == 1) encoder.merit = value;
        if (b == 15) encoder.name = value;
        if (b == 41) encoder.num = value;
      }
    }
  }
  // Makes one device per used input, carrying its encoder's fields, and one input-less device for
  // an encoder with no used input. The stable sort puts them in the order their lines came: an
  // input-less device uses its encoder's own line, and ties keep encoder order.
  std::vector<std::pair<std::size_t, CaptureDevice>> devices;
  for (const Encoder& encoder : encoders) {
    bool any = false;
    for (const Input& input : encoder.inputs) {
      if (!input.used) continue;
      any = true;
      devices.push_back({input.line, {input.provider, input.mode, input.plugin, encoder.merit, encoder.name,
                                      encoder.num, encoder.id, input.name, true}});
    }
    if (!any) devices.push_back({encoder.line, {{}, {}, {}, encoder.merit, encoder.name, encoder.num, encoder.id, {}, false}});
  }
  std::stable_sort(devices.begin(), devices.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& device : devices) out.devices.push_back(std::move(device.second));
  for (std::string& name : out.sources) name = Copy(name, 1, static_cast<std::int64_t>(name.size()) - 1);
  return out;
}

// Only leading spaces are skipped, not tabs. A hex prefix ("0x", "0X", "$", "x" or "X") requires
// one or more hex digits, at most 8 after leading zeros, whose bits become the value: "$FFFFFFFF"
// is -1 and "0x" alone fails. Otherwise an optional sign and decimal digits within 32 bits are
// required: "-2147483648" passes, while "2147483648", " 12 " and "-0x1" fail.
std::optional<std::int32_t> StrToInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string body(text.substr(i));
  auto all_of = [](const std::string& s, bool (*ok)(char)) {
    if (s.empty()) return false;
    for (const char c : s) {
      if (!ok(c)) return false;
    }
    return true;
  };
  auto strip_zeros = [](std::string s) {
    const std::size_t first = s.find_first_not_of('0');
    return first == std::string::npos ? std::string() : s.substr(first);
  };
  for (const char* prefix : {"0x", "0X", "$", "x", "X"}) {
    const std::string_view p = prefix;
    if (body.compare(0, p.size(), p) != 0) continue;
    const std::string digits = body.substr(p.size());
    if (!all_of(digits, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; })) return std::nullopt;
    const std::string significant = strip_zeros(digits);
    if (significant.size() > 8) return std::nullopt;
    const unsigned long pattern = significant.empty() ? 0 : std::strtoul(significant.c_str(), nullptr, 16);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(pattern));
  }
  bool negative = false;
  if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
    negative = body[0] == '-';
    body.erase(0, 1);
  }
  if (!all_of(body, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  const std::string significant = strip_zeros(body);
  // More than 10 significant digits fail before strtoll, which keeps the conversion inside 64 bits
  // for the range check.
  if (significant.size() > 10) return std::nullopt;
  std::int64_t value = significant.empty() ? 0 : std::strtoll(significant.c_str(), nullptr, 10);
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

namespace {
// A failed conversion carries the whole text it was given, and that text is what the error quotes.
Key Convert(std::string_view text) {
  const auto value = StrToInt(text);
  if (!value) return Key{0, std::string(text)};
  return Key{*value, std::nullopt};
}
}  // namespace

// Keys on the text before the first "-". "12-3" gives 12; text without "-" gives INT32_MAX, so it
// sorts after numbers; and a leading "-" leaves an empty piece that fails with empty text.
Key DashKey(std::string_view text) {
  const std::int64_t p = Pos("-", text);
  if (p == 0) return Key{INT32_MAX, std::nullopt};
  return Convert(Copy(text, 1, p - 1));
}

// Empty text sorts last, and text without "&" is converted whole. Otherwise the key is the smaller
// of the two sides ("7&3" gives 3); a failure on the left side is reported first, and the right
// side is cut to 256 bytes.
Key AmpersandKey(std::string_view text) {
  if (text.empty()) return Key{INT32_MAX, std::nullopt};
  const std::int64_t p = Pos("&", text);
  if (p == 0) return Convert(text);
  const Key a = Convert(Copy(text, 1, p - 1));
  if (a.failed) return a;
  const Key b = Convert(Copy(text, p + 1, 256));
  if (b.failed) return b;
  return Key{a.value < b.value ? a.value : b.value, std::nullopt};
}

// Never cuts a longer value, so a long field pushes the columns after it to the right.
std::string PadLeft(std::string_view value, std::size_t width) {
  std::string out;
  while (out.size() + value.size() < width) out.push_back(' ');
  return out.append(value);
}

// Pads on the right and, like PadLeft, never cuts a longer value.
std::string PadRight(std::string_view value, std::size_t width) {
  std::string out(value);
  while (out.size() < width) out.push_back(' ');
  return out;
}

namespace {

// Returns the first loaded station whose name matches exactly, case included, or the placeholder
// in slot 0 when none does; the lists are 1-based.
const Zap2ItData& StationNamed(const std::string& name) {
  for (int i = 1; i <= Zap2ItCount; ++i) {
    if (Zap2ItList[static_cast<std::size_t>(i)].StaName == name) return Zap2ItList[static_cast<std::size_t>(i)];
  }
  return Zap2ItList[0];
}

}  // namespace

// Gives nothing while no Zap2It list is loaded. Otherwise it gives a two-line header and one row
// per record from slot 1: the name left-aligned in 8 columns, then channel and number
// right-aligned in 8 and 7.
std::optional<std::vector<std::string>> Zap2ItView() {
  if (!Zap2ItLoaded) return std::nullopt;
  std::vector<std::string> lines = {"Sta Name Channel StnNum", "-------- ------- ------"};
  for (int i = 1; i <= Zap2ItCount; ++i) {
    const Zap2ItData& r = Zap2ItList[static_cast<std::size_t>(i)];
    lines.push_back(PadRight(r.StaName, 8) + PadLeft(r.Channel, 8) + PadLeft(r.StnNum, 7));
  }
  return lines;
}

// Programs are read from index 1, since index 0 is the placeholder. The station columns come from
// the station named like the program's guide name; when no Zap2It list is loaded, fixed dashes
// take their place.
std::optional<std::vector<std::string>> HdhrView(const std::vector<SiliconDustData>& programs) {
  if (!SiliconDustLoaded) return std::nullopt;
  std::vector<std::string> lines = {
      "  Mod   Phy-Prog  Frequency Number   Name   Resolution Aspect Channel StnNum",
      "------ ---------- --------- ------ -------- ---------- ------ ------- ------"};
  for (std::size_t i = 1; i < programs.size(); ++i) {
    const SiliconDustData& p = programs[i];
    std::string row = PadLeft(p.Modulation, 6) + " " + PadRight(p.PhyProg, 10) + PadLeft(p.Frequency, 10) +
                      PadLeft(p.GuideNumber, 7) + PadLeft(p.GuideName, 9) + PadLeft(p.Resolution, 11) +
                      PadLeft(p.Aspect, 7);
    if (Zap2ItLoaded) {
      const Zap2ItData& s = StationNamed(p.GuideName);
      row += PadLeft(s.Channel, 8) + PadLeft(s.StnNum, 7);
    } else {
      row += "   -       -";
    }
    lines.push_back(row);
  }
  return lines;
}

// First, in `programs` itself, each 16:9 program whose guide name does not end in "DT" is renamed
// to that name plus "DT" and marked Renamed, when a station has exactly that name. Then one row is
// made per Sage scan channel.
std::optional<std::vector<std::string>> RemapView(std::vector<SiliconDustData>& programs) {
  if (!Zap2ItLoaded || !SiliconDustLoaded || !SageScanLoaded) return std::nullopt;
  for (std::size_t i = 1; i < programs.size(); ++i) {
    SiliconDustData& p = programs[i];
    if (p.Aspect != "16:9") continue;
    // For a one-byte name the start clamps to 1 and the whole name is compared, which cannot equal
    // "DT"; an empty name gives empty.
    if (Copy(p.GuideName, static_cast<std::int64_t>(p.GuideName.size()) - 1, 2) == "DT") continue;
    const std::string candidate = p.GuideName + "DT";
    for (int s = 1; s <= Zap2ItCount; ++s) {
      if (Zap2ItList[static_cast<std::size_t>(s)].StaName == candidate) {
        p.GuideName = candidate;
        p.Renamed = true;
        break;
      }
    }
  }
  std::vector<std::string> lines = {"            Remap to:             Sage Scan   HD-HR",
                                    " Channel   Number   Name   StnNum Frequency Frequency",
                                    "---------- ------ -------- ------ --------- ---------"};
  for (int i = 1; i <= SageScanCount; ++i) {
    const SageScanData& c = SageScanList[static_cast<std::size_t>(i)];
    // Takes the first program with the same phy-prog. When there is none, index 0 and the Zap2It
    // placeholder fill the row's program and station columns.
    std::size_t program = 0;
    for (std::size_t j = 1; j < programs.size(); ++j) {
      if (programs[j].PhyProg == c.PhyProg) {
        program = j;
        break;
      }
    }
    const SiliconDustData& p = programs[program];
    const Zap2ItData& s = program == 0 ? Zap2ItList[0] : StationNamed(p.GuideName);
    lines.push_back(PadRight(c.Channel, 10) + PadLeft(s.Channel, 7) + PadLeft(p.GuideName, 9) +
                    PadLeft(s.StnNum, 7) + PadLeft(c.Frequency, 10) + PadLeft(p.Frequency, 10));
  }
  return lines;
}

// Reads "key,value;" entries into `stations`, one per key matched ignoring case, and into cell
// `column` of each 7-slot row; a later entry for the same key overwrites the cell. The value runs
// from the "," to the next ";", so "10,2;11,3" sets 10 to "2" and 11 to "". When a ";" comes
// before the next ",", the key spans it, the value is empty, and reading goes on after that ";".
void ParseLineup(std::string_view text, int column, std::vector<std::string>& stations,
                 std::vector<std::vector<std::string>>& cells) {
  const auto length = static_cast<std::int64_t>(text.size());
  std::string rest(text);
  for (;;) {
    const std::int64_t p = Pos(",", rest);
    if (p == 0) return;
    const std::int64_t q = Pos(";", rest);
    const std::string key = Copy(rest, 1, p - 1);
    std::size_t r = 0;
    while (r < stations.size() && !SameTextIgnoreCase(stations[r], key)) ++r;
    if (r == stations.size()) {
      stations.push_back(key);
      cells.emplace_back(7);
    }
    cells[r][static_cast<std::size_t>(column)] = Copy(rest, p + 1, q - p - 1);
    if (q == 0) return;  // every further repetition would give the same entry
    // `length` is the whole text's length, which is enough for any rest because rest only shrinks.
    rest = Copy(rest, q + 1, length);
  }
}

namespace {

// Returns a table slot by 0-based position, or an empty string for a position outside the table.
const std::string& Entry(const std::vector<std::string>& table, int position) {
  static const std::string empty;
  return position >= 0 && static_cast<std::size_t>(position) < table.size() ? table[static_cast<std::size_t>(position)]
                                                                            : empty;
}

}  // namespace

// Columns 1 to 3 come from the provider's three lineup strings, and the first data source whose
// provider id equals `provider_id` exactly marks column 4. Zap2It records fill columns 5 and 6. A
// provider index of -1 gives only the header, and a failing sort key sets `error` and also returns
// only the header lines.
LineupResult LineupView(int provider_index, std::string_view provider_id, int data_source_count,
                        int sort_column) {
  LineupResult out;
  if (provider_index != -1) {
    ParseLineup(Entry(Lineups, provider_index), 1, out.stations, out.cells);
    ParseLineup(Entry(LineupOverrides, provider_index), 2, out.stations, out.cells);
    ParseLineup(Entry(PhysicalOverrides, provider_index), 3, out.stations, out.cells);
    for (int d = 0; d < data_source_count; ++d) {
      if (Entry(DsProviderIds, d) != provider_id) continue;
      std::string rest = Entry(UnavailableStations, d);
      // Each unavailable station must end with ",", so text after the last "," marks nothing, and
      // a key not in the lineup adds no row.
      for (std::int64_t p = Pos(",", rest); p != 0; p = Pos(",", rest)) {
        const std::string key = Copy(rest, 1, p - 1);
        for (std::size_t r = 0; r < out.stations.size(); ++r) {
          if (SameTextIgnoreCase(out.stations[r], key)) {
            out.cells[r][4] = "no";
            break;
          }
        }
        rest = Copy(rest, p + 1, static_cast<std::int64_t>(rest.size()));
      }
      // Only the first data source with this provider is used.
      break;
    }
  }
  out.lines = {"  StnNum  Lineup  Override Phy-Override Avail Sta Name Channel",
               "--------- ------- -------- ------------ ----- -------- -------"};
  const std::size_t n = out.stations.size();
  for (std::size_t r = 0; r < n; ++r) {
    out.cells[r][0] = out.stations[r];
    // Name and channel come from the first record whose station number equals the row's key
    // exactly.
    for (int i = 1; i <= Zap2ItCount; ++i) {
      const Zap2ItData& s = Zap2ItList[static_cast<std::size_t>(i)];
      if (s.StnNum == out.stations[r]) {
        out.cells[r][5] = s.StaName;
        out.cells[r][6] = s.Channel;
        break;
      }
    }
  }
  // Selection sort with the keys computed afresh at every comparison, so a
  // failing key stops the run at the comparison that first meets it.
  std::vector<bool> placed(n, false);
  std::vector<std::size_t> order;
  const int c = sort_column;
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t best = 0;
    while (placed[best]) ++best;
    for (std::size_t j = best + 1; j < n; ++j) {
      if (placed[j]) continue;
      bool smaller = false;
      // Columns 0, 1 and 6 sort by AmpersandKey, columns 2 and 3 by DashKey, and columns 4 and 5
      // byte by byte. For any other column nothing is smaller, so the rows keep their order. Only
      // a strictly smaller row replaces `best`, which keeps equal rows in their order.
      if (c == 0 || c == 1 || c == 6 || c == 2 || c == 3) {
        const auto key = (c == 2 || c == 3) ? DashKey : AmpersandKey;
        // The candidate's key is converted before the current best's, so when both fail the
        // candidate's text is reported. With a single row no comparison runs and no key is
        // checked.
        const Key kj = key(out.cells[j][static_cast<std::size_t>(c)]);
        if (kj.failed) {
          out.error = "'" + *kj.failed + "' is not a valid integer value";
          return out;
        }
        const Key kb = key(out.cells[best][static_cast<std::size_t>(c)]);
        if (kb.failed) {
          out.error = "'" + *kb.failed + "' is not a valid integer value";
          return out;
        }
        smaller = kj.value < kb.value;
      } else if (c == 4 || c == 5) {
        const std::string& a = out.cells[j][static_cast<std::size_t>(c)];
        const std::string& b = out.cells[best][static_cast<std::size_t>(c)];
        std::size_t i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
        // A prefix sorts first, so "" comes before "no".
        smaller = i < b.size() && (i == a.size() || static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]));
      }
      if (smaller) best = j;
    }
    placed[best] = true;
    order.push_back(best);
  }
  for (const std::size_t r : order) {
    const auto& row = out.cells[r];
    // Field widths are 9, 8, 9 and 13, then 2 for availability, 8 for the left-aligned name and 8
    // for the channel.
    out.lines.push_back(PadLeft(row[0], 9) + PadLeft(row[1], 8) + PadLeft(row[2], 9) + PadLeft(row[3], 13) + "   " +
                        PadLeft(row[4], 2) + "  " + PadRight(row[5], 8) + PadLeft(row[6], 8));
  }
  return out;
}

}  // namespace chanxref::ref

// ---------------------------------------------------------------------------
// The XMLTV guide and the scan log.

namespace chanxref::ref {
namespace {

// Trims the same six blank bytes at both ends; text made only of blanks gives empty.
std::string TrimText(const std::string& text) {
  const std::string blanks = " \t\r\n\v\f";
  std::size_t first = 0, last = text.size();
  while (first < last && blanks.find(text[first]) != std::string::npos) ++first;
  while (last > first && blanks.find(text[last - 1]) != std::string::npos) --last;
  return text.substr(first, last - first);
}

// UTF-8 from the parser (always valid) to Windows-1252, "?" where the page
// has no byte for the character.
std::string ToWindows1252(const std::string& utf8) {
  // Built once by inverting the page table, so each byte's code point maps back to that byte,
  // including the five undefined ones.
  static const std::map<char32_t, char> bytes = [] {
    std::map<char32_t, char> out;
    for (int b = 0; b < 256; ++b) out[Windows1252Table()[static_cast<std::size_t>(b)]] = static_cast<char>(b);
    return out;
  }();
  std::string out;
  for (const char32_t code : CodePoints(utf8)) {
    const auto found = bytes.find(code);
    out += found == bytes.end() ? '?' : found->second;
  }
  return out;
}

// Matches digits, optionally followed by one "." or "-" and more digits, as in "5", "5.1" or
// "12-3".
const std::regex& ChannelNumber() {
  static const std::regex number("[0-9]+([.-][0-9]+)?");
  return number;
}

// Matches a number, one space, then any text including newlines; group 1 is the number and group 3
// the name.
const std::regex& NumberAndName() {
  static const std::regex number_name("([0-9]+([.-][0-9]+)?) ([\\s\\S]*)");
  return number_name;
}

// Takes the digits of a station id in one of three forms, tried in order, each of which must match
// the whole id; an id in none of them gives an empty number.
std::string StnNumOf(const std::string& id) {
  static const std::regex client("(?:EPG123|guide2go)\\.([0-9]+)\\.schedulesdirect\\.org");
  static const std::regex service("I?([0-9]{5,})\\.(?:labs\\.zap2it\\.com|json\\.schedulesdirect\\.org)");
  static const std::regex channel_first("I?(?:[0-9]+\\.)*([0-9]{5,})\\.zap2it\\.com");
  std::smatch m;
  for (const std::regex* form : {&client, &service, &channel_first}) {
    if (std::regex_match(id, m, *form)) return m[1];
  }
  return {};
}

struct Channel {
  std::string id;
  std::string raw_id;  // as the document spells it
  bool has_id = false;
  std::vector<std::string> lcns, names;  // trimmed, in Windows-1252
};

// The channel is the first lcn, else the first name that is wholly a channel number, else the
// number of the first "number name" name. The name is the first non-empty name with no space that
// is not a number, else the text after the number in the first "number name" name, else the first
// name as it is. Names "5.1 WXYZ" and "WXYZ" give channel "5.1" and name "WXYZ"; a lone name "7"
// gives "7" for both.
Zap2ItData ChannelRecord(const Channel& c) {
  Zap2ItData r;
  r.StnNum = StnNumOf(c.id);
  // `given` marks only the fields found, so an empty lcn still counts as a given channel, and an
  // id in no known form leaves the number unmarked.
  if (!r.StnNum.empty()) r.given.Add(Zap2ItData::kStnNum);
  std::optional<std::string> channel, name;
  std::smatch m;
  if (!c.lcns.empty()) channel = c.lcns[0];
  for (const std::string& n : c.names) {
    if (!channel && std::regex_match(n, ChannelNumber())) channel = n;
  }
  for (const std::string& n : c.names) {
    if (!channel && std::regex_match(n, m, NumberAndName())) channel = m[1];
  }
  for (const std::string& n : c.names) {
    if (!name && !n.empty() && n.find(' ') == std::string::npos && !std::regex_match(n, ChannelNumber())) name = n;
  }
  for (const std::string& n : c.names) {
    if (!name && std::regex_match(n, m, NumberAndName())) name = m[3];
  }
  if (!name && !c.names.empty()) name = c.names[0];
  r.Channel = channel.value_or("");
  r.StaName = name.value_or("");
  if (channel) r.given.Add(Zap2ItData::kChannel);
  if (name) r.given.Add(Zap2ItData::kStaName);
  return r;
}

// A gzip file's members inflated whole, one after the other, as long as
// the next starts with gzip's magic bytes; `problem` says why inflating
// stopped early. (Fuzz-sized input never inflates past the readers' bound
// on compression bombs.)
std::string Gunzip(std::string_view data, std::optional<std::string>& problem) {
  std::string out;
  z_stream z{};
  // Adding 16 to the window bits makes zlib accept only the gzip wrapper.
  inflateInit2(&z, 16 + MAX_WBITS);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  for (;;) {
    char piece[4096];
    z.next_out = reinterpret_cast<Bytef*>(piece);
    z.avail_out = sizeof piece;
    const int status = inflate(&z, Z_NO_FLUSH);
    // The bytes produced by each call are kept whatever the status, so a corrupt or cut stream
    // still yields the part inflated so far.
    out.append(piece, sizeof piece - z.avail_out);
    if (status == Z_STREAM_END) {
      const std::string_view rest = data.substr(data.size() - z.avail_in);
      // After a member ends, anything that does not start with the magic bytes, including trailing
      // junk or nothing at all, ends inflating with no problem set.
      if (rest.substr(0, 2) != "\x1f\x8b") break;
      inflateReset(&z);
    } else if (status == Z_DATA_ERROR || status == Z_NEED_DICT || status == Z_STREAM_ERROR) {
      problem = "corrupt gzip data (" + std::string(z.msg != nullptr ? z.msg : "no message") + ")";
      break;
    } else if (z.avail_in == 0 && z.avail_out != 0) {
      problem = "truncated gzip data";
      break;
    }
  }
  inflateEnd(&z);
  return out;
}

// The whole document in one call to the parser; the elements' texts are
// collected whole and the rules applied afterwards.
struct GuideModel {
  XML_Parser parser = XML_ParserCreate(nullptr);
  // Counts open elements including the one being started: the root is depth 1, channels depth 2,
  // and their lcn and display-name elements depth 3.
  int depth = 0;
  std::optional<std::string> root;
  // early_problem holds the place of the first entity declaration, met before the root starts, and
  // becomes `problem` only once the root turns out to be tv. `problem` is the error reported with
  // the records.
  std::optional<std::string> early_problem, problem;
  // Set when the model stops the parser itself; the failed parse that follows is then not an
  // error.
  bool stopped = false;
  std::vector<Channel> channels;
  bool in_channel = false;
  int text_kind = 0;  // 1 lcn, 2 display-name
  std::string text;

  // expat's line number is 1-based and its column 0-based, hence the +1.
  std::string Where(const std::string& message) const {
    return "line " + std::to_string(XML_GetCurrentLineNumber(parser)) + ", column " +
           std::to_string(XML_GetCurrentColumnNumber(parser) + 1) + ": " + message;
  }
  void Stop() {
    stopped = true;
    XML_StopParser(parser, XML_FALSE);
  }
  // Converts the collected UTF-8 to Windows-1252, trims it, and files it under the last channel.
  // Texts of child elements are included, since character data is gathered as long as text_kind is
  // set.
  void EndText() {
    (text_kind == 1 ? channels.back().lcns : channels.back().names).push_back(TrimText(ToWindows1252(text)));
    text_kind = 0;
    text.clear();
  }
};

}  // namespace

// The records follow the channels in document order. result.guide is true only for a root named
// tv, and the other fields are filled only in that case.
XmltvResult ReadXmltv(std::string_view data) {
  GuideModel m;
  XML_SetUserData(m.parser, &m);
  // Parameter entities and external DTD parts are not parsed.
  XML_SetParamEntityParsing(m.parser, XML_PARAM_ENTITY_PARSING_NEVER);
  XML_SetElementHandler(
      m.parser,
      [](void* user, const XML_Char* name, const XML_Char** attributes) {
        auto& m = *static_cast<GuideModel*>(user);
        ++m.depth;
        const std::string element = name;
        // The first element is the root. Any name other than tv stops the parse and gives no
        // guide, and a tv root after an entity declaration stops with that declaration's problem.
        if (!m.root) {
          m.root = element;
          if (element != "tv") {
            m.Stop();
          } else if (m.early_problem) {
            m.problem = m.early_problem;
            m.Stop();
          }
          return;
        }
        // A programme element anywhere after the root ends the reading, so channels count only
        // before the first programme; an lcn or display-name still open keeps the text collected
        // so far.
        if (element == "programme") {
          if (m.in_channel && m.text_kind != 0) m.EndText();
          m.Stop();
          return;
        }
        // Only channel elements directly under the root start channels. The id attribute is
        // converted for the record and also kept as written for counting.
        if (m.depth == 2 && element == "channel") {
          m.in_channel = true;
          m.channels.emplace_back();
          for (int i = 0; attributes[i] != nullptr; i += 2) {
            if (std::string(attributes[i]) != "id") continue;
            m.channels.back().id = ToWindows1252(attributes[i + 1]);
            m.channels.back().raw_id = attributes[i + 1];
            m.channels.back().has_id = true;
          }
        }
        // Only lcn and display-name elements directly inside a channel collect text.
        if (m.in_channel && m.depth == 3 && (element == "lcn" || element == "display-name")) {
          m.text_kind = element == "lcn" ? 1 : 2;
        }
      },
      [](void* user, const XML_Char*) {
        auto& m = *static_cast<GuideModel*>(user);
        // Depth here is still that of the closing element, so a text ends at its own lcn or
        // display-name end, and the channel ends at its own end.
        if (m.depth == 3 && m.text_kind != 0) m.EndText();
        if (m.depth == 2) m.in_channel = false;
        --m.depth;
      });
  XML_SetCharacterDataHandler(m.parser, [](void* user, const XML_Char* text, int length) {
    auto& m = *static_cast<GuideModel*>(user);
    if (m.text_kind != 0) m.text.append(text, static_cast<std::size_t>(length));
  });
  // Any entity declaration in the document type declaration is a problem recorded at its place;
  // only the first one is kept.
  XML_SetEntityDeclHandler(m.parser, [](void* user, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                        const XML_Char*, const XML_Char*, const XML_Char*) {
    auto& m = *static_cast<GuideModel*>(user);
    if (!m.early_problem) m.early_problem = m.Where("entity declarations are not allowed");
  });
  // Accepts only windows-1252 or cp1252, ignoring case, and maps each byte through the page table.
  // Every byte is one character, so no conversion callback is needed.
  XML_SetUnknownEncodingHandler(
      m.parser,
      [](void*, const XML_Char* name, XML_Encoding* info) {
        std::string lower;
        for (const char* c = name; *c != '\0'; ++c) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        if (lower != "windows-1252" && lower != "cp1252") return static_cast<int>(XML_STATUS_ERROR);
        for (int b = 0; b < 256; ++b) info->map[b] = static_cast<int>(Windows1252Table()[static_cast<std::size_t>(b)]);
        info->data = nullptr;
        info->convert = nullptr;
        info->release = nullptr;
        return static_cast<int>(XML_STATUS_OK);
      },
      nullptr);
  std::optional<std::string> cut_short;
  // A gzip file is inflated first, and cut_short then says why inflating stopped early.
  const std::string document = data.substr(0, 2) == "\x1f\x8b" ? Gunzip(data, cut_short) : std::string(data);
  // A UTF-16 byte-order mark sets the encoding before parsing.
  if (document.substr(0, 2) == "\xff\xfe") XML_SetEncoding(m.parser, "UTF-16LE");
  if (document.substr(0, 2) == "\xfe\xff") XML_SetEncoding(m.parser, "UTF-16BE");
  // A document cut short by gzip is parsed as not final, so expat reports no error for its
  // unfinished end and the gzip problem is reported instead.
  const bool parsed =
      XML_Parse(m.parser, document.data(), static_cast<int>(document.size()), !cut_short) == XML_STATUS_OK;
  // A parse error counts only after the root has started, when the model did not stop the parser
  // and no problem came first. An error before any root gives no guide.
  if (!parsed && !m.stopped && m.root && !m.problem) m.problem = m.Where(XML_ErrorString(XML_GetErrorCode(m.parser)));
  if (parsed && cut_short && !m.stopped && m.root && !m.problem) m.problem = m.Where(*cut_short);
  XML_ParserFree(m.parser);
  XmltvResult result;
  result.guide = m.root == "tv";
  if (!result.guide) return result;
  result.error = m.problem;
  for (const Channel& c : m.channels) result.records.push_back(ChannelRecord(c));
  // Counts distinct ids as written: ids a, a and b give 2 ids, of which 1 is repeated. Channels
  // without an id are not counted.
  std::map<std::string, int> counts;
  for (const Channel& c : m.channels) {
    if (c.has_id) ++counts[c.raw_id];
  }
  result.channel_ids = static_cast<int>(counts.size());
  for (const auto& [id, count] : counts) result.repeated_ids += count > 1 ? 1 : 0;
  return result;
}

namespace {

// Splits at LF and drops one CR before each LF. The last piece without an LF keeps any CR, and a
// final LF adds no empty line.
std::vector<std::string> LogLines(std::string_view data) {
  std::vector<std::string> lines;
  while (!data.empty()) {
    const std::size_t end = data.find('\n');
    std::string line(data.substr(0, end));
    if (end == std::string_view::npos) {
      lines.push_back(line);
      break;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    data.remove_prefix(end + 1);
  }
  return lines;
}

bool Begins(const std::string& line, const std::string& prefix) { return line.compare(0, prefix.size(), prefix) == 0; }

}  // namespace

namespace {

// A code point as UTF-8.
std::string Utf8Of(char32_t code) {
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
  } else if (code < 0x10000) {
    out += {static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
            static_cast<char>(0x80 | (code & 0x3F))};
  } else {
    out += {static_cast<char>(0xF0 | (code >> 18)), static_cast<char>(0x80 | ((code >> 12) & 0x3F)),
            static_cast<char>(0x80 | ((code >> 6) & 0x3F)), static_cast<char>(0x80 | (code & 0x3F))};
  }
  return out;
}

// Well-formed UTF-8 by the table of the Unicode standard (3.9, table 3-7).
bool IsUtf8(std::string_view text) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  auto in = [](unsigned char b, unsigned low, unsigned high) { return b >= low && b <= high; };
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char b = byte(i);
    std::size_t length = 0;
    unsigned low = 0x80, high = 0xBF;
    // Each lead byte fixes the length and the allowed range of the second byte, which rules out
    // overlong forms (E0, F0), surrogates (ED) and code points above 0x10FFFF (F4). Continuation
    // bytes, C0, C1 and F5 to FF cannot lead a sequence.
    if (b <= 0x7F) length = 1;
    else if (in(b, 0xC2, 0xDF)) length = 2;
    else if (b == 0xE0) length = 3, low = 0xA0;
    else if (in(b, 0xE1, 0xEC) || in(b, 0xEE, 0xEF)) length = 3;
    else if (b == 0xED) length = 3, high = 0x9F;
    else if (b == 0xF0) length = 4, low = 0x90;
    else if (in(b, 0xF1, 0xF3)) length = 4;
    else if (b == 0xF4) length = 4, high = 0x8F;
    else return false;
    // A sequence cut off by the end of the text fails.
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if (!in(byte(i + k), k == 1 ? low : 0x80, k == 1 ? high : 0xBF)) return false;
    }
    i += length;
  }
  return true;
}

// The log's text after its byte-order mark: UTF-16 decoded to UTF-8, and
// whether the text is UTF-8.
std::string LogText(std::string_view data, bool& utf8) {
  // A UTF-8 byte-order mark is dropped first. Without a UTF-16 mark the bytes stay as they are,
  // and `utf8` says whether they are well-formed UTF-8.
  if (data.substr(0, 3) == "\xef\xbb\xbf") data.remove_prefix(3);
  if (data.substr(0, 2) != "\xff\xfe" && data.substr(0, 2) != "\xfe\xff") {
    utf8 = IsUtf8(data);
    return std::string(data);
  }
  utf8 = true;
  const bool big = data[0] == '\xfe';
  std::vector<char32_t> units;
  for (std::size_t i = 2; i + 1 < data.size(); i += 2) {
    const auto a = static_cast<unsigned char>(data[i]), b = static_cast<unsigned char>(data[i + 1]);
    // Units are big-endian when the mark was FE FF; after FF FE, the bytes 41 00 give 0x0041.
    units.push_back(big ? a * 256u + b : b * 256u + a);
  }
  std::string text;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char32_t u = units[i];
    const bool high = u >= 0xD800 && u <= 0xDBFF, low = u >= 0xDC00 && u <= 0xDFFF;
    // A high surrogate followed by a low one makes one code point: 0x10000, plus 0x400 times the
    // high offset, plus the low offset. An unpaired surrogate becomes U+FFFD.
    if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      text += Utf8Of(0x10000 + (u - 0xD800) * 0x400 + (units[i + 1] - 0xDC00));
      ++i;
    } else {
      text += Utf8Of(high || low ? 0xFFFD : u);
    }
  }
  // A leftover odd byte also becomes U+FFFD.
  if (data.size() % 2 == 1) text += Utf8Of(0xFFFD);
  return text;
}

bool AllDigitsText(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

namespace {

// A shell's prompt or the command that made the log, as a log pasted from a
// terminal starts with: the command's name, or a line that ends in a
// prompt's sign (blanks and CR after it aside) and holds no "<".
bool IsShellLineText(const std::string& line) {
  if (line.find("hdhomerun_config") != std::string::npos) return true;
  const std::size_t last = line.find_last_not_of(" \t\r");
  // A line such as "user@box:~$ " counts through its final "$", while a line holding "<" never
  // counts.
  return last != std::string::npos && std::string("$#>%").find(line[last]) != std::string::npos &&
         line.find('<') == std::string::npos;
}

// Where the log's lines start: its first "SCANNING: " line, when only empty
// lines and at most 16 shell lines stand before it.
std::optional<std::size_t> LogStart(const std::vector<std::string>& lines) {
  int shell_lines = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    if (Begins(lines[i], "SCANNING: ")) return i;
    // The 17th shell line ends the search with no start, and so does any other non-empty line.
    if (!IsShellLineText(lines[i]) || ++shell_lines > 16) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

// Decodes the log as ReadScanLog does and reports whether a start is found; the UTF-8 flag is not
// used here.
bool IsScanLog(std::string_view data) {
  bool utf8 = false;
  return LogStart(LogLines(LogText(data, utf8))).has_value();
}

// Walks the lines from the log's start, or none when there is no start. SCANNING and LOCK lines
// set the frequency, physical channel and modulation that the following PROGRAM lines take, and
// each PROGRAM line gives one record. Every lock other than "none" is counted.
ScanLogResult ReadScanLog(std::string_view data) {
  ScanLogResult result;
  bool utf8 = false;
  const std::string text = LogText(data, utf8);
  std::string frequency, physical, modulation;
  const std::vector<std::string> lines = LogLines(text);
  for (std::size_t i = LogStart(lines).value_or(lines.size()); i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (Begins(line, "SCANNING: ")) {
      const std::string rest = line.substr(10);
      frequency = TextBefore(rest, ' ');
      // A new SCANNING line clears the physical channel and modulation, so programs before the
      // next LOCK get an empty modulation.
      physical.clear();
      modulation.clear();
      // The parentheses after the frequency, to the first ")" or the end.
      const std::string after = rest.substr(frequency.size());
      const std::size_t open = after.find('(');
      if (open != std::string::npos) {
        const std::string inside = TextBefore(after.substr(open + 1), ')');
        const std::size_t colon = inside.find(':');
        // The physical channel is the digits right after the first ":" inside the parentheses,
        // stopping at the first non-digit. "SCANNING: 473000000 (map:14)" gives frequency
        // "473000000" and physical "14"; with no colon it is empty.
        for (std::size_t i = colon == std::string::npos ? inside.size() : colon + 1;
             i < inside.size() && std::isdigit(static_cast<unsigned char>(inside[i])); ++i) {
          physical += inside[i];
        }
      }
    } else if (Begins(line, "LOCK: ")) {
      modulation = TextBefore(line.substr(6), ' ');
      if (modulation != "none") ++result.locked;
    } else if (Begins(line, "PROGRAM ") || Begins(line, "PROGRAM: ")) {
      // line[7] is the byte after "PROGRAM"; in the second form it is ":", and 9 bytes are skipped
      // instead of 8.
      const std::string rest = line.substr(line[7] == ':' ? 9 : 8);
      const std::string number = TextBefore(rest, ':');
      // In the "PROGRAM: " form the number must be all digits, or the line gives nothing. The
      // other form takes any text before the first ":".
      if (line[7] == ':' && !AllDigitsText(number)) continue;
      std::string tail = number.size() < rest.size() ? rest.substr(number.size() + 1) : "";
      if (Begins(tail, " ")) tail.erase(0, 1);
      // "PROGRAM 3: 5.1 WXYZ (encrypted)" gives number "3", guide number "5.1" and name "WXYZ",
      // with the name cut at " (" and trimmed. A guide number of "0" is stored empty.
      const std::string word = TextBefore(tail, ' ');
      std::string name = tail.substr(word.size());
      if (const std::size_t cut = name.find(" ("); cut != std::string::npos) name.resize(cut);
      // Fields are converted to Windows-1252 only from UTF-8 text; any other bytes are kept as
      // they are, as bytes of the page.
      auto stored = [&](const std::string& field) { return utf8 ? ToWindows1252(field) : field; };
      SiliconDustData r;
      Give(r, SiliconDustData::kModulation) = stored(modulation);
      Give(r, SiliconDustData::kFrequency) = stored(frequency);
      Give(r, SiliconDustData::kPhyProg) = stored(physical + "-" + number);
      Give(r, SiliconDustData::kGuideNumber) = word == "0" ? "" : stored(word);
      Give(r, SiliconDustData::kGuideName) = stored(TrimText(name));
      r.Resolution = "";
      r.Aspect = "";
      result.records.push_back(r);
    }
  }
  return result;
}

}  // namespace chanxref::ref
