// The level's generative ambience and the director's one-shot step and paper sounds.
#include "Corvellin/CVNSoundscape.h"

#include <algorithm>
#include <cmath>

#include "Core/Math/MathUtil.h"
#include "Core/String/StringUtil.h"
#include "Corvellin/CVNDayCycle.h"
#include "Framework/GameplayStatics.h"
#include "Framework/GameplayStaticsAudio.h"
#include "Framework/SceneComponent.h"
#include "Framework/World.h"

// Mixes looping beds and fires single sounds at random times, all on one running Clock. BeginPlay
// finds the day cycle and builds the attenuations; Start creates the audio components, and until
// then Tick only advances Clock and WindLevel. After that each tick eases the bed volumes and
// starts a pad, note, bird or chime when it is due, and each of these sets its own next time.
// WindLevel shapes wind and gusts and decides whether chimes may ring, while PadCount picks both
// the pad and the chord row for the notes.
Class* CVNSoundscape::StaticClass() {
  static Class* C = ClassBuilder<CVNSoundscape, Actor>("/Script/Corvellin", "CVNSoundscape", "Engine")
                        .Prop("Wind", &CVNSoundscape::Wind, CPF_Edit)
                        .Prop("Gust", &CVNSoundscape::Gust, CPF_Edit)
                        .Prop("Crickets", &CVNSoundscape::Crickets, CPF_Edit)
                        .Prop("Radio", &CVNSoundscape::Radio, CPF_Edit)
                        .Prop("Box", &CVNSoundscape::Box, CPF_Edit)
                        .Prop("Paper", &CVNSoundscape::Paper, CPF_Edit)
                        .Prop("Pads", &CVNSoundscape::Pads, CPF_Edit)
                        .Prop("Birds", &CVNSoundscape::Birds, CPF_Edit)
                        .Prop("Chimes", &CVNSoundscape::Chimes, CPF_Edit)
                        .Prop("StepsGrass", &CVNSoundscape::StepsGrass, CPF_Edit)
                        .Prop("StepsWood", &CVNSoundscape::StepsWood, CPF_Edit)
                        .Prop("StepsStone", &CVNSoundscape::StepsStone, CPF_Edit)
                        .Prop("RadioLocation", &CVNSoundscape::RadioLocation, CPF_Edit)
                        .Prop("ChimesLocation", &CVNSoundscape::ChimesLocation, CPF_Edit)
                        .Prop("WindC", &CVNSoundscape::WindC, CPF_Held)
                        .Prop("GustC", &CVNSoundscape::GustC, CPF_Held)
                        .Prop("CricketsC", &CVNSoundscape::CricketsC, CPF_Held)
                        .Prop("RadioC", &CVNSoundscape::RadioC, CPF_Held)
                        .Prop("ChimesC", &CVNSoundscape::ChimesC, CPF_Held)
                        .Prop("PadC", &CVNSoundscape::PadC, CPF_Held)
                        .Prop("NoteC", &CVNSoundscape::NoteC, CPF_Held)
                        .Prop("Near", &CVNSoundscape::Near, CPF_Held)
                        .Prop("Far", &CVNSoundscape::Far, CPF_Held)
                        .Build();
  return C;
}

CVNSoundscape::CVNSoundscape() {
  PrimaryActorTick.bCanEverTick = true;
  SetRootComponent(CreateDefaultSubobject<SceneComponent>("Root"));
}

CVNSoundscape::~CVNSoundscape() = default;

SoundAttenuation* CVNSoundscape::MakeAttenuation(float Radius, float Falloff) {
  auto* att = NewObject<SoundAttenuation>(this);
  att->DistanceAlgorithm = AttenuationDistanceModel::NaturalSound;
  att->AttenuationShape = AttenuationShapeType::Sphere;
  // A sphere takes its radius from X alone. Falloff is added outside it, so 120 and 2200 reach
  // 2320 units.
  att->AttenuationShapeExtents = Vector(Radius, 0, 0);
  att->FalloffDistance = Falloff;
  att->bAttenuate = true;
  att->bSpatialize = true;
  return att;
}

