// Certificates are verified: an HTTPS server with a self-signed certificate
// that a client trusting it can reach is refused by the HTTP module.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Net/HttpModule.h"
#include "Net/HttpRequest.h"
#include "Net/HttpResponse.h"
#include "Net/LocalServer.h"

namespace {

namespace fs = std::filesystem;

// "openssl s_server" with a fresh self-signed certificate for 127.0.0.1.
class SelfSignedServer {
 public:
  // Builds the server in order: a temporary directory, a key and certificate in it, a free port,
  // then the child process. If the certificate cannot be made, the constructor returns early with
  // Child still -1, and AnswersTrustingClients then reports false at once.
  SelfSignedServer() {
    // mkdtemp replaces the X characters in place, so it needs a writable string rather than a
    // literal.
    std::string pattern = (fs::temp_directory_path() / "cvn-tls-XXXXXX").string();
    Dir = mkdtemp(pattern.data());
    const std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -addext "
        "subjectAltName=IP:127.0.0.1 -keyout " +
        Dir + "/key.pem -out " + Dir + "/cert.pem >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) return;
    // The socket serves only to learn a free port number. It is closed again so that the openssl
    // child can bind the same port.
    const int probe = TestNet::ListenOnLoopback(Port);
    close(probe);
    const std::string accept = "127.0.0.1:" + std::to_string(Port);
    const std::string cert = Dir + "/cert.pem";
    const std::string key = Dir + "/key.pem";
    Child = fork();
    if (Child == 0) {
      freopen("/dev/null", "w", stdout);
      freopen("/dev/null", "w", stderr);
      execlp("openssl", "openssl", "s_server", "-quiet", "-www", "-accept", accept.c_str(), "-cert", cert.c_str(),
             "-key", key.c_str(), static_cast<char*>(nullptr));
      // Reached only when execlp fails. _exit ends the forked copy of the test program without
      // running its exit handlers or flushing its inherited stdio buffers a second time.
      _exit(127);
    }
  }
  ~SelfSignedServer() {
    // The test for a positive pid matters because kill(-1, ...) would signal every process the
    // user may signal. waitpid then collects the child so that no zombie stays behind.
    if (Child > 0) {
      kill(Child, SIGTERM);
      waitpid(Child, nullptr, 0);
    }
    fs::remove_all(Dir);
  }
  // A client that trusts the certificate gets a page: the server works.
  bool AnswersTrustingClients() const {
    if (Child <= 0) return false;
    const std::string fetch = "curl -s -o /dev/null --max-time 2 --cacert " + Dir + "/cert.pem " + Url();
    // The child needs a moment before it listens, so early attempts may fail. Fifty tries with 100
    // ms pauses allow about five seconds, plus whatever time the curl calls take.
    for (int i = 0; i < 50; ++i) {
      if (std::system(fetch.c_str()) == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  std::string Url() const { return "https://127.0.0.1:" + std::to_string(Port) + "/"; }

 private:
  std::string Dir;
  int Port = 0;
  pid_t Child = -1;
};

// The trusting client goes first as a control: it shows that the server runs and its certificate
// is usable before the module is asked to connect to it.
TEST(HttpsVerifyTest, SelfSignedCertificateIsRefused) {
  if (std::system("command -v openssl >/dev/null && command -v curl >/dev/null") != 0) {
    GTEST_SKIP() << "needs the openssl and curl programs";
  }
  SelfSignedServer server;
  ASSERT_TRUE(server.AnswersTrustingClients());

  // The optional separates "completion not run yet" from "completed with false", which a plain
  // bool could not do.
  std::optional<bool> connected;
  std::shared_ptr<HttpResponse> response;
  auto request = HttpModule::Get().CreateRequest();
  request->SetURL(server.Url());
  request->SetTimeout(5);
  request->OnProcessRequestComplete() = [&](std::shared_ptr<HttpRequest>, std::shared_ptr<HttpResponse> r, bool ok) {
    connected = ok;
    response = std::move(r);
  };
  ASSERT_TRUE(request->ProcessRequest());
  const auto start = std::chrono::steady_clock::now();
  // The loop waits longer than the request's own 5 s time-out, so the completion has time to
  // arrive however the transfer ends.
  while (!connected.has_value() && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
    HttpModule::Get().Tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(connected.has_value());
  EXPECT_FALSE(*connected);
  EXPECT_EQ(response, nullptr);
}

}  // namespace
