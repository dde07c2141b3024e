// Overdraw of the frame's opaque surfaces, from occlusion queries.
#include "Render/GLOverdrawGauge.h"

#include <algorithm>

#include <epoxy/gl.h>

GLOverdrawGauge::~GLOverdrawGauge() {
  if (Queries[0] != 0) glDeleteQueries(2, Queries);
}

void GLOverdrawGauge::BeginFrame(int pixels) {
  bMeasuring = false;
  if (bPending) {
    GLuint ready = 0;
    glGetQueryObjectuiv(Queries[1], GL_QUERY_RESULT_AVAILABLE, &ready);
    if (ready == 0) return;
    GLuint samples[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
      if (bStarted[k]) glGetQueryObjectuiv(Queries[k], GL_QUERY_RESULT, &samples[k]);
    }
    bPending = false;
    // The sky passes where no surface is, so the rest of the frame is what the surfaces cover.
    const double covered = static_cast<double>(MeasuredPixels) - samples[1];
    Overdraw = covered >= 0.05 * MeasuredPixels ? static_cast<float>(samples[0] / covered) : 0.0f;
    bPrepass = Overdraw >= (bPrepass ? kOff : kOn);
  }
  if (Queries[0] == 0) glGenQueries(2, Queries);
  bMeasuring = true;
  bStarted[0] = bStarted[1] = false;
  Pixels = std::max(pixels, 1);
}

void GLOverdrawGauge::Begin(int which) {
  if (!bMeasuring) return;
  bStarted[which] = true;
  glBeginQuery(GL_SAMPLES_PASSED, Queries[which]);
}

void GLOverdrawGauge::End() {
  if (bMeasuring) glEndQuery(GL_SAMPLES_PASSED);
}

void GLOverdrawGauge::BeginSurfaces() { Begin(0); }

void GLOverdrawGauge::EndSurfaces() { End(); }

void GLOverdrawGauge::BeginSky() { Begin(1); }

void GLOverdrawGauge::EndSky() {
  End();
  if (!bMeasuring) return;
  bMeasuring = false;
  bPending = bStarted[0];
  MeasuredPixels = Pixels;
}
