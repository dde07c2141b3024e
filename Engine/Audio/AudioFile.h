// Reading and writing sound files: PCM WAV (8, 16, 24 or 32 bit, or float) and Ogg Vorbis
// decoded to mono floats, and 16-bit WAV written from interleaved floats.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DecodedSound {
  int SampleRate = 0;
  std::vector<float> Mono;  // channels averaged, in [-1, 1]
};

class AudioFile {
 public:
  // False for anything that is not a whole, well-formed file (out is then left empty).
  static bool DecodeWav(const std::vector<uint8_t>& bytes, DecodedSound& out);
  static bool DecodeOgg(const std::vector<uint8_t>& bytes, DecodedSound& out);
  // Picks the decoder by the file's magic bytes.
  static bool Decode(const std::vector<uint8_t>& bytes, DecodedSound& out);
  // 16-bit PCM WAV bytes from interleaved samples (clamped to [-1, 1]).
  static std::vector<uint8_t> EncodeWav16(const std::vector<float>& interleaved, int channels, int sampleRate);
  static std::vector<uint8_t> EncodeWav16(const std::vector<int16_t>& interleaved, int channels, int sampleRate);
  // The 16-bit value a float sample is written as.
  static int16_t ToPcm16(float v);
};
