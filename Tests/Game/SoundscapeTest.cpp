// The soundscape: silence before the start, the beds, the radio's fade, pads, notes, birds,
// chimes and steps, read from the players and from what the mixer was asked to play.
#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "Audio/AudioFile.h"
#include "Core/Object/AssetRegistry.h"
#include "Corvellin/CVNDayCycle.h"
#include "Corvellin/CVNSoundscape.h"
#include "Framework/AudioMixerBlueprintLibrary.h"
#include "Framework/SoundEngine.h"
#include "TestWorld.h"

namespace {

// The fixture loads a day cycle at noon and a soundscape, and the tests drive the soundscape by
// writing its fields: deadlines set against its clock, its random stream, its indoor, falling and
// radio flags. A world step then lets it act, and the results are read from its player components
// and from the mixer's history, which is cleared just before the step under test. Sounds are
// assigned before Start, which creates the players. Where chance decides, a test repeats many
// draws or copies the stream to know what comes next. The last two tests build worlds of their own
// from content sounds.
constexpr float kFrame = 1.0f / 60.0f;

class SoundscapeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Test.Load("/Game/Tests/Sounds", R"({"actors": [
      {"class": "CVNDayCycle", "properties": {"Hour": 12.0}},
      {"class": "CVNSoundscape", "properties": {"RadioLocation": [300, 0, 100], "ChimesLocation": [0, 400, 250]}}
    ]})");
    Scape = Test.Find<CVNSoundscape>();
    Day = Test.Find<CVNDayCycle>();
    ASSERT_NE(Scape, nullptr);
    ASSERT_NE(Day, nullptr);
    // The history has to be switched on before a test acts, and clearing it leaves out whatever
    // loading played.
    Mixer().bKeepHistory = true;
    Mixer().History.clear();
  }
  AudioMixer& Mixer() { return Test.GetEngine().GetSubsystem<SoundEngine>()->GetMixer(); }
  SoundWave* Sound(const std::string& name) {
    auto* wave = NewObject<SoundWave>(Scape, nullptr, name);
    // 2205 samples at 22050 per second make a tenth of a second of constant level, enough to tell
    // by pointer which sound was played.
    wave->SetSamples(std::vector<float>(2205, 0.1f), 22050);
    return wave;
  }
  // Birds, chimes and step lists stay empty here, so tests that use them fill them separately.
  void GiveAllSounds() {
    Scape->Wind = Sound("Wind");
    Scape->Gust = Sound("Gust");
    Scape->Crickets = Sound("Crickets");
    Scape->Radio = Sound("Radio");
    Scape->Box = Sound("Box");
    Scape->Paper = Sound("Paper");
    Scape->Pads = {Sound("Pad0"), Sound("Pad1")};
  }
  // The notes the next tick plays when the note is due.
  int PlayNoteNow() {
    // A deadline one second in the past makes the note due on the next tick, and the long pad
    // timer keeps a new pad from starting in that tick and changing the chord row.
    Scape->NextNote = Scape->Clock - 1.0f;
    Scape->PadTimer = 100.0f;
    Mixer().History.clear();
    Test.Step(kFrame);
    for (const VoiceSettings& v : Mixer().History) {
      // Turns the pitch ratio back into a note number, 12 to the octave: a pitch of 1 gives 84 and
      // 0.5 gives 72. Rounding to the nearest whole removes the float error of the logarithm.
      if (v.Sound == Scape->Box) return static_cast<int>(std::lround(69.0 + 12.0 * std::log2(v.Pitch / 0.42044824)));
    }
    // No box voice was found; -1 lies outside the expected notes, so a missing note fails the
    // caller's check.
    return -1;
  }
  // Copies the voices whose sound is in the list, in the order they were played, so beds and other
  // sounds do not disturb the counts.
  std::vector<VoiceSettings> PlayedFrom(const std::vector<SoundWave*>& list) {
    std::vector<VoiceSettings> out;
    for (const VoiceSettings& v : Mixer().History) {
      if (std::find(list.begin(), list.end(), v.Sound) != list.end()) out.push_back(v);
    }
    return out;
  }
  TestWorld Test;
  CVNSoundscape* Scape = nullptr;
  CVNDayCycle* Day = nullptr;
};

