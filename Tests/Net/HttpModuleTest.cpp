// The HTTP module against a local server: answers and their codes, the body
// limit, time-outs, refused addresses, and completions that run only inside
// Tick on the calling thread.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "Net/HttpModule.h"
#include "Net/HttpRequest.h"
#include "Net/HttpResponse.h"
#include "Net/LocalServer.h"

namespace {

// Each test drives the shared HttpModule from its own thread. Send starts a GET whose completion
// fills an optional Outcome, and TickUntilDone calls Tick until that optional has a value. An
// empty optional means no completion has run, while a failed transfer fills it with bConnected
// false and a null Response. The module outlives the tests, so a transfer has to be finished or
// cancelled before the Outcome it writes to goes out of scope.
struct Outcome {
  bool bConnected = false;
  std::shared_ptr<HttpResponse> Response;
  std::thread::id Thread;
};

// Sends a GET and keeps what the completion receives.
std::shared_ptr<HttpRequest> Send(const std::string& url, std::optional<Outcome>& outcome, float timeout = 5.0f) {
  auto request = HttpModule::Get().CreateRequest();
  request->SetURL(url);
  request->SetVerb("GET");
  request->SetTimeout(timeout);
  // The lambda holds a reference to the caller's optional, so that variable must live until the
  // completion has run or the transfer is cancelled. The thread id is read inside the callback
  // because it has to name the thread that runs it.
  request->OnProcessRequestComplete() = [&outcome](std::shared_ptr<HttpRequest>, std::shared_ptr<HttpResponse> response,
                                                   bool connected) {
    outcome = Outcome{connected, std::move(response), std::this_thread::get_id()};
  };
  // This is an EXPECT because GoogleTest's fatal ASSERT macros only compile in functions that
  // return void.
  EXPECT_TRUE(request->ProcessRequest());
  return request;
}

// Ticks the module like the frame loop does until the completion has run.
void TickUntilDone(const std::optional<Outcome>& outcome, double limitSeconds = 20.0) {
  const auto start = std::chrono::steady_clock::now();
  while (!outcome.has_value()) {
    HttpModule::Get().Tick();
    // Giving up leaves the optional empty, so callers check has_value() before they read it. The
    // default limit of 20 s is well above Send's default time-out of 5 s, which lets a stuck
    // transfer report its own failure first.
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > limitSeconds) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

TEST(HttpModuleTest, DeliversCodeAndBodyOnTheTickingThread) {
  LocalServer server;
  server.Answer("/ok", 200, R"({"build": 1})");
  server.Answer("/missing", 404, "gone");
  struct Case {
    const char* Path;
    int Code;
    const char* Body;
  };
  // A 404 is still a delivered answer: bConnected is true for both cases, and only the response
  // code tells them apart.
  for (const Case& c : {Case{"/ok", 200, R"({"build": 1})"}, Case{"/missing", 404, "gone"}}) {
    std::optional<Outcome> outcome;
    Send(server.Url(c.Path), outcome);
    TickUntilDone(outcome);
    ASSERT_TRUE(outcome.has_value()) << c.Path;
    EXPECT_TRUE(outcome->bConnected) << c.Path;
    ASSERT_NE(outcome->Response, nullptr) << c.Path;
    EXPECT_EQ(outcome->Response->GetResponseCode(), c.Code) << c.Path;
    EXPECT_EQ(outcome->Response->GetContentAsString(), c.Body) << c.Path;
    EXPECT_EQ(outcome->Thread, std::this_thread::get_id()) << c.Path;
  }
  // Both completions have run by now, so the module must have let go of both transfers.
  EXPECT_FALSE(HttpModule::Get().HasPendingRequests());
}

TEST(HttpModuleTest, CompletionWaitsForTick) {
  LocalServer server;
  server.Answer("/ok", 200, "{}");
  std::optional<Outcome> outcome;
  auto request = Send(server.Url("/ok"), outcome);
  const auto start = std::chrono::steady_clock::now();
  // The wait reads only the status and does not call Tick. A completion started from anywhere else
  // would therefore have filled the outcome by the check below.
  while (request->GetStatus() == HttpRequest::Status::Processing &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(request->GetStatus(), HttpRequest::Status::Succeeded);
  EXPECT_FALSE(outcome.has_value()) << "only the game thread's Tick runs completions";
  // The worker hands the transfer over just after its status changes, so the
  // completion arrives with one of the next ticks.
  for (int i = 0; i < 1000 && !outcome.has_value(); ++i) {
    // Up to 1000 rounds with a 2 ms pause give the hand-over about two seconds.
    HttpModule::Get().Tick();
    if (!outcome.has_value()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(outcome.has_value());
}

TEST(HttpModuleTest, BodyOverTheLimitFails) {
  LocalServer server;
  // The two bodies sit on either side of the limit: one byte over must fail, exactly the limit
  // must arrive whole.
  server.Answer("/huge", 200, std::string(HttpModule::MaxResponseBytes + 1, 'x'));
  server.Answer("/full", 200, std::string(HttpModule::MaxResponseBytes, 'x'));
  std::optional<Outcome> huge;
  std::optional<Outcome> full;
  Send(server.Url("/huge"), huge);
  Send(server.Url("/full"), full);
  TickUntilDone(huge);
  TickUntilDone(full);
  ASSERT_TRUE(huge.has_value() && full.has_value());
  EXPECT_FALSE(huge->bConnected);
  EXPECT_EQ(huge->Response, nullptr);
  // This has to be fatal, since the next line dereferences Response, which is null after a
  // failure.
  ASSERT_TRUE(full->bConnected);
  EXPECT_EQ(full->Response->GetContentAsString().size(), HttpModule::MaxResponseBytes);
}

TEST(HttpModuleTest, SilentServerEndsWithTheTimeOutWithoutHoldingTick) {
  // SilentPort only listens. The system completes the connection from the listen queue, so the
  // client connects, sends its request and then waits until its 0.5 s run out.
  SilentPort silent;
  std::optional<Outcome> outcome;
  Send(silent.Url("/version.json"), outcome, 0.5f);
  HttpModule::Get().Tick();
  // Tick came back while the transfer still waits for its answer.
  EXPECT_TRUE(HttpModule::Get().HasPendingRequests());
  EXPECT_FALSE(outcome.has_value());
  TickUntilDone(outcome);
  ASSERT_TRUE(outcome.has_value());
  // A time-out reaches the completion in the same form as a failed connection: false and no
  // response.
  EXPECT_FALSE(outcome->bConnected);
  EXPECT_EQ(outcome->Response, nullptr);
}

TEST(HttpModuleTest, ClosedPortFailsQuietly) {
  int port = 0;
  {
    // The inner scope ends before the request is sent, so the listener is closed by then and the
    // connection finds nobody on that port.
    LocalServer server;  // take a free port, then close it
    port = server.GetPort();
  }
  std::optional<Outcome> outcome;
  Send("http://127.0.0.1:" + std::to_string(port) + "/", outcome);
  TickUntilDone(outcome);
  ASSERT_TRUE(outcome.has_value());
  EXPECT_FALSE(outcome->bConnected);
}

TEST(HttpModuleTest, RefusesAddressesThatAreNotWebAddressesAndSecondSends) {
  // The list covers an empty address, other schemes, a missing host and a space within the
  // address. Each is refused by ProcessRequest's return value, and the Tick after it shows that no
  // completion was queued as well.
  for (const char* url : {"", "file:///etc/passwd", "ftp://127.0.0.1/", "gopher://x", "http://", "https:///path",
                          "javascript:alert(1)", "http://host/a b"}) {
    bool called = false;
    auto request = HttpModule::Get().CreateRequest();
    request->SetURL(url);
    request->OnProcessRequestComplete() = [&called](auto, auto, bool) { called = true; };
    EXPECT_FALSE(request->ProcessRequest()) << url;
    HttpModule::Get().Tick();
    EXPECT_FALSE(called) << url;
  }
  auto request = HttpModule::Get().CreateRequest();
  request->SetURL("http://127.0.0.1:1/");
  // CR LF ends a line in an HTTP head, so this verb would add a header line of its own to the
  // request.
  request->SetVerb("GET\r\nX-Evil: 1");
  EXPECT_FALSE(request->ProcessRequest());

  LocalServer server;
  server.Answer("/ok", 200, "{}");
  std::optional<Outcome> outcome;
  auto sent = Send(server.Url("/ok"), outcome);
  // The same request object cannot be sent again after its first send was accepted.
  EXPECT_FALSE(sent->ProcessRequest());
  // The first send is still under way and writes to the local outcome, so it is finished before
  // the test returns.
  TickUntilDone(outcome);
}

TEST(HttpModuleTest, CancelAllDropsTransfersAndTheModuleWorksAfterwards) {
  SilentPort silent;
  std::optional<Outcome> dropped;
  // With 30 s allowed, the transfer cannot time out during the test, so only CancelAll can account
  // for its disappearance.
  Send(silent.Url("/version.json"), dropped, 30.0f);
  HttpModule::Get().CancelAll();
  EXPECT_FALSE(HttpModule::Get().HasPendingRequests());
  HttpModule::Get().Tick();
  // Cancelling drops the completion altogether; it is not called with a failure, not even by the
  // next Tick.
  EXPECT_FALSE(dropped.has_value());

  LocalServer server;
  server.Answer("/ok", 200, "{}");
  std::optional<Outcome> outcome;
  Send(server.Url("/ok"), outcome);
  TickUntilDone(outcome);
  ASSERT_TRUE(outcome.has_value());
  EXPECT_TRUE(outcome->bConnected);
}

}  // namespace

TEST(HttpModuleTest, RedirectsFromHttpsStayOnHttps) {
  const std::pair<const char*, std::string> cases[] = {
      {"https://example.org/version.json", "https"},
      {"HTTPS://example.org/", "https"},
      {"http://example.org/", "http,https"},
      {"https:", "http,https"},
  };
  for (const auto& [url, want] : cases) EXPECT_EQ(HttpRequest::RedirectProtocols(url), want) << url;
}
