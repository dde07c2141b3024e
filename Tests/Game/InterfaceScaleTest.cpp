// The menus scale with the window's height against a 1080-pixel layout: each
// fits whole on a 1280 x 720 screen, and a taller window draws larger text.
#include <algorithm>
#include <functional>
#include <string>

#include "MenuTestSupport.h"
#include "Render/Font.h"

namespace {

class InterfaceScaleTest : public MenuFixture {
 protected:
  // The drawn calls of the open menu on a canvas of this size.
  NullCanvas DrawAt(float width, float height) {
    NullCanvas canvas(width, height);
    World.GetEngine().DrawOverlay(canvas);
    return canvas;
  }
};

TEST_F(InterfaceScaleTest, EveryMenuFitsAt720pAndGrowsWithTheWindow) {
  struct Case {
    const char* Name;
    std::function<void(CVNDirector&)> Open;
    std::function<void(CVNDirector&)> Close;
    const char* Text;  // a text the menu shows
  };
  const Case cases[] = {
      {"notebook", [](CVNDirector& d) { d.OpenNotebook(); }, [](CVNDirector& d) { d.CloseNotebook(false); }, "keep it"},
      {"pause menu", [](CVNDirector& d) { d.OpenPauseMenu(); }, [](CVNDirector& d) { d.ClosePauseMenu(); },
       "   Resume   "},
      {"photo dialog", [](CVNDirector& d) { d.ShowConsentDialog(); }, [](CVNDirector& d) { d.SetHousePhotos(2); },
       "   Yes   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Open(*Director);
    const NullCanvas small = DrawAt(1280, 720);
    ASSERT_NE(small.FindText(c.Text), nullptr);
    for (const CanvasCall& call : small.Calls) {
      if (call.CallKind == CanvasCall::Kind::Rect && call.Width >= 1280 && call.Height >= 720) continue;  // a dimmer
      EXPECT_GE(call.Y, -0.5f) << call.Text;
      EXPECT_LE(call.Y + call.Height, 720.5f) << call.Text;
      EXPECT_GE(call.X, -0.5f) << call.Text;
      EXPECT_LE(call.X + call.Width, 1280.5f) << call.Text;
    }
    const NullCanvas large = DrawAt(2560, 1440);
    ASSERT_NE(large.FindText(c.Text), nullptr);
    EXPECT_NEAR(large.FindText(c.Text)->Height, 2 * small.FindText(c.Text)->Height, 2.0f) << "larger text";
    EXPECT_NEAR(large.FindText(c.Text)->Y, 2 * small.FindText(c.Text)->Y, 0.5f) << "the layout keeps its proportions";
    c.Close(*Director);
  }
}

TEST_F(InterfaceScaleTest, ClicksLandOnTheButtonsAtAnyWindowSize) {
  for (const float height : {720.0f, 1080.0f, 1440.0f}) {
    SCOPED_TRACE(height);
    Canvas = NullCanvas(height * 16 / 9, height);
    Director->OpenPauseMenu();
    ASSERT_EQ(Director->State, 6);
    Click("   Resume   ");
    EXPECT_NE(Director->State, 6) << "the click on Resume closed the menu";
  }
}

}  // namespace
