// The scan log of the tuner's command-line tool, read line by line: a line
// ends at LF, and a CR right before that LF belongs to the line end; any
// other byte, a lone CR or a Ctrl-Z among them, is kept as it is.
//
// The text first: a UTF-8 byte-order mark is skipped; a UTF-16LE or
// UTF-16BE one means UTF-16 text, which is decoded (a lone surrogate or an
// odd last byte is U+FFFD) before the line rules apply. A log's first
// non-empty line after that starts with "SCANNING: ", but for the shell's
// prompt and the command line that a log pasted from a terminal starts
// with (IsShellLine), which are passed over. Its texts are stored
// in Windows-1252: a log whose bytes are valid UTF-8 throughout (a UTF-16
// log always is) is taken as UTF-8, with "?" for a character the page
// lacks; any other log as Windows-1252 already. The rules below cut lines
// only at ASCII bytes, so each field is cut out first and converted after.
//
// "SCANNING: F (map:P, ...)" sets the frequency F (up to the next blank) and
// the physical channel P (the digits after the first ":" inside the
// parentheses, which run to the first ")" or the end of the line), and
// empties the modulation; "LOCK: M ..." sets the modulation to M (up to the
// next blank). Each "PROGRAM N: REST" line is one program: N runs up to
// the first ":", REST follows it (one blank after the ":" skipped); the
// guide number is the first word of REST (empty for "0"), the guide name
// what follows it, cut before its first " (" and trimmed. The older tool's
// "PROGRAM: N: REST" is the same program when its N is all digits; its
// other "PROGRAM: " lines ("PROGRAM: tsid=0x82B2") hold no program. Other
// lines do nothing. A log has no resolution or aspect: those fields of its
// programs are not given, and empty.

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/reading/input_file.h"
#include "core/state/records.h"
#include "core/state/state.h"
#include "core/text/text.h"
#include "core/reading/today_readers.h"
#include "core/text/windows1252.h"

namespace chanxref {
namespace {

constexpr std::string_view kScanning = "SCANNING: ";
constexpr std::string_view kLock = "LOCK: ";
constexpr std::string_view kProgram = "PROGRAM ";
constexpr std::string_view kOldProgram = "PROGRAM: ";
// A pasted log has a prompt and a command or two before its first line;
// a file with more lines before it is no log.
constexpr int kShellLines = 16;

// The file's text, a chunk at a time, cut into lines.
class LineSource {
 public:
  explicit LineSource(const FileDescriptor& file) : file_(file) {}

  // Skips a byte-order mark, the leading empty lines and shell lines, and
  // tells whether the first other line starts with "SCANNING: ".
  bool StartsAsScanLog() {
    SkipByteOrderMark();
    std::string line;
    for (int shell_lines = 0;;) {
      if (!Ensure(1)) return false;
      if (buffer_[pos_] == '\n') {
        ++pos_;
      } else if (buffer_[pos_] == '\r' && Ensure(2) && buffer_[pos_ + 1] == '\n') {
        pos_ += 2;
      } else if (Ensure(kScanning.size()) && std::string_view(buffer_).substr(pos_, kScanning.size()) == kScanning) {
        return true;
      } else if (++shell_lines > kShellLines || !Next(line) || !IsShellLine(line)) {
        return false;
      }
    }
  }

  // The next line without its line end; false at the end of the file.
  bool Next(std::string& line) {
    line.clear();
    if (!Ensure(1)) return false;
    for (;;) {
      const char* begin = buffer_.data() + pos_;
      const std::size_t size = buffer_.size() - pos_;
      const void* found = std::memchr(begin, '\n', size);
      if (found != nullptr) {
        const auto length = static_cast<std::size_t>(static_cast<const char*>(found) - begin);
        line.append(begin, length);
        pos_ += length + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
      }
      line.append(begin, size);
      pos_ += size;
      if (!Ensure(1)) return true;  // the last line has no line end
    }
  }

  // After the last line: whether the text is to be read as UTF-8.
  bool IsUtf8() const { return decoder_ || check_.Valid(); }
  bool SawNonAscii() const { return decoder_ || check_.SawNonAscii(); }

 private:
  void SkipByteOrderMark() {
    Ensure(3);
    const std::string_view head = std::string_view(buffer_).substr(pos_, 3);
    if (head == "\xef\xbb\xbf") {
      pos_ += 3;
    } else if (head.substr(0, 2) == "\xff\xfe" || head.substr(0, 2) == "\xfe\xff") {
      // The bytes so far are UTF-16: decoded from here on.
      decoder_.emplace(head[0] == '\xfe');
      const std::string raw = buffer_.substr(pos_ + 2);
      buffer_.clear();
      pos_ = 0;
      decoder_->Decode(raw, eof_, buffer_);
    }
    // Other bytes are checked for UTF-8 from here on, as they come.
    if (!decoder_) check_.Feed(std::string_view(buffer_).substr(pos_));
    mark_known_ = true;
  }

  // True when `count` unread bytes are in the buffer.
  bool Ensure(std::size_t count) {
    while (buffer_.size() - pos_ < count && !eof_) Read();
    return buffer_.size() - pos_ >= count;
  }

