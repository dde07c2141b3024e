// The one actor per level that runs the level's flow: the title, arrival,
// lines of text, prompts and interactions, menus and the automation script.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Core/Math/Vector.h"
#include "Core/Object/WeakObjectPtr.h"
#include "Core/String/StringUtil.h"
#include "Framework/Actor.h"
#include "Framework/PrimitiveComponent.h"
#include "Render/MaterialInterface.h"
#include "Render/Texture2D.h"

class CVNDayCycle;
class HttpRequest;
class HttpResponse;
class SBox;
class SWidget;
class CVNPlayer;
class CVNSoundscape;
class CVNSpot;
class SMultiLineEditableTextBox;

// Moves Current toward Target by at most Dt x Speed, snapping when close.
float Approach(float Current, float Target, float Dt, float Speed);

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
  // Keyed by the component's lasting identity, so that an entry keeps its place in
  // the set after its component is gone.
  bool operator<(const PhotoSlot& other) const {
    const ObjectHandle* mine = Component.GetHandleRecord().get();
    const ObjectHandle* theirs = other.Component.GetHandleRecord().get();
    if (mine != theirs) return std::less<const ObjectHandle*>()(mine, theirs);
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

  // arrival (CVNDirector.cpp) and the frame flow (CVNDirectorFlow.cpp)
  void BeginPlay() override;
  void Tick(float DeltaSeconds) override;

  // lines and keys (CVNDirectorFlow.cpp)
  void QueueLine(const std::string& Text, float Seconds);
  void TellOnce(const std::string& Key, const std::string& First, const std::vector<std::string>& Pool);
  bool WasKeyJustPressed(const std::string& Key) const;
  bool IsHill() const;
  static float GetPlayerSpeed2D(const Actor* Pawn);

  // prompts and interactions (CVNDirectorInteraction.cpp)
  void UpdatePrompt();
  std::string PromptFor(const CVNSpot* Spot) const;
  void Interact();
  void PlaceLines();
  void SitDown(const std::string& Kind, const Vector& Seat, float Yaw, float YawRange, SceneComponent* Attach,
               float DaySpeed);
  void StandUp();
  float GroundZ(const Vector& Point) const;

  // footsteps (CVNDirectorFootsteps.cpp)
  void Footstep();

  // the fall, warps and ladders (CVNDirectorFall.cpp)
  void LetGo();
  void FallTick(float Dt);
  void LandTick(float Dt);
  void Warp(const std::string& Spec);
  void UpdateLadders();

  // walking questions (CVNDirectorQuestions.cpp)
  void QuestionsTick(float Dt);
  std::string NextQuestion(QuestionDeck& Deck);
  void LoadQuestionFile(const std::string& FileName, QuestionDeck& Deck);
  // The two decks and the seen questions, read once per level when the first question is due.
  void LoadQuestions();

  // settings files (CVNDirectorSettings.cpp)
  void LoadSettings();
  void SaveSettings();
  void ApplyDrawDistance();

  // the version check (CVNDirectorVersion.cpp): sent once a run, from the hill's begin-play
  void RequestVersion();
  static void OnVersionResponse(WeakObjectPtr<CVNDirector> Director, std::shared_ptr<HttpRequest> Request,
                                std::shared_ptr<HttpResponse> Response, bool bConnectedSuccessfully);

  // the automation script (CVNDirectorScript.cpp)
  void RunScript(float Dt);

  // the pause menu and its widget kit (CVNDirectorMenus.cpp)
  void OpenPauseMenu();
  void ClosePauseMenu();
  void StepSensitivity(int32_t Step);
  void StepVolume(int32_t Step);
  std::string CheckStatusText() const;
  std::shared_ptr<SWidget> MakeOptionButton(const std::string& Label, std::function<bool()> IsSelected,
                                            std::function<void()> OnClick);
  std::shared_ptr<SWidget> MakeLabelledRow(const std::string& Label, std::shared_ptr<SWidget> Content);
  std::shared_ptr<SWidget> MakeStepper(std::function<std::string()> ValueText, std::function<void(int32_t)> StepAction);

  // A widget callback that reaches this director only while it lives: a menu
  // still on screen after its level has gone does nothing and shows nothing.
  // fn takes the director first, then the callback's own arguments.
  template <class Fn>
  auto Weakly(Fn fn) {
    return [self = WeakObjectPtr<CVNDirector>(this), fn = std::move(fn)](auto... args) {
      using Result = decltype(fn(std::declval<CVNDirector&>(), args...));
      CVNDirector* director = self.Get();
      if constexpr (std::is_void_v<Result>) {
        if (director != nullptr) fn(*director, args...);
      } else {
        return director != nullptr ? fn(*director, args...) : Result{};
      }
    };
  }

  // the notebook (CVNDirectorNotebook.cpp)
  void OpenNotebook();
  void CloseNotebook(bool keep);

  // house photos (CVNDirectorPhotos.cpp)
  void PhotoConsentTick();
  void ShowConsentDialog();
  void SetHousePhotos(int32_t choice);
  void ApplyHousePhotos();
  bool IsExcludedPhoto(const std::string& Path) const;
  // Fills YourPhotos with up to four pictures from the Pictures folder.
  void FindYourPhotos();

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
  // The letters the mailbox hands out, in order.
  static constexpr int32_t LetterCount = 6;
  static const char* const Letters[LetterCount];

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
  std::shared_ptr<SWidget> NotebookWidget;
  std::shared_ptr<SMultiLineEditableTextBox> NotebookTextBox;
  std::string NotebookUnsaved;  // an entry the notebook could not take yet; offered again at the next opening
  int32_t PhotoConsent = -1;
  bool PhotosApplied = false;
  std::shared_ptr<SWidget> ConsentWidget;
  std::vector<Texture2D*> YourPhotos;
  std::set<PhotoSlot> PhotoSlots;
  std::string UpdateUrl;
  int32_t StateBeforePause = 1;
  float Volume = 1.0f;
  std::shared_ptr<SWidget> PauseWidget;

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

  // questions and version
  // The build number of this program; the version check announces larger ones.
  static constexpr double BuiltInBuild = 202611262129.0;

  // menus
 private:
  // The house-photo choice from the pause menu.
  void ChooseHousePhotos(int32_t Choice);
  // Says the notebook's closing line once in this level.
  void KeepEntry(const std::string& entry);
  void TellNotebookClosed();

  // arrival, the frame flow and interaction
 private:
  void FindLevelActors();
  void ReadLetterCount();
  void OpenDeveloperLevels();
  void ArriveByDoor();
  void ChooseScript();
  bool MapHas(const char* Part) const;
  bool IsScriptActive() const { return !ScriptLines.empty() || ScriptWait > 0; }
  bool BackKeyPressed() const;
  bool ActKeyPressed() const;
  void CompleteWarp();
  void AdvanceLines(float Dt);
  void MoveSwing(float Dt);
  void TickTitle();
  void TickSitting(float Dt);
  void TickLetter(bool Act);
  void TickSleeping(float Dt);
  void TickWalking(float Dt, bool Act);
  void RescueFall(float Dt);
  void WalkIntoWarps();
  void WalkIntoLines();
  void LeaveToWalking();
  void UseSpot(CVNSpot* Spot);
  void OpenLetter();
  void LieDown();
  void SitAtEdge();
  void LieInGrass();
  Vector LadderExit(const CVNSpot& Ladder, const Vector& At, double Top) const;
};
