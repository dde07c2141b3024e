// Shared by the menu, settings and notebook tests: a level with the game's
// director and pawn, the interface drawn on a recording canvas, and clicks
// and typing sent through the viewport's input routing as a player's would be.
#pragma once

#include <gtest/gtest.h>

#include "Corvellin/CVNDirector.h"
#include "Corvellin/CVNPlayer.h"
#include "Framework/GameViewportClient.h"
#include "Platform/PlatformWindow.h"
#include "Render/NullCanvas.h"
#include "TestWorld.h"
#include "UI/WidgetLayer.h"

class MenuFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    World.Load("/Game/Tests/MenuTest", R"({"actors": []})");
    Director = World.Find<CVNDirector>();
    ASSERT_NE(Director, nullptr);
    // The director's begin-play finds the pawn; here the tests hand it over.
    Director->Player = dynamic_cast<CVNPlayer*>(World.GetPawn());
    Director->State = 1;
  }
  NullCanvas& Draw() {
    Canvas.Clear();
    World.GetEngine().DrawOverlay(Canvas);
    return Canvas;
  }
  // Texts drawn on this frame, as one list.
  std::vector<std::string> DrawnTexts() {
    std::vector<std::string> out;
    for (const CanvasCall* c : Draw().Texts()) out.push_back(c->Text);
    return out;
  }
  bool Shows(const std::string& text) {
    const auto texts = DrawnTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  void Send(PlatformEvent::Type type, const std::string& key) {
    PlatformEvent e;
    e.EventType = type;
    e.Key = key;
    GameViewportClient::ProcessInputEvent(World.GetEngine(), e);
  }
  void Press(const std::string& key) {
    Send(PlatformEvent::Type::KeyDown, key);
    Send(PlatformEvent::Type::KeyUp, key);
  }
  void Type(const std::string& text) { Send(PlatformEvent::Type::Text, text); }
  // Clicks the n-th drawn text that equals label (its button), as the mouse does.
  void Click(const std::string& label, int n = 0) {
    Draw();
    const CanvasCall* hit = nullptr;
    for (const CanvasCall* c : Canvas.Texts()) {
      if (c->Text == label && n-- == 0) {
        hit = c;
        break;
      }
    }
    ASSERT_NE(hit, nullptr) << "no text '" << label << "' on screen";
    Layer().MouseMove(hit->X + 2, hit->Y + 2);
    Send(PlatformEvent::Type::KeyDown, "LeftMouseButton");
    Send(PlatformEvent::Type::KeyUp, "LeftMouseButton");
  }
  WidgetLayer& Layer() { return *GameViewportClient::GetWidgetLayer(World.GetEngine()); }
  CVNPlayer* Pawn() { return Director->Player.Get(); }

  TestWorld World;
  CVNDirector* Director = nullptr;
  NullCanvas Canvas{1280, 720};
};
