// Console variables: registration and lookup, who may overwrite whom, type conversions,
// change callbacks, command-line switches and console lines.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Console/ConsoleManager.h"
#include "Core/Console/EngineConsoleVariables.h"
#include "Core/Misc/Log.h"
#include "Core/Misc/Parse.h"

namespace {
// Registered before main, the way game classes register theirs.
AutoConsoleVariable<int32_t> GStaticTestVar("test.StaticInit", 4, "registered from a static initialiser");

// Lookup ignores case and hands back the very object the static variable holds, not a copy. The
// registration ran before main, so the manager must be usable from static initialisers.
TEST(ConsoleManagerTest, VariablesRegisteredBeforeMainAndTheEngineCapExist) {
  EXPECT_EQ(ConsoleManager::Get().FindConsoleVariable("TEST.staticinit"), GStaticTestVar.AsVariable());
  EXPECT_EQ(GStaticTestVar.GetValueOnGameThread(), 4);

  ConsoleVariable* maxFps = ConsoleManager::Get().FindConsoleVariable("t.MaxFPS");
  ASSERT_NE(maxFps, nullptr);
  // The engine's accessor and the lookup by name must lead to one object, or a cap set by name
  // would not reach code using the accessor.
  EXPECT_EQ(maxFps, EngineCVarMaxFPS());
  EXPECT_TRUE(maxFps->IsFloat());
  EXPECT_EQ(maxFps->GetHelp(), "Caps FPS to the given value. Set to <= 0 to be uncapped.");
}

TEST(ConsoleManagerTest, AutoVariableLivesForItsScope) {
  {
    // The inner block ends this object's life before the last check: its destructor takes the name
    // out of the manager, and a later lookup returns null.
    AutoConsoleVariable<float> res("test.PortalRes", 1.0f, "Portal picture resolution");
    EXPECT_EQ(ConsoleManager::Get().FindConsoleVariable("test.portalres"), res.AsVariable());
    EXPECT_EQ(res.GetValueOnGameThread(), 1.0f);
    int calls = 0;
    res->SetOnChangedCallback([&calls](ConsoleVariable&) { ++calls; });
    res->Set("0.5");
    EXPECT_EQ(calls, 1);
  }
  EXPECT_EQ(ConsoleManager::Get().FindConsoleVariable("test.PortalRes"), nullptr);
}

// A set counts when its priority is at least the current one, and the variable then takes over
// that priority. The rows run in sequence on one variable, so each depends on those before it:
// after the command line sets 4, the ini's 5 is ignored, while code may still set 6.
TEST(ConsoleManagerTest, PriorityDecidesWhetherASetCounts) {
  struct Step {
    const char* Value;
    EConsoleVariableFlags By;
    int32_t Expected;
    EConsoleVariableFlags PriorityAfter;
  };
  const std::vector<Step> steps = {
      {"1", ECVF_SetByScalability, 1, ECVF_SetByScalability},
      {"2", ECVF_SetByIni, 2, ECVF_SetByIni},
      {"3", ECVF_SetByGameSetting, 2, ECVF_SetByIni},  // lower than ini: ignored
      {"4", ECVF_SetByCommandline, 4, ECVF_SetByCommandline},
      {"5", ECVF_SetByIni, 4, ECVF_SetByCommandline},
      {"6", ECVF_SetByCode, 6, ECVF_SetByCode},
      {"7", ECVF_SetByConsole, 7, ECVF_SetByConsole},
      {"8", ECVF_SetByCode, 7, ECVF_SetByConsole},
      {"9", ECVF_SetByConsole, 9, ECVF_SetByConsole},  // equal priority overwrites
  };
  AutoConsoleVariable<int32_t> var("test.Priority", 0, "");
  EXPECT_EQ(var->GetPriority(), ECVF_SetByConstructor);
  for (const Step& step : steps) {
    var->Set(step.Value, step.By);
    // A refused set must leave both value and priority as they were, so the two are checked after
    // every step.
    EXPECT_EQ(var->GetInt(), step.Expected) << step.Value;
    EXPECT_EQ(var->GetPriority(), step.PriorityAfter) << step.Value;
  }
}

TEST(ConsoleManagerTest, ValuesConvertLikeTheCLibrary) {
  AutoConsoleVariable<int32_t> i("test.Int", 0, "");
  AutoConsoleVariable<float> f("test.Float", 0.0f, "");
  AutoConsoleVariable<std::string> s("test.String", "abc", "");
  // Parsing skips leading blanks, stops at the first character that does not fit, and gives 0 if
  // nothing fits. "1e3" is therefore 1 as an integer but 1000 as a float, and 99999999999 is held
  // at the largest 32-bit value, 2147483647.
  const std::vector<std::tuple<std::string, int32_t, float>> cases = {
      {"30", 30, 30.0f}, {"  -2x", -2, -2.0f}, {"abc", 0, 0.0f},    {"0.5", 0, 0.5f},
      {"+7", 7, 7.0f},   {"", 0, 0.0f},        {"1e3", 1, 1000.0f}, {"99999999999", 2147483647, 99999999999.0f},
  };
  for (const auto& [text, asInt, asFloat] : cases) {
    i->Set(text);
    f->Set(text);
    EXPECT_EQ(i->GetInt(), asInt) << text;
    EXPECT_EQ(f->GetFloat(), asFloat) << text;
  }
  // From here on the variable has console priority, so the next set must use it too or it would be
  // ignored.
  f->Set(60.0f, ECVF_SetByConsole);
  // The text form carries no trailing zeros: "60", not "60.000000".
  EXPECT_EQ(f->GetString(), "60");
  f->Set(0.25f, ECVF_SetByConsole);
  EXPECT_EQ(f->GetString(), "0.25");
  EXPECT_EQ(f->GetInt(), 0);
  // The bool is not taken from the truncated integer: 0.25 gives 0 from GetInt but is still true.
  EXPECT_TRUE(f->GetBool());
  EXPECT_EQ(s.GetValueOnGameThread(), "abc");
  // A number set on a string variable is stored as text and can be read back as a number, while
  // the variable keeps its string type.
  s->Set(15);
  EXPECT_EQ(s->GetInt(), 15);
  EXPECT_TRUE(s->IsString());
}

// The callback runs after the new value is in place. Set(1) records 1, the set inside then makes
// it 10 without a second call, and so seen holds one entry while the variable reads 10.
TEST(ConsoleManagerTest, CallbackRunsOnEveryAcceptedSetAndCanBeCleared) {
  AutoConsoleVariable<int32_t> var("test.Callback", 0, "");
  std::vector<int32_t> seen;
  var->SetOnChangedCallback([&seen](ConsoleVariable& changed) {
    seen.push_back(changed.GetInt());
    changed.Set(changed.GetInt() * 10);  // setting from inside does not recurse
  });
  var->Set(1);
  var->Set(2, ECVF_SetByIni);  // below code: ignored, no callback
  EXPECT_EQ(seen, (std::vector<int32_t>{1}));
  EXPECT_EQ(var->GetInt(), 10);
  var->ClearOnChangedCallback();
  // This set is accepted, but with the callback cleared it adds nothing to seen.
  var->Set(3);
  EXPECT_EQ(seen.size(), 1u);
}

TEST(ConsoleManagerTest, CommandLineSwitchesSetRegisteredVariablesOnly) {
  AutoConsoleVariable<int32_t> question("test.QuestionTest", 0, "");
  AutoConsoleVariable<float> cap("test.Cap", 0.0f, "");
  const std::string line = "-CVNTest -TEST.questiontest=1 -test.Cap=30 -NotAVariable=5 -ResX=640";
  // Only name and value pairs arrive here, so "-CVNTest" is already gone. Names without a
  // variable, such as ResX, are passed over and do not create one.
  ConsoleManager::Get().ApplyCommandLine(Parse::NameValueSwitches(line));
  EXPECT_EQ(question->GetInt(), 1);
  EXPECT_EQ(question->GetPriority(), ECVF_SetByCommandline);
  EXPECT_EQ(cap->GetFloat(), 30.0f);
  EXPECT_EQ(ConsoleManager::Get().FindConsoleVariable("NotAVariable"), nullptr);
  question->Set(5, ECVF_SetByIni);  // the command line outranks ini files
  EXPECT_EQ(question->GetInt(), 1);
}

TEST(ConsoleManagerTest, NamesByPrefixAndDuplicateRegistration) {
  Log::SetQuiet(true);
  AutoConsoleVariable<int32_t> a("zz.Alpha", 1, "");
  AutoConsoleVariable<int32_t> b("zz.Beta", 2, "");
  {
    // A second registration under the same name, whatever its case, shares the first variable and
    // its default of 9 is dropped. When this object goes, the name must stay, because a still uses
    // it.
    AutoConsoleVariable<int32_t> again("ZZ.alpha", 9, "");
    EXPECT_EQ(again.AsVariable(), a.AsVariable());
    EXPECT_EQ(a->GetInt(), 1);
  }
  Log::SetQuiet(false);
  EXPECT_NE(ConsoleManager::Get().FindConsoleVariable("zz.Alpha"), nullptr);  // still held by a
  // Names come back in the spelling of the first registration, "zz.Alpha" rather than "ZZ.alpha",
  // though the prefix is matched without regard to case.
  EXPECT_EQ(ConsoleManager::Get().FindNamesStartingWith("ZZ."), (std::vector<std::string>{"zz.Alpha", "zz.Beta"}));
  EXPECT_TRUE(ConsoleManager::Get().FindNamesStartingWith("zz.q").empty());
}

// A name alone reports the value and help text, and a name with a value sets it at console
// priority. Surrounding blanks are ignored, and an unknown name returns false.
TEST(ConsoleManagerTest, ConsoleLinesReadAndSet) {
  AutoConsoleVariable<int32_t> var("test.Console", 3, "a help text");
  std::string reply;
  EXPECT_TRUE(ConsoleManager::Get().ProcessConsoleLine("test.console", reply));
  // The reply uses the registered spelling, not the one typed.
  EXPECT_EQ(reply, "test.Console = \"3\"  (a help text)");
  EXPECT_TRUE(ConsoleManager::Get().ProcessConsoleLine("  test.Console  12 ", reply));
  EXPECT_EQ(var->GetInt(), 12);
  EXPECT_EQ(var->GetPriority(), ECVF_SetByConsole);
  EXPECT_FALSE(ConsoleManager::Get().ProcessConsoleLine("nope 1", reply));
}
}  // namespace