AudioComponent* CVNSoundscape::MakeAudio(SoundWave* Sound, bool bIs2D) {
  auto* audio = NewObject<AudioComponent>(this);
  AddOwnedComponent(audio);
  // Must be off before the component is registered, so that nothing sounds until Play is called.
  audio->bAutoActivate = false;
  audio->bIsUISound = bIs2D;
  audio->bAllowSpatialization = !bIs2D;
  audio->SetupAttachment(GetRootComponent());
  audio->RegisterComponent();
  // Sound may be null: the pad players are made empty and get theirs in TickPads.
  audio->SetSound(Sound);
  return audio;
}

int32_t CVNSoundscape::Pick(int32_t Count) {
  if (Count < 1) return 0;
  const float f = Stream.GetFraction();
  // The min catches a product that rounds up to Count. With a Count of 6, a fraction of 0.5 gives
  // 3. An empty list also gives 0, so callers check for that before indexing.
  return std::min(static_cast<int32_t>(f * static_cast<float>(Count)), Count - 1);
}

void CVNSoundscape::BeginPlay() {
  Super::BeginPlay();
  if (World* world = GetWorld()) {
    // With several cycles in the world, the last one found is kept.
    for (CVNDayCycle* cycle : world->GetActorsOfClass<CVNDayCycle>()) DayCycle = cycle;
  }
  // Start hands Near to the radio and chimes, so BeginPlay has to run first.
  Near = MakeAttenuation(120.0f, 2200.0f);
  Far = MakeAttenuation(1500.0f, 6000.0f);
}

void CVNSoundscape::Start() {
  // A second call would create another set of components and leave the first set playing.
  if (bStarted) return;
  bStarted = true;
  WindC = MakeAudio(Wind, true);
  GustC = MakeAudio(Gust, true);
  CricketsC = MakeAudio(Crickets, true);
  for (SoundWave* loop : {Wind, Gust, Crickets, Radio}) {
    // Looping is set on the sound itself, and before Play, so the beds do not end after one pass.
    if (loop != nullptr) loop->bLooping = true;
  }
  for (int i = 0; i < 2; ++i) PadC.push_back(MakeAudio(nullptr, true));
  for (int i = 0; i < 6; ++i) NoteC.push_back(MakeAudio(Box, true));
  RadioC = MakeAudio(Radio, false);
  RadioC->SetWorldLocation(RadioLocation);
  RadioC->AttenuationSettings = Near;
  ChimesC = MakeAudio(nullptr, false);
  ChimesC->SetWorldLocation(ChimesLocation);
  ChimesC->AttenuationSettings = Near;
  for (AudioComponent* loop : {WindC, GustC, CricketsC, RadioC}) loop->Play(0.0f);
  // The beds start silent and TickWind raises them, so the ambience fades in.
  for (AudioComponent* bed : {WindC, GustC, CricketsC}) bed->SetVolumeMultiplier(0.0f);
  // Clock has been running since before Start, so the first times are counted from now.
  NextNote = Clock + 6.0f;
  NextBird = Clock + 8.0f;
  NextChime = Clock + 4.0f;
}

void CVNSoundscape::Tick(float DeltaSeconds) {
  Super::Tick(DeltaSeconds);
  const float dt = DeltaSeconds;
  Clock += dt;
  // A slow wave with a small faster one on top, read 7 further along so that the two do not move
  // together. It rests around 0.8, and the clamp keeps it within 0.3 and 1.35.
  WindLevel =
      std::clamp(0.72f * Math::PerlinNoise1D(0.06f * Clock) + 0.8f + 0.15f * Math::PerlinNoise1D(0.31f * Clock + 7.0f),
                 0.3f, 1.35f);
  if (!bStarted) return;

  // The pawn may appear late or be replaced, so it is looked up again whenever the weak pointer is
  // empty.
  if (!PlayerPawn.IsValid()) PlayerPawn = GameplayStatics::GetPlayerPawn(GetWorld(), 0);
  // Without a day cycle it counts as day at normal speed.
  float N = 0.0f, TS = 1.0f;
  if (const CVNDayCycle* cycle = DayCycle.Get()) {
    N = cycle->Night;
    TS = cycle->TimeScale;
  }
  // The share of the remaining way covered this tick; the clamp prevents overshooting on long
  // frames.
  const float g = std::clamp(0.8f * dt, 0.0f, 1.0f);
  float D = 0.0f;
  if (const Pawn* pawn = PlayerPawn.Get()) {
    // Grows with the distance from the world's origin: 0 up to 900 units, 0.5 at 1150 and 1 from
    // 1400 on.
    D = std::clamp(static_cast<float>((pawn->GetActorLocation().Size2D() - 900.0) * 0.002), 0.0f, 1.0f);
  }
  TickWind(dt, g, D, N);
  TickPads(dt);
  if (Clock > NextNote && Box != nullptr) TickNote(N, TS);
  if (Clock > NextBird) TickBirds(N);
  if (Clock > NextChime && !Chimes.empty()) TickChimes();
}

