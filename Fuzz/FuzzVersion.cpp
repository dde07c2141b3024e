// Fuzz target: arbitrary bytes as the version document an update check gets back. Only a
// web address is ever announced.
#include <cstdlib>

#include "GameFuzzWorld.h"
#include "Net/HttpResponse.h"
#include "Platform/PlatformProcess.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CVNDirector* director = GameFuzz::Enter();
  if (director == nullptr) return 0;
  director->UpdateUrl.clear();
  auto response = std::make_shared<HttpResponse>(200, GameFuzz::Text(data, size), "https://example.org/version.json");
  CVNDirector::OnVersionResponse(WeakObjectPtr<CVNDirector>(director), nullptr, response, true);
  if (!director->UpdateUrl.empty() && !PlatformProcess::IsWebAddress(director->UpdateUrl)) std::abort();
  return 0;
}
