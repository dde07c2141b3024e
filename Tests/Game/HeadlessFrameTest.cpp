// A headless run draws every frame too: the HUD and the open widgets are
// painted through the null renderer's canvas by the engine's own frame, and
// the level's meshes reach its null scene.
#include <algorithm>
#include <string>
#include <vector>

#include "Framework/WorldRenderScene.h"
#include "MenuTestSupport.h"
#include "Render/NullRenderScene.h"
#include "Render/NullRenderer.h"

namespace {

class HeadlessFrameTest : public MenuFixture {
 protected:
  // Texts the engine's last frame painted.
  std::vector<std::string> Painted() {
    const auto& canvas = dynamic_cast<NullRenderer&>(World.GetEngine().GetRenderer()).GetLastCanvas();
    std::vector<std::string> out;
    for (const CanvasCall* c : canvas.Texts()) out.push_back(c->Text);
    return out;
  }
  bool PaintedText(const std::string& text) {
    const auto texts = Painted();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
};

}  // namespace

TEST_F(HeadlessFrameTest, EachFramePaintsTheHUDAndTheOpenWidgets) {
  Director->CurrentLine = "the kettle is still warm";
  Director->LineAlpha = 1;
  World.Step();
  EXPECT_TRUE(PaintedText("the kettle is still warm")) << "the HUD";
  EXPECT_FALSE(PaintedText("Paused"));

  Director->OpenPauseMenu();
  World.Step();
  EXPECT_TRUE(PaintedText("Paused")) << "the pause menu, painted by the frame itself";
  EXPECT_FALSE(PaintedText("the kettle is still warm")) << "the HUD hides its lines while paused";
  Director->ClosePauseMenu();
  World.Step();
  EXPECT_FALSE(PaintedText("Paused")) << "a closed menu is gone from the next frame";
}

TEST_F(HeadlessFrameTest, TheLevelsMeshesReachTheNullScene) {
  World.LoadContent("/Game/Dream/Poolrooms");
  World.Step();
  auto& scene = dynamic_cast<NullRenderScene&>(World.GetWorld()->GetSubsystem<WorldRenderScene>()->GetScene());
  EXPECT_GT(scene.GetNumPrimitives(), 30u);
  EXPECT_GT(scene.ViewsDrawn, 0u);
  EXPECT_FALSE(scene.LastView.Draws.empty()) << "the player's view has something in it";
  EXPECT_FALSE(scene.LastView.Lighting.Locals.empty()) << "and the rooms' lamps";
}
