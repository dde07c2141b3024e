// Ogg Vorbis bytes of a short mono sound, made with libvorbisenc for the decoder's tests.
#pragma once

#include <cstdint>
#include <vector>

std::vector<uint8_t> EncodeOgg(const std::vector<float>& mono, int sampleRate);
