// Naming and writing screenshots.
#include "Render/ScreenshotQueue.h"

#include <cstdio>
#include <filesystem>

#include "Core/Misc/Log.h"
#include "Render/ImageFile.h"
#include "Render/Renderer.h"

// Fixes each shot's path when it is requested and holds it until WriteAll, which reads the frame
// back once and saves the same pixels for all pending shots. WantsSceneOnly lets the caller choose
// the moment for that, before or after the interface is drawn. The queue ends up empty whether or
// not writing succeeds.
void ScreenshotQueue::Request(const std::string& path, bool bShowUI, bool bAddFilenameSuffix) {
  std::string target = path;
  if (bAddFilenameSuffix) {
    const std::filesystem::path p(path);
    const std::string stem = (p.parent_path() / p.stem()).string();
    const std::string ext = p.has_extension() ? p.extension().string() : ".png";
    std::error_code ec;
    for (int n = 0; n < 100000; ++n) {
      char suffix[16];
      std::snprintf(suffix, sizeof(suffix), "_%05d", n);
      target = stem;
      target += suffix;
      target += ext;
      // With "shots/a.png", the first try is "shots/a_00000.png"; if that exists,
      // "shots/a_00001.png" is next.
      if (!std::filesystem::exists(target, ec)) break;
    }
  }
  Pending.push_back({target, bShowUI});
}

bool ScreenshotQueue::WantsSceneOnly() const {
  for (const Shot& s : Pending) {
    if (!s.bShowUI) return true;
  }
  return false;
}

void ScreenshotQueue::WriteAll(Renderer& renderer) {
  if (Pending.empty()) return;
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!renderer.ReadPixels(rgba, w, h)) {
    for (const Shot& s : Pending) Log::Warning("screenshot '%s' skipped: nothing renders", s.Path.c_str());
    Pending.clear();
    return;
  }
  // Alpha is every fourth byte from index 3; forcing it to 255 makes the PNG opaque whatever the
  // frame left there.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  for (const Shot& s : Pending) {
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::path(s.Path).parent_path();
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    if (!ImageFile::SavePng(s.Path, rgba.data(), w, h)) {
      Log::Error("screenshot '%s' could not be written", s.Path.c_str());
    }
  }
  Pending.clear();
}
