// The player's pawn in a small room: stick handling, keys, scripted walk,
// look limits, seats, step events, stair smoothing and the camera height.
#include <cmath>

#include <gtest/gtest.h>

#include "Corvellin/CVNPlayer.h"
#include "Framework/CapsuleComponent.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/PlayerController.h"
#include "Framework/StaticMeshActor.h"
#include "Framework/StaticMeshComponent.h"
#include "Render/StaticMesh.h"
#include "TestMeshes.h"
#include "TestWorld.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

class PlayerTest : public ::testing::Test {
 protected:
  // The pawn drops from z 150 and gets half a second to land, because the tests expect it to be
  // standing. The control rotation is zeroed last, so each test starts facing +x.
  void SetUp() override {
    World.Load("/Game/Tests/PlayerRoom", R"({"actors": []})");
    // The pawn alone is under test: no director steering it.
    if (Class* director = ClassRegistry::Get().Find("/Script/Corvellin.CVNDirector")) {
      for (Actor* a : World.GetWorld()->GetActorsOfClass(director)) a->Destroy();
    }
    Player = dynamic_cast<CVNPlayer*>(World.GetPawn());
    ASSERT_NE(Player, nullptr);
    PC = World.GetPlayerController();
    Player->SetActorLocation(Vector(0, 0, 150));
    AddBox(Vector(0, 0, -50), Vector(5000, 5000, 50));
    World.Step(kDt);
    Player->InputEnabled = true;
    World.StepSeconds(0.5f);
    ASSERT_TRUE(Player->GetCharacterMovement()->IsMovingOnGround());
    PC->SetControlRotation(Rotator());
  }
  StaticMeshActor* AddBox(const Vector& centre, const Vector& extent) {
    auto* a = World.GetWorld()->SpawnActor<StaticMeshActor>(nullptr, Transform(centre));
    a->GetStaticMeshComponent()->SetStaticMesh(MakeBoxMesh(extent));
    return a;
  }
  // The walking input the pawn gave this frame (yaw 0: x forward, y right).
  Vector LastInput() const { return Player->GetLastMovementInputVector(); }

  TestWorld World;
  CVNPlayer* Player = nullptr;
  PlayerController* PC = nullptr;
};

TEST_F(PlayerTest, EyeStandsAbovePawnAndLooksAlongControlRotation) {
  // The actor location is 90 above the pawn's feet, so this measures eye height from the floor: 90
  // plus the camera's standing offset of 72 gives 162.
  EXPECT_NEAR(Player->GetEyeLocation().Z - (Player->GetActorLocation().Z - 90.0), 162.0, 1e-6);
  // With input off the pawn does not write the control rotation itself each frame.
  Player->InputEnabled = false;
  PC->SetControlRotation(Rotator(0, 90, 0));
  Player->SetViewPitch(30.0f);
  EXPECT_NEAR(PC->GetControlRotation().Pitch, 30.0, 1e-9);
  EXPECT_NEAR(PC->GetControlRotation().Yaw, 90.0, 1e-9);
  for (int i = 0; i < 3; ++i) {
    World.Step(kDt);
    const Vector expected = Rotator(30, 90, 0).GetForwardVector();
    EXPECT_NEAR(Vector::Dist(Player->GetViewDirection(), expected), 0.0, 1e-6);
    EXPECT_NEAR(Player->GetActorRotation().Yaw, 90.0, 1e-6) << "the pawn turns with the control yaw";
  }
}

TEST_F(PlayerTest, StickRestIsSampledAndDeviationIsShaped) {
  // The same pawn reads its rest on its first walking frame; rebuild the room so this one is fresh.
  TestWorld fresh;
  fresh.Load("/Game/Tests/PlayerRoom", R"({"actors": []})");
  auto* p = dynamic_cast<CVNPlayer*>(fresh.GetPawn());
  ASSERT_NE(p, nullptr);
  p->InputEnabled = true;
  // Both axes must be off centre before the first step, since that step takes whatever the stick
  // reads as its rest. From then on input is measured from (0.1, -0.05), not from zero.
  fresh.Analog("Gamepad_LeftX", 0.1f);
  fresh.Analog("Gamepad_LeftY", -0.05f);
  fresh.Step(kDt);
  ASSERT_TRUE(p->HaveStickRest);
  EXPECT_NEAR(p->StickRest.X, 0.1, 1e-6);
  EXPECT_NEAR(p->StickRest.Y, -0.05, 1e-6);
  auto forwardFor = [&](float deviation) {
    fresh.Analog("Gamepad_LeftY", -0.05f + deviation);
    fresh.Step(kDt);
    return p->GetLastMovementInputVector().X;
  };
  // 0.3 is already outside the 0.25 dead zone and would give about 0.07 once the stick is active.
  // It gives nothing here because a stick that has not yet left its rest needs a larger push
  // first.
  EXPECT_NEAR(forwardFor(0.3f), 0.0, 1e-6) << "not yet left the rest";
  EXPECT_FALSE(p->StickActive);
  struct Case {
    float Deviation;
    double Forward;
  };
  // The full push must come first, as it is what makes the stick active for the rows after it.
  // Beyond the dead zone the remaining travel is stretched to 0..1: (0.625 - 0.25) / 0.75 = 0.5,
  // with the sign kept.
  for (const Case& c : {Case{1.0f, 1.0}, Case{0.25f, 0.0}, Case{0.625f, 0.5}, Case{-0.625f, -0.5}, Case{0.1f, 0.0}}) {
    EXPECT_NEAR(forwardFor(c.Deviation), c.Forward, 1e-5) << c.Deviation;
  }
  EXPECT_TRUE(p->StickActive);
  // Keys and stick together are clamped.
  fresh.KeyDown("W");
  EXPECT_NEAR(forwardFor(1.0f), 1.0, 1e-6);
}

