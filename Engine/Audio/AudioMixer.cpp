// The software mixer: resampling, filtering, attenuation, panning and recording.
#include "Audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "Audio/AudioFile.h"
#include "Core/Misc/Log.h"

namespace {
// Mixes the playing voices into interleaved stereo blocks. Play turns its settings into a Voice
// and returns an id, through which the setters and Stop reach that voice later. Each Render clears
// the block, lets MixVoice add every voice that may sound, drops the finished ones, then scales
// and clamps the sum and records it if asked. Setters only store values; the next Render picks
// them up, with TargetGains working out the volume and pan once per block.
constexpr float kPi = 3.14159265358979f;
// A recording keeps at most this many seconds (about 110 MB of samples).
constexpr size_t kMaxRecordedSeconds = 20 * 60;
}  // namespace

// Computes a second-order low-pass with a Butterworth response. All coefficients are divided by a0
// here so that Process need not divide, and a constant input passes at gain 1. The sample history
// is left alone, so the cutoff can change while a voice sounds.
void AudioMixer::Biquad::Design(float frequency, float sampleRate) {
  // Keeps the requested value, not the clamped one, because MixVoice compares it with the setting
  // to decide whether to design again.
  Frequency = frequency;
  const float f = std::clamp(frequency, 10.0f, 0.45f * sampleRate);
  const float w = 2.0f * kPi * f / sampleRate;
  const float cw = std::cos(w);
  const float alpha = std::sin(w) / (2.0f * 0.70710678f);
  const float a0 = 1.0f + alpha;
  B0 = (1.0f - cw) * 0.5f / a0;
  B1 = (1.0f - cw) / a0;
  B2 = B0;
  A1 = -2.0f * cw / a0;
  A2 = (1.0f - alpha) / a0;
}

float AudioMixer::Biquad::Process(float x) {
  const float y = B0 * x + B1 * X1 + B2 * X2 - A1 * Y1 - A2 * Y2;
  X2 = X1;
  X1 = x;
  Y2 = Y1;
  // Flushes a fading tail to zero, so that feedback does not run on into denormal numbers, which
  // are slow on many processors.
  Y1 = std::fabs(y) < 1e-20f ? 0.0f : y;
  return Y1;
}

AudioMixer::AudioMixer(int sampleRate) : SampleRate(sampleRate > 0 ? sampleRate : 48000) {}

// Returns 0 when nothing will sound: no sound, a silent one, or a one-shot whose start time is
// past its end. The history, when kept, records those requests too.
VoiceId AudioMixer::Play(const VoiceSettings& settings) {
  if (bKeepHistory) History.push_back(settings);
  if (settings.Sound == nullptr || settings.Sound->IsSilent()) return 0;
  Voice v;
  v.Id = NextId++;
  // Skips 0 when the counter wraps, as 0 means no voice.
  if (NextId == 0) NextId = 1;
  v.Settings = settings;
  v.Pcm = settings.Sound->GetSamples();
  v.Attenuation = settings.Attenuation;
  v.Settings.Attenuation = nullptr;  // read through the weak reference only
  v.bLooping = settings.Sound->bLooping;
  if (settings.Delay > 0 && std::isfinite(settings.Delay))
    v.DelayFrames = static_cast<int64_t>(std::llround(static_cast<double>(settings.Delay) * SampleRate));
  // Source samples per output frame at pitch 1: a 22050 Hz sound in a 48000 Hz mixer advances
  // about 0.459.
  v.Step = static_cast<double>(settings.Sound->GetSampleRate()) / SampleRate;
  const double n = static_cast<double>(v.Pcm->size());
  v.Pos = std::max(0.0, static_cast<double>(settings.StartTime) * settings.Sound->GetSampleRate());
  if (v.Pos >= n) {
    if (!v.bLooping) return 0;
    // A loop wraps its start time: 5 seconds into a 2-second loop begins at 1 second.
    v.Pos = std::fmod(v.Pos, n);
  }
  Voices.push_back(std::move(v));
  return Voices.back().Id;
}

AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
  if (id == 0) return nullptr;
  for (Voice& v : Voices) {
    // A stopped or finished voice counts as gone at once, though its entry stays until the next
    // Render.
    if (v.Id == id) return v.bDone ? nullptr : &v;
  }
  return nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const { return const_cast<AudioMixer*>(this)->Find(id); }

void AudioMixer::Stop(VoiceId id) {
  if (Voice* v = Find(id)) v->bDone = true;
}

void AudioMixer::StopAll() { Voices.clear(); }

void AudioMixer::StopOwnedBy(uint64_t ownerWorld) {
  // Zero stands for no owner, so it must not match the voices that have none.
  if (ownerWorld == 0) return;
  std::erase_if(Voices, [ownerWorld](const Voice& v) { return v.Settings.OwnerWorld == ownerWorld; });
}

bool AudioMixer::IsPlaying(VoiceId id) const { return Find(id) != nullptr; }

// The pointer leads into the voice's own entry, so do not keep it once the voice may be removed.
// Its Attenuation is always null, because Play moves that into the weak reference.
const VoiceSettings* AudioMixer::FindVoice(VoiceId id) const {
  const Voice* v = Find(id);
  return v != nullptr ? &v->Settings : nullptr;
}

void AudioMixer::SetVolume(VoiceId id, float volume) {
  if (Voice* v = Find(id)) v->Settings.Volume = std::max(volume, 0.0f);
}

void AudioMixer::SetPitch(VoiceId id, float pitch) {
  if (Voice* v = Find(id)) v->Settings.Pitch = pitch;
}

void AudioMixer::SetLowPass(VoiceId id, bool enabled, float frequency) {
  if (Voice* v = Find(id)) {
    v->Settings.bLowPass = enabled;
    v->Settings.LowPassFrequency = frequency;
  }
}

void AudioMixer::SetLocation(VoiceId id, const Vector& location) {
  if (Voice* v = Find(id)) v->Settings.Location = location;
}

void AudioMixer::SetListener(const Vector& location, const Rotator& rotation) {
  ListenerLocation = location;
  ListenerRight = rotation.GetRightVector();
}

void AudioMixer::TargetGains(const Voice& v, float& left, float& right) const {
  const float volume = std::max(v.Settings.Volume, 0.0f);
  if (!v.Settings.bSpatialize) {
    left = right = volume;
    return;
  }
  const SoundAttenuation* att = v.Attenuation.Get();
  const Vector toSound = v.Settings.Location - ListenerLocation;
  const double distance = toSound.Size();
  // If the attenuation has gone, the voice plays at its full volume and is still panned.
  const float gain = att != nullptr ? att->EvaluateGain(distance) : 1.0f;
  const bool spatialize = att == nullptr || att->bSpatialize;
  // Equal-power pan by how far the sound lies to the listener's right.
  float pan = 0.0f;
  // Close to the listener the direction is undefined and the division could be by zero, so the pan
  // stays centred.
  if (spatialize && distance > 1e-3) pan = static_cast<float>(Vector::Dot(toSound, ListenerRight) / distance);
  // Maps a pan of -1 to 1 onto 0 to a quarter turn. In the centre, cosine and sine times the
  // square root of 2 both give 1; fully right gives 0 on the left and about 1.414 on the right.
  const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * kPi;
  left = volume * gain * std::cos(angle) * 1.41421356f;
  right = volume * gain * std::sin(angle) * 1.41421356f;
  if (!spatialize) left = right = volume * gain;
}

