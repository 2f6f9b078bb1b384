// Writes a large, realistic set of the four input files for the benchmarks:
// a saved Zap2It listing page, an HDHomeRun scan, a Sage scan (".frq") and a
// Sage.properties whose lineups and unavailable lists name the listing's
// stations, so every join of every view finds matches (and a few misses).
//
// The output depends only on the seed and the scale: the generator has its
// own random source, so the same files come out on every machine.
//
//   chanxref-gen-inputs OUT_DIR [SCALE] [SEED]
//
// At scale 1: a ~50 MB page with 100,000 stations, 200,000 programs, 100,000
// scan channels, 1,000 providers whose lineups name the 100,000 stations.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// splitmix64: small, fast and fully specified.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, n).
  std::uint64_t Below(std::uint64_t n) { return Next() % n; }
  bool Chance(int percent) { return Below(100) < static_cast<std::uint64_t>(percent); }
  template <typename T>
  void Shuffle(std::vector<T>& items) {
    for (std::size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[Below(i)]);
  }

 private:
  std::uint64_t state_;
};

// Buffered file writer; the line end is chosen per file.
class Out {
 public:
  Out(const std::string& path, const char* eol) : eol_(eol) {
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) throw std::runtime_error("cannot create " + path);
    buffer_.reserve(1 << 20);
  }
  ~Out() {
    Flush();
    std::fclose(file_);
  }
  Out& operator<<(const std::string& text) {
    buffer_ += text;
    return *this;
  }
  Out& operator<<(const char* text) {
    buffer_ += text;
    return *this;
  }
  Out& operator<<(std::uint64_t number) {
    buffer_ += std::to_string(number);
    return *this;
  }
  void End() {
    buffer_ += eol_;
    if (buffer_.size() >= (1 << 20)) Flush();
  }
  std::uint64_t Bytes() const { return written_ + buffer_.size(); }

 private:
  void Flush() {
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
      throw std::runtime_error("write failed");
    }
    written_ += buffer_.size();
    buffer_.clear();
  }
  std::FILE* file_;
  const char* eol_;
  std::string buffer_;
  std::uint64_t written_ = 0;
};

const char* const kWords[] = {
    "News",    "Tonight", "Morning", "Live",    "World",  "Family", "House",   "Law",
    "Order",   "Night",   "Show",    "Kitchen", "Wild",   "Ocean",  "Street",  "Garden",
    "Island",  "Secret",  "Mystery", "Sports",  "Center", "Extra",  "Crime",   "Story",
    "Comedy",  "Hour",    "Today",   "Weather", "Cooking", "Travel", "Big",    "Little",
    "Return",  "Legend",  "City",    "Country", "Doctor", "Lost",   "Found",   "Road"};
constexpr std::size_t kWordCount = sizeof(kWords) / sizeof(kWords[0]);

std::string Title(Random& random, int words) {
  std::string title;
  for (int w = 0; w < words; ++w) {
    if (w > 0) title += ' ';
    title += kWords[random.Below(kWordCount)];
  }
  return title;
}

std::string Letters(std::uint64_t value, int count) {
  std::string text(static_cast<std::size_t>(count), 'A');
  for (int i = count - 1; i >= 0; --i) {
    text[static_cast<std::size_t>(i)] = static_cast<char>('A' + value % 26);
    value /= 26;
  }
  return text;
}

struct Station {
  std::uint64_t number = 0;    // the listing's stnNum
  std::uint64_t channel = 0;   // cable channel number
  std::string base;            // call sign without suffix
  std::string name;            // the listing's name: base, base + "DT" or base + "-HD"
};

struct Program {
  std::uint64_t physical = 0;
  std::uint64_t program = 0;
  std::uint64_t frequency = 0;
  bool cable = true;
};