TEST_F(PlayerTest, OpposingKeysCancel) {
  World.KeyDown("W");
  World.KeyDown("S");
  World.KeyDown("Right");
  World.Step(kDt);
  EXPECT_NEAR(LastInput().X, 0.0, 1e-9);
  EXPECT_NEAR(LastInput().Y, 1.0, 1e-9);
  World.KeyUp("S");
  World.Step(kDt);
  EXPECT_NEAR(LastInput().X, 1.0, 1e-9);
}

TEST_F(PlayerTest, ScriptedWalkGoesForwardAndStillSteers) {
  // The scripted walk overrides S, so x stays 1, while A still steers to y -1. At 60 frames a
  // second 2 s take 120 frames; one frame of slack covers float rounding, and the limit of 500
  // ends a walk that never runs out.
  Player->WalkTime = 2.0f;
  World.KeyDown("A");
  World.KeyDown("S");
  int frames = 0;
  while (Player->WalkTime > 0.0f && frames < 500) {
    World.Step(kDt);
    ++frames;
    EXPECT_NEAR(LastInput().X, 1.0, 1e-9);
    EXPECT_NEAR(LastInput().Y, -1.0, 1e-9);
  }
  EXPECT_NEAR(frames, 120, 1);
  const float ended = Player->WalkTime;
  EXPECT_LE(ended, 0.0f);
  World.Step(kDt);
  EXPECT_EQ(Player->WalkTime, ended);
  EXPECT_NEAR(LastInput().X, -1.0, 1e-9) << "keys drive again";
}

TEST_F(PlayerTest, PitchIsClampedAndReadAsSignedAngle) {
  // Fifty mouse units turn the view by 30 degrees, 0.6 per unit, so the third move would reach 90
  // and is held at 80, as is the fourth.
  for (double expected : {30.0, 60.0, 80.0, 80.0}) {
    World.Mouse(0, 50);
    World.Step(kDt);
    EXPECT_NEAR(PC->GetControlRotation().Pitch, expected, 1e-4);
  }
  // A pitch of 350 has to be read as -10 before the limit applies, or it would be clamped to 80.
  // The mouse move below then gives 20 + 6 = 26 and -10 - 6 = -16.
  PC->SetControlRotation(Rotator(350, 20, 0));
  World.Step(kDt);
  EXPECT_NEAR(PC->GetControlRotation().Pitch, -10.0, 1e-9);
  World.Mouse(10, -10);
  World.Step(kDt);
  EXPECT_NEAR(PC->GetControlRotation().Yaw, 26.0, 1e-5);
  EXPECT_NEAR(PC->GetControlRotation().Pitch, -16.0, 1e-5);
}

TEST_F(PlayerTest, SeatedYawStaysWithinRange) {
  Player->SitAt(Player->GetEyeLocation(), 90.0f, 100.0f, nullptr);
  EXPECT_NEAR(PC->GetControlRotation().Yaw, 90.0, 1e-9);
  struct Case {
    double Yaw;
    double Expected;
  };
  // The range is 100 to either side of the seat's yaw of 90, so -10 to 190. The signed difference
  // picks the limit: 300 is 210 ahead of 90, the same as 150 behind, so it lands on -10.
  for (const Case& c :
       {Case{190, 190}, Case{195, 190}, Case{-10, -10}, Case{300, -10}, Case{-15, -10}, Case{120, 120}}) {
    PC->SetControlRotation(Rotator(0, c.Yaw, 0));
    World.Step(kDt);
    EXPECT_NEAR(PC->GetControlRotation().Yaw, c.Expected, 1e-4) << c.Yaw;
  }
}

TEST_F(PlayerTest, StepEventsOnlyAboveThirtyCentimetresPerSecond) {
  int steps = 0;
  Player->OnStep = [&steps](const std::string& surface) {
    EXPECT_EQ(surface, "grass");
    ++steps;
  };
  Player->SpeedScale = 20.0f / 175.0f;
  World.KeyDown("W");
  const float before = Player->StepPhase;
  World.StepSeconds(8.0f);
  EXPECT_NEAR(Player->GetVelocity().Size2D(), 20.0, 0.5);
  // The phase keeps moving at this speed, which shows that the silence comes from the speed limit
  // and not from a stalled stride.
  EXPECT_GT(Player->StepPhase - before, 3.2f);
  EXPECT_EQ(steps, 0);
  Player->SpeedScale = 1.0f;
  World.StepSeconds(3.0f);
  EXPECT_GE(steps, 4);
  EXPECT_LE(steps, 6);
}

