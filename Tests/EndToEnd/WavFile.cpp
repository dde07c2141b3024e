// WAV files of the end-to-end tests.
#include "WavFile.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

// Walks the chunks from byte 12 and remembers the bit depth from "fmt ", so a data chunk that
// comes before it gives an empty result.
std::vector<int16_t> ReadWavSamples(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return {};
  size_t at = 12;
  uint16_t bits = 0;
  while (at + 8 <= bytes.size()) {
    uint32_t size = 0;
    std::memcpy(&size, bytes.data() + at + 4, 4);
    const char* body = bytes.data() + at + 8;
    const size_t available = bytes.size() - at - 8;
    if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && available >= 16) std::memcpy(&bits, body + 14, 2);
    if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
      if (bits != 16) return {};
      // A size beyond the end of the file is cut to the bytes present, and an odd last byte is
      // dropped.
      std::vector<int16_t> samples(std::min<size_t>(size, available) / 2);
      if (!samples.empty()) std::memcpy(samples.data(), body, samples.size() * 2);
      return samples;
    }
    // Chunks are padded to even length: size 5 advances by 14.
    at += 8 + size + (size & 1u);
  }
  return {};
}
