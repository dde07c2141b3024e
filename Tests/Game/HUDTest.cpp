// The HUD's layout on the recording canvas: positions and scales at 1080p,
// the letter's wrapping, the state gates and the choice of director.
#include <gtest/gtest.h>

#include "Corvellin/CVNDirector.h"
#include "Corvellin/CVNGameMode.h"
#include "Framework/PlayerController.h"
#include "Render/Font.h"
#include "Render/NullCanvas.h"
#include "TestWorld.h"

namespace {

// Each test sets fields on the level's director, draws the overlay and checks the calls that a
// 1920 by 1080 NullCanvas recorded. Quiet first switches the texts off, so what is found comes
// from the test's own values. Draw empties and returns the same canvas each time, so its results
// should be read before the next Draw. Shadowed text is recorded twice, the shadow first and two
// pixels right and down, which is why positions taken from FindText often carry a + 2.
class HUDTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World.Load("/Game/Tests/HUDTest", R"({"actors": []})");
    // The level lists no actors, so this director was added when play started. If it is missing,
    // the failed assertion ends SetUp before Quiet uses the pointer, and the test body is skipped.
    Director = World.Find<CVNDirector>();
    ASSERT_NE(Director, nullptr);
    Quiet(*Director);
  }
  // Everything off, so each test switches on only what it looks at.
  static void Quiet(CVNDirector& d) {
    // State 1 is the walking row of StateGates, which lets the title, line, prompt, hint and
    // letter through while HideText is false.
    d.State = 1;
    d.FadeAlpha = 0;
    d.TitleAlpha = 0;
    d.LineAlpha = 0;
    d.PromptAlpha = 0;
    d.HintAlpha = 0;
    d.QuestionAlpha = 0;
    d.LetterText.clear();
    d.HideText = false;
  }
  NullCanvas& Draw() {
    // Without this, texts from an earlier draw would still be found by the tests that draw in a
    // loop.
    Canvas.Clear();
    World.GetEngine().DrawOverlay(Canvas);
    return Canvas;
  }
  // Horizontal centre of a recorded text.
  static float CentreX(const CanvasCall& c) { return c.X + c.Width / 2; }

  TestWorld World;
  CVNDirector* Director = nullptr;
  NullCanvas Canvas{1920, 1080};
};

TEST_F(HUDTest, GameModeGivesTheCVNHUD) {
  PlayerController* pc = World.GetPlayerController();
  ASSERT_NE(pc, nullptr);
  EXPECT_NE(dynamic_cast<CVNHUD*>(pc->GetHUD()), nullptr);
}