std::vector<Station> MakeStations(Random& random, std::size_t count) {
  std::vector<Station> stations(count);
  const char prefixes[] = {'K', 'W', 'C'};
  for (std::size_t i = 0; i < count; ++i) {
    Station& s = stations[i];
    s.number = 10000 + 3 * i + random.Below(3);
    s.channel = 2 + i;
    s.base = std::string(1, prefixes[i % 3]) + Letters(i / 3, 4);
    const std::uint64_t kind = random.Below(10);
    s.name = kind < 3 ? s.base + "DT" : kind < 4 ? s.base + "-HD" : s.base;
  }
  return stations;
}

// A saved listing page: a header, then per station its row with the station
// cell (the markers the reader looks for) and a few program cells that make
// up most of the bytes.
std::uint64_t WriteZap2It(const std::string& path, Random& random, const std::vector<Station>& stations) {
  Out out(path, "\r\n");
  out << "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\">"; out.End();
  out << "<html><head><title>TV Listings - Zap2it</title>"; out.End();
  out << "<link rel=\"stylesheet\" type=\"text/css\" href=\"http://tvlistings.zap2it.com/css/zc.css\"/>"; out.End();
  out << "</head><body><div id=\"zc-grid\"><table class=\"zc-grid\" cellspacing=\"0\">"; out.End();
  std::uint64_t program_id = 1000000;
  for (const Station& s : stations) {
    const std::string number = std::to_string(s.number);
    const std::string channel = std::to_string(s.channel);
    out << "<tr class=\"zc-row\"><td class=\"zc-st\"><a href=\"http://tvlistings.zap2it.com/tvlistings/"
        << "ZCSGrid.do?stnNum=" << number << "&channel=" << channel << "\" class=\"zc-st-a\">"; out.End();
    out << "<span class=\"zc-st-c\">" << s.name << "</span><span class=\"zc-st-n\">" << channel
        << "</span></a></td>"; out.End();
    const std::uint64_t cells = 1 + random.Below(3);
    for (std::uint64_t c = 0; c < cells; ++c) {
      ++program_id;
      const std::uint64_t width = 60 + 30 * random.Below(6);
      const std::uint64_t hour = 1 + random.Below(12);
      out << "<td class=\"zc-pg\" style=\"width:" << width << "px;\"><a class=\"zc-pg-t\" href=\"/tv/"
          << Title(random, 1) << "/EP" << program_id << "\">" << Title(random, 1 + static_cast<int>(random.Below(3)))
          << "</a><span class=\"zc-pg-d\">" << hour << ":" << (random.Chance(50) ? "00" : "30")
          << (random.Chance(50) ? " PM" : " AM") << "</span></td>";
      out.End();
    }
    out << "</tr>"; out.End();
  }
  out << "</table></div></body></html>"; out.End();
  return out.Bytes();
}

// A tuner scan: programs grouped by physical channel, each block with the
// eight named elements and a trailing extra one. Guide names are the
// listing's names, the base name of a "DT" station for some widescreen
// programs (the remap renames those), brand names that match nothing, or
// none at all.
std::uint64_t WriteSiliconDust(const std::string& path, Random& random, const std::vector<Station>& stations,
                               std::vector<Program>& programs, std::size_t count) {
  Out out(path, "\r\n");
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"; out.End();
  out << "<Lineup>"; out.End();
  programs.clear();
  std::uint64_t physical = 2;
  while (programs.size() < count) {
    const bool cable = random.Chance(80);
    const std::uint64_t frequency = 57000000 + 6000000 * (physical % 150);
    const std::uint64_t in_channel = 1 + random.Below(8);
    for (std::uint64_t n = 1; n <= in_channel && programs.size() < count; ++n) {
      const std::size_t index = programs.size();
      programs.push_back({physical, n, frequency, cable});
      const Station& s = stations[(index * 7919) % stations.size()];
      const bool wide = random.Chance(60);
      std::string name = s.name;
      if (wide && s.name.size() > 2 && s.name.compare(s.name.size() - 2, 2, "DT") == 0 && random.Chance(50)) {
        name = s.base;
      }
      const std::uint64_t kind = random.Below(100);
      out << "<Program>"; out.End();
      out << " <Modulation>" << (cable ? (random.Chance(90) ? "qam256" : "qam64") : "8vsb") << "</Modulation>"; out.End();
      out << " <Frequency>" << frequency << "</Frequency>"; out.End();
      out << " <PhysicalChannel>" << physical << "</PhysicalChannel>"; out.End();
      out << " <ProgramNumber>" << n << "</ProgramNumber>"; out.End();
      out << " <GuideNumber>" << s.channel << "." << n << "</GuideNumber>"; out.End();
      if (kind >= 2) {
        out << " <GuideName>" << (kind < 6 ? "Bounce" + std::to_string(index) : name) << "</GuideName>";
        out.End();
      }
      out << " <Resolution>" << (wide ? (random.Chance(50) ? "1920x1080i" : "1280x720p") : "720x480i")
          << "</Resolution>"; out.End();
      out << " <Aspect>" << (wide ? "16:9" : "4:3") << "</Aspect>"; out.End();
      out << " <Snapshot>" << random.Below(100000000) << "</Snapshot>"; out.End();
      out << "</Program>"; out.End();
    }
    ++physical;
  }
  out << "</Lineup>"; out.End();
  return out.Bytes();
}

