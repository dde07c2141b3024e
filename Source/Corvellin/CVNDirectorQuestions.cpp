// Walking questions: while the player walks under the open sky in the open
// places, now and then a question types itself onto the screen and fades.
// The decks ship in Content/Data; the questions already drawn are remembered
// across runs in "questions_seen.txt" in the Saved folder.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Core/IO/FileHelper.h"
#include "Core/IO/Paths.h"
#include "Core/Math/MathUtil.h"
#include "Core/String/StringUtil.h"
#include "Corvellin/CVNConsoleVariables.h"
#include "Corvellin/CVNDirector.h"
#include "Corvellin/CVNPlayer.h"
#include "Framework/CollisionQueryParams.h"
#include "Framework/HitResult.h"
#include "Framework/KismetSystemLibrary.h"
#include "Framework/World.h"

namespace {

constexpr float TypeSpeed = 22.0f;        // characters a second
constexpr float MinWalkingSpeed = 40.0f;  // cm/s
constexpr double OpenSkyHeight = 2000.0;  // cm above the eye
const char* const SeenFileName = "questions_seen.txt";

enum class QuestionPlace { None, Open, Streets };

// The hill, but not the red hills.
bool IsHillMap(const std::string& map) { return Str::Contains(map, "Hill") && !Str::Contains(map, "RedHills"); }

float HorizontalSpeed(const Actor& pawn) {
  const Vector v = pawn.GetVelocity();
  return static_cast<float>(std::sqrt(v.X * v.X + v.Y * v.Y));
}

// Which deck the player's place draws from, by map name and position.
QuestionPlace FindQuestionPlace(const CVNDirector& director, const Vector& location) {
  const std::string& map = director.GetWorld()->GetMapName();
  const double x = location.X;
  const double y = location.Y;
  if (Str::Contains(map, "RedHills")) return QuestionPlace::Streets;
  if (Str::Contains(map, "RainTest") && 2600 < y && y < 13500 && -4000 < x && x < 6500) return QuestionPlace::Streets;
  if (IsHillMap(map)) return QuestionPlace::Open;
  if (Str::Contains(map, "Pasture") && std::fabs(x) < 140000 && std::fabs(y) < 140000) return QuestionPlace::Open;
  return QuestionPlace::None;
}

// Nothing above the eye for 2000 cm.
bool HasOpenSky(const CVNDirector& director, const CVNPlayer& player) {
  const Vector eye = player.GetEyeLocation();
  const Vector above = eye + Vector(0, 0, OpenSkyHeight);
  const CollisionQueryParams params("CVNRoof", false, &player);
  HitResult hit;
  return !director.GetWorld()->LineTraceSingleByChannel(hit, eye, above, ECollisionChannel::Visibility, params);
}

// No line in progress or waiting, and no prompt showing.
bool IsQuiet(const CVNDirector& director) {
  return director.LineStage == 0 && director.LineQueue.empty() && director.LineAlpha <= 0.01f &&
         director.PromptAlpha <= 0.1f;
}

// The seen list matches questions without regard to letter case.
bool IsSeen(const std::set<std::string>& seen, const std::string& text) {
  return std::any_of(seen.begin(), seen.end(),
                     [&text](const std::string& s) { return Str::EqualsIgnoreCase(s, text); });
}

bool IsInDeck(const QuestionDeck& deck, const std::string& text) {
  return std::any_of(deck.Questions.begin(), deck.Questions.end(),
                     [&text](const std::string& q) { return Str::EqualsIgnoreCase(q, text); });
}

void ForgetDeck(std::set<std::string>& seen, const QuestionDeck& deck) {
  std::erase_if(seen, [&deck](const std::string& s) { return IsInDeck(deck, s); });
}

// Shuffles from the end, one FRand a step.
void ShuffleOrder(std::vector<int32_t>& order) {
  for (int32_t i = static_cast<int32_t>(order.size()) - 1; i >= 1; --i) {
    const auto j = std::min(static_cast<int32_t>(Math::FRand() * static_cast<float>(i + 1)), i);
    if (i != j) std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
  }
}

// A new cycle: the unseen questions in file order, or every question once the
// whole deck has been seen (then the deck's questions leave the seen list).
void BeginCycle(QuestionDeck& deck, std::set<std::string>& seen) {
  const auto count = static_cast<int32_t>(deck.Questions.size());
  for (int32_t i = 0; i < count; ++i) {
    if (!IsSeen(seen, deck.Questions[static_cast<size_t>(i)])) deck.Order.push_back(i);
  }
  if (deck.Order.empty()) {
    ForgetDeck(seen, deck);
    for (int32_t i = 0; i < count; ++i) deck.Order.push_back(i);
  }
  ShuffleOrder(deck.Order);
}

std::string SeenFilePath() { return Paths::Combine(BlueprintPathsLibrary::ProjectSavedDir(), SeenFileName); }

void SaveSeen(const std::set<std::string>& seen) {
  const std::vector<std::string> lines(seen.begin(), seen.end());
  FileHelper::SaveStringToFile(Str::Join(lines, "\n"), SeenFilePath(), EncodingOptions::AutoDetect);
}

void LoadSeen(std::set<std::string>& seen) {
  std::vector<std::string> lines;
  if (!FileHelper::LoadFileToStringArray(lines, SeenFilePath())) return;
  for (const std::string& line : lines) {
    if (!line.empty()) seen.insert(line);
  }
}

}  // namespace

