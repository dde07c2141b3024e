// Opening web addresses: only http and https, and the address reaches the
// opener as one argument, never through a shell.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "Platform/PlatformProcess.h"

namespace {

namespace fs = std::filesystem;

// An opener that writes its argument count and arguments into a file.
class RecordingOpener {
 public:
  RecordingOpener() {
    std::string pattern = (fs::temp_directory_path() / "cvn-open-XXXXXX").string();
    Dir = mkdtemp(pattern.data());
    Script = Dir + "/opener";
    std::ofstream(Script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << Dir << "/args.tmp\"\nmv \"" << Dir
                          << "/args.tmp\" \"" << Dir << "/args\"\n";
    chmod(Script.c_str(), 0755);
    PlatformProcess::SetUrlOpener(Script);
  }
  ~RecordingOpener() {
    PlatformProcess::SetUrlOpener("xdg-open");
    fs::remove_all(Dir);
  }
  // What the opener received, once it has run.
  std::string WaitForArgs() const {
    for (int i = 0; i < 500 && !fs::exists(Dir + "/args"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(Dir + "/args");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool Ran() const { return fs::exists(Dir + "/args"); }

  std::string Dir;
  std::string Script;
};

TEST(LaunchUrlTest, RefusesEverythingButWebAddresses) {
  RecordingOpener opener;
  for (const char* url : {"", "file:///etc/passwd", "/etc/passwd", "ftp://a.example/", "javascript:alert(1)",
                          "mailto:a@b.example", "--help", "https://", "http:///x", "https://a.example/a b",
                          "https://a.example/\n", "https://a.example/\xc3\xa9"}) {
    EXPECT_FALSE(PlatformProcess::LaunchURL(url)) << url;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(opener.Ran());
  EXPECT_FALSE(PlatformProcess::IsWebAddress("https://a.example/" + std::string(PlatformProcess::MaxUrlLength, 'a')));
  EXPECT_TRUE(PlatformProcess::IsWebAddress("HTTPS://a.example/"));
}

TEST(LaunchUrlTest, PassesTheAddressAsOneArgumentWithoutAShell) {
  RecordingOpener opener;
  const std::string url = "https://a.example/get?x=$(touch%20" + opener.Dir + "/pwned);y=`id`&z='\"|>out";
  ASSERT_TRUE(PlatformProcess::LaunchURL(url));
  EXPECT_EQ(opener.WaitForArgs(), "1\n" + url + "\n");
  EXPECT_FALSE(fs::exists(opener.Dir + "/pwned"));
  EXPECT_FALSE(fs::exists("out"));
}

TEST(LaunchUrlTest, MissingOpenerReportsFailure) {
  PlatformProcess::SetUrlOpener("/nonexistent/opener");
  EXPECT_FALSE(PlatformProcess::LaunchURL("https://a.example/"));
  PlatformProcess::SetUrlOpener("xdg-open");
}

}  // namespace
