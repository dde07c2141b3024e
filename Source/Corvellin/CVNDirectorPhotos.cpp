// The house photos: the player's own pictures in the pasture house's frames,
// after asking once whether that is wanted; the choice is kept in the user
// settings and the frames go back to their painted look when it is taken back.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "Core/Config/ConfigCacheIni.h"
#include "Core/IO/Paths.h"
#include "Core/Misc/CommandLine.h"
#include "Core/Object/AssetRegistry.h"
#include "Core/String/StringUtil.h"
#include "Corvellin/CVNDirector.h"
#include "Corvellin/CVNPlayer.h"
#include "Framework/GameViewportClient.h"
#include "Framework/GameplayStatics.h"
#include "Framework/PlayerController.h"
#include "Framework/StaticMeshActor.h"
#include "Framework/World.h"
#include "Render/KismetRenderingLibrary.h"
#include "Render/MaterialInstanceDynamic.h"
#include "Render/StaticMesh.h"
#include "UI/CoreStyle.h"
#include "UI/SBorder.h"
#include "UI/SBox.h"
#include "UI/SButton.h"
#include "UI/SHorizontalBox.h"
#include "UI/STextBlock.h"
#include "UI/SVerticalBox.h"

namespace {

constexpr double kHouseZoneX = 190000;  // cm; the house's rooms lie beyond
constexpr int32_t kPhotoCount = 4;
constexpr int32_t kMinPictureSide = 240;
constexpr size_t kCandidateStop = 2000;
constexpr std::uintmax_t kMinFileBytes = 20480;
constexpr std::uintmax_t kMaxFileBytes = 31457280;
constexpr const char* kPhotoMaterial = "/Game/Dream/Materials/M_Photo.M_Photo";
constexpr const char* kFramePrefix = "quellory_";
constexpr const char* kSettingsKey = "HousePhotos";

const char* const kExplanation =
    "A few photos from your Pictures folder would hang on the walls of this house, picked at random. "
    "They stay on this computer: they are only looked at, never copied, changed or sent anywhere. "
    "Screenshots are left alone. You can change this any time in the pause menu.";

bool HasSwitch(const char* name) { return Parse::Param(CommandLine::Get(), name); }

// The folder given with -CVNPhotos=, else the user's Pictures folder (the XDG
// pictures folder here, HOME/Pictures when none is set).
std::string PicturesFolder() {
  std::string given;
  if (Parse::Value(CommandLine::Get(), "CVNPhotos=", given) && !given.empty()) return given;
  return Paths::UserPicturesDir();
}

// Every file below folder whose extension is ext (letter case ignored), in name
// order so that a run is repeatable; folders that cannot be read are passed over.
void ListFiles(const std::string& folder, const std::string& ext, std::vector<std::string>& out) {
  namespace fs = std::filesystem;
  std::vector<std::string> found;
  std::error_code ec;
  fs::recursive_directory_iterator it(fs::path(folder), fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    if (Str::EqualsIgnoreCase(it->path().extension().string(), ext)) found.push_back(it->path().generic_string());
  }
  std::sort(found.begin(), found.end());
  out.insert(out.end(), found.begin(), found.end());
}

// The shown part of a picture of this size: a centred 4:3 window (fractions of
// width and height, then the left and top offset).
LinearColor CropFor(int32_t width, int32_t height) {
  const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
  if (aspect > 4.0f / 3.0f) {
    const float shown = 4.0f / (3.0f * aspect);
    return LinearColor(shown, 1.0f, (1.0f - shown) / 2.0f, 0.0f);
  }
  const float shown = 0.75f * aspect;
  return LinearColor(1.0f, shown, 0.0f, (1.0f - shown) / 2.0f);
}

std::shared_ptr<STextBlock> MakeText(const std::string& text, const char* typeface, int32_t size) {
  auto block = SNew<STextBlock>();
  block->Text(text).Font(CoreStyle::GetDefaultFont(typeface, size));
  return block;
}

std::shared_ptr<SButton> MakeChoiceButton(const std::string& caption, std::function<void()> action) {
  auto button = SNew<SButton>();
  button->OnClicked([action = std::move(action)] {
    action();
    return Reply::Handled();
  });
  button->Content(MakeText(caption, "Regular", 15));
  return button;
}

// Picture order: the C library's generator, as the rest of the game draws.
void Shuffle(std::vector<std::string>& items) {
  for (size_t i = items.size(); i-- > 1;) {
    const float r = static_cast<float>(std::rand() & 0x7FFF) / 32767.0f;
    const size_t j = std::min(static_cast<size_t>(r * static_cast<float>(i + 1)), i);
    if (j != i) std::swap(items[i], items[j]);
  }
}

}  // namespace