void CVNDirector::QuestionsTick(float Dt) {
  // A question on screen: type it, hold it, fade it, in any state.
  if (QuestionTime >= 0) {
    QuestionTime += Dt;
    QuestionTypeTime += TypeSpeed * Dt;
    const int32_t n = Str::Utf8Length(Question);
    QuestionVisibleChars = std::min(n, static_cast<int32_t>(std::floor(QuestionTypeTime)));
    const float e = 10.0f + static_cast<float>(n) / TypeSpeed;
    QuestionAlpha = Math::Clamp((e - QuestionTime) * 0.5f, 0.0f, 1.0f) * Math::Clamp(1.25f * QuestionTime, 0.0f, 1.0f);
    if (QuestionTime > e) {
      QuestionTime = -1;
      QuestionAlpha = 0;
    }
    return;
  }

  if (!QuestionsEnabled || State != 1) return;
  const CVNPlayer* Pawn = Player.Get();
  if (Pawn == nullptr || GetWorld() == nullptr) return;
  const QuestionPlace Place = FindQuestionPlace(*this, Pawn->GetActorLocation());
  if (Place == QuestionPlace::None) return;
  if (HorizontalSpeed(*Pawn) < MinWalkingSpeed) return;
  if (!HasOpenSky(*this, *Pawn)) return;
  if (!IsQuiet(*this)) return;

  LoadQuestions();

  WalkClock += Dt;
  if (CVarQuestionTest.GetValueOnGameThread() > 0) NextQuestionAt = std::min(NextQuestionAt, WalkClock + 3.0f);
  if (WalkClock < NextQuestionAt) return;

  const bool bStreets = Place == QuestionPlace::Streets;
  Question = NextQuestion(bStreets ? StreetsDeck : GeneralDeck);
  if (Question.empty()) return;
  QuestionStreets = bStreets;
  QuestionTime = 0;
  QuestionTypeTime = 0;
  QuestionVisibleChars = 0;
  NextQuestionAt = WalkClock + (bStreets ? 45.0f + 35.0f * Math::FRand() : 60.0f + 60.0f * Math::FRand());
}

void CVNDirector::LoadQuestions() {
  if (QuestionsLoaded) return;
  QuestionsLoaded = true;
  LoadQuestionFile("questions.txt", GeneralDeck);
  LoadQuestionFile("questions_streets.txt", StreetsDeck);
  LoadSeen(SeenQuestions);
}

std::string CVNDirector::NextQuestion(QuestionDeck& Deck) {
  if (Deck.Questions.empty()) return {};
  if (Deck.Order.empty()) BeginCycle(Deck, SeenQuestions);
  const int32_t Index = Deck.Order.back();
  Deck.Order.pop_back();
  if (Index < 0 || static_cast<size_t>(Index) >= Deck.Questions.size()) return {};
  std::string Result = Deck.Questions[static_cast<size_t>(Index)];
  if (!IsSeen(SeenQuestions, Result)) SeenQuestions.insert(Result);
  SaveSeen(SeenQuestions);
  return Result;
}

void CVNDirector::LoadQuestionFile(const std::string& FileName, QuestionDeck& Deck) {
  const std::string Path = Paths::Combine(Paths::Combine(BlueprintPathsLibrary::ProjectContentDir(), "Data"), FileName);
  std::vector<std::string> Lines;
  if (!FileHelper::LoadFileToStringArray(Lines, Path)) return;
  for (const std::string& Line : Lines) {
    std::string Text = Str::Trim(Line);
    if (Text.empty() || Text[0] == '#') continue;
    Deck.Questions.push_back(std::move(Text));
  }
}
