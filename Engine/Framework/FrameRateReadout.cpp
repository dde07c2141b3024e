// Measuring and drawing the frame rate.
#include "Framework/FrameRateReadout.h"

#include "Core/Misc/PlatformTime.h"
#include "Core/String/StringUtil.h"
#include "Render/Canvas.h"
#include "Render/Font.h"

// Averages the real time between frame starts over windows of at least half a second and draws the
// result as two right-aligned lines. FrameStartedAt takes the time as an argument, so the
// averaging can run without the clock.
void FrameRateReadout::FrameStarted() { FrameStartedAt(PlatformTime::Seconds()); }

void FrameRateReadout::FrameStartedAt(double realSeconds) {
  // The first call only opens the window, as one time stamp does not yet measure a frame.
  if (Last < 0) {
    Last = WindowStart = realSeconds;
    return;
  }
  Last = realSeconds;
  ++WindowFrames;
  const double span = realSeconds - WindowStart;
  if (span >= 0.5) {
    // 30 frames in 0.5 s give 0.01667 s, shown as 60.0 FPS and 16.67 ms.
    FrameSeconds = span / WindowFrames;
    WindowStart = realSeconds;
    WindowFrames = 0;
  }
}

std::string FrameRateReadout::FpsText() const {
  return Str::Printf("%.1f FPS", FrameSeconds > 0 ? 1.0 / FrameSeconds : 0.0);
}

std::string FrameRateReadout::FrameTimeText() const { return Str::Printf("%.2f ms", FrameSeconds * 1000.0); }

void FrameRateReadout::Draw(Canvas& canvas) const {
  if (!bShown) return;
  Font* font = Font::GetDefaultFont("Regular", 16);
  const LinearColor shadow(0, 0, 0, 0.6f), text(0.55f, 1.0f, 0.55f, 1);
  float y = 8;
  for (const std::string& line : {FpsText(), FrameTimeText()}) {
    float w = 0, h = 0;
    canvas.TextSize(font, line, w, h);
    const float x = canvas.ClipX - w - 12;
    canvas.DrawItem(CanvasTextItem(Vector2D(x + 1, y + 1), line, font, shadow));
    canvas.DrawItem(CanvasTextItem(Vector2D(x, y), line, font, text));
    y += h > 0 ? h + 2 : 20;
  }
}