TEST_F(HUDTest, LayoutAt1080p) {
  Director->State = 0;
  Director->TitleAlpha = 1;
  Director->PromptAlpha = 1;
  Director->Prompt = "open the mailbox";
  Director->HintAlpha = 1;
  Director->Hint = "E to sit";
  const NullCanvas& c = Draw();

  const CanvasCall* title = c.FindText("The Veldrane");
  ASSERT_NE(title, nullptr);
  // The first draw is the shadow, offset by two pixels.
  EXPECT_FLOAT_EQ(title->Y, 151.2f + 2);
  const auto texts = c.Texts();
  const CanvasCall* titleMain = nullptr;
  // Shadow and main text have the same words, so the full red channel is what picks out the main
  // one.
  for (const CanvasCall* t : texts) {
    if (t->Text == "The Veldrane" && t->Color.R == 1) titleMain = t;
  }
  ASSERT_NE(titleMain, nullptr);
  // 151.2 is 0.14 of the 1080 height.
  EXPECT_NEAR(titleMain->Y, 151.2f, 1e-3);
  EXPECT_NEAR(titleMain->ScaleX, 4.6f, 1e-4);
  EXPECT_NEAR(titleMain->ScaleY, 4.6f, 1e-4);
  // A text of zero width placed at 960 would pass the centre check below, so the width is checked
  // first.
  EXPECT_GT(titleMain->Width, 100);
  EXPECT_NEAR(CentreX(*titleMain), 960, 1e-2);
  EXPECT_FLOAT_EQ(title->X, titleMain->X + 2);
  EXPECT_NEAR(title->Color.A, 0.45f, 1e-6);

  ASSERT_NE(c.FindText("a small house above the weather"), nullptr);
  ASSERT_NE(c.FindText("click to arrive"), nullptr);
  EXPECT_NEAR(c.FindText("click to arrive")->Y, 0.82f * 1080 + 2, 1e-3);

  // The HUD puts the key and four spaces before the director's prompt, while the hint below is
  // drawn as it stands.
  const CanvasCall* prompt = c.FindText("E    open the mailbox");
  ASSERT_NE(prompt, nullptr);
  // 691.2 is 0.64 of 1080, plus the shadow's two pixels.
  EXPECT_NEAR(prompt->Y, 691.2f + 2, 1e-3);
  EXPECT_NEAR(prompt->ScaleX, 1.5f, 1e-4);

  const CanvasCall* hint = c.FindText("E to sit");
  ASSERT_NE(hint, nullptr);
  EXPECT_NEAR(hint->X, 30, 1e-3);
  // 50 pixels above the bottom edge. No + 2 here, since this text has no shadow.
  EXPECT_NEAR(hint->Y, 1030, 1e-3);
  EXPECT_NEAR(hint->ScaleX, 1.1f, 1e-4);
  EXPECT_NEAR(hint->Color.A, 0.7f, 1e-6);
  int hintDraws = 0;
  for (const CanvasCall* t : texts) hintDraws += t->Text == "E to sit" ? 1 : 0;
  EXPECT_EQ(hintDraws, 1) << "the hint has no shadow";
}

TEST_F(HUDTest, LetterPanelAndFooterAt1080p) {
  Director->State = 3;
  Director->LetterText = "No stamp. No return address.";
  const NullCanvas& c = Draw();
  ASSERT_FALSE(c.Calls.empty());
  // The panel has to be the first call so that the letter lies on top of it. It is 860 by 700 and
  // centred: (530 + 1390) / 2 = 960 and (190 + 890) / 2 = 540.
  const CanvasCall& panel = c.Calls.front();
  ASSERT_EQ(panel.CallKind, CanvasCall::Kind::Rect);
  EXPECT_NEAR(panel.X, 530, 1e-3);
  EXPECT_NEAR(panel.X + panel.Width, 1390, 1e-3);
  EXPECT_NEAR(panel.Y, 190, 1e-3);
  EXPECT_NEAR(panel.Y + panel.Height, 890, 1e-3);

  const CanvasCall* text = c.FindText("No stamp. No return address.");
  ASSERT_NE(text, nullptr);
  // The text starts 60 pixels inside the panel's left edge and 70 below its top: 530 + 60 = 590
  // and 190 + 70 = 260.
  EXPECT_NEAR(text->X, 590, 1e-3);
  EXPECT_NEAR(text->Y, 260, 1e-3);
  EXPECT_NEAR(text->ScaleX, 1.9f, 1e-4);

  const auto texts = c.Texts();
  // The footer is the last text drawn, 70 pixels above the panel's bottom: 890 - 70 = 820.
  const CanvasCall* footer = texts.back();
  EXPECT_EQ(footer->Text, "E to fold it back up");
  EXPECT_NEAR(footer->Y, 820, 1e-3);
  EXPECT_NEAR(CentreX(*footer), 960, 1e-2);
}

