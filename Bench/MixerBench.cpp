// The mixer's cost for one second of audio with 32 voices playing (the goal: under 2% of a core,
// so under 20 ms of work per second of sound).
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "Audio/AudioMixer.h"

namespace {

void MixOneSecondOf32Voices(benchmark::State& state) {
  std::vector<std::unique_ptr<SoundWave>> waves;
  for (int i = 0; i < 4; ++i) {
    std::vector<float> pcm(22050 * 4);
    for (size_t k = 0; k < pcm.size(); ++k)
      pcm[k] = 0.3f * std::sin(0.05f * static_cast<float>(k) * (1.0f + 0.3f * static_cast<float>(i)));
    auto wave = std::make_unique<SoundWave>();
    wave->SetSamples(std::move(pcm), 22050);
    wave->bLooping = true;
    waves.push_back(std::move(wave));
  }
  SoundAttenuation att;
  att.DistanceAlgorithm = AttenuationDistanceModel::NaturalSound;
  att.AttenuationShapeExtents = Vector(120, 0, 0);
  att.FalloffDistance = 2200.0f;
  AudioMixer mixer(48000);
  mixer.SetListener({0, 0, 170}, Rotator(0, 30, 0));
  for (int i = 0; i < 32; ++i) {
    VoiceSettings s;
    s.Sound = waves[static_cast<size_t>(i) % waves.size()].get();
    s.Volume = 0.05f;
    s.Pitch = 0.5f + 0.05f * static_cast<float>(i);
    s.bIsUISound = i % 2 == 0;
    s.bSpatialize = i % 2 == 1;  // half positioned, half 2D
    s.Location = Vector(100.0 * i, 50.0 * (i % 5), 0);
    s.Attenuation = &att;
    s.bLowPass = i % 3 == 0;  // a third filtered
    s.LowPassFrequency = 900.0f;
    mixer.Play(s);
  }
  std::vector<float> block(1024 * 2);
  for (auto _ : state) {
    for (int done = 0; done < 48000; done += 1024) {
      mixer.Render(block.data(), std::min(1024, 48000 - done));
    }
    benchmark::DoNotOptimize(block.data());
  }
  state.counters["voices"] = static_cast<double>(mixer.GetVoiceCount());
}
BENCHMARK(MixOneSecondOf32Voices)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
