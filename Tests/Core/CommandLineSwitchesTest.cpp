// The program's switch table: which tokens it names as unknown or unusable, the
// strict reading of number switches, and the help text.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Console/AutoConsoleVariable.h"
#include "Core/Misc/CommandLineSwitches.h"

namespace {

using Kind = CommandLineSwitches::Kind;

// Each call builds a separate table. The two numbers after the help text are the lowest and
// highest value accepted, and the order of calls matters because a heading covers the switches
// added after it.
CommandLineSwitches Table() {
  CommandLineSwitches known;
  known.AddHeading("Engine switches:");
  known.Add({"Offscreen", Kind::Flag, "no window"});
  known.Add({"ResX", Kind::Int, "window width", 64, 8192});
  known.Add({"FixedFPS", Kind::Number, "fixed step", 1, 10000});
  known.Add({"ShotAtFrames", Kind::IntList, "screenshots", 1, 1000});
  known.Add({"SavedDir", Kind::Text, "the Saved folder"});
  known.AddHeading("Game switches:");
  known.Add({"CVNTest", Kind::Flag, "the automation script"});
  return known;
}

// Check is given one token per row, so a complaint can be tied to that token. Registered console
// variables are accepted as switches beside the table's own entries, but only in the form with a
// value.
TEST(CommandLineSwitchesTest, NamesEachUnusableTokenOnce) {
  // Both variables must stay alive through the loop, since they are registered only as long as the
  // objects exist. Their starting values 3 and 1 are the ones the "it keeps" messages quote.
  const AutoConsoleVariable<int32_t> count("test.SwitchCount", 3, "a whole number");
  const AutoConsoleVariable<float> scale("test.SwitchScale", 1.0f, "a number");
  const CommandLineSwitches known = Table();
  struct Case {
    const char* Token;
    const char* Problem;  // a part of the one line expected; null: no line
  };
  // The whole value has to parse and lie in range: "12abc" fails on its tail, 9000 parses but
  // exceeds 8192, and the empty item in "1,,3" spoils the entire list. A blank within a token is
  // harmless, because tokens are already split.
  const Case cases[] = {
      {"-Offscreen", nullptr},
      {"-offscreen", nullptr},  // names ignore case
      {"-ResX=1920", nullptr},
      {"-FixedFPS=29.97", nullptr},
      {"-ShotAtFrames=1,20,300", nullptr},
      {"-SavedDir=/tmp/a b", nullptr},
      {"-test.SwitchCount=7", nullptr},
      {"-test.SwitchScale=0.5", nullptr},
      {"-ResX=abc", "-ResX=abc: the value is not a whole number from 64 to 8192; using the default"},
      {"-ResX=12abc", "-ResX=12abc: the value"},
      {"-ResX=1.5", "-ResX=1.5: the value"},
      {"-ResX=", "-ResX=: the value"},
      {"-ResX=9000", "-ResX=9000: the value"},
      {"-FixedFPS=-5", "-FixedFPS=-5: the value is not a number from 1 to 10000"},
      {"-FixedFPS=nan", "-FixedFPS=nan: the value"},
      {"-ShotAtFrames=1,,3", "-ShotAtFrames=1,,3: the value"},
      {"-SavedDir=", "-SavedDir=: the value needs a value"},
      {"-ResX", "-ResX: needs a value (-ResX=N)"},
      {"-Offscreen=1", "-Offscreen=1: -Offscreen takes no value"},
      {"-Foo", "unknown switch '-Foo'"},
      {"-test.Unregistered=1", "unknown switch '-test.Unregistered=1'"},
      {"-test.SwitchCount", "unknown switch '-test.SwitchCount'"},
      {"Hill", "unknown argument 'Hill'"},
      {"-test.SwitchCount=many", "the console variable test.SwitchCount takes a whole number; it keeps 3"},
      {"-test.SwitchScale=1x", "the console variable test.SwitchScale takes a number; it keeps 1"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> problems = known.Check({c.Token});
    if (c.Problem == nullptr) {
      EXPECT_TRUE(problems.empty()) << c.Token << ": " << (problems.empty() ? "" : problems[0]);
    } else {
      // This has to stop the test on a wrong count, as the next check reads problems[0].
      ASSERT_EQ(problems.size(), 1u) << c.Token;
      EXPECT_NE(problems[0].find(c.Problem), std::string::npos) << problems[0];
    }
  }
  // Good tokens add nothing and one bad token does not hide the next: only "-Foo" and "-ResX=x"
  // are reported.
  EXPECT_EQ(known.Check({"-Offscreen", "-Foo", "-ResX=x", "-CVNTest"}).size(), 2u);
}

// The getters apply the range from the table entry, so callers need not repeat it. A refused or
// absent switch returns false and leaves the caller's variable alone.
TEST(CommandLineSwitchesTest, NumberSwitchesTakeOnlyWholeValuesInRange) {
  const CommandLineSwitches known = Table();
  struct Case {
    const char* Line;
    bool Taken;
    int32_t ResX;
  };
  // 1280 stands in as the caller's default and appears in no line, so finding it afterwards proves
  // nothing was stored. "+640" shows that a plus sign is accepted, while 32 falls below the
  // minimum of 64.
  for (const Case& c : {Case{"-ResX=1920", true, 1920}, Case{"-resx=+640", true, 640}, Case{"-ResX=12abc", false, 1280},
                        Case{"-ResX=32", false, 1280}, Case{"-Offscreen", false, 1280}}) {
    int32_t resX = 1280;
    EXPECT_EQ(known.GetInt(c.Line, "ResX", resX), c.Taken) << c.Line;
    EXPECT_EQ(resX, c.ResX) << c.Line;
  }
  float fps = 0;
  EXPECT_FALSE(known.GetNumber("-FixedFPS=-5", "FixedFPS", fps));
  EXPECT_FALSE(known.GetNumber("-FixedFPS=30", "ResX", fps)) << "ResX is not a number switch";
  EXPECT_TRUE(known.GetNumber("-FixedFPS=30", "FixedFPS", fps));
  EXPECT_FLOAT_EQ(fps, 30.0f);
}

TEST(CommandLineSwitchesTest, HelpListsSwitchesUnderTheirHeadingsAndTheConsoleVariables) {
  // HelpText lists the variables registered at the time of the call, so this one must exist until
  // then.
  const AutoConsoleVariable<int32_t> count("test.HelpListed", 0, "shows in the help");
  // Help is recognised in any position and any case, but only as a whole token: "-helpme" and
  // "-H=1" do not ask for it.
  const std::vector<std::string> asks[] = {{"-help"}, {"--help"}, {"-h"}, {"-Offscreen", "-HELP"}};
  for (const std::vector<std::string>& tokens : asks) EXPECT_TRUE(CommandLineSwitches::WantsHelp(tokens));
  EXPECT_FALSE(CommandLineSwitches::WantsHelp({"-Offscreen", "-helpme", "-H=1"}));

  const std::string help = Table().HelpText("Usage: test");
  // Searching backwards from position 0 can match only at the start, so this is a starts-with
  // test.
  EXPECT_EQ(help.rfind("Usage: test\n", 0), 0u);
  const size_t engine = help.find("Engine switches:");
  const size_t resX = help.find("-ResX=N");
  const size_t game = help.find("Game switches:");
  const size_t test = help.find("-CVNTest");
  // Checking the last position is enough. A failed find gives the largest size_t, so a missing
  // earlier text would break the chain of less-than checks below.
  ASSERT_NE(test, std::string::npos);
  EXPECT_LT(engine, resX);
  EXPECT_LT(resX, game);
  EXPECT_LT(game, test);
  EXPECT_NE(help.find("-SavedDir=PATH"), std::string::npos);
  EXPECT_NE(help.find("-test.HelpListed=N"), std::string::npos);
  EXPECT_NE(help.find("shows in the help"), std::string::npos);
}

}  // namespace