TEST_F(HUDTest, LetterParagraphBreakLeavesAnEmptyLine) {
  Director->State = 3;
  Director->LetterText = "It is quiet. It is late.\n\nGo to sleep.";
  const NullCanvas& c = Draw();
  std::vector<const CanvasCall*> lines;
  for (const CanvasCall* t : c.Texts()) {
    if (t->Text != "E to fold it back up") lines.push_back(t);
  }
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]->Text, "It is quiet. It is late.");
  EXPECT_EQ(lines[1]->Text, "");
  EXPECT_EQ(lines[2]->Text, "Go to sleep.");
  // The empty line takes a full step of 67.2, so the lines stand at 260, 327.2 and 394.4.
  EXPECT_NEAR(lines[2]->Y - lines[0]->Y, 2 * 67.2f, 1e-3);
}

TEST_F(HUDTest, LongLetterWrapsWithinThePanel) {
  Director->State = 3;
  std::string letter;
  // Each word is followed by a space, so the letter ends in one; the final comparison adds it back
  // to the joined lines.
  for (int i = 0; i < 30; ++i) letter += "word" + std::to_string(i) + " ";
  Director->LetterText = letter;
  const NullCanvas& c = Draw();
  std::string joined;
  int lines = 0;
  for (const CanvasCall* t : c.Texts()) {
    if (t->Text == "E to fold it back up") continue;
    ++lines;
    // 740 is the panel's 860 less the 60 pixel margin on both sides.
    EXPECT_LE(t->Width, 740.0f) << t->Text;
    EXPECT_NEAR(t->Y, 260 + 67.2f * static_cast<float>(lines - 1), 1e-3);
    joined += (joined.empty() ? "" : " ") + t->Text;
  }
  EXPECT_GT(lines, 1);
  EXPECT_EQ(joined + " ", letter) << "no word is lost or reordered";
}

TEST_F(HUDTest, TwoPartLineIsTwoCentredLines) {
  Director->LineAlpha = 1;
  Director->CurrentLine = "one\ntwo";
  const NullCanvas& c = Draw();
  const CanvasCall* first = c.FindText("one");
  const CanvasCall* second = c.FindText("two");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Both calls are shadows, so their offsets cancel and the difference is the plain line step of
  // 1.2 text heights.
  EXPECT_NEAR(second->Y - first->Y, first->Height * 1.2f, 1e-3);
  EXPECT_NEAR(first->Y, 0.74f * 1080 + 2, 1e-3);
}

// State and HideText are the inputs of a row; the last five flags say which texts must then be
// found.
struct GateCase {
  const char* Name;
  int32_t State;
  bool HideText;
  bool Title, Line, Prompt, Hint, Letter;
};

TEST_F(HUDTest, StateGates) {
  const GateCase cases[] = {
      {"walking", 1, false, true, true, true, true, true},
      {"paused", 6, false, false, false, false, false, false},
      {"falling", 7, false, true, true, false, false, true},
      {"landing", 8, false, true, true, false, false, true},
      {"walking hidden", 1, true, false, false, false, false, false},
      {"letter hidden", 3, true, true, true, true, true, true},
  };
  for (const GateCase& g : cases) {
    SCOPED_TRACE(g.Name);
    // Every row starts from the same quiet state and then turns all its texts on, so only State
    // and HideText can decide what is missing.
    Quiet(*Director);
    Director->State = g.State;
    Director->HideText = g.HideText;
    Director->FadeAlpha = 1;
    Director->TitleAlpha = 0.5f;
    Director->LineAlpha = 1;
    Director->CurrentLine = "a line";
    Director->PromptAlpha = 1;
    Director->Prompt = "sit";
    Director->HintAlpha = 1;
    Director->Hint = "a hint";
    Director->LetterText = "a letter";
    const NullCanvas& c = Draw();
    ASSERT_FALSE(c.Calls.empty());
    EXPECT_EQ(c.Calls[0].CallKind, CanvasCall::Kind::Rect) << "the fade always draws";
    // The full width tells the fade from the letter's panel, which is also a rectangle but 860
    // wide.
    EXPECT_EQ(c.Calls[0].Width, 1920);
    EXPECT_EQ(c.FindText("The Veldrane") != nullptr, g.Title);
    EXPECT_EQ(c.FindText("a line") != nullptr, g.Line);
    EXPECT_EQ(c.FindText("E    sit") != nullptr, g.Prompt);
    EXPECT_EQ(c.FindText("a hint") != nullptr, g.Hint);
    EXPECT_EQ(c.FindText("a letter") != nullptr, g.Letter);
    EXPECT_EQ(c.FindText("click to arrive"), nullptr) << "only the title state shows the call to start";
  }
}

