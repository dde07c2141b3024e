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
    // The sky's query ends last: once it has its answer, so has the surfaces'.
    GLuint ready = 0;
    glGetQueryObjectuiv(Queries[1], GL_QUERY_RESULT_AVAILABLE, &ready);
    if (ready == 0) return;
    GLuint surfaces = 0, sky = 0;
    glGetQueryObjectuiv(Queries[0], GL_QUERY_RESULT, &surfaces);
    glGetQueryObjectuiv(Queries[1], GL_QUERY_RESULT, &sky);
    bPending = false;
    // The sky passes where no surface is, so the rest of the frame is what the surfaces cover.
    const double covered = static_cast<double>(Pixels) - sky;
    Overdraw = covered >= 0.05 * Pixels ? static_cast<float>(surfaces / covered) : 0.0f;
    bPrepass = Overdraw >= (bPrepass ? kOff : kOn);
  }
  if (Queries[0] == 0) glGenQueries(2, Queries);
  bMeasuring = true;
  bSurfacesMeasured = false;
  Pixels = std::max(pixels, 1);
}

void GLOverdrawGauge::BeginSurfaces() {
  if (!bMeasuring) return;
  bSurfacesMeasured = true;
  glBeginQuery(GL_SAMPLES_PASSED, Queries[0]);
}

void GLOverdrawGauge::EndSurfaces() {
  if (bMeasuring) glEndQuery(GL_SAMPLES_PASSED);
}

void GLOverdrawGauge::BeginSky() {
  if (bMeasuring && bSurfacesMeasured) glBeginQuery(GL_SAMPLES_PASSED, Queries[1]);
}

void GLOverdrawGauge::EndSky() {
  if (!bMeasuring || !bSurfacesMeasured) return;
  glEndQuery(GL_SAMPLES_PASSED);
  bMeasuring = false;
  bPending = true;
}