// The stone list is filled so that the silent footstep can only come from not having started, not
// from an empty list. The unchanged seed shows that no random draw was spent either.
TEST_F(SoundscapeTest, SilentAndDrawsNothingBeforeStartAndStartsOnce) {
  GiveAllSounds();
  Scape->StepsStone = {Sound("Stone")};
  const int32_t seed = Scape->Stream.GetCurrentSeed();
  Test.Step(kFrame, 30);
  Scape->PlayFootstep("stone");
  Scape->PlayPaper();
  EXPECT_TRUE(Mixer().History.empty());
  EXPECT_EQ(Scape->Stream.GetCurrentSeed(), seed);
  EXPECT_EQ(Scape->WindC, nullptr);
  // Thirty frames are half a second, so the clock runs before Start; 0.49 leaves room for
  // rounding.
  EXPECT_GT(Scape->Clock, 0.49f);
  EXPECT_GE(Scape->WindLevel, 0.3f);  // the wind level runs from construction

  Scape->Start();
  AudioComponent* wind = Scape->WindC;
  ASSERT_NE(wind, nullptr);
  EXPECT_TRUE(Scape->Wind->bLooping && Scape->Radio->bLooping);
  EXPECT_FALSE(Scape->Box->bLooping);
  EXPECT_EQ(Scape->PadC.size(), 2u);
  EXPECT_EQ(Scape->NoteC.size(), 6u);
  EXPECT_TRUE(wind->IsPlaying() && Scape->RadioC->IsPlaying());
  // The wind is already playing but at zero volume, so later ticks bring it in without a jump.
  EXPECT_FLOAT_EQ(wind->VolumeMultiplier, 0.0f);
  EXPECT_EQ(Scape->RadioC->GetComponentLocation(), Vector(300, 0, 100));
  EXPECT_EQ(Scape->RadioC->AttenuationSettings, Scape->Near);
  EXPECT_DOUBLE_EQ(Scape->Near->AttenuationShapeExtents.X, 120.0);
  EXPECT_FLOAT_EQ(Scape->Far->FalloffDistance, 6000.0f);
  // The first deadlines count from the clock at Start, not from zero, so the half second waited
  // above does not shorten them.
  EXPECT_FLOAT_EQ(Scape->NextNote, Scape->Clock + 6.0f);
  EXPECT_FLOAT_EQ(Scape->NextBird, Scape->Clock + 8.0f);
  EXPECT_FLOAT_EQ(Scape->NextChime, Scape->Clock + 4.0f);
  // A second Start has to keep the same wind player and must not append two more pad players,
  // which would make four.
  Scape->Start();
  EXPECT_EQ(Scape->WindC, wind);
  EXPECT_EQ(Scape->PadC.size(), 2u);
}

// The count rises with each pad: at 1 the sound is Pads[0] on player 1, at 2 it is Pads[1] on
// player 0. The other player is left alone, so the earlier pad can ring on.
TEST_F(SoundscapeTest, FirstPadPlaysOnTheSecondPlayerAndPlayersAlternate) {
  GiveAllSounds();
  Scape->Start();
  Test.Step(kFrame);
  EXPECT_EQ(Scape->PadCount, 1);
  EXPECT_EQ(Scape->PadC[1]->Sound, Scape->Pads[0]);
  EXPECT_EQ(Scape->PadC[0]->Sound, nullptr);
  EXPECT_FLOAT_EQ(Scape->PadC[1]->VolumeMultiplier, 0.48f);
  Scape->bIndoors = true;
  // Nine seconds reach the second pad but not a third. Indoors its volume is 0.48 * 0.6 = 0.288.
  Test.StepSeconds(9.0f, kFrame);
  EXPECT_EQ(Scape->PadCount, 2);
  EXPECT_EQ(Scape->PadC[0]->Sound, Scape->Pads[1]);
  EXPECT_FLOAT_EQ(Scape->PadC[0]->VolumeMultiplier, 0.288f);
  EXPECT_FLOAT_EQ(Scape->PadC[1]->VolumeMultiplier, 0.48f);  // a pad keeps its starting volume
}