void CVNDirector::PhotoConsentTick() {
  const CVNPlayer* player = Player.Get();
  if (player == nullptr || !MapHas("Pasture") || player->GetActorLocation().X < kHouseZoneX) return;
  if (PhotoConsent < 0) {
    if (GConfig != nullptr) GConfig->GetInt("CVN", kSettingsKey, PhotoConsent, Paths::GameUserSettingsIni());
    if (HasSwitch("CVNPhotosYes")) PhotoConsent = 1;
    const bool mayAsk = !HasSwitch("CVNTest") || HasSwitch("CVNAsk");
    if (PhotoConsent < 0 && !ConsentWidget && !WarpPending && FadeAlpha < 0.05f && mayAsk) ShowConsentDialog();
    if (PhotoConsent < 0) return;
  }
  if (PhotosApplied) return;
  PhotosApplied = true;
  ApplyHousePhotos();
}

void CVNDirector::ShowConsentDialog() {
  auto title = MakeText("Let the house remember your pictures?", "Italic", 30);
  title->ColorAndOpacity(LinearColor(0.95f, 0.93f, 0.88f, 1)).AutoWrapText(true);
  auto explanation = MakeText(kExplanation, "Regular", 13);
  explanation->ColorAndOpacity(LinearColor(0.70f, 0.68f, 0.62f, 1)).AutoWrapText(true);

  auto buttons = SNew<SHorizontalBox>();
  buttons->AddSlot().AutoWidth().Content(
      MakeChoiceButton("   Yes   ", Weakly([](CVNDirector& self) { self.SetHousePhotos(1); })));
  buttons->AddSlot()
      .AutoWidth()
      .Padding(Margin(16, 0, 16, 0))
      .Content(
          MakeChoiceButton("   No, keep them strangers   ", Weakly([](CVNDirector& self) { self.SetHousePhotos(0); })));

  auto column = SNew<SVerticalBox>();
  column->AddSlot().AutoHeight().Padding(Margin(0, 0, 0, 14)).Content(title);
  column->AddSlot().AutoHeight().Padding(Margin(0, 0, 0, 26)).Content(explanation);
  column->AddSlot().AutoHeight().Content(buttons);
  auto box = SNew<SBox>();
  box->WidthOverride(860).Content(column);
  auto root = SNew<SBorder>();
  root->BorderImage(CoreStyle::GetBrush("WhiteBrush"))
      .BorderBackgroundColor(LinearColor(0.03f, 0.025f, 0.02f, 0.78f))
      .HAlign(HAlign::Center)
      .VAlign(VAlign::Center)
      .Content(box);
  ConsentWidget = root;
  GameViewportClient::AddViewportWidgetContent(ConsentWidget, 70);

  GameplayStatics::SetGamePaused(GetWorld(), true);
  // Only the buttons end the dialog: the game reads no keys meanwhile, and the mouse is free.
  if (PlayerController* pc = GameplayStatics::GetPlayerController(GetWorld(), 0)) {
    pc->bShowMouseCursor = true;
    pc->SetInputMode(InputMode::UIOnly);
  }
}

void CVNDirector::SetHousePhotos(int32_t choice) {
  PhotoConsent = choice;
  // A failed write keeps the choice for this level only.
  if (GConfig != nullptr) {
    const std::string ini = Paths::GameUserSettingsIni();
    GConfig->SetInt("CVN", kSettingsKey, choice, ini);
    GConfig->Flush(ini);
  }
  if (ConsentWidget) {
    GameViewportClient::RemoveViewportWidgetContent(ConsentWidget);
    ConsentWidget.reset();
    // Under an open pause menu the game stays paused and the input goes back to the menu.
    PlayerController* pc = GameplayStatics::GetPlayerController(GetWorld(), 0);
    if (PauseWidget) {
      if (pc != nullptr) pc->SetInputMode(InputMode::GameAndUI);
    } else {
      GameplayStatics::SetGamePaused(GetWorld(), false);
      if (pc != nullptr) {
        pc->bShowMouseCursor = false;
        pc->SetInputMode(InputMode::GameOnly);
      }
    }
  }
  if (PhotosApplied) ApplyHousePhotos();
}

