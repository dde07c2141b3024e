// Reading and writing sound files: PCM WAV and Ogg Vorbis in, 16-bit WAV out.
#include "Audio/AudioFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <vorbis/vorbisfile.h>

namespace {

// Turns sound file bytes held in memory into mono float samples, and interleaved samples back into
// the bytes of a 16-bit WAV. Decode looks at the first four bytes and hands Ogg data to DecodeOgg
// and anything else to DecodeWav; both reset the output first, then average the channels of each
// frame and pass the result through SafeSample. On the Ogg path libvorbisfile pulls its bytes from
// a MemoryStream through callbacks, so the input vector must stay alive and unchanged until the
// decode ends. Nothing is kept between calls.
uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

// Every decoded sample is finite and within [-1, 1]: a file may hold anything.
float SafeSample(double v) {
  // This test must come before the clamp, because std::clamp hands NaN back unchanged. An infinity
  // also becomes silence, not full scale.
  if (!std::isfinite(v)) return 0.0f;
  return static_cast<float>(std::clamp(v, -1.0, 1.0));
}

// An Ogg stream read from memory by libvorbisfile.
struct MemoryStream {
  // Borrowed from the caller's byte vector, never freed here.
  const uint8_t* Data = nullptr;
  size_t Size = 0;
  // Stays between 0 and Size; ReadStream depends on this, as its unsigned Size - Pos would
  // otherwise wrap.
  size_t Pos = 0;
};

// Follows fread: copies whole items only and returns their number, 0 at the end. With 10 bytes
// left, a size of 4 and a count of 5, it copies 8 bytes and returns 2.
size_t ReadStream(void* ptr, size_t size, size_t count, void* source) {
  auto* s = static_cast<MemoryStream*>(source);
  if (size == 0) return 0;
  const size_t n = std::min(count, (s->Size - s->Pos) / size);
  std::memcpy(ptr, s->Data + s->Pos, n * size);
  s->Pos += n * size;
  return n;
}

// Follows fseek: 0 on success, -1 with the position untouched when the target lies outside the
// data. Landing exactly on Size is allowed, since libvorbisfile seeks to the end to learn the
// length.
int SeekStream(void* source, ogg_int64_t offset, int whence) {
  auto* s = static_cast<MemoryStream*>(source);
  const ogg_int64_t base =
      whence == SEEK_SET ? 0
                         : (whence == SEEK_CUR ? static_cast<ogg_int64_t>(s->Pos) : static_cast<ogg_int64_t>(s->Size));
  const ogg_int64_t to = base + offset;
  if (to < 0 || to > static_cast<ogg_int64_t>(s->Size)) return -1;
  s->Pos = static_cast<size_t>(to);
  return 0;
}

long TellStream(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->Pos); }

// About 23 minutes at 48 kHz: a small damaged file can never claim unbounded memory.
constexpr size_t kMaxOggFrames = size_t{1} << 26;

// DecodeWav must have checked the bit depth first, as any integer depth not listed is read as 32
// bits. The float cases copy with memcpy because p may be unaligned.
float ReadSample(const uint8_t* p, int bits, bool isFloat) {
  if (isFloat) {
    if (bits == 32) {
      float f;
      std::memcpy(&f, p, 4);
      return SafeSample(f);
    }
    double d;
    std::memcpy(&d, p, 8);
    return SafeSample(d);
  }
  switch (bits) {
    case 8:
      // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1 and 255 gives about 0.992.
      return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    case 16:
      return static_cast<float>(static_cast<int16_t>(ReadU16(p))) / 32768.0f;
    case 24: {
      // The three bytes go into the top of the word so that their sign bit lands in bit 31; the
      // shift back down then extends the sign. Bytes FF FF FF become -1, not 16777215.
      int32_t v = static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                                       static_cast<uint32_t>(p[2]) << 24);
      return static_cast<float>(v >> 8) / 8388608.0f;
    }
    default:
      return static_cast<float>(static_cast<int32_t>(ReadU32(p))) / 2147483648.0f;
  }
}

}  // namespace

