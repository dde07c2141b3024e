// Fuzz target: arbitrary bytes as a WAV file, decoded and mixed.
#include <cstdint>
#include <vector>

#include "SoundCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  DecodedSound sound;
  const bool decoded = AudioFile::DecodeWav(bytes, sound);
  Fuzz::CheckSound(decoded, sound);
  return 0;
}
