// Screenshots asked for during a frame, written as PNG files from the frame's
// pixels when it is drawn: those without the interface before the 2D layer
// goes over the scene, the others after it.
#pragma once

#include <string>
#include <vector>

class Renderer;

class ScreenshotQueue {
 public:
  // With bAddFilenameSuffix a number is added to the name so earlier shots are kept.
  void Request(const std::string& path, bool bShowUI, bool bAddFilenameSuffix);
  bool HasPending() const { return !Pending.empty(); }
  // Whether some pending shot leaves the interface out (so all are written before it).
  bool WantsSceneOnly() const;
  // Writes every pending shot from the renderer's frame; a renderer with no pixels (headless)
  // writes none and says so once per shot.
  void WriteAll(Renderer& renderer);

 private:
  struct Shot {
    std::string Path;
    bool bShowUI = true;
  };
  std::vector<Shot> Pending;
};
