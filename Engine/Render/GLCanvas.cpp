// The GL canvas: rectangles, text and textures batched into quads, drawn
// over the frame when it is flushed.
#include "Render/Font.h"
#include "Render/GLRendererImpl.h"

// Canvas calls only queue work: Quad appends six vertices per quad to one CPU-side list and opens
// a new batch whenever the mode or texture differs from the last batch, so quads are painted in
// call order. DrawRect, DrawItem and DrawTexture feed it with modes 0, 1 and 2. FlushCanvas
// uploads the list once, draws each batch as a range of it and empties both lists for the next
// round.
void GLRenderer::Impl::Quad(int mode, GLuint texture, float x0, float y0, float x1, float y1, float u0, float v0,
                            float u1, float v1, const LinearColor& c) {
  if (Batches.empty() || Batches.back().Mode != mode || Batches.back().Texture != texture) {
    // First is the vertex count before this quad goes in, so the batch must be opened ahead of the
    // insertion: with 12 vertices queued, it starts at 12.
    Batches.push_back({mode, texture, CanvasVerts.size(), 0});
  }
  const CanvasVertex a{x0, y0, u0, v0, c.R, c.G, c.B, c.A}, b{x1, y0, u1, v0, c.R, c.G, c.B, c.A},
      d{x1, y1, u1, v1, c.R, c.G, c.B, c.A}, e{x0, y1, u0, v1, c.R, c.G, c.B, c.A};
  CanvasVerts.insert(CanvasVerts.end(), {a, b, d, a, d, e});
  Batches.back().Count += 6;
}

void GLCanvas::DrawRect(const LinearColor& color, float x, float y, float width, float height) {
  Owner->Quad(0, 0, x, y, x + width, y + height, 0, 0, 0, 0, color);
}

void GLCanvas::DrawItem(const CanvasTextItem& item) {
  if (item.TextFont == nullptr || !item.TextFont->IsLoaded()) return;
  std::vector<FontGlyphQuad> quads;
  item.TextFont->LayoutText(item.Text, static_cast<float>(item.Scale.X), static_cast<float>(item.Scale.Y), quads);
  // One texture serves the whole string, so its glyphs join a single batch.
  const GLuint tex = Owner->FontTexture(item.TextFont);
  const auto x = static_cast<float>(item.Position.X), y = static_cast<float>(item.Position.Y);
  for (const FontGlyphQuad& q : quads) {
    Owner->Quad(1, tex, x + q.X0, y + q.Y0, x + q.X1, y + q.Y1, q.U0, q.V0, q.U1, q.V1, item.Color);
  }
}

void GLCanvas::DrawTexture(Texture* texture, float x, float y, float width, float height, const LinearColor& tint) {
  const GLuint tex = Owner->TextureOf(texture);
  if (tex == 0) return;
  Owner->Quad(2, tex, x, y, x + width, y + height, 0, 0, 1, 1, tint);
}

Canvas& GLRenderer::GetCanvas() { return Data->CanvasObj; }

void GLRenderer::FlushCanvas() {
  Impl& d = *Data;
  // With nothing queued, the framebuffer binding and GL state stay untouched.
  if (d.CanvasVerts.empty()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, d.Fbo);
  glViewport(0, 0, Width, Height);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0 leaves 0.5, where the
  // colour factors would leave 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(d.CanvasProgram);
  glUniform2f(glGetUniformLocation(d.CanvasProgram, "uSize"), static_cast<float>(Width), static_cast<float>(Height));
  glUniform1i(glGetUniformLocation(d.CanvasProgram, "uTex"), 0);
  const GLint mode = glGetUniformLocation(d.CanvasProgram, "uMode");
  glBindVertexArray(d.CanvasVao);
  glBindBuffer(GL_ARRAY_BUFFER, d.CanvasVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.CanvasVerts.size() * sizeof(CanvasVertex)),
               d.CanvasVerts.data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  for (const CanvasBatch& b : d.Batches) {
    glUniform1i(mode, b.Mode);
    glBindTexture(GL_TEXTURE_2D, b.Texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.First), static_cast<GLsizei>(b.Count));
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  d.CanvasVerts.clear();
  d.Batches.clear();
}
