// The game's classes, properties and console variables as levels and the
// console find them.
#include <gtest/gtest.h>

#include "Core/Console/ConsoleManager.h"
#include "Core/Misc/ModuleManager.h"
#include "Core/Object/Class.h"
#include "Corvellin/CVNDirector.h"
#include "Corvellin/CVNSpot.h"
#include "Framework/SceneComponent.h"
#include "TestWorld.h"

namespace {

// One expected class. Name is joined to the script path for the lookup, and Base is the direct
// parent's bare name, so a class put between the two would need a changed row.
struct ClassRow {
  const char* Name;
  const char* Base;
  const char* Config;
};

// The table is walked one way, from row to registry, so a new game class is checked only once it
// has a row here.
TEST(Registration, EveryGameClassIsFoundByPathWithItsBaseAndConfigSection) {
  const ClassRow rows[] = {
      {"CVNBackStreets", "Actor", "Engine"},
      {"CVNCrowd", "Actor", "Engine"},
      {"CVNDayCycle", "Actor", "Engine"},
      {"CVNDirector", "Actor", "Engine"},
      {"CVNGameMode", "GameModeBase", "Game"},
      {"CVNGrassField", "Actor", "Engine"},
      {"CVNHUD", "HUD", "Game"},
      {"CVNHorrorRooms", "Actor", "Engine"},
      {"CVNPlayer", "Character", "Game"},
      {"CVNPortal", "Actor", "Engine"},
      {"CVNRain", "Actor", "Engine"},
      {"CVNSoundscape", "Actor", "Engine"},
      {"CVNSpot", "Actor", "Engine"},
      {"CVNStairLoop", "Actor", "Engine"},
      {"CVNStreetLife", "Actor", "Engine"},
      {"CVNWater", "Actor", "Engine"},
  };
  for (const ClassRow& row : rows) {
    // Names the row in any failure. The ASSERTs below leave the whole test, so after a missing
    // class the later rows are not checked.
    SCOPED_TRACE(row.Name);
    Class* cls = ClassRegistry::Get().Find(std::string("/Script/Corvellin.") + row.Name);
    ASSERT_NE(cls, nullptr);
    ASSERT_NE(cls->GetSuperClass(), nullptr);
    EXPECT_EQ(cls->GetSuperClass()->GetName(), row.Base);
    EXPECT_EQ(cls->GetConfigSection(), row.Config);
  }
  EXPECT_EQ(InternalProjectName(), "Corvellin");
  const ModuleInfo* module = ModuleManager::Get().FindModule("Corvellin");
  ASSERT_NE(module, nullptr);
  EXPECT_TRUE(module->bIsPrimaryGameModule);
}

TEST(Registration, PropertyDefaultsComeFromTheConstructors) {
  struct Row {
    const char* Class;
    const char* Property;
    // The exact text of the JSON dump, so a whole float needs its ".0". Hour is 15.2 held as a
    // float and printed as a double, hence 15.199999809265137.
    const char* Json;
  };
  const Row rows[] = {
      {"CVNSpot", "Id", "\"\""},
      {"CVNSpot", "Radius", "130.0"},
      {"CVNSpot", "bNeedFacing", "true"},
      {"CVNCrowd", "MaxDist", "14000.0"},
      {"CVNDayCycle", "Hour", "15.199999809265137"},
      {"CVNGrassField", "CellsPerFrame", "2.0"},
      {"CVNPortal", "HalfWidth", "49.5"},
      {"CVNStairLoop", "Offset", "[0.0,0.0,-300.0]"},
      {"CVNStairLoop", "DoorAt", "9.0"},
      {"CVNStreetLife", "YellowSeconds", "3.5"},
      {"CVNBackStreets", "bWatcher", "true"},
      {"CVNDayCycle", "TowerLayerHeightKm", "8.5"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.Class) + "." + row.Property);
    // Looked up by bare name here, where the test above uses the full script path; the registry
    // must answer to both.
    Class* cls = ClassRegistry::Get().Find(row.Class);
    ASSERT_NE(cls, nullptr);
    const Property* p = cls->FindProperty(row.Property);
    ASSERT_NE(p, nullptr);
    // Reads the class's default object, so no level or spawned actor is needed.
    EXPECT_EQ(p->GetAsJson(cls->GetDefaultObject()).dump(), row.Json);
  }
}

