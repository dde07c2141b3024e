// The world's frame: tick groups in order, pause, destruction and weak
// references, level options and travel at the end of the frame.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Audio/SoundWave.h"
#include "Core/Object/WeakObjectPtr.h"
#include "Framework/Actor.h"
#include "Framework/GameModeBase.h"
#include "Framework/GameplayStatics.h"
#include "Framework/GameplayStaticsAudio.h"
#include "Framework/SceneComponent.h"
#include "Framework/SoundEngine.h"
#include "TestWorld.h"

namespace {

// Most tests here load a level from inline JSON into their own TestWorld, drive it with Step and
// then check the world, its actors or the sound engine. They share this log: a TickProbe adds its
// name plus ":begin" when play begins and its bare name on each tick, so the order of entries is
// the order of calls. Nothing empties it between tests, so a test that compares it must clear it
// first.
std::vector<std::string> GTickLog;

class TickProbe : public Actor {
  CVN_CLASS(TickProbe, Actor)
 public:
  TickProbe() {
    PrimaryActorTick.bCanEverTick = true;
    // The root gives the probe a location, which the attachment test turns and measures, and a
    // component for the weak reference test to watch.
    SetRootComponent(CreateDefaultSubobject<SceneComponent>("Root"));
  }
  void BeginPlay() override { GTickLog.push_back(GetName() + ":begin"); }
  void Tick(float) override { GTickLog.push_back(GetName()); }
};

// The class is built on the first call and kept. Tests call this before Load and drop the result,
// because their levels name the class as text.
Class* TickProbe::StaticClass() {
  static Class* C = ClassBuilder<TickProbe, Actor>("/Script/Tests", "TickProbe", "Engine").Build();
  return C;
}

TEST(World, GroupsTickInOrderAndPausedActorsWaitUnlessTheyTickWhenPaused) {
  TickProbe::StaticClass();
  TestWorld tw;
  tw.Load("/Game/Test/Ticks", R"({"actors": [
      {"class": "TickProbe", "name": "Late"}, {"class": "TickProbe", "name": "Early"},
      {"class": "TickProbe", "name": "Always"}]})");
  World* world = tw.GetWorld();
  auto* late = dynamic_cast<TickProbe*>(world->FindActorByName("Late"));
  auto* always = dynamic_cast<TickProbe*>(world->FindActorByName("Always"));
  // Late stands first in the level but must tick last, so the group has to outweigh level order.
  // The other two share a group.
  late->PrimaryActorTick.TickGroup = TickingGroup::PostUpdateWork;
  always->PrimaryActorTick.bTickEvenWhenPaused = true;
  // Drops the ":begin" entries written during the load.
  GTickLog.clear();
  tw.Step();
  EXPECT_EQ(GTickLog, (std::vector<std::string>{"Early", "Always", "Late"}));

  GameplayStatics::SetGamePaused(world, true);
  const double time = world->GetTimeSeconds();
  GTickLog.clear();
  tw.Step(0.5f);
  EXPECT_EQ(GTickLog, (std::vector<std::string>{"Always"}));
  EXPECT_DOUBLE_EQ(world->GetTimeSeconds(), time);
  // Real time is compared with the frozen game time, so the paused half second must still count
  // here.
  EXPECT_GT(world->GetRealTimeSeconds(), time);
}

TEST(World, DestroyedActorsLeaveWeakReferencesEmptyAtOnce) {
  TickProbe::StaticClass();
  TestWorld tw;
  tw.Load("/Game/Test/Weak", R"({"actors": [{"class": "TickProbe", "name": "Gone"}]})");
  Actor* actor = tw.GetWorld()->FindActorByName("Gone");
  WeakObjectPtr<Actor> weak(actor);
  WeakObjectPtr<SceneComponent> root(actor->GetRootComponent());
  ASSERT_TRUE(weak.IsValid());
  actor->Destroy();
  EXPECT_FALSE(weak.IsValid());
  // The root component must go with its actor, before any Step has run.
  EXPECT_FALSE(root.IsValid());
  EXPECT_TRUE(tw.GetWorld()->GetActorsOfClass<TickProbe>().empty());
  tw.Step();
  EXPECT_EQ(weak.Get(), nullptr);
}

