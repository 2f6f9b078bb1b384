// The scan log of the tuner's command-line tool, read line by line: a line
// ends at LF, and a CR right before that LF belongs to the line end; any
// other byte, a lone CR or a Ctrl-Z among them, is kept as it is. A log's
// first non-empty line starts with "SCANNING: ".
//
// "SCANNING: F (map:P, ...)" sets the frequency F (up to the next blank) and
// the physical channel P (the digits after the first ":" inside the
// parentheses, which run to the first ")" or the end of the line), and
// empties the modulation; "LOCK: M ..." sets the modulation to M (up to the
// next blank). Each "PROGRAM N: REST" line is one program: N runs up to
// the first ":", REST follows it (one blank after the ":" skipped); the
// guide number is the first word of REST (empty for "0"), the guide name
// what follows it, cut before its first " (" and trimmed. Other lines do
// nothing.

#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/input_file.h"
#include "core/pinned_list.h"
#include "core/records.h"
#include "core/state.h"
#include "core/text.h"
#include "core/today_readers.h"

namespace chanxref {
namespace {

constexpr std::string_view kScanning = "SCANNING: ";
constexpr std::string_view kLock = "LOCK: ";
constexpr std::string_view kProgram = "PROGRAM ";

// The file's bytes, a chunk at a time, cut into lines.
class LineSource {
 public:
  explicit LineSource(const FileDescriptor& file) : file_(file) {}

  // Skips the leading empty lines and tells whether the first other line
  // starts with "SCANNING: ".
  bool StartsAsScanLog() {
    for (;;) {
      if (!Ensure(1)) return false;
      if (buffer_[pos_] == '\n') {
        ++pos_;
      } else if (buffer_[pos_] == '\r' && Ensure(2) && buffer_[pos_ + 1] == '\n') {
        pos_ += 2;
      } else {
        break;
      }
    }
    return Ensure(kScanning.size()) && std::string_view(buffer_).substr(pos_, kScanning.size()) == kScanning;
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

 private:
  // True when `count` unread bytes are in the buffer.
  bool Ensure(std::size_t count) {
    while (buffer_.size() - pos_ < count && !eof_) Read();
    return buffer_.size() - pos_ >= count;
  }

  void Read() {
    buffer_.erase(0, pos_);
    pos_ = 0;
    const std::size_t old = buffer_.size();
    buffer_.resize(old + kReadChunk);
    const std::size_t got = file_.ReadSome(buffer_.data() + old, kReadChunk);
    buffer_.resize(old + got);
    if (got == 0) eof_ = true;
  }

  const FileDescriptor& file_;
  std::string buffer_;
  std::size_t pos_ = 0;
  bool eof_ = false;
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

}  // namespace

bool TryLoadScanLog(const std::string& name) {
  if (!FileExists(name)) return false;
  const FileDescriptor file(OpenRegularFile(name));
  LineSource source(file);
  if (!source.StartsAsScanLog()) return false;
  std::vector<SiliconDustData> records(1);
  std::string frequency, physical, modulation, line;
  while (source.Next(line)) {
    const std::string_view text = line;
    if (StartsWith(text, kScanning)) {
      const std::string_view rest = text.substr(kScanning.size());
      frequency = FirstWord(rest);
      physical = PhysicalChannel(rest.substr(frequency.size()));
      modulation.clear();
    } else if (StartsWith(text, kLock)) {
      modulation = FirstWord(text.substr(kLock.size()));
    } else if (StartsWith(text, kProgram)) {
      const std::string_view rest = text.substr(kProgram.size());
      const std::size_t colon = rest.find(':');
      const std::string_view number = rest.substr(0, colon);
      std::string_view after = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
      if (StartsWith(after, " ")) after.remove_prefix(1);
      const std::string_view guide_number = FirstWord(after);
      std::string_view guide_name = after.substr(guide_number.size());
      guide_name = TrimBlanks(guide_name.substr(0, guide_name.find(" (")));
      SiliconDustData& record = records.emplace_back();
      record.Modulation = modulation;
      record.Frequency = frequency;
      record.PhyProg.assign(physical).append("-").append(number);
      record.GuideNumber = guide_number == "0" ? std::string_view() : guide_number;
      record.GuideName = guide_name;
      record.Resolution.clear();
      record.Aspect.clear();
    }
  }
  HandOverList(SiliconDustList);
  SiliconDustList = std::move(records);
  SiliconDustCount = static_cast<int>(SiliconDustList.size()) - 1;
  return true;
}

}  // namespace chanxref
