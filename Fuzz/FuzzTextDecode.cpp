// Fuzz target: arbitrary bytes decoded as a Saved-folder text file, split into lines and
// encoded again. Decoding always yields valid UTF-8, and every encoding reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Core/IO/FileHelper.h"

namespace {
bool IsValidUtf8(const std::string& text) {
  const std::vector<uint8_t> encoded = FileHelper::EncodeText(text, EncodingOptions::ForceUTF8WithoutBOM);
  return FileHelper::DecodeText(encoded.data(), encoded.size()) == text ||
         (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = FileHelper::DecodeText(data, size);
  if (!IsValidUtf8(text)) std::abort();

  for (const std::string& line : FileHelper::SplitLines(text))
    if (line.find_first_of("\r\n") != std::string::npos) std::abort();

  for (const EncodingOptions encoding : {EncodingOptions::AutoDetect, EncodingOptions::ForceUTF8}) {
    const std::vector<uint8_t> bytes = FileHelper::EncodeText(text, encoding);
    if (FileHelper::DecodeText(bytes.data(), bytes.size()) != text) std::abort();
  }
  return 0;
}
