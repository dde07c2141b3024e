// Sound files: WAV and Ogg decoding and, for anything broken, a silent sound instead of a crash.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "Audio/AudioFile.h"
#include "Audio/AudioMixer.h"
#include "Audio/SoundWave.h"
#include "Core/Misc/Log.h"
#include "OggEncode.h"

namespace {

// Feeds the decoders bytes built in memory: sound WAV and Ogg files, copies with damaged headers,
// and random damage; only the warning test goes through a file on disk. The small builders make
// the good files, and the tests then patch them at fixed offsets, relying on the 44-byte WAV
// header that EncodeWav16 writes. A refused file shows up in three ways: a false return, a silent
// wave and a mixer that starts no voice for it.
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

std::vector<uint8_t> ValidWav() {
  std::vector<float> pcm(1000);
  // A ramp from -0.5 to 0.48 that repeats every 50 samples, so sample 10 is 10/50 - 0.5 = -0.3.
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
  // The fold is an average: (0.25 + 0.75) / 2 = 0.5, where a plain sum would give 1.
  EXPECT_NEAR((*wave.GetSamples())[1], 0.5f, 1e-4);
}

TEST(SoundWave, BrokenFilesAreSilentSounds) {
  std::vector<uint8_t> truncated = ValidWav();
  // The header still promises 2000 bytes of samples but only 1900 follow; such a file is refused,
  // not played short.
  truncated.resize(truncated.size() - 100);
  std::vector<uint8_t> noChannels = ValidWav();
  // Bytes 22 and 23 hold the channel count, byte 34 the bits per sample.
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
  // The fixed seed makes a failing round come back the same on each run.
  std::mt19937 rng(7);
  for (int round = 0; round < 2000; ++round) {
    std::vector<uint8_t> bytes = good;
    // The new length can be 0, which is why the loop below checks for empty before taking a
    // remainder by the size.
    if (round % 4 == 0) bytes.resize(rng() % bytes.size());
    const int flips = 1 + static_cast<int>(rng() % 8);
    for (int k = 0; k < flips && !bytes.empty(); ++k) bytes[rng() % bytes.size()] = static_cast<uint8_t>(rng());
    // Odd rounds get the Ogg signature so that the damage reaches that decoder too; the shortened
    // rounds are all even and stay WAV.
    if (round % 2 == 1 && bytes.size() >= 4) {
      bytes[0] = 'O', bytes[1] = 'g', bytes[2] = 'g', bytes[3] = 'S';
    }
    SoundWave wave;
    wave.LoadFromBytes(bytes);
    // The load result is ignored, as a damaged file may still decode. A NaN fails both
    // comparisons, so this catches it as well.
    for (float v : *wave.GetSamples()) ASSERT_TRUE(v >= -1.0f && v <= 1.0f);
  }
}

// A mono 32-bit float WAV holding the given samples as they are.
std::vector<uint8_t> FloatWav(const std::vector<float>& samples) {
  // Two 16-bit zeros take the room of one float, so the sizes in the header are already right: 8
  // samples reserve 32 bytes.
  std::vector<uint8_t> bytes = AudioFile::EncodeWav16(std::vector<int16_t>(samples.size() * 2), 1, 22050);
  bytes[20] = 3;   // IEEE float
  bytes[34] = 32;  // bits per sample
  bytes[32] = 4;   // block align
  // Copies in the machine's byte order, which fits WAV on a little-endian host.
  std::memcpy(bytes.data() + 44, samples.data(), samples.size() * 4);
  return bytes;
}

std::vector<float> Sine(size_t n, int rate) {
  std::vector<float> pcm(n);
  for (size_t i = 0; i < n; ++i)
    pcm[i] = 0.5f * std::sin(6.2831853f * 440.0f * static_cast<float>(i) / static_cast<float>(rate));
  return pcm;
}

TEST(SoundWave, FloatSamplesComeOutFiniteAndWithinOne) {
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<float> in = {1e30f, -1e30f, inf, -inf, std::nanf(""), 0.25f, 3.0f, -0.5f};
  DecodedSound out;
  ASSERT_TRUE(AudioFile::DecodeWav(FloatWav(in), out));
  ASSERT_EQ(out.Mono.size(), in.size());
  // Finite values beyond the range are clamped to 1 or -1, while infinities and NaN become 0.
  const std::vector<float> want = {1, -1, 0, 0, 0, 0.25f, 1, -0.5f};
  for (size_t i = 0; i < in.size(); ++i) EXPECT_EQ(out.Mono[i], want[i]) << i;
}

TEST(SoundWave, AnOggFileDecodesToItsSound) {
  const std::vector<float> tone = Sine(22050, 44100);
  const std::vector<uint8_t> ogg = EncodeOgg(tone, 44100);
  ASSERT_GT(ogg.size(), 100u);
  SoundWave wave;
  ASSERT_TRUE(wave.LoadFromBytes(ogg));
  EXPECT_EQ(wave.GetSampleRate(), 44100);
  // Vorbis works in whole blocks, so the count matches only if the padding is trimmed by the end
  // position stored in the stream.
  ASSERT_EQ(wave.GetSamples()->size(), tone.size());
  double err = 0, energy = 0;
  for (size_t i = 0; i < tone.size(); ++i) {
    err += std::pow((*wave.GetSamples())[i] - tone[i], 2);
    energy += std::pow(tone[i], 2);
  }
  EXPECT_LT(err / energy, 0.05) << "the decoded sound is the tone that was encoded";

  // Cut or mangled, the same stream is refused or gives a shorter sound, never a crash.
  std::vector<uint8_t> cut(ogg.begin(), ogg.begin() + static_cast<long>(ogg.size() / 3));
  std::vector<uint8_t> headersGone = ogg;
  // Starting at byte 40 keeps the leading signature, so the data still goes to the Ogg decoder.
  for (size_t i = 40; i < 400 && i < headersGone.size(); ++i) headersGone[i] ^= 0x5A;
  for (const std::vector<uint8_t>* bytes : {&cut, &headersGone}) {
    SoundWave broken;
    broken.LoadFromBytes(*bytes);
    EXPECT_LT(broken.GetSamples()->size(), tone.size());
  }
}

TEST(SoundWave, AFileThatCannotBeDecodedIsNamedInOneWarning) {
  // The process id keeps test runs in parallel from sharing a file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("cvn-broken-" + std::to_string(::getpid()) + ".wav");
  // The temporary stream closes at the end of this statement, so the bytes are on disk before
  // LoadFile reads them.
  std::ofstream(file, std::ios::binary) << "RIFF\x10\0\0\0WAVEnot a sound";
  const bool quiet = Log::IsQuiet();
  // A quiet log would leave nothing to capture; the former setting is put back afterwards for the
  // other tests.
  Log::SetQuiet(false);
  testing::internal::CaptureStderr();
  const std::unique_ptr<SoundWave> wave = SoundWave::LoadFile(file.string());
  const std::string said = testing::internal::GetCapturedStderr();
  Log::SetQuiet(quiet);
  std::filesystem::remove(file);
  // LoadFile has to return an object even for a bad file, since it is used here without a null
  // check.
  EXPECT_TRUE(wave->IsSilent());
  EXPECT_NE(said.find(file.string()), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

}  // namespace