TEST(Registration, ConsoleVariablesHaveTheirDefaultsAndHelp) {
  struct Row {
    const char* Name;
    const char* Value;
  };
  // Values are compared as text, the form the console gives them in, so "1" and "1.0" would
  // differ.
  for (const Row& row : {Row{"cvn.WatchTest", "0"}, Row{"cvn.PortalCut", "0"}, Row{"cvn.PortalRes", "1"},
                         Row{"cvn.WaterSim", "-1"}, Row{"cvn.QuestionTest", "0"}}) {
    ConsoleVariable* v = ConsoleManager::Get().FindConsoleVariable(row.Name);
    ASSERT_NE(v, nullptr) << row.Name;
    EXPECT_EQ(v->GetString(), row.Value) << row.Name;
    EXPECT_FALSE(v->GetHelp().empty());
  }
  // The loop above has already asserted that this variable exists, so the pointer is used
  // directly.
  EXPECT_EQ(ConsoleManager::Get().FindConsoleVariable("cvn.QuestionTest")->GetHelp(),
            "Test only: walking questions come after a few seconds instead of half a minute");
}

TEST(Registration, ALevelPlacesSpotsByClassPathAndSetsTheirPropertiesByName) {
  TestWorld tw;
  // Four entries give three spots: the unknown class is skipped, while the last entry still spawns
  // despite a text value for a number and a property that does not exist.
  tw.Load("/Game/Test/Spots", R"({"actors": [
      {"class": "/Script/Corvellin.CVNSpot", "name": "Plain", "location": [100, 0, 50]},
      {"class": "/Script/Corvellin.CVNSpot", "name": "Mailbox", "location": [0, 200, 0],
       "properties": {"Id": "mailbox", "Prompt": "open the mailbox", "Radius": 90, "bNeedFacing": false}},
      {"class": "/Script/Corvellin.CVNNoSuchThing"},
      {"class": "/Script/Corvellin.CVNSpot", "properties": {"Radius": "far", "Nope": 1}}
  ]})");
  auto spots = tw.GetWorld()->GetActorsOfClass<CVNSpot>();
  // An ASSERT, because the lines below index the spots, in the order in which the level lists
  // them.
  ASSERT_EQ(spots.size(), 3u);
  EXPECT_EQ(spots[0]->GetName(), "Plain");
  EXPECT_EQ(spots[0]->Id, "");
  EXPECT_EQ(spots[0]->Prompt, "");
  EXPECT_FLOAT_EQ(spots[0]->Radius, 130.0f);
  EXPECT_TRUE(spots[0]->bNeedFacing);
  EXPECT_DOUBLE_EQ(spots[0]->GetActorLocation().X, 100.0);
  EXPECT_EQ(spots[1]->Id, "mailbox");
  EXPECT_EQ(spots[1]->Prompt, "open the mailbox");
  EXPECT_FLOAT_EQ(spots[1]->Radius, 90.0f);
  EXPECT_FALSE(spots[1]->bNeedFacing);
  // A bad value keeps the default.
  EXPECT_FLOAT_EQ(spots[2]->Radius, 130.0f);
  EXPECT_EQ(spots[0]->GetRootComponent()->GetName(), "Root");
}

// Groups are read from default objects. The rain runs in the late PostUpdateWork group, which lets
// it follow the camera's place of the same frame. The spot never ticks, yet its row still needs a
// group to compare.
TEST(Registration, PlaceActorsTickInTheirGroups) {
  struct Row {
    const char* Class;
    TickingGroup Group;
    bool Ticks;
  };
  for (const Row& row :
       {Row{"CVNPortal", TickingGroup::PostUpdateWork, true}, Row{"CVNRain", TickingGroup::PostUpdateWork, true},
        Row{"CVNStairLoop", TickingGroup::PostPhysics, true}, Row{"CVNWater", TickingGroup::PrePhysics, true},
        Row{"CVNSpot", TickingGroup::PrePhysics, false}}) {
    auto* actor = dynamic_cast<Actor*>(ClassRegistry::Get().Find(row.Class)->GetDefaultObject());
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->PrimaryActorTick.TickGroup, row.Group) << row.Class;
    EXPECT_EQ(actor->PrimaryActorTick.bCanEverTick, row.Ticks) << row.Class;
  }
  auto* director = dynamic_cast<Actor*>(CVNDirector::StaticClass()->GetDefaultObject());
  // The director runs the automation script, so if it stopped with a paused game, a script could
  // never reach its own "unpause" line.
  EXPECT_TRUE(director->PrimaryActorTick.bTickEvenWhenPaused);
}

}  // namespace