TEST_F(SoundscapeTest, NotesComeFromTheChordRowOfTheCurrentPad) {
  GiveAllSounds();
  Scape->Start();
  Test.Step(kFrame);  // the first pad
  ASSERT_EQ(Scape->PadCount, 1);
  const int row0[] = {53, 57, 60, 64};
  // The note is drawn at random, so sixty tries cover the row's entries and both octaves.
  for (int i = 0; i < 60; ++i) {
    const int note = PlayNoteNow();
    ASSERT_GE(note, 67);
    ASSERT_LE(note, 91);
    // An entry is raised by 24 or by 36, and one that would pass 91 takes 24 instead: 53 gives 77
    // or 89, while 57 would reach 93 and gives 81.
    const bool inRow = std::any_of(std::begin(row0), std::end(row0), [&](int n) {
      return note == n + 24 || note == n + 36 || (n + 36 > 91 && note == n + 24);
    });
    EXPECT_TRUE(inRow) << note;
  }
}

// The pads are cleared before Start, so the count stays at 0. Notes of the first row such as 81
// (57 + 24) or 88 (64 + 24) fit neither shift of this row, so playing from the wrong row would
// show.
TEST_F(SoundscapeTest, WithoutPadsNotesTakeTheLastRow) {
  GiveAllSounds();
  Scape->Pads.clear();
  Scape->Start();
  const int row7[] = {48, 53, 55, 60};
  for (int i = 0; i < 60; ++i) {
    const int note = PlayNoteNow();
    EXPECT_TRUE(std::any_of(std::begin(row7), std::end(row7), [&](int n) { return note == n + 24 || note == n + 36; }))
        << note;
  }
  EXPECT_EQ(Scape->PadCount, 0);
}

TEST_F(SoundscapeTest, TheHighestNoteOfTheFirstRowDropsAnOctave) {
  GiveAllSounds();
  Scape->Start();
  Test.Step(kFrame);
  // A stream whose next two draws pick the high octave (f1 < 0.3) and the last entry (f2 >= 0.75).
  int32_t seed = 0;
  for (;; ++seed) {
    // The probe is a separate stream, so trying a seed uses up nothing; a new stream from the same
    // seed repeats both draws.
    RandomStream probe(seed);
    // The two declarators are evaluated left to right, so the first draw is the octave and the
    // second the entry, in the order the note takes them.
    const float f1 = probe.GetFraction(), f2 = probe.GetFraction();
    if (f1 < 0.3f && f2 >= 0.75f) break;
  }
  // The stream is swapped only after the first pad has played, and birds and chimes are not yet
  // due, so the note gets the two chosen draws.
  Scape->Stream = RandomStream(seed);
  // The last entry is 64, and 64 + 36 = 100 passes 91, so it comes down an octave to 88.
  EXPECT_EQ(PlayNoteNow(), 88);
}

TEST_F(SoundscapeTest, NoteGapsShrinkOnlyWhenTheDayRunsFast) {
  GiveAllSounds();
  Scape->Start();
  Test.Step(kFrame);
  auto gapAt = [&](float timeScale, const RandomStream& stream) {
    Day->TimeScale = timeScale;
    // Giving every run the same stream makes it draw the same gap, so the day's speed is the only
    // difference left.
    Scape->Stream = stream;
    PlayNoteNow();
    // The tick that plays the note also sets the next deadline, so the distance from the clock is
    // the gap just drawn.
    return Scape->NextNote - Scape->Clock;
  };
  for (int i = 0; i < 20; ++i) {
    // The copy is taken before the three runs. The last run leaves the stream further on, so each
    // round compares a fresh gap.
    const RandomStream stream = Scape->Stream;
    const float normal = gapAt(1.0f, stream);
    EXPECT_NEAR(gapAt(3.0f, stream), normal, 1e-5);
    EXPECT_NEAR(gapAt(8.0f, stream), normal / 2.4f, 1e-5);
  }
}

// The fade moves 0.8 a second: 0.55 / 0.8 = 0.6875 s, or 41.25 frames, so zero is reached on frame
// 42 at 0.7 s, within one frame of the expected time.
TEST_F(SoundscapeTest, RadioFadesOutInAboutSevenTenthsOfASecondAndBack) {
  GiveAllSounds();
  Scape->Start();
  Test.Step(kFrame);
  EXPECT_FLOAT_EQ(Scape->RadioC->VolumeMultiplier, 0.55f);
  Scape->bRadioOn = false;
  int frames = 0;
  // The limit of 600 frames, ten seconds, ends the loop if the fade stalls.
  while (Scape->RadioVolume > 0.0f && frames < 600) {
    Test.Step(kFrame);
    ++frames;
  }
  EXPECT_NEAR(static_cast<float>(frames) * kFrame, 0.6875f, kFrame);
  // The fade value reaches zero, but the player is held at 0.0001 and goes on playing, so
  // switching the radio on only has to raise the volume.
  EXPECT_FLOAT_EQ(Scape->RadioC->VolumeMultiplier, 0.0001f);
  EXPECT_TRUE(Scape->RadioC->IsPlaying());
  Scape->bRadioOn = true;
  // Another 0.7 s could climb 0.56, slightly past the goal, so the exact 0.55 also shows that the
  // rise stops there.
  Test.StepSeconds(0.7f, kFrame);
  EXPECT_FLOAT_EQ(Scape->RadioVolume, 0.55f);
}