// Sage's scan: one channel line per scanned program, in scan order, most of
// them joining a tuner program; a few name physical channels the tuner never
// saw. Written on Linux: LF line ends.
std::uint64_t WriteSageScan(const std::string& path, Random& random, const std::vector<Program>& programs,
                            std::size_t count) {
  Out out(path, "\n");
  out << "#Sage channel scan"; out.End();
  for (std::size_t ch = 1; ch <= count; ++ch) {
    Program p = programs[(ch * 104729) % programs.size()];
    if (random.Chance(3)) p.physical += 100000;
    out << "CH:" << ch << " major:" << p.physical << " minor:" << p.program << " prog:" << p.program
        << " phy:" << p.physical << " frq:" << p.frequency << " ";
    if (p.cable) {
      out << "mod:11 ctrl:1 #:DTV-" << p.physical << "-" << p.program << " QAM256";
    } else {
      out << "ctrl:1 #:K" << Letters(ch, 3) << " ATSC";
    }
    out.End();
  }
  return out.Bytes();
}

void Unrelated(Out& out, Random& random) {
  static const char* const keys[] = {"videoframe/enable_dxva", "seeker/record_quality", "ui/animation_level",
                                     "videoframe/audio_renderer", "seeker/max_rec_hours", "linux/audio_out"};
  out << keys[random.Below(6)] << random.Below(10) << "=" << random.Below(1000);
  out.End();
}

