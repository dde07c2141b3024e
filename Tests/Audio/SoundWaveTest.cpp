// Sound files: WAV decoding and, for anything broken, a silent sound instead of a crash.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Audio/AudioFile.h"
#include "Audio/AudioMixer.h"
#include "Audio/SoundWave.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

std::vector<uint8_t> ValidWav() {
  std::vector<float> pcm(1000);
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<float>(i % 50) / 50.0f - 0.5f;
  return AudioFile::EncodeWav16(pcm, 1, 22050);
}

TEST(SoundWave, AWavFileDecodesToItsSamples) {
  SoundWave wave;
  ASSERT_TRUE(wave.LoadFromBytes(ValidWav()));
  EXPECT_EQ(wave.GetSampleRate(), 22050);
  ASSERT_EQ(wave.GetSamples()->size(), 1000u);
  EXPECT_NEAR((*wave.GetSamples())[10], 10.0f / 50.0f - 0.5f, 1e-4);
  EXPECT_NEAR(wave.GetDuration(), 1000.0f / 22050.0f, 1e-6);

  // Stereo files are folded to mono.
  std::vector<float> stereo = {0.5f, -0.5f, 0.25f, 0.75f};
  ASSERT_TRUE(wave.LoadFromBytes(AudioFile::EncodeWav16(stereo, 2, 44100)));
  ASSERT_EQ(wave.GetSamples()->size(), 2u);
  EXPECT_NEAR((*wave.GetSamples())[1], 0.5f, 1e-4);
}

TEST(SoundWave, BrokenFilesAreSilentSounds) {
  std::vector<uint8_t> truncated = ValidWav();
  truncated.resize(truncated.size() - 100);
  std::vector<uint8_t> noChannels = ValidWav();
  noChannels[22] = 0;
  noChannels[23] = 0;
  std::vector<uint8_t> oddBits = ValidWav();
  oddBits[34] = 12;
  const std::vector<std::vector<uint8_t>> cases = {
      {},
      Bytes("RIFF"),
      Bytes("RIFF\x10\0\0\0WAVEfmt "),
      truncated,
      noChannels,
      oddBits,
      Bytes("OggS"),
      Bytes(std::string("OggS\0\x02", 6) + std::string(200, 'x')),
      Bytes("just some text, not a sound at all"),
  };
  auto listener = std::make_unique<SoundWave>();
  AudioMixer mixer;
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    SoundWave wave;
    EXPECT_FALSE(wave.LoadFromBytes(cases[i]));
    EXPECT_TRUE(wave.IsSilent());
    EXPECT_EQ(mixer.Play({.Sound = &wave}), 0u);
  }
}

TEST(SoundWave, MangledBytesNeverCrashTheDecoders) {
  const std::vector<uint8_t> good = ValidWav();
  std::mt19937 rng(7);
  for (int round = 0; round < 2000; ++round) {
    std::vector<uint8_t> bytes = good;
    if (round % 4 == 0) bytes.resize(rng() % bytes.size());
    const int flips = 1 + static_cast<int>(rng() % 8);
    for (int k = 0; k < flips && !bytes.empty(); ++k) bytes[rng() % bytes.size()] = static_cast<uint8_t>(rng());
    if (round % 2 == 1 && bytes.size() >= 4) {
      bytes[0] = 'O', bytes[1] = 'g', bytes[2] = 'g', bytes[3] = 'S';
    }
    SoundWave wave;
    wave.LoadFromBytes(bytes);
    for (float v : *wave.GetSamples()) ASSERT_TRUE(v >= -1.0f && v <= 1.0f);
  }
}

}  // namespace