TEST(World, LevelOptionsAreKeysAfterQuestionMarks) {
  struct Row {
    const char* Options;
    const char* Key;
    bool Has;
  };
  // Keys match whole and without regard to case: "?Doors" is not Door, "?-City" is not City, and
  // "?Name=Value" has the key Name.
  for (const Row& row : {Row{"?Door", "Door", true}, Row{"?door", "Door", true}, Row{"?Fell?Door", "Fell", true},
                         Row{"?-City", "City", false}, Row{"?Doors", "Door", false}, Row{"", "Door", false},
                         Row{"?Name=Value", "Name", true}}) {
    EXPECT_EQ(GameplayStatics::HasOption(row.Options, row.Key), row.Has) << row.Options << " " << row.Key;
  }
  EXPECT_EQ(GameplayStatics::ParseOption("?A=1?B=two", "b"), "two");
}

TEST(World, OpenLevelTravelsAtTheEndOfTheFrameWithItsOptions) {
  TestWorld tw;
  tw.Load("/Game/Test/First", R"({"actors": []})");
  World* first = tw.GetWorld();
  WeakObjectPtr<World> firstWeak(first);
  GameplayStatics::OpenLevel(first, "/Game/Hill/Hill", true, "Door");
  EXPECT_EQ(tw.GetWorld(), first) << "nothing changes before the frame ends";
  tw.Step();
  ASSERT_NE(tw.GetWorld(), nullptr);
  // Only the weak pointer may be asked now; the raw one dangles once the old world is gone.
  EXPECT_FALSE(firstWeak.IsValid());
  EXPECT_EQ(tw.GetWorld()->GetMapName(), "Hill");
  ASSERT_NE(tw.GetWorld()->GetAuthGameMode(), nullptr);
  EXPECT_TRUE(GameplayStatics::HasOption(tw.GetWorld()->GetAuthGameMode()->GetOptionsString(), "Door"));
  EXPECT_TRUE(tw.GetWorld()->HasBegunPlay());
}

TEST(World, ALevelChangeStopsTheOldLevelsSoundsAndLeavesTheNewOnesPlaying) {
  SoundWave wave;
  // 480,000 samples at 48,000 a second outlast the few steps, so a falling voice count means a
  // sound was stopped, not finished.
  wave.SetSamples(std::vector<float>(48000 * 10, 0.1f), 48000);
  TestWorld tw;
  tw.Load("/Game/Test/Loud", R"({"actors": []})");
  const AudioMixer& mixer = SoundEngine::Get()->GetMixer();
  GameplayStatics::PlaySound2D(tw.GetWorld(), &wave);
  GameplayStatics::PlaySoundAtLocation(tw.GetWorld(), &wave, Vector(100, 0, 0), Rotator());
  tw.Step();
  ASSERT_EQ(mixer.GetVoiceCount(), 2u);
  // Several changes, since a new world often takes the freed one's address.
  for (int change = 0; change < 4; ++change) {
    tw.Load("/Game/Test/Quiet", R"({"actors": []})");
    // Checked before the next Step: the load itself must silence the old level.
    EXPECT_EQ(mixer.GetVoiceCount(), 0u) << "change " << change;
    GameplayStatics::PlaySound2D(tw.GetWorld(), &wave);
    tw.Step();
    EXPECT_EQ(mixer.GetVoiceCount(), 1u) << "change " << change;
  }
}

TEST(World, BrokenLevelFilesGiveAnEmptyPlayableLevel) {
  for (const char* text : {"", "not json", "[1, 2]", "{\"actors\": 5}", "{\"actors\": [null, 3, {\"class\": 1}]}"}) {
    TestWorld tw;
    tw.Load("/Game/Test/Broken", text);
    ASSERT_NE(tw.GetWorld(), nullptr) << text;
    EXPECT_TRUE(tw.GetWorld()->HasBegunPlay());
    EXPECT_NE(tw.GetPawn(), nullptr) << "the player still gets a pawn";
    tw.Step();
  }
}

TEST(World, AttachedActorsFollowTheirParent) {
  TickProbe::StaticClass();
  TestWorld tw;
  tw.Load("/Game/Test/Attach", R"({"actors": [
      {"class": "TickProbe", "name": "Pivot", "location": [0, 0, 300]},
      {"class": "TickProbe", "name": "Seat", "location": [0, 0, 100], "attach": "Pivot"}]})");
  Actor* pivot = tw.GetWorld()->FindActorByName("Pivot");
  Actor* seat = tw.GetWorld()->FindActorByName("Seat");
  // Seat hangs 200 below Pivot (100 against 300). A quarter roll about x swings that offset level,
  // giving height 300 and 200 sideways; the sign of y is left open.
  pivot->SetActorRotation(Rotator(0, 0, 90));
  const Vector p = seat->GetActorLocation();
  EXPECT_NEAR(p.Z, 300.0, 1e-6);
  EXPECT_NEAR(std::abs(p.Y), 200.0, 1e-6);
}

}  // namespace