TEST_F(SoundscapeTest, WindFollowsIndoorsAndFalling) {
  GiveAllSounds();
  Scape->Start();
  Test.StepSeconds(20.0f, kFrame);
  const float outdoors = Scape->WindVolume;
  // Outdoors the filter opens with the wind level: a level of 0.3 gives 900 * 0.3 + 700 = 970.
  EXPECT_NEAR(Scape->WindC->LowPassFilterFrequency, 900.0f * Scape->WindLevel + 700.0f, 1e-3);
  EXPECT_TRUE(Scape->WindC->bEnableLowPassFilter);
  Scape->bIndoors = true;
  Test.StepSeconds(20.0f, kFrame);
  EXPECT_LT(Scape->WindVolume, 0.5f * outdoors);
  EXPECT_FLOAT_EQ(Scape->WindC->LowPassFilterFrequency, 450.0f);
  // Indoors is still set, so this also shows that falling overrides it in both volume and filter.
  Scape->bFalling = true;
  Test.StepSeconds(20.0f, kFrame);
  // The volume eases towards its goal, so twenty seconds bring it close and the check leaves a
  // small margin.
  EXPECT_NEAR(Scape->WindVolume, 2.2f, 0.01f);
  EXPECT_FLOAT_EQ(Scape->WindC->LowPassFilterFrequency, 6000.0f);
  EXPECT_FLOAT_EQ(Scape->WindC->VolumeMultiplier, Scape->WindVolume);
}

TEST_F(SoundscapeTest, CricketsRiseAtNight) {
  GiveAllSounds();
  Scape->Start();
  Test.StepSeconds(5.0f, kFrame);
  EXPECT_NEAR(Scape->CricketsVolume, 0.0f, 1e-6);
  Day->Hour = 1.0f;
  // Stopping the day keeps it at one o'clock while the crickets take their time to rise.
  Day->TimeScale = 0.0f;
  Test.StepSeconds(20.0f, kFrame);
  EXPECT_NEAR(Scape->CricketsVolume, 0.4f, 0.01f);
  EXPECT_FLOAT_EQ(Scape->CricketsC->VolumeMultiplier, Scape->CricketsVolume);
}

TEST_F(SoundscapeTest, BirdsSingOnlyByDayOutdoors) {
  Scape->Birds = {Sound("Bird0"), Sound("Bird1")};
  Scape->Start();
  struct Row {
    float Hour;
    bool bIndoors;
    bool bSing;
  };
  // Night outdoors and noon indoors each break one of the two conditions; only the last row meets
  // both.
  for (const Row& row : {Row{1.0f, false, false}, Row{12.0f, true, false}, Row{12.0f, false, true}}) {
    SCOPED_TRACE(row.Hour);
    Day->Hour = row.Hour;
    Day->TimeScale = 0.0f;
    Scape->bIndoors = row.bIndoors;
    size_t sung = 0;
    for (int i = 0; i < 40; ++i) {
      // A copy moved on by one draw predicts the stream after a tick in which no bird sings: the
      // next deadline is drawn, but no sound, place or pitch.
      RandomStream expected = Scape->Stream;
      expected.GetFraction();
      Scape->NextBird = Scape->Clock;
      Mixer().History.clear();
      // The bird is placed 3000 from the pawn during the step, so the centre has to be read
      // beforehand; the pawn's own movement is added to the tolerance.
      const Vector before = Test.GetPawn()->GetActorLocation();
      Test.Step(kFrame);
      // The pawn may move within the frame (it falls here, with no floor).
      const double moved = (Test.GetPawn()->GetActorLocation() - before).Size() + 0.01;
      if (!row.bSing) {
        EXPECT_EQ(Scape->Stream.GetCurrentSeed(), expected.GetCurrentSeed());  // only the next-bird draw
      }
      for (const VoiceSettings& v : PlayedFrom(Scape->Birds)) {
        ++sung;
        EXPECT_NEAR((v.Location - before).Size(), 3000.0, moved);
        EXPECT_TRUE(v.bSpatialize);
        EXPECT_FLOAT_EQ(v.Volume, 0.5f);
        EXPECT_GE(v.Pitch, 0.95f);
        EXPECT_LT(v.Pitch, 1.05f);
      }
    }
    if (row.bSing) {
      // Forty chances need only give more than ten songs, so a due bird may stay silent.
      EXPECT_GT(sung, 10u);
    } else {
      EXPECT_EQ(sung, 0u);
    }
  }
}

