// Whole-file reading and writing: text decoding by byte-order mark, line splitting,
// and atomic saves (write a temporary beside the target, then rename over it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class EncodingOptions {
  AutoDetect,           // one byte per char when all are ASCII, else FF FE + UTF-16LE
  ForceUTF8,            // EF BB BF + UTF-8
  ForceUTF8WithoutBOM,  // UTF-8 bytes as they are
};

struct FileHelper {
  // Reads and decodes a text file: FF FE is UTF-16LE, FE FF UTF-16BE, anything else UTF-8
  // (a leading EF BB BF is skipped). False when the file is missing or unreadable.
  static bool LoadFileToString(std::string& out, const std::string& path);

  // The decoded text split at CR LF, LF or CR. Empty lines are kept; a final line break
  // does not add an empty last line.
  static bool LoadFileToStringArray(std::vector<std::string>& lines, const std::string& path);

  static bool LoadFileToBytes(std::vector<uint8_t>& out, const std::string& path);

  // Writes the text unchanged in the chosen encoding (nothing appended; empty text gives an
  // empty file). Atomic: the old file stays intact when anything fails. Creates missing parent
  // folders.
  static bool SaveStringToFile(std::string_view text, const std::string& path,
                               EncodingOptions encoding = EncodingOptions::AutoDetect);

  static bool SaveBytesToFile(const void* data, size_t size, const std::string& path);

  // Removes the temporaries that saves of ours left behind in folder and the folders below it
  // when the game was killed mid-save (those of another game still running stay). Returns
  // how many went.
  static size_t RemoveStaleTempFiles(const std::string& folder);

  // Saves flush to the disk before the rename unless this is switched off (the fuzz targets
  // save thousands of scratch files a second and need no durability).
  static void SetSyncOnSave(bool sync);

  // Bytes of a text file to UTF-8. Invalid sequences become U+FFFD, never a failure.
  static std::string DecodeText(const uint8_t* data, size_t size);

  // UTF-8 text to the bytes of a file in the given encoding, mark included.
  static std::vector<uint8_t> EncodeText(std::string_view text, EncodingOptions encoding);

  static std::vector<std::string> SplitLines(std::string_view text);
};
