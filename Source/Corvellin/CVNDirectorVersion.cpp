// The version check: once a run, on the hill, the game asks the web for the
// newest build; when it is newer than this one, the title screen says so and
// U opens the page that offers it.
#include <functional>
#include <memory>
#include <string>

#include "Core/String/StringUtil.h"
#include "Corvellin/CVNDirector.h"
#include "Framework/Engine.h"
#include "Framework/KismetSystemLibrary.h"
#include "Framework/World.h"
#include "Net/HttpModule.h"
#include "Net/HttpRequest.h"
#include "Net/HttpResponse.h"
#include "Net/JsonObject.h"
#include "Net/JsonReader.h"
#include "Net/JsonSerializer.h"
#include "Net/JsonValue.h"
#include "Platform/PlatformProcess.h"

namespace {

constexpr float VersionTimeoutSeconds = 8.0f;
const char* const UpdateNotice = "A newer version is out  \u00B7  press U to get it";

// The hill, but not the red hills.
bool IsHillMap(const std::string& map) { return Str::Contains(map, "Hill") && !Str::Contains(map, "RedHills"); }

std::string DefaultPage() {
  const Engine* engine = Engine::Get();
  return engine != nullptr ? engine->GetProjectSettings().DefaultPage : std::string();
}

}  // namespace

void CVNDirector::RequestVersion() {
  if (VersionAsked || GetWorld() == nullptr || !IsHillMap(GetWorld()->GetMapName())) return;
  if (KismetSystemLibrary::ParseParam(KismetSystemLibrary::GetCommandLine(), "CVNTest")) return;
  VersionAsked = true;

  const Engine* engine = Engine::Get();
  const std::shared_ptr<HttpRequest> Request = HttpModule::Get().CreateRequest();
  Request->SetURL(engine != nullptr ? engine->GetProjectSettings().VersionUrl : std::string());
  Request->SetVerb("GET");
  Request->SetTimeout(VersionTimeoutSeconds);
  Request->OnProcessRequestComplete() =
      std::bind_front(&CVNDirector::OnVersionResponse, WeakObjectPtr<CVNDirector>(this));
  Request->ProcessRequest();
}

void CVNDirector::OnVersionResponse(WeakObjectPtr<CVNDirector> Director, std::shared_ptr<HttpRequest> Request,
                                    std::shared_ptr<HttpResponse> Response, bool bConnectedSuccessfully) {
  (void)Request;
  CVNDirector* Self = Director.Get();
  if (!bConnectedSuccessfully || Response == nullptr || Response->GetResponseCode() != 200 || Self == nullptr) return;

  std::shared_ptr<JsonValue> Document;
  if (!JsonSerializer::Deserialize(*JsonReader::FromString(Response->GetContentAsString()), Document)) return;
  const std::shared_ptr<JsonObject> Object = Document->AsObject();
  if (Object == nullptr) return;

  const double Build = Object->GetNumberField("build");
  if (!(Build > BuiltInBuild)) return;

  std::string Url;
  if (!Object->TryGetStringField("url", Url)) Url = DefaultPage();
  // The address came from the network: only a web page is ever announced.
  if (!PlatformProcess::IsWebAddress(Url)) return;
  Self->UpdateUrl = Url;
  Self->UpdateMessage = UpdateNotice;
}
