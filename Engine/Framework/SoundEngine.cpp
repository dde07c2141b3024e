// The engine's sound server: mixer, output device and the per-frame advance.
#include "Framework/SoundEngine.h"

#include <algorithm>
#include <cmath>

#include "Core/Misc/Log.h"
#include "Framework/Engine.h"
#include "Framework/GameplayStatics.h"
#include "Framework/PlayerCameraManager.h"
#include "Framework/World.h"

namespace {
// The most frames mixed in one pass. Block holds two floats per frame, 2048 in all, so a Render
// call must not ask for more.
constexpr int kBlockFrames = 1024;
}  // namespace

SoundEngine::SoundEngine(Engine* engine) : Mixer(kSampleRate), Block(static_cast<size_t>(kBlockFrames) * 2) {
  // A missing engine counts as no sound, so the null device is chosen.
  const bool nullDevice = engine == nullptr || engine->GetConfig().bNoSound || engine->GetConfig().bHeadless;
  // No sound card is normal on these machines: the null device keeps the mixer (and recordings) running.
  if (!Device.Open(kSampleRate, nullDevice)) {
    Log::Warning("no sound device (%s); playing without sound", Device.GetError().c_str());
  }
}

SoundEngine::~SoundEngine() = default;

SoundEngine* SoundEngine::Get() {
  Engine* engine = Engine::Get();
  return engine != nullptr ? engine->GetSubsystem<SoundEngine>() : nullptr;
}

SoundEngine* SoundEngine::Find() {
  Engine* engine = Engine::Get();
  return engine != nullptr ? engine->FindSubsystem<SoundEngine>() : nullptr;
}

void SoundEngine::AudioFrame(World& world, float dt) {
  // Without a camera the listener stays where it was last set.
  if (PlayerCameraManager* camera = GameplayStatics::GetPlayerCameraManager(&world, 0)) {
    Mixer.SetListener(camera->GetCameraLocation(), camera->GetCameraRotation());
  }
  Mixer.SetGamePaused(world.IsPaused());
  Mixer.SetPrimaryVolume(Device.GetTransientPrimaryVolume());
  // The negated test also catches NaN. Listener, pause and volume are already up to date by now;
  // only mixing is skipped.
  if (!(dt > 0.0f) || !std::isfinite(dt)) return;
  PendingFrames += static_cast<double>(dt) * kSampleRate;
  auto frames = static_cast<int>(std::floor(PendingFrames));
  // The fraction carries over so sound keeps pace with world time: 1/144 s is 333.33 frames, of
  // which 333 are mixed now and about 0.33 waits.
  PendingFrames -= frames;
  // Long frames are split to fit Block: 2500 becomes 1024, 1024 and 452.
  while (frames > 0) {
    const int n = std::min(frames, kBlockFrames);
    Mixer.Render(Block.data(), n);
    Device.Submit(Block.data(), n);
    frames -= n;
  }
}

// The world is not read, as one device serves the whole engine.
AudioDevice* GetAudioDevice(const World* /*world*/) {
  SoundEngine* sound = SoundEngine::Get();
  return sound != nullptr ? &sound->GetDevice() : nullptr;
}
