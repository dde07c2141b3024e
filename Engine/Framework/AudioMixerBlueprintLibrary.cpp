// Recording the mixed output of the game to a WAV file.
#include "Framework/AudioMixerBlueprintLibrary.h"

#include <filesystem>

#include "Audio/AudioFile.h"
#include "Core/IO/FileHelper.h"
#include "Core/Misc/Log.h"
#include "Framework/SoundEngine.h"

void AudioMixerBlueprintLibrary::StartRecordingOutput(const World* /*world*/, float /*expectedDuration*/) {
  if (SoundEngine* engine = SoundEngine::Get()) engine->GetMixer().StartRecording();
}

bool AudioMixerBlueprintLibrary::StopRecordingOutput(const World* /*world*/, AudioRecordingExportType /*exportType*/,
                                                     const std::string& name, const std::string& path) {
  SoundEngine* engine = SoundEngine::Find();
  if (engine == nullptr || !engine->GetMixer().IsRecording()) return false;
  const std::vector<int16_t> samples = engine->GetMixer().StopRecording();
  std::string file = std::filesystem::path(name).filename().string();
  if (file.empty() || file == "." || file == "..") file = "Recording";
  if (std::filesystem::path(file).extension() != ".wav") file += ".wav";
  const std::filesystem::path target = path.empty() ? std::filesystem::path(file) : std::filesystem::path(path) / file;
  const std::vector<uint8_t> bytes =
      AudioFile::EncodeWav16(samples, AudioMixer::kChannels, engine->GetMixer().GetSampleRate());
  // Written whole beside the target and renamed over it: a full disk leaves no cut file.
  if (!FileHelper::SaveBytesToFile(bytes.data(), bytes.size(), target.string())) {
    Log::Error("recording '%s' could not be written", target.string().c_str());
    return false;
  }
  return true;
}