void AudioMixer::MixVoice(Voice& v, float* out, int frames) {
  // A delayed voice waits out its frames first, then starts within the block.
  int first = 0;
  if (v.DelayFrames > 0) {
    // With blocks of 1024 frames, a delay of 1500 uses up the first block and starts the sound at
    // frame 476 of the second.
    first = static_cast<int>(std::min<int64_t>(v.DelayFrames, frames));
    v.DelayFrames -= first;
    // Leaving here also keeps frames - first above zero for the divisions below.
    if (first == frames) return;
  }
  float targetL = 0, targetR = 0;
  TargetGains(v, targetL, targetR);
  // The first audible block starts at its target, so a new sound keeps its attack instead of
  // gliding up.
  if (!v.bGainsSet) {
    v.GainL = targetL;
    v.GainR = targetR;
    v.bGainsSet = true;
  }
  // Gains glide across the block so volume changes never click.
  const float dL = (targetL - v.GainL) / static_cast<float>(frames - first);
  const float dR = (targetR - v.GainR) / static_cast<float>(frames - first);
  // A cutoff at or above this limit, 21600 Hz at 48000, bypasses the filter.
  const bool lowPass = v.Settings.bLowPass && v.Settings.LowPassFrequency < 0.45f * static_cast<float>(SampleRate);
  if (lowPass && v.Filter.Frequency != v.Settings.LowPassFrequency) {
    v.Filter.Design(v.Settings.LowPassFrequency, static_cast<float>(SampleRate));
  }
  const std::vector<float>& pcm = *v.Pcm;
  const size_t n = pcm.size();
  const double length = static_cast<double>(n);
  // The lower pitch limit keeps the step above zero even for a zero or negative pitch, so the
  // voice always advances.
  const double step = v.Step * std::clamp(v.Settings.Pitch, 0.125f, 8.0f);
  float gl = v.GainL, gr = v.GainR;
  for (int f = first; f < frames; ++f) {
    const auto i = static_cast<size_t>(v.Pos);
    const auto frac = static_cast<float>(v.Pos - static_cast<double>(i));
    const float s0 = pcm[i];
    // Past the last sample, a loop interpolates towards its first sample to hide the seam, and a
    // one-shot towards silence.
    const float s1 = i + 1 < n ? pcm[i + 1] : (v.bLooping ? pcm[0] : 0.0f);
    float s = s0 + (s1 - s0) * frac;
    if (lowPass) s = v.Filter.Process(s);
    if (!std::isfinite(s)) s = 0;  // one broken voice never silences the others
    gl += dL;
    gr += dR;
    out[2 * f] += s * gl;
    out[2 * f + 1] += s * gr;
    v.Pos += step;
    if (v.Pos >= length) {
      if (!v.bLooping) {
        v.bDone = true;
        break;
      }
      // fmod and not a single subtraction, because one step can be longer than a very short loop.
      v.Pos = std::fmod(v.Pos, length);
    }
  }
  // Stores the exact targets, so rounding in the per-frame sums does not build up from block to
  // block.
  v.GainL = targetL;
  v.GainR = targetR;
}

void AudioMixer::Render(float* out, int frames) {
  if (frames <= 0) return;
  std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.0f);
  for (Voice& v : Voices) {
    // Skipped voices keep their position and remaining delay, so after a pause they go on where
    // they stopped.
    if (v.bDone || (bGamePaused && !v.Settings.bIsUISound)) continue;
    MixVoice(v, out, frames);
  }
  // Erased only after the loop, as removing entries inside it would upset the iteration.
  std::erase_if(Voices, [](const Voice& v) { return v.bDone; });
  const float primary = std::max(PrimaryVolume, 0.0f);
  for (size_t i = 0; i < static_cast<size_t>(frames) * kChannels; ++i) {
    const float mixed = out[i] * primary;
    out[i] = std::isfinite(mixed) ? std::clamp(mixed, -1.0f, 1.0f) : 0.0f;  // no NaN ever reaches the device
  }
  if (bRecording) {
    // Counts single samples, two per frame. Once the cap is reached the recording stops growing
    // while playback goes on.
    const size_t cap = kMaxRecordedSeconds * static_cast<size_t>(SampleRate) * kChannels;
    const size_t room = cap > Recorded.size() ? cap - Recorded.size() : 0;
    const size_t take = std::min(room, static_cast<size_t>(frames) * kChannels);
    for (size_t i = 0; i < take; ++i) Recorded.push_back(AudioFile::ToPcm16(out[i]));
  }
}

void AudioMixer::StartRecording() {
  Recorded.clear();
  bRecording = true;
}

std::vector<int16_t> AudioMixer::StopRecording() {
  bRecording = false;
  std::vector<int16_t> out;
  // The swap hands over the buffer without copying it and leaves Recorded empty.
  out.swap(Recorded);
  return out;
}
