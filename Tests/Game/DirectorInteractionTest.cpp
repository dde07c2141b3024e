// Prompts and interactions: which spot gets the prompt (reach, height,
// facing, ties), the hill's edge and grass, using each kind of spot, the
// seats, and the lines of places (the house, the sheets, idling).
#include <cmath>
#include <string>

#include "Core/Math/MathUtil.h"
#include "Corvellin/CVNDayCycle.h"
#include "Corvellin/CVNSoundscape.h"
#include "Corvellin/CVNSpot.h"
#include "DirectorTestSupport.h"
#include "Framework/World.h"

namespace {

using namespace DirectorTest;

// Tests here choose a target in one of two ways: TargetWith moves a spot and calls UpdatePrompt
// with no frame between, for exact distances, while Walk, Place and Use run real frames through
// the director's own tick.
class DirectorInteraction : public Fixture {
 protected:
  // A floor at 0 and these spots; the player has arrived and stands at the origin looking along +x.
  void Walk(std::initializer_list<std::string> spots) {
    // The floor comes first, so each spot can add its own leading comma; the spots keep their
    // order, which settles ties.
    std::string actors = Floor(0);
    for (const std::string& s : spots) actors += "," + s;
    Enter("/Game/Tests/Room", "{\"actors\": [" + actors + "]}");
    Arrive();
    Place(Vector(0, 0, 90), 0);
  }
  CVNSpot* SpotNamed(const std::string& name) const {
    // Null when no actor has the name or it is not a CVNSpot. TargetWith uses the result at once,
    // so the name must be one the test put in the level.
    return dynamic_cast<CVNSpot*>(World->GetWorld()->FindActorByName(name));
  }
  // Moves a spot to eye height plus dz at a flat offset from the eye, and picks the prompt's target.
  const CVNSpot* TargetWith(const std::string& name, double dx, double dy, double dz = 0) {
    const Vector eye = Player->GetEyeLocation();
    SpotNamed(name)->SetActorLocation(Vector(eye.X + dx, eye.Y + dy, eye.Z + dz));
    Director->UpdatePrompt();
    return Director->Target.Get();
  }
  void Use() { World->Tap("E", kDt); }
};

TEST_F(DirectorInteraction, TheNearestSpotInReachWinsAndTiesKeepTheEarlierOne) {
  Walk({Spot("A", 0, 0, 0, "a", "first", 300, false), Spot("B", 0, 0, 0, "b", "second", 300, false)});
  TargetWith("A", 0, 100);
  EXPECT_EQ(TargetWith("B", 100, 0), SpotNamed("A")) << "equal distances: the earlier spot";
  EXPECT_EQ(Director->Prompt, "first");
  TargetWith("A", 0, 99);
  EXPECT_EQ(TargetWith("B", 100, 0), SpotNamed("A")) << "nearer wins even if the other is straight ahead";
  TargetWith("A", 0, 301);
  EXPECT_EQ(TargetWith("B", 100, 0), SpotNamed("B")) << "beyond its radius a spot is not offered";
}

TEST_F(DirectorInteraction, FacingCountsOnlyBeyondSeventyAndHeightBeyond220Never) {
  // A radius of 10000 keeps reach from deciding any of these cases.
  Walk({Spot("Thing", 0, 0, 0, "thing", "touch it", 10000, true)});
  EXPECT_NE(TargetWith("Thing", -60, 0), nullptr) << "behind but within 70";
  EXPECT_EQ(TargetWith("Thing", -71, 0), nullptr) << "behind and beyond 70";
  // The cosines 0.358 and 0.342 bracket the facing limit, at a distance of 71 so that the free
  // pass within 70 does not apply.
  const double a69 = Math::DegreesToRadians(69.0), a70 = Math::DegreesToRadians(70.0);
  EXPECT_NE(TargetWith("Thing", 71 * std::cos(a69), 71 * std::sin(a69)), nullptr) << "dot 0.358";
  EXPECT_EQ(TargetWith("Thing", 71 * std::cos(a70), 71 * std::sin(a70)), nullptr) << "dot 0.342";
  // In three dimensions this spot is about 225 away with a dot of 0.22, which would fail. It is
  // offered because nearness or facing is measured on the flat, where it is 50 straight ahead.
  EXPECT_NE(TargetWith("Thing", 50, 0, 219), nullptr);
  EXPECT_EQ(TargetWith("Thing", 50, 0, 221), nullptr) << "221 above the eye";
  EXPECT_EQ(TargetWith("Thing", 50, 0, -221), nullptr) << "221 below the eye";
}

TEST_F(DirectorInteraction, SpotsWithoutPromptsOrWalkInIdsAreNeverOffered) {
  // The first three are straight ahead and within their radius of 130, so only their prompt or Id
  // can rule them out; Odd waits out of reach at 2000.
  Walk({Spot("Blank", 50, 0, 162, "porch", ""), Spot("Warp", 60, 0, 162, "warp:1,2,3,4", "go"),
        Spot("Hear", 70, 0, 162, "Hear:words", "listen"), Spot("Odd", 2000, 0, 0, "", "just a thing")});
  Director->UpdatePrompt();
  EXPECT_EQ(Director->Target.Get(), nullptr);
  EXPECT_EQ(TargetWith("Odd", 80, 0), SpotNamed("Odd")) << "an empty Id still shows its prompt";
  Use();
  EXPECT_EQ(Director->State, 1) << "and using it does nothing";
}

TEST_F(DirectorInteraction, ThePromptKeepsItsWordsWhileItFades) {
  Walk({Spot("Thing", 100, 0, 162, "thing", "touch it")});
  Seconds(0.5f);
  EXPECT_EQ(Director->Prompt, "touch it");
  EXPECT_FLOAT_EQ(Director->PromptAlpha, 1.0f);
  Place(Vector(-1000, 0, 90), 0);
  Step(5);
  EXPECT_EQ(Director->Prompt, "touch it");
  EXPECT_GT(Director->PromptAlpha, 0.5f);
  EXPECT_LT(Director->PromptAlpha, 1.0f);
  Seconds(0.35f);
  EXPECT_FLOAT_EQ(Director->PromptAlpha, 0.0f) << "gone within a third of a second";
  // The words remain even at alpha 0, so a filled Prompt does not mean that one is shown;
  // PromptAlpha tells that.
  EXPECT_EQ(Director->Prompt, "touch it");
}

TEST_F(DirectorInteraction, TheHillOffersItsEdgeLookingOutAndItsGrassWhenIdleAwayFromTheDoor) {
  Enter("/Game/Hill/HillTest", Level({Floor(200000)}));
  Arrive();
  // Outward is +x here. A view 60 degrees off still counts as looking out, while 180 does not.
  Place(Vector(1400, 0, 200090), 60);
  Director->UpdatePrompt();
  EXPECT_EQ(Director->TargetKind, "edge");
  EXPECT_EQ(Director->Prompt, "sit at the edge");
  Place(Vector(1400, 0, 200090), 180);
  Director->UpdatePrompt();
  EXPECT_EQ(Director->TargetKind, "") << "looking back inward: no prompt";

  struct Case {
    Vector At;
    float Idle;
    const char* Kind;
  };
  // The first two rows differ only in idle time, the first and third only in distance, 550 against
  // 450 along -y.
  for (const Case& c : {Case{Vector(0, -550, 200090), 3.0f, "grass"}, Case{Vector(0, -550, 200090), 2.0f, ""},
                        Case{Vector(0, -450, 200090), 3.0f, ""}, Case{Vector(-1000, 0, 200090), 3.0f, "grass"}}) {
    Place(c.At, 90);
    // Set after Place, whose frame may change the idle time; UpdatePrompt is then called directly
    // so that no further frame intervenes.
    Director->IdleTime = c.Idle;
    Director->UpdatePrompt();
    EXPECT_EQ(Director->TargetKind, c.Kind) << c.At.X << "," << c.At.Y << " idle " << c.Idle;
  }
  EXPECT_EQ(Director->Prompt, "lie back in the grass");
}

TEST_F(DirectorInteraction, SittingAtTheEdgeAndLyingInTheGrass) {
  Enter("/Game/Hill/HillTest", Level({Floor(200000)}));
  Arrive();
  Quiet();
  Place(Vector(0, 1400, 200090), 90);
  Use();
  EXPECT_EQ(Director->State, 2);
  EXPECT_EQ(Director->SitKind, "edge");
  // The seat keeps the player's bearing from the centre but moves out to 1530: standing at (0,
  // 1400) gives (0, 1530), 85 above the floor at 200000.
  EXPECT_NEAR(Player->SeatLocation.X, 0, 1e-3);
  EXPECT_NEAR(Player->SeatLocation.Y, 1530, 1e-6);
  EXPECT_NEAR(Player->SeatLocation.Z, 200085, 0.5);
  EXPECT_FLOAT_EQ(Director->DayCycle->TimeScale, 8.0f);
  EXPECT_EQ(Director->Hint, "E to stand up  \xC2\xB7  Space to let go");
  EXPECT_TRUE(Queued("Below the clouds, somewhere, it's a weekday."));
  World->Tap("W", kDt);
  EXPECT_EQ(Director->State, 1);
  EXPECT_FLOAT_EQ(Director->DayCycle->TimeScale, 1.0f);

  Place(Vector(-600, 0, 200090), 30);
  Director->IdleTime = 3;
  Use();
  EXPECT_EQ(Director->SitKind, "grass");
  // Lying down puts the seat only 28 above the floor, against 85 at the edge, and tips the view
  // up.
  EXPECT_NEAR(Player->SeatLocation.Z, 200028, 0.5);
  EXPECT_FLOAT_EQ(Director->DayCycle->TimeScale, 6.0f);
  EXPECT_NEAR(World->GetPlayerController()->GetControlRotation().Pitch, 62, 0.5);
}

TEST_F(DirectorInteraction, ThePorchAndTheSwingSeatThePlayer) {
  Walk({Spot("Porch", 100, 0, 100, "Porch", "sit"), Spot("Swing", 100, 400, 100, "swing", "swing")});
  Use();
  EXPECT_EQ(Director->State, 2);
  EXPECT_EQ(Director->SitKind, "porch");
  EXPECT_NEAR(Player->SeatLocation.Z, 178, 1e-6);
  EXPECT_EQ(Director->Hint, "E or any movement key to stand up");
  World->Tap("E", kDt);
  EXPECT_EQ(Director->State, 1);
  Place(Vector(0, 400, 90), 0);
  Use();
  EXPECT_EQ(Director->State, 1) << "no swing pivot in this level: the swing does nothing";
  EXPECT_FALSE(Director->OnSwing);
}

TEST_F(DirectorInteraction, TheSwingRidesItsPivotAndSwingsHigherWhileSatOn) {
  Enter("/Game/Tests/Swing",
        Level({Floor(0), Spot("Swing", 100, 0, 50, "swing", "sit on the swing"),
               R"({"class": "StaticMeshActor", "name": "Pivot", "location": [100, 0, 300], "tags": ["SwingPivot"]})"}));
  Arrive();
  Place(Vector(0, 0, 90), 0);
  Seconds(4.0f);
  Actor* pivot = Director->SwingPivot.Get();
  ASSERT_NE(pivot, nullptr);
  // Unridden, the swing stays within 3 degrees of roll; the ride below must pass an amplitude of
  // 20.
  EXPECT_LE(std::abs(pivot->GetActorRotation().Roll), 3.01);
  Use();
  EXPECT_TRUE(Director->OnSwing);
  EXPECT_EQ(Director->SitKind, "swing");
  // Unlike the edge at 8 and the grass at 6, the swing leaves the day at its normal pace.
  EXPECT_FLOAT_EQ(Director->DayCycle->TimeScale, 1.0f);
  Seconds(8.0f);
  EXPECT_GT(Director->SwingAmplitude, 20.0f);
  EXPECT_NEAR(pivot->GetActorRotation().Roll, std::sin(Director->SwingPhase) * Director->SwingAmplitude, 1e-3);
  World->Tap("D", kDt);
  EXPECT_FALSE(Director->OnSwing);
  EXPECT_EQ(Director->SitKind, "swing") << "the kind stays until the next seat";
}

TEST_F(DirectorInteraction, TheSixthLetterThenTheEmptyMailbox) {
  MakeWorld();
  // The file goes in before Walk, whose Enter keeps a world that already exists. The count is of
  // letters read, so 5 leads to index 5, the sixth letter.
  World->WriteSaved("letters.txt", "5");
  Walk({Spot("Mailbox", 100, 0, 162, "mailbox", "mailbox")});
  EXPECT_EQ(Director->Prompt, "open the mailbox");
  Use();
  EXPECT_EQ(Director->State, 3);
  EXPECT_EQ(Director->LetterText, CVNDirector::Letters[5]);
  EXPECT_EQ(World->ReadSaved("letters.txt"), "6");
  EXPECT_FALSE(Player->InputEnabled);
  World->Tap("LeftMouseButton", kDt);
  EXPECT_EQ(Director->State, 1);
  EXPECT_TRUE(Director->LetterText.empty());
  // A frame is needed for the prompt to be picked again from the new count.
  Step();
  EXPECT_EQ(Director->Prompt, "the mailbox is empty now");
  Quiet();
  Use();
  EXPECT_EQ(Director->State, 1);
  EXPECT_TRUE(Queued("The mailbox is empty. That's allowed."));
  Quiet();
  Use();
  EXPECT_EQ(LinesWaiting(), 0) << "said once per level";
  EXPECT_EQ(World->ReadSaved("letters.txt"), "6");
}

TEST_F(DirectorInteraction, ANegativeLetterCountStartsTheLettersOver) {
  MakeWorld();
  World->WriteSaved("letters.txt", "-4");
  Walk({Spot("Mailbox", 100, 0, 162, "mailbox", "mailbox")});
  Use();
  EXPECT_EQ(Director->LetterText, CVNDirector::Letters[0]);
  // -4 is read as 0, so the count goes to 1 and not to -3.
  EXPECT_EQ(World->ReadSaved("letters.txt"), "1");
  for (const char* letter : CVNDirector::Letters) {
    const std::string text = letter;
    EXPECT_GE(text.size(), 35u);
    EXPECT_LE(text.size(), 90u);
  }
  EXPECT_EQ(std::string(CVNDirector::Letters[0]).rfind("No stamp. No return address.", 0), 0u);
}

TEST_F(DirectorInteraction, TheRadioUsedThreeTimesSpeaksOnlyTheFirstTimeItGoesOff) {
  Walk({Spot("Radio", 100, 0, 162, "radio", "radio"), R"({"class": "CVNSoundscape", "name": "Sound"})"});
  CVNSoundscape* sound = Director->Soundscape.Get();
  ASSERT_NE(sound, nullptr);
  // The radio must start on, or the three uses would run on, off, on and the line would come at
  // the second.
  ASSERT_TRUE(sound->bRadioOn);
  EXPECT_EQ(Director->Prompt, "turn the radio off");
  Quiet();
  Use();
  EXPECT_FALSE(sound->bRadioOn);
  EXPECT_TRUE(Queued("The radio only ever finds the one station."));
  Step();
  EXPECT_EQ(Director->Prompt, "turn the radio on");
  Quiet();
  Use();
  EXPECT_TRUE(sound->bRadioOn);
  Use();
  EXPECT_FALSE(sound->bRadioOn);
  EXPECT_EQ(LinesWaiting(), 0);
  // Use runs a frame, which can move a line from the queue to the display, so both must be empty.
  EXPECT_TRUE(Director->CurrentLine.empty());
}

TEST_F(DirectorInteraction, TheBedReadsNightFromTheHourAsWellButItsPromptOnlyFromNight) {
  Walk({Spot("Bed", 100, 0, 162, "bed", "bed")});
  CVNDayCycle* cycle = Director->DayCycle.Get();
  ASSERT_NE(cycle, nullptr);
  const CVNSpot* bed = SpotNamed("Bed");
  struct Case {
    float Hour, Night;
    const char* Prompt;
    float Wake;
  };
  // The hour alone makes 20 and 5.5 night for waking, at 7.2, while the prompt stays the daytime
  // one; at 12 the Night of 0.6 turns both.
  for (const Case& c : {Case{20, 0.3f, "lie down for a while", 7.2f}, Case{10, 0, "lie down for a while", 17.4f},
                        Case{12, 0.6f, "sleep until morning", 7.2f}, Case{5.5f, 0, "lie down for a while", 7.2f}}) {
    cycle->Hour = c.Hour;
    cycle->Night = c.Night;
    EXPECT_EQ(Director->PromptFor(bed), c.Prompt) << c.Hour;
    // The previous pass left the director asleep. Interact is called with no frame between, so the
    // day cycle cannot change the hour and night set above.
    Director->State = 1;
    Director->Target = bed;
    Director->TargetKind.clear();
    Director->Interact();
    EXPECT_EQ(Director->State, 5);
    EXPECT_FLOAT_EQ(Director->WakeHour, c.Wake) << c.Hour;
    EXPECT_FALSE(Director->WakeLine.empty());
    EXPECT_FLOAT_EQ(Director->FadeTarget, 1.0f);
    EXPECT_FALSE(Player->InputEnabled);
  }
  // The last case left WakeHour at 7.2, so 17.4 can only come from this call.
  Director->DayCycle = nullptr;
  Director->Interact();
  EXPECT_FLOAT_EQ(Director->WakeHour, 17.4f) << "without a day cycle it is always day";
}

TEST_F(DirectorInteraction, ADoorOpensExactlyItsPathOnceTheFadeIsFull) {
  Walk({Spot("Door", 100, 0, 162, "DOOR:/Game/Dream/Pasture", "open the door")});
  Use();
  EXPECT_EQ(Director->DoorDestination, "/Game/Dream/Pasture");
  EXPECT_FLOAT_EQ(Director->FadeTarget, 1.0f);
  EXPECT_FALSE(Player->InputEnabled);
  EXPECT_EQ(Director->State, 1);
  // A fade at the usual 0.45 a second takes about 2.2 s, so four seconds are enough; the map's
  // name tells when the new level is in.
  for (int i = 0; i < 64 * 4 && World->GetWorld()->GetMapName() == "Room"; ++i) Step();
  EXPECT_EQ(World->GetWorld()->GetMapName(), "Pasture");
  // Director and Player still point into the level that was left, so they must be found again
  // before use.
  Bind();
  EXPECT_EQ(Director->State, 1) << "arrived by the door";
}

TEST_F(DirectorInteraction, SayAndTeleportSpots) {
  Walk({Spot("Say", 100, 0, 162, "say:Nobody has knocked them over.", "look"),
        Spot("Tp", -100, 0, 162, "tp:1,2,3,45,You arrive, quietly.", "go", 130, false)});
  Quiet();
  Use();
  EXPECT_TRUE(Queued("Nobody has knocked them over."));
  Quiet();
  Use();
  EXPECT_EQ(LinesWaiting(), 0);
  // Looking along +x, both spots are 100 away and the tie goes to Say, the earlier one. Turned
  // round, Say fails its facing test beyond 70 and leaves Tp.
  Look(180);
  Use();
  EXPECT_TRUE(Director->WarpPending);
  Seconds(0.5f);
  EXPECT_NEAR(Player->GetActorLocation().X, 100, 1);
  EXPECT_NEAR(Player->GetActorLocation().Y, 200, 1);
  EXPECT_TRUE(Queued("You arrive")) << "a line ends at its first comma";
}

TEST_F(DirectorInteraction, PlaceLinesForTheHouseTheSheetsAndStandingIdle) {
  Enter("/Game/Tests/House", Level({Floor(200530), Spot("Sheets", 0, 300, 200600, "sheets", "", 110, false),
                                    R"({"class": "CVNSoundscape", "name": "Sound"})"}));
  Arrive();
  CVNSoundscape* sound = Director->Soundscape.Get();
  ASSERT_NE(sound, nullptr);
  Quiet();
  Place(Vector(0, -150, 200620));
  EXPECT_TRUE(Director->Inside);
  EXPECT_TRUE(sound->bIndoors);
  EXPECT_TRUE(Queued("The door was never locked."));
  Quiet();
  Place(Vector(0, -400, 200620));
  EXPECT_FALSE(sound->bIndoors);
  Place(Vector(100, -100, 200620));
  EXPECT_TRUE(sound->bIndoors);
  EXPECT_EQ(LinesWaiting(), 0) << "the door line only the first time";

  Place(Vector(0, 300, 200620));
  EXPECT_TRUE(Queued("The sheets are cool and smell of sun."));
  Quiet();
  Director->IdleTime = 0;
  // 200 frames of 0.5 s add up to exactly 100 s, which is not yet enough; by 101 s the line must
  // come.
  World->Step(0.5f, 200);
  EXPECT_FALSE(Queued("You've stopped going anywhere. That's fine."));
  World->Step(0.5f, 2);
  EXPECT_TRUE(Queued("You've stopped going anywhere. That's fine."));
  Quiet();
  World->Step(0.5f, 20);
  EXPECT_FALSE(Queued("You've stopped going anywhere. That's fine."));
}

}  // namespace
