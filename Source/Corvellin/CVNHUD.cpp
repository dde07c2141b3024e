// The HUD: the director's fade, title, question, line, prompt, hint and
// letter, laid out in proportion to the canvas height.
#include <algorithm>
#include <vector>

#include "Core/String/StringUtil.h"
#include "Corvellin/CVNDirector.h"
#include "Corvellin/CVNGameMode.h"
#include "Framework/World.h"
#include "Render/Canvas.h"
#include "Render/Font.h"

namespace {

// Paints the director's current state onto the canvas each frame and changes nothing in it.
// DrawHUD finds the director, lays down the fade, then uses State and HideText to decide which
// texts follow, skipping those whose alpha is not above this threshold. DrawCentered and
// DrawLetter both split their text into lines and end in DrawText. Sizes are fractions of the
// canvas height, so the layout scales with the resolution.
constexpr float kVisible = 0.001f;

// Returns at least one piece, and empty pieces are kept: "a\n\nb" gives "a", "" and "b", which
// preserves blank lines.
std::vector<std::string> SplitKeepEmpty(const std::string& text, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(sep, start);
    if (at == std::string::npos) {
      out.push_back(text.substr(start));
      return out;
    }
    out.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

}  // namespace

Class* CVNHUD::StaticClass() {
  static Class* C = ClassBuilder<CVNHUD, HUD>("/Script/Corvellin", "CVNHUD", "Game").Build();
  return C;
}

CVNHUD::CVNHUD() = default;

CVNHUD::~CVNHUD() = default;

// The search runs only while the weak pointer is not valid, so a director that goes away is
// replaced by a new one. If there are several, the last one found is kept.
void CVNHUD::FindDirector() {
  if (Director.IsValid() || GetWorld() == nullptr) return;
  for (CVNDirector* found : GetWorld()->GetActorsOfClass<CVNDirector>()) Director = found;
}

// Uses CanvasPtr unchecked; the callers must have made sure that there is a canvas.
void CVNHUD::DrawText(const std::string& text, float x, float y, float scale, const LinearColor& color, Font* font) {
  CanvasTextItem item(Vector2D(x, y), text, font, color);
  item.Scale = Vector2D(scale, scale);
  CanvasPtr->DrawItem(item);
}

void CVNHUD::DrawCentered(const std::string& text, float y, float scale, const LinearColor& color, Font* font) {
  if (CanvasPtr == nullptr) return;
  // The shadow's alpha follows the text's, so both fade together.
  const LinearColor shadow(0, 0, 0, color.A * 0.45f);
  for (const std::string& line : SplitKeepEmpty(text, '\n')) {
    float w = 0, h = 0;
    CanvasPtr->TextSize(font, line, w, h, scale, scale);
    const float x = CanvasPtr->ClipX / 2 - w / 2;
    DrawText(line, x + 2, y + 2, scale, shadow, font);
    DrawText(line, x, y, scale, color, font);
    // A line measured with no height still advances, by 20 * scale * 1.2, so a blank line keeps
    // its gap.
    y += (h > 0 ? h : 20 * scale) * 1.2f;
  }
}

void CVNHUD::DrawHUD() {
  HUD::DrawHUD();
  FindDirector();
  CVNDirector* director = Director.Get();
  if (director == nullptr || CanvasPtr == nullptr) return;
  const CVNDirector& d = *director;
  const float w = CanvasPtr->ClipX;
  const float h = CanvasPtr->ClipY;
  Font* font = Font::GetLargeFont();

  // Drawn before the texts, so they stay readable over a black screen.
  if (d.FadeAlpha > kVisible) DrawRect(LinearColor(0, 0, 0, d.FadeAlpha), 0, 0, w, h);
  // With HideText set, only state 3 goes on to the texts, and even then without the question.
  // Without it, state 6 shows the fade alone, and states 7 and 8 leave out the prompt and the
  // hint.
  if (d.HideText && d.State != 3) return;
  if (!d.HideText && d.State == 6) return;
  const bool sequence = !d.HideText && (d.State == 7 || d.State == 8);

  if (d.TitleAlpha > kVisible) DrawTitleBlock(d, h);
  if (d.QuestionAlpha > kVisible && !d.HideText) {
    // Counted in characters, so a typed accent is never cut in half.
    const int32_t length = Str::Utf8Length(d.Question);
    // The clamp keeps a count that is negative or beyond the question's length within the text.
    const int32_t n = std::clamp(d.QuestionVisibleChars, 0, length);
    const LinearColor color = d.QuestionStreets ? LinearColor(0.78f, 0.86f, 0.95f, d.QuestionAlpha * 0.85f)
                                                : LinearColor(1, 0.95f, 0.86f, d.QuestionAlpha * 0.88f);
    // At a height of 1080 the scale comes to 1.55.
    DrawCentered(Str::Utf8Left(d.Question, n), 0.83f * h, 0.0014351851f * h, color, font);
  }
  if (d.LineAlpha > kVisible)
    DrawCentered(d.CurrentLine, 0.74f * h, 0.0019444444f * h, LinearColor(1, 1, 1, d.LineAlpha), font);
  if (d.PromptAlpha > kVisible && !sequence) {
    DrawCentered("E    " + d.Prompt, 0.64f * h, 0.0013888889f * h, LinearColor(1, 1, 1, d.PromptAlpha * 0.85f), font);
  }
  if (d.HintAlpha > kVisible && !sequence) {
    DrawText(d.Hint, 0.027777778f * h, h - 0.046296295f * h, 0.0010185185f * h,
             LinearColor(1, 1, 1, d.HintAlpha * 0.7f), font);
  }
  // Last, so that the panel covers the other texts.
  if (!d.LetterText.empty()) DrawLetter(d.LetterText, w, h, font);
}

void CVNHUD::DrawTitleBlock(const CVNDirector& d, float h) {
  Font* font = Font::GetLargeFont();
  DrawCentered("The Veldrane", 0.14f * h, 0.004259259f * h, LinearColor(1, 1, 1, d.TitleAlpha), font);
  DrawCentered("a small house above the weather", 0.27f * h, 0.0017592593f * h,
               LinearColor(1, 1, 1, d.TitleAlpha * 0.85f), font);
  // The lines below belong to state 0 and have fixed alphas instead of following TitleAlpha. Each
  // has its own height, so a missing message doesn't shift the other.
  if (d.State != 0) return;
  DrawCentered("click to arrive", 0.82f * h, 0.0013888889f * h, LinearColor(1, 1, 1, 0.75f), font);
  if (!d.UpdateMessage.empty()) {
    DrawCentered(d.UpdateMessage, 0.89f * h, 0.0012037037f * h, LinearColor(1, 0.93f, 0.7f, 0.9f), font);
  }
  if (!CVNDirector::HardwareMessage.empty()) {
    DrawCentered(CVNDirector::HardwareMessage, 0.93f * h, 0.0012037037f * h, LinearColor(1, 1, 1, 0.8f), font);
  }
}

void CVNHUD::DrawLetter(const std::string& letter, float w, float h, Font* font) {
  // At 1920 by 1080 the panel is 860 by 700, with its corner at (530, 190).
  const float panelW = 0.7962963f * h;
  const float panelH = 0.6481481f * h;
  const float left = (w - panelW) / 2;
  const float top = (h - panelH) / 2;
  DrawRect(LinearColor(0.96f, 0.93f, 0.85f, 1), left, top, panelW, panelH);

  // Each line break becomes a word of its own.
  std::string spaced;
  // "a\nb" becomes "a \n b", so the split at blanks below yields the break as a separate piece.
  for (const char c : letter) {
    if (c == '\n') {
      spaced += " \n ";
    } else {
      spaced += c;
    }
  }
  const float scale = 0.0017592593f * h;
  // At a height of 1080 this is 860 - 120 = 740, a margin of 60 on each side that matches the left
  // offset used for drawing.
  const float limit = panelW - 0.11111111f * h;
  std::string current;
  std::string output;
  for (const std::string& word : SplitKeepEmpty(spaced, ' ')) {
    // Runs of blanks give empty pieces; skipping them leaves a single blank between words.
    if (word.empty()) continue;
    if (word == "\n") {
      // Written even when current is empty, so two breaks in a row leave a blank line.
      output += current + "\n";
      current.clear();
      continue;
    }
    std::string candidate = current;
    if (!candidate.empty()) candidate += ' ';
    candidate += word;
    float cw = 0, ch = 0;
    // The whole candidate line is measured, blanks included, rather than adding up word widths.
    CanvasPtr->TextSize(font, candidate, cw, ch, scale, scale);
    if (cw > limit) {
      output += current + "\n";
      current = word;
    } else {
      current = candidate;
    }
  }
  // The loop writes a line only when a break or an overflow ends it, so the last one is added
  // here.
  output += current;

  const std::vector<std::string> lines = SplitKeepEmpty(output, '\n');
  for (size_t i = 0; i < lines.size(); ++i) {
    DrawText(lines[i], left + 0.0555556f * h, top + 0.06481481f * h + static_cast<float>(i) * 0.062222216f * h, scale,
             LinearColor(0.2f, 0.18f, 0.22f, 1), font);
  }
  DrawCentered("E to fold it back up", top + panelH - 0.06481481f * h, 0.0011111111f * h,
               LinearColor(0.35f, 0.33f, 0.36f, 1), font);
}
