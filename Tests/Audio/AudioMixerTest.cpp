// The mixer: seamless loops, pitch, the low-pass filter, attenuation, pause and recording.
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Audio/AudioFile.h"
#include "Audio/AudioMixer.h"

namespace {

// Checks the mixer by rendering computed sine tones into memory and measuring the samples, with no
// sound device or clock involved. Tone builds a wave, Render pulls interleaved stereo frames out
// of a mixer, and Rms turns the left channel into one level. The results are held against a
// formula, the wave's own samples, or a second mixer playing the same wave plainly. Play is given
// a raw pointer while the test keeps the unique_ptr, so each wave has to live until the last
// render that uses it.
constexpr int kRate = 48000;
constexpr double kTau = 6.283185307179586;

// Each sample comes from its own index, so no rounding error builds up along the tone. A looped
// tone joins smoothly only if it holds whole cycles: 100 Hz over 4800 samples at 48000 Hz is
// exactly 10. The peak of 0.5 gives an RMS of about 0.354.
std::unique_ptr<SoundWave> Tone(double freq, int rate, int samples, bool looping = false) {
  std::vector<float> pcm(static_cast<size_t>(samples));
  for (int i = 0; i < samples; ++i)
    pcm[static_cast<size_t>(i)] = static_cast<float>(0.5 * std::sin(kTau * freq * i / rate));
  auto wave = std::make_unique<SoundWave>();
  wave->SetSamples(std::move(pcm), rate);
  wave->bLooping = looping;
  return wave;
}

// Successive calls on one mixer carry on where the last one stopped, so a test can change the
// mixer's state between two stretches of sound.
std::vector<float> Render(AudioMixer& mixer, int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  mixer.Render(out.data(), frames);
  return out;
}

// Frames before fromFrame are left out so that a start-up transient doesn't count; an empty range
// gives 0 instead of a division by zero.
double Rms(const std::vector<float>& stereo, size_t fromFrame) {
  double sum = 0;
  size_t n = 0;
  for (size_t f = fromFrame; f < stereo.size() / 2; ++f, ++n) sum += stereo[2 * f] * stereo[2 * f];
  return n > 0 ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
}

TEST(AudioMixer, LoopingVoiceRunsOnWithoutAJumpAtTheSeam) {
  // Whole cycles of 100 Hz in the loop, at the output rate and resampled from 22050 Hz.
  for (int rate : {kRate, 22050}) {
    SCOPED_TRACE(rate);
    auto wave = Tone(100.0, rate, rate / 10, true);
    AudioMixer mixer(kRate);
    const VoiceId id = mixer.Play({.Sound = wave.get()});
    const std::vector<float> out = Render(mixer, kRate / 2);  // five times round the loop
    EXPECT_TRUE(mixer.IsPlaying(id));
    // A 0.5-amplitude 100 Hz sine moves at most 2*pi*100*0.5/48000 per frame; a click would jump far more.
    const double maxStep = kTau * 100.0 * 0.5 / kRate * 1.05;
    for (size_t f = 1; f < out.size() / 2; ++f) ASSERT_LE(std::fabs(out[2 * f] - out[2 * (f - 1)]), maxStep) << f;
  }
}

TEST(AudioMixer, PitchTwoHalvesTheLengthOfASound) {
  for (float pitch : {1.0f, 2.0f, 0.5f}) {
    SCOPED_TRACE(pitch);
    auto wave = Tone(200.0, 22050, 22050);  // one second
    AudioMixer mixer(kRate);
    const VoiceId id = mixer.Play({.Sound = wave.get(), .Pitch = pitch});
    int frames = 0;
    // The cap of ten seconds ends the loop even if the voice never finishes; the length check
    // below then fails instead of the test hanging.
    while (mixer.IsPlaying(id) && frames < 10 * kRate) {
      Render(mixer, 100);
      frames += 100;
    }
    // The end is noticed only after a whole block of 100 frames, hence the tolerance. The expected
    // lengths are 48000, 24000 and 96000 frames for pitches 1, 2 and 0.5.
    EXPECT_NEAR(frames, kRate / pitch, 100);
  }
}

TEST(AudioMixer, LowPassAt450HzRemovesMostOfA5kHzToneAndKeepsALowOne) {
  struct Row {
    double Freq;
    double MinRatio, MaxRatio;
  };
  // A first-order filter at 450 Hz would still pass about 0.09 of the 5000 Hz tone, so the 0.05
  // limit calls for a steeper one.
  for (const Row& row : {Row{5000.0, 0.0, 0.05}, Row{100.0, 0.9, 1.1}}) {
    SCOPED_TRACE(row.Freq);
    auto wave = Tone(row.Freq, kRate, kRate, true);
    AudioMixer open(kRate), filtered(kRate);
    open.Play({.Sound = wave.get()});
    filtered.Play({.Sound = wave.get(), .bLowPass = true, .LowPassFrequency = 450.0f});
    // Both levels skip the first 4800 frames, a tenth of a second, to let the filter settle.
    const double ratio = Rms(Render(filtered, kRate / 2), kRate / 10) / Rms(Render(open, kRate / 2), kRate / 10);
    EXPECT_GE(ratio, row.MinRatio);
    EXPECT_LE(ratio, row.MaxRatio);
  }
}

TEST(AudioMixer, AttenuationIsFullInsideTheRadiusAndSilentBeyondTheFalloff) {
  SoundAttenuation near;
  near.DistanceAlgorithm = AttenuationDistanceModel::NaturalSound;
  near.AttenuationShapeExtents = Vector(120, 0, 0);
  near.FalloffDistance = 2200.0f;
  EXPECT_FLOAT_EQ(near.EvaluateGain(0), 1.0f);
  EXPECT_FLOAT_EQ(near.EvaluateGain(120), 1.0f);
  // The falloff starts at the edge of the radius, not at its centre, so silence begins at 120 +
  // 2200 = 2320.
  EXPECT_FLOAT_EQ(near.EvaluateGain(2320), 0.0f);
  EXPECT_FLOAT_EQ(near.EvaluateGain(9000), 0.0f);
  float last = 1.0f;
  // Samples the curve from 150 to 2250: the gain must already be below 1 at the first point, fall
  // at each step and not reach 0 early.
  for (double d = 150; d < 2320; d += 100) {
    const float g = near.EvaluateGain(d);
    EXPECT_LT(g, last);
    EXPECT_GT(g, 0.0f);
    last = g;
  }

  // Through the mixer: straight ahead of the listener inside the radius, the voice is untouched.
  auto wave = Tone(300.0, kRate, kRate, true);
  struct Row {
    Vector Where;
    double Gain;
  };
  // One place inside the radius and two past the falloff, the last straight overhead, so height
  // has to count towards the distance.
  for (const Row& row : {Row{{100, 0, 0}, 1.0}, Row{{2400, 0, 0}, 0.0}, Row{{0, 0, 5000}, 0.0}}) {
    AudioMixer mixer(kRate), plain(kRate);
    mixer.SetListener({0, 0, 0}, Rotator(0, 0, 0));
    mixer.Play({.Sound = wave.get(), .bSpatialize = true, .Location = row.Where, .Attenuation = &near});
    plain.Play({.Sound = wave.get()});
    const std::vector<float> a = Render(mixer, 4800), b = Render(plain, 4800);
    for (size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(a[i], b[i] * row.Gain, 1e-5);
  }
}

TEST(AudioMixer, ASoundToTheRightIsLouderOnTheRight) {
  auto wave = Tone(300.0, kRate, kRate, true);
  SoundAttenuation att;
  AudioMixer mixer(kRate);
  mixer.SetListener({0, 0, 0}, Rotator(0, 90, 0));  // looking along +y: +x is on the left
  mixer.Play({.Sound = wave.get(), .bSpatialize = true, .Location = {200, 0, 0}, .Attenuation = &att});
  const std::vector<float> out = Render(mixer, 4800);
  double left = 0, right = 0;
  for (size_t f = 0; f < out.size() / 2; ++f) {
    left += std::fabs(out[2 * f]);
    right += std::fabs(out[2 * f + 1]);
  }
  // A ratio doesn't depend on how much the distance dims the sound, yet total silence fails too,
  // since 0 is not greater than 0.
  EXPECT_GT(left, 10 * right);
}

TEST(AudioMixer, PausedGameHoldsItsVoicesWhileInterfaceSoundsPlayOn) {
  auto wave = Tone(300.0, kRate, 4800);
  AudioMixer mixer(kRate);
  const VoiceId game = mixer.Play({.Sound = wave.get()});
  const VoiceId ui = mixer.Play({.Sound = wave.get(), .bIsUISound = true});
  mixer.SetGamePaused(true);
  // Renders twice the wave's 4800 frames, so a game voice that ignored the pause would be over by
  // now.
  Render(mixer, 9600);
  EXPECT_TRUE(mixer.IsPlaying(game));
  EXPECT_FALSE(mixer.IsPlaying(ui));
  mixer.SetGamePaused(false);
  Render(mixer, 9600);
  EXPECT_FALSE(mixer.IsPlaying(game));
}

TEST(AudioMixer, ADelayedVoiceWaitsOutItsDelayThenPlaysFromItsFirstSample) {
  auto wave = Tone(300.0, kRate, 4800);  // 0.1 s
  const std::vector<float>& pcm = *wave->GetSamples();
  AudioMixer mixer(kRate);
  const VoiceId id = mixer.Play({.Sound = wave.get(), .Delay = 0.18f});  // 8640 frames
  std::vector<float> out = Render(mixer, 4000);
  // Paused, a game voice's delay stands still too.
  mixer.SetGamePaused(true);
  Render(mixer, 20000);
  mixer.SetGamePaused(false);
  // 4000 of the 8640 delay frames passed before the pause, which leaves 4640; then come the 4800
  // frames of the sound and 10 spare ones in which the voice can end. The paused output is thrown
  // away, so out joins up as if there had been no pause.
  const std::vector<float> rest = Render(mixer, 4640 + 4800 + 10);
  out.insert(out.end(), rest.begin(), rest.end());
  for (size_t f = 0; f < 8640; ++f) ASSERT_EQ(out[2 * f], 0.0f) << f;
  for (size_t k = 0; k < 4800; k += 97) EXPECT_FLOAT_EQ(out[2 * (8640 + k)], pcm[k]) << k;
  EXPECT_FALSE(mixer.IsPlaying(id)) << "heard whole, then done";
}

TEST(AudioMixer, RecordingHoldsExactlyWhatTheVoicesMixed) {
  auto a = Tone(440.0, kRate, kRate / 2), b = Tone(97.0, kRate, kRate / 3);
  AudioMixer mixer(kRate);
  EXPECT_TRUE(mixer.StopRecording().empty());  // never started: nothing
  mixer.StartRecording();
  mixer.Play({.Sound = a.get(), .Volume = 0.5f});
  mixer.Play({.Sound = b.get(), .Volume = 0.25f, .StartTime = 0.125f});
  int rendered = 0;
  // Uneven blocks, down to a single frame, show that block edges leave no trace in the recording.
  // They add up to 25698 frames, past the end of both sounds, so the silent tail has to be
  // recorded too.
  for (int block : {800, 801, 1, 4096, 3000, 17000}) {
    Render(mixer, block);
    rendered += block;
  }
  const std::vector<int16_t> recorded = mixer.StopRecording();
  ASSERT_EQ(recorded.size(), static_cast<size_t>(rendered) * 2);
  const auto& pa = *a->GetSamples();
  const auto& pb = *b->GetSamples();
  // The 0.125 s StartTime skips 6000 samples of b, so b runs out at frame 10000 and a at frame
  // 24000.
  const size_t offsetB = kRate / 8;
  for (size_t f = 0; f < static_cast<size_t>(rendered); ++f) {
    float expected = 0.0f;
    if (f < pa.size()) expected += pa[f] * 0.5f;
    if (f + offsetB < pb.size()) expected += pb[f + offsetB] * 0.25f;
    // Exact equality is possible because volumes of 0.5 and 0.25 scale a float without rounding,
    // and the sum is built in the order the voices were started.
    ASSERT_EQ(recorded[2 * f], AudioFile::ToPcm16(expected)) << f;
    ASSERT_EQ(recorded[2 * f + 1], AudioFile::ToPcm16(expected)) << f;
  }
  // The same samples survive the trip through a WAV file.
  DecodedSound decoded;
  ASSERT_TRUE(AudioFile::DecodeWav(AudioFile::EncodeWav16(recorded, 2, kRate), decoded));
  EXPECT_EQ(decoded.SampleRate, kRate);
  ASSERT_EQ(decoded.Mono.size(), static_cast<size_t>(rendered));
  // Both channels are equal, so folding to mono changes nothing: mono sample 1000 matches the left
  // value at index 2000.
  EXPECT_NEAR(decoded.Mono[1000], recorded[2000] / 32768.0f, 1e-6);
}

TEST(AudioMixer, PrimaryVolumeScalesTheOutput) {
  auto wave = Tone(300.0, kRate, kRate, true);
  AudioMixer full(kRate), half(kRate);
  full.Play({.Sound = wave.get()});
  half.Play({.Sound = wave.get()});
  half.SetPrimaryVolume(0.5f);
  const std::vector<float> a = Render(full, 2000), b = Render(half, 2000);
  for (size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(b[i], 0.5f * a[i], 1e-6);
}

TEST(AudioMixer, ABrokenVoiceNeverPutsANaNIntoTheMix) {
  AudioMixer mixer;
  auto good = Tone(440, kRate, kRate);
  auto broken = std::make_unique<SoundWave>();
  std::vector<float> bad(4800, std::nanf(""));
  bad[10] = std::numeric_limits<float>::infinity();
  broken->SetSamples(std::move(bad), kRate);
  mixer.Play({.Sound = good.get()});
  // The low-pass is switched on because a filter that feeds back its own output would hold on to a
  // single NaN for good.
  mixer.Play({.Sound = broken.get(), .bLowPass = true, .LowPassFrequency = 800.0f});
  const std::vector<float> out = Render(mixer, 4800);
  for (const float v : out) ASSERT_TRUE(std::isfinite(v));
  // The good tone alone has an RMS of about 0.354, so 0.2 fails if it was silenced along with the
  // broken one.
  EXPECT_GT(Rms(out, 0), 0.2) << "the good voice is still heard";
}

}  // namespace
