#pragma once
// Fetching the tuner's channel list over HTTP, and finding tuners on the
// network. Only when the user asks; only GET, only to the address given
// (or that discovery found), no proxy and no redirect followed, each
// request bounded in time and its body in size.
//
// A fetch asks http://HOST/discover.json (the tuner's id and firmware),
// then http://HOST/lineup.json?tuning, and the tuner's channel map through
// the vendor's library (its control port on the same address). Errors are
// FormatError with the words the user sees:
//   "no answer from HOST in 5 s"
//   "HOST is not a tuner: discover.json not found"
//   "the tuner sent its list without tuning data: its firmware ... is older than ?tuning ..."
//   "HOST: lineup.json: line L, column C: broken JSON: ..."
//   "HOST sent more than 16 MB for lineup.json?tuning"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace chanxref {

struct FetchLimits {
  std::chrono::milliseconds time{5000};  // for each request
  std::size_t body = 16u << 20;           // bytes of one answer
};

// What a fetch brought.
struct FetchedList {
  std::string host;         // as given: "192.168.1.20" or "192.168.1.20:80"
  std::string device_id;    // discover.json's DeviceID: "1013FADA"
  std::string body;         // lineup.json?tuning as the tuner sent it
  std::string channel_map;  // the tuner's map ("us-bcast"), or empty when it did not tell
  // The name the load summary and the slot's box give it:
  // "tuner 1013FADA at HOST".
  std::string Name() const { return "tuner " + device_id + " at " + host; }
};

// The fetch was cancelled by its caller.
class FetchCancelled : public std::exception {
 public:
  const char* what() const noexcept override { return "cancelled"; }
};

// Whether `host` is an address to fetch from: a host name or IPv4 address,
// or a bracketed IPv6 one, with an optional ":PORT"; nothing that would
// make the URL point elsewhere.
bool ValidTunerAddress(const std::string& host);

// Fetches the list. `cancel`, when given, is polled while the requests run;
// once it is set the fetch throws FetchCancelled. Throws FormatError as above.
FetchedList FetchTunerList(const std::string& host, const FetchLimits& limits = {},
                           const std::atomic<bool>* cancel = nullptr);

// Writes what was fetched, byte for byte, to `path`; throws IoError.
void SaveFetchedList(const FetchedList& fetched, const std::string& path);

// A tuner that answered discovery.
struct FoundTuner {
  std::string device_id;  // "1013FADA"
  std::string address;    // its IPv4 address: "192.168.1.20"
  int tuner_count = 0;
};

// Asks for tuners through the vendor library's discover call: a broadcast
// on the local networks when `target_ip` is 0, else a question to that
// address (host byte order). Returns what answered within the library's
// own wait.
std::vector<FoundTuner> DiscoverTuners(std::uint32_t target_ip = 0);

}  // namespace chanxref
