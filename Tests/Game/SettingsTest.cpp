// "settings.txt": the key rules and clamps on reading, the exact text written,
// and the draw-distance levels reaching the engine's scalability.
#include <gtest/gtest.h>

#include "Framework/GameUserSettings.h"
#include "Framework/InstancedStaticMeshComponent.h"
#include "MenuTestSupport.h"
#include "Render/Material.h"
#include "Render/MaterialInstanceDynamic.h"

namespace {

class SettingsTest : public MenuFixture {};

TEST_F(SettingsTest, KeysAndValuesFollowTheFileRules) {
  struct Case {
    const char* File;
    float Sensitivity;
    float Volume;
    int32_t DrawDistance;
    bool Questions;
  };
  const Case cases[] = {
      {"", 0.6f, 1.0f, -1, true},
      {"sensitivity=1.25\nvolume=0.5\ndrawdist=2\nquestions=0\n", 1.25f, 0.5f, 2, false},
      // Capitals count; a blank before the key or before "=" hides it; no "=" is ignored.
      {"SENSITIVITY=1.5\n volume=0.2\nvolume =0.3\ndrawdist\n", 1.5f, 1.0f, -1, true},
      {"drawdist=9\nvolume=2\nsensitivity=0\nquestions=2\n", 0.1f, 1.0f, 3, true},
      {"drawdist=-4\r\nvolume=-1\r\nsensitivity=7", 2.0f, 0.0f, -1, true},
      // Unreadable numbers read as 0, then clamp; the last line of a key counts.
      {"drawdist=abc\nquestions=x\nsensitivity=?\nvolume=0.4\nvolume=0.7", 0.1f, 0.7f, 0, false},
      {"drawdist=  3rd\nvolume=\x01\xff\xfe junk\n\n=\n==\n", 0.6f, 0.0f, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.File);
    Pawn()->MouseSensitivity = 0.6f;
    Director->Volume = 1;
    Director->DrawDistance = -1;
    Director->QuestionsEnabled = true;
    World.WriteSaved("settings.txt", c.File);
    Director->LoadSettings();
    EXPECT_FLOAT_EQ(Pawn()->MouseSensitivity, c.Sensitivity);
    EXPECT_FLOAT_EQ(Director->Volume, c.Volume);
    EXPECT_EQ(Director->DrawDistance, c.DrawDistance);
    EXPECT_EQ(Director->QuestionsEnabled, c.Questions);
  }
}

TEST_F(SettingsTest, BinaryJunkAndAHugeFileLoadQuietly) {
  std::string junk;
  for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 37) % 256);
  World.WriteSaved("settings.txt", junk);
  Director->LoadSettings();
  World.WriteSaved("settings.txt", std::string(8 << 20, '=') + "\nvolume=0.3");
  Director->LoadSettings();
  EXPECT_FLOAT_EQ(Director->Volume, 0.3f);
}

TEST_F(SettingsTest, WritesExactlyFourAsciiLines) {
  Pawn()->MouseSensitivity = 0.6f;
  Director->Volume = 0.95f;
  Director->DrawDistance = -1;
  Director->QuestionsEnabled = false;
  Director->SaveSettings();
  EXPECT_EQ(World.ReadSaved("settings.txt"), "sensitivity=0.60\nvolume=0.95\ndrawdist=-1\nquestions=0\n");
  // What was written reads back the same.
  Director->Volume = 1;
  Director->QuestionsEnabled = true;
  Director->LoadSettings();
  EXPECT_FLOAT_EQ(Director->Volume, 0.95f);
  EXPECT_FALSE(Director->QuestionsEnabled);
}

TEST_F(SettingsTest, AMissingSavedFolderKeepsTheValuesInMemory) {
  TestWorld::Options options;
  options.SavedDir = "/proc/cvn-no-such-folder";
  TestWorld other(options);
  other.Load("/Game/Tests/MenuTest", R"({"actors": []})");
  auto* director = other.Find<CVNDirector>();
  ASSERT_NE(director, nullptr);
  director->Volume = 0.4f;
  director->SaveSettings();
  director->LoadSettings();
  EXPECT_FLOAT_EQ(director->Volume, 0.4f);
}

TEST_F(SettingsTest, DrawDistanceLevelsReachTheEngineOnlyWhenChosen) {
  GameUserSettings& settings = *GameUserSettings::GetGameUserSettings();
  settings.SetOverallScalabilityLevel(1);
  Director->DrawDistance = -1;
  Director->ApplyDrawDistance();
  EXPECT_EQ(settings.GetViewDistanceQuality(), 1);
  for (const int32_t level : {0, 1, 2, 3}) {
    Director->DrawDistance = level;
    Director->ApplyDrawDistance();
    EXPECT_EQ(settings.GetViewDistanceQuality(), level);
    EXPECT_EQ(settings.GetFoliageQuality(), level);
  }
  // Following the graphics again leaves the engine's last values alone.
  Director->DrawDistance = -1;
  Director->ApplyDrawDistance();
  EXPECT_EQ(settings.GetViewDistanceQuality(), 3);
}

TEST_F(SettingsTest, GrassActorsGetTheirCullDistanceAndFarParameter) {
  // An actor tagged "Grass" with an instanced mesh whose material is plain, and
  // another actor without the tag that must be left alone.
  auto makeGrass = [&](bool tagged) {
    Actor* actor = World.GetWorld()->SpawnActor(Actor::StaticClass());
    auto* blades = NewObject<InstancedStaticMeshComponent>(actor, nullptr, "Blades");
    actor->AddOwnedComponent(blades);
    blades->RegisterComponent();
    blades->SetMaterial(0, NewObject<Material>());
    if (tagged) actor->Tags.push_back("Grass");
    return blades;
  };
  InstancedStaticMeshComponent* grass = makeGrass(true);
  InstancedStaticMeshComponent* other = makeGrass(false);
  const struct {
    int32_t Level;
    int32_t CullEnd;
    float Far;
  } cases[] = {{0, 5100, 5000}, {1, 8160, 8000}, {2, 11220, 11000}, {3, 15300, 15000}};
  for (const auto& c : cases) {
    Director->DrawDistance = c.Level;
    Director->ApplyDrawDistance();
    EXPECT_EQ(grass->InstanceEndCullDistance, c.CullEnd) << c.Level;
    auto* mid = dynamic_cast<MaterialInstanceDynamic*>(grass->GetMaterial(0));
    ASSERT_NE(mid, nullptr);
    float far = 0;
    EXPECT_TRUE(mid->GetScalarParameterValue("GrassFar", far));
    EXPECT_FLOAT_EQ(far, c.Far);
  }
  // The dynamic instance made the first time is reused afterwards.
  EXPECT_EQ(dynamic_cast<MaterialInstanceDynamic*>(grass->GetMaterial(0))->Parent->GetClass(), Material::StaticClass());
  EXPECT_EQ(dynamic_cast<MaterialInstanceDynamic*>(other->GetMaterial(0)), nullptr);
}

}  // namespace
