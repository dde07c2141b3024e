// A sound loaded from a WAV or Ogg file.
#include "Audio/SoundWave.h"

#include "Audio/AudioFile.h"
#include "Core/IO/FileHelper.h"
#include "Core/Misc/Log.h"
#include "Core/Object/AssetRegistry.h"

Class* SoundWave::StaticClass() {
  // The loader is registered with the class, so loading a sound never finds it missing.
  static Class* C = [] {
    Class* cls = ClassBuilder<SoundWave, SoundBase>("/Script/Engine", "SoundWave", "Engine").Build();
    RegisterLoaderFor(cls);
    return cls;
  }();
  return C;
}

SoundWave::SoundWave() : Samples(std::make_shared<const std::vector<float>>()) {}
SoundWave::~SoundWave() = default;

float SoundWave::GetDuration() const {
  return SampleRate > 0 ? static_cast<float>(Samples->size()) / static_cast<float>(SampleRate) : 0.0f;
}

void SoundWave::SetSamples(std::vector<float> mono, int sampleRate) {
  SampleRate = sampleRate > 0 ? sampleRate : 22050;
  Samples = std::make_shared<const std::vector<float>>(std::move(mono));
}

bool SoundWave::LoadFromBytes(const std::vector<uint8_t>& bytes) {
  DecodedSound decoded;
  if (!AudioFile::Decode(bytes, decoded)) {
    SetSamples({}, 22050);
    return false;
  }
  SetSamples(std::move(decoded.Mono), decoded.SampleRate);
  return true;
}

std::unique_ptr<SoundWave> SoundWave::LoadFile(const std::string& filePath) {
  auto wave = std::make_unique<SoundWave>();
  std::vector<uint8_t> bytes;
  // Unreadable or broken files still give a (silent) sound, so the feature stays quiet; the
  // file is named once, when it is loaded.
  if (!FileHelper::LoadFileToBytes(bytes, filePath) || !wave->LoadFromBytes(bytes))
    Log::Warning("sound '%s' could not be decoded; it stays silent", filePath.c_str());
  return wave;
}

void SoundWave::RegisterLoaderFor(Class* cls) {
  AssetRegistry::Get().RegisterLoader(cls, {".wav", ".ogg"},
                                      [](const std::string& /*objectPath*/, const std::string& filePath) {
                                        return std::unique_ptr<Object>(LoadFile(filePath));
                                      });
}
