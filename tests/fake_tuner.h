#pragma once
// A fake tuner for the tests: an HTTP server on 127.0.0.1, on a port the
// system picks, that answers each path with what the test set, and notes
// every request line it got. It serves one connection at a time on its own
// thread and stops with the object. Nothing here reaches another address.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace chanxref::test {

struct FakeAnswer {
  int status = 200;
  std::string body;
  std::chrono::milliseconds delay{0};  // before the answer is sent
  bool content_length = true;          // else the body ends with the connection
};

class FakeTuner {
 public:
  FakeTuner() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) throw std::runtime_error("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 8) != 0) {
      ::close(listener_);
      throw std::runtime_error("bind");
    }
    socklen_t size = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~FakeTuner() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
  }
  FakeTuner(const FakeTuner&) = delete;
  FakeTuner& operator=(const FakeTuner&) = delete;

  // "127.0.0.1:PORT".
  std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }

  // The answer to a request of `path` ("/discover.json"); a path without
  // one gets 404.
  void Answer(const std::string& path, FakeAnswer answer) {
    const std::lock_guard<std::mutex> lock(mutex_);
    answers_[path] = std::move(answer);
  }

  // The request lines so far: "GET /discover.json HTTP/1.1".
  std::vector<std::string> Requests() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

  // discover.json of a tuner with this id and firmware.
  static std::string Discover(const std::string& id = "1013FADA", const std::string& firmware = "20200225") {
    return "{\"FriendlyName\":\"HDHomeRun CONNECT\",\"ModelNumber\":\"HDHR4-2US\",\"FirmwareName\":\"hdhomerun4_atsc\","
           "\"FirmwareVersion\":\"" + firmware + "\",\"DeviceID\":\"" + id + "\",\"DeviceAuth\":\"x\","
           "\"BaseURL\":\"http://192.168.1.20\",\"LineupURL\":\"http://192.168.1.20/lineup.json\",\"TunerCount\":2}";
  }

 private:
  void Serve() {
    while (!stop_) {
      pollfd wait{listener_, POLLIN, 0};
      if (::poll(&wait, 1, 20) <= 0) continue;
      const int connection = ::accept(listener_, nullptr, nullptr);
      if (connection < 0) continue;
      Handle(connection);
      ::close(connection);
    }
  }

  void Handle(int connection) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      pollfd wait{connection, POLLIN, 0};
      if (::poll(&wait, 1, 2000) <= 0) return;
      const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
      if (got <= 0) return;
      request.append(buffer, static_cast<std::size_t>(got));
    }
    const std::string line = request.substr(0, request.find("\r\n"));
    FakeAnswer answer{404, "not found"};
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(line);
      const std::size_t start = line.find(' ') + 1;
      const auto found = answers_.find(line.substr(start, line.find(' ', start) - start));
      if (found != answers_.end()) answer = found->second;
    }
    // A slow tuner: waits, unless the test ends or the client goes first.
    const auto until = std::chrono::steady_clock::now() + answer.delay;
    while (!stop_ && std::chrono::steady_clock::now() < until) {
      pollfd wait{connection, POLLIN, 0};
      if (::poll(&wait, 1, 5) > 0 && ::recv(connection, buffer, 1, MSG_PEEK | MSG_DONTWAIT) <= 0) return;
    }
    std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " X\r\nConnection: close\r\n";
    if (answer.content_length) head += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
    const std::string bytes = head + "\r\n" + answer.body;
    for (std::size_t sent = 0; sent < bytes.size() && !stop_;) {
      const ssize_t put = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (put <= 0) return;
      sent += static_cast<std::size_t>(put);
    }
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::map<std::string, FakeAnswer> answers_;
  std::vector<std::string> requests_;
};

}  // namespace chanxref::test
