// HTTP through libcurl, one easy handle per request: GET with no proxy, no
// redirect, HTTP alone, a time limit for the whole request and a bound on
// the body that the write callback enforces (the Content-Length may be
// missing or lie). The channel map and discovery go through libhdhomerun.

#include "core/tuner/tuner_fetch.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <libhdhomerun/hdhomerun.h>

#include <cctype>
#include <cerrno>
#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

#include "core/text/errors.h"
#include "core/tuner/channel_maps.h"
#include "core/tuner/tuner_list.h"

namespace chanxref {
namespace {

// Initialises libcurl's global state once for the whole process, before the first easy handle is
// made. call_once makes concurrent fetches wait for that single initialisation instead of running
// it again.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Deleter for the easy handle, so it is cleaned up on every way out of Get, including each throw
// after curl_easy_perform.
struct EasyDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

// "5 s", "0.2 s".
std::string Seconds(std::chrono::milliseconds time) {
  // Whole seconds print bare; anything else rounds to the nearest tenth. For example, 5000 gives
  // "5 s", 250 gives tenths (250 + 50) / 100 = 3 and so "0.3 s", and 1234 gives 12 tenths and so
  // "1.2 s".
  const long long ms = time.count();
  if (ms % 1000 == 0) return std::to_string(ms / 1000) + " s";
  const long long tenths = (ms + 50) / 100;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
}

// "16 MB".
std::string Megabytes(std::size_t bytes) {
  // A limit of whole mebibytes prints in MB, so 16 << 20 gives "16 MB". Any other limit prints in
  // bytes, so 1000 gives "1000 bytes".
  if (bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
  return std::to_string(bytes) + " bytes";
}

struct Answer {
  long status = 0;
  std::string body;
  std::string address;  // the address the answer came from
};

// Shared by Write and Progress through curl's user pointer. `over` records that the body limit
// ended the transfer, which tells that case apart from a network failure.
struct Transfer {
  std::string body;
  std::size_t limit = 0;
  bool over = false;
  const std::atomic<bool>* cancel = nullptr;
};

// The check comes before the append, so the body never grows past `limit`. With the default limit,
// a body 10 bytes short of 16 MB plus a chunk of 20 bytes sets `over`. Returning fewer bytes than
// were offered makes curl abort the transfer as a write error.
std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (transfer.body.size() + bytes > transfer.limit) {
    transfer.over = true;
    return 0;  // ends the transfer
  }
  transfer.body.append(data, bytes);
  return bytes;
}

// Curl calls this while the request runs, even when no data arrives. A nonzero return aborts the
// request with CURLE_ABORTED_BY_CALLBACK, which Get turns into FetchCancelled.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto& transfer = *static_cast<const Transfer*>(user);
  return transfer.cancel != nullptr && transfer.cancel->load() ? 1 : 0;
}

// GETs http://HOST/PATH.
Answer Get(const std::string& host, const std::string& path, const FetchLimits& limits,
           const std::atomic<bool>* cancel) {
  GlobalInit();
  const std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
  if (curl == nullptr) throw FormatError(host + ": cannot start an HTTP request");
  CURL* handle = curl.get();
  Transfer transfer;
  transfer.limit = limits.body;
  transfer.cancel = cancel;
  // Must outlive curl_easy_perform. It starts empty so Get can tell whether curl wrote a message
  // into it.
  char error[CURL_ERROR_SIZE] = "";
  const std::string url = "http://" + host + "/" + path;
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  // Only plain HTTP is allowed, no redirect protocol is allowed and redirects are not followed.
  // Together these keep every request on the host given.
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http");
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
  // An empty proxy string turns proxies off, including any set through environment variables.
  curl_easy_setopt(handle, CURLOPT_PROXY, "");
  // Keeps curl from using signals for its timeouts, which would disturb other threads.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.time.count()));
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.time.count()));
  // Curl refuses early when the Content-Length announces more than the limit. Write enforces the
  // limit when that header is missing or understated.
  curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.body));
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Write);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &Progress);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
  // Without this, curl never calls Progress and a cancel would go unseen.
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error);
  const CURLcode code = curl_easy_perform(handle);
  // The checks go in this order on purpose. A cancel must not be reported as an error. A body over
  // the limit must be caught before the generic branch, which would otherwise show curl's
  // write-error text.
  if (code == CURLE_ABORTED_BY_CALLBACK) throw FetchCancelled();
  if (transfer.over || code == CURLE_FILESIZE_EXCEEDED) {
    throw FormatError(host + " sent more than " + Megabytes(limits.body) + " for " + path);
  }
  if (code == CURLE_OPERATION_TIMEDOUT) throw FormatError("no answer from " + host + " in " + Seconds(limits.time));
  if (code != CURLE_OK) {
    throw FormatError(host + ": " + (error[0] != '\0' ? std::string(error) : std::string(curl_easy_strerror(code))));
  }
  Answer answer;
  // A non-2xx status is not a curl error here, so the callers compare `status` with 200
  // themselves.
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &answer.status);
  char* address = nullptr;
  // The string belongs to the handle, so it is copied before the handle is freed when Get returns.
  if (curl_easy_getinfo(handle, CURLINFO_PRIMARY_IP, &address) == CURLE_OK && address != nullptr) {
    answer.address = address;
  }
  answer.body = std::move(transfer.body);
  return answer;
}

