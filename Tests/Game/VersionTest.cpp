// The version check against a local server: which documents announce a newer
// build and which page they name, when no request is made at all, and an
// answer that finds its director gone or never comes.
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "Core/String/StringUtil.h"
#include "Corvellin/CVNDirector.h"
#include "Net/HttpModule.h"
#include "Net/LocalServer.h"
#include "Net/RecordingOpener.h"
#include "Render/NullCanvas.h"
#include "TestWorld.h"

namespace {

// Each test points the project's version address at a port on this machine, lets a director ask,
// and runs the HTTP module by hand until the answer arrives. The director then holds a message and
// a page address, or leaves both empty. Whether the run has already asked is a static flag that
// outlives worlds and levels, so it has to be reset before a test can ask again. Requests finish
// only while the module is ticked, which lets a test change the level between question and answer.
const std::string kNotice = "A newer version is out  \xC2\xB7  press U to get it";  // U+00B7 in UTF-8
const std::string kDefaultPage = "https://veldrane.example/";

// Prints the build offset from this one as whole digits, without fraction or exponent: an offset
// of 1 is the next build, -1 the one before.
std::string Build(double offset) { return Str::Printf("%.0f", CVNDirector::BuiltInBuild + offset); }

class VersionTest : public ::testing::Test {
 protected:
  // Loads the level with the version address pointing at url; begin-play sends nothing.
  CVNDirector* Enter(TestWorld& world, const std::string& levelPath, const std::string& url) {
    ProjectSettings& settings = world.GetEngine().GetMutableProjectSettings();
    settings.VersionUrl = url;
    settings.DefaultPage = kDefaultPage;
    // With the flag set, begin-play believes the question was already asked. Clearing it after
    // loading leaves the single request to the test.
    CVNDirector::VersionAsked = true;
    world.Load(levelPath, R"({"actors": []})");
    CVNDirector::VersionAsked = false;
    return world.Find<CVNDirector>();
  }
  // Runs the frame's HTTP work until every answer has been delivered.
  static void Deliver(double limitSeconds = 20) {
    const auto start = std::chrono::steady_clock::now();
    // The module is ticked at least once, and the time limit keeps a lost answer from hanging the
    // test.
    do {
      HttpModule::Get().Tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (HttpModule::Get().HasPendingRequests() &&
             std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < limitSeconds);
    HttpModule::Get().Tick();
  }
  // The flag is static, so a test that asked would otherwise silence the next one.
  void TearDown() override { CVNDirector::VersionAsked = false; }

  LocalServer Server;
};

// The whole path a player meets: the shipped hill begins play, asks the server
// once, the title screen shows the notice and U opens the page.
TEST_F(VersionTest, TheHillsBeginPlayAsksOnceAndUOpensThePage) {
  Server.Answer("/version.json", 200, R"({"build": )" + Build(1) + R"(, "url": "https://veldrane.example/get"})");
  RecordingOpener opener;
  TestWorld world;
  world.GetEngine().GetMutableProjectSettings().VersionUrl = Server.Url("/version.json");
  // Enter is not used here because begin-play itself has to ask; the flag must be clear before the
  // level loads.
  CVNDirector::VersionAsked = false;
  world.LoadContent("/Game/Hill/Hill");
  Deliver();
  EXPECT_EQ(Server.RequestCount(), 1);
  CVNDirector* director = world.Find<CVNDirector>();
  ASSERT_NE(director, nullptr);
  ASSERT_EQ(director->State, 0);
  // The answer has only been stored so far; a frame runs before the overlay is drawn and searched
  // for the notice.
  world.Step();
  NullCanvas canvas(1920, 1080);
  world.GetEngine().DrawOverlay(canvas);
  EXPECT_NE(canvas.FindText(kNotice), nullptr);

  world.Tap("U");
  EXPECT_EQ(opener.WaitForArgs(), "1\nhttps://veldrane.example/get\n");
  EXPECT_EQ(director->State, 0) << "U leaves the title screen up";

  // The flag survives the level change, so the count stays at 1.
  world.LoadContent("/Game/Hill/Hill");  // a later visit to the hill asks no more
  Deliver();
  EXPECT_EQ(Server.RequestCount(), 1);
}

TEST_F(VersionTest, OnlyANewerBuildWithAWebPageIsAnnounced) {
  struct Case {
    const char* What;
    int Status;
    std::string Body;
    std::string ExpectedUrl;  // empty: nothing announced
  };
  // A missing or non-text page falls back to the default one, but a page with a scheme other than
  // the web's cancels the announcement altogether. The build must be a JSON number in a top-level
  // object, and a 404 is ignored even when its body would qualify.
  const Case cases[] = {
      {"the same build", 200, R"({"build": )" + Build(0) + R"(, "url": "https://veldrane.example/get"})", ""},
      {"one build newer", 200, R"({"build": )" + Build(1) + R"(, "url": "https://veldrane.example/get"})",
       "https://veldrane.example/get"},
      {"no url", 200, R"({"build": )" + Build(1) + "}", kDefaultPage},
      {"a url that is not text", 200, R"({"build": )" + Build(1) + R"(, "url": 7})", kDefaultPage},
      {"an older build", 200, R"({"build": )" + Build(-1) + "}", ""},
      {"no build", 200, R"({"url": "https://veldrane.example/get"})", ""},
      {"a build that is text", 200, R"({"build": ")" + Build(1) + R"("})", ""},
      {"an array", 200, "[{\"build\": " + Build(1) + "}]", ""},
      {"not JSON", 200, "<html>newer</html>", ""},
      {"a file address", 200, R"({"build": )" + Build(1) + R"(, "url": "file:///etc/passwd"})", ""},
      {"a script address", 200, R"({"build": )" + Build(1) + R"(, "url": "javascript:alert"})", ""},
      {"a page that is not there", 404, R"({"build": )" + Build(1) + "}", ""},
  };
  for (const Case& c : cases) {
    Server.Answer("/version.json", c.Status, c.Body);
    // A fresh world for each case gives a director with empty fields, so an announcement cannot
    // leak into the next case.
    TestWorld world;
    CVNDirector* director = Enter(world, "/Game/Hill/Hill", Server.Url("/version.json"));
    ASSERT_NE(director, nullptr);
    director->RequestVersion();
    // The flag is set when the request is sent, before any answer, so even a failed answer uses up
    // the run's one question.
    EXPECT_TRUE(CVNDirector::VersionAsked) << c.What;
    Deliver();
    EXPECT_EQ(director->UpdateUrl, c.ExpectedUrl) << c.What;
    // Message and page go together: both are set or both stay empty.
    EXPECT_EQ(director->UpdateMessage, c.ExpectedUrl.empty() ? "" : kNotice) << c.What;
  }
}

TEST_F(VersionTest, AsksOncePerRunAndOnlyOnTheHillOutsideTheScript) {
  Server.Answer("/version.json", 200, R"({"build": )" + Build(1) + "}");
  struct Case {
    const char* Switches;
    const char* Level;
    bool Asks;
  };
  for (const Case& c : {Case{"", "/Game/Hill/Hill", true}, Case{"-CVNTest", "/Game/Hill/Hill", false},
                        Case{"", "/Game/Dream/RedHills", false}, Case{"", "/Game/City/RainTest", false}}) {
    TestWorld::Options options;
    options.CommandLine = c.Switches;
    TestWorld world(options);
    CVNDirector* director = Enter(world, c.Level, Server.Url("/version.json"));
    // The server is shared by all the cases, so each one counts only the requests added since
    // here.
    const int before = Server.RequestCount();
    director->RequestVersion();
    director->RequestVersion();  // a second ask in the same run sends nothing
    Deliver();
    const std::string what = std::string(c.Switches) + " " + c.Level;
    EXPECT_EQ(Server.RequestCount() - before, c.Asks ? 1 : 0) << what;
    // A director that may not ask leaves the flag clear, so a visit to another level does not use
    // up the question.
    EXPECT_EQ(CVNDirector::VersionAsked, c.Asks) << what;
    EXPECT_EQ(director->UpdateMessage.empty(), !c.Asks) << what;
  }
}

TEST_F(VersionTest, AnswerForADirectorThatIsGoneIsLost) {
  Server.Answer("/version.json", 200, R"({"build": )" + Build(1) + "}");
  TestWorld world;
  CVNDirector* first = Enter(world, "/Game/Hill/Hill", Server.Url("/version.json"));
  first->RequestVersion();
  // The level is replaced while the answer is still undelivered, and the first director goes with
  // it; its pointer must not be used from here on.
  world.Load("/Game/Dream/Pasture", R"({"actors": []})");
  Deliver();
  CVNDirector* second = world.Find<CVNDirector>();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->UpdateMessage.empty());
  // One request did arrive, so the empty message means the answer was dropped, not that nobody
  // asked.
  EXPECT_EQ(Server.RequestCount(), 1);
}

TEST_F(VersionTest, ServerThatNeverAnswersEndsAfterEightSecondsWhileFramesRun) {
  SilentPort silent;
  TestWorld world;
  CVNDirector* director = Enter(world, "/Game/Hill/Hill", silent.Url("/version.json"));
  director->RequestVersion();
  const auto start = std::chrono::steady_clock::now();
  while (HttpModule::Get().HasPendingRequests() &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
    // The module and the world are both advanced on every pass, so waiting for the answer never
    // blocks the frames.
    HttpModule::Get().Tick();
    world.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The bounds are loose around eight seconds to allow for a slow machine. The loop's own 20 s
  // limit lies above them, so a request that never ends fails here.
  EXPECT_GT(waited, 7.5);
  EXPECT_LT(waited, 15.0);
  EXPECT_TRUE(director->UpdateMessage.empty());
  EXPECT_TRUE(director->UpdateUrl.empty());
}

}  // namespace