void CVNSoundscape::TickWind(float dt, float g, float D, float N) {
  // Falling overrides both weather and shelter with a loud rush of wind.
  float target = 2.2f;
  if (!bFalling) {
    const float a = bIndoors ? 0.126f : 0.36f;
    const float b = bIndoors ? 0.105f : 0.3f;
    // With WindLevel 1 and D 0.5 this gives 0.87 outdoors and about 0.30 indoors.
    target = (WindLevel + 1.0f) * a + b * D;
  }
  WindVolume += (target - WindVolume) * g;
  WindC->SetVolumeMultiplier(WindVolume);
  WindC->SetLowPassFilterEnabled(true);
  // Outdoors, stronger wind also sounds brighter: a level of 1 opens the filter to 1600 Hz.
  // Indoors it stays dull at 450 Hz.
  WindC->SetLowPassFilterFrequency(bFalling ? 6000.0f : (bIndoors ? 450.0f : 900.0f * WindLevel + 700.0f));

  // Gusts are heard only above a wind level of 0.9 and grow with D. At 1.35 and D 1 the outdoor
  // target is 0.243.
  const float gustTarget = std::max(WindLevel - 0.9f, 0.0f) * (bIndoors ? 0.072f : 0.36f) * (D + 0.5f);
  GustVolume += (gustTarget - GustVolume) * g;
  GustC->SetVolumeMultiplier(GustVolume);

  // Squaring holds the crickets back until late: half night gives only a quarter of their full
  // volume.
  const float cricketTarget = N * N * (bIndoors ? 0.15f : 0.4f);
  CricketsVolume += 0.5f * dt * (cricketTarget - CricketsVolume);
  CricketsC->SetVolumeMultiplier(CricketsVolume);

  // Moves at a steady 0.8 a second, so the radio fades fully in or out in about 0.7 seconds.
  RadioVolume = Math::FInterpConstantTo(RadioVolume, bRadioOn ? 0.55f : 0.0f, dt, 0.8f);
  RadioC->SetVolumeMultiplier(std::max(RadioVolume, 0.0001f));
}

void CVNSoundscape::TickPads(float dt) {
  PadTimer -= dt;
  if (PadTimer > 0.0f || Pads.empty()) return;
  // Two players take turns, so a new pad can start while the one before it rings out.
  AudioComponent* player = bPadToggle ? PadC[0] : PadC[1];
  bPadToggle = !bPadToggle;
  player->SetSound(Pads[static_cast<size_t>(PadCount) % Pads.size()]);
  player->SetVolumeMultiplier(bIndoors ? 0.288f : 0.48f);
  player->Play(0.0f);
  // Counted after the pad starts, so TickNote has to look one back for the chord that is playing.
  PadCount += 1;
  PadTimer = 9.0f;
}

void CVNSoundscape::TickNote(float N, float TS) {
  const float f1 = Stream.GetFraction();
  const float f2 = Stream.GetFraction();
  // Adding 7 before the modulo steps back by one without going negative: after the first pad
  // PadCount is 1 and the row is 0.
  const int32_t row = (PadCount + 7) % 8;
  const auto column = std::min(static_cast<int32_t>(4.0f * f2), 3);
  // Raises the chord tone by three octaves in about 30 percent of cases, otherwise by two. Results
  // above 91 drop an octave, so 93 becomes 81.
  int32_t note = ChordTable[row][column] + (f1 < 0.3f ? 36 : 24);
  if (note > 91) note -= 12;
  AudioComponent* player = NoteC[static_cast<size_t>(Pick(6))];
  // Twelve semitones double the pitch. The factor makes note 84 play the sample at its own pitch
  // and note 72 at half of it.
  player->SetPitchMultiplier(std::pow(2.0f, static_cast<float>(note - 69) / 12.0f) * 0.42044824f);
  player->SetVolumeMultiplier(0.252f + 0.144f * Stream.GetFraction());
  player->Play(0.0f);
  float base = 0.45f, night = 0.27f;
  // About one note in four is followed quickly, after 0.45 seconds by day. The others wait from
  // 1.6 to about 6.1 seconds, and night lengthens both.
  if (Stream.GetFraction() >= 0.25f) {
    const float f6 = Stream.GetFraction();
    base = 1.6f + 4.5f * f6;
    night = 0.96f + 2.7f * f6;
  }
  // Faster time shortens the wait only once TS passes about 3.3; a TS of 10 divides it by 3.
  NextNote = Clock + (night * N + base) / std::max(0.3f * TS, 1.0f);
}