TEST_F(PlayerTest, StairStepIsSmoothedAndLedgeIsNot) {
  // The box is 15 high with its near edge at x 150, within reach of the two-second walk. The
  // lowest offset is the one left after the first eased frame: -15 * (1 - 0.15) = -12.75.
  AddBox(Vector(200, 0, 7.5), Vector(50, 500, 7.5));
  World.KeyDown("W");
  float lowest = 0.0f;
  for (int i = 0; i < 120; ++i) {
    World.Step(kDt);
    lowest = std::min(lowest, Player->StepOffset);
  }
  // The offset takes the step (-15) and eases back within the same frame by clamp(9 dt).
  EXPECT_NEAR(lowest, -15.0f * (1.0f - 9.0f * kDt), 0.6f);
  World.KeyUp("W");
  World.StepSeconds(1.5f);
  // Exact zero is required: easing by a fraction each frame would only come close in this time, so
  // the offset has to be snapped at the end.
  EXPECT_EQ(Player->StepOffset, 0.0f);

  // Walking off a 50 cm ledge is a fall, not a step.
  Player->SetActorLocation(Vector(1000, 0, 50 + 92.5));
  AddBox(Vector(1000, 0, 25), Vector(100, 500, 25));
  World.StepSeconds(0.5f);
  World.KeyDown("W");
  bool fell = false;
  for (int i = 0; i < 120; ++i) {
    World.Step(kDt);
    fell = fell || Player->GetCharacterMovement()->IsFalling();
    EXPECT_NEAR(Player->StepOffset, 0.0f, 1e-3f);
  }
  EXPECT_TRUE(fell);
  EXPECT_LT(Player->GetActorLocation().Z, 100.0);
}

TEST_F(PlayerTest, LoweredCameraStandsNearTheFloor) {
  Player->LowerFactor = 1.0f;
  World.Step(kDt);
  EXPECT_NEAR(Player->Camera->GetRelativeLocation().Z, -68.0, 1e-4);
  EXPECT_NEAR(Player->GetEyeLocation().Z - (Player->GetActorLocation().Z - 90.0), 22.0, 1e-4);
}

TEST_F(PlayerTest, SeatRidesASwingingComponentExactly) {
  StaticMeshActor* swing = AddBox(Vector(500, 0, 300), Vector(10, 10, 10));
  SceneComponent* pivot = swing->GetRootComponent();
  const Vector seat(500, 0, 150);
  const Vector standAt = Player->GetActorLocation();
  Player->SitAt(seat, 0.0f, 60.0f, pivot);
  EXPECT_FALSE(Player->GetActorEnableCollision());
  EXPECT_EQ(Player->GetCharacterMovement()->GetMovementMode(), MovementMode::None);
  for (int i = 0; i < 30; ++i) {
    const double angle = 25.0 * std::sin(i * 0.2);
    // The pivot turns before the step so that the pawn's tick sees this frame's pose. An eased or
    // one-frame-late camera would miss the tolerance of 1e-6.
    pivot->SetWorldRotation(Rotator(angle, 0, 0));
    World.Step(kDt);
    const Vector expected = Vector(500, 0, 300) + Rotator(angle, 0, 0).RotateVector(Vector(0, 0, -150));
    EXPECT_NEAR(Vector::Dist(Player->GetEyeLocation(), expected), 0.0, 1e-6) << i;
  }
  EXPECT_EQ(Player->GetActorLocation(), standAt) << "only the camera travels";
  Player->StandUp();
  EXPECT_NEAR(Player->Camera->GetRelativeLocation().Z, 72.0, 1e-9);
  EXPECT_TRUE(Player->GetActorEnableCollision());
  EXPECT_TRUE(Player->GetCharacterMovement()->IsMovingOnGround());
}

TEST_F(PlayerTest, SeatWithoutAttachIsApproachedSmoothly) {
  const Vector start = Player->GetEyeLocation();
  const Vector seat = start + Vector(100, 0, -50);
  Player->SitAt(seat, 0.0f, 90.0f, nullptr);
  World.Step(0.1f);
  EXPECT_NEAR(Vector::Dist(Player->GetEyeLocation(), start + (seat - start) * 0.3), 0.0, 1e-6);
  World.StepSeconds(5.0f);
  // The eye must now be within 1e-9 of the seat, closer than easing alone would bring it, so the
  // last stretch is snapped.
  EXPECT_NEAR(Vector::Dist(Player->GetEyeLocation(), seat), 0.0, 1e-9);
}

}  // namespace
