// The engine's HTTP server: one worker thread per transfer, completions
// handed back to the game thread.
#include "Net/HttpModule.h"

#include <utility>

#include <curl/curl.h>

#include "Net/HttpRequest.h"

HttpModule& HttpModule::Get() {
  static HttpModule module;
  return module;
}

HttpModule::HttpModule() { curl_global_init(CURL_GLOBAL_DEFAULT); }

HttpModule::~HttpModule() {
  CancelAll();
  curl_global_cleanup();
}

std::shared_ptr<HttpRequest> HttpModule::CreateRequest() { return std::make_shared<HttpRequest>(); }

void HttpModule::Start(std::shared_ptr<HttpRequest> request) {
  auto transfer = std::make_unique<Transfer>();
  transfer->Request = std::move(request);
  Transfer* raw = transfer.get();
  std::lock_guard lock(Mutex);
  Transfers.push_back(std::move(transfer));
  raw->Worker = std::thread([this, raw] { RunTransfer(raw); });
}

void HttpModule::RunTransfer(Transfer* transfer) {
  transfer->Request->Perform(bCancelling);
  std::lock_guard lock(Mutex);
  transfer->bDone = true;
}

void HttpModule::Tick() {
  std::vector<std::unique_ptr<Transfer>> finished;
  {
    std::lock_guard lock(Mutex);
    for (auto it = Transfers.begin(); it != Transfers.end();) {
      if ((*it)->bDone) {
        finished.push_back(std::move(*it));
        it = Transfers.erase(it);
      } else {
        ++it;
      }
    }
  }
  // The workers have returned from their transfers, so these joins are immediate.
  for (auto& transfer : finished) transfer->Worker.join();
  // A completion may send new requests; they land in Transfers, not here.
  for (auto& transfer : finished) transfer->Request->Complete();
}

bool HttpModule::HasPendingRequests() const {
  std::lock_guard lock(Mutex);
  return !Transfers.empty();
}

void HttpModule::CancelAll() {
  std::vector<std::unique_ptr<Transfer>> all;
  {
    std::lock_guard lock(Mutex);
    all.swap(Transfers);
    bCancelling = true;
  }
  for (auto& transfer : all) {
    if (transfer->Worker.joinable()) transfer->Worker.join();
  }
  bCancelling = false;
}