bool AudioFile::DecodeWav(const std::vector<uint8_t>& bytes, DecodedSound& out) {
  out = DecodedSound{};
  const size_t n = bytes.size();
  if (n < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return false;
  }
  int channels = 0, rate = 0, bits = 0, format = 0;
  bool haveFmt = false;
  size_t pos = 12;
  // Walks the chunks until the first "data" chunk, which decides the result. A "fmt " chunk must
  // come before it; chunks of other kinds are skipped.
  while (pos + 8 <= n) {
    const uint8_t* chunk = bytes.data() + pos;
    const uint32_t size = ReadU32(chunk + 4);
    const size_t body = pos + 8;
    // Compared with the bytes left instead of adding size to body, so a huge size cannot overflow
    // the sum.
    if (size > n - body) return false;  // truncated chunk
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      format = ReadU16(chunk + 8);
      channels = ReadU16(chunk + 10);
      rate = static_cast<int>(ReadU32(chunk + 12));
      bits = ReadU16(chunk + 22);
      // The extensible format keeps its real code in the first two bytes of the sub-format GUID,
      // 24 bytes into the chunk's body.
      if (format == 0xFFFE && size >= 40) format = ReadU16(chunk + 32);
      haveFmt = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      const bool isFloat = format == 3;
      const bool okBits = isFloat ? (bits == 32 || bits == 64) : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
      if (!haveFmt || (format != 1 && format != 3) || !okBits || channels < 1 || channels > 8 || rate < 1000 ||
          rate > 384000) {
        return false;
      }
      const size_t frameBytes = static_cast<size_t>(channels) * static_cast<size_t>(bits / 8);
      // An incomplete last frame is dropped: 10 bytes of 16-bit stereo hold 2 frames of 4 bytes,
      // and 2 bytes are ignored.
      const size_t frames = size / frameBytes;
      out.SampleRate = rate;
      out.Mono.resize(frames);
      const uint8_t* p = bytes.data() + body;
      for (size_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < channels; ++c)
          sum += ReadSample(p + f * frameBytes + static_cast<size_t>(c) * (bits / 8), bits, isFloat);
        out.Mono[f] = SafeSample(sum / static_cast<float>(channels));
      }
      return true;
    }
    // RIFF pads odd chunks to an even length, so a body of 5 bytes takes up 6.
    pos = body + size + (size & 1u);
  }
  return false;
}

bool AudioFile::DecodeOgg(const std::vector<uint8_t>& bytes, DecodedSound& out) {
  out = DecodedSound{};
  if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0) return false;
  MemoryStream stream{bytes.data(), bytes.size(), 0};
  // No close callback, because the stream owns nothing to release.
  const ov_callbacks callbacks{ReadStream, SeekStream, nullptr, TellStream};
  OggVorbis_File vf;
  if (ov_open_callbacks(&stream, &vf, nullptr, 0, callbacks) != 0) return false;
  const vorbis_info* info = ov_info(&vf, -1);
  bool ok = info != nullptr && info->channels >= 1 && info->rate >= 1000 && info->rate <= 384000;
  int section = 0;
  while (ok) {
    float** pcm = nullptr;
    // Gives up to 4096 frames per call, one array per channel. Zero is the end, and a negative
    // value reports a gap or damage, which fails the whole decode.
    const long frames = ov_read_float(&vf, &pcm, 4096, &section);
    if (frames == 0) break;  // end of the stream
    if (frames < 0 || out.Mono.size() + static_cast<size_t>(frames) > kMaxOggFrames) {
      ok = false;
      break;
    }
    // A chained stream may change its channel count between links.
    const vorbis_info* now = ov_info(&vf, -1);
    const int channels = now != nullptr ? now->channels : 0;
    if (channels < 1) {
      ok = false;
      break;
    }
    for (long f = 0; f < frames; ++f) {
      double sum = 0;
      for (int c = 0; c < channels; ++c) sum += pcm[c][f];
      out.Mono.push_back(SafeSample(sum / channels));
    }
  }
  // Must run before ov_clear, which frees what info points to.
  if (ok && !out.Mono.empty()) out.SampleRate = static_cast<int>(info->rate);
  ov_clear(&vf);
  if (!ok || out.Mono.empty()) {
    out = DecodedSound{};
    return false;
  }
  return true;
}

bool AudioFile::Decode(const std::vector<uint8_t>& bytes, DecodedSound& out) {
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return DecodeOgg(bytes, out);
  return DecodeWav(bytes, out);
}

int16_t AudioFile::ToPcm16(float v) {
  // Only NaN differs from itself. It would pass both comparisons below and give lrint a value with
  // no integer result.
  if (!(v == v)) v = 0;
  const float c = v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
  // Scaling by 32767 keeps both ends in range: 1 gives 32767 and -1 gives -32767, so -32768 is
  // never written.
  return static_cast<int16_t>(std::lrint(c * 32767.0f));
}

std::vector<uint8_t> AudioFile::EncodeWav16(const std::vector<float>& interleaved, int channels, int sampleRate) {
  std::vector<int16_t> pcm(interleaved.size());
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = ToPcm16(interleaved[i]);
  return EncodeWav16(pcm, channels, sampleRate);
}

// Writes the RIFF header field by field, so the order of the calls is the file layout. The 36
// counts the header bytes after the RIFF size field: 4 for "WAVE", 24 for the format chunk and 8
// for the data chunk's header. For 48000 Hz stereo the byte rate is 192000 and the frame size 4.
// Two-byte samples keep the data even, so no padding is needed.
std::vector<uint8_t> AudioFile::EncodeWav16(const std::vector<int16_t>& interleaved, int channels, int sampleRate) {
  std::vector<uint8_t> out;
  const auto dataBytes = static_cast<uint32_t>(interleaved.size() * 2);
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  PutU32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, 1);
  PutU16(out, static_cast<uint16_t>(channels));
  PutU32(out, static_cast<uint32_t>(sampleRate));
  PutU32(out, static_cast<uint32_t>(sampleRate * channels * 2));
  PutU16(out, static_cast<uint16_t>(channels * 2));
  PutU16(out, 16);
  PutTag(out, "data");
  PutU32(out, dataBytes);
  for (int16_t v : interleaved) PutU16(out, static_cast<uint16_t>(v));
  return out;
}
