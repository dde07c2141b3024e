// Walking questions on the director the game mode spawns: the typewriter and
// its fade, what holds the walking clock back, the deck each place draws
// from, the deck files, the seen list and its encoding, and deck cycles.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/IO/FileHelper.h"
#include "Core/IO/Paths.h"
#include "Core/String/StringUtil.h"
#include "Corvellin/CVNConsoleVariables.h"
#include "Corvellin/CVNDirector.h"
#include "Corvellin/CVNPlayer.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/StaticMeshActor.h"
#include "Framework/StaticMeshComponent.h"
#include "Render/StaticMesh.h"
#include "TestWorld.h"

namespace {

namespace fs = std::filesystem;

// A binary fraction, so the clocks add up exactly.
constexpr float kDt = 1.0f / 64.0f;

// Decks of our own in a content folder of our own, for as long as it lives.
class ContentDecks {
 public:
  // mkdtemp replaces the X's in place, so the pattern must be a writable string. Binary mode keeps
  // line ends and a leading mark as the test spelled them. Create this before the director's first
  // eligible tick, which reads the decks from the root set here.
  ContentDecks(const std::string& general, const std::string& streets) {
    std::string pattern = (fs::temp_directory_path() / "cvn-decks-XXXXXX").string();
    Root = mkdtemp(pattern.data());
    fs::create_directories(Root + "/Content/Data");
    std::ofstream(Root + "/Content/Data/questions.txt", std::ios::binary) << general;
    std::ofstream(Root + "/Content/Data/questions_streets.txt", std::ios::binary) << streets;
    Paths::SetRootDir(Root);
  }
  // The root goes back to the source tree before the folder is removed, so it never points into a
  // deleted folder and later tests find the shipped data.
  ~ContentDecks() {
    Paths::SetRootDir(TestWorld::SourceDir());
    fs::remove_all(Root);
  }
  std::string Root;
};

class QuestionTest : public ::testing::Test {
 public:
  // A bare level of that path; the player stands at location and walks at speed.
  void Enter(const std::string& levelPath, const Vector& location = Vector(0, 0, 100), double speed = 150) {
    // A test may call this repeatedly; each call loads a new level, so the director and pawn are
    // looked up afresh. State 1 and the cleared fades mean that none of these holds the clock at
    // the start.
    World.Load(levelPath, R"({"actors": []})");
    Director = World.Find<CVNDirector>();
    ASSERT_NE(Director, nullptr);
    Player = dynamic_cast<CVNPlayer*>(World.GetPawn());
    ASSERT_NE(Player, nullptr);
    Player->SetActorLocation(location);
    Director->Player = Player;
    Director->State = 1;
    Director->FadeAlpha = 0;
    Director->TitleAlpha = 0;
    Walk(speed);
  }
  // The velocity is set by hand and stays as set, because these tests tick only the questions and
  // never step the world.
  void Walk(double speed) { Player->GetCharacterMovement()->Velocity = Vector(speed, 0, 0); }
  void Tick(int frames) {
    for (int i = 0; i < frames; ++i) Director->QuestionsTick(kDt);
  }
  // Makes the next question due at the next eligible frame.
  void DueNow() { Director->NextQuestionAt = 0; }
  std::vector<std::string> SeenLines() const {
    std::vector<std::string> lines;
    FileHelper::LoadFileToStringArray(lines, World.SavedDir() + "/questions_seen.txt");
    std::sort(lines.begin(), lines.end());
    return lines;
  }
  static std::vector<std::string> DeckFile(const std::string& name) {
    std::vector<std::string> lines;
    FileHelper::LoadFileToStringArray(lines, TestWorld::SourceDir() + "/Content/Data/" + name);
    return lines;
  }
  static bool Holds(const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  }