  void Read() {
    buffer_.erase(0, pos_);
    pos_ = 0;
    const std::size_t old = buffer_.size();
    std::string& into = decoder_ ? raw_ : buffer_;
    const std::size_t start = decoder_ ? 0 : old;
    into.resize(start + kReadChunk);
    const std::size_t got = file_.ReadSome(into.data() + start, kReadChunk);
    into.resize(start + got);
    if (got == 0) eof_ = true;
    if (decoder_) {
      decoder_->Decode(raw_, eof_, buffer_);
    } else if (mark_known_) {
      check_.Feed(std::string_view(buffer_).substr(old));
    }
  }

  const FileDescriptor& file_;
  std::string buffer_;  // text, decoded when the file is UTF-16
  std::size_t pos_ = 0;
  bool eof_ = false;
  std::optional<Utf16Decoder> decoder_;
  std::string raw_;  // the last chunk of a UTF-16 file
  bool mark_known_ = false;  // bytes read before are checked once it is
  Utf8Check check_;
};

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::string_view FirstWord(std::string_view text) { return text.substr(0, text.find(' ')); }

// The digits after the first ":" inside the first parentheses of `text`.
std::string_view PhysicalChannel(std::string_view text) {
  const std::size_t open = text.find('(');
  if (open == std::string_view::npos) return {};
  std::string_view inside = text.substr(open + 1);
  inside = inside.substr(0, inside.find(')'));
  const std::size_t colon = inside.find(':');
  if (colon == std::string_view::npos) return {};
  const std::string_view after = inside.substr(colon + 1);
  std::size_t digits = 0;
  while (digits < after.size() && IsDigit(after[digits])) ++digits;
  return after.substr(0, digits);
}

struct ProgramLine {
  std::string_view number;
  std::string_view guide_number;
  std::string_view guide_name;
};

// The program of a "PROGRAM N: REST" or "PROGRAM: N: REST" line.
std::optional<ProgramLine> Program(std::string_view line) {
  const bool old_form = StartsWith(line, kOldProgram);
  if (!old_form && !StartsWith(line, kProgram)) return std::nullopt;
  const std::string_view rest = line.substr(old_form ? kOldProgram.size() : kProgram.size());
  const std::size_t colon = rest.find(':');
  ProgramLine program;
  program.number = rest.substr(0, colon);
  if (old_form && !AllDigits(program.number)) return std::nullopt;
  std::string_view after = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
  if (StartsWith(after, " ")) after.remove_prefix(1);
  program.guide_number = FirstWord(after);
  const std::string_view name = after.substr(program.guide_number.size());
  program.guide_name = TrimBlanks(name.substr(0, name.find(" (")));
  if (program.guide_number == "0") program.guide_number = {};
  return program;
}

void ToWindows1252(std::string& field) {
  std::string converted;
  AppendUtf8AsWindows1252(converted, field);
  field = std::move(converted);
}

}  // namespace

bool IsShellLine(std::string_view line) {
  if (line.find("hdhomerun_config") != std::string_view::npos) return true;
  const std::size_t last = line.find_last_not_of(" \t\r");
  return last != std::string_view::npos && std::string_view("$#>%").find(line[last]) != std::string_view::npos &&
         line.find('<') == std::string_view::npos;
}

bool LooksLikeScanLog(std::string_view head) {
  int shell_lines = 0;
  for (std::size_t at = 0; at < head.size();) {
    const std::size_t end = std::min(head.find('\n', at), head.size());
    std::string_view line = head.substr(at, end - at);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.starts_with(kScanning)) return true;
    if (!line.empty() && (!IsShellLine(line) || ++shell_lines > kShellLines)) return false;
    at = end + 1;
  }
  return false;
}

bool TryLoadScanLog(const std::string& name) {
  if (!FileExists(name)) return false;
  const FileDescriptor file(OpenRegularFile(name));
  LineSource source(file);
  if (!source.StartsAsScanLog()) return false;
  std::vector<SiliconDustData> records(1);
  std::string frequency, physical, modulation, line;
  int locked = 0;
  while (source.Next(line)) {
    const std::string_view text = line;
    if (StartsWith(text, kScanning)) {
      const std::string_view rest = text.substr(kScanning.size());
      frequency = FirstWord(rest);
      physical = PhysicalChannel(rest.substr(frequency.size()));
      modulation.clear();
    } else if (StartsWith(text, kLock)) {
      modulation = FirstWord(text.substr(kLock.size()));
      if (modulation != "none") ++locked;
    } else if (const std::optional<ProgramLine> program = Program(text)) {
      SiliconDustData& record = records.emplace_back();
      Give(record, SiliconDustData::kModulation) = modulation;
      Give(record, SiliconDustData::kFrequency) = frequency;
      Give(record, SiliconDustData::kPhyProg).assign(physical).append("-").append(program->number);
      Give(record, SiliconDustData::kGuideNumber) = program->guide_number;
      Give(record, SiliconDustData::kGuideName) = program->guide_name;
      record.Resolution.clear();
      record.Aspect.clear();
    }
  }
  if (source.IsUtf8() && source.SawNonAscii()) {
    for (std::size_t i = 1; i < records.size(); ++i) {
      SiliconDustData& record = records[i];
      for (std::string* field : {&record.Modulation, &record.Frequency, &record.PhyProg, &record.GuideNumber,
                                 &record.GuideName}) {
        ToWindows1252(*field);
      }
    }
  }
  SiliconDustList.Publish(std::move(records));
  LastReadNotes.locked = locked;
  return true;
}

}  // namespace chanxref
