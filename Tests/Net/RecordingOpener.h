// Stands in for the desktop's web-address opener in tests: a small script that
// writes its argument count and arguments into a file, installed as the
// program LaunchURL starts for as long as the recorder lives.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <stdlib.h>
#include <sys/stat.h>

#include "Platform/PlatformProcess.h"

class RecordingOpener {
 public:
  RecordingOpener() {
    std::string pattern = (std::filesystem::temp_directory_path() / "cvn-open-XXXXXX").string();
    Dir = mkdtemp(pattern.data());
    Script = Dir + "/opener";
    std::ofstream(Script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << Dir << "/args.tmp\"\nmv \"" << Dir
                          << "/args.tmp\" \"" << Dir << "/args\"\n";
    chmod(Script.c_str(), 0755);
    PlatformProcess::SetUrlOpener(Script);
  }
  ~RecordingOpener() {
    PlatformProcess::SetUrlOpener("xdg-open");
    std::filesystem::remove_all(Dir);
  }
  RecordingOpener(const RecordingOpener&) = delete;
  RecordingOpener& operator=(const RecordingOpener&) = delete;

  // What the opener received, once it has run (empty after five seconds without).
  std::string WaitForArgs() const {
    for (int i = 0; i < 500 && !std::filesystem::exists(Dir + "/args"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(Dir + "/args");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool Ran() const { return std::filesystem::exists(Dir + "/args"); }

  std::string Dir;
  std::string Script;
};
