// Command-line switches: flags, values (quoted ones too), and joining argv so that an
// argument holding blanks reads back whole.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Misc/CommandLine.h"

namespace {
// Param ignores case and needs both the leading dash and the end of the name: after "CVNTest" only
// a blank or the end of the line may follow, so "-CVNTestX" and "-CVNTest=1" both miss. Text
// inside a quoted value is not searched, which is why "-City" within the CVNPhotos value does not
// count as a switch, and a lone dash does not match an empty name.
TEST(CommandLineParseTest, ParamMatchesWholeSwitchesOnly) {
  const std::vector<std::tuple<std::string, std::string, bool>> cases = {
      {"-CVNTest", "CVNTest", true},
      {"-cvntest", "CVNTest", true},
      {"-Offscreen -CVNTest -NoSound", "CVNTest", true},
      {"-CVNTestX", "CVNTest", false},
      {"-CVNTest=1", "CVNTest", false},
      {"CVNTest", "CVNTest", false},
      {"-CVNPhotos=x", "CVNPhotos", false},
      {"-CVNPhotosYes", "CVNPhotos", false},
      {"-CVNPhotosYes", "CVNPhotosYes", true},
      {"-CVNPhotos=\"-City\"", "City", false},
      {"  -City\t", "City", true},
      {"", "City", false},
      {"-", "", false},
  };
  for (const auto& [line, name, expected] : cases)
    EXPECT_EQ(Parse::Param(line, name), expected) << "'" << line << "' / " << name;
}

// The key carries its own '=', so "-CVNPhotosYes" cannot pass for "CVNPhotos=". An unquoted value
// ends at the first blank ("/a b/c" gives "/a"), the first of two equal switches wins, and an
// empty value still counts as found.
TEST(CommandLineParseTest, ValueReadsUnquotedAndQuotedValues) {
  const std::vector<std::tuple<std::string, std::string, bool, std::string>> cases = {
      {"-CVNPhotos=/pics", "CVNPhotos=", true, "/pics"},
      {"-cvnphotos=/pics -CVNTest", "CVNPhotos=", true, "/pics"},
      {"-CVNPhotos=\"/a b/c\" -CVNTest", "CVNPhotos=", true, "/a b/c"},
      {"-CVNPhotos=\"/a, b\"", "CVNPhotos=", true, "/a, b"},
      {"-CVNPhotos=/a b/c", "CVNPhotos=", true, "/a"},
      {"-CVNPhotos=", "CVNPhotos=", true, ""},
      {"-CVNPhotosYes", "CVNPhotos=", false, ""},
      {"-XCVNPhotos=/p", "CVNPhotos=", false, ""},
      {"-SavedDir=/tmp/s -SavedDir=/tmp/t", "SavedDir=", true, "/tmp/s"},
      {"-ResX=640", "ResX", true, "640"},  // the '=' may be left off
  };
  for (const auto& [line, key, found, expected] : cases) {
    // A new string for each row, so a miss that expects "" also shows that nothing was written
    // into it.
    std::string value;
    EXPECT_EQ(Parse::Value(line, key, value), found) << line;
    EXPECT_EQ(value, expected) << line;
  }
}

// A number is stored only when its text parses. "fast" returns false and leaves the earlier 30 in
// place, so a caller can load its default first and ignore the result.
TEST(CommandLineParseTest, NumericValues) {
  int32_t fps = 0;
  float cap = -1.0f;
  EXPECT_TRUE(Parse::Value("-FixedFPS=30 -t.MaxFPS=59.5", "FixedFPS=", fps));
  EXPECT_EQ(fps, 30);
  EXPECT_TRUE(Parse::Value("-FixedFPS=30 -t.MaxFPS=59.5", "t.MaxFPS=", cap));
  EXPECT_EQ(cap, 59.5f);
  EXPECT_FALSE(Parse::Value("-FixedFPS=fast", "FixedFPS=", fps));
  EXPECT_EQ(fps, 30);  // unchanged
  EXPECT_FALSE(Parse::Value("-ResX=1280", "ResY=", fps));
}

// A pair needs a dash, a name and an '='. "Level" lacks the dash, "-CVNTest" the '=', and "-=x"
// the name, so three pairs remain, in line order and with the quotes gone.
TEST(CommandLineParseTest, NameValueSwitchesListsEveryPair) {
  const auto switches = Parse::NameValueSwitches("Level -cvn.QuestionTest=1 -CVNTest -t.MaxFPS=30 -=x -P=\"a b\"");
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"cvn.QuestionTest", "1"}, {"t.MaxFPS", "30"}, {"P", "a b"}};
  EXPECT_EQ(switches, expected);
}

TEST(CommandLineParseTest, ArgvWithBlanksRoundTrips) {
  std::vector<std::string> args = {"/opt/corvellin/corvellin", "-CVNTest",  "-CVNPhotos=/home/u/My Pictures",
                                   "-SavedDir=/tmp/x",         "free text", "-Q=\"quoted\""};
  // These pointers lead into the strings of args, so args must not grow or change while argv is in
  // use.
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  CommandLine::Set(static_cast<int>(argv.size()), argv.data());

  const std::string& line = CommandLine::Get();
  // The program path is dropped. An argument with blanks gets quotes, placed after the '=' when it
  // is a switch so that Value can read it back. The -Q argument has no blanks and passes through
  // with its own quotes.
  EXPECT_EQ(line, "-CVNTest -CVNPhotos=\"/home/u/My Pictures\" -SavedDir=/tmp/x \"free text\" -Q=\"quoted\"");
  std::string photos;
  EXPECT_TRUE(Parse::Value(line, "CVNPhotos=", photos));
  EXPECT_EQ(photos, "/home/u/My Pictures");
  EXPECT_TRUE(Parse::Param(line, "CVNTest"));
  // Tokens undoes the quoting, including quotes the user typed: -Q="quoted" comes back as
  // -Q=quoted.
  EXPECT_EQ(CommandLine::Tokens(), (std::vector<std::string>{"-CVNTest", "-CVNPhotos=/home/u/My Pictures",
                                                             "-SavedDir=/tmp/x", "free text", "-Q=quoted"}));

  CommandLine::Set("-City");
  EXPECT_EQ(CommandLine::Get(), "-City");
  // A count of 1 holds just the program path, so the line turns empty and "-City" from the call
  // before is gone.
  CommandLine::Set(1, argv.data());
  EXPECT_EQ(CommandLine::Get(), "");
}
}  // namespace