// The tuner's channel map, as its first tuner is set, through the vendor's
// control protocol on the address that answered; empty when it does not
// tell (an IPv6 address, no answer, an older tuner).
std::string TunersChannelMap(const std::string& address) {
  // Only an IPv4 literal gets past this check; a host name or an IPv6 address yields an empty map.
  // inet_pton gives network byte order, and the library wants host order, hence ntohl.
  in_addr ip{};
  if (inet_pton(AF_INET, address.c_str(), &ip) != 1) return {};
  hdhomerun_device_t* device = hdhomerun_device_create(HDHOMERUN_DEVICE_ID_WILDCARD, ntohl(ip.s_addr), 0, nullptr);
  if (device == nullptr) return {};
  char* map = nullptr;
  std::string result;
  // The library owns `map`, so it is copied before the device is destroyed. A name the channel
  // tables do not know is dropped, so RfChannel is never given an unknown map.
  if (hdhomerun_device_get_tuner_channelmap(device, &map) > 0 && map != nullptr && KnownChannelMap(map)) result = map;
  hdhomerun_device_destroy(device);
  return result;
}

}  // namespace

bool ValidTunerAddress(const std::string& host) {
  if (host.empty()) return false;
  std::size_t at = 0;
  if (host[0] == '[') {
    const std::size_t close = host.find(']');
    if (close == std::string::npos || close == 1) return false;
    for (std::size_t i = 1; i < close; ++i) {
      const char c = host[i];
      if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
    }
    at = close + 1;
  } else {
    for (; at < host.size() && host[at] != ':'; ++at) {
      const char c = host[at];
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
    }
    if (at == 0) return false;
  }
  if (at == host.size()) return true;
  // At most five port digits, so stoi stays in int range. "99999" passes this check and then fails
  // the 65535 test.
  if (host[at] != ':' || at + 1 == host.size() || host.size() - at - 1 > 5) return false;
  for (std::size_t i = at + 1; i < host.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(host[i]))) return false;
  }
  return std::stoi(host.substr(at + 1)) <= 65535;
}