TEST_F(SoundscapeTest, ChimesRingOnlyInStrongWindWithStrikesSpacedApart) {
  Scape->Chimes = {Sound("Chime0"), Sound("Chime1"), Sound("Chime2")};
  Scape->Start();
  int strongTicks = 0, calmChances = 0;
  bool sawSeveral = false;
  // 3000 ticks of 0.1 s give five minutes of wind, long enough for its level to pass 0.95 and drop
  // below it again.
  for (int i = 0; i < 3000; ++i) {
    Mixer().History.clear();
    Scape->NextChime = Scape->Clock;
    Test.Step(0.1f);
    const std::vector<VoiceSettings> strikes = PlayedFrom(Scape->Chimes);
    // The level is read after the step, so it is the one left by the tick that decided on the
    // strikes.
    if (Scape->WindLevel <= 0.95f) {
      ++calmChances;
      EXPECT_TRUE(strikes.empty());
      continue;
    }
    ++strongTicks;
    EXPECT_LE(strikes.size(), 3u);
    for (size_t k = 0; k < strikes.size(); ++k) {
      // Each strike is heard whole, 0.18 s after the one before.
      EXPECT_FLOAT_EQ(strikes[k].StartTime, 0.0f);
      // Strikes from one tick are queued together and set apart by their delays: 0, 0.18 and 0.36
      // s.
      EXPECT_FLOAT_EQ(strikes[k].Delay, 0.18f * static_cast<float>(k));
      EXPECT_EQ(strikes[k].Location, Vector(0, 400, 250));
      EXPECT_GE(strikes[k].Volume, 0.5f);
      EXPECT_LT(strikes[k].Volume, 0.9f);
    }
    sawSeveral = sawSeveral || strikes.size() > 1;
  }
  // These three guard the loop itself: without strong, calm and multi-strike ticks, the checks
  // above could pass without testing anything.
  EXPECT_GT(strongTicks, 0);
  EXPECT_GT(calmChances, 0);
  EXPECT_TRUE(sawSeveral);
}

TEST_F(SoundscapeTest, StepsPickTheirListBySurfaceInAnyCase) {
  Scape->StepsGrass = {Sound("Grass0"), Sound("Grass1")};
  Scape->StepsWood = {Sound("Wood0")};
  Scape->StepsStone = {Sound("Stone0"), Sound("Stone1"), Sound("Stone2")};
  Scape->Paper = Sound("Paper");
  Scape->Start();
  struct Row {
    const char* Surface;
    const std::vector<SoundWave*>* List;
    float Volume;
  };
  // An unknown or empty surface borrows the grass sounds but not their lower volume: "sand" plays
  // at 0.42, "grass" at 0.32.
  const Row rows[] = {{"stone", &Scape->StepsStone, 0.42f}, {"STONE", &Scape->StepsStone, 0.42f},
                      {"Wood", &Scape->StepsWood, 0.42f},   {"grass", &Scape->StepsGrass, 0.32f},
                      {"GRASS", &Scape->StepsGrass, 0.32f}, {"sand", &Scape->StepsGrass, 0.42f},
                      {"", &Scape->StepsGrass, 0.42f}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Surface);
    for (int i = 0; i < 10; ++i) {
      Mixer().History.clear();
      Scape->PlayFootstep(row.Surface);
      ASSERT_EQ(Mixer().History.size(), 1u);
      const VoiceSettings& v = Mixer().History[0];
      EXPECT_NE(std::find(row.List->begin(), row.List->end(), v.Sound), row.List->end());
      EXPECT_FLOAT_EQ(v.Volume, row.Volume);
      EXPECT_GE(v.Pitch, 0.94f);
      EXPECT_LT(v.Pitch, 1.06f);
      EXPECT_TRUE(v.bIsUISound);
      EXPECT_FALSE(v.bSpatialize);
    }
  }
  // An empty list plays nothing and draws nothing.
  Scape->StepsWood.clear();
  Mixer().History.clear();
  const int32_t seed = Scape->Stream.GetCurrentSeed();
  // A known surface with no sounds stays silent and does not borrow the grass list as an unknown
  // one does.
  Scape->PlayFootstep("wood");
  EXPECT_TRUE(Mixer().History.empty());
  EXPECT_EQ(Scape->Stream.GetCurrentSeed(), seed);
  Scape->PlayPaper();
  ASSERT_EQ(Mixer().History.size(), 1u);
  EXPECT_EQ(Mixer().History[0].Sound, Scape->Paper);
  EXPECT_FLOAT_EQ(Mixer().History[0].Volume, 0.5f);
}

