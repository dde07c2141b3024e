// Ogg Vorbis bytes of a short mono sound, made with libvorbisenc.
#include "OggEncode.h"

#include <cstring>

#include <vorbis/vorbisenc.h>

namespace {
// Turns samples into Ogg bytes in stages: PCM goes in by blocks of up to 1024, the encoder gives
// packets, libogg gathers these into pages, and AppendPage copies each page to the output. The
// copy is made at once because a page only points into the stream's buffers, which later calls
// reuse. A write of zero samples marks the end of the input.
void AppendPage(std::vector<uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}
}  // namespace

// Returns an empty vector if the encoder refuses the settings, for instance the sample rate.
std::vector<uint8_t> EncodeOgg(const std::vector<float>& mono, int sampleRate) {
  std::vector<uint8_t> out;
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 1, sampleRate, 0.4f) != 0) return out;
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);
  ogg_packet header, commentPacket, codebook;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebook);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentPacket);
  ogg_stream_packetin(&stream, &codebook);
  // Flushing closes the header pages early, since Vorbis wants audio to begin on a fresh page.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) AppendPage(out, page);
  size_t pos = 0;
  bool eos = false;
  while (!eos) {
    // n never passes what is left, so the subtraction can't wrap; 22050 samples make 21 full
    // blocks and one of 546.
    const size_t n = std::min<size_t>(1024, mono.size() - pos);
    if (n == 0) {
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      std::memcpy(buffer[0], mono.data() + pos, n * sizeof(float));
      vorbis_analysis_wrote(&dsp, static_cast<int>(n));
      pos += n;
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          AppendPage(out, page);
          if (ogg_page_eos(&page) != 0) eos = true;
        }
      }
    }
    // Ends the loop even when no page carried the end flag.
    if (n == 0 && !eos) {
      while (ogg_stream_flush(&stream, &page) != 0) AppendPage(out, page);
      eos = true;
    }
  }
  // The info goes last because the encoder state refers to it.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}