void CVNSoundscape::TickBirds(float N) {
  if (N < 0.2f && !bIndoors && !Birds.empty()) {
    const float chance = Stream.GetFraction();
    if (const Pawn* pawn = PlayerPawn.Get(); chance < 0.6f && pawn != nullptr) {
      Vector v;
      while (true) {
        const float x = 2.0f * Stream.GetFraction() - 1.0f;
        const float y = 2.0f * Stream.GetFraction() - 1.0f;
        const float z = 2.0f * Stream.GetFraction() - 1.0f;
        const float lengthSquared = x * x + y * y + z * z;
        // Points outside the unit sphere are thrown away so that all directions are equally
        // likely; keeping the cube's corners would favour the diagonals. Points very near the
        // centre are dropped because they give no reliable direction.
        if (lengthSquared >= 0.0001f && lengthSquared <= 1.0f) {
          v = Vector(x, y, z).GetSafeNormal();
          break;
        }
      }
      const float pitch = 0.95f + 0.1f * Stream.GetFraction();
      SoundWave* sound = Birds[static_cast<size_t>(Pick(static_cast<int32_t>(Birds.size())))];
      GameplayStatics::PlaySoundAtLocation(GetWorld(), sound, pawn->GetActorLocation() + v * 3000.0, Rotator(), 0.5f,
                                           pitch, 0.0f, Far);
    }
  }
  // Set even when no bird sang, so the chance is taken once per interval of 6 to 20 seconds
  // instead of on every tick.
  NextBird = Clock + 6.0f + 14.0f * Stream.GetFraction();
}

void CVNSoundscape::TickChimes() {
  // Wind must be above 0.95, and even then about four chances in ten pass in silence.
  if (WindLevel > 0.95f && Stream.GetFraction() < 0.6f) {
    // A draw of 0.5 gives 2 strikes.
    const int32_t strikes = 1 + static_cast<int32_t>(3.0f * Stream.GetFraction());
    for (int32_t i = 0; i < strikes; ++i) {
      const float volume = 0.5f + 0.4f * Stream.GetFraction();
      SoundWave* sound = Chimes[static_cast<size_t>(Pick(static_cast<int32_t>(Chimes.size())))];
      // Strikes follow one another 0.18 s apart, each heard whole from its start.
      GameplayStatics::PlaySoundAtLocation(GetWorld(), sound, ChimesLocation, Rotator(), volume, 1.0f, 0.0f, Near,
                                           0.18f * static_cast<float>(i));
    }
  }
  NextChime = Clock + 1.5f + 4.0f * Stream.GetFraction();
}

void CVNSoundscape::PlayFootstep(const std::string& Surface) {
  if (!bStarted) return;
  // Letter case does not matter, and a surface that is neither wood nor stone uses the grass
  // steps.
  const std::vector<SoundWave*>& list = Str::EqualsIgnoreCase(Surface, "wood")    ? StepsWood
                                        : Str::EqualsIgnoreCase(Surface, "stone") ? StepsStone
                                                                                  : StepsGrass;
  if (list.empty()) return;
  const float f1 = Stream.GetFraction();
  const int32_t index = Pick(static_cast<int32_t>(list.size()));
  const float volume = Str::EqualsIgnoreCase(Surface, "grass") ? 0.32f : 0.42f;
  // The pitch varies by up to 6 percent either way, so repeated steps do not sound alike.
  GameplayStatics::PlaySound2D(GetWorld(), list[static_cast<size_t>(index)], volume, 0.94f + 0.12f * f1, 0.0f, nullptr,
                               nullptr, true);
}

void CVNSoundscape::PlayPaper() {
  // Like the footsteps, paper stays silent until Start has run.
  if (!bStarted || Paper == nullptr) return;
  GameplayStatics::PlaySound2D(GetWorld(), Paper, 0.5f, 1.0f, 0.0f, nullptr, nullptr, true);
}