TEST(SoundscapeContent, TheGeneratedSoundsLoadByObjectPath) {
  TestWorld test;
  test.Load("/Game/Tests/Content", R"({"actors": [{"class": "CVNSoundscape", "properties": {
    "Wind": "/Game/Sounds/Wind.Wind", "Box": "/Game/Sounds/Box.Box",
    "Pads": ["/Game/Sounds/Pad0.Pad0", "/Game/Sounds/Pad1.Pad1"],
    "StepsWood": ["/Game/Sounds/StepWood0.StepWood0"]}}]})");
  auto* scape = test.Find<CVNSoundscape>();
  ASSERT_NE(scape, nullptr);
  ASSERT_NE(scape->Wind, nullptr);
  EXPECT_FALSE(scape->Wind->IsSilent());
  EXPECT_NEAR(scape->Wind->GetDuration(), 10.0f, 0.01f);
  ASSERT_EQ(scape->Pads.size(), 2u);
  EXPECT_FALSE(scape->Box->IsSilent());
  EXPECT_EQ(scape->StepsWood.size(), 1u);
}

TEST(SoundscapeRecording, AHeadlessRunRecordsExactlyTheFramesTime) {
  // Each run has a world of its own, so nothing carries over from the first recording to the
  // second.
  auto record = [](std::vector<uint8_t>& wav) {
    TestWorld test;
    test.Load("/Game/Tests/Rec", R"({"actors": [{"class": "CVNSoundscape", "properties": {
      "Wind": "/Game/Sounds/Wind.Wind", "Box": "/Game/Sounds/Box.Box", "Pads": ["/Game/Sounds/Pad0.Pad0"]}}]})");
    auto* scape = test.Find<CVNSoundscape>();
    // Recording begins before Start so that the very first mixed frame is captured.
    AudioMixerBlueprintLibrary::StartRecordingOutput(test.GetWorld());
    scape->Start();
    // Four seconds at 60 fps; the engine mixes each frame's time as it ends.
    test.Step(kFrame, 240);
    EXPECT_TRUE(AudioMixerBlueprintLibrary::StopRecordingOutput(test.GetWorld(), AudioRecordingExportType::WavFile,
                                                                "../Hill", test.SavedDir()));
    EXPECT_FALSE(AudioMixerBlueprintLibrary::StopRecordingOutput(test.GetWorld(), AudioRecordingExportType::WavFile,
                                                                 "Again", test.SavedDir()));
    EXPECT_TRUE(test.ReadSaved("Again.wav").empty());      // a stop without a recording writes nothing
    const std::string bytes = test.ReadSaved("Hill.wav");  // the folder part of the name is dropped
    wav.assign(bytes.begin(), bytes.end());
  };
  std::vector<uint8_t> first, second;
  record(first);
  record(second);
  DecodedSound decoded;
  ASSERT_TRUE(AudioFile::DecodeWav(first, decoded));
  // 240 frames of 1/60 s are 4 s of samples; one sample either way allows for rounding.
  EXPECT_NEAR(static_cast<double>(decoded.Mono.size()), 4.0 * SoundEngine::kSampleRate, 1.0);
  float peak = 0.0f;
  for (float v : decoded.Mono) peak = std::max(peak, std::fabs(v));
  EXPECT_GT(peak, 0.01f);    // the wind and the pad are heard
  EXPECT_EQ(first, second);  // and the run repeats sample for sample
}

}  // namespace
