// The engine's HTTP server: makes requests, runs each transfer on a worker
// thread with libcurl (certificates verified) and delivers the completions on
// the game thread when Tick is called once a frame.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class HttpRequest;

class HttpModule {
 public:
  static HttpModule& Get();
  ~HttpModule();
  HttpModule(const HttpModule&) = delete;
  HttpModule& operator=(const HttpModule&) = delete;

  std::shared_ptr<HttpRequest> CreateRequest();

  // Game thread, once a frame: runs the completions of the transfers that
  // have ended since the last call. Never waits for a transfer.
  void Tick();
  // Some request was sent and its completion has not run yet.
  bool HasPendingRequests() const;
  // Aborts every transfer, waits for the workers and drops their
  // completions. Requests can be made again afterwards.
  void CancelAll();

  // A body larger than this ends the transfer as failed.
  static constexpr size_t MaxResponseBytes = 64 * 1024;

 private:
  friend class HttpRequest;
  HttpModule();

  struct Transfer {
    std::shared_ptr<HttpRequest> Request;
    std::thread Worker;
    bool bDone = false;
  };

  // Called by HttpRequest::ProcessRequest: starts the worker.
  void Start(std::shared_ptr<HttpRequest> request);
  void RunTransfer(Transfer* transfer);

  mutable std::mutex Mutex;
  std::vector<std::unique_ptr<Transfer>> Transfers;
  std::atomic<bool> bCancelling{false};
};
