// Small HTTP servers on 127.0.0.1 for the network tests, on ports the system
// picks: LocalServer answers GET requests with fixed answers by path, one
// connection at a time; SilentPort accepts connections and never answers.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace TestNet {

// A listening socket on 127.0.0.1 with a free port.
inline int ListenOnLoopback(int& port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  listen(fd, 16);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  port = ntohs(addr.sin_port);
  return fd;
}

}  // namespace TestNet

class LocalServer {
 public:
  LocalServer() {
    Listener = TestNet::ListenOnLoopback(Port);
    Thread = std::thread([this] { Serve(); });
  }
  ~LocalServer() {
    bStop = true;
    Thread.join();
    close(Listener);
  }

  // Answers GET path with the status and body; other paths get 404.
  void Answer(const std::string& path, int status, std::string body) {
    std::lock_guard lock(Mutex);
    Answers[path] = {status, std::move(body)};
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(Port) + path; }
  int GetPort() const { return Port; }
  // Requests received so far.
  int RequestCount() const { return Requests.load(); }

 private:
  void Serve() {
    while (!bStop) {
      pollfd p{Listener, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      const int client = accept(Listener, nullptr, nullptr);
      if (client < 0) continue;
      Reply(client, ReadPath(client));
      close(client);
    }
  }

  // The path of the request line, once the whole head has arrived.
  static std::string ReadPath(int client) {
    std::string head;
    char buffer[1024];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
      pollfd p{client, POLLIN, 0};
      if (poll(&p, 1, 2000) <= 0) break;
      const ssize_t got = recv(client, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      head.append(buffer, static_cast<size_t>(got));
    }
    const size_t start = head.find(' ');
    const size_t end = start == std::string::npos ? start : head.find(' ', start + 1);
    return end == std::string::npos ? std::string() : head.substr(start + 1, end - start - 1);
  }

  void Reply(int client, const std::string& path) {
    ++Requests;
    std::pair<int, std::string> answer{404, "not here"};
    {
      std::lock_guard lock(Mutex);
      if (const auto it = Answers.find(path); it != Answers.end()) answer = it->second;
    }
    std::string out = "HTTP/1.1 " + std::to_string(answer.first) + " Answer\r\nContent-Type: application/json\r\n" +
                      "Content-Length: " + std::to_string(answer.second.size()) + "\r\nConnection: close\r\n\r\n" +
                      answer.second;
    size_t sent = 0;
    while (sent < out.size()) {
      const ssize_t n = send(client, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
  }

  int Listener = -1;
  int Port = 0;
  std::atomic<bool> bStop{false};
  std::atomic<int> Requests{0};
  std::mutex Mutex;
  std::map<std::string, std::pair<int, std::string>> Answers;
  std::thread Thread;
};

class SilentPort {
 public:
  SilentPort() { Listener = TestNet::ListenOnLoopback(Port); }
  ~SilentPort() { close(Listener); }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(Port) + path; }

 private:
  int Listener = -1;
  int Port = 0;
};