void CVNDirector::ApplyHousePhotos() {
  // The slots of the frames as the level has them now, grouped by photo number.
  std::vector<std::pair<PrimitiveComponent*, int32_t>> groups[kPhotoCount];
  for (Actor* actor : GetWorld()->GetActors()) {
    const auto* frame = Cast<StaticMeshActor>(actor);
    if (!IsValid(frame)) continue;
    StaticMeshComponent* component = frame->GetStaticMeshComponent();
    const StaticMesh* mesh = component != nullptr ? component->GetStaticMesh() : nullptr;
    if (mesh == nullptr || !Str::StartsWith(mesh->GetAssetName(), kFramePrefix, true)) continue;
    for (int32_t k = 0; k < kPhotoCount; ++k) {
      const int32_t index = mesh->GetMaterialIndex(Str::Printf("Photo%d", k));
      if (index == -1) continue;
      groups[k].emplace_back(component, index);
      // The first material seen is kept: an entry already there is never replaced.
      PhotoSlots.insert(PhotoSlot{component, index, component->GetMaterial(index)});
    }
  }

  if (PhotoConsent != 1) {
    for (const PhotoSlot& slot : PhotoSlots) {
      PrimitiveComponent* component = slot.Component.Get();
      MaterialInterface* saved = slot.SavedMaterial.Get();
      if (component != nullptr && saved != nullptr) component->SetMaterial(slot.Slot, saved);
    }
    return;
  }
  if (YourPhotos.empty()) FindYourPhotos();
  if (YourPhotos.empty()) return;
  auto* photo = AssetRegistry::Get().Load<MaterialInterface>(kPhotoMaterial);
  if (photo == nullptr) return;
  for (int32_t k = 0; k < kPhotoCount; ++k) {
    Texture2D* picture = YourPhotos[static_cast<size_t>(k) % YourPhotos.size()];
    const LinearColor crop = CropFor(picture->GetSizeX(), picture->GetSizeY());
    for (const auto& [component, index] : groups[k]) {
      MaterialInstanceDynamic* instance = MaterialInstanceDynamic::Create(photo, component);
      if (instance == nullptr) continue;
      instance->SetTextureParameterValue("Tex", picture);
      instance->SetVectorParameterValue("Crop", crop);
      component->SetMaterial(index, instance);
    }
  }
}

void CVNDirector::FindYourPhotos() {
  const std::string folder = PicturesFolder();
  if (folder.empty()) return;
  std::vector<std::string> candidates;
  for (const char* ext : {".jpg", ".jpeg", ".png"}) {
    ListFiles(folder, ext, candidates);
    if (candidates.size() > kCandidateStop) break;
  }
  std::erase_if(candidates, [this](const std::string& path) { return IsExcludedPhoto(path); });
  Shuffle(candidates);
  for (const std::string& path : candidates) {
    if (YourPhotos.size() >= static_cast<size_t>(kPhotoCount)) break;
    Texture2D* picture = KismetRenderingLibrary::ImportFileAsTexture2D(this, path);
    if (picture == nullptr) continue;
    if (picture->GetSizeX() >= kMinPictureSide && picture->GetSizeY() >= kMinPictureSide) {
      YourPhotos.push_back(picture);
    } else {
      ReleaseSubobject(picture);  // too small to hang: not kept either
    }
  }
}

bool CVNDirector::IsExcludedPhoto(const std::string& Path) const {
  if (Str::Contains(Path, "Screenshot", true) || Str::Contains(Path, "Screen Shot", true)) return true;
  std::error_code ec;
  const std::uintmax_t bytes = std::filesystem::file_size(std::filesystem::path(Path), ec);
  if (ec) return true;  // a size that cannot be read counts as too small
  return bytes > kMaxFileBytes || bytes < kMinFileBytes;
}