FetchedList FetchTunerList(const std::string& host, const FetchLimits& limits, const std::atomic<bool>* cancel) {
  if (!ValidTunerAddress(host)) throw FormatError(host + ": not a tuner's address (HOST or HOST:PORT)");
  FetchedList fetched;
  fetched.host = host;
  // discover.json goes first because it shows the host is a tuner and gives its DeviceID, which
  // the later messages and Name() need.
  const Answer discover = Get(host, "discover.json", limits, cancel);
  if (discover.status != 200) {
    throw FormatError(host + " is not a tuner: discover.json not found");
  }
  nlohmann::json device;
  try {
    device = nlohmann::json::parse(discover.body);
  } catch (const nlohmann::json::parse_error&) {
    throw FormatError(host + " is not a tuner: its discover.json is no JSON");
  }
  // find is only meaningful on an object, so a JSON array or scalar goes straight to the error.
  const auto id = device.is_object() ? device.find("DeviceID") : device.end();
  if (!device.is_object() || id == device.end() || !id->is_string() || id->get_ref<const std::string&>().empty()) {
    throw FormatError(host + " is not a tuner: discover.json has no DeviceID");
  }
  fetched.device_id = id->get<std::string>();
  // The fallback reads as "(firmware of unknown version)" inside the message below.
  std::string firmware = "of unknown version";
  if (const auto version = device.find("FirmwareVersion"); version != device.end() && version->is_string()) {
    firmware = version->get<std::string>();
  }

  // "?tuning" asks for the Frequency and ProgramNumber fields; HasTuningData then tells whether
  // the firmware sent them.
  const std::string lineup = "lineup.json?tuning";
  Answer list = Get(host, lineup, limits, cancel);
  if (list.status != 200) {
    throw FormatError(host + " answered " + lineup + " with HTTP " + std::to_string(list.status));
  }
  const std::vector<TunerEntry> entries = ParseTunerList(list.body, host + ": lineup.json");
  if (entries.empty()) {
    throw FormatError("the tuner " + fetched.device_id + " has an empty channel list: let it scan for channels first");
  }
  if (!HasTuningData(entries)) {
    throw FormatError("the tuner sent its list without tuning data: its firmware is older than lineup.json?tuning "
                      "(firmware " + firmware + "): update the tuner's firmware, or make a scan log");
  }
  fetched.body = std::move(list.body);
  // The control-protocol query below is not watched by Progress, so a cancel that arrived late is
  // honoured here before that query starts.
  if (cancel != nullptr && cancel->load()) throw FetchCancelled();
  // Uses the address curl actually connected to, so a host given by name asks the same device.
  fetched.channel_map = TunersChannelMap(list.address);
  return fetched;
}

// Binary mode keeps the bytes unchanged, and truncation leaves no tail from a longer older file.
// The flush runs before the check so that a write error appears here.
void SaveFetchedList(const FetchedList& fetched, const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw IoError::FromErrno(errno);
  out.write(fetched.body.data(), static_cast<std::streamsize>(fetched.body.size()));
  out.flush();
  if (!out) throw IoError::FromErrno(errno);
}

std::vector<FoundTuner> DiscoverTuners(std::uint32_t target_ip) {
  constexpr int kMax = 64;
  // The library fills at most kMax entries and returns their count. A negative count leaves the
  // loop with nothing to do.
  std::vector<hdhomerun_discover_device_v3_t> devices(kMax);
  const int count = hdhomerun_discover_find_devices_custom_v3(target_ip, HDHOMERUN_DEVICE_TYPE_TUNER,
                                                              HDHOMERUN_DEVICE_ID_WILDCARD, devices.data(), kMax);
  std::vector<FoundTuner> found;
  for (int i = 0; i < count; ++i) {
    const hdhomerun_discover_device_v3_t& device = devices[static_cast<std::size_t>(i)];
    std::string id;
    // Writes the id as eight uppercase hex digits, most significant first: 0x1013FADA gives
    // "1013FADA".
    for (int shift = 28; shift >= 0; shift -= 4) id += "0123456789ABCDEF"[(device.device_id >> shift) & 0xF];
    std::string address;
    for (int shift = 24; shift >= 0; shift -= 8) {
      address += std::to_string((device.ip_addr >> shift) & 0xFF) + (shift > 0 ? "." : "");
    }
    found.push_back({id, address, device.tuner_count});
  }
  return found;
}

}  // namespace chanxref