TEST_F(HUDTest, QuestionTypesByCharactersAndIsHiddenByHideText) {
  Director->QuestionAlpha = 1;
  struct Case {
    const char* Question;
    int32_t Chars;
    const char* Shown;
  };
  // A negative count acts as zero and still draws an empty text, and 99 is cut to the 18
  // characters there are. The accented question has 8 characters in 10 bytes, so 4 characters must
  // keep 6 bytes; cutting by bytes would split a letter.
  const Case cases[] = {
      {"What did you keep?", -3, ""},
      {"What did you keep?", 4, "What"},
      {"What did you keep?", 99, "What did you keep?"},
      {"D\xC3\xA9j\xC3\xA0 vu?", 4, "D\xC3\xA9j\xC3\xA0"},  // accents are one character each
      {"D\xC3\xA9j\xC3\xA0 vu?", 2, "D\xC3\xA9"},
      {"D\xC3\xA9j\xC3\xA0 vu?", 8, "D\xC3\xA9j\xC3\xA0 vu?"},
  };
  for (const Case& c : cases) {
    Director->Question = c.Question;
    Director->QuestionVisibleChars = c.Chars;
    EXPECT_NE(Draw().FindText(c.Shown), nullptr) << c.Question << " " << c.Chars;
  }
  Director->Question = "What did you keep?";
  Director->HideText = true;
  // State 3 shows the other texts in spite of HideText, as the "letter hidden" row of StateGates
  // has it, but the question stays hidden.
  Director->State = 3;
  EXPECT_EQ(Draw().FindText("What did you keep?"), nullptr);
}

TEST_F(HUDTest, FollowsTheLastDirectorFound) {
  auto* second = World.GetWorld()->SpawnActor<CVNDirector>(CVNDirector::StaticClass());
  ASSERT_NE(second, nullptr);
  Quiet(*second);
  Director->LineAlpha = 1;
  Director->CurrentLine = "first";
  second->LineAlpha = 1;
  second->CurrentLine = "second";
  auto* hud = dynamic_cast<CVNHUD*>(World.GetPlayerController()->GetHUD());
  ASSERT_NE(hud, nullptr);
  // Drops the director the HUD holds, so the next draw has to search again, now with two in the
  // world.
  hud->Director.Reset();
  const NullCanvas& c = Draw();
  EXPECT_EQ(c.FindText("first"), nullptr);
  EXPECT_NE(c.FindText("second"), nullptr);
}

TEST(CanvasTextSize, MatchesTheFontAndScales) {
  NullCanvas canvas;
  Font* font = Font::GetLargeFont();
  ASSERT_TRUE(font->IsLoaded());
  float w1 = 0, h1 = 0, w2 = 0, h2 = 0;
  canvas.TextSize(font, "The Veldrane", w1, h1, 1, 1);
  canvas.TextSize(font, "The Veldrane", w2, h2, 2, 3);
  EXPECT_GT(w1, 0);
  // The factors 2 and 3 differ so that a mix-up of the horizontal and vertical scale would show.
  EXPECT_NEAR(w2, 2 * w1, 1e-3);
  EXPECT_NEAR(h2, 3 * h1, 1e-3);
  // w1 still holds the positive width from above, so a zero proves that the output is written for
  // a null font and not left alone.
  canvas.TextSize(nullptr, "x", w1, h1);
  EXPECT_EQ(w1, 0);
  canvas.TextSize(font, "", w1, h1);
  EXPECT_EQ(w1, 0);
  EXPECT_EQ(h1, 0);
}

}  // namespace
