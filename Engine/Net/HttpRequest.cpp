// One HTTP request and its libcurl transfer.
#include "Net/HttpRequest.h"

#include <cctype>
#include <cmath>
#include <string>

#include <curl/curl.h>

#include "Net/HttpModule.h"
#include "Net/HttpResponse.h"
#include "Platform/PlatformProcess.h"

namespace {

// Runs one HTTP transfer with libcurl and records its outcome. The setters and ProcessRequest act
// only while the status is NotStarted; ProcessRequest then gives the request to HttpModule, whose
// worker thread calls Perform, and Complete later passes the result to the callback. This struct
// lives on Perform's stack and ties it to the curl callbacks, which gather the body and watch the
// module's cancel flag.
struct TransferState {
  std::string Body;
  bool bTooLarge = false;
  const std::atomic<bool>* Cancel = nullptr;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* state = static_cast<TransferState*>(user);
  const size_t bytes = size * count;
  // Tested before appending, so Body never exceeds the limit: exactly 65536 bytes pass, one more
  // ends the transfer.
  if (state->Body.size() + bytes > HttpModule::MaxResponseBytes) {
    state->bTooLarge = true;
    return 0;  // curl ends the transfer with a write error
  }
  state->Body.append(data, bytes);
  return bytes;
}

int CheckCancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* state = static_cast<TransferState*>(user);
  // A non-zero return makes curl abort, and Perform then reports Failed.
  return state->Cancel->load() ? 1 : 0;
}

// Verbs are plain upper-case words, so nothing can be smuggled into the request line.
bool IsPlainVerb(const std::string& verb) {
  if (verb.empty() || verb.size() > 16) return false;
  for (const char c : verb) {
    if (c < 'A' || c > 'Z') return false;
  }
  return true;
}

void SetVerbOption(CURL* curl, const std::string& verb) {
  if (verb == "GET") {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  } else if (verb == "HEAD") {
    // CURLOPT_NOBODY is needed because a custom verb changes only the word sent, and curl would
    // still wait for a body.
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  } else {
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, verb.c_str());
  }
}

void SetSafetyOptions(CURL* curl, const std::string& url) {
  // Transfers run on worker threads, where curl must not use signals for its time-outs.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, HttpRequest::RedirectProtocols(url));
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  // Stops early when the server announces a larger length; WriteBody counts what really arrives.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(HttpModule::MaxResponseBytes));
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Corvellin");
}

}  // namespace

const char* HttpRequest::RedirectProtocols(const std::string& url) {
  static const char kSecure[] = "https://";
  if (url.size() < sizeof(kSecure) - 1) return "http,https";
  // The array's size of 9 includes the closing null, so 8 characters are compared, in either case.
  for (size_t i = 0; i + 1 < sizeof(kSecure); ++i) {
    if (std::tolower(static_cast<unsigned char>(url[i])) != kSecure[i]) return "http,https";
  }
  return "https";
}

void HttpRequest::SetURL(const std::string& url) {
  if (GetStatus() == Status::NotStarted) Url = url;
}

void HttpRequest::SetVerb(const std::string& verb) {
  if (GetStatus() == Status::NotStarted) Verb = verb;
}

void HttpRequest::SetTimeout(float seconds) {
  if (GetStatus() != Status::NotStarted) return;
  TimeoutSeconds = std::isfinite(seconds) && seconds > 0 ? seconds : DefaultTimeoutSeconds;
}

bool HttpRequest::ProcessRequest() {
  if (GetStatus() != Status::NotStarted) return false;
  if (!PlatformProcess::IsWebAddress(Url) || !IsPlainVerb(Verb)) return false;
  // Set before Start, as a quick worker could otherwise have its final status overwritten.
  CurrentStatus = Status::Processing;
  HttpModule::Get().Start(shared_from_this());
  return true;
}

void HttpRequest::Perform(const std::atomic<bool>& cancel) {
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    CurrentStatus = Status::Failed;
    return;
  }
  TransferState state;
  state.Cancel = &cancel;
  // Rounded up because curl takes 0 as no limit: 0.0004 s becomes 1 ms. The upper bound is an
  // hour.
  const long timeoutMs = static_cast<long>(std::ceil(std::fmin(TimeoutSeconds, 3600.0f) * 1000.0f));

  curl_easy_setopt(curl, CURLOPT_URL, Url.c_str());
  SetVerbOption(curl, Verb);
  SetSafetyOptions(curl, Url);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &state);
  // Curl calls CheckCancel only when progress reporting is on.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckCancel);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &state);

  const CURLcode result = curl_easy_perform(curl);
  // An answer such as 404 also counts as success here; the code tells the caller.
  if (result == CURLE_OK && !state.bTooLarge) {
    long code = 0;
    char* effectiveUrl = nullptr;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effectiveUrl);
    Response = std::make_shared<HttpResponse>(static_cast<int32_t>(code), std::move(state.Body),
                                              effectiveUrl != nullptr ? std::string(effectiveUrl) : Url);
    CurrentStatus = Status::Succeeded;
  } else {
    CurrentStatus = Status::Failed;
  }
  curl_easy_cleanup(curl);
}

void HttpRequest::Complete() {
  // Moved out first, so the callback runs at most once and what it captured is released
  // afterwards.
  CompleteCallback completion = std::move(Completion);
  Completion = nullptr;
  if (completion) completion(shared_from_this(), Response, GetStatus() == Status::Succeeded);
}