  TestWorld World;
  CVNDirector* Director = nullptr;
  CVNPlayer* Player = nullptr;
};

TEST_F(QuestionTest, TypesAt22CharactersASecondAndLeavesTenSecondsLater) {
  Enter("/Game/Hill/Hill");
  Director->Question = "Where were you the first time you saw snow?!";
  ASSERT_EQ(Director->Question.size(), 44u);
  Director->QuestionTime = 0;
  Director->QuestionTypeTime = 0;
  Director->State = 6;  // the clock runs in every state, the pause included

  Tick(32);  // 0.5 s
  // At 22 a second, 0.5 s shows 11 characters, and 0.5 / 0.8 gives the alpha of 0.625 for a
  // fade-in of 0.8 s. All 44 characters are out at 2 s, and the ten seconds after that make 12 in
  // all.
  EXPECT_EQ(Director->QuestionVisibleChars, 11);
  EXPECT_FLOAT_EQ(Director->QuestionAlpha, 0.625f);
  Tick(96);  // 2 s
  EXPECT_EQ(Director->QuestionVisibleChars, 44);
  EXPECT_FLOAT_EQ(Director->QuestionAlpha, 1.0f);
  Tick(64 * 9);  // 11 s: fading out over the last two seconds
  EXPECT_FLOAT_EQ(Director->QuestionAlpha, 0.5f);
  Tick(64);  // exactly 12 s: still there, at nothing
  EXPECT_FLOAT_EQ(Director->QuestionTime, 12.0f);
  EXPECT_EQ(Director->QuestionVisibleChars, 44);
  // The question ends only once its time is greater than 12, so exactly 12.0 still counts as
  // showing and one more frame is needed. A time of -1 means that no question is up.
  Tick(1);
  EXPECT_EQ(Director->QuestionTime, -1.0f);
  EXPECT_EQ(Director->QuestionAlpha, 0.0f);
}

TEST_F(QuestionTest, TypewriterCountsCharactersNotBytes) {
  Enter("/Game/Hill/Hill");
  Director->Question = "Où êtes-vous né ?";  // 17 characters, 20 bytes
  Director->QuestionTime = 0;
  Director->QuestionTypeTime = 0;
  // One second is enough for 22 characters, so the count must stop at the 17 there are; counted in
  // bytes it would go on to 20.
  Tick(64);
  EXPECT_EQ(Director->QuestionVisibleChars, 17);
}

TEST_F(QuestionTest, WalkClockStandsStillUnlessWalkingQuietlyUnderOpenSky) {
  struct Case {
    const char* What;
    void (*Arrange)(QuestionTest&);
  };
  const Case cases[] = {
      {"standing", [](QuestionTest& t) { t.Walk(0); }},
      {"slower than 40 cm/s", [](QuestionTest& t) { t.Walk(39); }},
      {"a line fading in", [](QuestionTest& t) { t.Director->LineStage = 1; }},
      {"a line waiting",
       [](QuestionTest& t) {
         t.Director->LineQueue.push_back({"Hm.", 2});
       }},
      {"a line still fading", [](QuestionTest& t) { t.Director->LineAlpha = 0.02f; }},
      {"a prompt showing", [](QuestionTest& t) { t.Director->PromptAlpha = 0.11f; }},
      {"on the title screen", [](QuestionTest& t) { t.Director->State = 0; }},
      {"sitting", [](QuestionTest& t) { t.Director->State = 2; }},
      {"questions off", [](QuestionTest& t) { t.Director->QuestionsEnabled = false; }},
  };
  // Each case starts from a new level so that no arrangement carries over. The deck files are read
  // only once a frame lets the clock run, so unloaded decks show that none of the 64 frames did.
  for (const Case& c : cases) {
    Enter("/Game/Hill/Hill");
    c.Arrange(*this);
    Tick(64);
    EXPECT_EQ(Director->WalkClock, 0.0f) << c.What;
    EXPECT_FALSE(Director->QuestionsLoaded) << c.What;
  }
  Enter("/Game/Hill/Hill");
  // Each value here sits exactly on its limit and must still let the clock run: 0.01, 0.1 and 40,
  // against 0.02, 0.11 and 39 in the cases above.
  Director->LineAlpha = 0.01f;
  Director->PromptAlpha = 0.1f;
  Walk(40);
  Tick(64);
  EXPECT_FLOAT_EQ(Director->WalkClock, 1.0f);
}

StaticMesh* MakeBoxMesh(const Vector& e) {
  auto* mesh = NewObject<StaticMesh>(nullptr, nullptr, "RoofBox");
  // Each bit of i picks the sign on one axis, so i = 5, binary 101, is the corner (+X, -Y, +Z).
  // The index list below relies on this numbering.
  for (int i = 0; i < 8; ++i) {
    mesh->Positions.push_back(Vector((i & 1) ? e.X : -e.X, (i & 2) ? e.Y : -e.Y, (i & 4) ? e.Z : -e.Z));
  }
  mesh->Indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                   2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
  mesh->SimpleBoxes.push_back({Vector(), e});
  mesh->ComputeBounds();
  return mesh;
}

TEST_F(QuestionTest, RoofOverTheEyeHoldsTheClock) {
  Enter("/Game/Hill/Hill");
  const Vector eye = Player->GetEyeLocation();
  // The box is 20 thick to either side of its centre, so its underside is 1480 above the eye and
  // counts as a roof. Moved to 2100, the underside is at 2080, past the limit of 2000.
  auto* roof = World.GetWorld()->SpawnActor<StaticMeshActor>(nullptr, Transform(eye + Vector(0, 0, 1500)));
  roof->GetStaticMeshComponent()->SetStaticMesh(MakeBoxMesh(Vector(500, 500, 20)));
  Tick(64);
  EXPECT_EQ(Director->WalkClock, 0.0f);
  // Higher than 2000 above the eye it is sky again.
  roof->SetActorLocation(eye + Vector(0, 0, 2100));
  Tick(64);
  EXPECT_FLOAT_EQ(Director->WalkClock, 1.0f);
}

TEST_F(QuestionTest, EachPlaceDrawsFromItsOwnDeck) {
  const std::vector<std::string> general = DeckFile("questions.txt");
  const std::vector<std::string> streets = DeckFile("questions_streets.txt");
  enum class Deck { None, General, Streets };
  struct Case {
    const char* Level;
    Vector Where;
    Deck Expected;
  };
  // The rows probe the edges of the areas: 139000 in the Pasture still draws and 140000 does not,
  // while in RainTest y 2600 and x 6500 are already outside. The RedHills row stands far out and
  // still draws.
  const Case cases[] = {
      {"/Game/Hill/Hill", Vector(300, -200, 100), Deck::General},
      {"/Game/Dream/Pasture", Vector(139000, -139000, 100), Deck::General},
      {"/Game/Dream/Pasture", Vector(140000, 0, 100), Deck::None},
      {"/Game/Dream/RedHills", Vector(900000, 900000, 100), Deck::Streets},
      {"/Game/City/RainTest", Vector(0, 5000, 100), Deck::Streets},
      {"/Game/City/RainTest", Vector(-3999, 13499, 100), Deck::Streets},
      {"/Game/City/RainTest", Vector(0, 2600, 100), Deck::None},
      {"/Game/City/RainTest", Vector(6500, 5000, 100), Deck::None},
      {"/Game/Dream/Poolrooms", Vector(0, 0, 100), Deck::None},
  };
  for (const Case& c : cases) {
    Enter(c.Level, c.Where);
    // With the due time at 0, a single tick is enough to draw. Where no deck applies, the clock
    // itself must stay at 0 as well, so time spent there does not bring the next question nearer.
    DueNow();
    Tick(1);
    const std::string where =
        std::string(c.Level) + " at " + std::to_string(c.Where.X) + ", " + std::to_string(c.Where.Y);
    switch (c.Expected) {
      case Deck::None:
        EXPECT_EQ(Director->QuestionTime, -1.0f) << where;
        EXPECT_EQ(Director->WalkClock, 0.0f) << where;
        break;
      case Deck::General:
        EXPECT_TRUE(Holds(general, Director->Question)) << where << ": " << Director->Question;
        EXPECT_FALSE(Director->QuestionStreets) << where;
        break;
      case Deck::Streets:
        EXPECT_TRUE(Holds(streets, Director->Question)) << where << ": " << Director->Question;
        EXPECT_TRUE(Director->QuestionStreets) << where;
        break;
    }
    if (c.Expected != Deck::None) {
      EXPECT_EQ(Director->QuestionTime, 0.0f) << where;
      // The wait varies within a range, so only its limits can be checked; the streets deck asks
      // more often, after 45 to 80 s of walking against 60 to 120.
      const float wait = Director->NextQuestionAt - Director->WalkClock;
      const float low = c.Expected == Deck::Streets ? 45.0f : 60.0f;
      const float high = c.Expected == Deck::Streets ? 80.0f : 120.0f;
      EXPECT_TRUE(wait >= low && wait <= high) << where << ": next in " << wait;
    }
  }
}

TEST_F(QuestionTest, ShippedDecksAreDozensOfShortQuestions) {
  for (const char* name : {"questions.txt", "questions_streets.txt"}) {
    Enter("/Game/Hill/Hill");
    QuestionDeck deck;
    Director->LoadQuestionFile(name, deck);
    EXPECT_GE(deck.Questions.size(), 24u) << name;
    for (const std::string& q : deck.Questions) EXPECT_LE(Str::Utf8Length(q), 60) << name << ": " << q;
  }
}

TEST_F(QuestionTest, TestModeBringsTheFirstQuestionAfterThreeSeconds) {
  Enter("/Game/Hill/Hill");
  // Test mode has to override this wait of 40 s. The first tick ends at 184 frames, 2.875 s, and
  // the second at 200 frames, 3.125 s, so they close in on the 3 s from either side.
  Director->NextQuestionAt = 40;
  CVarQuestionTest->Set("1");
  Tick(64 * 3 - 8);
  EXPECT_EQ(Director->QuestionTime, -1.0f);
  Tick(16);
  EXPECT_GE(Director->QuestionTime, 0.0f);
  CVarQuestionTest->Set("0");
}

TEST_F(QuestionTest, DeckFilesSkipBlanksAndCommentsAndKeepDuplicates) {
  // The mark at the start has to be dropped before lines are judged, or the first would not begin
  // with # and would count as a question. Outer spaces and tabs are trimmed, and the last line
  // counts without a line break.
  ContentDecks decks(
      "\xEF\xBB\xBF# a comment\r\n\r\n   \r\n  # an indented comment\r\n  Still here?  \r\nAgain?\r\nAgain?\r\n"
      "\tOù vas-tu ?\t\r\nLast, without a line break?",
      "");
  Enter("/Game/Hill/Hill");
  QuestionDeck deck;
  Director->LoadQuestionFile("questions.txt", deck);
  const std::vector<std::string> expected = {"Still here?", "Again?", "Again?", "Où vas-tu ?",
                                             "Last, without a line break?"};
  EXPECT_EQ(deck.Questions, expected);
  EXPECT_TRUE(deck.Order.empty());

  QuestionDeck missing;
  Director->LoadQuestionFile("no_such_deck.txt", missing);
  EXPECT_TRUE(missing.Questions.empty());
  // An empty deck yields an empty string and must not create the seen list.
  EXPECT_EQ(Director->NextQuestion(missing), "");
  EXPECT_FALSE(fs::exists(World.SavedDir() + "/questions_seen.txt"));
}

TEST_F(QuestionTest, EmptyDecksNeverShowAQuestionAndKeepTrying) {
  ContentDecks decks("# nothing here\n", "");
  Enter("/Game/Hill/Hill");
  DueNow();
  Tick(64);
  EXPECT_TRUE(Director->QuestionsLoaded);
  EXPECT_EQ(Director->Question, "");
  EXPECT_EQ(Director->QuestionTime, -1.0f);
  // The due time stays put when nothing could be drawn, so the director tries again on each
  // eligible frame instead of waiting out a new interval.
  EXPECT_EQ(Director->NextQuestionAt, 0.0f);
}

TEST_F(QuestionTest, EveryQuestionOnceBeforeAnyComesBack) {
  ContentDecks decks("One?\nTwo?\nThree?\nFour?\nFive?\n", "Street?\n");
  Enter("/Game/Hill/Hill");
  // A due time far off lets the tick load the decks without drawing, so the draws below are the
  // test's own.
  Director->NextQuestionAt = 1000;
  Tick(1);  // loads the decks
  ASSERT_EQ(Director->GeneralDeck.Questions.size(), 5u);
  std::set<std::string> drawn;
  for (int i = 0; i < 5; ++i) drawn.insert(Director->NextQuestion(Director->GeneralDeck));
  EXPECT_EQ(drawn, std::set<std::string>({"One?", "Two?", "Three?", "Four?", "Five?"}));
  EXPECT_EQ(SeenLines(), std::vector<std::string>({"Five?", "Four?", "One?", "Three?", "Two?"}));
}

TEST_F(QuestionTest, SeenListInOtherCaseCountsAndAFullDeckStartsOver) {
  ContentDecks decks("One?\nTwo?\nThree?\n", "Street?\n");
  // "one?" and "THREE?" differ from the deck only in case and must count as seen, which leaves
  // "Two?" as the only possible draw. The file keeps their spelling afterwards.
  World.WriteSaved("questions_seen.txt", "one?\nTHREE?\nStreet?");
  Enter("/Game/Hill/Hill");
  Director->NextQuestionAt = 1000;
  Tick(1);
  EXPECT_EQ(Director->NextQuestion(Director->GeneralDeck), "Two?");
  EXPECT_EQ(SeenLines(), std::vector<std::string>({"Street?", "THREE?", "Two?", "one?"}));

  // The whole deck is seen: the next draw forgets it, keeps the other deck, and starts again.
  const std::string again = Director->NextQuestion(Director->GeneralDeck);
  EXPECT_TRUE(again == "One?" || again == "Two?" || again == "Three?") << again;
  std::vector<std::string> expected = {again, "Street?"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(SeenLines(), expected);
  // One of the three has been drawn since the restart; Order holds those still to come.
  EXPECT_EQ(Director->GeneralDeck.Order.size(), 2u);
}

TEST_F(QuestionTest, SeenListIsPlainBytesOrUtf16WithTheMark) {
  ContentDecks decks("Why?\n", "Où vas-tu ?\n");
  Enter("/Game/Hill/Hill");
  Director->NextQuestionAt = 1000;
  Tick(1);
  Director->NextQuestion(Director->GeneralDeck);
  // As long as the text is plain ASCII the file has no mark, and no line break follows the last
  // line.
  EXPECT_EQ(World.ReadSaved("questions_seen.txt"), "Why?");

  // The ù takes the whole file to UTF-16, the earlier ASCII line included. The lines come out
  // sorted, "O" before "W", and not in the order drawn.
  Director->NextQuestion(Director->StreetsDeck);
  const std::string bytes = World.ReadSaved("questions_seen.txt");
  const std::u16string text = Str::Utf8ToUtf16("Où vas-tu ?\nWhy?");
  std::string expected = "\xFF\xFE";
  for (const char16_t c : text) {
    expected.push_back(static_cast<char>(c & 0xFF));
    expected.push_back(static_cast<char>(c >> 8));
  }
  EXPECT_EQ(bytes, expected);

  // The next level reads it back as it was written.
  Enter("/Game/Hill/Hill");
  Director->NextQuestionAt = 1000;
  Tick(1);
  EXPECT_EQ(Director->SeenQuestions, std::set<std::string>({"Où vas-tu ?", "Why?"}));
}

}  // namespace
