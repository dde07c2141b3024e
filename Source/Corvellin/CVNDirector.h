// The one actor per level that runs the level's flow: the title, arrival,
// lines of text, prompts and interactions, menus and the automation script.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Core/Math/Vector.h"
#include "Core/Object/WeakObjectPtr.h"
#include "Core/String/StringUtil.h"
#include "Framework/Actor.h"
#include "Framework/PrimitiveComponent.h"
#include "Render/MaterialInterface.h"
#include "Render/Texture2D.h"

class CVNDayCycle;
class CVNPlayer;
class CVNSoundscape;
class CVNSpot;
class SMultiLineEditableTextBox;
class Widget;

// A line of text waiting to be shown, with its hold time.
struct LineEntry {
  std::string Text;
  float Seconds = 0;
};

// A deck of walking questions and the order they are drawn in.
struct QuestionDeck {
  std::vector<std::string> Questions;
  std::vector<int32_t> Order;
};

// A material slot that shows one of the player's photos, and what it had before.
struct PhotoSlot {
  WeakObjectPtr<PrimitiveComponent> Component;
  int32_t Slot = 0;
  WeakObjectPtr<MaterialInterface> SavedMaterial;
  bool operator<(const PhotoSlot& other) const {
    if (Component.Get() != other.Component.Get()) return Component.Get() < other.Component.Get();
    return Slot < other.Slot;
  }
};

// Case-insensitive ordering for the say-once keys.
struct CaseInsensitiveLess {
  bool operator()(const std::string& a, const std::string& b) const { return Str::CompareIgnoreCase(a, b) < 0; }
};

class CVNDirector : public Actor {
  CVN_CLASS(CVNDirector, Actor)
 public:
  CVNDirector();
  ~CVNDirector() override;

  // The hardware check: measures this computer once and picks the graphics
  // quality; returns the title-screen message, or empty when nothing ran.
  static std::string RunHardwareCheck(bool Force);
  // The hardware id: "GPU | CPU | logical processors".
  static std::string BuildHardwareId();

  // The message of the last hardware check, for the whole run.
  static std::string HardwareMessage;
  // Some director has sent the version request / finished its begin-play.
  static bool VersionAsked;
  static bool FirstBeginPlayDone;

  // The centre of the hilltop and the house door on the hill (cm).
  static const Vector HillCentre;
  static const Vector HouseDoor;

  // state and screen
  int32_t State = 0;  // 0 title, 1 walking, 2 sitting, 3 letter, 4 notebook, 5 sleeping, 6 paused, 7 falling, 8 landing
  std::string CurrentLine;
  float LineAlpha = 0;
  std::string Prompt;
  float PromptAlpha = 0;
  float TitleAlpha = 1;
  float FadeAlpha = 1;
  float HintAlpha = 0;
  std::string LetterText;
  std::string Hint;
  bool HideText = false;
  std::string UpdateMessage;
  std::string Question;
  float QuestionAlpha = 0;
  int32_t QuestionVisibleChars = 0;
  bool QuestionStreets = false;
  bool QuestionsEnabled = true;

  // lines
  std::vector<LineEntry> LineQueue;
  int32_t LineStage = 0;  // 0 idle, 1 fading in, 2 holding, 3 fading out
  float LineHold = 0;
  float FadeTarget = 0;
  float HintUntil = 0;
  std::set<std::string, CaseInsensitiveLess> SaidKeys;

  // the level
  std::vector<WeakObjectPtr<CVNSpot>> Spots;
  WeakObjectPtr<CVNSpot> Target;
  std::string TargetKind;
  WeakObjectPtr<CVNPlayer> Player;
  WeakObjectPtr<CVNDayCycle> DayCycle;
  WeakObjectPtr<CVNSoundscape> Soundscape;
  WeakObjectPtr<Actor> SwingPivot;

  // seats and the swing
  bool OnSwing = false;
  float SwingAmplitude = 0;
  float SwingPhase = 0;
  Vector SafeSpot;
  float SafeYaw = 0;
  float SafeTimer = 0;
  bool HaveSafeSpot = false;
  std::string SitKind;
  float StateTime = 0;
  float IdleTime = 0;

  // house, letters and sleep
  int32_t LettersRead = 0;
  float WakeHour = 7.2f;
  std::string WakeLine;
  bool Inside = false;

  // doors and warps
  std::string DoorDestination;
  bool WarpPending = false;
  Vector WarpTarget;
  float WarpYaw = 0;
  std::string WarpLine;
  float FadeSpeed = 0.45f;
  bool LeftFoot = false;

  // menus
  std::shared_ptr<Widget> NotebookWidget;
  std::shared_ptr<SMultiLineEditableTextBox> NotebookTextBox;
  int32_t PhotoConsent = -1;
  bool PhotosApplied = false;
  std::shared_ptr<Widget> ConsentWidget;
  std::vector<Texture2D*> YourPhotos;
  std::set<PhotoSlot> PhotoSlots;
  std::string UpdateUrl;
  int32_t StateBeforePause = 1;
  float Volume = 1.0f;
  std::shared_ptr<Widget> PauseWidget;

  // the fall
  Vector FallVelocity;
  bool FallTravelled = false;
  int32_t DrawDistance = -1;

  // walking questions
  QuestionDeck GeneralDeck;
  QuestionDeck StreetsDeck;
  std::set<std::string> SeenQuestions;
  bool QuestionsLoaded = false;
  float WalkClock = 0;
  float NextQuestionAt = 25;
  float QuestionTime = -1;
  float QuestionTypeTime = 0;

  // the automation script
  std::vector<std::string> ScriptLines;
  float ScriptWait = 0;
};
