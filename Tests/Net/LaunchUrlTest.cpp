// Opening web addresses: only http and https, and the address reaches the
// opener as one argument, never through a shell.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "Net/RecordingOpener.h"
#include "Platform/PlatformProcess.h"

namespace {

namespace fs = std::filesystem;

TEST(LaunchUrlTest, RefusesEverythingButWebAddresses) {
  RecordingOpener opener;
  // Besides other schemes, the list has a plain path, an option-like word, addresses without a
  // host, and addresses with a space, a line break or bytes outside ASCII.
  for (const char* url : {"", "file:///etc/passwd", "/etc/passwd", "ftp://a.example/", "javascript:alert(1)",
                          "mailto:a@b.example", "--help", "https://", "http:///x", "https://a.example/a b",
                          "https://a.example/\n", "https://a.example/\xc3\xa9"}) {
    EXPECT_FALSE(PlatformProcess::LaunchURL(url)) << url;
  }
  // An opener would run as a separate process, so it gets 50 ms to leave its file before the check
  // that it did not run.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(opener.Ran());
  // The 18 characters before the filler push this address over MaxUrlLength.
  EXPECT_FALSE(PlatformProcess::IsWebAddress("https://a.example/" + std::string(PlatformProcess::MaxUrlLength, 'a')));
  EXPECT_TRUE(PlatformProcess::IsWebAddress("HTTPS://a.example/"));
}

TEST(LaunchUrlTest, PassesTheAddressAsOneArgumentWithoutAShell) {
  RecordingOpener opener;
  // A shell would act on the substitutions, the quotes, the pipe and the redirection, creating
  // "pwned" or "out". The space is written %20 because a raw one is refused.
  const std::string url = "https://a.example/get?x=$(touch%20" + opener.Dir + "/pwned);y=`id`&z='\"|>out";
  ASSERT_TRUE(PlatformProcess::LaunchURL(url));
  // The script prints its argument count and then each argument on a line, so this text proves one
  // unchanged argument. Waiting for it also means the opener has run before the files are looked
  // for.
  EXPECT_EQ(opener.WaitForArgs(), "1\n" + url + "\n");
  EXPECT_FALSE(fs::exists(opener.Dir + "/pwned"));
  EXPECT_FALSE(fs::exists("out"));
}

TEST(LaunchUrlTest, MissingOpenerReportsFailure) {
  PlatformProcess::SetUrlOpener("/nonexistent/opener");
  EXPECT_FALSE(PlatformProcess::LaunchURL("https://a.example/"));
  // The opener is a process-wide setting, so it is put back for the tests that follow.
  PlatformProcess::SetUrlOpener("xdg-open");
}

}  // namespace
