// Picture decoding through libpng and libjpeg-turbo, PNG writing through stb_image_write.
#include "Render/ImageFile.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>
#include <stb_image_write.h>

#include "Core/IO/FileHelper.h"

namespace {

// The size is tested first so that the comparison never reads past a short buffer.
bool IsPng(const uint8_t* data, size_t size) {
  static const uint8_t kMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return size >= 8 && std::memcmp(data, kMagic, 8) == 0;
}

bool IsJpeg(const uint8_t* data, size_t size) {
  return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool FitsLimit(int64_t w, int64_t h, int64_t maxPixels) { return w > 0 && h > 0 && w * h <= maxPixels; }

bool DecodePng(const uint8_t* data, size_t size, int64_t maxPixels, DecodedImage& out) {
  png_image image;
  std::memset(&image, 0, sizeof(image));
  // libpng's simplified reader requires a zeroed structure with the version filled in.
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, data, size) == 0) return false;
  // Only the header has been read so far, so an oversized picture costs no pixel buffer.
  if (!FitsLimit(image.width, image.height, maxPixels)) {
    png_image_free(&image);
    return false;
  }
  // Makes libpng convert palette, grey and 16-bit pictures to four 8-bit channels. It must precede
  // PNG_IMAGE_SIZE, which works from the format.
  image.format = PNG_FORMAT_RGBA;
  out.Rgba.resize(PNG_IMAGE_SIZE(image));
  // No background is needed because alpha is kept, and a stride of 0 means tightly packed rows
  // from the top.
  if (png_image_finish_read(&image, nullptr, out.Rgba.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return false;
  }
  out.Width = static_cast<int32_t>(image.width);
  out.Height = static_cast<int32_t>(image.height);
  return true;
}

// libjpeg reports errors by calling error_exit, which must not return: it jumps back to
// the decoder below. Only plain C structures live between the jump and its target.
struct JpegError {
  // Must stay the first member: JpegFail casts the pointer to this manager back to the whole
  // JpegError.
  jpeg_error_mgr Manager;
  std::jmp_buf Jump;
};

void JpegFail(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->Jump, 1); }
// This and JpegNoOutput replace the library's defaults, which would print to stderr.
void JpegQuiet(j_common_ptr, int) {}
void JpegNoOutput(j_common_ptr) {}

// A progressive file can hold thousands of tiny scans that each redo the whole picture.
constexpr int kMaxJpegScans = 500;
// Called by libjpeg as it works; scan 501 ends the decode through the same jump as any other
// error.
void JpegProgress(j_common_ptr cinfo) {
  if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxJpegScans) {
    JpegFail(cinfo);
  }
}

bool DecodeJpeg(const uint8_t* data, size_t size, int64_t maxPixels, DecodedImage& out) {
  jpeg_decompress_struct cinfo;
  JpegError error;
  jpeg_progress_mgr progress;
  // Zeroed so that the destroy call after an early failure finds nothing to free.
  std::memset(&cinfo, 0, sizeof(cinfo));
  cinfo.err = jpeg_std_error(&error.Manager);
  error.Manager.error_exit = JpegFail;
  error.Manager.emit_message = JpegQuiet;
  error.Manager.output_message = JpegNoOutput;
  progress.progress_monitor = JpegProgress;
  // Returns 0 when armed and 1 when JpegFail jumps back, so it has to come before the first call
  // that can fail.
  if (setjmp(error.Jump) != 0) {
    jpeg_destroy_decompress(&cinfo);
    out.Rgba.clear();
    return false;
  }
  jpeg_create_decompress(&cinfo);
  // Set after creation, which clears the structure except for its error manager.
  cinfo.progress = &progress;
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK ||
      !FitsLimit(cinfo.image_width, cinfo.image_height, maxPixels)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  // Reading the header chooses a default output space, so this override has to follow it and
  // precede the start. The library fills alpha with 255.
  cinfo.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&cinfo);
  const size_t stride = static_cast<size_t>(cinfo.output_width) * 4;
  out.Rgba.resize(stride * cinfo.output_height);
  while (cinfo.output_scanline < cinfo.output_height) {
    // jpeg_read_scanlines advances output_scanline, so the row address is worked out afresh each
    // round.
    JSAMPROW row = out.Rgba.data() + static_cast<size_t>(cinfo.output_scanline) * stride;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  out.Width = static_cast<int32_t>(cinfo.output_width);
  out.Height = static_cast<int32_t>(cinfo.output_height);
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

// The PNG writer hands over its output through this callback; context is the vector that EncodePng
// passed.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool ImageFile::Decode(const uint8_t* data, size_t size, int64_t maxPixels, DecodedImage& out) {
  out = DecodedImage{};
  if (data == nullptr) return false;
  bool ok = false;
  if (IsPng(data, size))
    ok = DecodePng(data, size, maxPixels, out);
  else if (IsJpeg(data, size))
    ok = DecodeJpeg(data, size, maxPixels, out);
  // A decoder can fail after sizing the pixel buffer, so the partial result is dropped here.
  if (!ok) out = DecodedImage{};
  return ok;
}

bool ImageFile::Decode(const std::vector<uint8_t>& bytes, int64_t maxPixels, DecodedImage& out) {
  return Decode(bytes.data(), bytes.size(), maxPixels, out);
}

std::vector<uint8_t> ImageFile::EncodePng(const uint8_t* rgba, int32_t width, int32_t height) {
  std::vector<uint8_t> out;
  if (rgba == nullptr || width <= 0 || height <= 0) return out;
  // The last argument is the row stride in bytes: four per pixel, with no padding.
  if (stbi_write_png_to_func(AppendBytes, &out, width, height, 4, rgba, width * 4) == 0) out.clear();
  return out;
}

bool ImageFile::SavePng(const std::string& path, const uint8_t* rgba, int32_t width, int32_t height) {
  const std::vector<uint8_t> bytes = EncodePng(rgba, width, height);
  // A failed encode stops before the save, leaving a file already at path untouched.
  return !bytes.empty() && FileHelper::SaveBytesToFile(bytes.data(), bytes.size(), path);
}
