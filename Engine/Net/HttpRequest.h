// One HTTP request: the caller sets the address, the verb and the time-out,
// binds a completion and sends it; the transfer runs on a worker thread and
// the completion runs later on the game thread (HttpModule::Tick).
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

class HttpResponse;

class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
 public:
  // The completion: the request, its response (null when no answer came) and
  // whether the server answered at all.
  using CompleteCallback =
      std::function<void(std::shared_ptr<HttpRequest>, std::shared_ptr<HttpResponse>, bool bConnectedSuccessfully)>;

  enum class Status { NotStarted, Processing, Succeeded, Failed };

  // The settings are fixed once the request is sent; later calls are ignored.
  void SetURL(const std::string& url);
  void SetVerb(const std::string& verb);
  // The whole transfer's limit, connection included. 0 or less: the default.
  void SetTimeout(float seconds);
  CompleteCallback& OnProcessRequestComplete() { return Completion; }

  // Sends the request. False (and no completion ever) when it was already
  // sent, or the address is not an http:// or https:// address.
  bool ProcessRequest();

  const std::string& GetURL() const { return Url; }
  const std::string& GetVerb() const { return Verb; }
  float GetTimeout() const { return TimeoutSeconds; }
  Status GetStatus() const { return CurrentStatus.load(); }

  static constexpr float DefaultTimeoutSeconds = 30.0f;
  // The schemes a redirect may lead to: a request that starts on HTTPS stays on HTTPS.
  static const char* RedirectProtocols(const std::string& url);

 private:
  friend class HttpModule;

  // Worker thread: the whole transfer. Stops early when cancel turns true.
  void Perform(const std::atomic<bool>& cancel);
  // Game thread: hands the outcome to the completion.
  void Complete();

  std::string Url;
  std::string Verb = "GET";
  float TimeoutSeconds = DefaultTimeoutSeconds;
  CompleteCallback Completion;
  std::atomic<Status> CurrentStatus{Status::NotStarted};
  // Written by the worker before it reports done, read on the game thread after.
  std::shared_ptr<HttpResponse> Response;
};
