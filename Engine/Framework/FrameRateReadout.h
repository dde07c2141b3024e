// The frame-rate readout: "stat fps" on the console shows frames per second
// and the frame time in the top right corner, a second "stat fps" hides it.
// Measured in real time between frames, averaged over the last half second.
#pragma once

#include <string>

#include "Core/Misc/Subsystem.h"

class Canvas;
class Engine;

class FrameRateReadout : public Subsystem {
 public:
  explicit FrameRateReadout(Engine* /*owner*/ = nullptr) {}

  void Toggle() { bShown = !bShown; }
  bool IsShown() const { return bShown; }
  // Called as each frame starts drawing.
  void FrameStarted();
  void FrameStartedAt(double realSeconds);
  // The two lines shown, for example "60.0 FPS" and "16.67 ms".
  std::string FpsText() const;
  std::string FrameTimeText() const;
  void Draw(Canvas& canvas) const;

 private:
  bool bShown = false;
  double Last = -1;
  double WindowStart = -1;
  int WindowFrames = 0;
  double FrameSeconds = 0;
};