// The recorder's settings: providers with lineups in "station,number;" form
// (provider 0 names every station; the others a hundred each), overrides,
// data sources with unavailable lists, and encoders with their devices.
std::uint64_t WriteProperties(const std::string& path, Random& random, const std::vector<Station>& stations,
                              std::size_t providers) {
  Out out(path, "\n");
  out << "#SageTV Configuration Properties"; out.End();
  out << "#Mon Jan 05 18:22:41 EST 2015"; out.End();
  for (int i = 0; i < 50; ++i) Unrelated(out, random);
  std::vector<std::size_t> order(stations.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  auto provider_id = [](std::size_t p) { return std::to_string(100000 + 37 * p); };
  for (std::size_t p = 0; p < providers; ++p) {
    const std::string id = provider_id(p);
    std::vector<std::size_t> named;
    if (p == 0) {
      random.Shuffle(order);
      named = order;
    } else {
      for (int k = 0; k < 100; ++k) named.push_back(random.Below(stations.size()));
    }
    std::string lineup, overrides, physical;
    for (const std::size_t i : named) {
      const Station& s = stations[i];
      lineup += std::to_string(s.number) + ",";
      if (random.Chance(10)) lineup += std::to_string(2 + random.Below(99)) + "&";
      lineup += std::to_string(s.channel) + ";";
      if (random.Chance(20)) overrides += std::to_string(s.number) + "," + std::to_string(s.channel) + "-1;";
      if (random.Chance(10)) {
        physical += std::to_string(s.number) + "," + std::to_string(2 + random.Below(150)) + "-" +
                    std::to_string(1 + random.Below(8)) + ";";
      }
    }
    out << "epg/channel_lineups/" << id << "=" << lineup; out.End();
    out << "epg/lineup_overrides/" << id << "=" << overrides; out.End();
    out << "epg/lineup_physical_overrides/" << id << "=" << physical; out.End();
    out << "epg/service_levels/" << id << "=" << random.Below(5); out.End();
    if (random.Chance(5)) Unrelated(out, random);
  }
  // One data source per two providers; the first is provider 0's.
  const std::size_t sources = providers / 2 > 0 ? providers / 2 : 1;
  for (std::size_t d = 0; d < sources; ++d) {
    const std::string name = "epg_data_sources/Source" + std::to_string(d) + "/";
    const std::size_t unavailable = d == 0 ? stations.size() / 20 : 20;
    std::string list;
    for (std::size_t k = 0; k < unavailable; ++k) {
      list += std::to_string(stations[random.Below(stations.size())].number) + ",";
    }
    out << name << "applied_service_level=" << random.Below(5); out.End();
    out << name << "enabled=true"; out.End();
    out << name << "epg_name=Source" << d; out.End();
    out << name << "last_run=" << 1420000000000ull + random.Below(100000000); out.End();
    out << name << "provider_id=" << provider_id(2 * d); out.End();
    out << name << "unavailable_stations=" << list; out.End();
  }
  for (std::uint64_t e = 0; e < 8; ++e) {
    const std::string encoder = "mmc/encoders/" + std::to_string(31035317 + 1000 * e) + "/";
    for (int tuner = 0; tuner < 2; ++tuner) {
      const std::string input = encoder + std::to_string(tuner) + "/0/";
      out << input << "provider_id=" << (tuner == 1 && e % 2 ? std::string("0") : provider_id(e)); out.End();
      out << input << "tuning_mode=Cable"; out.End();
      out << input << "tuning_plugin=" << (e % 2 ? "DirecTV Serial Control" : ""); out.End();
    }
    out << encoder << "encoder_merit=" << e % 3; out.End();
    out << encoder << "video_capture_device_name=HDHomeRun Prime Tuner " << e; out.End();
    out << encoder << "video_capture_device_num=" << e; out.End();
  }
  for (int i = 0; i < 200; ++i) Unrelated(out, random);
  return out.Bytes();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: chanxref-gen-inputs OUT_DIR [SCALE] [SEED]\n");
    return 2;
  }
  const std::string dir = argv[1];
  const double scale = argc > 2 ? std::atof(argv[2]) : 1.0;
  const std::uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 20150105;
  if (!(scale > 0)) {
    std::fprintf(stderr, "chanxref-gen-inputs: SCALE must be positive\n");
    return 2;
  }
  auto scaled = [scale](double n) { return static_cast<std::size_t>(std::max(2.0, n * scale + 0.5)); };
  try {
    Random random(seed);
    const std::vector<Station> stations = MakeStations(random, scaled(100000));
    std::vector<Program> programs;
    const std::uint64_t zap = WriteZap2It(dir + "/Zap2It.txt", random, stations);
    const std::uint64_t sd = WriteSiliconDust(dir + "/SiliconDust.txt", random, stations, programs, scaled(200000));
    const std::uint64_t frq = WriteSageScan(dir + "/Scan.frq", random, programs, scaled(100000));
    const std::uint64_t props = WriteProperties(dir + "/Sage.properties", random, stations, scaled(1000));
    std::printf("Zap2It.txt\t%llu\nSiliconDust.txt\t%llu\nScan.frq\t%llu\nSage.properties\t%llu\n",
                static_cast<unsigned long long>(zap), static_cast<unsigned long long>(sd),
                static_cast<unsigned long long>(frq), static_cast<unsigned long long>(props));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "chanxref-gen-inputs: %s\n", error.what());
    return 1;
  }
  return 0;
}
