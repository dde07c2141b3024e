// The sound card output through SDL2, or the null device.
#include "Platform/AudioDevice.h"

#include <string>
#include <vector>

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

namespace {
// More than this much queued audio means the game runs ahead of the card: drop the block
// instead of letting the delay grow.
constexpr double kMaxQueuedSeconds = 0.2;

// The sound libraries below SDL (ALSA above all) print their own complaints on stderr
// while SDL tries one back end after another; the caller reports SDL's one reason instead.
class QuietStderr {
 public:
  QuietStderr() : Saved(::dup(STDERR_FILENO)) {
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (Saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    if (Saved < 0) return;
    ::dup2(Saved, STDERR_FILENO);
    ::close(Saved);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int Saved;
};
}  // namespace

AudioDevice::~AudioDevice() { Close(); }

bool AudioDevice::Open(int sampleRate, bool bNullDevice) {
  Close();
  SampleRate = sampleRate;
  Error.clear();
  if (bNullDevice) return true;
  const QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Error = SDL_GetError();
    return false;
  }
  bSubsystemStarted = true;
  SDL_AudioSpec want{};
  want.freq = sampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = nullptr;  // fed with SDL_QueueAudio
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    Error = SDL_GetError();
    Close();
    return false;
  }
  DeviceId = id;
  // A little silence ahead, so the first frames' jitter never starves the card.
  const std::vector<float> lead(static_cast<size_t>(sampleRate / 20) * 2, 0.0f);
  SDL_QueueAudio(DeviceId, lead.data(), static_cast<uint32_t>(lead.size() * sizeof(float)));
  SDL_PauseAudioDevice(DeviceId, 0);
  return true;
}

void AudioDevice::Close() {
  if (DeviceId != 0) {
    SDL_CloseAudioDevice(DeviceId);
    DeviceId = 0;
  }
  if (bSubsystemStarted) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    bSubsystemStarted = false;
  }
}

void AudioDevice::Submit(const float* interleaved, int frames) {
  if (DeviceId == 0 || frames <= 0) return;
  const double queued = static_cast<double>(SDL_GetQueuedAudioSize(DeviceId)) / (sizeof(float) * 2.0 * SampleRate);
  if (queued > kMaxQueuedSeconds) return;
  SDL_QueueAudio(DeviceId, interleaved, static_cast<uint32_t>(frames) * 2u * sizeof(float));
}
