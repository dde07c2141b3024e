// Reading back the WAV recordings the program writes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

// The 16-bit samples of a PCM WAV file's data chunk; empty when it is no such file.
std::vector<int16_t> ReadWavSamples(const std::filesystem::path& path);
